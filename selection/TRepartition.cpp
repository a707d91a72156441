/*
 * Holds the number of terminals typed for each face of a room and their mounting height, and
 * derives from them the total, the flow per terminal and the positions. Each field has three
 * texts: FTextes is what is displayed, FLus what was last accepted, FAvantSaisie what FLus returns
 * to when an entry is refused. Counts and height are computed from FLus, so a refused entry does
 * not reach the results. Reinitialise sets the pose and length unit the other methods rely on;
 * DebutSaisie goes before the SetTexte calls of an entry.
 */
#include "selection/TRepartition.h"

#include "catalogue/TBaseTerminalLigne.h"
#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "platform/TypedNumber.h"
#include "selection/TEntreesSelection.h"

#include <algorithm>
#include <cmath>

namespace {

using C = ChampRepartition;

constexpr double HAUTEUR_POSE_SOUS_PLAFOND = 0.2; // m below the ceiling by default

int Index(ChampRepartition pChamp)
{
    // The enum value is the position in FTextes, FLus and FAvantSaisie, so the fields must stay
    // numbered from 0 without gaps.
    return static_cast<int>(pChamp);
}

// Outer length and height of a line in metres; a round line is its diameter both ways.
void TaillesExterieures(const TBaseTerminalLigne& pLigne, double& vLongueur, double& vHauteur)
{
    vLongueur = pLigne.LExt_mm / 1000.0;
    vHauteur = pLigne.HExt_mm / 1000.0;
    // Only a diameter above zero replaces the two sizes: 250 mm gives 0.25 both ways, while 0 or a
    // negative value leaves length and height as read.
    if (pLigne.DExt_mm / 1000.0 > 0)
        vLongueur = vHauteur = pLigne.DExt_mm / 1000.0;
}

} // namespace

NumberRule TRepartition::Regle(ChampRepartition pChamp)
{
    NumberRule r;
    // The height must be above zero, whereas a count is a whole number that may be 0. The upper
    // limit of a count is not part of the rule: SetTexte and RefusCompte test it themselves.
    if (pChamp == C::HauteurPose) {
        r.bound = NumberBound::Positive;
        return r;
    }
    r.integer = true;
    r.bound = NumberBound::NonNegative;
    r.decimalsShown = 0;
    return r;
}

QString TRepartition::NomControle(ChampRepartition pChamp)
{
    switch (pChamp) {
    case C::LignesPlafond: return QStringLiteral("edLignesPlafond");
    case C::ColonnesPlafond: return QStringLiteral("edColonnesPlafond");
    case C::ColonnesMurAvant: return QStringLiteral("edColonnesMurAvant");
    case C::ColonnesMurArriere: return QStringLiteral("edColonnesMurArriere");
    case C::ColonnesMurGauche: return QStringLiteral("edColonnesMurGauche");
    case C::ColonnesMurDroit: return QStringLiteral("edColonnesMurDroit");
    case C::LignesSol: return QStringLiteral("edLignesSol");
    case C::ColonnesSol: return QStringLiteral("edColonnesSol");
    case C::HauteurPose: return QStringLiteral("edHauteurPose");
    }
    return {};
}

QStringList TRepartition::CaptionsEnErreur(int pCode)
{
    static const char* const faces[] = {"lbPlafond", "lbMurAvant", "lbMurArriere", "lbMurGauche", "lbMurDroit", "lbSol"};
    if (pCode == DISPOSITION_HAUTEUR_POSE_HORS_LOCAL)
        return {QStringLiteral("lbHauteurPose")};
    if (pCode < 1 || pCode > 12)
        return {};
    // CalculeDisposition gives each face two codes, odd for rows and even for columns, in the
    // order of faces. Code 6 gives (6 - 1) / 2 = 2, the back wall, and columns.
    const bool lignes = pCode % 2 == 1;
    return {QString::fromLatin1(faces[(pCode - 1) / 2]), lignes ? QStringLiteral("lbLignes") : QStringLiteral("lbColonnes")};
}

TMiseEnPageRepartition TRepartition::Reinitialise(int pPose, const TLocal* pLocal, int pUniteLongueur, bool pUniteEnCours,
                                                  bool pSelectionRapide)
{
    FPose = pPose;
    // A refused height is not kept over a new layout: the height it gave back is.
    const QString hauteur = FLus[Index(C::HauteurPose)];
    for (QString& t : FTextes)
        t.clear();
    FTextes[Index(C::HauteurPose)] = hauteur;

    TMiseEnPageRepartition m;
    m.PanneauVisible = !pUniteEnCours && !pSelectionRapide && pPose != 3;

    QString& texte = FTextes[Index(C::HauteurPose)];
    // The kept height was written in the previous unit, so it is converted before FUniteLongueur
    // changes. HauteurPoseNative reads the text in that unit, so the two must change together.
    if (!texte.isEmpty() && pUniteLongueur != FUniteLongueur)
        texte = FormatFixed(ConvertLongueur(StrToFloatSecurise(texte), FUniteLongueur, pUniteLongueur), 2);
    FUniteLongueur = pUniteLongueur;
    // A typed height stays, whichever room is shown: only the pages that change a room's height
    // (or the room shown) empty it.
    if (pLocal && texte.isEmpty())
        texte = FormatFixed(ConvertLongueur(pLocal->Hauteur_Native() - HAUTEUR_POSE_SOUS_PLAFOND, 1, pUniteLongueur), 2);

    auto face = [&m](FaceRepartition f, bool v) { m.FaceVisible[static_cast<int>(f)] = v; };
    // Poses 1, 2 and 4 keep only the walls, the ceiling or the floor, and start with one terminal
    // there. Other poses leave the faces as the layout has them by default and the counts empty.
    switch (pPose) {
    case 1:
        face(FaceRepartition::Plafond, false);
        face(FaceRepartition::Sol, false);
        m.LignesVisible = false;
        m.ColonnesEnNombres = true;
        m.HauteurPoseVisible = true;
        FTextes[Index(C::ColonnesMurAvant)] = QStringLiteral("1");
        break;
    case 2:
        for (FaceRepartition f : {FaceRepartition::MurAvant, FaceRepartition::MurArriere, FaceRepartition::MurGauche,
                                  FaceRepartition::MurDroit, FaceRepartition::Sol})
            face(f, false);
        FTextes[Index(C::LignesPlafond)] = FTextes[Index(C::ColonnesPlafond)] = QStringLiteral("1");
        break;
    case 4:
        for (FaceRepartition f : {FaceRepartition::Plafond, FaceRepartition::MurAvant, FaceRepartition::MurArriere,
                                  FaceRepartition::MurGauche, FaceRepartition::MurDroit})
            face(f, false);
        FTextes[Index(C::LignesSol)] = FTextes[Index(C::ColonnesSol)] = QStringLiteral("1");
        break;
    default:
        break;
    }
    // Makes the new texts the accepted ones too. Without it, Compte would go on counting the
    // terminals of the previous layout.
    Retient();
    return m;
}

void TRepartition::Retient()
{
    // Nine is the number of fields in ChampRepartition; a field added there must be counted here
    // too.
    for (int i = 0; i < 9; ++i)
        FLus[i] = FAvantSaisie[i] = FTextes[i];
}

void TRepartition::ViderHauteurPose()
{
    FTextes[Index(C::HauteurPose)].clear();
    FLus[Index(C::HauteurPose)].clear();
    // The fallback must go as well, or the next refused entry would bring the old height back.
    FAvantSaisie[Index(C::HauteurPose)].clear();
}

QString TRepartition::Texte(ChampRepartition pChamp) const
{
    return FTextes[Index(pChamp)];
}

void TRepartition::SetTexte(ChampRepartition pChamp, const QString& pTexte)
{
    const int i = Index(pChamp);
    FTextes[i] = pTexte;
    // A height read but outside the room is taken as typed: the fit check refuses it with its
    // own reason, and nothing is validated while the field says so.
    NumberRule regle = Regle(pChamp);
    if (pChamp == C::HauteurPose)
        regle.bound = NumberBound::None;
    const QString t = pTexte.trimmed();
    const NumberReading lu = ReadTypedNumber(t, regle);
    // Counts above the limit are refused here, since the rule has no upper bound.
    const bool lisible = lu.Accepted() && (pChamp == C::HauteurPose || lu.value <= COMPTE_MAXI_PAR_CHAMP);
    // An empty field is accepted as empty. A refused text goes back to the value from the start of
    // the entry, not to the last keystroke accepted: starting from 3, typing 12 and then something
    // unreadable gives 3 again.
    FLus[i] = t.isEmpty() || lisible ? pTexte : FAvantSaisie[i];
}

void TRepartition::DebutSaisie(ChampRepartition pChamp)
{
    // Taken from FLus and not from the displayed text, so that a refused entry cannot become the
    // fallback of the next one.
    FAvantSaisie[Index(pChamp)] = FLus[Index(pChamp)];
}

bool TRepartition::FaceDePose(ChampRepartition pChamp) const
{
    // Rows and columns of these faces are multiplied, so a single 0 would remove all the terminals
    // of the pose. Compte uses this answer to raise it to 1. The walls of pose 1 have no such
    // minimum.
    if (FPose == 2)
        return pChamp == C::LignesPlafond || pChamp == C::ColonnesPlafond;
    if (FPose == 4)
        return pChamp == C::LignesSol || pChamp == C::ColonnesSol;
    return false;
}

int TRepartition::Compte(ChampRepartition pChamp) const
{
    if (pChamp == C::HauteurPose)
        return 0;
    // What the field last read: a number too large is refused like one that does not read, never cut
    // down to the most.
    const int n = std::clamp(StrToIntSecurise(FLus[Index(pChamp)].trimmed()), 0, COMPTE_MAXI_PAR_CHAMP);
    // In pose 2, 0 rows and 4 columns count as 1 x 4 = 4 terminals. On a face that is not the
    // pose's own, 0 stays 0.
    return n == 0 && FaceDePose(pChamp) ? 1 : n;
}

QString TRepartition::RefusCompte(ChampRepartition pChamp) const
{
    if (pChamp == C::HauteurPose)
        return QString();
    // Reads the displayed text, because FLus has already gone back to an earlier value when a
    // count is too large. Text that does not read as a count gets no message from here.
    const NumberReading lu = ReadTypedNumber(FTextes[Index(pChamp)], Regle(pChamp));
    if (!lu.Accepted() || lu.value <= COMPTE_MAXI_PAR_CHAMP)
        return QString();
    // Before the tables are loaded the message is empty: the English text stands in.
    const QString motif = MessagesTraduits::lb_comptetropgrand.isEmpty()
                              ? QStringLiteral("At most %d terminals per row: this number is not taken.")
                              : MessagesTraduits::lb_comptetropgrand;
    return Format(motif, {COMPTE_MAXI_PAR_CHAMP});
}

int TRepartition::NombreTotalUnites() const
{
    // Ceiling and floor are grids, rows times columns, while each wall is a single row. A 2 x 3
    // ceiling with 2 terminals on the front wall makes 8.
    const int total = Compte(C::LignesPlafond) * Compte(C::ColonnesPlafond) + Compte(C::ColonnesMurAvant) +
                      Compte(C::ColonnesMurArriere) + Compte(C::ColonnesMurGauche) + Compte(C::ColonnesMurDroit) +
                      Compte(C::LignesSol) * Compte(C::ColonnesSol);
    // At least 1, which also keeps DebitParUnite from dividing by zero.
    return std::max(total, 1);
}

double TRepartition::DebitParUnite(double pDebitTotal, bool pUniteEnCours) const
{
    // With pUniteEnCours the flow is passed on undivided; otherwise 1200 over 8 terminals gives
    // 150 each.
    return pUniteEnCours ? pDebitTotal : pDebitTotal / NombreTotalUnites();
}

double TRepartition::HauteurPoseNative(double pHauteurLocal) const
{
    const double h = ConvertLongueur(StrToFloatSecurise(FLus[Index(C::HauteurPose)].trimmed()), FUniteLongueur, 1);
    // Zero or a value that is not finite means no usable height, and the default below the ceiling
    // applies. Other heights come back unchanged, even outside the room, so that RefusHauteurPose
    // can judge them.
    return h == 0 || !std::isfinite(h) ? pHauteurLocal - HAUTEUR_POSE_SOUS_PLAFOND : h;
}

QString TRepartition::RefusHauteurPose(double pHauteurLocal) const
{
    return TEntreesSelection::RefusHauteurPose(HauteurPoseNative(pHauteurLocal), pHauteurLocal);
}

// Coordinates start from the room's centre: x runs along pL, y along pW, and the floor is at -pH /
// 2. The room's sizes must be in metres like the terminal's. Positions are listed even when
// something does not fit; pErreur then holds the code of the last face found at fault, since later
// faces overwrite earlier ones.
QList<TDisposition> TRepartition::CalculeDisposition(const TBaseTerminalLigne& pLigne, double pL, double pW, double pH,
                                                     int& pErreur) const
{
    pErreur = DISPOSITION_OK;
    QList<TDisposition> liste;
    double ext = 0, extH = 0;
    TaillesExterieures(pLigne, ext, extH);

    const int nP = Compte(C::LignesPlafond), mP = Compte(C::ColonnesPlafond);
    const int nS = Compte(C::LignesSol), mS = Compte(C::ColonnesSol);
    const int murs[4] = {Compte(C::ColonnesMurAvant), Compte(C::ColonnesMurArriere), Compte(C::ColonnesMurGauche),
                         Compte(C::ColonnesMurDroit)};
    const double h = HauteurPoseNative(pH);

    auto ajoute = [&liste](double x, double y, double z, double nx, double ny, double nz) {
        TDisposition d;
        d.FCentre = TPoint3DQuilmo(x, y, z);
        d.FNormale = TNormale3D(nx, ny, nz);
        liste.append(d);
    };

    // With no count at all, poses 1 and 3 still get one terminal, at the room's centre, in line
    // with the minimum of NombreTotalUnites. No fit check is made for it.
    if (nP * mP + murs[0] + murs[1] + murs[2] + murs[3] + nS * mS <= 0) {
        switch (FPose) {
        case 1:
        case 3: ajoute(0, 0, 0, 0, 0, -1); break;
        case 2: ajoute(0, 0, pH / 2, 0, 0, -1); break;
        case 4: ajoute(0, 0, -pH / 2, 0, 0, 1); break;
        default: break;
        }
        return liste;
    }

    if (nP * mP > 0) {
        // Each terminal sits in the middle of an equal cell, so the margin at the walls is half
        // the spacing: 3 columns over 6 m fall at -2, 0 and 2.
        for (int k = 1; k <= nP; ++k)
            for (int j = 1; j <= mP; ++j)
                ajoute(-pL / 2 + pL / (2.0 * mP) * (2 * j - 1), -pW / 2 + pW / (2.0 * nP) * (2 * k - 1), pH / 2, 0, 0, -1);
        // Rows stack along the width and columns along the length. Terminals that exactly fill the
        // room are accepted, and when both directions overflow only the rows are reported.
        if (nP * extH > pW)
            pErreur = 1;
        else if (mP * ext > pL)
            pErreur = 2;
    }

    // Front, back, left, right: one row each at the mounting height.
    const bool horsLocal = !HauteurPoseDansLocal(h, pH);
    for (int w = 0; w < 4; ++w) {
        const int m = murs[w];
        if (m <= 0)
            continue;
        const bool selonX = w < 2; // front and back walls run along the room's length
        const double longueurMur = selonX ? pL : pW;
        for (int j = 1; j <= m; ++j) {
            // m terminals leave m + 1 equal gaps, corners included: 2 on a 6 m wall stand at -1
            // and 1.
            const double t = -longueurMur / 2 + longueurMur / (m + 1.0) * j;
            switch (w) {
            // The mounting height is measured from the floor, hence the shift by -pH / 2.
            case 0: ajoute(t, -pW / 2, -pH / 2 + h, 0, -1, 0); break;
            case 1: ajoute(t, pW / 2, -pH / 2 + h, 0, 1, 0); break;
            case 2: ajoute(-pL / 2, t, -pH / 2 + h, -1, 0, 0); break;
            default: ajoute(pL / 2, t, -pH / 2 + h, 1, 0, 0); break;
            }
        }
        // A height outside the room comes before the size checks. Otherwise the code follows the
        // wall's number w: too many columns on the back wall, w = 1, gives 4 + 2 = 6, which
        // CaptionsEnErreur decodes.
        if (horsLocal)
            pErreur = DISPOSITION_HAUTEUR_POSE_HORS_LOCAL;
        else if (extH > pH)
            pErreur = 3 + 2 * w;
        else if (m * ext > longueurMur)
            pErreur = 4 + 2 * w;
    }

    if (nS * mS > 0) {
        // Spaced like the walls, not like the ceiling: 3 columns over 6 m fall at -1.5, 0 and 1.5,
        // with the same gap at the edges as between terminals.
        for (int k = 1; k <= nS; ++k)
            for (int j = 1; j <= mS; ++j)
                ajoute(-pL / 2 + pL / (mS + 1.0) * j, -pW / 2 + pW / (nS + 1.0) * k, -pH / 2, 0, 0, 1);
        // Same checks as for the ceiling, with the last pair of codes that CaptionsEnErreur knows.
        if (nS * extH > pW)
            pErreur = 11;
        else if (mS * ext > pL)
            pErreur = 12;
    }
    return liste;
}
