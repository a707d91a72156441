/*
 * Turns the ';'-separated lines of a base file into typed members and back. ReadFile splits each
 * line after the header and passes it to the callback as a Row; LitColonnes then walks a column
 * table and stores the cells through untyped addresses, while EcritColonnes walks such a table to
 * append cells in the same order. Number cells try ReadPlainNumber first and fall back on
 * StrToFloatCsv. A bad cell or short row is reported when there is a report, and reading goes on.
 */
#include "catalogue/BaseTechCsv.h"

#include "catalogue/TBaseTech.h"
#include "platform/TableCells.h"

#include <QFileInfo>

#include <charconv>
#include <cmath>

namespace BaseTechCsv {

// Looks at characters only, not at whether they form a valid number. The operators let formulas
// such as "3*2" through, and an empty cell gives false, so a blank number is not reported.
bool IsTextInNumberCell(const QString& cell)
{
    for (const QChar ch : cell)
    {
        const char16_t u = ch.unicode();
        const bool numeric = (u >= '0' && u <= '9') || u == ',' || u == '.' || u == '+' || u == '-' || u == '*'
                             || u == '/' || u == 'e' || u == 'E' || u == ' ' || u == '\t';
        if (!numeric)
            return true;
    }
    return false;
}

// Leaves `value` untouched on false. For "-12,5" the sign is set aside, the buffer becomes "12.5"
// and the result is 0.0 - 12.5 = -12.5; "-0" therefore gives +0.0.
bool ReadPlainNumber(const QString& cell, double& value)
{
    // Most cells are plain decimals; reading them here saves the general reader's copy of the
    // text. A correctly rounded conversion gives the same double as the general reader.
    const qsizetype n = cell.size();
    // The limit of 24 characters keeps the copy within the 32 bytes of `buffer`, which has no
    // other bound check.
    if (n == 0 || n > 24)
        return false;
    char buffer[32];
    qsizetype i = 0;
    const bool negatif = cell.at(0) == QLatin1Char('-');
    if (negatif)
        ++i;
    int k = 0;
    int chiffres = 0;
    bool separateur = false;
    for (; i < n; ++i)
    {
        const char16_t u = cell.at(i).unicode();
        if (u >= '0' && u <= '9')
        {
            buffer[k++] = static_cast<char>(u);
            ++chiffres;
        }
        else if ((u == ',' || u == '.') && !separateur && chiffres > 0)
        {
            buffer[k++] = '.';
            separateur = true;
        }
        else
            return false;
    }
    // With no digit, k is 0, so the first test must come first to keep buffer[k - 1] in range. A
    // trailing separator, as in "12,", is left to the general reader.
    if (chiffres == 0 || buffer[k - 1] == '.')
        return false;
    double v = 0.0;
    const auto res = std::from_chars(buffer, buffer + k, v);
    if (res.ec != std::errc() || res.ptr != buffer + k)
        return false;
    // "-x" is read by the general reader as the formula 0 - x.
    value = negatif ? 0.0 - v : v;
    return true;
}

// Only reports; the caller still converts the cell. The column passed on is the 0-based index.
void Row::CheckNumber(int c) const
{
    if (FReport != nullptr && c >= 0 && c < Count() && IsTextInNumberCell(FCells.at(c)))
        FReport->Add(BaseTechProblemKind::NotANumber, FFichier, FLigne, c, FCells.at(c));
}

// A column outside the row gives 0 with no report, since ReadFile has already dealt with short
// rows.
double Row::R(int c) const
{
    if (c < 0 || c >= Count())
        return 0.0;
    double v = 0.0;
    if (ReadPlainNumber(FCells.at(c), v))
        return v;
    CheckNumber(c);
    return StrToFloatCsv(FCells.at(c));
}

// Truncates toward zero: "2,9" gives 2 and "-2,9" gives -2.
int Row::I(int c) const
{
    if (c < 0 || c >= Count())
        return 0;
    double v = 0.0;
    // Remembers that CheckNumber has found text in the cell, so the range test below does not
    // report it a second time.
    bool texte = false;
    if (!ReadPlainNumber(FCells.at(c), v)) {
        CheckNumber(c);
        texte = IsTextInNumberCell(FCells.at(c));
        v = StrToFloatCsv(FCells.at(c));
    }
    const double t = std::trunc(v);
    // The range is tested on the double because converting an out-of-range double to int is
    // undefined. A NaN fails both comparisons and ends as 0.
    if (t >= -2147483648.0 && t <= 2147483647.0)
        return static_cast<int>(t);
    // Too big for the integer it stands for: damage, read as 0 like text (reported once).
    if (FReport != nullptr && !texte)
        FReport->Add(BaseTechProblemKind::NotANumber, FFichier, FLigne, c, FCells.at(c));
    return 0;
}

// True means that the file was read, even if rows were skipped or it was empty; the report tells
// those cases apart.
bool ReadFile(const QString& fichier, TextEncoding encoding, int colonnesFixes, BaseTechLoadReport* report,
              const std::function<void(const Row&)>& onRow)
{
    const QFileInfo info(fichier);
    const QString nom = info.fileName();
    if (!info.exists())
    {
        if (report != nullptr)
            report->Add(BaseTechProblemKind::MissingFile, nom);
        return false;
    }
    QStringList lines;
    QString error;
    if (!ReadTextLines(fichier, lines, encoding, &error))
    {
        if (report != nullptr)
            report->Add(BaseTechProblemKind::UnreadableFile, nom, 0, -1, error);
        return false;
    }
    if (lines.isEmpty() && report != nullptr)
        report->Add(BaseTechProblemKind::EmptyFile, nom);
    // The first line is a header.
    for (int i = 1; i < lines.size(); ++i)
    {
        const QStringList cells = SplitPointVirgule(lines.at(i));
        if (cells.size() < 2)
            continue;
        // A short row is dropped whole, so the callback can read the fixed columns without
        // checking the count. The detail reported is the number of cells found.
        if (cells.size() < colonnesFixes)
        {
            if (report != nullptr)
                report->Add(BaseTechProblemKind::ShortRow, nom, i + 1, -1, QString::number(cells.size()));
            continue;
        }
        onRow(Row(cells, i + 1, nom, report));
    }
    return true;
}

// `objet` must point to an object of the class the table was written for: the void pointer hides a
// mismatch from the compiler.
void LitColonnes(const Row& r, int premiere, std::span<const Champ> colonnes, void* objet)
{
    int c = premiere;
    for (const Champ& col : colonnes) {
        void* adresse = col.Adresse(objet);
        switch (col.Fmt) {
        // B goes through the truncating integer reader, so "0,5" reads as false and "1" as true.
        case Format::Booleen:
            *static_cast<bool*>(adresse) = r.B(c);
            break;
        case Format::Entier:
            *static_cast<int*>(adresse) = r.I(c);
            break;
        case Format::Reel:
            *static_cast<double*>(adresse) = r.R(c);
            break;
        case Format::Texte:
            *static_cast<QString*>(adresse) = r.T(c);
            break;
        case Format::TypeAcoustique:
            *static_cast<int*>(adresse) = TBaseTech::TypeAcousStrtoInt(r.T(c));
            break;
        }
        // Each entry uses up one cell, so with `premiere` = 1 the third entry reads cell 3.
        // Inserting an entry in the table shifts all those after it.
        ++c;
    }
}

QString CelluleBooleen(bool b)
{
    return BoolToCsv(b);
}

// Negative numbers are written too: an empty cell would read back as 0 (a -30° nozzle angle, an
// unset -1).
QString CelluleEntier(int i)
{
    return i < 0 ? QString::number(i) : IntToCsv(i);
}

QString CelluleReel(double x)
{
    return FloatToCsv(6, x);
}

// Appends without clearing the list: for tables that start at column 1, the caller must already
// have put the family in cell 0.
void EcritColonnes(QStringList& cellules, std::span<const Champ> colonnes, const void* objet)
{
    for (const Champ& col : colonnes) {
        // Adresse takes a non-const pointer; the cast is only for that call, and the member is
        // then read through a const pointer.
        const void* adresse = col.Adresse(const_cast<void*>(objet));
        switch (col.Fmt) {
        case Format::Booleen:
            cellules << CelluleBooleen(*static_cast<const bool*>(adresse));
            break;
        case Format::Entier:
            cellules << CelluleEntier(*static_cast<const int*>(adresse));
            break;
        case Format::Reel:
            cellules << CelluleReel(*static_cast<const double*>(adresse));
            break;
        case Format::Texte:
            cellules << *static_cast<const QString*>(adresse);
            break;
        case Format::TypeAcoustique:
            cellules << TBaseTech::TypeAcousIntToStr(*static_cast<const int*>(adresse));
            break;
        }
    }
}

} // namespace BaseTechCsv
