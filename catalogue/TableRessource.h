#pragma once

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

// Lines of one of the small tables of the resource folder. A missing file is an empty table, not
// an error; false, with the file and the reason in `erreur`, when it exists but cannot be read.
bool LignesTableRessource(const QString& chemin, TextEncoding encodage, QStringList& lignes, QString* erreur);
