/*
 * Exercises the option pages without their windows: the grids of default options, the panel that
 * modifies the selected terminals, and the texts on the terminal cards. CatalogueOptions comes
 * first in nearly every test, since it installs the globals and supplies the sources from which
 * Construit builds rows. Choices are then made on those rows and written back by Enregistre,
 * SaveOptions or Modifie into lists of TStructureOption. Lignes, Texte and Etat turn grids, option
 * lists and units into short strings, so one comparison covers content, order and flags together.
 */
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseFiltre.h"
#include "catalogue/TBaseMontage.h"
#include "catalogue/TBasePlenum.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "common/Construit.h"
#include "common/TestEnv.h"
#include "model/test_OptionsFixture.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TOptionsTerminaux.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "model/u_units.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace
{


// "carac#number {families} [c=checked, d=disabled] item|item >selected" (hidden
// rows end in " -").
QStringList Lignes(const TGrilleOptions& g)
{
    QStringList t;
    for (int i = 0; i < g.Count(); ++i) {
        const TLigneOption* l = g.Ligne(i);
        QStringList f, items;
        for (int x : l->Familles)
            f << QString::number(x);
        for (const TItemOption& it : l->Items)
            items << it.Texte;
        // For example "20#1 {100,200} cd Vis|Clips >1 Fixation" is characteristic 20 in row number
        // 1, shown for both families, checked and disabled, with Clips selected. Selection is an
        // index into the items, and -1 means none. The trim removes the space left by an empty
        // label, as in "30#2 {} - Carton >-1"; spaces inside item texts are kept.
        t << QStringLiteral("%1#%2 {%3} %4%5 %6 >%7%8 %9")
                 .arg(l->NumCarac)
                 .arg(l->Numero)
                 .arg(f.join(','))
                 .arg(l->Coche ? "c" : "-")
                 .arg(l->Active ? "" : "d")
                 .arg(items.join('|'))
                 .arg(l->Selection)
                 .arg(l->Visible ? "" : " -")
                 .arg(l->Libelle)
                 .trimmed();
    }
    return t;
}

void Ajoute(TObjectList<TStructureOption>& liste, const QString& num, const QString& id, bool checked = false)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    o->Checked = checked;
    liste.Add(o);
}

QStringList Texte(const TObjectList<TStructureOption>& liste)
{
    QStringList t;
    // "10/F3*" is value F3 of characteristic 10, checked; without the star the option is stored
    // but unchecked.
    for (const TStructureOption* o : liste)
        t << o->NUM_CARAC + "/" + o->ID_COND + (o->Checked ? "*" : "");
    return t;
}

TUnite* Unite(TLocal& local, int idFam, bool valide = true)
{
    TUnite* u = Construit::Unite(local, idFam);
    // The unit gets a result line of its own because Modifie looks at whether the calculation
    // succeeded; passing false for valide is how a test obtains a terminal that makes it refuse.
    // The unit is also selected, as the panel takes in selected terminals alone.
    auto ligne = std::make_unique<TBaseTerminalLigne>();
    ligne->indicateurs = std::make_unique<TBaseTerminalLigneIndicateurs>();
    ligne->indicateurs->calculok = valide;
    u->SetTerminalLigne(std::move(ligne));
    u->SetSelected(true);
    return u;
}

} // namespace

TEST(OptionsTerminaux, DefaultRowsFromTheTablesByLanguage)
{
    struct Cas
    {
        int langue;
        QStringList kmat;
        QStringList accessoires;
        QStringList familles;
    };
    // Rows of the first family (100) first, highest number first; the row of a
    // blank condition label is gone in French, kept in English; the blacklisted
    // and familyless lines make no row.
    const Cas cas[] = {
        {1,
         {"20#1 {100,200} cd Vis|Clips >1 Fixation", "10#0 {100,200} - Blanc|Noir|Gris >2 Finition",
          "45#3 {200} -  blanc  >-1 - Vide"},
         {"80#2 {100} - G4 >0 Classe", "70#0 {100,200} - Isolé|Nu >1 Isolation", "71#1 {200} cd Latéral >0 - Piquage"},
         {"100 Grilles", "200 Diffuseurs"}},
        {2,
         {"40#2 {100} - Nothing >0 Unlabelled", "20#1 {100,200} cd Screws|Clips >1 Fixing",
          "10#0 {100,200} - White|Black|Grey >2 Finish", "45#3 {200} - Nothing|white >-1 - Empty"},
         {"81#3 {100} - Nothing >-1 Unlabelled", "80#2 {100} - G4 >0 Class",
          "70#0 {100,200} - Insulated|Bare >1 Insulation", "71#1 {200} cd Side >0 - Spigot"},
         {"100 Grilles", "200 Diffuseurs"}},
    };
    for (const Cas& c : cas) {
        // The language is fixed when the fixture is built, so each language gets a new one, and
        // with it new label tables.
        CatalogueOptions o(c.langue);
        TOptionsParDefaut od;
        EXPECT_FALSE(od.OptionsDejaAffichees());
        od.Construit(o.Sources());
        EXPECT_TRUE(od.OptionsDejaAffichees());
        EXPECT_EQ(od.FamilleEnCours(), 100);
        EXPECT_EQ(Lignes(od.Kmat()), c.kmat) << c.langue;
        EXPECT_EQ(Lignes(od.Accessoires()), c.accessoires) << c.langue;
        QStringList f;
        for (const TFamilleOptions& x : od.Familles())
            f << QString::number(x.id) + " " + x.nom;
        EXPECT_EQ(f, c.familles);
    }
}

TEST(OptionsTerminaux, FamilyClickShowsItsRowsFirstHighestNumberFirst)
{
    CatalogueOptions o;
    TOptionsParDefaut od;
    od.Construit(o.Sources());
    // Writes the row numbers in grid order, with "-" after a hidden one.
    auto ordre = [](const TGrilleOptions& g) {
        QStringList t;
        for (int i = 0; i < g.Count(); ++i)
            t << QString::number(g.Ligne(i)->Numero) + (g.Ligne(i)->Visible ? "" : "-");
        return t.join(' ');
    };
    od.FamilleClick(200);
    EXPECT_EQ(ordre(od.Kmat()), "3 1 0");
    // Accessory row 2 is characteristic 80, which belongs to family 100 alone, so it moves to the
    // end and is hidden.
    EXPECT_EQ(ordre(od.Accessoires()), "1 0 2-");
    // Three visible rows take the height of a single cell, and an empty grid gives the same 45
    // further down.
    EXPECT_EQ(od.Kmat().Hauteur(820, 240, 45), 45);
    od.FamilleClick(0); // no family: nothing changes
    EXPECT_EQ(od.FamilleEnCours(), 200);
    EXPECT_EQ(ordre(od.Kmat()), "3 1 0");
    od.FamilleClick(100);
    EXPECT_EQ(ordre(od.Kmat()), "1 0 3-");
    // found again by number whatever the order; another grid's prefixes find
    // nothing
    EXPECT_EQ(od.Kmat().LigneParNumero(3)->NumCarac, "45");
    EXPECT_EQ(od.Kmat().LigneParNumero(2), nullptr);
    // Row 3 exists, but the prefixes must also be those of the grid, otherwise the answer is null.
    EXPECT_EQ(od.Kmat().LigneParNumero(PrefixesOptions::Accessoires, 3), nullptr);
    EXPECT_EQ(od.Kmat().LigneParNumero(PrefixesOptions::Kmat, 3)->NumCarac, "45");
}

TEST(OptionsTerminaux, NoFamilyGivesEmptyGridsOneCellHigh)
{
    CatalogueOptions o;
    // Families come from the product list, so it must be emptied before Construit; diffusers
    // without a family then give no rows either.
    o.produits->ListeProduits.Clear();
    TOptionsParDefaut od;
    od.Construit(o.Sources());
    EXPECT_TRUE(od.Familles().empty());
    EXPECT_EQ(od.Kmat().Count(), 0);
    EXPECT_EQ(od.Accessoires().Count(), 0);
    EXPECT_EQ(od.Kmat().Hauteur(820, 240, 45), 45);
}

TEST(OptionsTerminaux, TheSessionRecordsOneOptionPerRow)
{
    CatalogueOptions o;
    TOptionsParDefaut od;
    od.Construit(o.Sources());
    // The grid order is 20, 10, 45, hence the recorded order 45, 10, 20. Recording also changes
    // the grid: row 45 had no selection, gets its first item F4, and is left with selection 0.
    od.Enregistre(o.session.ListeOptionsTerminal(), o.session.ListeOptionsAccessoire());
    // written from the last row of the grid to the first; a row without default
    // records its first item, obligatory rows are checked
    EXPECT_EQ(Texte(o.session.ListeOptionsTerminal()), QStringList({"45/F4", "10/F3", "20/X2*"}));
    EXPECT_EQ(Texte(o.session.ListeOptionsAccessoire()), QStringList({"71/P1*", "70/I2", "80/C1"}));
    EXPECT_EQ(od.Kmat().TrouveLigneParNumCarac("45")->Selection, 0);
}

TEST(OptionsTerminaux, SaveOptionsUpdatesTheLastMatchAndSkipsRowsWithoutItem)
{
    CatalogueOptions o;
    TOptionsParDefaut od;
    od.Construit(o.Sources());
    TProjet projet(nullptr);
    // Two entries for the same characteristic: the second takes the row's value and the first
    // stays as it was.
    Ajoute(projet.ListeOptionsTerminal(), "10", "vieux");
    Ajoute(projet.ListeOptionsTerminal(), "10", "dernier");
    Ajoute(projet.ListeOptionsTerminal(), "99", "autre", true);
    od.Kmat().TrouveLigneParNumCarac("10")->Coche = true;
    // Rows are visited from last to first. Row 45 has no entry and is appended, row 10 updates its
    // entry in place with item 2, F3, and row 20 is appended last; entry 99 has no row and is left
    // alone.
    SaveOptions(od.Kmat(), projet.ListeOptionsTerminal(), PrefixesOptions::Kmat);
    // row 45 is hidden (family 100 shown) and written all the same
    EXPECT_EQ(Texte(projet.ListeOptionsTerminal()),
              QStringList({"10/vieux", "10/F3*", "99/autre*", "45/F4", "20/X2*"}));

    // another grid's prefixes find none of the rows
    TObjectList<TStructureOption> rien;
    SaveOptions(od.Kmat(), rien, PrefixesOptions::Accessoires);
    EXPECT_TRUE(rien.IsEmpty());

    // a combo without item has no value: nothing looked up, nothing appended
    TGrilleOptions g(PrefixesOptions::Filtre);
    // Checked but without item: if this row were written, the existing entry "81/garde*" would
    // lose its value.
    g.AjouteLigne("81")->Coche = true;
    TLigneOption* pleine = g.AjouteLigne("80");
    // front() needs a non-empty list, which the fixture's lines for characteristic 80 provide. The
    // item keeps a pointer into the option tables, so the fixture must outlive the grid.
    const TLigneKmat* c1 = o.kmat->LoadListeLignesAccessoireWithNumCarac("80").front();
    // No selection is set on this row, and its first item is what gets written.
    pleine->Items.push_back({"G4", c1});
    TObjectList<TStructureOption> liste;
    Ajoute(liste, "81", "garde", true);
    SaveOptions(g, liste, PrefixesOptions::Filtre);
    EXPECT_EQ(Texte(liste), QStringList({"81/garde*", "80/C1"}));
}

TEST(OptionsTerminaux, ReloadFromTheProjectKeepsChoicesOfRowsLeftOutForTheirLabel)
{
    CatalogueOptions o;
    TOptionsParDefaut od;
    od.Construit(o.Sources());
    TProjet projet(nullptr);
    Ajoute(projet.ListeOptionsTerminal(), "10", "F1",
           true);                                      // selects Blanc, checks
    Ajoute(projet.ListeOptionsTerminal(), "30", "E1"); // blacklisted: removed
    Ajoute(projet.ListeOptionsTerminal(), "40",
           "S1");                                      // no row in French (blank label): kept
    Ajoute(projet.ListeOptionsTerminal(), "50", "N1"); // no family: kept
    Ajoute(projet.ListeOptionsTerminal(), "99", "Z");  // in no table: removed
    Ajoute(projet.ListeOptionsTerminal(), "20",
           "X9"); // no such item: selection stays
    Ajoute(projet.ListeOptionsAccessoire(), "72",
           "E1"); // blacklisted accessory: removed
    Ajoute(projet.ListeOptionsAccessoire(), "70", "I1");
    Ajoute(projet.ListeOptionsAccessoire(), "10",
           "F1"); // a terminal characteristic: removed
    // Works in both directions: entries of the project that no longer have a place are deleted,
    // and the remaining ones set the selection and the check mark of their rows.
    od.Recharge(projet);
    EXPECT_EQ(Texte(projet.ListeOptionsTerminal()), QStringList({"10/F1*", "40/S1", "50/N1", "20/X9"}));
    EXPECT_EQ(Texte(projet.ListeOptionsAccessoire()), QStringList({"70/I1"}));
    const TLigneOption* l10 = od.Kmat().TrouveLigneParNumCarac("10");
    EXPECT_EQ(l10->Selection, 0);
    EXPECT_TRUE(l10->Coche);
    // The project keeps "20/X9" although the grid still shows item 1, so an unknown value is not
    // replaced by the one on screen.
    EXPECT_EQ(od.Kmat().TrouveLigneParNumCarac("20")->Selection, 1);
    EXPECT_EQ(od.Accessoires().TrouveLigneParNumCarac("70")->Selection, 0);

    // the labels of the rows with an option follow a change of language; the
    // others keep theirs
    o.systeme.SetCurrentLanguage(2);
    od.Recharge(projet);
    // Row 20 has lost its check mark, since its stored option is unchecked, and stays disabled.
    // Row 10 shows item 0 because F1 was reloaded.
    EXPECT_EQ(Lignes(od.Kmat()).mid(0, 2),
              QStringList({"20#1 {100,200} -d Screws|Clips >1 Fixing", "10#0 {100,200} c White|Black|Grey >0 Finish"}));
    // Characteristic 45 has no option in the project, so its row was not touched and still shows
    // the French text.
    EXPECT_EQ(Lignes(od.Kmat()).at(2), "45#3 {200} -  blanc  >-1 - Vide");
}

TEST(OptionsTerminaux, PanelAgreementAndAccessoryPreselection)
{
    enum Genre { P = 0, R, M, F };
    struct Terminal
    {
        int fam;
        // A stored option overrides the obligatory default: "20/X1" leaves row 20 unchecked though
        // disabled ("-d"), while a terminal without an entry for 20 gets it checked ("cd").
        QStringList options;     // "num/id" or "num/id*"
        QStringList accessoires; // "idfam" or "idfam*" (checked), options after ':'
                                 // as "num/id"
        bool standard = false;
    };
    struct Cas
    {
        const char* nom;
        std::vector<Terminal> terminaux;
        // Here rows follow the order of the tables and carry no family. The blacklist and the
        // blank-label rule of the default page do not apply: characteristics 30 and 40 both have a
        // row.
        QStringList selection; // rows of lyOptions
        // An article is offered when the selected terminals all accept it. Families 1 and 2 share
        // plenum 101 alone, and family 2 takes no filter, so the filter combo is empty for that
        // pair.
        QStringList plenums;   // article id_fam of the plenum combo, ">" before the
                               // selected one
        QStringList filtres;
        QStringList optionsFiltre;
        // Tab 1 is there when characteristics are offered, 2 for plenums and 5 for filters; a
        // selection in the standard range loses tab 1.
        std::vector<int> onglets;
    };
    // In the two-terminal case both hold value F2 for characteristic 10, but it is checked in one
    // and not in the other: the value is agreed and selected, the check mark is not.
    // Characteristic 20 has no entry in either, so its row has selection -1. A value found in one
    // terminal and missing in the other counts as disagreement as well.
    const Cas cas[] = {
        {"one terminal: its own values, also on an obligatory row",
         {{1, {"10/F2*", "20/X1"}, {"501*:80/C1*"}}},
         {"10#0 {} c Blanc|Noir|Gris >1 Finition", "20#1 {} -d Vis|Clips >0 Fixation", "30#2 {} - Carton >-1",
          "40#3 {} -  >-1 Sans libellé"},
         {"101"},
         {">501"},
         {"80#0 {} c G4 >0 Classe", "81#1 {} -  >-1 Sans libellé"},
         {1, 2, 5}},
        {"two terminals: common characteristics in the first one's order; common "
         "plenum only",
         {{1, {"10/F2*"}, {}}, {2, {"10/F2"}, {}}},
         {"10#0 {} - Blanc|Noir|Gris >1 Finition", "20#1 {} cd Vis|Clips >-1 Fixation"},
         {"101"},
         {},
         {},
         {1, 2}},
        {"one in the standard range: no characteristic",
         {{1, {"10/F2"}, {}, true}, {2, {"10/F2"}, {}}},
         {},
         {"101"},
         {},
         {},
         {2}},
        {"the second without characteristic narrows nothing; without filter: "
         "none offered",
         {{1, {"10/F1"}, {}}, {4, {"10/F1"}, {}}},
         {"10#0 {} - Blanc|Noir|Gris >0 Finition", "20#1 {} cd Vis|Clips >-1 Fixation", "30#2 {} - Carton >-1",
          "40#3 {} -  >-1 Sans libellé"},
         {"101"},
         {},
         {},
         {1, 2}},
        {"a value in one list only: nothing selected",
         {{1, {"10/F1"}, {}}, {1, {}, {}}},
         {"10#0 {} - Blanc|Noir|Gris >-1 Finition", "20#1 {} cd Vis|Clips >-1 Fixation", "30#2 {} - Carton >-1",
          "40#3 {} -  >-1 Sans libellé"},
         {"101"},
         {"501"},
         {},
         {1, 2, 5}},
        {"the same filter checked on all: preselected with its options",
         {{1, {}, {"101", "501*:80/C1"}}, {1, {}, {"501*:80/C1"}}},
         {"10#0 {} - Blanc|Noir|Gris >-1 Finition", "20#1 {} cd Vis|Clips >-1 Fixation", "30#2 {} - Carton >-1",
          "40#3 {} -  >-1 Sans libellé"},
         {"101"},
         {">501"},
         {"80#0 {} - G4 >0 Classe", "81#1 {} -  >-1 Sans libellé"},
         {1, 2, 5}},
        {"one terminal without the filter: nothing preselected",
         {{1, {}, {"501*"}}, {1, {}, {"101"}}},
         {"10#0 {} - Blanc|Noir|Gris >-1 Finition", "20#1 {} cd Vis|Clips >-1 Fixation", "30#2 {} - Carton >-1",
          "40#3 {} -  >-1 Sans libellé"},
         {"101"},
         {"501"},
         {},
         {1, 2, 5}},
        {"a blank condition before the agreed one",
         {{2, {"45/F4"}, {}}},
         {"20#0 {} cd Vis|Clips >-1 Fixation", "10#1 {} - Blanc|Noir|Gris >-1 Finition", "45#2 {} - blanc >0 Vide"},
         {"101", "102"},
         {},
         {},
         {1, 2}},
    };
    for (const Cas& c : cas) {
        CatalogueOptions o;
        TProjet projet(nullptr);
        TLocal* local = Construit::LocalSeul(projet);
        for (const Terminal& t : c.terminaux) {
            TUnite* u = Unite(*local, t.fam);
            u->Hypotheses().pIsGammeStandard = t.standard;
            // "10/F2*" becomes characteristic 10, value F2, checked; the star is removed from the
            // value before it is stored.
            for (const QString& s : t.options)
                Ajoute(u->ListeOptionsTerminal(), s.section('/', 0, 0), s.section('/', 1).remove('*'), s.endsWith('*'));
            for (const QString& s : t.accessoires) {
                auto* acc = new TStructureAccessoire;
                // "501*:80/C1*" splits at the colon into the checked accessory 501 and its
                // options, which are separated by spaces. Without a colon the second part is empty
                // and no option is added.
                const QString tete = s.section(':', 0, 0);
                acc->IdFam = QString(tete).remove('*');
                acc->Checked = tete.endsWith('*');
                for (const QString& opt : s.section(':', 1).split(' ', Qt::SkipEmptyParts))
                    Ajoute(acc->ListeOptionsAccessoire, opt.section('/', 0, 0), opt.section('/', 1).remove('*'),
                           opt.endsWith('*'));
                u->ListeAccessoires().Add(acc);
            }
        }
        // Also makes TousSelectionnes false in these cases, as one terminal of the project stays
        // out of the selection.
        Unite(*local, 1)->SetSelected(false); // not selected: not in the panel
        TPanneauModification p;
        p.Construit(&projet, o.Sources());
        EXPECT_EQ(p.NombreSelectionnes(), static_cast<int>(c.terminaux.size())) << c.nom;
        EXPECT_FALSE(p.TousSelectionnes()) << c.nom;
        EXPECT_EQ(Lignes(p.Selection()), c.selection) << c.nom;
        auto combo = [](TAccessoirePanneau& acc) {
            QStringList t;
            // The index is converted to int because Selection is -1 when nothing is preselected.
            for (size_t i = 0; i < acc.Articles.size(); ++i)
                t << (static_cast<int>(i) == acc.Selection ? ">" : "") + QString::number(acc.Articles[i]->id_fam);
            return t;
        };
        EXPECT_EQ(combo(p.Accessoire(TGenreAccessoire::Plenum)), c.plenums) << c.nom;
        EXPECT_EQ(combo(p.Accessoire(TGenreAccessoire::Filtre)), c.filtres) << c.nom;
        // The box must be ticked exactly when the filter is preselected. Looking at the first
        // character is enough, because the cases offer one filter at most.
        EXPECT_EQ(p.Accessoire(TGenreAccessoire::Filtre).Coche, c.filtres.join("").startsWith('>')) << c.nom;
        EXPECT_EQ(Lignes(p.Accessoire(TGenreAccessoire::Filtre).Options), c.optionsFiltre) << c.nom;
        EXPECT_EQ(p.OngletsOfferts(), c.onglets) << c.nom;
    }
}

namespace
{

QString Etat(const TUnite& u)
{
    QStringList t = Texte(u.ListeOptionsTerminal());
    // The colon is written even when the accessory has no options, so "501:" is an unchecked
    // accessory with an empty list.
    for (const TStructureAccessoire* a : u.ListeAccessoires())
        t << a->IdFam + (a->Checked ? "*" : "") + ":" + Texte(a->ListeOptionsAccessoire).join(' ');
    return t.join(" | ");
}

void AjouteAccessoire(TUnite& u, const QString& idFam, bool checked)
{
    auto* a = new TStructureAccessoire;
    a->IdFam = idFam;
    a->Checked = checked;
    // Added at the end, which lets a caller reach the new accessory through Last().
    u.ListeAccessoires().Add(a);
}

} // namespace

TEST(OptionsTerminaux, ModifyWritesThePanelIntoEverySelectedTerminal)
{
    struct Cas
    {
        const char* nom;
        bool invalide;
        // Runs after the panel is built and before Modifie, in the place of the user's actions.
        std::function<void(TPanneauModification&)> choix;
        QString attendu1;
        QString attendu2;
        TPanneauModification::Resultat resultat;
    };
    // Both terminals start from the same state in these cases. The first has characteristic 10
    // twice, F1 then F2, value X2 for 20, and accessories 501, 502 and 101; the second has F1 and
    // X1 and no accessory. They disagree on 10 and on 20, so an untouched row has selection -1 and
    // is not written. When row 10 is set to item 2, the first terminal's first entry becomes F3
    // and its second stays F2, the reverse of SaveOptions, which updates the last match.
    const Cas cas[] = {
        {"the first option of a characteristic is updated, a row without "
         "selection changes nothing",
         false,
         [](TPanneauModification& p) {
             TLigneOption* l = p.Selection().TrouveLigneParNumCarac("10");
             // A failed ASSERT leaves this lambda but not the test, so Modifie and the comparisons
             // still run.
             ASSERT_EQ(l->Selection, -1); // the terminals disagree
             l->Selection = 2;
             l->Coche = true;
         },
         "10/F3* | 10/F2 | 20/X2* | 501: | 502*: | 101*:70/I1", "10/F3* | 20/X1*",
         TPanneauModification::Resultat::Fait},
        {"left as built: disagreeing terminals keep their values", false, [](TPanneauModification&) {},
         "10/F1 | 10/F2 | 20/X2* | 501: | 502*: | 101*:70/I1", "10/F1 | 20/X1*", TPanneauModification::Resultat::Fait},
        {"filter chosen: the first of its id checked with the panel's rows, "
         "other filters unchecked, "
         "the plenum left alone; a row without item is not written",
         false,
         [](TPanneauModification& p) {
             // Index 0 is filter 501. The first terminal already has it, so that entry is checked
             // and 502 unchecked; the second gets a new entry at its end.
             p.ChoisitAccessoire(TGenreAccessoire::Filtre, 0);
             // The option rows exist once an article is chosen, so they are fetched after the
             // choice.
             TGrilleOptions& g = p.Accessoire(TGenreAccessoire::Filtre).Options;
             ASSERT_EQ(g.Count(), 2);
             // Row 80 already stands on its default item, so ticking it is enough to store
             // "80/C1*". Row 81 has no item and leaves no trace.
             g.TrouveLigneParNumCarac("80")->Coche = true;
         },
         "10/F1 | 10/F2 | 20/X2* | 501*:80/C1* | 502: | 101*:70/I1", "10/F1 | 20/X1* | 501*:80/C1*",
         TPanneauModification::Resultat::Fait},
        {"filter ticked only: its one article is chosen at the tick and stored in both", false,
         [](TPanneauModification& p) {
             p.CocheAccessoire(TGenreAccessoire::Filtre, true);
             ASSERT_NE(p.Accessoire(TGenreAccessoire::Filtre).ArticleChoisi(), nullptr);
             EXPECT_EQ(p.Accessoire(TGenreAccessoire::Filtre).Options.Count(), 2) << "its rows shown";
         },
         "10/F1 | 10/F2 | 20/X2* | 501*:80/C1 | 502: | 101*:70/I1", "10/F1 | 20/X1* | 501*:80/C1",
         TPanneauModification::Resultat::Fait},
        {"filter ticked with its article taken back: refused, nothing changes on any, the options "
         "row neither",
         false,
         [](TPanneauModification& p) {
             p.Selection().TrouveLigneParNumCarac("10")->Selection = 2;
             // Index -1 takes the article away but leaves the filter ticked, the state that
             // Modifie refuses.
             p.ChoisitAccessoire(TGenreAccessoire::Filtre, -1);
         },
         "10/F1 | 10/F2 | 20/X2* | 501: | 502*: | 101*:70/I1", "10/F1 | 20/X1*",
         TPanneauModification::Resultat::SansArticle},
        {"one terminal without valid result: nothing changes on any", true,
         [](TPanneauModification& p) {
             // The first terminal is valid and still keeps F1: one invalid terminal in the
             // selection blocks the writing for both.
             p.Selection().TrouveLigneParNumCarac("10")->Selection = 2;
             p.ChoisitAccessoire(TGenreAccessoire::Filtre, 0);
         },
         "10/F1 | 10/F2 | 20/X2* | 501: | 502*: | 101*:70/I1", "10/F1 | 20/X1*",
         TPanneauModification::Resultat::Refuse},
    };
    for (const Cas& c : cas) {
        CatalogueOptions o;
        TProjet projet(nullptr);
        TLocal* local = Construit::LocalSeul(projet);
        TUnite* u1 = Unite(*local, 1);
        Ajoute(u1->ListeOptionsTerminal(), "10", "F1");
        Ajoute(u1->ListeOptionsTerminal(), "10", "F2");
        Ajoute(u1->ListeOptionsTerminal(), "20", "X2", true);
        AjouteAccessoire(*u1, "501", false);
        AjouteAccessoire(*u1, "502", true);
        AjouteAccessoire(*u1, "101", true);
        Ajoute(u1->ListeAccessoires().Last()->ListeOptionsAccessoire, "70", "I1");
        TUnite* u2 = Unite(*local, 1, !c.invalide);
        Ajoute(u2->ListeOptionsTerminal(), "10", "F1");
        Ajoute(u2->ListeOptionsTerminal(), "20", "X1", true);
        // The panel is built after the terminals are filled, because it works out the agreed
        // values at that moment.
        TPanneauModification p;
        p.Construit(&projet, o.Sources());
        c.choix(p);
        EXPECT_EQ(p.Modifie(), c.resultat) << c.nom;
        EXPECT_EQ(Etat(*u1), c.attendu1) << c.nom;
        EXPECT_EQ(Etat(*u2), c.attendu2) << c.nom;
    }
}

// Two plenum boxes offered: the tick chooses neither, and Modify refuses, naming the kind, until one
// is chosen or the box unticked.
TEST(OptionsTerminaux, AKindTickedWithoutItsArticleIsRefusedUntilChosenOrUnticked)
{
    CatalogueOptions o;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    // Family 2 accepts plenums 101 and 102, so there is no single article that a tick could
    // choose.
    TUnite* u1 = Unite(*local, 2);
    TUnite* u2 = Unite(*local, 2);
    AjouteAccessoire(*u2, "101", true);
    TPanneauModification p;
    p.Construit(&projet, o.Sources());
    // The reference is used across the calls below and shows the changes made through the panel.
    TAccessoirePanneau& plenum = p.Accessoire(TGenreAccessoire::Plenum);
    ASSERT_EQ(plenum.Articles.size(), 2u);
    ASSERT_EQ(plenum.Selection, -1) << "the terminals disagree";
    // An unticked kind without an article is not an omission, even when the terminals disagree.
    EXPECT_EQ(p.AccessoireSansArticle(), nullptr);

    p.CocheAccessoire(TGenreAccessoire::Plenum, true);
    EXPECT_TRUE(plenum.Coche);
    EXPECT_EQ(plenum.ArticleChoisi(), nullptr) << "two offered: the user chooses";
    EXPECT_TRUE(plenum.CocheSansArticle());
    ASSERT_NE(p.AccessoireSansArticle(), nullptr);
    EXPECT_EQ(p.AccessoireSansArticle()->genre, TGenreAccessoire::Plenum);
    EXPECT_EQ(p.Modifie(), TPanneauModification::Resultat::SansArticle);
    EXPECT_EQ(Etat(*u1), "");
    EXPECT_EQ(Etat(*u2), "101*:");

    // Unticked: the plenums are left as they are, and that is done.
    p.CocheAccessoire(TGenreAccessoire::Plenum, false);
    EXPECT_EQ(p.AccessoireSansArticle(), nullptr);
    EXPECT_EQ(p.Modifie(), TPanneauModification::Resultat::Fait);
    EXPECT_EQ(Etat(*u1), "");
    EXPECT_EQ(Etat(*u2), "101*:");

    // Chosen: stored in both.
    p.CocheAccessoire(TGenreAccessoire::Plenum, true);
    p.ChoisitAccessoire(TGenreAccessoire::Plenum, 1);
    EXPECT_EQ(p.Modifie(), TPanneauModification::Resultat::Fait);
    // Plenum 102 brings its obligatory characteristic 71 with default P1, stored checked. The
    // second terminal keeps 101, now unchecked, and gets 102 after it.
    EXPECT_EQ(Etat(*u1), "102*:71/P1*");
    EXPECT_EQ(Etat(*u2), "101: | 102*:71/P1*");
}

TEST(OptionsTerminaux, ModifyWithoutSelectionDoesNothing)
{
    CatalogueOptions o;
    TProjet projet(nullptr);
    TUnite* u = Unite(*Construit::LocalSeul(projet), 1);
    u->SetSelected(false);
    TPanneauModification p;
    p.Construit(&projet, o.Sources());
    // The terminal is still counted among those of the project, but without a selection there is
    // no tab and Modifie answers Rien.
    EXPECT_EQ(p.NombreSelectionnes(), 0);
    EXPECT_EQ(p.NombreTerminaux(), 1);
    EXPECT_TRUE(p.OngletsOfferts().empty());
    EXPECT_EQ(p.Modifie(), TPanneauModification::Resultat::Rien);
    // a terminal whose family has no article is not counted, and keeps its flag
    u->SetSelected(true);
    // No article of the fixture has family 77. The panel has to be built again to notice the
    // change.
    u->SetIdFam(77);
    p.Construit(&projet, o.Sources());
    EXPECT_EQ(p.NombreSelectionnes(), 0);
    EXPECT_TRUE(u->Selected());
}

TEST(OptionsTerminaux, SubTabKeptWhileOfferedElseTheFirstInLayoutOrder)
{
    CatalogueOptions o;
    TProjet projet(nullptr);
    TLocal* local = Construit::LocalSeul(projet);
    TUnite* u = Unite(*local,
                      4); // standard range: no characteristics; plenum and mounting offered
    u->Hypotheses().pIsGammeStandard = true;
    TPanneauModification p;
    EXPECT_EQ(p.OngletPrecedent(), -1);
    p.AfficheOnglet(3); // damper, not offered any more after the rebuild
    p.Construit(&projet, o.Sources());
    // Mounting (4) comes before plenum (2): the order is that of the layout, not of the numbers,
    // and the first entry replaces a tab that is no longer offered.
    EXPECT_EQ(p.OngletsOfferts(), std::vector<int>({4, 2}));
    EXPECT_EQ(p.Onglet(), 4);
    p.AfficheOnglet(2);
    // Tab 2 is still offered after this rebuild, so it stays current instead of going back to 4.
    p.Construit(&projet, o.Sources());
    EXPECT_EQ(p.Onglet(), 2);
    EXPECT_TRUE(p.TousSelectionnes());
}

TEST(OptionsTerminaux, CardTextsAndTabChoice)
{
    CatalogueOptions o;
    using namespace MessagesTraduits;
    // The labels are globals shared with other tests. Their values are copied here and put back at
    // the end by index, so the order of this array and of the last assignments must stay the same.
    const QString anciens[] = {lb_L, lb_H, lb_nbfentes, lb_diametre, lb_debit, lb_soufflage, lb_reprise};
    lb_L = "L";
    lb_H = "H";
    lb_nbfentes = "N";
    lb_diametre = "D";
    lb_debit = "Débit";
    lb_soufflage = "soufflage";
    lb_reprise = "reprise";
    struct Cas
    {
        int fentes, D, L, H, HExt, unite;
        QString attendu;
    };
    // With 2 slots, H goes into the N text and the height shown is HExt: 3 and 80. Otherwise a
    // non-zero D replaces L and H: 250 mm is 9.8 inches, shown as 10. Zero and -1 slots both take
    // this second path.
    const Cas cas[] = {
        {2, 0, 600, 3, 80, 1, "L=600 %1, H=80 %1, N=3"},
        {0, 0, 600, 300, 80, 2, "L=24 %1, H=12 %1"}, // 23.6 and 11.8 inches rounded
        {0, 250, 600, 300, 80, 2, "D=10 %1"},
        {-1, 160, 0, 0, 0, 1, "D=160 %1"},
    };
    TProjet projet(nullptr);
    // Without a project, or with one that has no terminal, the first tab opens; one terminal is
    // enough to switch to 2.
    EXPECT_EQ(OngletInitialOptions(nullptr), 1);
    EXPECT_EQ(OngletInitialOptions(&projet), 1);
    TUnite* u = Unite(*Construit::LocalSeul(projet), 1);
    EXPECT_EQ(OngletInitialOptions(&projet), 2);
    for (const Cas& c : cas) {
        // The unit is read from the session when the text is made, so it is set before the call.
        o.session.SetUnitePetiteLongueur(c.unite);
        u->SetNombreFentesReglables(c.fentes);
        u->TerminalLigne()->D_mm = c.D;
        u->TerminalLigne()->L_mm = c.L;
        u->TerminalLigne()->H_mm = c.H;
        u->TerminalLigne()->HExt_mm = c.HExt;
        // arg() replaces each %1 of the expected text with the same unit label.
        EXPECT_EQ(TexteDimensionsCarte(*u), c.attendu.arg(LibellePetiteLongueur(c.unite))) << c.attendu.toStdString();
    }
    o.session.SetUniteDebit(1);
    // 360 is shown as 100 in flow unit 1, a division by 3.6.
    u->Hypotheses().pDebit = 360;
    // Directions 1, 3 and 8 have a text, while 2 and 0 give an empty one. The doubled ampersand is
    // how Qt widget texts show a single one.
    const std::pair<int, QString> debits[] = {{1, "Débit soufflage = 100 %1"},
                                              {3, "Débit reprise = 100 %1"},
                                              {8, "Débit soufflage && reprise = 100 %1"},
                                              {2, ""},
                                              {0, ""}};
    for (const auto& [sens, attendu] : debits) {
        u->Hypotheses().psens_air = sens;
        // arg() on a text without a marker makes Qt print a warning, so the empty text is compared
        // as it is.
        EXPECT_EQ(TexteDebitCarte(*u), attendu.isEmpty() ? attendu : attendu.arg(LibelleDebit(1))) << sens;
    }
    EXPECT_FALSE(CarteInvalide(*u));
    u->TerminalLigne()->indicateurs->calculok = false;
    EXPECT_TRUE(CarteInvalide(*u));
    lb_L = anciens[0], lb_H = anciens[1], lb_nbfentes = anciens[2], lb_diametre = anciens[3];
    lb_debit = anciens[4], lb_soufflage = anciens[5], lb_reprise = anciens[6];
}

TEST(OptionsTerminaux, RowsOfACharacteristicFoundInGridOrderOrLastAddedFirst)
{
    TGrilleOptions g(PrefixesOptions::Selection);
    // Numbers are given in order of addition, so the two rows of characteristic 7 are 0 and 2.
    g.AjouteLigne("7")->Familles = {1};
    g.AjouteLigne("8")->Familles = {1};
    EXPECT_EQ(g.PremiereLigneParNumCarac("8")->Numero, 1);
    g.AjouteLigne("7")->Familles = {2};
    // TrouveLigneParNumCarac takes the row added last, whereas PremiereLigneParNumCarac follows
    // the current grid order and its answer changes after a filter.
    EXPECT_EQ(g.TrouveLigneParNumCarac("7")->Numero, 2);
    EXPECT_EQ(g.PremiereLigneParNumCarac("7")->Numero, 0);
    // Row 2 alone has family 2 and comes first; the others follow, highest number first.
    g.FiltreParFamille(2); // order 2, 1, 0
    EXPECT_EQ(g.PremiereLigneParNumCarac("7")->Numero, 2);
    EXPECT_EQ(g.PremiereLigneParNumCarac("9"), nullptr);
    g.Vide();
    EXPECT_EQ(g.PremiereLigneParNumCarac("7"), nullptr);
    // Emptying the grid also restarts the numbering at 0.
    EXPECT_EQ(g.AjouteLigne("7")->Numero, 0);
}
