/*
 * Copies a whole spectrum, ignoring null or itself as source.
 */
#include "catalogue/TBaseJeuAc.h"

void TBaseJeuAc::CopyFrom(const TBaseJeuAc* aObject)
{
    if (aObject == nullptr || aObject == this)
        return;
    *this = *aObject;
}
