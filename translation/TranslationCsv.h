#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// The quoted ';'-separated format of the translation tables ("Messages.csv", "Controls.csv").
// A cell is quoted only when it begins with a double quote; inside, "" stands for one quote.
// A line break inside a text travels as the character 11 (vertical tab) and reads back as CR LF.
// A ';' that closes a line does not add an empty cell.

// Cells of one line of the file (no line break inside). An empty line gives no cell.
QStringList ParseTranslationCsvLine(const QString& line);

// The cells of one line as they stand in the file (quotes kept), for a writer that changes some
// cells and leaves the others as they were; `closingSeparator` tells whether a ';' closes the line.
// ParseTranslationCsvCell of each gives ParseTranslationCsvLine.
QStringList SplitTranslationCsvLine(const QString& line, bool* closingSeparator = nullptr);
QString ParseTranslationCsvCell(const QString& raw);

// Every line of a decoded file, in order; empty lines are kept as rows without cells.
QList<QStringList> ParseTranslationCsv(const QString& text);

// Number of cells of the widest row.
int TranslationCsvWidth(const QList<QStringList>& rows);

// One cell, quoted only when it needs it.
QString FormatTranslationCsvCell(const QString& cell);

// One line, without its line end: cells joined by ';', quoted only when they need it.
QString FormatTranslationCsvLine(const QStringList& cells);

// Whole file: UTF-8 with a byte-order mark, every line ended by CR LF.
QByteArray FormatTranslationCsv(const QList<QStringList>& rows);
