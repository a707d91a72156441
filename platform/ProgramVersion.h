#pragma once

#include <QString>

// The program's file version with n numbers ("1.0.0.1" for n = 4, "1.0" for n = 2, "" for n < 1).
QString GetVersionLogiciel(int n);
