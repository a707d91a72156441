#pragma once

#include "reports/TPieceRapport.h"

class TProjet;

// The report's cover: background, project identity, creator and client, name, picture, comments, date
// and version. No header, footer or page number.
class TImpressionTmsRapportCouverture : public TPieceRapport
{
public:
    explicit TImpressionTmsRapportCouverture(const QString& pDossier);
    bool LoadPdf(const TProjet& pProjet);
};
