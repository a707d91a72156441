// The mapping table and the index of the catalogue come in different encodings: the index is always
// UTF-8, the mapping follows its byte-order mark or else the ANSI code page. A photo folder with an
// accented letter must be recognised whichever way the mapping was written.

#include "catalogue/u_nextPage.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

void Ecrit(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

QByteArray Utf16LE(const QString& texte)
{
    QByteArray octets;
    for (const QChar c : texte) {
        octets.append(static_cast<char>(c.unicode() & 0xFF));
        octets.append(static_cast<char>(c.unicode() >> 8));
    }
    return octets;
}

} // namespace

TEST(TProduitsNextPage, AccentedPhotoFoldersMapWhateverTheMappingEncoding)
{
    // "Q:\Photos\Diffuseurs à fentes\" in each encoding the mapping may have.
    const QByteArray dossierUtf8 = "Q:\\Photos\\Diffuseurs \xC3\xA0 fentes\\";
    const QByteArray dossierAnsi = "Q:\\Photos\\Diffuseurs \xE0 fentes\\";
    struct Cas
    {
        const char* nom;
        QByteArray mapping;
        const char* attendu;
    };
    const Cas cas[] = {
        {"UTF-8 with its mark", "\xEF\xBB\xBF" "FE;" + dossierUtf8 + "\r\n", "FE.Fentor.jpg"},
        {"ANSI without a mark", "FE;" + dossierAnsi + "\r\n", "FE.Fentor.jpg"},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE", 2) + Utf16LE(QString::fromUtf8("FE;" + dossierUtf8 + "\r\n")),
         "FE.Fentor.jpg"},
        // UTF-8 bytes without a mark read as ANSI: the folder no longer matches and the photo
        // keeps its whole path.
        {"UTF-8 without a mark", "FE;" + dossierUtf8 + "\r\n", nullptr},
    };
    for (const Cas& c : cas) {
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString res = dir.path() + "/";
        Ecrit(res + "MappingTable.csv", c.mapping);
        Ecrit(res + "csv_from_nextpage_FR.csv",
              "\xEF\xBB\xBFNomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132\r\n"
              "Fentor;FR;200;Fentes;210;R\xC3\xA9glables;1005;Fentor;FTR;" +
                  dossierUtf8 + "Fentor.PNG\r\n");
        TNextPageNewMappingTable mapping;
        TNextPageNewMappingTable* ancien = MappingTableNextPageCourante;
        MappingTableNextPageCourante = &mapping;
        const TProduitsNextPage index(1, res);
        MappingTableNextPageCourante = ancien;
        ASSERT_EQ(mapping.items.Count(), 1) << c.nom;
        ASSERT_EQ(index.ListeProduits.Count(), 1) << c.nom;
        const QString attendu = c.attendu ? QString::fromLatin1(c.attendu)
                                          : QString::fromUtf8(dossierUtf8 + "Fentor.jpg");
        EXPECT_EQ(index.findPhoto("FTR"), attendu) << c.nom;
        EXPECT_EQ(index.ListeProduits.Items(0)->FName, QString::fromUtf8("R\xC3\xA9glables")) << c.nom;
    }
}
