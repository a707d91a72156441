/*
 * Pictures and files are read into memory whole, encoded and cut into lines by one shared helper;
 * decoding strips those line breaks before Qt loads the picture.
 */
#include "platform/Base64.h"

#include <QBuffer>
#include <QFile>

namespace {

QByteArray MimeLines(const QByteArray& raw)
{
    const QByteArray flat = raw.toBase64();
    QByteArray out;
    out.reserve(flat.size() + flat.size() / 76 * 2 + 2);
    // 57 raw bytes fill one line of 76 characters, so 58 bytes start a second line; empty input
    // gives empty output.
    for (qsizetype i = 0; i < flat.size(); i += 76) {
        if (i > 0)
            out += "\r\n";
        out += flat.mid(i, 76);
    }
    return out;
}

} // namespace

QByteArray BitmapVersBase64(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return MimeLines(png);
}

QByteArray FichierVersBase64(const QString& path)
{
    QFile f(path);
    // An empty result does not tell a missing file from an empty one.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return MimeLines(f.readAll());
}

QImage Base64VersBitmap(const QByteArray& base64)
{
    QByteArray clean;
    clean.reserve(base64.size());
    for (const char c : base64) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/' || c == '=')
            clean.append(c);
    }
    auto decoded = QByteArray::fromBase64Encoding(clean);
    if (!decoded)
        return QImage();
    QImage image;
    // The format is recognised from the content, so pictures other than PNG load too.
    image.loadFromData(*decoded);
    return image;
}
