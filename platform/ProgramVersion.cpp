/*
 * Joins the first n version numbers with dots; an n above four gives the same text as four.
 */
#include "platform/ProgramVersion.h"

QString GetVersionLogiciel(int n)
{
    const int parts[4] = {QUILMO_VERSION_MAJOR, QUILMO_VERSION_MINOR, QUILMO_VERSION_PATCH,
                          QUILMO_VERSION_TWEAK};
    QString out;
    for (int i = 0; i < n && i < 4; ++i) {
        if (i > 0)
            out += '.';
        out += QString::number(parts[i]);
    }
    return out;
}
