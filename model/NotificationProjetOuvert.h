#pragma once

// Who must hear that the project browser opened a project (the print panel resets its choices).
// Listeners register once, for the run; the browser notifies after the project became current.

#include <functional>

class TProjet;

void EnregistreSurProjetOuvert(std::function<void(TProjet*)> pEcouteur);
void NotifieProjetOuvert(TProjet* pProjet);
