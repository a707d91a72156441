#pragma once

#include "catalogue/TBaseTech.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <utility>

// A technical base folder written by the test itself (the terminal table is too wide to keep
// readable by hand).
class TempBaseFolder
{
public:
    QString Path() const { return FDir.path() + "/"; }

    // Header line "h" then the rows. UTF-8 without a mark unless told otherwise.
    void Write(const QString& name, const QStringList& rows, const QByteArray& prefix = {},
               bool windows1252 = false) const
    {
        QString text = QStringLiteral("h\r\n");
        for (const QString& r : rows)
            text += r + QStringLiteral("\r\n");
        QFile f(Path() + name);
        f.open(QIODevice::WriteOnly);
        f.write(prefix + (windows1252 ? EncodeWindows1252(text) : text.toUtf8()));
    }

private:
    QTemporaryDir FDir;
};

// Cells of a terminal row: 183 fixed columns, all "0", with the family in column 2.
inline QStringList TerminalCells(int id_fam)
{
    QStringList cells;
    for (int i = 0; i < 183; ++i)
        cells << QStringLiteral("0");
    cells[0] = QStringLiteral("1");
    cells[2] = QString::number(id_fam);
    return cells;
}

inline QString AccessoryRow(int id_fam, int code = 0, const QString& nom = QStringLiteral("acc"))
{
    QStringList cells;
    cells << "1" << "0" << QString::number(id_fam) << "7" << nom << QString::number(code) << "" << "" << "1";
    for (int i = 0; i < 19; ++i)
        cells << "1";
    return cells.join(';');
}

// Dimension row of a terminal: 30 columns.
inline QString TerminalLineRow(int id_fam, int D, int L, int H, int kamat = 0, int fert = 0)
{
    QStringList cells;
    cells << QString::number(id_fam) << QString::number(D) << QString::number(L) << QString::number(H);
    while (cells.size() < 22)
        cells << "0";
    cells << QString::number(fert) << QString::number(kamat) << "0" << "R" << "S" << "A" << "J" << "T";
    return cells.join(';');
}
