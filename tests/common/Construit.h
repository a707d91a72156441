#pragma once

// Builds the chain of a project by hand: each object is created against its owner (which gives it
// its number and default name, as the program does) and appended to the owner's list.

#include <QString>

class TBatiment;
class TInterdit;
class TLocal;
class TProjet;
class TUnite;

namespace Construit {

// A building of `p`; `nom` replaces the default name when given.
TBatiment* Batiment(TProjet& p, const QString& nom = QString());
// A room of `b`; `nom` replaces the default name when given.
TLocal* Local(TBatiment& b, const QString& nom = QString());
// A terminal of `l`, of family `idFam` when given (above 0).
TUnite* Unite(TLocal& l, int idFam = 0);
// A forbidden zone of `l`.
TInterdit* Zone(TLocal& l);

// One building with one room of `p`.
TLocal* LocalSeul(TProjet& p);
// One building with one room holding one terminal of family `idFam` (when above 0).
TUnite* UniteSeule(TProjet& p, int idFam = 0);

} // namespace Construit
