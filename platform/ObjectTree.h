#pragma once

#include <QString>

class QObject;

// First object below parent (depth first, in child order) whose objectName is nom exactly: sets
// trouve and returns it; null when none (trouve is then left as it was).
QObject* ChercheItemParNom(const QObject* parent, const QString& nom, bool& trouve);
