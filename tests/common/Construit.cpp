/*
 * Each builder allocates an object against its owner, appends it to the owner's list, then applies
 * the name or family if given. LocalSeul and UniteSeule chain these builders, so one call makes
 * the whole path down from the project.
 */
#include "common/Construit.h"

#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

namespace Construit {

TBatiment* Batiment(TProjet& p, const QString& nom)
{
    auto* b = new TBatiment(&p);
    p.ListeBatiments().Add(b);
    if (!nom.isEmpty())
        b->SetNomBatiment(nom);
    return b;
}

TLocal* Local(TBatiment& b, const QString& nom)
{
    auto* l = new TLocal(&b);
    b.ListeLocaux().Add(l);
    if (!nom.isEmpty())
        l->SetNomLocal(nom);
    return l;
}

TUnite* Unite(TLocal& l, int idFam)
{
    auto* u = new TUnite(&l);
    l.ListeUnites().Add(u);
    // A family of 0 or below leaves the value set by the constructor.
    if (idFam > 0)
        u->SetIdFam(idFam);
    return u;
}

TInterdit* Zone(TLocal& l)
{
    auto* z = new TInterdit(&l);
    l.ListeInterdits().Add(z);
    return z;
}

TLocal* LocalSeul(TProjet& p)
{
    return Local(*Batiment(p));
}

TUnite* UniteSeule(TProjet& p, int idFam)
{
    return Unite(*LocalSeul(p), idFam);
}

} // namespace Construit
