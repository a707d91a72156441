#pragma once

// A label that shows a name the user typed (a project's) in a fixed room: the name is cut with
// "…" to the label's width and shown whole in the tool tip, and cut again whenever the label is
// resized. The fitting check counts such a label as fitting.

#include <QString>

class QLabel;

// Dynamic property holding the whole text of a label cut on purpose.
inline constexpr char ProprieteTexteComplet[] = "texteComplet";

void AfficheTexteElide(QLabel* label, const QString& texte);

// The label shows its whole text cut to its present width, on purpose.
bool EstElideExpres(const QLabel* label);
