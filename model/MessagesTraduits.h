#pragma once

#include <QString>

#include <span>

// Texts that the program builds at run time never hold a literal: they read one of these strings,
// named after its message id. They are empty until TTranslation::TranslateLesMessages fills them for
// the current language, and refilled on every change of language.
namespace MessagesTraduits
{
#define QUILMO_MESSAGE(id) extern QString id;
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE

// One entry per id, in list order: the id as written in the translation table and its variable.
struct Entree
{
    QString id;
    QString* texte;
};

std::span<const Entree> Liste();

// "label : value" in French, "label: value" elsewhere, from lb_libellevaleur; a table without a
// usable pattern still shows both texts, the French way.
QString LibelleValeur(const QString& pLibelle, const QString& pValeur);

// Number of ids, known at compile time.
inline constexpr int Nombre = 0
#define QUILMO_MESSAGE(id) +1
#include "model/MessagesTraduits.def"
#undef QUILMO_MESSAGE
    ;
} // namespace MessagesTraduits
