// The shipped option tables agree with the shipped demo catalogue.

#include "catalogue/TBaseDiffuseur.h"
#include "test_OptionsDemoCatalogue.h"
#include "common/Construit.h"
#include "model/TBatiment.h"
#include "model/TLignesDesignation.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Checks the shipped option tables against the shipped catalogue: the articles they name, their
// default values, the options a new unit gets and the colour labels. A test first creates a
// DemoCatalogue, which loads both sides and installs them as globals until it goes out of scope.
// Articles reduces a table to its set of article numbers, so order and repeated lines do not count
// when tables are compared. VerifieDefauts then looks at the lines themselves, grouped by article
// and characteristic. The second test goes further and runs the defaults through a project into
// units of the terminal families.
QSet<QString> Articles(const TObjectList<TLigneKmat>& table)
{
    QSet<QString> s;
    for (const TLigneKmat* l : table)
        s.insert(l->Num_Arti);
    return s;
}

// Each characteristic of each article offers values with exactly one default.
void VerifieDefauts(const TObjectList<TLigneKmat>& table, const char* nom)
{
    QMap<QString, int> defauts;
    QMap<QString, int> valeurs;
    for (const TLigneKmat* l : table) {
        // The article is part of the key, so a characteristic shared by two articles needs its own
        // default under both.
        const QString cle = l->Num_Arti + "/" + l->Num_Carac;
        valeurs[cle] += 1;
        if (l->Defaut == "X")
            defauts[cle] += 1;
        EXPECT_FALSE(l->Num_Carac.isEmpty()) << nom;
        EXPECT_FALSE(l->Desig_Carac.isEmpty()) << nom;
        EXPECT_FALSE(l->Id_Cond.isEmpty()) << nom;
        EXPECT_FALSE(l->Desig_Cond.isEmpty()) << nom;
    }
    for (auto it = valeurs.cbegin(); it != valeurs.cend(); ++it) {
        EXPECT_GE(it.value(), 2) << nom << " " << it.key().toStdString();
        // value() gives 0 for a key that was not inserted, so a missing default fails here just as
        // two defaults do.
        EXPECT_EQ(defauts.value(it.key()), 1) << nom << " " << it.key().toStdString();
    }
}

} // namespace

TEST(OptionsDemo, TablesNameTheConfigurableArticlesOfTheCatalogue)
{
    DemoCatalogue demo;
    ASSERT_TRUE(demo.base->IsLoadComplete());
    const TLignesKmat& k = *demo.kmat;
    ASSERT_GT(k.LignesKmatTerminaux().Count(), 0);
    ASSERT_GT(k.LignesKmatAccessoires().Count(), 0);
    ASSERT_GT(k.LignesKmatRal().Count(), 0);
    ASSERT_GT(k.LignesKmatCorrespondanceRal().Count(), 0);

    // The expected sets come from the catalogue alone, as decimal text, because the tables hold
    // their article numbers as text.
    QSet<QString> terminaux, accessoires;
    for (const TBaseArticle* a : demo.base->articles) {
        // A code of zero or less stands for no article; letting it through would demand a table
        // line for "0".
        if (a->code_configurable <= 0)
            continue;
        if (dynamic_cast<const TBaseTerminal*>(a))
            terminaux.insert(QString::number(a->code_configurable));
        else
            accessoires.insert(QString::number(a->code_configurable));
        // a diffuser without X and Y characteristics is ordered by the code of its size
        if (const auto* d = dynamic_cast<const TBaseDiffuseur*>(a); d && d->Id_Carac_X.isEmpty() && d->Id_Carac_Y.isEmpty())
            for (const TBaseTerminalLigne* l : d->lignes)
                if (l->code_KAMAT > 0)
                    terminaux.insert(QString::number(l->code_KAMAT));
    }
    ASSERT_FALSE(terminaux.isEmpty());
    // Set equality works both ways: a catalogue article without a line fails, and so does a line
    // whose article the catalogue lacks.
    EXPECT_EQ(Articles(k.LignesKmatTerminaux()), terminaux);
    EXPECT_EQ(Articles(k.LignesKmatCorrespondanceRal()), terminaux);
    EXPECT_EQ(Articles(k.LignesKmatAccessoires()), accessoires);
    VerifieDefauts(k.LignesKmatTerminaux(), "terminals");
    VerifieDefauts(k.LignesKmatAccessoires(), "accessories");

    // the RAL characteristic named by the correspondence has values, one of them the default
    for (const TLigneKmat* c : k.LignesKmatCorrespondanceRal()) {
        const TListeLignesKmat valeurs = k.LoadListeLignesKmatWithNumCarac(c->Num_Carac);
        EXPECT_GE(valeurs.size(), 5u) << c->Num_Carac.toStdString();
        // Counting instead of stopping at the first default lets a second one fail too.
        int defauts = 0;
        for (const TLigneKmat* v : valeurs)
            defauts += v->Defaut == "X" ? 1 : 0;
        EXPECT_EQ(defauts, 1);
    }
}

TEST(OptionsDemo, EveryDemoFamilyGetsItsDefaultOptions)
{
    DemoCatalogue demo;
    // the project's defaults: the default value of every characteristic, as the options page sets them
    TProjet projet(nullptr);
    // Several articles may share a characteristic, each with its own default line; the first one
    // met wins and the set drops the rest. The set lives for one call, so it does not filter
    // repeats between two tables sent to the same list.
    auto defaut = [](const TObjectList<TLigneKmat>& table, TObjectList<TStructureOption>& liste) {
        QSet<QString> vus;
        for (const TLigneKmat* l : table)
            if (l->Defaut == "X" && !vus.contains(l->Num_Carac)) {
                vus.insert(l->Num_Carac);
                auto* o = new TStructureOption;
                o->NUM_CARAC = l->Num_Carac;
                o->ID_COND = l->Id_Cond;
                o->Checked = l->Oblig == "X";
                liste.Add(o);
            }
    };
    // Terminal defaults go in before the RAL ones, the order in which an article's characteristics
    // are listed; the comparison below is sensitive to order.
    defaut(demo.kmat->LignesKmatTerminaux(), projet.ListeOptionsTerminal());
    defaut(demo.kmat->LignesKmatRal(), projet.ListeOptionsTerminal());
    defaut(demo.kmat->LignesKmatAccessoires(), projet.ListeOptionsAccessoire());
    TLocal* l = Construit::LocalSeul(projet);

    int familles = 0;
    for (const TBaseArticle* a : demo.base->articles) {
        const auto* t = dynamic_cast<const TBaseTerminal*>(a);
        if (!t)
            continue;
        ++familles;
        // A fresh unit per family, so that no option of the previous family can carry over.
        TUnite* u = Construit::Unite(*l);
        // The family has to be set first, as the defaults are chosen for the unit's article.
        u->SetIdFam(t->id_fam);
        u->SetOptionsParDefautFromProjet();
        QStringList attendues;
        demo.kmat->LoadListeNumCaracTerminalFromCodeArticle(QString::number(t->code_configurable), attendues);
        // every characteristic of the terminal table has a default, the RAL shade too
        QStringList obtenues;
        for (const TStructureOption* o : u->ListeOptionsTerminal())
            obtenues << o->NUM_CARAC;
        if (t->code_configurable > 0)
            EXPECT_EQ(obtenues, attendues) << t->id_fam;
        else
            EXPECT_TRUE(obtenues.isEmpty()) << t->id_fam;
        // one entry per accessory reference that has an article
        int refs = 0;
        // A reference whose family has no article in the catalogue counts 0, and no entry is
        // expected for it.
        for (const TBaseAccessoire* r : t->Accessoires)
            refs += demo.base->GetArticleByIdFam(r->id_fam) ? 1 : 0;
        EXPECT_EQ(u->ListeAccessoires().Count(), refs) << t->id_fam;
    }
    // Keeps the loop from passing on a catalogue with few terminals or none.
    EXPECT_GE(familles, 6);
}

// The quote orders a shade by its number alone: every language shows the number before the name,
// so that the designer can check the colour that will be ordered.
TEST(OptionsDemo, RalShadesShowTheirNumberBeforeTheirNameInEveryLanguage)
{
    DemoCatalogue demo;
    const TLignesDesignation libelles(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    ASSERT_TRUE(libelles.Erreurs().isEmpty()) << libelles.Erreurs().join(u'\n').toStdString();
    // Pointers to members let one loop read the ten language columns; the code beside them serves
    // the failure message.
    const struct
    {
        const char* langue;
        QString TLigneDesignation::* colonne;
    } colonnes[] = {{"FR", &TLigneDesignation::LIBELLE_CARAC_FR}, {"EN", &TLigneDesignation::LIBELLE_CARAC_EN},
                    {"DE", &TLigneDesignation::LIBELLE_CARAC_DE}, {"NL", &TLigneDesignation::LIBELLE_CARAC_NL},
                    {"ES", &TLigneDesignation::LIBELLE_CARAC_ES}, {"IT", &TLigneDesignation::LIBELLE_CARAC_IT},
                    {"RU", &TLigneDesignation::LIBELLE_CARAC_RU}, {"DK", &TLigneDesignation::LIBELLE_CARAC_DK},
                    {"NO", &TLigneDesignation::LIBELLE_CARAC_NO}, {"SE", &TLigneDesignation::LIBELLE_CARAC_SE}};
    int teintes = 0;
    for (const TLigneKmat* k : demo.kmat->LignesKmatRal()) {
        // the value "no colour" is no shade
        if (k->Id_Cond.trimmed().isEmpty())
            continue;
        ++teintes;
        // The first matching label line is kept and later ones with the same code are ignored.
        const TLigneDesignation* ligne = nullptr;
        for (const TLigneDesignation* l : libelles.LignesDesignationCond())
            if (!ligne && l->Champ_DESIG_CARAC == k->Id_Cond)
                ligne = l;
        ASSERT_NE(ligne, nullptr) << k->Id_Cond.toStdString();
        // For 9010 the prefix is "RAL 9010 "; its final space rejects a longer number such as
        // 90105 and a label that ends at the number.
        const QString numero = QStringLiteral("RAL ") + k->Id_Cond + QLatin1Char(' ');
        for (const auto& c : colonnes) {
            const QString& texte = ligne->*c.colonne;
            EXPECT_TRUE(texte.startsWith(numero)) << c.langue << ": " << texte.toStdString();
            // mid() past the end gives an empty string, so a label made of the number alone fails
            // here.
            EXPECT_FALSE(texte.mid(numero.size()).trimmed().isEmpty()) << c.langue << ": " << texte.toStdString();
        }
    }
    EXPECT_GE(teintes, 5);
}
