#pragma once

// A label that shows a name (a project's, a product family's) in a fixed room: the name is cut
// after its last whole word that fits, ends with "…" and is shown whole in the tool tip, and is cut
// again whenever the label is resized. The fitting check admits such a cut; never use it for a
// value.

#include <QString>

class QLabel;

// Dynamic property holding the whole text of a label cut on purpose.
inline constexpr char ProprieteTexteComplet[] = "texteComplet";

void AfficheTexteElide(QLabel* label, const QString& texte);
