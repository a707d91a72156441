#pragma once

#include <QString>

// For a text shown in a label that wraps: a number keeps the word after it (its unit) on its line,
// and a unit with a slash ("m/s", "m³/h") is never cut after the slash. The spaces concerned become
// no-break spaces and a word joiner follows such a slash; nothing visible changes.
QString KeepUnitsWithNumbers(const QString& texte);
