#pragma once

#include "platform/SaveFile.h"

#include <QString>

// What the user reads when a file could not be written: the file and the cause, in the current
// language ("… could not be written: disk full."), a path longer than kCaracteresCheminMessage cut
// in its middle (the caller gives the whole path in the details). A cause without a message of its
// own gives the system's text, never an empty or unknown reason.
QString TexteEchecEnregistrement(const SaveFileError& pErreur);
// The cause alone ("disk full").
QString TexteCauseEchecEnregistrement(const SaveFileError& pErreur);
