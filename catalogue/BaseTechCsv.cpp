#include "catalogue/BaseTechCsv.h"

#include "model/uf_utilit.h"

#include <QFileInfo>

namespace BaseTechCsv {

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

void Row::CheckNumber(int c) const
{
    if (FReport != nullptr && c >= 0 && c < Count() && IsTextInNumberCell(FCells.at(c)))
        FReport->Add(BaseTechProblemKind::NotANumber, FFichier, FLigne, c, FCells.at(c));
}

double Row::R(int c) const
{
    if (c < 0 || c >= Count())
        return 0.0;
    CheckNumber(c);
    return StrToFloatCsv(FCells.at(c));
}

int Row::I(int c) const
{
    if (c < 0 || c >= Count())
        return 0;
    CheckNumber(c);
    return StrToIntCsv(FCells.at(c));
}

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

} // namespace BaseTechCsv
