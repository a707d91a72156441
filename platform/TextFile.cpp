/*
 * Turns the bytes of a text table into lines: the whole file is read, decoded by its byte-order
 * mark or else by the caller's choice, then cut at line breaks. Windows-1252 goes both ways
 * through one table for 0x80-0x9F, since the other bytes equal their code points.
 */
#include "platform/TextFile.h"

#include <QFile>
#include <QStringDecoder>

#include <array>

namespace {

// Code points of bytes 0x80-0x9F in Windows-1252.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

} // namespace

QString DecodeWindows1252(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        // Byte 0x80 reads entry 0 and gives U+20AC.
        p[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray EncodeWindows1252(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(static_cast<char>(u));
            continue;
        }
        // Stays '?' when the search finds nothing; U+20AC is found at k = 0 and gives byte 0x80. A
        // surrogate pair is two units, hence two '?'.
        char b = '?';
        for (size_t k = 0; k < kCp1252High.size(); ++k)
            if (kCp1252High[k] == u) {
                b = static_cast<char>(0x80 + k);
                break;
            }
        out.append(b);
    }
    return out;
}

QString DecodeText(const QByteArray& bytes, TextEncoding fallback)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.constData() + 3, bytes.size() - 3);
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        const bool le = bytes.startsWith("\xFF\xFE");
        QStringDecoder dec(le ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec.decode(bytes.mid(2));
    }
    if (fallback == TextEncoding::Utf8)
        return QString::fromUtf8(bytes);
    return DecodeWindows1252(bytes);
}

QStringList SplitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '\r' || c == '\n') {
            lines.append(text.mid(start, i - start));
            // CR LF is one break: without this skip, "a\r\nb" would give an empty line between a
            // and b.
            if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    // "a\n" arrives here with start == n and gives one line; an empty text gives none.
    if (start < n)
        lines.append(text.mid(start));
    return lines;
}

bool ReadTextLines(const QString& path, QStringList& lines, TextEncoding encoding, QString* error)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    lines = SplitLines(DecodeText(f.readAll(), encoding));
    return true;
}
