/*
 * Keeps one list of callbacks and calls them in registration order.
 */
#include "model/NotificationProjetOuvert.h"

#include <vector>

namespace {
std::vector<std::function<void(TProjet*)>>& Ecouteurs()
{
    // Built on first call, so registration during static initialisation works too.
    static std::vector<std::function<void(TProjet*)>> e;
    return e;
}
} // namespace

void EnregistreSurProjetOuvert(std::function<void(TProjet*)> pEcouteur)
{
    if (pEcouteur)
        Ecouteurs().push_back(std::move(pEcouteur));
}

void NotifieProjetOuvert(TProjet* pProjet)
{
    for (const auto& e : Ecouteurs())
        e(pProjet);
}
