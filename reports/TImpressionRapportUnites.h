#pragma once

#include "model/TFamilleUnique.h"
#include "reports/TPieceRapport.h"

#include <QList>
#include <QRectF>

class TLocal;

// A page of up to five blocks, one per family of identical terminals of a room: marks, photo, name,
// flow, mounting, sizes, sound power, pressure drop, jet figures, octave table and settings.
class TImpressionRapportUnites : public TPieceRapport
{
public:
    TImpressionRapportUnites(const QString& pDossier, int pNumPage, QList<const TFamilleUnique*> pListeFamilles);
    // pModeSelectionRapide: the quick-selection report, whose throws come from the catalogue.
    bool LoadPdf(TLocal& pLocal, bool pModeSelectionRapide = false);

    // Two label-value pairs on one line from (xd, yd); xd ends at the left edge of ValueTm; returns
    // the size of the last text (cm).
    // pResserrement (0 to 1) narrows the gap after the first value when the line would not fit.
    static QRectF AddLtTM(PdfDocument& doc, double& xd, double& yd, double& xf, double& yf, int vFontSize,
                          const QString& TitreLt, const QString& ValueLt, const QString& TitreTm,
                          const QString& ValueTm, double pResserrement = 1.0);
    static QRectF AddAkVk(PdfDocument& doc, double& xd, double& yd, double& xf, double& yf, int vFontSize,
                          const QString& TitreAk, const QString& ValueAk, const QString& TitreVk,
                          const QString& ValueVk, double pResserrement = 1.0);

private:
    void DessineFamille(PdfDocument& doc, TLocal& pLocal, const TFamilleUnique& pFamille, int k,
                        bool pModeSelectionRapide);

    int FNumPage;
    QList<const TFamilleUnique*> FListeFamilles;
};
