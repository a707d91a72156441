#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Encodings of the text tables. Auto: a byte-order mark decides, else Windows-1252 (the code page
// the tables were written in).
enum class TextEncoding { Auto, Utf8, Windows1252 };

// Decodes bytes: a byte-order mark (UTF-8, UTF-16 LE/BE) always wins and is dropped; without one,
// `fallback` decides (Auto means Windows-1252).
QString DecodeText(const QByteArray& bytes, TextEncoding fallback = TextEncoding::Auto);

// Windows-1252, including 0x80-0x9F (euro sign, typographic quotes, ...); the five bytes that
// code page leaves undefined map to the control characters of the same value, as Windows does.
QString DecodeWindows1252(const QByteArray& bytes);
// Characters outside the code page become '?'.
QByteArray EncodeWindows1252(const QString& text);

// Splits text into lines at CR LF, LF or CR; a final line break does not add an empty line.
QStringList SplitLines(const QString& text);

// Reads a whole text file into lines. Returns false (and leaves `lines` empty) when the file cannot
// be opened; `error` then says why.
bool ReadTextLines(const QString& path, QStringList& lines, TextEncoding encoding = TextEncoding::Auto,
                   QString* error = nullptr);
