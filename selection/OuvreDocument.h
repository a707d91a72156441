#pragma once

// Opens a file (a data sheet) in the desktop's own viewer. Tests replace the opening: nothing then
// leaves the program, the replacement records the path.

#include <QString>

#include <functional>

// True when the desktop accepted to open the file.
bool OuvreDocument(const QString& chemin);

// Replaces the opening by `ouvreur` (nullptr: the desktop again).
using TOuvreurDocuments = std::function<bool(const QString&)>;
void RemplaceOuvertureDocuments(TOuvreurDocuments ouvreur);
