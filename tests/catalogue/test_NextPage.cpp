/*
 * Checks how a product index is loaded for one language and how its photo names lead to files on
 * disk. Constructing a TProduitsNextPage first refills the mapping table that
 * MappingTableNextPageCourante points to, then reads the CSV of its language and rewrites the
 * photo cells through that table. CheminPhotoCatalogue later looks for such a name in the image
 * folder of SystemeCourant. Both pointers are global, so tests that need their own objects set
 * them before the call and put the old values back. The in-memory product tree is tested here as
 * well, for search and emptying.
 */
#include "catalogue/u_nextPage.h"
#include "platform/FileRoutines.h"
#include "model/TSysteme.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace {

// Writes raw bytes without text translation, so line endings and a byte order mark reach the
// reader exactly as given. ASSERT_TRUE leaves only this function: after a failed open the calling
// test goes on. The file is closed, and so flushed, when f goes out of scope.
void EcritFichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(octets);
}

// The first line of an index file is not counted as a product, so files that hold products must
// start with it.
const QByteArray kEntete = "NomProduit;CodeLang;FMID;FMName;FID;FName;PID;PName;AbregeLogiciel;DicoID_132\r\n";

} // namespace

TEST(TProduitsNextPage, PhotoNamesTakeJpgAndTheirFolderPrefix)
{
    TNextPageNewMappingTable mapping;
    auto item = std::make_unique<TNextPageNewMappingItem>();
    item->IdString = "DF";
    // The trailing backslash belongs to the key: the folder is compared together with its last
    // separator.
    item->chemin = "Q:\\Photos\\Diffuseurs\\";
    mapping.items.Add(std::move(item));

    struct Cas { const char* cellule; const char* attendu; };
    // The name is split after its last separator; a known folder becomes its prefix and a point,
    // and the extension after the last point becomes .jpg. So "Carre.v2.png" loses only ".png" and
    // gives "DF.Carre.v2.jpg". An empty cell stays empty and does not become ".jpg".
    const Cas cas[] = {
        {"Q:\\Photos\\Diffuseurs\\Carre.png", "DF.Carre.jpg"},
        {"Q:\\Photos\\Diffuseurs\\Carre.JPG", "DF.Carre.jpg"},
        {"Q:\\Photos\\Diffuseurs\\Carre", "DF.Carre.jpg"},
        {"Q:\\Photos\\Diffuseurs\\Carre.v2.png", "DF.Carre.v2.jpg"},
        {"Q:\\Photos\\Grilles\\Grille.png", "Q:\\Photos\\Grilles\\Grille.jpg"},      // folder without prefix
        {"q:\\photos\\diffuseurs\\Carre.png", "q:\\photos\\diffuseurs\\Carre.jpg"},  // folders compare exactly
        {"Q:\\Photos.old\\Diffuseurs\\Carre", "Q:\\Photos.old\\Diffuseurs\\Carre.jpg"}, // a point before the file is no extension
        {"C:photo.bmp", "C:photo.jpg"},
        {"photo.png", "photo.jpg"},
        {"", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TProduitsNextPage::NormalisePhoto(QString::fromLatin1(c.cellule), &mapping),
                  QString::fromLatin1(c.attendu))
            << c.cellule;
    // Without a table the extension is still replaced, but the folder stays.
    EXPECT_EQ(TProduitsNextPage::NormalisePhoto("Q:\\Photos\\Diffuseurs\\Carre.png", nullptr),
              "Q:\\Photos\\Diffuseurs\\Carre.jpg");
}

TEST(TProduitsNextPage, LanguageCodesOfTheIndexFiles)
{
    struct Cas { int langue; const char* nom; };
    // 1 and 17 are the ends of the valid range; 0, 18 and -1 give an empty name.
    const Cas cas[] = {{1, "csv_from_nextpage_FR.csv"}, {2, "csv_from_nextpage_EN.csv"}, {7, "csv_from_nextpage_CA.csv"},
                       {8, "csv_from_nextpage_BE.csv"}, {17, "csv_from_nextpage_RO.csv"}, {0, ""}, {18, ""}, {-1, ""}};
    for (const Cas& c : cas)
        EXPECT_EQ(TProduitsNextPage::NomFichierIndex(c.langue), QString::fromLatin1(c.nom)) << c.langue;
}

TEST(TProduitsNextPage, LoadsTheIndexOfItsLanguageWithTheMapping)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.path() + "/";
    // Only the first two cells of a mapping line are used. "short" has a single cell and the next
    // line is blank, so two entries remain.
    EcritFichier(res + "MappingTable.csv", "DF;Q:\\Photos\\Diffuseurs\\;ignored\r\nshort\r\n\r\nGR;Q:\\Photos\\Grilles\\\r\n");
    // Canadian French comes from its own file.
    EcritFichier(res + "csv_from_nextpage_CA.csv",
                 "\xEF\xBB\xBF" + kEntete +
                     "Carr\xC3\xA9;CA;10;Plafonniers;11;Carr\xC3\xA9s;501;Quadra;QD4;Q:\\Photos\\Diffuseurs\\Quadra.png\r\n"
                     "Grille;CA;x;Grilles;21;Soufflage;502;Lumen;LDW;Q:\\Photos\\Grilles\\Lu;men.png\r\n"
                     "Doublon;CA;30;Autres;31;Autres;503;Quadra bis;QD4;Q:\\Autre\\Q2.png\r\n"
                     "Court;CA;40\r\n");
    // A decoy: an index built for language 7 must not take its product from the FR file.
    EcritFichier(res + "csv_from_nextpage_FR.csv", kEntete + "X;FR;1;A;2;B;3;C;XX;x.png\r\n");

    TNextPageNewMappingTable mapping;
    TNextPageNewMappingTable* ancien = MappingTableNextPageCourante;
    // Must be set before the index is built, since the constructor fills this table and uses it
    // for the photo names. The old pointer is put back straight afterwards, because a failing
    // ASSERT below would leave the test early.
    MappingTableNextPageCourante = &mapping;
    TProduitsNextPage index(7, res);
    MappingTableNextPageCourante = ancien;

    EXPECT_EQ(index.Language(), 7);
    ASSERT_EQ(mapping.items.Count(), 2) << "lines of fewer than two cells are skipped";
    EXPECT_EQ(mapping.items.Items(0)->IdString, "DF");
    EXPECT_EQ(mapping.items.Items(0)->chemin, "Q:\\Photos\\Diffuseurs\\");
    EXPECT_EQ(mapping.GetItemFromPath("Q:\\Photos\\Grilles\\"), mapping.items.Items(1));
    EXPECT_EQ(mapping.GetItemFromPath("Q:\\Photos\\grilles\\"), nullptr);

    // Four data lines give four products: neither the header nor the byte order mark before it
    // adds one, and the incomplete line is kept.
    ASSERT_EQ(index.ListeProduits.Count(), 4);
    const TProduitNextPage* p = index.ListeProduits.Items(0);
    EXPECT_EQ(p->NomProduit, QString::fromUtf8("Carré"));
    EXPECT_EQ(p->CodeLang, "CA");
    EXPECT_EQ(p->FMID, 10);
    EXPECT_EQ(p->FMName, "Plafonniers");
    EXPECT_EQ(p->FID, 11);
    EXPECT_EQ(p->FName, QString::fromUtf8("Carrés"));
    EXPECT_EQ(p->PID, 501);
    EXPECT_EQ(p->PName, "Quadra");
    EXPECT_EQ(p->abregeLogiciel, "QD4");
    // The cell held Q:\Photos\Diffuseurs\Quadra.png: the folder maps to DF and the extension
    // changes, and the result is what is stored.
    EXPECT_EQ(p->DicoID_132, "DF.Quadra.jpg");
    // A ';' inside the photo cell stays in it; an integer cell that is no integer reads 0.
    EXPECT_EQ(index.ListeProduits.Items(1)->FMID, 0);
    // The line is split into ten cells at most, so the tenth keeps "Lu;men.png" whole. Its folder
    // is then matched as usual, to GR.
    EXPECT_EQ(index.ListeProduits.Items(1)->DicoID_132, "GR.Lu;men.jpg");
    EXPECT_EQ(index.ListeProduits.Items(2)->DicoID_132, "Q:\\Autre\\Q2.jpg");
    // A short line: the cells it lacks are empty, the last cell takes what remains.
    EXPECT_EQ(index.ListeProduits.Items(3)->NomProduit, "Court");
    EXPECT_EQ(index.ListeProduits.Items(3)->FMID, 0);
    // In "Court;CA;40" the 40 is the last cell, so it is taken as the photo and not as the FMID,
    // which stays 0, and then gets the extension.
    EXPECT_EQ(index.ListeProduits.Items(3)->DicoID_132, "40.jpg");

    EXPECT_EQ(index.findPhoto("QD4"), "DF.Quadra.jpg") << "first of two entries";
    EXPECT_EQ(index.findPhoto("qd4"), "") << "short names compare with case";
    EXPECT_EQ(index.findPhoto("NONE"), "");
    // 0 is the answer for an unknown PID. A product whose FMID cell was unreadable also holds 0,
    // so the two cases cannot be told apart by this result.
    EXPECT_EQ(index.findFmidWithPid(501), 10);
    EXPECT_EQ(index.findFmidWithPid(503), 30);
    EXPECT_EQ(index.findFmidWithPid(999), 0);
    EXPECT_EQ(index.GetNomFamilleWithFMID(30), "Autres");
    EXPECT_EQ(index.GetNomFamilleWithFMID(99), "");
}

TEST(TProduitsNextPage, MissingOrEmptyFilesLeaveAnEmptyIndex)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.path() + "/";
    {
        TProduitsNextPage index(1, res);
        EXPECT_EQ(index.ListeProduits.Count(), 0);
        EXPECT_EQ(index.findPhoto("QD4"), "");
        EXPECT_EQ(index.findFmidWithPid(1), 0);
    }
    // An existing file of zero bytes must behave like an absent one, without even a header to
    // skip.
    EcritFichier(res + "csv_from_nextpage_FR.csv", "");
    EcritFichier(res + "MappingTable.csv", "");
    {
        TNextPageNewMappingTable mapping;
        auto vieux = std::make_unique<TNextPageNewMappingItem>();
        // An entry from an earlier load. It has to disappear even though the new mapping file is
        // empty, otherwise old prefixes would live on in later indexes.
        vieux->IdString = "OLD";
        mapping.items.Add(std::move(vieux));
        TNextPageNewMappingTable* ancien = MappingTableNextPageCourante;
        MappingTableNextPageCourante = &mapping;
        TProduitsNextPage index(1, res);
        MappingTableNextPageCourante = ancien;
        EXPECT_EQ(index.ListeProduits.Count(), 0);
        EXPECT_EQ(mapping.items.Count(), 0) << "every index reloads the mapping";
    }
    // A language outside 1..17 has no file.
    EcritFichier(res + "csv_from_nextpage_FR.csv", kEntete + "X;FR;1;A;2;B;3;C;XX;x.png\r\n");
    // The FR file now holds one product, so the 0 here comes from the language code and not from
    // the folder; the next line shows that the file can be read.
    EXPECT_EQ(TProduitsNextPage(0, res).ListeProduits.Count(), 0);
    EXPECT_EQ(TProduitsNextPage(1, res).ListeProduits.Count(), 1);
}

TEST(CheminPhotoCatalogue, FindsFilesWhateverTheirCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString racine = dir.path() + "/";
    QDir().mkpath(racine + "Sous/Dossier");
    EcritFichier(racine + "df.quadra.jpg", "x");
    // The file exists below a subfolder, so the two queries that name that subfolder fail because
    // of their separators and not because the file is absent.
    EcritFichier(racine + "Sous/Dossier/Photo.JPG", "x");
    EcritFichier(racine + "exact.jpg", "x");

    struct Cas { const char* photo; const char* attendu; };
    // A match returns the spelling found on disk, not the one asked for: "DF.QUADRA.JPG" gives
    // "df.quadra.jpg".
    const Cas cas[] = {
        {"DF.Quadra.jpg", "df.quadra.jpg"},
        {"df.quadra.jpg", "df.quadra.jpg"},
        {"DF.QUADRA.JPG", "df.quadra.jpg"},
        {"exact.jpg", "exact.jpg"},
        {"sous\\dossier\\photo.jpg", ""}, // a photo name is a plain file name
        {"SOUS/DOSSIER/PHOTO.jpg", ""},
        {"Sous", ""},                    // a folder is no photo
        {"absent.jpg", ""},
        {"Q:\\Photos\\Carre.jpg", ""},   // a path of another machine
        {"../x.jpg", ""},
        {"", ""},
    };
    for (const Cas& c : cas) {
        // A miss is an empty string. Joining racine to an empty name would wrongly expect the
        // folder itself.
        const QString attendu = *c.attendu ? racine + QString::fromLatin1(c.attendu) : QString();
        EXPECT_EQ(TrouveFichierSansCasse(racine, QString::fromLatin1(c.photo)), attendu) << c.photo;
    }

    TSysteme sys;
    sys.SetPathImageCatalogueQuilmo(racine);
    TSysteme* ancien = SystemeCourant;
    SystemeCourant = &sys;
    EXPECT_EQ(CheminPhotoCatalogue("DF.QUADRA.jpg"), racine + "df.quadra.jpg");
    // With no current system there is no image folder to search, and the answer is an empty path.
    SystemeCourant = nullptr;
    EXPECT_EQ(CheminPhotoCatalogue("DF.QUADRA.jpg"), "");
    SystemeCourant = ancien;
}

TEST(ArbreProduits, SearchIsDepthFirstAndEmptyingFreesTheData)
{
    // Nodes are added with parent, tag, id, text and data, where a null parent makes a root. The
    // tags used are 0, 1 and 2 for group, family and product.
    TArbreProduitsMemoire arbre;
    INoeudArbreProduits* g1 = arbre.AjouteNoeud(nullptr, 0, 10, "G1", nullptr);
    INoeudArbreProduits* f1 = arbre.AjouteNoeud(g1, 1, 11, "F1", nullptr);
    auto data = std::make_unique<TNodeData>();
    data->id_nk = 4;
    INoeudArbreProduits* p1 = arbre.AjouteNoeud(f1, 2, 7, "P1", std::move(data));
    INoeudArbreProduits* g2 = arbre.AjouteNoeud(nullptr, 0, 20, "G2", nullptr);
    INoeudArbreProduits* f2 = arbre.AjouteNoeud(g2, 1, 7, "F2", nullptr);
    // Has the same tag and id as p1 but sits one level higher. A breadth-first search would reach
    // it before p1, so the first expectation below settles the order.
    INoeudArbreProduits* p2 = arbre.AjouteNoeud(g2, 2, 7, "P2 later", nullptr);

    EXPECT_EQ(ChercheNoeudArbreParTagEtId(arbre, 7, 2), p1) << "the first in depth-first order";
    EXPECT_EQ(ChercheNoeudArbreParTagEtId(arbre, 7, 1), f2);
    EXPECT_EQ(ChercheNoeudArbreParTagEtId(arbre, 20, 0), g2);
    EXPECT_EQ(ChercheNoeudArbreParTagEtId(arbre, 11, 0), nullptr) << "tag and id must both match";
    EXPECT_EQ(p1->DataObject()->id_nk, 4);
    (void)p2;

    // From here on the node pointers above must not be followed, as their nodes have been removed
    // from the tree.
    VideArbreProduits(arbre);
    EXPECT_EQ(arbre.NbRacines(), 0);
    EXPECT_EQ(ChercheNoeudArbreParTagEtId(arbre, 7, 2), nullptr);
}

TEST(ShippedCatalogueIndex, EveryLanguageHasAnIndexWithAFoundPhotoPerEntry)
{
    // Reads the resource folder of the source tree, so this test checks the delivered data along
    // with the code. QUILMO_SOURCE_DIR has to be a string literal for QStringLiteral to accept it.
    const QString res = QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/";
    TSysteme sys;
    sys.SetPathImageCatalogueQuilmo(res + "Photo/CatalogueQuilmo/");
    TSysteme* ancien = SystemeCourant;
    SystemeCourant = &sys;
    TNextPageNewMappingTable mapping;
    TNextPageNewMappingTable* ancienMapping = MappingTableNextPageCourante;
    MappingTableNextPageCourante = &mapping;
    int nbAnglais = -1;
    for (int langue = 1; langue <= 17; ++langue) {
        TProduitsNextPage index(langue, res);
        ASSERT_GT(index.ListeProduits.Count(), 0) << langue;
        if (langue == 2)
            nbAnglais = index.ListeProduits.Count();
        for (const TProduitNextPage* p : index.ListeProduits) {
            EXPECT_GT(p->FMID, 0) << langue;
            EXPECT_GT(p->FID, 0) << langue;
            EXPECT_GT(p->PID, 0) << langue;
            EXPECT_FALSE(p->FMName.isEmpty()) << langue;
            EXPECT_FALSE(p->FName.isEmpty()) << langue;
            // U+FFFD is what decoding puts in place of bytes that are not valid text, so finding
            // it means the file has the wrong encoding.
            EXPECT_FALSE(p->FMName.contains(QChar(0xFFFD))) << langue;
            // NormalisePhoto leaves the path as it is when its folder has no prefix, so a
            // remaining backslash points to a missing mapping line.
            EXPECT_FALSE(p->DicoID_132.contains('\\')) << "every photo folder is mapped: " << p->DicoID_132.toStdString();
            EXPECT_FALSE(CheminPhotoCatalogue(p->DicoID_132).isEmpty()) << p->DicoID_132.toStdString();
            // findPhoto returns the first entry with the short name. This therefore also requires
            // entries that share a short name to share their photo.
            EXPECT_EQ(index.findPhoto(p->abregeLogiciel), p->DicoID_132);
        }
    }
    EXPECT_GE(nbAnglais, 8);
    MappingTableNextPageCourante = ancienMapping;
    SystemeCourant = ancien;
}

TEST(TProduitsNextPage, AnIndexOrMappingThatCannotBeReadIsReported)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString res = dir.path() + "/";
    EXPECT_TRUE(TProduitsNextPage(1, res).ErreurChargement().isEmpty()) << "missing files are no error";
    // A folder bearing the file's name exists but cannot be read as a file, which gives a read
    // failure without touching permissions.
    ASSERT_TRUE(QDir(dir.path()).mkdir("MappingTable.csv"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("csv_from_nextpage_FR.csv"));
    TProduitsNextPage index(1, res);
    EXPECT_EQ(index.ListeProduits.Count(), 0);
    // Both names appear in the same text: failing on the mapping does not stop the index from
    // being tried and reported too.
    EXPECT_TRUE(index.ErreurChargement().contains("MappingTable.csv")) << index.ErreurChargement().toStdString();
    EXPECT_TRUE(index.ErreurChargement().contains("csv_from_nextpage_FR.csv")) << index.ErreurChargement().toStdString();
}
