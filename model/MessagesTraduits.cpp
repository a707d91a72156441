/*
 * Turns the id list of the .def file into one string variable per id and a table pairing each id
 * with its variable's address, and joins a label to its value with a translated pattern.
 */
#include "model/MessagesTraduits.h"

#include <vector>

namespace MessagesTraduits
{
#define QUILMO_MESSAGE(id) QString id;
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE

std::span<const Entree> Liste()
{
    // Built on first use, after every variable above exists.
    static const std::vector<Entree> liste = {
#define QUILMO_MESSAGE(id) Entree{QString::fromUtf8(#id), &id},
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE
    };
    return liste;
}
} // namespace MessagesTraduits

QString MessagesTraduits::LibelleValeur(const QString& pLibelle, const QString& pValeur)
{
    const QString& motif = lb_libellevaleur;
    const qsizetype premier = motif.indexOf(QLatin1String("%s"));
    const qsizetype second = premier < 0 ? -1 : motif.indexOf(QLatin1String("%s"), premier + 2);
    // Usable means exactly two "%s" and no other percent sign: "%s : %s" gives premier 0, second 5
    // and " : " between them. Even "%%" sends the call to the fallback.
    const bool valide = second >= 0 && motif.indexOf(u'%', second + 2) < 0 && !motif.left(premier).contains(u'%') &&
                        !motif.mid(premier + 2, second - premier - 2).contains(u'%');
    const QString entre = valide ? motif.mid(premier + 2, second - premier - 2) : QStringLiteral(" : ");
    // Some translations end the label with the colon the pattern adds: it is written once.
    QString libelle = pLibelle;
    if (entre.trimmed().startsWith(u':')) {
        qsizetype fin = libelle.size();
        // With "%s: %s", the label "Nom :" is cut to "Nom", so the result reads "Nom: 5".
        while (fin > 0 && libelle[fin - 1].isSpace())
            --fin;
        if (fin > 0 && libelle[fin - 1] == u':') {
            --fin;
            while (fin > 0 && libelle[fin - 1].isSpace())
                --fin;
            libelle.truncate(fin);
        }
    }
    if (!valide)
        return libelle + entre + pValeur;
    return motif.left(premier) + libelle + entre + pValeur + motif.mid(second + 2);
}
