#pragma once

#include <QList>

// A family of identical terminals of a room: the NumUnite of its terminals.
class TFamilleUnique
{
public:
    int IdFamille() const { return FIdFamille; }
    void SetIdFamille(int v) { FIdFamille = v; }
    QList<int>& ListeNumUnite() { return FListeNumUnite; }
    const QList<int>& ListeNumUnite() const { return FListeNumUnite; }

private:
    int FIdFamille = 0;
    QList<int> FListeNumUnite;
};
