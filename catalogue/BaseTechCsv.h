#pragma once

#include "catalogue/BaseTechLoadReport.h"
#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

#include <functional>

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

} // namespace BaseTechCsv
