// Changing several terminals of a room at once against the demo catalogue, without a window.
#include "editing/TModificationUnites.h"

#include "catalogue/TBaseDiffuseur.h"
#include "BaseDemo.h"
#include "catalogue/TBaseTech.h"
#include "common/Construit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

// Values of a row valid for the family at these inputs, computed directly.
std::set<int> Valides(int idFam, const THypotheseCalcul& h, int (*valeur)(const TBaseTerminalLigne*))
{
    // The family belongs to the catalogue and is not a copy, so computing it overwrites the
    // results held in its lines. The set is filled straight after, before another call can replace
    // them, and it sorts the values and drops duplicates.
    TBaseDiffuseur* d = Famille(idFam);
    d->CalculeIndicateurs(h, true);
    std::set<int> s;
    for (const TBaseTerminalLigne* c : d->lignes)
        if (c->indicateurs->calculok)
            s.insert(valeur(c));
    return s;
}

int ValeurL(const TBaseTerminalLigne* c) { return c->L_mm; }
int ValeurH(const TBaseTerminalLigne* c) { return c->H_mm; }
int ValeurD(const TBaseTerminalLigne* c) { return c->D_mm; }

// What a change must leave untouched when refused.
struct Etat
{
    int D, L, H, LExt;
    double vk, pdc, debit, longueur, X, Y, Z;
    bool ok, selectionne;
    // The defaulted comparison tests the doubles exactly, without tolerance: a refused change that
    // left a flow or a box size off by the last bit would count as a change.
    bool operator==(const Etat&) const = default;
};

Etat EtatDe(const TUnite* u)
{
    const TBaseTerminalLigne* l = u->TerminalLigne();
    // The values fill Etat by position, so this list has to follow the order in which the struct
    // declares its members; two swapped int or double fields would still compile.
    return {l->D_mm, l->L_mm, l->H_mm, l->LExt_mm, l->indicateurs->vk, l->indicateurs->pdc,
            u->Hypotheses().pDebit, u->Hypotheses().pLongueur_mm, u->DimXReele(), u->DimYReele(), u->DimZReele(),
            l->indicateurs->calculok, u->Selected()};
}

std::vector<Etat> Etats(const TLocal& l)
{
    std::vector<Etat> e;
    for (const TUnite* u : l.ListeUnites())
        e.push_back(EtatDe(u));
    return e;
}

const TRangeeTailles& Rangee(const TModificationUnites& m, RangeeTaille r)
{
    // The enumerator serves directly as the index into tailles. The reference leads into what
    // Possibles() returns, so the tests read it before they refresh or modify again.
    return m.Possibles().tailles[static_cast<int>(r)];
}

// GoogleTest builds a new fixture for each test, so the project, the room and modif start afresh.
// The catalogue reached through Base() and Famille() is not a member: a test that alters it has to
// put it back itself.
class ModificationUnites : public ::testing::Test
{
protected:
    TProjet projet;
    // Members are initialised in declaration order, and the room is made inside projet, so projet
    // has to stay declared before it.
    TLocal* local = Construit::LocalSeul(projet);
    TModificationUnites modif;
    TUnitesSaisie mm;

    void Rafraichit(TUnitesSaisie u = {}) { modif.Rafraichit(local, &Base(), u); }
    TResultatModification Modifie(const TDemandeModification& d, TUnitesSaisie u = {})
    {
        // The last argument is the modification date handed to the change. A test tells an applied
        // change from a refused one by whether projet then carries this date.
        return modif.Modifie(d, local, &Base(), u, 46000.5);
    }
};

} // namespace

// Checks which inputs appear for a selection. A size row shows when the dimension has the same
// meaning for the whole selection: a round nozzle beside a rectangular grille leaves no size row
// at all, and two square families share the joint L-and-H row in place of separate ones.
TEST_F(ModificationUnites, RowsShownByKindOfSelection)
{
    struct Cas
    {
        const char* nom;
        std::vector<std::array<int, 4>> terminaux; // family, D, L, H
        bool D, L, H, LH, lin;
    };
    const Cas cas[] = {
        {"round", {{8, 160, 0, 0}}, true, false, false, false, false},
        {"rectangular grille", {{3, 0, 400, 150}}, false, true, true, false, false},
        {"square grilles", {{1, 0, 300, 300}, {2, 0, 300, 300}}, false, false, false, true, false},
        {"round with rectangular", {{8, 160, 0, 0}, {3, 0, 400, 150}}, false, false, false, false, false},
        {"linear", {{6, 0, 1000, 2}}, false, false, false, false, true},
        {"adjustable slots: H is a number of slots", {{5, 0, 450, 12}}, false, true, false, false, false},
    };
    for (const Cas& c : cas) {
        // A new project for each case keeps the terminals of the previous one out of the count;
        // modif is reused, so a refresh also has to clear the rows the last case had shown.
        TProjet p;
        TLocal* l = Construit::LocalSeul(p);
        for (const auto& t : c.terminaux)
            Terminal(*l, t[0], t[1], t[2], t[3]);
        // This rectangular unit must count for nothing. In the "round" case, were it included,
        // nombre would be 2 instead of 1 and the diameter row would vanish, as in "round with
        // rectangular". It also makes tousSelectionnes false.
        Construit::Unite(*l, 3); // not selected
        modif.Rafraichit(l, &Base(), mm);
        const auto& P = modif.Possibles();
        EXPECT_EQ(P.nombre, static_cast<int>(c.terminaux.size())) << c.nom;
        EXPECT_FALSE(P.tousSelectionnes) << c.nom;
        EXPECT_TRUE(P.debit) << c.nom;
        // The indices follow RangeeTaille: 0 is the diameter, 1 the length, 2 the height and 3 the
        // joint L-and-H row.
        EXPECT_EQ(P.tailles[0].visible, c.D) << c.nom;
        EXPECT_EQ(P.tailles[1].visible, c.L) << c.nom;
        EXPECT_EQ(P.tailles[2].visible, c.H) << c.nom;
        EXPECT_EQ(P.tailles[3].visible, c.LH) << c.nom;
        EXPECT_EQ(P.longueurLineaire, c.lin) << c.nom;
    }
}

TEST_F(ModificationUnites, NothingSelectedOffersNothingAndGoneFamiliesAreLeftOut)
{
    Rafraichit();
    EXPECT_EQ(modif.Possibles().nombre, 0);
    Construit::Unite(*local, 987654)->SetSelected(true); // family gone from the catalogue
    Rafraichit();
    EXPECT_EQ(modif.Possibles().nombre, 0);
    EXPECT_FALSE(modif.Possibles().debit);
    TDemandeModification d;
    // The flow is a readable number, so the answer Rien comes from having no terminal to change,
    // unlike RienDemande, which answers an empty request on a usable selection.
    d.debit = QStringLiteral("100");
    EXPECT_EQ(Modifie(d).statut, StatutModification::Rien);
    // A null room is accepted and gives an empty offer.
    modif.Rafraichit(nullptr, &Base(), mm);
    EXPECT_EQ(modif.Possibles().nombre, 0);
}

TEST_F(ModificationUnites, OnlySizesValidForEveryTerminalAreOfferedByValue)
{
    // Two square families at their own flows: the L-and-H row holds what both offer.
    TUnite* a = Terminal(*local, 1, 0, 300, 300);
    TUnite* b = Terminal(*local, 2, 0, 300, 300);
    Rafraichit();
    EXPECT_TRUE(modif.Possibles().tousSelectionnes);
    std::set<int> attendu;
    // The two families are computed at the inputs of their own terminals, as a size valid at one
    // flow may not be at another.
    const auto va = Valides(1, a->Hypotheses(), ValeurL), vb = Valides(2, b->Hypotheses(), ValeurL);
    // set_intersection needs both ranges sorted, which std::set guarantees; the expected list
    // therefore comes out in ascending order too.
    std::set_intersection(va.begin(), va.end(), vb.begin(), vb.end(), std::inserter(attendu, attendu.end()));
    ASSERT_FALSE(attendu.empty());
    // Guards the fixture: if the common sizes were all of the first family's, a row that ignored
    // the second terminal would pass unnoticed.
    ASSERT_LT(attendu.size(), va.size());
    const TRangeeTailles& lh = Rangee(modif, RangeeTaille::LH);
    EXPECT_EQ(lh.valeurs_mm, std::vector<int>(attendu.begin(), attendu.end()));
    ASSERT_EQ(lh.textes.size(), static_cast<int>(attendu.size()));
    EXPECT_EQ(lh.textes.first(), QString::number(*attendu.begin()));

    // One grille whose lengths run to 1000 mm: sorted by value, each once.
    TProjet p;
    TLocal* l = Construit::LocalSeul(p);
    TUnite* g = Terminal(*l, 3, 0, 400, 150, 1900);
    modif.Rafraichit(l, &Base(), mm);
    const auto vl = Valides(3, g->Hypotheses(), ValeurL);
    const auto vh = Valides(3, g->Hypotheses(), ValeurH);
    EXPECT_EQ(Rangee(modif, RangeeTaille::L).valeurs_mm, std::vector<int>(vl.begin(), vl.end()));
    EXPECT_EQ(Rangee(modif, RangeeTaille::H).valeurs_mm, std::vector<int>(vh.begin(), vh.end()));
    // These two lengths tell the sort orders apart. Sorted as text, "1000" comes before "200";
    // sorted by value, 1000 comes after it, and the next check expects it last.
    EXPECT_TRUE(vl.count(1000) && vl.count(200)) << "the fixture must offer 200 and 1000 mm";
    EXPECT_EQ(Rangee(modif, RangeeTaille::L).textes.last(), QStringLiteral("1000"));

    // A family whose lines repeat a diameter offers it once.
    TBaseDiffuseur* buse = Famille(8);
    auto doublon = std::make_unique<TBaseTerminalLigne>();
    doublon->CopyFrom(buse->lignes.Items(2));
    // The list takes ownership of the copy and puts it at the end, which is why the clean-up below
    // deletes the last index.
    buse->lignes.Add(std::move(doublon));
    TProjet p2;
    TLocal* l2 = Construit::LocalSeul(p2);
    TUnite* r = Terminal(*l2, 8, 160, 0, 0);
    modif.Rafraichit(l2, &Base(), mm);
    const auto vd = Valides(8, r->Hypotheses(), ValeurD);
    // Restores the shared family once both the row and the expected set have been computed with
    // the duplicate present. The set drops duplicates by itself, so the comparison fails if the
    // row lists a diameter twice.
    buse->lignes.Delete(buse->lignes.Count() - 1);
    EXPECT_EQ(Rangee(modif, RangeeTaille::Diametre).valeurs_mm, std::vector<int>(vd.begin(), vd.end()));
}

TEST_F(ModificationUnites, ARefusedChangeLeavesEveryTerminalAsItWas)
{
    // 300 m³/h suits the 160 mm nozzle, not the 250 mm one: the first one must not change either.
    Terminal(*local, 8, 160, 0, 0, 400);
    Terminal(*local, 8, 250, 0, 0, 500);
    Rafraichit();
    const auto avant = Etats(*local);
    const TDateTime date = projet.DateModification();
    TDemandeModification d;
    // Both texts are readable flows within the accepted range, so they get as far as the
    // computation and end as Refusee, not SaisieRefusee.
    for (const char* debit : {"300", "0.5"}) {
        d.debit = QString::fromLatin1(debit);
        EXPECT_EQ(Modifie(d).statut, StatutModification::Refusee) << debit;
        EXPECT_EQ(Etats(*local), avant) << debit;
    }
    EXPECT_EQ(projet.DateModification(), date);

    // Texts that are no positive number, or a flow beyond what any room takes, are refused
    // before anything is tried; beyond the range the reason names it in the flow unit.
    const struct
    {
        const char* texte;
        int unite;
        // The bound is 1000000 m³/h converted to the typed unit and rounded down: 1000000 / 3.6 =
        // 277777.8 gives 277777 l/s, as 277778 l/s would be 1000000.8 m³/h. A null pointer leaves
        // the wording of the reason unchecked.
        const char* borne; // in the reason, when any
    } refuses[] = {{"abc", 2, nullptr},
                   {"0", 2, "1000000 m³/h"},
                   {"-5", 2, "1000000 m³/h"},
                   {"1,000", 2, nullptr},
                   {"1000001", 2, "1000000 m³/h"},
                   {"277778,01", 1, "277777 l/s"},
                   // Shown for 1000000 m³/h, but typed it would store 1000000,8 m³/h.
                   {"277778", 1, "277777 l/s"},
                   {"588578", 4, "588577 CFM"}};
    for (const auto& c : refuses) {
        d.debit = QString::fromLatin1(c.texte);
        TUnitesSaisie u;
        u.debit = c.unite;
        const TResultatModification r = Modifie(d, u);
        EXPECT_EQ(r.statut, StatutModification::SaisieRefusee) << c.texte;
        // A fatal assertion, because at() below throws when the field has no entry.
        ASSERT_TRUE(r.refus.count(ChampModification::Debit)) << c.texte;
        if (c.borne) {
            EXPECT_TRUE(r.refus.at(ChampModification::Debit).contains(QString::fromUtf8(c.borne)))
                << c.texte << ": " << r.refus.at(ChampModification::Debit).toStdString();
        }
        EXPECT_EQ(Etats(*local), avant) << c.texte;
    }

    // Nothing typed, but a terminal's line is already not valid: refused as well.
    local->ListeUnites().Items(1)->TerminalLigne()->indicateurs->calculok = false;
    const auto invalide = Etats(*local);
    EXPECT_EQ(Modifie(TDemandeModification{}).statut, StatutModification::Refusee);
    EXPECT_EQ(Etats(*local), invalide);
}

// "Modifier" with no new value: nothing changes, the project is not marked modified, and the
// answer says nothing was asked, whichever rows the selection offers.
TEST_F(ModificationUnites, NothingTypedNorChosenChangesNothingAndSaysSo)
{
    Terminal(*local, 3, 0, 400, 150, 1900);
    Terminal(*local, 8, 160, 0, 0, 400);
    Rafraichit();
    const auto avant = Etats(*local);
    const TDateTime date = projet.DateModification();
    // Blank text counts as nothing typed, not as a malformed number, which would give
    // SaisieRefusee.
    TDemandeModification blancs;
    blancs.debit = QStringLiteral("  ");
    blancs.longueurLineaire = QStringLiteral(" ");
    TDemandeModification tailleAbsente;
    // A nozzle and a grille selected together show no length row, so this text matches no offered
    // size and is ignored rather than refused.
    tailleAbsente.tailles[static_cast<int>(RangeeTaille::L)] = QStringLiteral("123456");
    for (const TDemandeModification& d : {TDemandeModification{}, blancs, tailleAbsente}) {
        EXPECT_EQ(Modifie(d).statut, StatutModification::RienDemande);
        EXPECT_EQ(Etats(*local), avant);
        EXPECT_EQ(projet.DateModification(), date);
    }
}

TEST_F(ModificationUnites, AnAppliedFlowRecomputesEveryLineAndKeepsTheSelection)
{
    TUnite* a = Terminal(*local, 3, 0, 400, 150, 1900);
    TUnite* b = Terminal(*local, 3, 0, 600, 150, 1700);
    Rafraichit();
    const double q = 2100;
    TDemandeModification d;
    // Four decimals lose a little: 2100 / 3.6 is written 583.3333, which converts back to about
    // 2099.9999 m³/h. The expected flow is therefore converted from the text itself and not taken
    // from q.
    d.debit = QString::number(q / 3.6, 'f', 4); // in l/s
    // The text is read in the units passed with the change, not in those of the earlier refresh,
    // which used the defaults.
    const TResultatModification r = Modifie(d, TUnitesSaisie{1, 1});
    ASSERT_EQ(r.statut, StatutModification::Appliquee);
    const double qNatif = ConvertDebit(d.debit.toDouble(), 1, 2);
    for (TUnite* u : {a, b}) {
        EXPECT_DOUBLE_EQ(u->Hypotheses().pDebit, qNatif);
        TBaseDiffuseur* f = Famille(3);
        // The catalogue lines have to be recomputed at this terminal's inputs before c is read,
        // since they hold whatever the last computation left.
        f->CalculeIndicateurs(u->Hypotheses(), true);
        const TBaseTerminalLigne* c = f->GetLigneFromDim(0, u->TerminalLigne()->L_mm, 150);
        EXPECT_EQ(u->TerminalLigne()->indicateurs->vk, c->indicateurs->vk);
        EXPECT_EQ(u->TerminalLigne()->indicateurs->pdc, c->indicateurs->pdc);
        EXPECT_TRUE(u->Selected());
        EXPECT_TRUE(u->TerminalLigne()->indicateurs->calculok);
    }
    EXPECT_EQ(b->TerminalLigne()->L_mm, 600); // the size does not change
    EXPECT_EQ(projet.DateModification(), 46000.5);
    EXPECT_EQ(modif.Possibles().nombre, 2);
}

TEST_F(ModificationUnites, ASizeChosenInInchesIsRoundedAndResizesTheBox)
{
    TUnite* u = Terminal(*local, 8, 160, 0, 0, 300);
    TUnite* v = Terminal(*local, 8, 200, 0, 0, 300);
    // The normal along X puts this terminal on a side wall while u stays on the ceiling, so one
    // change exercises both ways of assigning the box dimensions.
    v->SetNormale3D(TNormale3D(1, 0, 0));
    const TUnitesSaisie pouces{2, 2};
    Rafraichit(pouces);
    const TRangeeTailles& d = Rangee(modif, RangeeTaille::Diametre);
    // valeurs_mm and textes run in parallel, so the index of 125 mm also finds its text.
    const int i = static_cast<int>(std::find(d.valeurs_mm.begin(), d.valeurs_mm.end(), 125) - d.valeurs_mm.begin());
    ASSERT_LT(i, static_cast<int>(d.valeurs_mm.size())) << "125 mm must be valid at 300 m³/h";
    EXPECT_TRUE(d.textes[i] == QStringLiteral("4.92") || d.textes[i] == QStringLiteral("4,92")) << qPrintable(d.textes[i]);
    TDemandeModification dem;
    // The text is sent back exactly as displayed. 4.92 in is 124.97 mm, yet the terminal must end
    // at 125 mm: the choice stands for the catalogue size, not for the converted number.
    dem.tailles[0] = d.textes[i];
    ASSERT_EQ(Modifie(dem, pouces).statut, StatutModification::Appliquee);
    EXPECT_EQ(u->TerminalLigne()->D_mm, 125);
    EXPECT_EQ(v->TerminalLigne()->D_mm, 125);
    EXPECT_TRUE(v->TerminalLigne()->indicateurs->calculok);
    // The box takes the outer diameter of the catalogue line, converted from millimetres to
    // metres, not the nominal 125 mm.
    const double ext = Famille(8)->GetLigneFromDim(125, 0, 0)->DExt_mm / 1000.0;
    EXPECT_DOUBLE_EQ(u->DimXReele(), ext); // on the ceiling
    EXPECT_DOUBLE_EQ(u->DimYReele(), ext);
    EXPECT_DOUBLE_EQ(u->DimZReele(), 0.08);
    // The thickness of 0.08 m lies along the normal: Z for the ceiling terminal, X for this one,
    // whose face then extends along Z.
    EXPECT_DOUBLE_EQ(v->DimXReele(), 0.08); // on a side wall
    EXPECT_DOUBLE_EQ(v->DimZReele(), ext);
    // A text the row does not offer changes nothing.
    const auto avant = Etats(*local);
    dem.tailles[0] = QStringLiteral("7.77");
    Modifie(dem, pouces);
    EXPECT_EQ(Etats(*local), avant);
}

TEST_F(ModificationUnites, LinearLengthIsReadAsARealRoundedToTheMillimetre)
{
    TUnite* u = Terminal(*local, 6, 0, 1000, 1, 150);
    THypotheseCalcul h = u->Hypotheses();
    h.pLongueur_mm = 1000;
    u->SetHypotheses(h);
    Rafraichit(TUnitesSaisie{2, 2});
    ASSERT_TRUE(modif.Possibles().longueurLineaire);
    TDemandeModification d;
    // 39.5 × 25.4 = 1003.3, stored as 1003 mm in the inputs and in both lengths of the line, and
    // as 1.003 m in the box.
    d.longueurLineaire = QStringLiteral("39.5"); // 1003.3 mm
    const TResultatModification r = Modifie(d, TUnitesSaisie{2, 2});
    ASSERT_EQ(r.statut, StatutModification::Appliquee);
    EXPECT_EQ(u->Hypotheses().pLongueur_mm, 1003);
    EXPECT_EQ(u->TerminalLigne()->L_mm, 1003);
    EXPECT_EQ(u->TerminalLigne()->LExt_mm, 1003);
    EXPECT_DOUBLE_EQ(u->DimXReele(), 1.003);
    // 0.01 × 25.4 = 0.254 mm: the text is a positive number, but the rounded length is zero, so
    // the check has to apply after rounding. The previous 1003 mm stays.
    d.longueurLineaire = QStringLiteral("0.01"); // rounds to 0 mm
    EXPECT_EQ(Modifie(d, TUnitesSaisie{2, 2}).statut, StatutModification::SaisieRefusee);
    EXPECT_EQ(u->TerminalLigne()->L_mm, 1003);
}

// The line computation resets a slot diffuser's group results; an applied change computes them
// again for the terminal's setting, as opening the project does.
TEST_F(ModificationUnites, AChangedSlotDiffuserKeepsItsGroupResults)
{
    TUnite* u = Terminal(*local, 5, 0, 300, 8, 150);
    Rafraichit();
    TDemandeModification d;
    d.debit = QStringLiteral("170");
    ASSERT_EQ(Modifie(d).statut, StatutModification::Appliquee);
    // This is the terminal's own line; the recalculation below works on the catalogue's line,
    // which gives the figures to compare with.
    const TBaseTerminalLigneIndicateurs& ind = *u->TerminalLigne()->indicateurs;
    EXPECT_GT(ind.lt1, 0.0);
    EXPECT_GT(ind.vk1, 0.0);
    EXPECT_GT(ind.pAk1, 0.0);
    // The same figures as the recalculation at opening gives.
    TBaseDiffuseur* f = Famille(5);
    f->CalculeIndicateurs(u->Hypotheses(), true);
    Base().CalculePorteeEtLwDiffuseurReglable(f, 1, 1, u->Hypotheses());
    EXPECT_DOUBLE_EQ(ind.lt1, f->lignes.Items(0)->indicateurs->lt1);
    EXPECT_DOUBLE_EQ(ind.vk1, f->lignes.Items(0)->indicateurs->vk1);

    // A setting the slot matrix does not hold cannot be computed: refused, nothing changed.
    u->SetNumConfigFentesReglables(99999);
    // Taken after the setting was altered, so the comparison shows what the refused flow did and
    // not the altered setting.
    const auto avant = Etats(*local);
    d.debit = QStringLiteral("160");
    EXPECT_EQ(Modifie(d).statut, StatutModification::Refusee);
    EXPECT_EQ(Etats(*local), avant);
}
