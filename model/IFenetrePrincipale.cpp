/*
 * Holds the single shared window pointer, null until something assigns it.
 */
#include "model/IFenetrePrincipale.h"

IFenetrePrincipale* FenetrePrincipale = nullptr;
