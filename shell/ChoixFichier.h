#pragma once

// A file dialog that opens in the run's shared folder, and whose chosen file's folder becomes that
// folder for the next dialog, whichever page asks.
//
// Tests replace the dialog itself with RemplaceChoixFichier: the replacement gets the dialog set up
// as the user would see it (its folder already given) and answers the chosen file, or "" to cancel.

#include <QString>

#include <functional>

class QFileDialog;

using TChoixFichier = std::function<QString(QFileDialog& dialogue)>;
// nullptr brings the real dialog back.
void RemplaceChoixFichier(TChoixFichier choix);

// The chosen file (absolute path), or "" when the user cancelled.
QString ChoisitFichier(QFileDialog& dialogue);
