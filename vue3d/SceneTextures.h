#pragma once

// The pictures of the 3D scene and its legends, read from the resource folder once per file. A
// picture that cannot be read gives a null image and a flat colour to use instead; it is reported
// once (the scene is still built). The program checks them all at start-up.

#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>

namespace SceneTextures {

// Every picture the scene and its legends read.
const QStringList& Names();

// The picture `name` of `folder` (with its trailing "/"); a null image when it cannot be read.
QImage Load(const QString& folder, const QString& name);
// The colour a surface takes when its picture is missing.
QColor FallbackColor(const QString& name);

// Names that could not be read and were not handed out yet; each name is handed out once.
QStringList TakeUnreported();
// Reads every picture of Names() and returns the missing ones (they are then also reported by
// TakeUnreported).
QStringList Check(const QString& folder);
// Forgets what was read and reported (a test, or another resource folder).
void Reset();

} // namespace SceneTextures
