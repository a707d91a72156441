#pragma once

#include <QByteArray>
#include <QString>

// Writes data to path through a temporary file in the same folder that replaces the old file only when
// every byte reached the disk. A failed write (full disk, file-size limit) is reported and leaves the old
// file whole.
bool SaveFileWhole(const QString& path, const QByteArray& data, QString* error = nullptr);
