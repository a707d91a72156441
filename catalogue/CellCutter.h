#pragma once

#include <QString>

// Cutting of the ';'-separated lines of the selection and index tables: each cell is the text
// before the next ';' of what remains of the line, and that text and its ';' are consumed. When no
// ';' remains the cell is empty and nothing is consumed, so the last cell receives the rest of the
// line, further ';' included.
inline QString CutNextCell(QString& rest)
{
    const qsizetype p = rest.indexOf(QLatin1Char(';'));
    if (p < 0)
        return QString();
    QString cell = rest.left(p);
    rest.remove(0, p + 1);
    return cell;
}
