/*
 * Decides which texts of the room page reach the room and which are replaced by a value it held
 * before. Memorise snapshots the texts with the native values behind them, and DebutSaisie
 * snapshots the values a refusal falls back on. Enregistre and DimensionsEnAttente then sort each
 * field through Refus and Inchange: refused, untouched or really edited. Enregistre lets the room
 * read the whole page first and corrects the fields afterwards, so its steps depend on their
 * order. A changed Vt ends in RecalculeUnitesPourVt, which takes the terminals' lines again from
 * the catalogue.
 */
#include "editing/TEditionLocal.h"

#include "editing/BornesSaisie.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "model/TLocal_Unites.h"
#include "shell/NumberEdit.h"

#include <QList>

#include <algorithm>

#include <cmath>

namespace {

// Memorise and Refus walk this list. The name and the type are in it so that their texts are
// remembered; Refus passes over them because Regle returns false for both.
constexpr ControleLocal kControles[] = {
    ControleLocal::edNomLocal,
    ControleLocal::edLongueur,
    ControleLocal::edLargeur,
    ControleLocal::edHauteur,
    ControleLocal::edTypeLocal,
    ControleLocal::edSabine,
    ControleLocal::edVt,
    ControleLocal::edNr,
    ControleLocal::edDebitExtraction,
    ControleLocal::edDebitSoufflage,
    ControleLocal::edDebitTransfert,
    ControleLocal::edTemperatureInterieureHiver,
    ControleLocal::edTemperatureInterieureEte,
    ControleLocal::edTemperatureSoufflageHiver,
    ControleLocal::edTemperatureSoufflageEte,
};

// An empty translation falls back to the built-in English text.
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

} // namespace

bool TEditionLocal::Regle(ControleLocal pControle, NumberRule& pRegle)
{
    using C = ControleLocal;
    using G = GrandeurBornee;
    // Reset first, so that a rule reused by the caller carries nothing over from another field.
    pRegle = NumberRule();
    switch (pControle) {
    case C::edLongueur:
    case C::edLargeur:
        pRegle.bound = NumberBound::Positive;
        pRegle = AvecBornes(pRegle, G::LongueurLocal);
        return true;
    case C::edHauteur:
        pRegle.bound = NumberBound::Positive;
        pRegle = AvecBornes(pRegle, G::HauteurLocal);
        return true;
    case C::edSabine:
        pRegle.bound = NumberBound::NonNegative;
        return true;
    case C::edVt:
        pRegle.decimalsShown = 3;
        pRegle = AvecBornes(pRegle, G::Vt);
        return true;
    case C::edNr:
        pRegle.integer = true;
        pRegle.decimalsShown = 0;
        pRegle = AvecBornes(pRegle, G::NiveauSonore);
        return true;
    case C::edDebitExtraction:
    case C::edDebitSoufflage:
    case C::edDebitTransfert:
        pRegle.bound = NumberBound::NonNegative;
        // The decimals follow the session's flow unit; without a session the native unit decides.
        pRegle.decimalsShown = DecimalesDebit(SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE);
        pRegle = AvecBornes(pRegle, G::Debit);
        return true;
    case C::edTemperatureInterieureHiver:
    case C::edTemperatureInterieureEte:
    case C::edTemperatureSoufflageHiver:
    case C::edTemperatureSoufflageEte:
        pRegle = AvecBornes(pRegle, G::Temperature);
        return true;
    default:
        return false;
    }
}

// Compares the text itself, not the number: "5,0" typed over "5,00" counts as an edit. A control
// absent from FTextes counts as edited too.
bool TEditionLocal::Inchange(ControleLocal pControle, const IPageLocal* pPage) const
{
    auto it = FTextes.find(pControle);
    return it != FTextes.end() && it->second == pPage->Text(pControle);
}

// Works in two passes: each number field against its own rule, then length and width against the
// project's margins. A null page gives an empty map; a room that is null or outside a project
// still gets the first pass.
std::map<ControleLocal, QString> TEditionLocal::Refus(const TLocal* pLocal, const IPageLocal* pPage) const
{
    std::map<ControleLocal, QString> refus;
    if (!pPage)
        return refus;
    using C = ControleLocal;
    for (ControleLocal c : kControles) {
        NumberRule regle;
        if (!Regle(c, regle))
            continue;
        // A text left as the page showed it gives back the value held (a flow at the range's end
        // read from a file shows one step beyond what can be typed).
        const NumberReading lu = ReadTypedNumber(pPage->Text(c), regle,
                                                 Inchange(c, pPage) ? NumberSource::Shown : NumberSource::Typed);
        if (!lu.Accepted())
            refus[c] = NumberVerdictText(lu.verdict, regle);
    }
    // The occupied zone lies inside the comfort margins of the project: a room no larger than its
    // margins has none.
    const TProjet* projet = pLocal && pLocal->Pere() ? pLocal->Pere()->Pere() : nullptr;
    if (!projet)
        return refus;
    // The native margins serve the comparison, the displayed ones only the message. Left and right
    // margins are taken off the length, front and back ones off the width.
    const struct
    {
        C c;
        double marge1, marge2, affichee1, affichee2;
    } axes[] = {{C::edLongueur, projet->ConfortGauche_Native(), projet->ConfortDroite_Native(), projet->ConfortGauche(),
                 projet->ConfortDroite()},
                {C::edLargeur, projet->ConfortAvant_Native(), projet->ConfortArriere_Native(), projet->ConfortAvant(),
                 projet->ConfortArriere()}};
    for (const auto& a : axes) {
        // A field refused in the first pass already has its reason and gives no usable number. An
        // untouched one is not judged, so a room that was already too small can still be edited
        // elsewhere.
        if (refus.count(a.c) || Inchange(a.c, pPage))
            continue;
        NumberRule regle;
        Regle(a.c, regle);
        const double dimension = UnitesAffichage::LongueurNative(ReadTypedNumber(pPage->Text(a.c), regle).value);
        // The size has to be strictly larger: with margins of 0.5 and 0.5, a length of 1.00 is
        // refused and 1.01 is accepted.
        if (dimension > a.marge1 + a.marge2)
            continue;
        const QString marges =
            Format(QStringLiteral("%.2f + %.2f %s"),
                   {a.affichee1, a.affichee2, LibelleLongueur(UnitesAffichage::UniteLongueurCourante())});
        refus[a.c] = Format(Libelle(MessagesTraduits::lb_localpluspetitquemarges,
                                    "The room is not larger than the project's comfort-zone margins (%s): the "
                                    "previous value is kept."),
                            {marges});
    }
    return refus;
}

void TEditionLocal::Memorise(const TLocal* pLocal, const IPageLocal* pPage)
{
    // Cleared before the null test, so that after a call without room or page no old text can pass
    // for the one shown.
    FTextes.clear();
    if (!pPage || !pLocal)
        return;
    for (ControleLocal c : kControles) {
        // Leaving the control out of FTextes makes Inchange answer false, so Enregistre stores the
        // default on display instead of putting back the zero the room holds.
        if ((c == ControleLocal::edVt && !(pLocal->Vt() > 0)) || (c == ControleLocal::edNr && pLocal->NrdbA() <= 0))
            continue;
        FTextes[c] = pPage->Text(c);
    }
    FNomPrecedent = pPage->Text(ControleLocal::edNomLocal);
    FAffichees = Lit(pLocal);
    // The list's index and its value are remembered along with the text, because the user can pick
    // another item while the text field stays the same.
    FIndexSabine = pPage->IndexEtValeurSabine(FValeurSabine);
    FEnAttente[0] = pLocal->Longueur_Native();
    FEnAttente[1] = pLocal->Largeur_Native();
    FEnAttente[2] = pLocal->Hauteur_Native();
    // Comes last because it copies the FEnAttente values just set as the fallback for a refused
    // size.
    DebutSaisie(pLocal);
}

// The values are matched to the fields of Valeurs by position. All but the last are doubles, so
// two lines swapped here would still compile and put one quantity back into another.
TEditionLocal::Valeurs TEditionLocal::Lit(const TLocal* pLocal)
{
    return {pLocal->Longueur_Native(),
            pLocal->Largeur_Native(),
            pLocal->Hauteur_Native(),
            pLocal->Vt_Native(),
            pLocal->DebitExtraction_Native(),
            pLocal->DebitSoufflage_Native(),
            pLocal->DebitTransfert_Native(),
            pLocal->TemperatureInterieureHiver_Native(),
            pLocal->TemperatureInterieureEte_Native(),
            pLocal->TemperatureSoufflageHiver_Native(),
            pLocal->TemperatureSoufflageEte_Native(),
            pLocal->CoefSabine(),
            pLocal->NrdbA()};
}

// Takes two fallbacks: the room's values for Enregistre, and the waiting sizes for
// DimensionsEnAttente, which the room does not hold yet.
void TEditionLocal::DebutSaisie(const TLocal* pLocal)
{
    if (!pLocal)
        return;
    FAvantSaisie = Lit(pLocal);
    std::copy(std::begin(FEnAttente), std::end(FEnAttente), std::begin(FEnAttenteAvantSaisie));
}

void TEditionLocal::Enregistre(TLocal* pLocal, IPageLocal* pPage)
{
    if (!pLocal || !pPage)
        return;
    // What the save can overwrite is taken before it: the values (for the Vt comparison at the
    // end), the origin, the name and each terminal's Vt.
    const Valeurs a = Lit(pLocal);
    const TPoint3DQuilmo origine = pLocal->Origine();
    const std::map<ControleLocal, QString> refus = Refus(pLocal, pPage);
    const QString nom = pLocal->NomLocal();
    // Filled in list order, since the values are given back by index at the end.
    QList<double> vtUnites;
    for (TUnite* u : pLocal->ListeUnites())
        vtUnites << u->Hypotheses().pVT;

    pLocal->SaveLocal(pPage);

    // A text showing what the page showed gives back the value held then (5 m seen as 16,40 ft is
    // no 4.9987 m), also when typed back after other keys; a refused one gives back the value held
    // before the field was entered (its first keys, "1" of "1,000", were stored on the way).
    auto garde = [&](ControleLocal c) -> const Valeurs* {
        // Tested before Inchange, so a refusal wins whatever the page showed. A null result means
        // that the value read by the save stays.
        if (refus.count(c))
            return &FAvantSaisie;
        return Inchange(c, pPage) ? &FAffichees : nullptr;
    };
    using C = ControleLocal;
    // The name left alone since the previous key: renamed elsewhere meanwhile, the room keeps its
    // new name.
    const QString texteNom = pPage->Text(C::edNomLocal);
    // Compared with the text of the previous save, not with the one first shown: "Office" changed
    // to "Office1" and typed back is an edit at both steps and has to be stored each time.
    if (texteNom == FNomPrecedent)
        pLocal->SetNomLocal(nom);
    FNomPrecedent = texteNom;
    // The three sizes are settled first, because the origin and the listening point below are
    // computed from them.
    if (const Valeurs* v = garde(C::edLongueur))
        pLocal->SetLongueur_Native(v->L);
    if (const Valeurs* v = garde(C::edLargeur))
        pLocal->SetLargeur_Native(v->l);
    if (const Valeurs* v = garde(C::edHauteur))
        pLocal->SetHauteur_Native(v->H);
    if (pLocal->ListeUnites().IsEmpty() && pLocal->ListeInterdits().IsEmpty()) {
        // The corner comes from the signs the origin had: a refused 0 read by the save must not
        // move it to the other side.
        pLocal->SetOrigine(origine);
        pLocal->ReplaceOrigine(pLocal->Longueur_Native(), pLocal->Largeur_Native(), pLocal->Hauteur_Native());
    }
    // The listening point follows the height the room really has.
    TPoint3DQuilmo oreille = pLocal->Oreille();
    // Places the point 1.5 m from the face at minus half the height: a height of 3 m gives -1.5 +
    // 1.5 = 0, one of 2.5 m gives 0.25.
    oreille.Z = -pLocal->Hauteur_Native() / 2.0 + 1.5;
    pLocal->SetOreille(oreille);

    if (const Valeurs* v = garde(C::edVt))
        pLocal->SetVt_Native(v->vt);
    if (const Valeurs* v = garde(C::edNr))
        pLocal->SetNrdbA(v->nr);
    if (const Valeurs* v = garde(C::edDebitExtraction))
        pLocal->SetDebitExtraction_Native(v->qe);
    if (const Valeurs* v = garde(C::edDebitSoufflage))
        pLocal->SetDebitSoufflage_Native(v->qs);
    if (const Valeurs* v = garde(C::edDebitTransfert))
        pLocal->SetDebitTransfert_Native(v->qt);
    if (const Valeurs* v = garde(C::edTemperatureInterieureHiver))
        pLocal->SetTemperatureInterieureHiver_Native(v->tih);
    if (const Valeurs* v = garde(C::edTemperatureInterieureEte))
        pLocal->SetTemperatureInterieureEte_Native(v->tie);
    if (const Valeurs* v = garde(C::edTemperatureSoufflageHiver))
        pLocal->SetTemperatureSoufflageHiver_Native(v->tsh);
    if (const Valeurs* v = garde(C::edTemperatureSoufflageEte))
        pLocal->SetTemperatureSoufflageEte_Native(v->tse);
    // The typed coefficient counts only when the list shows the custom item.
    double valeur = 0;
    // A refused text matters only while the custom item, index 6, is selected; with another item
    // the coefficient from the save stays. The remembered coefficient comes back only when text,
    // index and value are all as they were shown.
    const int indexSabine = pPage->IndexEtValeurSabine(valeur);
    if (refus.count(C::edSabine) && indexSabine == 6)
        pLocal->SetCoefSabine(FAvantSaisie.sabine);
    else if (Inchange(C::edSabine, pPage) && indexSabine == FIndexSabine && valeur == FValeurSabine)
        pLocal->SetCoefSabine(FAffichees.sabine);

    // An untouched Vt was put back exactly above, so plain inequality detects a real change and
    // the rounding of the page does not set off a recalculation.
    if (pLocal->Vt_Native() != a.vt) {
        for (TUnite* u : pLocal->ListeUnites())
            u->Hypotheses().pVT = pLocal->Vt_Native();
        RecalculeUnitesPourVt(pLocal);
    } else {
        // Terminals keep the Vt they had: SaveLocal may have copied a rounded one into them.
        for (int i = 0; i < pLocal->ListeUnites().Count() && i < vtUnites.size(); ++i)
            pLocal->ListeUnites()[i]->Hypotheses().pVT = vtUnites[i];
    }
}

bool TEditionLocal::DimensionsEnAttente(TLocal* pLocal, const IPageLocal* pPage)
{
    if (!pLocal || !pPage)
        return false;
    // The sizes in use are left alone here; only the New values of the room and FEnAttente are
    // written.
    const std::map<ControleLocal, QString> refus = Refus(pLocal, pPage);
    // The waiting size is passed by reference, so the result stays in FEnAttente for the next
    // DebutSaisie. Example: the room has 5 m, 6 is typed and waits, the field is entered again and
    // -1 is typed. The text is refused and 6 waits again, not 5.
    auto lue = [&](ControleLocal c, double actuelle, double& enAttente, double avantSaisie) {
        if (refus.count(c))
            enAttente = avantSaisie;
        else if (Inchange(c, pPage))
            enAttente = actuelle;
        else {
            NumberRule regle;
            Regle(c, regle);
            // Converted to the native unit, since the result is compared with the room's native
            // sizes.
            enAttente = UnitesAffichage::LongueurNative(ReadTypedNumber(pPage->Text(c), regle).value);
        }
        return enAttente;
    };
    pLocal->NewLongueur = lue(ControleLocal::edLongueur, pLocal->Longueur_Native(), FEnAttente[0], FEnAttenteAvantSaisie[0]);
    pLocal->NewLargeur = lue(ControleLocal::edLargeur, pLocal->Largeur_Native(), FEnAttente[1], FEnAttenteAvantSaisie[1]);
    pLocal->NewHauteur = lue(ControleLocal::edHauteur, pLocal->Hauteur_Native(), FEnAttente[2], FEnAttenteAvantSaisie[2]);
    // Exact comparison works because an untouched field returns the very number the room holds.
    return pLocal->NewLongueur != pLocal->Longueur_Native() || pLocal->NewLargeur != pLocal->Largeur_Native() ||
           pLocal->NewHauteur != pLocal->Hauteur_Native();
}

void RecalculeUnitesPourVt(TLocal* pLocal)
{
    if (!pLocal)
        return;
    for (TUnite* u : pLocal->ListeUnites()) {
        THypotheseCalcul& hyp = u->Hypotheses();
        // Set before the catalogue lookup, so a terminal skipped below still gets the new Vt in
        // its inputs.
        hyp.pVT = pLocal->Vt_Native();
        // Null without a catalogue, and also when the article found is not a TBaseDiffuseur; the
        // terminal's line is then left as it is.
        auto* d = BaseTechCourante ? dynamic_cast<TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(u->IdFam()))
                                   : nullptr;
        TBaseTerminalLigne* propre = u->TerminalLigne();
        if (!d || !propre)
            continue;
        // Has to run before the loop, which reads the indicators of the article's lines for these
        // inputs.
        d->CalculeIndicateurs(hyp, true);
        const int longueur = static_cast<int>(std::trunc(hyp.pLongueur_mm));
        bool trouve = false;
        for (TBaseTerminalLigne* ligne : d->lignes) {
            // For a linear article the requested length, cut to whole millimetres, stands in for
            // the line's own: 1200.7 gives 1200, to be compared with the terminal's L_mm.
            const int L = d->is_flag_lineaire ? longueur : ligne->L_mm;
            // The null test on the indicators comes first, as the next one reads through the
            // pointer. All three sizes must match exactly.
            if (!ligne->indicateurs || !ligne->indicateurs->calculok || ligne->D_mm != propre->D_mm ||
                L != propre->L_mm || ligne->H_mm != propre->H_mm)
                continue;
            propre->CopyFrom(ligne);
            // Written after the copy, because the length of the catalogue line took no part in the
            // match and must not replace the terminal's.
            if (d->is_flag_lineaire) {
                propre->L_mm = longueur;
                propre->LExt_mm = longueur;
            }
            trouve = true;
            break;
        }
        if (!trouve && propre->indicateurs)
            propre->indicateurs->calculok = false;
    }
}
