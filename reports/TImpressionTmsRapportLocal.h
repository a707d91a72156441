#pragma once

#include "reports/TPieceRapport.h"

class TLocal;

// The first page of a room: name and type, ventilation figures, placed flows, air change and powers,
// sound level at the listening point, dimensions and the numbered 3D picture.
class TImpressionTmsRapportLocal : public TPieceRapport
{
public:
    TImpressionTmsRapportLocal(const QString& pDossier, int pNumPage, QString pScreenShot);
    bool LoadPdf(const TLocal& pLocal);

    // The residual velocity printed for a season: "-" unless a search stored one (a finite value above
    // 0, in m/s) and the room has terminals; else "%.3f" in the display speed unit with its label.
    static QString TexteVitesseResiduelle(const TLocal& pLocal, double pVr_ms);
    // Air changes per hour of a supply flow (m³/h) in the room; "-" for a room without volume.
    static QString TexteTauxBrassage(const TLocal& pLocal, double pDebitSoufflage);

private:
    int FNumPage;
    QString FScreenShot;
};
