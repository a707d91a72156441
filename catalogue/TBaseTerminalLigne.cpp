/*
 * Builds a product line with its three result blocks allocated, and copies one line's values into
 * another.
 */
#include "catalogue/TBaseTerminalLigne.h"

TBaseTerminalLigne::TBaseTerminalLigne()
    : indicateurs(std::make_unique<TBaseTerminalLigneIndicateurs>()),
      indicateursReprise(std::make_unique<TBaseTerminalLigneIndicateurs>()),
      indicateursSoufflage(std::make_unique<TBaseTerminalLigneIndicateurs>())
{
}

void TBaseTerminalLigne::CopyFrom(const TBaseTerminalLigne* AObject)
{
    if (AObject == nullptr || AObject == this)
        return;
    // The cast limits the assignment to the plain fields, since assignment of the class itself is
    // deleted.
    static_cast<TerminalLineFields&>(*this) = *AObject;
    indicateurs->CopyFrom(AObject->indicateurs.get());
    indicateursReprise->CopyFrom(AObject->indicateursReprise.get());
    indicateursSoufflage->CopyFrom(AObject->indicateursSoufflage.get());
}
