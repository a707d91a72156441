#include "shell/IRouteur.h"

IRouteur* RouteurCourant = nullptr;
