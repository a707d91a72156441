/*
 * Decides whether an article may be offered in a country and version, and supplies a default
 * accessory look-up that leaves its output arguments unchanged.
 */
#include "catalogue/TBaseArticle.h"

bool TBaseArticle::isOkForPays(int pCurrentPays, bool pIsVersionClient) const
{
    if (!isactive)
        return false;
    if (pCurrentPays < 1 || pCurrentPays > NB_PAYS_BASETECH)
        return false;
    if (!is_pays[static_cast<size_t>(pCurrentPays)])
        return false;
    return !(pIsVersionClient && isdebugonly);
}

void TBaseArticle::GetInfoLigneAccessoire(int, int&, int&, int&, int&, int&, int&, QString&) const
{
}
