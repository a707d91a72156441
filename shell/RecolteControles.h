#pragma once

// The one way "Controls.csv" is made: every form of the program is created without being shown,
// its texts harvested as at start-up, merged with the translations of the installed
// "Controls.csv", and the result written into `dossier`. Keys of controls that no form has any more
// go; new ones come with their native text and no translation.

#include <QString>

// False with `erreur` set when the installed table cannot be read or the file cannot be written.
bool RecolteControles(const QString& dossier, QString& erreur);

// The command line's form: 0 on success, else 1 with the reason on standard error.
int ExecuteRecolteControles(const QString& dossier);
