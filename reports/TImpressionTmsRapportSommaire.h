#pragma once

#include "model/TInfoSommaireLocal.h"
#include "reports/TPieceRapport.h"

#include <QList>

class TProjet;

// The table of contents: building headings and rooms with the number of their first page; a new page
// when the lines run past 26 cm.
class TImpressionTmsRapportSommaire : public TPieceRapport
{
public:
    TImpressionTmsRapportSommaire(const QString& pDossier, QList<const TInfoSommaireLocal*> pListeInfosSommaire);
    bool LoadPdf(const TProjet* pProjet = nullptr);

private:
    QList<const TInfoSommaireLocal*> FListeInfosSommaire;
};
