// The range of every bounded field, in every unit: the bounds a field offers are values that store
// within the range table once the model converts and rounds them, and no value one step further
// does; a value stored at the table's end, shown by the page, is not refused.
#include "BaseDemo.h"
#include "editing/BornesSaisie.h"
#include "editing/TEditionInterdits.h"
#include "editing/TEditionLocal.h"
#include "editing/TEditionProjet.h"
#include "editing/TModificationUnites.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "selection/TEntreesSelection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

// A session in one unit of each quantity, current, with a project, a room and a zone whose
// setters store what a field gives them.
struct BancBornes
{
    TSession session;
    TSession* ancienne = SessionCourante;
    TProjet projet{&session};
    TLocal* local = nullptr;
    TInterdit* zone = nullptr;

    explicit BancBornes(int pUnite)
    {
        session.SetUniteLongueur(std::min(pUnite, 2));
        session.SetUniteVitesse(std::min(pUnite, 2));
        session.SetUniteTemperature(std::min(pUnite, 2));
        session.SetUniteDebit(pUnite);
        SessionCourante = &session;
        auto* b = new TBatiment(&projet);
        projet.ListeBatiments().Add(b);
        local = new TLocal(b);
        b->ListeLocaux().Add(local);
        zone = new TInterdit(local);
        local->ListeInterdits().Add(zone);
    }
    ~BancBornes() { SessionCourante = ancienne; }
};

// A bounded field: its rule as its page gives it, and what the model stores for a value typed in
// it, read back native; nothing when the model refuses the value. Most fields store through a
// setter that takes any value; the ones whose model reads the text by the field's rule refuse
// what lies beyond it.
struct Champ
{
    const char* nom;
    GrandeurBornee grandeur;
    std::function<NumberRule(BancBornes&)> regle;
    std::function<std::optional<double>(BancBornes&, double)> stocke;
    bool refuseAuDela = false;
};

// What the field stores for v, NaN (which no comparison holds) when the model refuses it.
double Stocke(const Champ& c, BancBornes& b, double v)
{
    return c.stocke(b, v).value_or(std::nan(""));
}

// The new flow typed on the room management page for the room's selected terminal (a grille of the
// demo catalogue): the flow the terminal holds once the model has read it and applied it.
std::optional<double> NouveauDebit(BancBornes& b, double v)
{
    const TUnitesSaisie unites = TUnitesSaisie::De(&b.session);
    TUnite* u = Terminal(*b.local, 3, 0, 400, 150, 1900);
    TModificationUnites modification;
    modification.Rafraichit(b.local, &Base(), unites);
    TDemandeModification demande;
    demande.debit = FormatFixed(v, TModificationUnites::RegleDebit(unites).decimalsShown);
    const TResultatModification r = modification.Modifie(demande, b.local, &Base(), unites, 46000.5);
    u->SetSelected(false);
    if (r.statut == StatutModification::SaisieRefusee)
        return std::nullopt;
    return r.statut == StatutModification::Appliquee ? u->Hypotheses().pDebit : std::nan("");
}

// The selection's flow typed: the flow it holds once it has read it.
std::optional<double> DebitSelection(double v)
{
    const UnitesSelection unites = UnitesSelection::DeLaSession();
    TEntreesSelection entrees;
    const QString texte = FormatFixed(v, TEntreesSelection::Regle(EditEntree::edDebit, unites).decimalsShown);
    if (!entrees.Saisit(EditEntree::edDebit, texte, unites))
        return std::nullopt;
    return entrees.DebitTotal();
}

NumberRule RegleLocal(ControleLocal c)
{
    NumberRule r;
    EXPECT_TRUE(TEditionLocal::Regle(c, r));
    return r;
}

NumberRule RegleProjet(ControleProjet c)
{
    NumberRule r;
    EXPECT_TRUE(TEditionProjet::Regle(c, r));
    return r;
}

std::vector<Champ> Champs()
{
    using C = ControleLocal;
    using P = ControleProjet;
    using G = GrandeurBornee;
    auto local = [](C c) { return [c](BancBornes&) { return RegleLocal(c); }; };
    auto projet = [](P c) { return [c](BancBornes&) { return RegleProjet(c); }; };
    return {
        {"room length", G::LongueurLocal, local(C::edLongueur),
         [](BancBornes& b, double v) { b.local->SetLongueur(v); return b.local->Longueur_Native(); }},
        {"room width", G::LongueurLocal, local(C::edLargeur),
         [](BancBornes& b, double v) { b.local->SetLargeur(v); return b.local->Largeur_Native(); }},
        {"room height", G::HauteurLocal, local(C::edHauteur),
         [](BancBornes& b, double v) { b.local->SetHauteur(v); return b.local->Hauteur_Native(); }},
        {"Vt", G::Vt, local(C::edVt), [](BancBornes& b, double v) { b.local->SetVt(v); return b.local->Vt_Native(); }},
        {"sound level", G::NiveauSonore, local(C::edNr),
         [](BancBornes& b, double v) { b.local->SetNrdbA(int(v)); return double(b.local->NrdbA()); }},
        {"supply flow", G::Debit, local(C::edDebitSoufflage),
         [](BancBornes& b, double v) { b.local->SetDebitSoufflage(v); return b.local->DebitSoufflage_Native(); }},
        {"extract flow", G::Debit, local(C::edDebitExtraction),
         [](BancBornes& b, double v) { b.local->SetDebitExtraction(v); return b.local->DebitExtraction_Native(); }},
        {"transfer flow", G::Debit, local(C::edDebitTransfert),
         [](BancBornes& b, double v) { b.local->SetDebitTransfert(v); return b.local->DebitTransfert_Native(); }},
        {"room winter supply temperature", G::Temperature, local(C::edTemperatureSoufflageHiver),
         [](BancBornes& b, double v) {
             b.local->SetTemperatureSoufflageHiver(v);
             return b.local->TemperatureSoufflageHiver_Native();
         }},
        {"room summer inside temperature", G::Temperature, local(C::edTemperatureInterieureEte),
         [](BancBornes& b, double v) {
             b.local->SetTemperatureInterieureEte(v);
             return b.local->TemperatureInterieureEte_Native();
         }},
        // The project keeps whole degrees: its own rounding counts.
        {"project winter supply temperature", G::Temperature, projet(P::edTempSoufflageHiver),
         [](BancBornes& b, double v) {
             b.projet.SetTemperatureSoufflageHiver(int(v));
             return double(b.projet.TemperatureSoufflageHiver_Native());
         }},
        {"project summer inside temperature", G::Temperature, projet(P::edTempInterieureEte),
         [](BancBornes& b, double v) {
             b.projet.SetTemperateureInterieureEte(int(v));
             return double(b.projet.TemperateureInterieureEte_Native());
         }},
        {"zone length", G::LongueurLocal, [](BancBornes&) { return TEditionInterdits::Regle(TEditionInterdits::Longueur); },
         [](BancBornes& b, double v) { b.zone->SetLongueur(v); return b.zone->Longueur_Native(); }},
        {"zone depth", G::LongueurLocal, [](BancBornes&) { return TEditionInterdits::Regle(TEditionInterdits::Profondeur); },
         [](BancBornes& b, double v) { b.zone->SetLargeur(v); return b.zone->Largeur_Native(); }},
        {"zone height", G::HauteurLocal, [](BancBornes&) { return TEditionInterdits::Regle(TEditionInterdits::Hauteur); },
         [](BancBornes& b, double v) { b.zone->SetHauteur(v); return b.zone->Hauteur_Native(); }},
        // The new flow of the room management page and the selection's flow are read by their rule
        // as they store.
        {"new flow of the selected terminals", G::Debit,
         [](BancBornes& b) { return TModificationUnites::RegleDebit(TUnitesSaisie::De(&b.session)); }, NouveauDebit,
         true},
        {"selection flow", G::Debit,
         [](BancBornes&) { return TEntreesSelection::Regle(EditEntree::edDebit, UnitesSelection::DeLaSession()); },
         [](BancBornes&, double v) { return DebitSelection(v); }, true},
    };
}

int Unites(GrandeurBornee g)
{
    switch (g) {
    case GrandeurBornee::Debit: return 4;
    case GrandeurBornee::NiveauSonore: return 1;
    default: return 2;
    }
}

double VersAffichage(GrandeurBornee g, double natif, int unite)
{
    switch (g) {
    case GrandeurBornee::Vt: return ConvertVitesse(natif, 1, unite);
    case GrandeurBornee::LongueurLocal:
    case GrandeurBornee::HauteurLocal: return ConvertLongueur(natif, 1, unite);
    case GrandeurBornee::Temperature: return ConvertTemperature(natif, 1, unite);
    case GrandeurBornee::Debit: return ConvertDebit(natif, UNITE_DEBIT_NATIVE, unite);
    case GrandeurBornee::NiveauSonore: break;
    }
    return natif;
}

} // namespace

TEST(BornesSaisie, EveryFieldsBoundsStoreWithinTheTableAndTheNextStepBeyond)
{
    for (const Champ& champ : Champs()) {
        const TBornesGrandeur& table = BornesNatives(champ.grandeur);
        for (int unite = 1; unite <= Unites(champ.grandeur); ++unite) {
            BancBornes b(unite);
            const NumberRule regle = champ.regle(b);
            const std::string nom = std::string(champ.nom) + ", unit " + std::to_string(unite);
            ASSERT_TRUE(regle.maximum && regle.shownMaximum) << nom;
            const int d = regle.decimalsShown;
            const double pas = std::pow(10.0, -d);
            // Typed as the reason shows it, a bound is accepted and stores within the table; one
            // step further is refused and would store beyond it.
            const QString maximum = FormatFixed(*regle.maximum, d);
            const QString auDela = FormatFixed(*regle.maximum + pas, d);
            EXPECT_TRUE(ReadTypedNumber(maximum, regle).Accepted()) << nom << " " << maximum.toStdString();
            EXPECT_EQ(ReadTypedNumber(auDela, regle).verdict, NumberVerdict::OutOfRange) << nom << " " << auDela.toStdString();
            const std::optional<double> auMaximum = champ.stocke(b, *regle.maximum);
            ASSERT_TRUE(auMaximum) << nom << " " << maximum.toStdString() << ": the model refuses the field's bound";
            EXPECT_LE(*auMaximum, table.maximum) << nom << " " << maximum.toStdString();
            if (champ.refuseAuDela) {
                EXPECT_FALSE(champ.stocke(b, *regle.maximum + pas)) << nom << " " << auDela.toStdString();
                // A flow converts in proportion: at the model's own rate for the bound, the next
                // step would store beyond the table.
                ASSERT_EQ(champ.grandeur, GrandeurBornee::Debit) << nom;
                EXPECT_GT(*auMaximum / *regle.maximum * (*regle.maximum + pas), table.maximum)
                    << nom << " " << auDela.toStdString();
            } else {
                EXPECT_GT(Stocke(champ, b, *regle.maximum + pas), table.maximum) << nom << " " << auDela.toStdString();
            }
            // The table's end as the page shows a stored value there (a file's) is not refused.
            const QString montre = FormatFixed(VersAffichage(champ.grandeur, table.maximum, unite), d);
            EXPECT_TRUE(ReadTypedNumber(montre, regle, NumberSource::Shown).Accepted()) << nom << " " << montre.toStdString();
            if (table.minimum) {
                ASSERT_TRUE(regle.minimum && regle.shownMinimum) << nom;
                const QString minimum = FormatFixed(*regle.minimum, d);
                const QString enDeca = FormatFixed(*regle.minimum - pas, d);
                EXPECT_TRUE(ReadTypedNumber(minimum, regle).Accepted()) << nom << " " << minimum.toStdString();
                EXPECT_GE(Stocke(champ, b, *regle.minimum), *table.minimum) << nom << " " << minimum.toStdString();
                EXPECT_LT(Stocke(champ, b, *regle.minimum - pas), *table.minimum) << nom << " " << enDeca.toStdString();
                if (!(regle.zeroAllowed && *regle.minimum - pas <= 0)) {
                    EXPECT_FALSE(ReadTypedNumber(enDeca, regle).Accepted()) << nom << " " << enDeca.toStdString();
                }
                const QString montreMin = FormatFixed(VersAffichage(champ.grandeur, *table.minimum, unite), d);
                EXPECT_TRUE(ReadTypedNumber(montreMin, regle, NumberSource::Shown).Accepted())
                    << nom << " " << montreMin.toStdString();
            } else {
                EXPECT_FALSE(regle.minimum) << nom;
            }
        }
    }
}

// Where the factors there and back are not inverses, the nearest step of the table's end stores
// beyond it: the field offers the step inside, and shows a stored end as it is.
TEST(BornesSaisie, TheNearestStepThatStoresBeyondTheTableIsNotOffered)
{
    struct Cas
    {
        GrandeurBornee grandeur;
        int unite;
        int decimales;
        const char* minimum; // "" when the table has none
        const char* maximum;
        const char* montre; // the table's maximum as a stored value shows
    };
    const Cas cas[] = {
        {GrandeurBornee::Debit, 1, 0, "", "277777", "277778"},
        {GrandeurBornee::Debit, 2, 0, "", "1000000", "1000000"},
        {GrandeurBornee::Debit, 3, 3, "", "277,777", "277,778"},
        {GrandeurBornee::Debit, 4, 0, "", "588577", "588578"},
        {GrandeurBornee::Vt, 1, 3, "0,050", "3,000", "3,000"},
        {GrandeurBornee::Vt, 2, 3, "0,164", "9,842", "9,843"},
        {GrandeurBornee::HauteurLocal, 2, 2, "", "328,08", "328,08"},
        {GrandeurBornee::Temperature, 2, 2, "-58,00", "212,00", "212,00"},
    };
    for (const Cas& c : cas) {
        NumberRule r;
        r.decimalsShown = c.decimales;
        r = AvecBornes(r, c.grandeur, c.unite);
        const std::string nom = std::to_string(int(c.grandeur)) + ", unit " + std::to_string(c.unite);
        EXPECT_EQ(FormatFixed(*r.maximum, c.decimales), QString::fromUtf8(c.maximum)) << nom;
        EXPECT_EQ(FormatFixed(*r.shownMaximum, c.decimales), QString::fromUtf8(c.montre)) << nom;
        if (*c.minimum) {
            EXPECT_EQ(FormatFixed(*r.minimum, c.decimales), QString::fromUtf8(c.minimum)) << nom;
        }
        // The text of the stored end is refused typed, accepted shown.
        const QString montre = QString::fromUtf8(c.montre);
        EXPECT_EQ(ReadTypedNumber(montre, r).Accepted(), std::string(c.montre) == c.maximum) << nom;
        EXPECT_TRUE(ReadTypedNumber(montre, r, NumberSource::Shown).Accepted()) << nom;
    }
}
