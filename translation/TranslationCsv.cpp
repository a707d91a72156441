/*
 * Converts between the text of a semicolon-separated translation file and rows of cells, in both
 * directions. Reading cuts the text into lines, each line into raw cells with their quotes still
 * on, and then decodes each cell. Writing quotes the cells that need it, joins them with ';' and
 * encodes the whole as UTF-8. A line break inside a cell is written as a vertical tab, so a row
 * stays on one line of the file.
 */
#include "translation/TranslationCsv.h"

#include "platform/TextFile.h"

namespace
{

const QChar kVerticalTab(u'\v');

// Each tab comes back as CR LF, whichever break was written: a lone "\n" reads back as "\r\n".
QString LineBreaksFromTab(QString cell)
{
    if (cell.contains(kVerticalTab))
        cell.replace(kVerticalTab, QStringLiteral("\r\n"));
    return cell;
}

QString LineBreaksToTab(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r') {
            out += kVerticalTab;
            // CR LF is one break, so its LF is skipped; otherwise it would give a second tab.
            if (i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n') {
            out += kVerticalTab;
        } else {
            out += c;
        }
    }
    return out;
}

bool NeedsQuotes(const QString& cell)
{
    for (const QChar c : cell)
        if (c == u';' || c == u'"' || c == u'\r' || c == u'\n' || c == kVerticalTab)
            return true;
    return false;
}

} // namespace

// Cells keep their quotes as written: `a;"b;c";` gives `a` and `"b;c"`, with `closingSeparator`
// true. An empty line gives no cells.
QStringList SplitTranslationCsvLine(const QString& line, bool* closingSeparator)
{
    QStringList cells;
    if (closingSeparator)
        *closingSeparator = false;
    const qsizetype n = line.size();
    if (n == 0)
        return cells;
    qsizetype i = 0;
    for (;;) {
        const qsizetype start = i;
        if (i < n && line[i] == u'"') {
            ++i;
            while (i < n) {
                if (line[i] == u'"') {
                    // A doubled quote stands for a literal one and does not end the quoted part,
                    // where ';' is plain text.
                    if (i + 1 < n && line[i + 1] == u'"') {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
        }
        while (i < n && line[i] != u';')
            ++i;
        cells << line.mid(start, i - start);
        if (i >= n)
            break;
        ++i; // the separator
        if (i >= n) {
            // a closing ';' adds no cell
            if (closingSeparator)
                *closingSeparator = true;
            break;
        }
    }
    return cells;
}

// Quotes count only when the raw cell starts with one: `"a""b"` gives `a"b`, while `a"b` stays as
// it is.
QString ParseTranslationCsvCell(const QString& raw)
{
    if (!raw.startsWith(u'"'))
        return LineBreaksFromTab(raw);
    QString cell;
    const qsizetype n = raw.size();
    qsizetype i = 1;
    while (i < n) {
        if (raw[i] == u'"') {
            if (i + 1 < n && raw[i + 1] == u'"') {
                cell += u'"';
                i += 2;
                continue;
            }
            ++i;
            break;
        }
        cell += raw[i++];
    }
    // Damaged quoting ("abc"def): what follows the closing quote up to the separator is kept as it
    // stands rather than lost. An unclosed quote ends with the line.
    cell += raw.mid(i);
    return LineBreaksFromTab(cell);
}

QStringList ParseTranslationCsvLine(const QString& line)
{
    QStringList cells = SplitTranslationCsvLine(line);
    for (QString& cell : cells)
        cell = ParseTranslationCsvCell(cell);
    return cells;
}

QList<QStringList> ParseTranslationCsv(const QString& text)
{
    QList<QStringList> rows;
    const QStringList lines = SplitLines(text);
    rows.reserve(lines.size());
    for (const QString& line : lines)
        rows << ParseTranslationCsvLine(line);
    return rows;
}

int TranslationCsvWidth(const QList<QStringList>& rows)
{
    qsizetype width = 0;
    for (const QStringList& row : rows)
        width = std::max(width, row.size());
    return static_cast<int>(width);
}

QString FormatTranslationCsvCell(const QString& cell)
{
    if (!NeedsQuotes(cell))
        return cell;
    QString inner = LineBreaksToTab(cell);
    // Doubling comes before the outer quotes are added: `a"b` becomes `"a""b"`.
    inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + inner + u'"';
}

// No closing ';' is added, so a last empty cell is not read back: "a" and "" give `a;`, which
// splits into one cell.
QString FormatTranslationCsvLine(const QStringList& cells)
{
    QString line;
    for (qsizetype k = 0; k < cells.size(); ++k) {
        if (k > 0)
            line += u';';
        line += FormatTranslationCsvCell(cells[k]);
    }
    return line;
}

QByteArray FormatTranslationCsv(const QList<QStringList>& rows)
{
    QString text;
    for (const QStringList& row : rows) {
        text += FormatTranslationCsvLine(row);
        text += QStringLiteral("\r\n");
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}
