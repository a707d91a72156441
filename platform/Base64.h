#pragma once

// Base64 of pictures and files, as stored inside project files.

#include <QByteArray>
#include <QImage>
#include <QString>

// PNG bytes of the picture, base64 in lines of 76 characters separated by CR LF.
QByteArray BitmapVersBase64(const QImage& image);
// Base64 of the file's bytes in the same layout; "" when the file does not exist or cannot be read.
QByteArray FichierVersBase64(const QString& path);
// Decodes base64 (characters outside the alphabet are skipped) and loads the picture in any format
// Qt reads. A text that is no picture gives a null QImage: callers check isNull().
[[nodiscard]] QImage Base64VersBitmap(const QByteArray& base64);
