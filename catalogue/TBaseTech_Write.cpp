// Writing the technical base back to its files, in the columns the loader reads.

#include "catalogue/BaseTechColonnes.h"
#include "catalogue/TBaseTech.h"
#include "platform/SaveFile.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString I(int i)
{
    return BaseTechCsv::CelluleEntier(i);
}

// First line of the file at that path, empty when there is none.
QString Entete(const QString& fichier, TextEncoding enc)
{
    QStringList lignes;
    // A missing, unreadable or empty file all give an empty header, so a write does not stop here.
    if (!QFileInfo::exists(fichier) || !ReadTextLines(fichier, lignes, enc) || lignes.isEmpty())
        return QString();
    return lignes.first();
}

// Windows-1252 when the text fits in it, else UTF-8 with its mark, which the readers recognise.
QByteArray Encode(const QString& text, bool utf8)
{
    if (!utf8)
    {
        // The round trip is the test: a Cyrillic letter, which Windows-1252 cannot hold, does not
        // come back equal, so the text goes on to UTF-8 below.
        const QByteArray ansi = EncodeWindows1252(text);
        if (DecodeWindows1252(ansi) == text)
            return ansi;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

// Replaces a file with its old header line and the given rows. `lecture` is the encoding for
// reading that header back; `utf8` skips the Windows-1252 attempt when writing.
bool Ecrit(const QString& fichier, const QList<QStringList>& rows, bool utf8, TextEncoding lecture)
{
    // The header must be taken before the save, which replaces the file it comes from. With no old
    // file the text starts with an empty line, so the rows still begin on the second line.
    QString text = Entete(fichier, lecture) + QStringLiteral("\r\n");
    for (const QStringList& r : rows)
        text += r.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    return SaveFileWhole(fichier, Encode(text, utf8));
}

// Writes one kind of accessory as a pair of files: a row for each matching article, and a row for
// each of its lines. With `nom` equal to Filtres these are BaseTech_Filtres.csv and
// BaseTech_Filtres_Dim.csv.
template <typename TArticle>
bool EcritAccessoires(const TBaseTech& base, const QString& path, const QString& nom)
{
    QList<QStringList> articles, lignes;
    for (const TBaseArticle* a : base.articles)
        if (const auto* acc = dynamic_cast<const TArticle*>(a))
        {
            QStringList c;
            BaseTechCsv::EcritColonnes(c, BaseTechColonnes::ArticleAccessoire(),
                                       static_cast<const TBaseArticle*>(acc));
            articles << c;
            for (const auto* l : acc->lignes)
            {
                // The article's id_fam leads the row and ties the line to its article in the other
                // file.
                QStringList cl = {I(acc->id_fam)};
                BaseTechCsv::EcritColonnes(cl, BaseTechColonnes::LigneAccessoire(),
                                           static_cast<const AccessoryLineFields*>(l));
                lignes << cl;
            }
        }
    // Both saves run before their results are combined, so a failed article file does not keep the
    // dimension file from being written.
    const bool ok1 = Ecrit(path + "BaseTech_" + nom + ".csv", articles, false, TextEncoding::Auto);
    const bool ok2 = Ecrit(path + "BaseTech_" + nom + "_Dim.csv", lignes, false, TextEncoding::Auto);
    return ok1 && ok2;
}

QStringList Terminal(const TBaseDiffuseur& d)
{
    QStringList c;
    BaseTechCsv::EcritColonnes(c, BaseTechColonnes::Terminal(), &d);
    // Accessory ids follow the fixed columns, so rows differ in length: an article with three
    // accessories has three extra cells.
    for (const TBaseAccessoire* a : d.Accessoires)
        c << I(a->id_fam);
    return c;
}

} // namespace

bool TBaseTech::WriteBaseArticles(const QString& path) const
{
    bool ok = EcritAccessoires<TBasePlenum>(*this, path, "Plenums");
    // The call stands left of && so that it still runs after an earlier failure; the other way
    // round, the remaining files would be skipped.
    ok = EcritAccessoires<TBaseFiltre>(*this, path, "Filtres") && ok;
    ok = EcritAccessoires<TBaseRegistre>(*this, path, "Registres") && ok;
    ok = EcritAccessoires<TBaseMontage>(*this, path, "Montages") && ok;

    QList<QStringList> terminaux, lignes, kas, jeux;
    for (const TBaseArticle* a : articles)
    {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
        if (d == nullptr)
            continue;
        terminaux << Terminal(*d);
        for (const TBaseTerminalLigne* l : d->lignes)
        {
            QStringList c = {I(d->id_fam)};
            BaseTechCsv::EcritColonnes(c, BaseTechColonnes::LigneTerminal(), l);
            lignes << c;
        }
        for (const TBaseTerminalKa* k : d->Kas)
        {
            QStringList c = {I(d->id_fam)};
            BaseTechCsv::EcritColonnes(c, BaseTechColonnes::EquationAcoustique(), k);
            kas << c;
        }
    }
    // The acoustic sets belong to the base and not to an article, so no id_fam is put in front of
    // their rows.
    for (const TBaseJeuAc* j : Acous)
    {
        QStringList c;
        BaseTechCsv::EcritColonnes(c, BaseTechColonnes::JeuAcoustique(), j);
        jeux << c;
    }
    // This file alone is forced to UTF-8, and its old header is read as UTF-8 to match; for the
    // others the text decides.
    ok = Ecrit(path + "BaseTech_Terminaux.csv", terminaux, true, TextEncoding::Utf8) && ok;
    ok = Ecrit(path + "BaseTech_Terminaux_Dim.csv", lignes, false, TextEncoding::Auto) && ok;
    ok = Ecrit(path + "BaseTech_Terminaux_Acoustique_Eq.csv", kas, false, TextEncoding::Auto) && ok;
    ok = Ecrit(path + "BaseTech_Acoustique.csv", jeux, false, TextEncoding::Auto) && ok;
    return ok;
}

bool TBaseTech::WritebaseCaracLib(const QString& path) const
{
    bool ok = true;
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier =
            path + QStringLiteral("BaseTech_Carac_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        // Only language files already present are rewritten. A missing one is not a failure, so
        // the result can be true with nothing written.
        if (!QFileInfo::exists(fichier))
            continue;
        QList<QStringList> rows;
        for (const TBaseCaracLib* lib : CaracLibs)
            rows << QStringList{I(lib->Id_carac), lib->designation, lib->libelle_sap[static_cast<size_t>(n)],
                                lib->libelle[static_cast<size_t>(n)]};
        ok = Ecrit(fichier, rows, false, TextEncoding::Auto) && ok;
    }
    return ok;
}

// Works like WritebaseCaracLib, with three cells a row instead of four: Id_Cond goes out as it is
// and there is no designation.
bool TBaseTech::WritebaseOptionLib(const QString& path) const
{
    bool ok = true;
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier =
            path + QStringLiteral("BaseTech_Option_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        if (!QFileInfo::exists(fichier))
            continue;
        QList<QStringList> rows;
        for (const TBaseOptionLib* lib : OptionLibs)
            rows << QStringList{lib->Id_Cond, lib->libelle_sap[static_cast<size_t>(n)],
                                lib->libelle[static_cast<size_t>(n)]};
        ok = Ecrit(fichier, rows, false, TextEncoding::Auto) && ok;
    }
    return ok;
}
