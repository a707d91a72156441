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
    if (second < 0 || motif.indexOf(u'%', second + 2) >= 0 || motif.left(premier).contains(u'%') ||
        motif.mid(premier + 2, second - premier - 2).contains(u'%'))
        return pLibelle + QStringLiteral(" : ") + pValeur;
    return motif.left(premier) + pLibelle + motif.mid(premier + 2, second - premier - 2) + pValeur +
           motif.mid(second + 2);
}
