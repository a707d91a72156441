/*
 * Turns a room, its units and a sound spectrum into the texts and flags the placement banner
 * displays. Most methods read the model and return a small record, with quantities written in the
 * units of the current session, or in default units when there is none. Milieu decides which panel
 * the middle of the banner shows. Duplique and PrepareOptions are the two that write: one adds a
 * unit to the room, the other fills the selection from a unit.
 */
#include "editing/TBandeauPlacement.h"

#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSelection.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "model/u_units_affichage.h"
#include "model/uf_utilit_acoustique.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "translation/TTranslation.h"

#include <cmath>

namespace {

int UniteDebit()
{
    return SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE;
}

QString Debit0(double v)
{
    return FormatDebit(v, UniteDebit());
}

QString Mm(int mm)
{
    // The source unit is 1; with no session the target is 1 as well, so the number keeps its
    // value.
    const int unite = SessionCourante ? SessionCourante->UnitePetiteLongueur() : 1;
    return Format(QStringLiteral("%d"), {ConvertPetiteLongueur(double(mm), 1, unite)});
}

} // namespace

TDebitsBandeau TBandeauPlacement::Debits(const TLocal* pLocal)
{
    TDebitsBandeau d;
    if (!pLocal)
        return d;
    d.Defaut[gdExtraction] = Debit0(pLocal->DebitExtraction());
    d.Defaut[gdSoufflage] = Debit0(pLocal->DebitSoufflage());
    d.Defaut[gdTransfert] = Debit0(pLocal->DebitTransfert());
    const int u = UniteDebit();
    // The three availability calls need a variable for the remaining flow, but its value is not
    // used here: their yes or no decides the colour, and a no turns the placed flow red.
    double reste = 0.0;
    d.Pose[gdSoufflage] = Debit0(ConvertDebit(pLocal->GetDebitSoufflagePoseTotal(), UNITE_DEBIT_NATIVE, u));
    d.PoseEnRouge[gdSoufflage] = !pLocal->GetDebitSoufflageDisponible(reste);
    d.Pose[gdExtraction] = Debit0(ConvertDebit(pLocal->GetDebitReprisePoseTotal(), UNITE_DEBIT_NATIVE, u));
    d.PoseEnRouge[gdExtraction] = !pLocal->GetDebitRepriseDisponible(reste);
    d.Pose[gdTransfert] = Debit0(ConvertDebit(pLocal->GetDebitTransfertPoseTotal(), UNITE_DEBIT_NATIVE, u));
    d.PoseEnRouge[gdTransfert] = !pLocal->GetDebitTransfertDisponible(reste);
    return d;
}

TNiveauBandeau TBandeauPlacement::Niveau(const TLocal* pLocal, const TBaseSpectreOctave& pSpectre)
{
    TNiveauBandeau n;
    // Global is set before the early return, so a caller gets the A-weighted sum even for a null
    // room or one with no units; Texte and Rouge then keep their initial values.
    n.Global = SommeNiveauxDb(PondereOctavesA(pSpectre));
    if (!pLocal || pLocal->ListeUnites().Count() == 0)
        return n;
    const bool defini = std::isfinite(n.Global);
    // A level that is not finite counts as red and is written as a dash. Otherwise the unrounded
    // level is compared, strictly: with a limit of 35, 35 is not red and 35.2 is.
    n.Rouge = !defini || n.Global > pLocal->NrdbA();
    n.Texte = defini ? QStringLiteral("%1 dB(A)").arg(FloatToStrArrondi(0, n.Global)) : QStringLiteral("-");
    return n;
}

TOctavesBandeau TBandeauPlacement::Octaves(const TLocal* pLocal, const TBaseSpectreOctave& pSpectre)
{
    TOctavesBandeau o;
    const TBaseSpectreOctave a = PondereOctavesA(pSpectre);
    const double g = SommeNiveauxDb(a);
    o.Disponible = std::isfinite(g);
    o.Titre = o.Disponible ? MessagesTraduits::lb_acousticDisponible : MessagesTraduits::lb_acousticIndisponible;
    o.TitreItalique = !o.Disponible;
    for (int b = 1; b <= 8; ++b) {
        // The spectrum is numbered from 1 and the banner's arrays from 0, hence b - 1.
        o.Db[b - 1] = FloatToStrArrondi(0, pSpectre[b]);
        o.DbA[b - 1] = FloatToStrArrondi(0, a[b]);
    }
    o.Global = FloatToStrArrondi(0, g);
    // Asking Niveau keeps both displays in agreement: the total here can be red only when the room
    // has units.
    o.GlobalRouge = Niveau(pLocal, pSpectre).Rouge;
    return o;
}

QString TBandeauPlacement::NomFamille(const TUnite& pUnite, const TBaseTech* pBase)
{
    const TBaseArticle* a = pBase ? pBase->GetArticleByIdFam(pUnite.IdFam()) : nullptr;
    // A missing base and a family the base does not know both give the label for other families.
    return a ? GetLibelleFamille(a->id_fam) : MessagesTraduits::lb_Autre;
}

bool TBandeauPlacement::ActionPossible(const TUnite* pUnite, const TBaseTech* pBase)
{
    // Uses the same lookup as NomFamille, so a unit listed under the other families allows no
    // action.
    return pUnite && pBase && pBase->GetArticleByIdFam(pUnite->IdFam());
}

TUniteBandeau TBandeauPlacement::Unite(const TUnite& pUnite, const TBaseTech* pBase)
{
    TUniteBandeau r;
    r.NomFamille = NomFamille(pUnite, pBase);
    if (const TBaseTerminalLigne* l = pUnite.TerminalLigne()) {
        // Slots are tested before the diameter, so a unit with adjustable slots takes this form
        // even if its line has a D_mm. Here Diametre carries the slot count, as LibelleD tells the
        // reader, and the height comes from HExt_mm because H_mm is taken by the count.
        if (pUnite.NombreFentesReglables() > 0) {
            r.Forme = TFormeDimensions::Fentes;
            r.LibelleD = MessagesTraduits::lb_nbfentes;
            r.Hauteur = Mm(l->HExt_mm);
            // The line's H holds the number of slots: a count, never converted.
            r.Diametre = Format(QStringLiteral("%d"), {l->H_mm});
        } else if (l->D_mm > 0) {
            r.Forme = TFormeDimensions::Circulaire;
            r.LibelleD = MessagesTraduits::lb_diametre;
            r.Diametre = Mm(l->D_mm);
        } else {
            // Neither slots nor a diameter: Forme and LibelleD keep their initial values and only
            // the height is filled. A unit with no line leaves all the dimensions as they were.
            r.Hauteur = Mm(l->H_mm);
        }
        r.Longueur = Mm(l->L_mm);
    }
    const THypotheseCalcul& h = pUnite.Hypotheses();
    QString genre;
    switch (h.psens_air) {
    case 1: genre = MessagesTraduits::lb_soufflage; break;
    case 4: genre = MessagesTraduits::lb_transfert; break;
    case 5: genre = MessagesTraduits::lb_apport; break;
    case 6: genre = MessagesTraduits::lb_rejet; break;
    case 8: genre = MessagesTraduits::lb_reprise_et_soufflage; break;
    // Any other code reads as an extraction; 2 or 7, for instance, ends here.
    default: genre = MessagesTraduits::lb_reprise; break;
    }
    const int u = UniteDebit();
    r.Debit = Format(QStringLiteral("%s %s = %s %s"), {MessagesTraduits::lb_debit, genre,
                                                        FormatDebit(ConvertDebit(h.pDebit, UNITE_DEBIT_NATIVE, u), u),
                                                        LibelleDebit(u)});
    QString pose;
    switch (h.ppose) {
    case 1: pose = MessagesTraduits::lb_pose_mur; break;
    case 2: pose = MessagesTraduits::lb_pose_plafond; break;
    case 3: pose = MessagesTraduits::lb_pose_conduit; break;
    case 4: pose = MessagesTraduits::lb_pose_sol; break;
    // An unlisted code leaves pose empty, and the test below then leaves r.Pose untouched instead
    // of writing a label with no value.
    default: break;
    }
    if (!pose.isEmpty())
        r.Pose = MessagesTraduits::LibelleValeur(MessagesTraduits::lb_pose, pose);
    return r;
}

QString TBandeauPlacement::PositionOreille(const TLocal& pLocal)
{
    const int u = SessionCourante ? SessionCourante->UniteLongueur() : 1;
    const TPoint3DQuilmo& o = pLocal.Oreille();
    return Format(QStringLiteral("X = %.2f - Y = %.2f - Z = %.2f"),
                  {ConvertLongueur(o.X, 1, u), ConvertLongueur(o.Y, 1, u), ConvertLongueur(o.Z, 1, u)});
}

TMilieuBandeau TBandeauPlacement::Milieu(const TLocal* pLocal, bool pOreille, const TUnite* pUniteMontree)
{
    // The order sets the priority: the ear hides a unit that is also selected for display, and a
    // displayed unit hides the list of terminals. The empty panel is left for a null room or one
    // without units.
    if (pOreille)
        return TMilieuBandeau::Oreille;
    if (pUniteMontree)
        return TMilieuBandeau::Unite;
    if (pLocal && pLocal->ListeUnites().Count() > 0)
        return TMilieuBandeau::ListeTerminaux;
    return TMilieuBandeau::Vide;
}

TUnite* TBandeauPlacement::Duplique(TUnite& pSource)
{
    TLocal* local = pSource.Pere();
    if (!local)
        return nullptr;
    // The copy is in the room's list before Assign fills it, so the caller receives a unit that
    // already belongs to the room and must not add it again. A source without a room returns null
    // above, before anything is allocated.
    auto* copie = new TUnite(local);
    local->ListeUnites().Add(copie);
    copie->Assign(&pSource, false);
    return copie;
}

void TBandeauPlacement::PrepareOptions(TUnite& pUnite, TSelection& pSelection)
{
    // The list is emptied first so that the unit's family is the only one left from an earlier
    // selection. Fields not set here keep their values.
    pSelection.FListeIdFam.clear();
    pSelection.FListeIdFam.append(pUnite.IdFam());
    pSelection.FHypotheses = pUnite.Hypotheses();
    pSelection.FPhoto = pUnite.Photo();
    pSelection.No_Config_Fentes_Reglables = pUnite.NumConfigFentesReglables();
    // Records which unit the selection was filled from.
    pSelection.NumUniteEnCours = pUnite.NumUnite();
}
