#pragma once

// Qt's own texts (standard buttons, file dialogs, "Show Details...") in the user's language: the
// "qtbase_<code>.qm" file of Qt's translation folder, installed on the application.

#include <QString>

// The code of a language (1..17) in Qt's file names ("fr", "en", "da"...); empty for a language
// Qt's files do not name.
QString CodeLangueQt(int langue);

// Installs Qt's translation of `langue`, in place of the one installed before; true when Qt then
// speaks it (English needs no file). A language without its file (or without an application
// object) leaves Qt's built-in English and returns false. The file is looked for in Qt's own
// translation folder.
bool ChargeTraductionQt(int langue);
