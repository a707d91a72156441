#pragma once

// Does every text of the report hold in its box at the size the page asks for? The pages of a
// project (room pages, terminal-family and positions pages with their table headers, summary,
// cover; no 3D picture) are drawn in the current language and every text the drawing layer had to
// shrink is listed: a translation too long for its column shows here before a client reads it small.

#include <QStringList>

class TProjet;

// One line a text: "<code>;<page kind>;shrunk from 9 to 7.4 pt: \"Kennzeichen\"". Also the pieces
// that could not be drawn ("<code>;<page kind>;not drawn: <reason>"). The pieces' files are deleted.
QStringList TextesRapportReduits(TProjet& pProjet, const QString& pCodeLangue);
