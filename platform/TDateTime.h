#pragma once

#include <QDateTime>

// A date and time as the files store it: days since 30 December 1899, the time of day as fraction.
using TDateTime = double;

TDateTime DateTimeFromQt(const QDateTime& dt);
QDateTime DateTimeToQt(TDateTime value);
TDateTime Now();
