/*
 * Changes the flow, size or length of the selected terminals together, or leaves them all as they
 * are. Rafraichit gathers the selected terminals with a known article and the sizes they share in
 * FPossibles; Modifie reads the request against that state, so Rafraichit must run again after a
 * change of selection. Etapes applies the request, first on copies and then, if each copy ends
 * valid, on the terminals themselves. The article's lines serve as shared working space: they are
 * computed for one terminal's inputs and must be read or copied before the next computation.
 */
#include "editing/TModificationUnites.h"

#include "editing/BornesSaisie.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "model/uf_utilit_dimensions.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "platform/TypedNumber.h"
#include "shell/NumberEdit.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

// Without a session the struct keeps its own defaults.
TUnitesSaisie TUnitesSaisie::De(const TSession* pSession)
{
    TUnitesSaisie u;
    if (pSession) {
        u.debit = pSession->UniteDebit();
        u.petiteLongueur = pSession->UnitePetiteLongueur();
    }
    return u;
}

namespace {

// Null when there is no catalogue, no article for the family, or an article of another kind; such
// a terminal is left out of the changes.
TBaseDiffuseur* Article(TBaseTech* pBase, const TUnite* u)
{
    return pBase ? dynamic_cast<TBaseDiffuseur*>(pBase->GetArticleByIdFam(u->IdFam())) : nullptr;
}

// A slot diffuser's line holds its number of slots in H: no height to offer.
bool HEstUnNombreDeFentes(const TBaseDiffuseur* d)
{
    return d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes;
}

// The LH row serves square grids, where both sides are equal, so L alone stands for the pair.
// Applique still checks that both sides match.
int Valeur(const TBaseTerminalLigne* l, RangeeTaille r)
{
    switch (r) {
    case RangeeTaille::Diametre:
        return l->D_mm;
    case RangeeTaille::H:
        return l->H_mm;
    case RangeeTaille::L:
    case RangeeTaille::LH:
        break;
    }
    return l->L_mm;
}

// The text is also the key by which Modifie recognises a choice and reads the size back: 300 mm
// becomes 11.81 in, which is 299.97 mm and rounds to 300. Fewer decimals could land on a
// neighbouring size.
QString TexteTaille(int mm, int unite)
{
    if (unite == 1)
        return FormatInt(mm);
    // Two decimals in inches come back to the same whole millimetre once rounded.
    return FormatFixed(ConvertPetiteLongueur(static_cast<double>(mm), 1, unite), 2);
}

// Whole millimetres from a length in the small-length unit; nothing when no int holds it.
std::optional<int> MillimetresArrondis(double valeur, int unite)
{
    const double mm = std::round(ConvertPetiteLongueur(valeur, unite, 1));
    // The negated test also rejects NaN, and the range is checked before the cast because
    // converting a double that no int holds is undefined. An entry of 0.01 in is 0.254 mm, rounds
    // to 0 and is rejected.
    if (!(mm >= 1 && mm <= std::numeric_limits<int>::max()))
        return std::nullopt;
    return static_cast<int>(mm);
}

// The request in native units, every field read and checked.
struct Valeurs
{
    // An empty optional means the user asked for no change of that value, which is different from
    // asking for 0.
    std::optional<double> debit;
    std::array<std::optional<int>, NOMBRE_RANGEES_TAILLE> tailles;
    std::optional<int> longueur;
};

// Settings are numbered from 1, so 0 and anything past the last row fail.
bool ConfigFentesDansLaMatrice(const TBaseTech& base, int numConfig)
{
    return base.Matrice && numConfig >= 1 && numConfig <= base.Matrice->lignes.Count();
}

// Applies one request to one terminal at a time, as steps in a fixed order: flow, diameter, L, H,
// square side, length. Each step starts from what the previous one left. Only references to the
// catalogue and the values are kept, so both must outlive this object.
class Etapes
{
public:
    Etapes(TBaseTech& base, const Valeurs& v) : FBase(base), FValeurs(v) {}

    // False when a line could not be applied as the recalculation at opening applies it.
    bool Applique(TUnite* t)
    {
        TBaseDiffuseur* d = Article(&FBase, t);
        if (!d)
            return true;
        // Cleared for each terminal, since one object serves the whole selection and an earlier
        // failure must not count against the next.
        FEchec = false;
        // A working copy of the inputs that gathers the new flow and length. It reaches the
        // terminal only through AppliqueLigne, together with a line computed from it, so inputs
        // and results stay in step.
        THypotheseCalcul hyp = t->Hypotheses();
        // AppliqueLigne copies into this same object, so the steps below compare with the size the
        // previous step left.
        TBaseTerminalLigne* ligne = t->TerminalLigne();

        if (FValeurs.debit && !IsZeroMilli(t->Hypotheses().pDebit - *FValeurs.debit)) {
            hyp.pDebit = *FValeurs.debit;
            d->CalculeIndicateurs(hyp, true);
            // For an article that is not linear the 0 merely lets the test pass; its lines carry
            // their own lengths. A linear length that no int holds skips the step.
            const std::optional<int> longueur = d->is_flag_lineaire ? LongueurEntiere(hyp.pLongueur_mm) : 0;
            if (longueur) {
                // Saved before the loop because the first line applied overwrites the values being
                // compared.
                const int D = ligne->D_mm, L = ligne->L_mm, H = ligne->H_mm;
                for (int i = 0; i < d->lignes.Count(); ++i) {
                    const TBaseTerminalLigne* c = d->lignes.Items(i);
                    const int Lc = d->is_flag_lineaire ? *longueur : c->L_mm;
                    if (c->D_mm == D && Lc == L && c->H_mm == H && AppliqueLigne(t, d, i, hyp) && d->is_flag_lineaire) {
                        // The copy brought in the catalogue line's length, so the made-to-length
                        // value is put back.
                        ligne->L_mm = *longueur;
                        ligne->LExt_mm = *longueur;
                    }
                }
            }
        }
        if (const auto& v = FValeurs.tailles[static_cast<int>(RangeeTaille::Diametre)]; v && ligne->D_mm != *v) {
            // Computed again in each step, because the flow may have changed since and the group
            // results of a slot diffuser are written on these same lines.
            d->CalculeIndicateurs(hyp, true);
            // SetNouvellesDimensions takes metres, so 250 mm is passed as 0.25. The unused shape
            // is passed as 0: length and height here, the diameter in the rectangular steps.
            if (const TBaseTerminalLigne* a = AppliqueSi(t, d, hyp, [&](const TBaseTerminalLigne* c) { return c->D_mm == *v; }))
                SetNouvellesDimensions(t, 0, 0, a->DExt_mm / 1000.0);
        }
        // Keeps the height and changes the length alone. H is read beforehand because applying a
        // line rewrites it.
        if (const auto& v = FValeurs.tailles[static_cast<int>(RangeeTaille::L)]; v && ligne->L_mm != *v) {
            const int H = ligne->H_mm;
            d->CalculeIndicateurs(hyp, true);
            if (const TBaseTerminalLigne* a = AppliqueSi(t, d, hyp, [&](const TBaseTerminalLigne* c) { return c->L_mm == *v && c->H_mm == H; }))
                SetNouvellesDimensions(t, a->LExt_mm / 1000.0, a->HExt_mm / 1000.0, 0);
        }
        // Runs after the L step and reads the length it left. From 300 x 200, asking for 400 and
        // 300 goes through 400 x 200 and then 400 x 300.
        if (const auto& v = FValeurs.tailles[static_cast<int>(RangeeTaille::H)]; v && ligne->H_mm != *v) {
            const int L = ligne->L_mm;
            d->CalculeIndicateurs(hyp, true);
            if (const TBaseTerminalLigne* a = AppliqueSi(t, d, hyp, [&](const TBaseTerminalLigne* c) { return c->L_mm == L && c->H_mm == *v; }))
                SetNouvellesDimensions(t, a->LExt_mm / 1000.0, a->HExt_mm / 1000.0, 0);
        }
        if (const auto& v = FValeurs.tailles[static_cast<int>(RangeeTaille::LH)]; v && ligne->L_mm != *v) {
            d->CalculeIndicateurs(hyp, true);
            if (const TBaseTerminalLigne* a = AppliqueSi(t, d, hyp, [&](const TBaseTerminalLigne* c) { return c->L_mm == *v && c->H_mm == *v; }))
                SetNouvellesDimensions(t, a->LExt_mm / 1000.0, a->HExt_mm / 1000.0, 0);
        }
        // Linear articles only get here with a length when the whole selection is linear. The
        // catalogue line is chosen by H alone, then the typed length is written over the one it
        // brought.
        if (FValeurs.longueur && !IsZeroMilli(t->Hypotheses().pLongueur_mm - *FValeurs.longueur)) {
            const int n = *FValeurs.longueur;
            const int H = ligne->H_mm;
            hyp.pLongueur_mm = n;
            d->CalculeIndicateurs(hyp, true);
            if (const TBaseTerminalLigne* a = AppliqueSi(t, d, hyp, [&](const TBaseTerminalLigne* c) { return c->H_mm == H; })) {
                ligne->L_mm = n;
                ligne->LExt_mm = n;
                SetNouvellesDimensions(t, n / 1000.0, a->HExt_mm / 1000.0, 0);
            }
        }
        return !FEchec;
    }

private:
    // Cuts the fraction, so 1200.7 gives 1200. The negated test also catches NaN before the cast.
    static std::optional<int> LongueurEntiere(double mm)
    {
        const double l = std::trunc(mm);
        if (!(l >= std::numeric_limits<int>::min() && l <= std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(l);
    }

    // Applies, in the catalogue's order, every line that matches; the last one applied, or null.
    template <class Critere>
    const TBaseTerminalLigne* AppliqueSi(TUnite* t, TBaseDiffuseur* d, const THypotheseCalcul& hyp, Critere critere)
    {
        // Stays null when no line matches, and the caller then leaves the dimensions alone. Later
        // matches overwrite earlier ones, so the last matching line decides.
        const TBaseTerminalLigne* applique = nullptr;
        for (int i = 0; i < d->lignes.Count(); ++i)
            if (critere(d->lignes.Items(i)) && AppliqueLigne(t, d, i, hyp))
                applique = d->lignes.Items(i);
        return applique;
    }

    // The line computation resets a slot diffuser's group results: they are computed again for the
    // terminal's setting before the line is copied, as when the project is opened.
    bool AppliqueLigne(TUnite* t, TBaseDiffuseur* d, int index, const THypotheseCalcul& hyp)
    {
        if (d->IsAkPartiels() && !d->is_diffuseur_fentes_reglables)
            FBase.CalculePorteeEtLwDiffuseurReglableWall(d, index + 1, hyp);
        else if (d->IsAkPartiels() || d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes) {
            // Checked before anything is written, so a setting absent from the matrix leaves this
            // terminal's line and inputs as they were and marks the failure for Applique to
            // report.
            if (!ConfigFentesDansLaMatrice(FBase, t->NumConfigFentesReglables())) {
                FEchec = true;
                return false;
            }
            FBase.CalculePorteeEtLwDiffuseurReglable(d, index + 1, t->NumConfigFentesReglables(), hyp);
        }
        t->TerminalLigne()->CopyFrom(d->lignes.Items(index));
        t->SetHypotheses(hyp);
        return true;
    }

    TBaseTech& FBase;
    const Valeurs& FValeurs;
    bool FEchec = false;
};

// A line counts as valid only with results whose calculation succeeded; this is the condition each
// copy must meet before the real terminals are touched.
bool LigneValide(const TUnite* t)
{
    const TBaseTerminalLigne* l = t->TerminalLigne();
    return l && l->indicateurs && l->indicateurs->calculok;
}

} // namespace

// Works in two passes over the selection: the first decides which rows make sense for all the
// terminals, the second keeps the sizes common to all of them.
void TModificationUnites::Rafraichit(TLocal* pLocal, TBaseTech* pBase, TUnitesSaisie pUnites)
{
    // Emptied first, so a null room or an empty selection leaves no terminal of an earlier call
    // behind.
    FPossibles = TModificationsPossibles{};
    if (!pLocal)
        return;
    // In row order: diameter, L, H, square side. A flag can only go down, so one terminal that
    // does not suit a row hides it for the whole selection.
    bool drapeau[NOMBRE_RANGEES_TAILLE] = {true, true, true, true};
    bool lineaire = true;
    std::vector<TBaseDiffuseur*> articles;
    for (TUnite* t : pLocal->ListeUnites()) {
        if (!t->Selected())
            continue;
        TBaseDiffuseur* a = Article(pBase, t);
        if (!a)
            continue;
        // unites and articles grow together, so index k names the same terminal in both.
        FPossibles.unites.push_back(t);
        articles.push_back(a);
        const TBaseTerminalLigne* l = t->TerminalLigne();
        if (l->D_mm == 0)
            drapeau[0] = false;
        if (l->L_mm == 0)
            drapeau[1] = false;
        if (l->H_mm == 0 || HEstUnNombreDeFentes(a))
            drapeau[2] = false;
        if (a->is_flag_lineaire)
            drapeau[1] = drapeau[2] = false;
        else
            lineaire = false;
        // A square grid is resized by its single side, which replaces the L and H rows. Any other
        // terminal, linear ones included, hides the square row.
        if (a->isGrilleCarree() && !a->is_flag_lineaire)
            drapeau[1] = drapeau[2] = false;
        else
            drapeau[3] = false;
    }
    FPossibles.nombre = static_cast<int>(FPossibles.unites.size());
    FPossibles.tousSelectionnes = FPossibles.nombre == pLocal->ListeUnites().Count();
    // Leaves before the flags are set: lineaire is still true with nothing selected and would
    // offer a length for no terminal.
    if (FPossibles.nombre == 0)
        return;
    FPossibles.debit = true;
    FPossibles.longueurLineaire = lineaire;

    // Each terminal's lines are computed once for every row; a row keeps the values all share.
    std::array<std::vector<int>, NOMBRE_RANGEES_TAILLE> communes;
    for (std::size_t k = 0; k < FPossibles.unites.size(); ++k) {
        TBaseDiffuseur* a = articles[k];
        // Done even when two terminals share an article, since the lines that calculate correctly
        // depend on the terminal's own inputs.
        a->CalculeIndicateurs(FPossibles.unites[k]->Hypotheses(), true);
        for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r) {
            if (!drapeau[r])
                continue;
            std::vector<int> valeurs;
            for (const TBaseTerminalLigne* c : a->lignes)
                if (c->indicateurs && c->indicateurs->calculok)
                    valeurs.push_back(Valeur(c, static_cast<RangeeTaille>(r)));
            // Several lines may share a length and differ in height, hence the removal of
            // duplicates; set_intersection needs both lists sorted.
            std::sort(valeurs.begin(), valeurs.end());
            valeurs.erase(std::unique(valeurs.begin(), valeurs.end()), valeurs.end());
            // The first terminal gives the starting list and each later one narrows it: 200, 250,
            // 315 with 250, 315, 400 leaves 250, 315. Starting from an empty list would leave
            // nothing.
            if (k == 0)
                communes[r] = std::move(valeurs);
            else {
                std::vector<int> garde;
                std::set_intersection(communes[r].begin(), communes[r].end(), valeurs.begin(), valeurs.end(),
                                      std::back_inserter(garde));
                communes[r] = std::move(garde);
            }
        }
    }
    for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r) {
        TRangeeTailles& rangee = FPossibles.tailles[r];
        rangee.visible = drapeau[r];
        if (!rangee.visible)
            continue;
        rangee.valeurs_mm = std::move(communes[r]);
        // Texts and values are filled in the same order, so one index serves both.
        for (int mm : rangee.valeurs_mm)
            rangee.textes << TexteTaille(mm, pUnites.petiteLongueur);
    }
}

// Modifie reads the typed flow with this same rule, so a field using it accepts and refuses the
// same texts.
NumberRule TModificationUnites::RegleDebit(TUnitesSaisie pUnites)
{
    return AvecBornes(NumberRule{false, NumberBound::Positive, DecimalesDebit(pUnites.debit)}, GrandeurBornee::Debit,
                      pUnites.debit);
}

// Goes through reading, trial and application in that order, and each stage can end the call
// before a terminal has changed. The status tells the caller which stage ended it.
TResultatModification TModificationUnites::Modifie(const TDemandeModification& pDemande, TLocal* pLocal,
                                                   TBaseTech* pBase, TUnitesSaisie pUnites, TDateTime pMaintenant)
{
    TResultatModification resultat;
    // Only terminals still in the room are changed.
    std::vector<TUnite*> unites;
    // IndexOf looks up the pointer without following it, so a terminal deleted since the last
    // Rafraichit is dropped here without being read.
    if (pLocal && pBase)
        for (TUnite* t : FPossibles.unites)
            if (pLocal->ListeUnites().IndexOf(t) >= 0)
                unites.push_back(t);
    if (unites.empty())
        return resultat;

    // Every typed value is read before anything is tried: a text that is not a positive number is
    // refused with its field, never taken as 0.
    Valeurs v;
    const NumberRule regle{false, NumberBound::Positive, 2};
    // A blank field asks for no change and is not an error.
    if (!pDemande.debit.trimmed().isEmpty()) {
        const NumberRule regleDebit = RegleDebit(pUnites);
        const NumberReading lu = ReadTypedNumber(pDemande.debit, regleDebit);
        if (lu.Accepted())
            v.debit = ConvertDebit(lu.value, pUnites.debit, UNITE_DEBIT_NATIVE);
        else
            resultat.refus[ChampModification::Debit] = NumberVerdictText(lu.verdict, regleDebit);
    }
    if (FPossibles.longueurLineaire && !pDemande.longueurLineaire.trimmed().isEmpty()) {
        const NumberReading lu = ReadTypedNumber(pDemande.longueurLineaire, regle);
        if (lu.Accepted()) {
            // A positive number can still round to less than 1 mm, which is refused as not
            // positive.
            v.longueur = MillimetresArrondis(lu.value, pUnites.petiteLongueur);
            if (!v.longueur)
                resultat.refus[ChampModification::LongueurLineaire] = NumberVerdictText(NumberVerdict::NotPositive);
        } else
            resultat.refus[ChampModification::LongueurLineaire] = NumberVerdictText(lu.verdict);
    }
    // Tested after both fields are read, so the user sees all the refusals at once.
    if (!resultat.refus.empty()) {
        resultat.statut = StatutModification::SaisieRefusee;
        return resultat;
    }
    // A size counts only when it is one the row offers.
    for (int r = 0; r < NOMBRE_RANGEES_TAILLE; ++r) {
        const TRangeeTailles& rangee = FPossibles.tailles[r];
        // The match is on the exact text shown. A blank or unknown text gives -1 and counts as no
        // request, without a refusal.
        const int i = rangee.visible ? rangee.textes.indexOf(pDemande.tailles[r]) : -1;
        if (i < 0)
            continue;
        const NumberReading lu = ReadTypedNumber(rangee.textes[i], regle);
        if (lu.Accepted())
            v.tailles[r] = MillimetresArrondis(lu.value, pUnites.petiteLongueur);
    }

    // Pass 1 on copies: nothing changes unless every terminal keeps a valid line.
    bool ok = true;
    {
        Etapes etapes(*pBase, v);
        for (TUnite* t : unites) {
            auto copie = std::make_unique<TUnite>(nullptr);
            copie->Assign(t, false);
            // Applique stands first in the condition so that each copy is tried even after an
            // earlier one has failed.
            ok = etapes.Applique(copie.get()) && LigneValide(copie.get()) && ok;
        }
    }
    if (!ok) {
        resultat.statut = StatutModification::Refusee;
        return resultat;
    }
    const bool demande = v.debit || v.longueur ||
                         std::any_of(v.tailles.begin(), v.tailles.end(), [](const auto& t) { return t.has_value(); });
    // Comes after the trial, so a selection holding an invalid line is reported as refused even
    // when nothing was asked.
    if (!demande) {
        resultat.statut = StatutModification::RienDemande;
        return resultat;
    }
    // Repeats on the terminals the steps that just succeeded on their copies, with the same values
    // and order, which is why the result is not tested again.
    Etapes etapes(*pBase, v);
    for (TUnite* t : unites)
        etapes.Applique(t);
    if (TBatiment* b = pLocal->Pere())
        if (TProjet* p = b->Pere())
            p->SetDateModification(pMaintenant);
    // A new flow or size changes which lines calculate correctly, so the offered sizes have to be
    // worked out again.
    Rafraichit(pLocal, pBase, pUnites);
    resultat.statut = StatutModification::Appliquee;
    return resultat;
}
