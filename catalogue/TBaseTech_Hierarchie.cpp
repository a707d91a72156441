// Catalogue hierarchy and descriptions: maintenance operations on a loaded base.

#include "catalogue/TBaseTech.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <QFileInfo>

// Matches the sixth cell of each data row with the diffusers' id_nk, so one row can fill several
// diffusers and a later row with the same number overwrites an earlier one.
void TBaseTech::LoadHierarchieFromCsv(const QString& fichier)
{
    QStringList lignes;
    if (!QFileInfo::exists(fichier))
    {
        FLoadReport.Add(BaseTechProblemKind::MissingFile, QFileInfo(fichier).fileName());
        return;
    }
    if (!ReadTextLines(fichier, lignes))
    {
        FLoadReport.Add(BaseTechProblemKind::UnreadableFile, QFileInfo(fichier).fileName());
        return;
    }
    if (lignes.isEmpty())
        return;
    const QString entete = lignes.first();
    // This counts separators, not cells: a header with 10 of them has 11 cells, and the loop below
    // looks at columns 7 to 10.
    const int nbColonnes = StrCharCount(entete, QLatin1Char(';'));
    // Columns (from 1) of the picture cells: header cells 7 to the next-to-last that begin with "Photo".
    QList<int> colonnesPhoto;
    for (int c = 7; c <= nbColonnes; ++c)
        if (GetChampCsv(c, entete).startsWith(QLatin1String("Photo")))
            colonnesPhoto << c;

    for (int i = 1; i < lignes.size(); ++i)
    {
        const QString& ligne = lignes.at(i);
        if (SplitPointVirgule(ligne).size() < 2)
            continue;
        const int id_nk = StrToIntCsv(GetChampCsv(6, ligne));
        for (TBaseArticle* a : articles)
        {
            auto* d = dynamic_cast<TBaseDiffuseur*>(a);
            if (d == nullptr || d->id_nk != id_nk)
                continue;
            d->hierarchie[1] = GetChampCsv(1, ligne);
            d->hierarchie[2] = GetChampCsv(2, ligne);
            // Removes the four letters "CRLF" written as text in the cell, not actual line-break
            // characters.
            d->hierarchie[3] = GetChampCsv(5, ligne).remove(QStringLiteral("CRLF"));
            const int n = d->id_photo_nk;
            // id_photo_nk is a rank among the "Photo" columns, not a column number: with pictures
            // in columns 8 and 9, rank 2 reads column 9. A rank outside the list leaves the photo
            // as it was.
            if (n >= 1 && n <= colonnesPhoto.size())
            {
                // The cell may hold a Windows path: keep the file name, with ".jpg" as its extension.
                QString nom = GetChampCsv(colonnesPhoto.at(n - 1), ligne);
                // lastIndexOf gives -1 when a separator is absent, so a bare name is kept from
                // position 0; "C:\img\a.b.png" becomes "a.b.png", then "a.b.jpg".
                nom = nom.mid(qMax(nom.lastIndexOf(QLatin1Char('\\')), nom.lastIndexOf(QLatin1Char('/'))) + 1);
                const qsizetype point = nom.lastIndexOf(QLatin1Char('.'));
                if (point >= 0)
                    nom.truncate(point);
                if (!nom.isEmpty())
                    d->photo = nom + QStringLiteral(".jpg");
            }
        }
    }
}

// Only empty descriptions are filled, so existing translations survive and a second run changes
// nothing more.
void TBaseTech::FillEmptyHints()
{
    for (TBaseArticle* a : articles)
    {
        auto* d = dynamic_cast<TBaseDiffuseur*>(a);
        if (d == nullptr)
            continue;
        for (QString* h : {&d->Hint_NL, &d->Hint_IT, &d->Hint_ES, &d->Hint_DE, &d->Hint_RU, &d->Hint_DK, &d->Hint_NO,
                           &d->Hint_SE, &d->Hint_FI, &d->Hint_PL, &d->Hint_PT, &d->Hint_CS, &d->Hint_RO})
            if (h->isEmpty())
                *h = d->Hint_GB;
        for (QString* h : {&d->Hint_QU, &d->Hint_BE})
            if (h->isEmpty())
                *h = d->Hint_FR;
    }
}
