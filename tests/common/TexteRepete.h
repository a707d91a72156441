#pragma once

// Long names for the tests of texts that must hold in a box or a file name.

#include <QString>

// The first `longueur` code units of `motif` repeated, `entre` after each.
inline QString Repete(const QString& motif, qsizetype longueur, const QString& entre = {})
{
    QString t;
    t.reserve(longueur + motif.size() + entre.size());
    while (t.size() < longueur)
        t += motif + entre;
    t.truncate(longueur);
    return t;
}
