#pragma once

#include "catalogue/BaseTechLoadReport.h"
#include "platform/FieldTable.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <span>
#include <type_traits>

// Common reading of the technical base's ';'-separated files: header skipped, rows of fewer than
// two cells skipped, rows short of the file's fixed columns skipped and reported, cells converted
// by the tolerant readers with text in a number cell reported. Never reads past a row.
namespace BaseTechCsv {

// One row of a file being read.
class Row
{
public:
    Row(const QStringList& cells, int ligne, const QString& fichier, BaseTechLoadReport* report)
        : FCells(cells), FLigne(ligne), FFichier(fichier), FReport(report)
    {
    }

    int Count() const { return static_cast<int>(FCells.size()); }
    int Ligne() const { return FLigne; }
    // Cells past the end of the row read as empty.
    QString T(int c) const { return c >= 0 && c < Count() ? FCells.at(c) : QString(); }
    double R(int c) const;
    int I(int c) const;
    bool B(int c) const { return I(c) > 0; }

private:
    void CheckNumber(int c) const;

    const QStringList& FCells;
    int FLigne;
    const QString& FFichier;
    BaseTechLoadReport* FReport;
};

// Reads a cell of digits with at most one decimal separator and an optional leading '-'; false
// for anything else, which the general reader then takes. Gives what StrToFloatCsv gives.
bool ReadPlainNumber(const QString& cell, double& value);

// A non-empty cell holding anything but digits, separators, signs, operators and an exponent.
bool IsTextInNumberCell(const QString& cell);

// Reads `fichier` (full path) and calls `onRow` for every row of at least `colonnesFixes` cells.
// Returns false when the file is missing or unreadable (reported).
bool ReadFile(const QString& fichier, TextEncoding encoding, int colonnesFixes, BaseTechLoadReport* report,
              const std::function<void(const Row&)>& onRow);

// ---- Tables of columns ----------------------------------------------------------------------------

// Cell formats of the base's files.
enum class Format : uint8_t {
    Booleen,        // read: a number above 0; written "1" / "0"                       bool
    Entier,         // read: the integer part; written empty for 0, a negative in full  int
    Reel,           // written as FloatToCsv(6, x): empty for 0                         double
    Texte,          // unchanged                                                        QString
    TypeAcoustique, // "SOUFFLAGE", "REPRISE", ... (TBaseTech::TypeAcousStrtoInt)        int
};

// One column: `Nom` is its name in the file's header line.
using Champ = FieldTable::Entry<Format>;

template <Format F, typename T>
inline constexpr bool FormatConvient =
    ((F == Format::Entier || F == Format::TypeAcoustique) && std::is_same_v<T, int>) ||
    (F == Format::Reel && std::is_same_v<T, double>) || (F == Format::Booleen && std::is_same_v<T, bool>) ||
    (F == Format::Texte && std::is_same_v<T, QString>);

// Reads cells `premiere`, `premiere` + 1, ... of the row into the members of the table's entries,
// in table order (problems reported cell by cell as the row's readers do).
void LitColonnes(const Row& r, int premiere, std::span<const Champ> colonnes, void* objet);
// Appends one cell per entry, in table order.
void EcritColonnes(QStringList& cellules, std::span<const Champ> colonnes, const void* objet);

// The written forms of the formats.
QString CelluleBooleen(bool b);
QString CelluleEntier(int i);
QString CelluleReel(double x);

} // namespace BaseTechCsv

// A column of a table: the cell named as `membre` holds `membre` of an object of class `Classe` in
// format `fmt`; the `_NOMMEE` form names the cell. A member whose type does not suit the format does
// not compile.
#define BASETECH_COLONNE(Classe, fmt, membre) FIELDTABLE_ENTRY(BaseTechCsv, Classe, #membre, fmt, membre, 0xFF)
#define BASETECH_COLONNE_NOMMEE(Classe, nom, fmt, membre)                                                 \
    FIELDTABLE_ENTRY(BaseTechCsv, Classe, nom, fmt, membre, 0xFF)
