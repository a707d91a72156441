#pragma once

// The product's own name ("Quadra") within the texts that name it: a family's translated name, a
// leaf of the catalogue tree. The cuts keep these words whole (CoupeGardantNom, shell/TexteCoupe).

#include <QString>

// The words of a product's name pNom ("Quadra 4V") that stand in pTexte (its family's name in the
// user's language) as whole words: the longest run from the name's first word ("Quadra"); empty
// when that word is not there.
QString NomPropreDans(const QString& pTexte, const QString& pNom);

// The product's own name in the translated name of family idFam (GetLibelleFamille), from the name
// of its article in BaseTechCourante; empty when either is unknown.
QString NomPropreFamille(int idFam);
// The same for a text that names a product of BaseTechCourante (a leaf of the catalogue tree): the
// first article whose name stands in it.
QString NomPropreDuTexte(const QString& texte);
