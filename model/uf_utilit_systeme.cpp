/*
 * These helpers turn version numbers, user folders, typed text and pictures into forms the program
 * can use, and report failure by a neutral value (empty, 0, false or a null image) instead of an
 * error. File paths are built on the folder lookup, real and boolean parsing share one strict
 * comma-decimal parser, and both base64 encoders share one line splitter.
 */
#include "model/uf_utilit.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QStandardPaths>

#include <charconv>
#include <cmath>
#include <limits>

// Joins the first n parts with dots: with parts 2, 1, 0, 5, n = 2 gives "2.1". A count of zero or
// less gives an empty string, and one above 4 gives all four parts.
QString GetVersionLogiciel(int n)
{
    const int parts[4] = {QUILMO_VERSION_MAJOR, QUILMO_VERSION_MINOR, QUILMO_VERSION_PATCH,
                          QUILMO_VERSION_TWEAK};
    QString out;
    for (int i = 0; i < n && i < 4; ++i) {
        if (i > 0)
            out += '.';
        out += QString::number(parts[i]);
    }
    return out;
}

QString GetCheminDonneesUtilisateur(const QString& fileName)
{
    const QString base = GetDossierSpecial(CSIDL_APPDATA);
    if (base.isEmpty())
        return QString();
    // The base already ends in '/', so the folder name can be appended directly.
    const QString folder = base + QStringLiteral("Quilmo3D/");
    // The folder is created on first use, the file itself is not; an empty result means that no
    // usable folder could be had.
    if (!QDir(folder).exists() && !QDir().mkpath(folder))
        return QString();
    return folder + fileName;
}

QString GetDossierSpecial(int csidl, void* /*ownerWindow*/)
{
    QString path;
    switch (csidl) {
    case CSIDL_PERSONAL:
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    case CSIDL_APPDATA:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        break;
    case CSIDL_LOCAL_APPDATA:
        path = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        break;
    default:
        return QString();
    }
    if (path.isEmpty())
        return QString();
    // Callers append names without a separator, so exactly one '/' is ensured here, whichever way
    // Qt returned the path.
    return path.endsWith('/') ? path : path + '/';
}

int StrToIntSecurise(const QString& s)
{
    // Characters outside Latin-1 become '?', which the number parser then rejects.
    const QByteArray b = s.toLatin1();
    const char* p = b.constData();
    const char* end = p + b.size();
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    // from_chars refuses a leading '+', so it is skipped by hand.
    if (p < end && *p == '+')
        ++p;
    int value = 0;
    auto res = std::from_chars(p, end, value, 10);
    // The whole rest must be consumed: "12a", "12 " and an out-of-range value all give 0, the same
    // answer as a real "0".
    if (res.ec != std::errc() || res.ptr != end || p == end)
        return 0;
    // "+-3" must not pass: from_chars accepts a '-' after our '+'.
    if (p > b.constData() && p[-1] == '+' && *p == '-')
        return 0;
    return value;
}

namespace {

// Strict number with ',' as the only decimal separator: [spaces][sign]digits[,digits][E[sign]digits][spaces].
bool ParseCommaReal(const QString& s, double& out)
{
    QByteArray b = s.trimmed().toLatin1();
    if (b.isEmpty())
        return false;
    int i = 0;
    const int n = static_cast<int>(b.size());
    std::string norm;
    if (b[i] == '+' || b[i] == '-')
        norm.push_back(b[i++]);
    int mantDigits = 0;
    while (i < n && b[i] >= '0' && b[i] <= '9') {
        norm.push_back(b[i++]);
        ++mantDigits;
    }
    if (i < n && b[i] == ',') {
        norm.push_back('.');
        ++i;
        while (i < n && b[i] >= '0' && b[i] <= '9') {
            norm.push_back(b[i++]);
            ++mantDigits;
        }
    }
    // Digits may stand on either side of the comma, so ",5" and "5," pass while a lone "," or sign
    // does not.
    if (mantDigits == 0)
        return false;
    if (i < n && (b[i] == 'e' || b[i] == 'E')) {
        norm.push_back('e');
        ++i;
        if (i < n && (b[i] == '+' || b[i] == '-'))
            norm.push_back(b[i++]);
        int expDigits = 0;
        while (i < n && b[i] >= '0' && b[i] <= '9') {
            norm.push_back(b[i++]);
            ++expDigits;
        }
        if (expDigits == 0)
            return false;
    }
    if (i != n)
        return false;
    const char* first = norm.c_str();
    if (*first == '+')
        ++first;
    double v = 0.0;
    auto res = std::from_chars(first, norm.c_str() + norm.size(), v);
    // The grammar is already checked, so what can still fail here is the range, as with "1e999".
    if (res.ec != std::errc() || !std::isfinite(v))
        return false;
    out = v;
    return true;
}

QByteArray MimeLines(const QByteArray& raw)
{
    const QByteArray flat = raw.toBase64();
    QByteArray out;
    // Reserves two bytes for each line break, plus a small margin, so appending needs no
    // reallocation.
    out.reserve(flat.size() + flat.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < flat.size(); i += 76) {
        if (i > 0)
            out += "\r\n";
        // mid stops at the end of the data, so the last line may be shorter. 100 raw bytes give
        // 136 characters: a line of 76, CR LF, then 60, with no break at the end.
        out += flat.mid(i, 76);
    }
    return out;
}

} // namespace

double StrToFloatSecurise(const QString& s)
{
    QString t = s;
    // Both decimal separators are accepted by turning '.' into ',' before the comma-only parser
    // runs.
    t.replace('.', ',');
    double v = 0.0;
    return ParseCommaReal(t, v) ? v : 0.0;
}

bool StrToBoolSecurise(const QString& s)
{
    double v = 0.0;
    // The text is passed unchanged, so only ',' works as decimal separator here: "0,5" is true,
    // "0" is false. Text that is no number is true only when it spells "true" in any case.
    if (ParseCommaReal(s, v))
        return v != 0.0;
    const QString t = s.trimmed();
    return t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0;
}

QByteArray BitmapVersBase64(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image writes nothing, which leaves the result empty.
    image.save(&buffer, "PNG");
    return MimeLines(png);
}

QByteArray FichierVersBase64(const QString& path)
{
    QFile f(path);
    // A missing, unreadable or empty file gives the same empty result.
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return QByteArray();
    return MimeLines(f.readAll());
}

QImage Base64VersBitmap(const QByteArray& base64)
{
    QByteArray clean;
    clean.reserve(base64.size());
    for (const char c : base64) {
        // Drops the CR LF pairs that MimeLines inserts, along with anything else outside the
        // alphabet.
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
            c == '/' || c == '=')
            clean.append(c);
    }
    auto decoded = QByteArray::fromBase64Encoding(clean);
    if (!decoded)
        return QImage();
    QImage image;
    // No format is given, so Qt detects it from the bytes; when loading fails the image stays
    // null.
    image.loadFromData(*decoded);
    return image;
}
