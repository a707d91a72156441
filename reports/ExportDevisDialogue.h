#pragma once

// The quote button of the header: asks where to write the current project's quote file, writes it
// whole or not at all, and tells the user what could not be quoted.

#include "model/ExportDevis.h"

#include <QString>

#include <functional>
#include <vector>

class QFileDialog;

// The dialog's answer: the chosen file, or "" when the user cancelled. Tests replace the real dialog
// (nullptr brings it back); the dialog given is set up as the user would see it.
using TChoixFichierDevis = std::function<QString(QFileDialog& dialogue)>;
void RemplaceChoixFichierDevis(TChoixFichierDevis choix);

// The whole export; nothing happens without a current project or without a terminal.
void imgQuoteClick();

// One line per article left empty: building, room, terminal number and family (and "accessory").
QString DetailArticlesAbsents(const std::vector<ArticleAbsentDevis>& absents);
