// The shipped tables in all 17 languages: every cell filled, the patterns intact, every character
// drawable by the window's font and by the report's.
#include "catalogue/TBaseCarac.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminal.h"
#include "catalogue/u_ficheTerminal.h"
#include "catalogue/u_nextPage.h"
#include "model/MessagesTraduits.h"
#include "model/TLignesDesignation.h"
#include "platform/PdfCm.h"
#include "translation/VerificationTables.h"

#include <gtest/gtest.h>

#include <QFont>
#include <QGuiApplication>
#include <QMap>
#include <QRawFont>
#include <QSet>

namespace
{

// The literal is joined to the macro at compile time with nothing between them, so
// QUILMO_SOURCE_DIR has to end with a slash.
const QString kRessource = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/");

// The list whole would drown the log: the count per language, then the first faults.
void Signale(const char* verification, const QList<TDefautTraduction>& defauts)
{
    // Returning before anything is recorded is what lets a check without faults pass.
    if (defauts.isEmpty())
        return;
    // QMap iterates in key order, so the summary follows the language numbers whatever order the
    // faults came in.
    QMap<int, int> parLangue;
    for (const TDefautTraduction& d : defauts)
        ++parLangue[d.langue];
    QString resume;
    // The key is the language number used as index into both CodesLangues and tabtexte; three
    // faults in language 3 print as " DE:3".
    for (auto it = parLangue.cbegin(); it != parLangue.cend(); ++it)
        resume += QStringLiteral(" %1:%2").arg(CodesLangues[static_cast<size_t>(it.key())]).arg(it.value());
    QStringList premiers;
    // Only the printed lines stop at 40; the total and the counts per language still cover the
    // full list.
    for (qsizetype i = 0; i < defauts.size() && i < 40; ++i)
        premiers << defauts[i].Ligne();
    // ADD_FAILURE does not stop the test, so a test that calls this twice reports both checks in
    // one run.
    ADD_FAILURE() << verification << ": " << defauts.size() << " faults," << resume.toStdString() << "\n"
                  << premiers.join(u'\n').toStdString();
}

// GoogleTest builds a new fixture for each test, so the tables are read again every time and no
// test sees another's changes.
class TablesLivrees : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FTables.LoadCsv(kRessource + QStringLiteral("Traduction/"));
        // A fatal failure in SetUp keeps the test body from running, so a load error is reported
        // once and not as a crowd of empty cells.
        ASSERT_TRUE(FTables.ErreursChargement().isEmpty()) << FTables.ErreursChargement().join(u'\n').toStdString();
        // Most checks below loop over the rows, and an empty table would give them nothing to find
        // fault with.
        ASSERT_FALSE(FTables.Messages.IsEmpty());
    }
    TTranslation FTables;
};

TEST_F(TablesLivrees, EveryMessageControlAndFamilyIsWrittenInEveryLanguage)
{
    QStringList ids;
    for (const auto& e : MessagesTraduits::Liste())
        ids << e.id;
    TBaseTech base;
    base.LoadBaseTech(kRessource + QStringLiteral("BaseTech/"), kRessource, 1, true);
    // The set only answers whether a family was met; the list keeps the order of first meeting,
    // which is the order the families are checked in.
    QSet<int> vues;
    QList<int> familles;
    // Terminals are named by their family; accessories (plenums...) by their own name.
    for (const TBaseArticle* a : base.articles)
        if (dynamic_cast<const TBaseTerminal*>(a) && a->id_fam > 0 && !vues.contains(a->id_fam)) {
            vues.insert(a->id_fam);
            familles << a->id_fam;
        }
    // With no family the rows lb_idFam_N would go unchecked and the test would pass on the
    // messages and controls alone.
    ASSERT_FALSE(familles.isEmpty()) << "the demo catalogue gave no family";
    // One call covers three things: the listed ids, one lb_idFam_N row per family (family 5 asks
    // for lb_idFam_5), and the controls that have a native text.
    Signale("empty cells", CellulesVides(FTables, ids, familles));
}

TEST_F(TablesLivrees, EveryTextKeepsTheDirectivesTagsAndBreaksOfItsFrenchText)
{
    // Each cell is compared with the French one of its row: the printf directives in order, the
    // tags, the line breaks and the '|' separators. Empty cells are skipped here because the test
    // above reports them.
    Signale("forms", FormesDifferentes(FTables));
}

TEST_F(TablesLivrees, EveryCharacterIsInTheWindowFontAndTheReportFont)
{
    // The application's default font stands for the window's, so a QGuiApplication must exist
    // before this line runs.
    const QRawFont fenetre = QRawFont::fromFont(QGuiApplication::font());
    ASSERT_TRUE(fenetre.isValid());
    QFont rapport(QString::fromLatin1(PoliceRapport));
    const QRawFont brut = QRawFont::fromFont(rapport);
    ASSERT_TRUE(brut.isValid());
    // Qt substitutes another family when the requested one is missing, and the substitute is valid
    // too. Without the name comparison the characters would be looked up in the wrong font.
    ASSERT_EQ(brut.familyName(), QString::fromLatin1(PoliceRapport)) << "the report font is not installed";
    Signale("window font", CaracteresAbsents(FTables, fenetre));
    Signale("report font", CaracteresAbsents(FTables, brut));
}

// The room's sound figure is in dB(A): its English label is a level, not a noise rating (NR has no unit).
TEST_F(TablesLivrees, TheRoomSoundLevelIsNotCalledANoiseRating)
{
    // The scan ends at the first row with this exact id. The failure after the loop is reached
    // only when there is none, so renaming the row breaks the test instead of emptying it.
    for (int i = 0; i < FTables.Messages.Count(); ++i)
        if (const TTranslationLigne* l = FTables.Messages.Items(i); l->id == QLatin1String("lb_nr")) {
            EXPECT_EQ(l->tabtexte[LangueAnglais], QStringLiteral("Sound level"));
            return;
        }
    ADD_FAILURE() << "no lb_nr row";
}

// The report prints the room's limit, a level in dB(A), after this label: no language calls it NR.
TEST_F(TablesLivrees, TheRecommendedLevelOfTheReportIsInDbA)
{
    for (int i = 0; i < FTables.Messages.Count(); ++i)
        if (const TTranslationLigne* l = FTables.Messages.Items(i); l->id == QLatin1String("lb_niveaurecommande")) {
            // Languages are numbered from 1, and slot 0 of tabtexte is not a language.
            for (int langue = 1; langue <= NbLangues; ++langue) {
                const QString& t = l->tabtexte[static_cast<size_t>(langue)];
                // Both searches are case-sensitive, so a lowercase "nr" inside a word is not taken
                // for the rating. EXPECT rather than ASSERT lets one run list each language at
                // fault.
                EXPECT_TRUE(t.contains(QLatin1String("dB(A)")) && !t.contains(QLatin1String("NR")))
                    << CodesLangues[static_cast<size_t>(langue)] << ": " << t.toStdString();
            }
            return;
        }
    ADD_FAILURE() << "no lb_niveaurecommande row";
}

// A room type is named twice: the combo item (message) and the tile of the room page (control).
// Both say the same in every language; spelling aside (accents, hyphens, spaces), the texts agree.
TEST_F(TablesLivrees, RoomTypesReadTheSameInTheComboAndOnTheTiles)
{
    // The position gives the room type: entry 0 is type 1, so "lb_amphiteatre" is type 2 and is
    // paired with frmLocal.Label2.Text. Reordering the list would compare unrelated rooms.
    const char* const messages[] = {"lb_aeroportgare",    "lb_amphiteatre",         "lb_bureaux",
                                    "lb_chambredhopital", "lb_chambredhotes",       "lb_commercesdeproximites",
                                    "lb_grandessurfaces", "lb_piscines",            "lb_restaurant",
                                    "lb_salledattente",   "lb_salledeclasse",       "lb_salledereunion",
                                    "lb_salledesport"};
    // Decomposition splits "é" into "e" and a combining mark; the mark is no letter and drops out
    // with spaces, hyphens and apostrophes. "Salle d'attente" becomes "salledattente". A letter
    // without a decomposition, such as "ø", stays different from "o".
    const auto lettres = [](const QString& t) {
        QString out;
        for (const QChar c : t.normalized(QString::NormalizationForm_D))
            if (c.isLetterOrNumber())
                out += c.toLower();
        return out;
    };
    // Gives the first row whose id matches without regard to case, or nullptr. The row still
    // belongs to the table, so the pointer is good only while the table lives.
    const auto ligne = [](const TObjectList<TTranslationLigne>& lignes, const QString& id) -> const TTranslationLigne* {
        for (const TTranslationLigne* l : lignes)
            if (l->id.compare(id, Qt::CaseInsensitive) == 0)
                return l;
        return nullptr;
    };
    QStringList differents;
    // The bound has to follow the length of messages, which is indexed with type - 1.
    for (int type = 1; type <= 13; ++type) {
        const TTranslationLigne* m = ligne(FTables.Messages, QString::fromLatin1(messages[type - 1]));
        const TTranslationLigne* c = ligne(FTables.Controls, QStringLiteral("frmLocal.Label%1.Text").arg(type));
        // This has to be fatal, because the loop over the languages dereferences both rows.
        ASSERT_TRUE(m && c) << "type " << type;
        for (int l = 1; l <= NbLangues; ++l) {
            const QString& item = m->tabtexte[static_cast<size_t>(l)];
            const QString& tuile = c->tabtexte[static_cast<size_t>(l)];
            // The French items of types 2 and 5 keep the texts they have always shipped with.
            if ((type == 2 || type == 5) && l == 1)
                continue;
            // Two empty cells count as equal here. The last three values go into one arg() call,
            // so a "%3" inside a translated text is not taken for a placeholder.
            if (lettres(item) != lettres(tuile))
                differents << QStringLiteral("%1 %2: '%3' / '%4'")
                                  .arg(type)
                                  .arg(QLatin1String(CodesLangues[static_cast<size_t>(l)]), item, tuile);
        }
    }
    EXPECT_TRUE(differents.isEmpty()) << differents.join(u'\n').toStdString();
}

// The tables outside Traduction/ that the program reads in the user's language: the option labels,
// the catalogue tree, the product descriptions and the technical base's labels. Every text is
// checked as the program reads it: filled, not left in English, the French directives, the
// glossary's terms.
class TablesHorsTraduction : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString erreur;
        ASSERT_TRUE(FGlossaire.Charge(kRessource + QStringLiteral("Traduction/Glossaire.csv"), &erreur))
            << erreur.toStdString();
        // The floor catches a glossary that loads without error but is nearly empty, against which
        // hardly any term could be contradicted.
        ASSERT_GT(FGlossaire.Count(), 20);
    }
    // A fatal failure in here leaves this method only and not the calling test, so a test can go
    // on to its next table.
    void Verifie(const char* quoi, const QList<TTexteLivre>& textes) const
    {
        // No texts would mean no faults, so an empty list is refused before it can pass.
        ASSERT_FALSE(textes.isEmpty()) << quoi << ": nothing read";
        // An exemption in kMemesMots holds only for the languages before its colon: with "DE NL DK
        // NO SE:Filter" a German "Filter" passes while a Russian one is reported as left in
        // English.
        Signale(quoi, DefautsDesTextes(textes, FGlossaire, kMemesMots));
    }
    // Words that are rightly the English one in these languages (the trade's abbreviations included).
    const QStringList kMemesMots{
        QStringLiteral("DE NL ES IT RU DK NO SE FI PL PT CS RO:OK"),
        QStringLiteral("NL ES IT BE DK PL PT CS RO:E-mail"),
        QStringLiteral("DE NL DK NO SE:Filter"),
        QStringLiteral("NL DK NO SE:Diameter"),
        QStringLiteral("NL DK NO SE:Diameter (mm)"),
        QStringLiteral("DE NL:Winter"),
        QStringLiteral("NL:winter"),
        QStringLiteral("ES IT:No"),
        QStringLiteral("DE:Name"),
        QStringLiteral("DK:Reference"),
        QStringLiteral("DK NO:Send"),
        QStringLiteral("DK:Stop"),
        QStringLiteral("DK CS:Tolerance"),
        QStringLiteral("IT SE:Area"),
        QStringLiteral("ES SE:Material"),
        QStringLiteral("NL:Project"),
        QStringLiteral("NL:Product"),
        QStringLiteral("NL:Later"),
        QStringLiteral("NL:MV"),
        QStringLiteral("PL RO:Transfer"),
        QStringLiteral("PL:AHU"),
        QStringLiteral("PL CS:FCU"),
    };
    TGlossaire FGlossaire;
};

TEST_F(TablesHorsTraduction, OptionLabelsAreWrittenInEveryColumn)
{
    // The page shows FR (also for Canada and Belgium), EN, IT, RU, DK, NO and SE; DE, NL and ES are
    // read and kept.
    const struct
    {
        int langue;
        // A pointer to member lets a single loop read the ten columns. The number beside it must
        // be that column's language, since it chooses the glossary terms and the code printed; a
        // language without an entry, such as 7 (CA), is not checked.
        QString TLigneDesignation::* champ;
    } colonnes[] = {{1, &TLigneDesignation::LIBELLE_CARAC_FR},  {2, &TLigneDesignation::LIBELLE_CARAC_EN},
                    {3, &TLigneDesignation::LIBELLE_CARAC_DE},  {4, &TLigneDesignation::LIBELLE_CARAC_NL},
                    {5, &TLigneDesignation::LIBELLE_CARAC_ES},  {6, &TLigneDesignation::LIBELLE_CARAC_IT},
                    {9, &TLigneDesignation::LIBELLE_CARAC_RU},  {10, &TLigneDesignation::LIBELLE_CARAC_DK},
                    {11, &TLigneDesignation::LIBELLE_CARAC_NO}, {12, &TLigneDesignation::LIBELLE_CARAC_SE}};
    TLignesDesignation tables(kRessource);
    ASSERT_TRUE(tables.Erreurs().isEmpty()) << tables.Erreurs().join(u'\n').toStdString();
    // Makes one text per row and column, so two rows give twenty, each carrying the French and
    // English labels of its own row as references.
    const auto textes = [&](const TObjectList<TLigneDesignation>& lignes, const QString& table) {
        QList<TTexteLivre> out;
        for (const TLigneDesignation* l : lignes)
            for (const auto& c : colonnes)
                out.append({table, l->Champ_DESIG_CARAC, c.langue, l->*c.champ, l->LIBELLE_CARAC_FR,
                            l->LIBELLE_CARAC_EN});
        return out;
    };
    Verifie("LibellesCarac.csv", textes(tables.LignesDesignationCarac(), QStringLiteral("LibellesCarac.csv")));
    Verifie("LibellesCond.csv", textes(tables.LignesDesignationCond(), QStringLiteral("LibellesCond.csv")));
}

TEST_F(TablesHorsTraduction, CatalogueTreeNamesAreWrittenInEveryLanguage)
{
    const TProduitsNextPage fr(1, kRessource);
    const TProduitsNextPage en(2, kRessource);
    ASSERT_FALSE(en.ListeProduits.IsEmpty());
    // The rows of the three indexes are paired by position, so the counts must agree before
    // Items(i) is used on all of them.
    ASSERT_EQ(fr.ListeProduits.Count(), en.ListeProduits.Count());
    QList<TTexteLivre> textes;
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const TProduitsNextPage index(langue, kRessource);
        const QString table = TProduitsNextPage::NomFichierIndex(langue);
        ASSERT_TRUE(index.ErreurChargement().isEmpty()) << index.ErreurChargement().toStdString();
        ASSERT_EQ(index.ListeProduits.Count(), en.ListeProduits.Count()) << table.toStdString();
        for (int i = 0; i < index.ListeProduits.Count(); ++i) {
            const TProduitNextPage* p = index.ListeProduits.Items(i);
            const TProduitNextPage* f = fr.ListeProduits.Items(i);
            const TProduitNextPage* e = en.ListeProduits.Items(i);
            // Equal counts do not prove equal order: a swapped row would be compared with another
            // product's names. The pass for language 1 reads the French index too, so the order of
            // fr is checked against en before the other languages rely on it.
            ASSERT_EQ(p->PID, e->PID) << table.toStdString() << " row " << i;
            const QString id = QString::number(p->PID);
            textes.append({table, id + QStringLiteral(" FMName"), langue, p->FMName, f->FMName, e->FMName});
            textes.append({table, id + QStringLiteral(" FName"), langue, p->FName, f->FName, e->FName});
            textes.append({table, id + QStringLiteral(" PName"), langue, p->PName, f->PName, e->PName});
        }
    }
    Verifie("catalogue tree", textes);
}

TEST_F(TablesHorsTraduction, ProductDescriptionsAreWrittenInEveryLanguageThatReadsItsOwn)
{
    TBaseTech base;
    base.LoadBaseTech(kRessource + QStringLiteral("BaseTech/"), kRessource, 1, true);
    // Belgian French shows no description; Portuguese, Czech and Romanian read the English one.
    const int langues[] = {1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14};
    QList<TTexteLivre> textes;
    QSet<int> vues;
    for (const TBaseArticle* a : base.articles) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
        // The first diffuser met speaks for its family, so one faulty description is not repeated
        // for each size in the catalogue.
        if (!d || vues.contains(d->id_fam))
            continue;
        vues.insert(d->id_fam);
        // The text comes through GetCommentaireTerminal, so its choice of description per language
        // is tested along with the data.
        for (int langue : langues)
            textes.append({QStringLiteral("BaseTech_Terminaux.csv"), QStringLiteral("family %1").arg(d->id_fam),
                           langue, GetCommentaireTerminal(d, langue), d->Hint_FR, d->Hint_GB});
    }
    Verifie("product descriptions", textes);
}

TEST_F(TablesHorsTraduction, TechnicalBaseLabelsAreWrittenInEveryLanguage)
{
    TBaseTech base;
    base.LoadBaseTech(kRessource + QStringLiteral("BaseTech/"), kRessource, 1, true);
    QList<TTexteLivre> textes;
    // One load serves all the languages, since each label object holds its texts by language
    // number. The file name is built only to tell where a fault lies: language 3 gives
    // BaseTech_Carac_Lib_DE.csv.
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const auto n = static_cast<size_t>(langue);
        for (const TBaseCaracLib* c : base.CaracLibs)
            textes.append({QStringLiteral("BaseTech_Carac_Lib_%1.csv").arg(QLatin1String(CodesLangues[n])),
                           c->designation, langue, c->libelle[n], c->libelle[1], c->libelle[2]});
        for (const TBaseOptionLib* o : base.OptionLibs)
            textes.append({QStringLiteral("BaseTech_Option_Lib_%1.csv").arg(QLatin1String(CodesLangues[n])),
                           o->Id_Cond, langue, o->libelle[n], o->libelle[1], o->libelle[2]});
    }
    Verifie("technical base labels", textes);
}

TEST_F(TablesHorsTraduction, MessagesAndControlsAreNotLeftInEnglishAndKeepTheGlossary)
{
    // This fixture loads only the glossary, so the test reads the translation tables itself.
    TTranslation tables;
    tables.LoadCsv(kRessource + QStringLiteral("Traduction/"));
    ASSERT_FALSE(tables.Messages.IsEmpty());
    Verifie("Messages and Controls", TextesDesTables(tables));
}

} // namespace
