#pragma once

#include "model/TScreenshot.h"
#include "reports/TPieceRapport.h"

#include <QList>

class TLocal;

// A page of two 3D pictures of a room, each with its caption and its season.
class TImpressionTmsRapportScreenshots : public TPieceRapport
{
public:
    TImpressionTmsRapportScreenshots(const QString& pDossier, int pNumPage, QList<const TScreenshot*> pListeScreenshots);
    // Draws the first two pictures; a list of one draws one, an empty list the frame alone.
    bool LoadPdf(const TLocal* pLocal = nullptr);

private:
    int FNumPage;
    QList<const TScreenshot*> FListeScreenshots;
};
