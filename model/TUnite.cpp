/*
 * Models a terminal in a room: its position, box, normal and rotation, its sound level at the ear,
 * its options and its XML form. Coordinates are centred on the room, so each face is a plane half
 * a dimension away from zero; closeness to these planes decides the normal, whether the terminal
 * may be rotated and the Coanda effect. Normale3D is more than a getter: it can change the stored
 * normal, sizes and rotation, so call it before reading the sizes. The catalogue, table lines and
 * current country come from global pointers that may be null.
 */
#include "model/TUnite.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TLocal_Unites.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite_Xml.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_geometrie.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

TUnite* UniteCourante = nullptr;

using namespace UnitesAffichage;

namespace {

// Room faces: 1 ceiling Z = +H/2, 2 floor Z = -H/2, 3 X = -L/2, 4 X = +L/2, 5 Y = -W/2, 6 Y = +W/2.
struct Face
{
    int axe;      // 0 X, 1 Y, 2 Z
    double signe; // side of the plane
};
// Entry 0 is a filler, so that the index is the face number itself.
constexpr Face kFaces[7] = {{0, 0}, {2, +1}, {2, -1}, {0, -1}, {0, +1}, {1, -1}, {1, +1}};

double Composante(const TMyPoint3D& p, int axe)
{
    return axe == 0 ? p.X : (axe == 1 ? p.Y : p.Z);
}

double& Composante(TMyPoint3D& p, int axe)
{
    return axe == 0 ? p.X : (axe == 1 ? p.Y : p.Z);
}

// Distance of a coordinate to the plane of face f of the room.
double DistancePlan(const TLocal* local, const TMyPoint3D& c, int f)
{
    const double demi[3] = {local->Longueur_Native() / 2.0, local->Largeur_Native() / 2.0,
                            local->Hauteur_Native() / 2.0};
    const Face& face = kFaces[f];
    // Signed result: in a room 2.5 high the floor is face 2 at -1.25, and a centre at Z = -1 gives
    // -1 + 1.25 = 0.25, while the ceiling gives -1 - 1.25 = -2.25. Callers that want a plain
    // distance take the absolute value.
    return Composante(c, face.axe) - face.signe * demi[face.axe];
}

// The centre lies on face f: closer than 1 mm to its plane. A coordinate that is not a number
// (a terminal not placed yet) lies on no face.
bool SurFace(const TLocal* local, const TMyPoint3D& c, int f)
{
    const double d = DistancePlan(local, c, f);
    return !std::isnan(d) && IsZeroMilli(d);
}

// Inward direction of face f.
TNormale3D DirectionInterieure(int f)
{
    TNormale3D n(0, 0, 0);
    // The ceiling has sign +1, so its inward normal is (0, 0, -1).
    Composante(n, kFaces[f].axe) = -kFaces[f].signe;
    return n;
}

// Axis along which a normal lies (a component within 0.001 of +1 or -1); -1 for none, and for a
// normal with a component that is not a number (a damaged file), which points nowhere.
int AxeDe(const TNormale3D& n)
{
    if (std::isnan(n.X) || std::isnan(n.Y) || std::isnan(n.Z))
        return -1;
    if (n.IsDirectionLeft() || n.IsDirectionRight())
        return 0;
    if (n.IsDirectionFront() || n.IsDirectionBack())
        return 1;
    if (n.IsDirectionTop() || n.IsDirectionBottom())
        return 2;
    return -1;
}

// The normal lies along the face's axis, pointing the face's inward (signe -1) or outward way.
bool EstDirection(const TNormale3D& n, int axe, double sens)
{
    return AxeDe(n) >= 0 && IsZeroMilli(Composante(n, axe) - sens);
}

// Mountings that keep their own normal on a face: ceiling wall and floor; floor wall and ceiling;
// walls ceiling and floor.
bool PoseGardeNormale(int face, int pose)
{
    if (face == 1)
        return pose == 1 || pose == 4;
    if (face == 2)
        return pose == 1 || pose == 2;
    return pose == 2 || pose == 4;
}

void AjouteAngle(double& angle, double increment)
{
    // One subtraction is enough for a start below 360 and steps of 90: 300 + 90 = 390 becomes 30.
    angle += increment;
    if (angle >= 360.0)
        angle -= 360.0;
}

// Appends, for each run of table lines of the article, the project's first default option of the
// line's characteristic.
void ChoisitOptions(const TObjectList<TLigneKmat>& table, const QString& numArticle,
                    const TObjectList<TStructureOption>& defauts, TObjectList<TStructureOption>& resultat)
{
    QString dernier;
    for (const TLigneKmat* ligne : table) {
        // Only the last characteristic added is remembered, and lines of other articles do not
        // break a run. With defaults for A and B, lines A, A, B, A give options A, B, A.
        if (ligne->Num_Arti != numArticle || ligne->Num_Carac == dernier)
            continue;
        for (const TStructureOption* d : defauts)
            if (d->NUM_CARAC == ligne->Num_Carac) {
                auto option = std::make_unique<TStructureOption>();
                option->Assign(d);
                resultat.Add(std::move(option));
                // Set only when a default was found, so a characteristic without one is looked up
                // again on its next line and still adds nothing.
                dernier = ligne->Num_Carac;
                break;
            }
    }
}

TProjet* ProjetDe(const TLocal* local)
{
    // The chain is room, building, project; a room outside a building has no project.
    if (!local || !local->Pere())
        return nullptr;
    return local->Pere()->Pere();
}

} // namespace

// Sound pressure per octave band from sound power: Lp = Lw + 10 log10(Q / (4 pi r²) + 4 / R), with
// the room constant R = S alpha / (1 - alpha). For S = 100, alpha = 0.2, Q = 2 and r = 2, R is 25
// and the sum is 0.040 + 0.160 = 0.200, so each band drops by about 7.0 dB. Bands are numbered 1
// to 8; index 0 is not computed.
TBaseSpectreOctave PressionAcoustiqueDepuisPuissance(const TBaseSpectreOctave& Lw, double r, double S, double alpha,
                                                      double Q)
{
    TBaseSpectreOctave resultat{};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A room without absorption has no finite reverberant field; a coefficient above 1 or a
    // missing value means nothing: no level rather than a made-up one.
    if (std::isnan(alpha) || alpha <= 0.0 || alpha > 1.0 || !(S > 0.0) || std::isnan(r) || std::isnan(Q)) {
        for (int b = 1; b <= 8; ++b)
            resultat[static_cast<size_t>(b)] = nan;
        return resultat;
    }
    // Fully absorbent room: no reverberant field.
    const double reverbere = alpha >= 1.0 ? 0.0 : 4.0 / (S * alpha / (1.0 - alpha));
    // Closer than 1 mm the direct term would grow without bound, so only the reverberant field is
    // kept.
    const double terme = std::fabs(r) < 0.001 ? reverbere : Q / (4.0 * std::numbers::pi * r * r) + reverbere;
    // The term is zero when a fully absorbent room meets a distance near zero; the logarithm would
    // then be minus infinity, so the bands become NaN.
    const double correction = (terme > 0.0 && std::isfinite(terme)) ? 10.0 * std::log10(terme) : nan;
    for (int b = 1; b <= 8; ++b) {
        const auto i = static_cast<size_t>(b);
        resultat[i] = Lw[i] + correction;
    }
    return resultat;
}

TUnite::TUnite(TLocal* pPere)
    : FPere(pPere), FTerminalLigne(std::make_unique<TBaseTerminalLigne>()), FHypotheses(InitHypotheseCalcul())
{
    // The number is drawn through FPere, which the initialiser list has already set.
    FNumUnite = NouveauNumUnite();
    FCentre.Init();
    // A zero normal lies along no axis, so the first face the terminal is found on sets its
    // direction without turning the box.
    FNormale.SetNormale3D(0, 0, 0);
}

TUnite::~TUnite() = default;

int TUnite::NouveauNumUnite() const
{
    TProjet* projet = ProjetDe(FPere);
    // A unit without a project gets 1, so numbers are distinct only within a project's own
    // numbering.
    return projet ? projet->NouveauNumUnite() : 1;
}

// Copies everything but the room and the unit number, which stay those of the target. Options and
// accessories are cloned, so the two units share none of them. The source is not const because
// reading its normal can update it.
void TUnite::Assign(TUnite* pSource, bool pGarderCoordonnees)
{
    if (!pSource || pSource == this)
        return;
    FIdFam = pSource->FIdFam;
    FTerminalLigne->CopyFrom(pSource->FTerminalLigne.get());
    // Without its coordinates the copy goes to the origin, which is the centre of the room.
    if (pGarderCoordonnees)
        FCentre.SetXYZ(pSource->FCentre.X, pSource->FCentre.Y, pSource->FCentre.Z);
    else
        FCentre.SetXYZ(0.0, 0.0, 0.0);
    // Reading the source's normal may turn its box first: the sizes are copied after it so that
    // the copy's box matches its normal.
    SetNormale3D(pSource->Normale3D());
    FDimXReele = pSource->FDimXReele;
    FDimYReele = pSource->FDimYReele;
    FDimZReele = pSource->FDimZReele;
    FHypotheses = pSource->FHypotheses;
    FNumConfigFentesReglables = pSource->FNumConfigFentesReglables;
    FNombreFentesReglables = pSource->FNombreFentesReglables;
    FFormeJetDAir = pSource->FFormeJetDAir;
    FPhoto = pSource->FPhoto;
    FRotation = pSource->FRotation;
    CopieListeOptions(FListeOptionsTerminal, pSource->FListeOptionsTerminal);
    FListeAccessoires.Clear();
    for (const TStructureAccessoire* a : pSource->FListeAccessoires) {
        auto copie = std::make_unique<TStructureAccessoire>();
        copie->Assign(a);
        FListeAccessoires.Add(std::move(copie));
    }
}

// Counts the faces the centre lies on: 0 when it hangs free, 1 on a face, 2 on an edge, 3 in a
// corner.
int TUnite::IsMur() const
{
    if (!FPere)
        return 0;
    int n = 0;
    for (int f = 1; f <= 6; ++f)
        if (SurFace(FPere, FCentre, f))
            ++n;
    return n;
}

int TUnite::Mur() const
{
    if (!FPere)
        return -1;
    // Scanned downwards, so on an edge the highest number wins: a wall before the floor, the floor
    // before the ceiling. A centre on both face 1 and face 4 gives 4.
    for (int f = 6; f >= 1; --f)
        if (SurFace(FPere, FCentre, f))
            return f;
    return -1;
}

// Returns the normal after fitting it to the face the terminal lies on. A free unit, or one on an
// edge or in a corner where no single face decides, keeps its stored normal. The update settles at
// once: a second call finds the normal already inward and changes nothing.
TNormale3D TUnite::Normale3D()
{
    if (!FPere || IsMur() > 1)
        return FNormale;
    for (int f = 1; f <= 6; ++f) {
        if (!SurFace(FPere, FCentre, f))
            continue;
        const int axeFace = kFaces[f].axe;
        const double sensInterieur = -kFaces[f].signe;
        if (EstDirection(FNormale, axeFace, sensInterieur))
            return FNormale;
        // These mountings do not blow straight away from the face, so neither normal nor box is
        // touched.
        if (PoseGardeNormale(f, FHypotheses.ppose))
            return FNormale;
        // An outward normal on the face's own axis only flips; another axis turns the box with it.
        if (!EstDirection(FNormale, axeFace, -sensInterieur)) {
            const int ancien = AxeDe(FNormale);
            // A normal with no axis, such as (0, 0, 0), leaves the box as it is. With an axis, the
            // sizes and angles of the two axes trade places: a unit with normal +X and X = 0.1, Z
            // = 0.6 arriving on the ceiling gets X = 0.6, Z = 0.1 and normal -Z.
            if (ancien >= 0 && ancien != axeFace) {
                double* dims[3] = {&FDimXReele, &FDimYReele, &FDimZReele};
                std::swap(*dims[ancien], *dims[axeFace]);
                std::swap(Composante(FRotation, ancien), Composante(FRotation, axeFace));
            }
        }
        FNormale = DirectionInterieure(f);
        return FNormale;
    }
    return FNormale;
}

// Setting numbers start at 1 and go up to the number of matrix rows. A terminal without adjustable
// slots needs no setting and is valid even when no matrix is loaded.
bool TUnite::IsConfigFentesValide() const
{
    if (FNombreFentesReglables <= 0)
        return true;
    if (!BaseTechCourante || !BaseTechCourante->Matrice)
        return false;
    return FNumConfigFentesReglables >= 1 && FNumConfigFentesReglables <= BaseTechCourante->Matrice->lignes.Count();
}

// True when the centre is within 0.3 m of a face's plane and the air leaves fast enough, at 2 m/s
// or more, to attach to it. An adjustable terminal is judged slot by slot, and one fast slot is
// enough.
bool TUnite::IsEffetCoanda() const
{
    if (!FPere || !BaseTechCourante || !BaseTechCourante->GetArticleByIdFam(FIdFam))
        return false;
    // Inclusive 0.3 m; the margin absorbs the rounding of the room's half sizes.
    bool proche = false;
    // With a face at 2 and a centre at 1.7, floating point gives slightly more than 0.3, which a
    // bare comparison would reject. A NaN coordinate compares false and so is never close.
    for (int f = 1; f <= 6 && !proche; ++f)
        proche = std::fabs(DistancePlan(FPere, FCentre, f)) <= 0.3 + 1e-9;
    if (!proche)
        return false;
    const TBaseTerminalLigneIndicateurs& ind = *FTerminalLigne->indicateurs;
    if (FNombreFentesReglables > 0) {
        // A setting that is not a row of the matrix gives no slot jet, so nothing attaches.
        if (!IsConfigFentesValide())
            return false;
        // Setting 1 is row 0 of the list; the validity test above keeps the index in range.
        const TLigneMatriceDiffuseurReglable* ligne = BaseTechCourante->Matrice->lignes[FNumConfigFentesReglables - 1];
        const double vk[4] = {0.0, ind.vk1, ind.vk2, ind.vk3};
        // Slot speeds above the row's config_count are ignored, so a leftover vk3 has no effect on
        // a two-slot setting. Index 0 of vk is a filler.
        for (int k = 1; k <= 3 && k <= ligne->config_count; ++k)
            if (vk[k] >= 2.0)
                return true;
        return false;
    }
    return ind.vk >= 2.0;
}

TBaseSpectreOctave TUnite::SpectreBandeDOctave() const
{
    return GetSpectreOctaveTerminal(FHypotheses.psens_air, FTerminalLigne.get());
}

TBaseSpectreOctave TUnite::PressionAcoustiqueALOreille() const
{
    // Without a room there is no ear position or absorption, and a value-initialised spectrum is
    // returned instead of NaN bands.
    if (!FPere)
        return TBaseSpectreOctave{};
    try {
        const double r = Distance3D(FPere->Oreille(), FCentre);
        // The directivity factor rises from 2 to 3 when the jet attaches, which strengthens only
        // the direct field.
        const double Q = IsEffetCoanda() ? 3.0 : 2.0;
        return PressionAcoustiqueDepuisPuissance(SpectreBandeDOctave(), r, FPere->SurfaceTotaleDesMurs(),
                                                 FPere->CoefSabine(), Q);
    } catch (...) {
        // An exception from any step becomes NaN in all eight bands, so callers receive a spectrum
        // without a level instead of the exception.
        TBaseSpectreOctave r{};
        for (int b = 1; b <= 8; ++b)
            r[static_cast<size_t>(b)] = std::numeric_limits<double>::quiet_NaN();
        return r;
    }
}

void TUnite::InitRotation()
{
    FRotation = TMyPoint3D{0.0, 0.0, 0.0};
}

void TUnite::InverseLEtH()
{
    if (IsZeroMilli(FDimXReele - 0.08)) {
        std::swap(FDimYReele, FDimZReele);
        AjouteAngle(FRotation.X, 90.0);
    }
    if (IsZeroMilli(FDimYReele - 0.08)) {
        std::swap(FDimXReele, FDimZReele);
        AjouteAngle(FRotation.Y, 90.0);
    }
    if (IsZeroMilli(FDimZReele - 0.08)) {
        std::swap(FDimXReele, FDimYReele);
        AjouteAngle(FRotation.Z, 90.0);
    }
}

// Turns a free unit a quarter turn in the Y-Z plane; false means it lies on a face and was left
// alone. A normal along X matches no branch and stays, while the Y and Z sizes still swap.
bool TUnite::RotationHorizontale()
{
    if (IsMur() > 0)
        return false;
    // These copies stay valid across the Normale3D call, because a centre on no face never has its
    // box turned there.
    const double dimY = FDimYReele;
    const double dimZ = FDimZReele;
    TNormale3D n = Normale3D();
    if (n.IsDirectionBottom()) {
        n.SetNormale3D(0, -1, 0);
        AjouteAngle(FRotation.Y, 90.0);
    } else if (n.IsDirectionTop()) {
        n.SetNormale3D(0, 1, 0);
        AjouteAngle(FRotation.Y, 90.0);
    } else if (n.IsDirectionBack()) {
        n.SetNormale3D(0, 0, -1);
        AjouteAngle(FRotation.Z, 90.0);
    } else if (n.IsDirectionFront()) {
        n.SetNormale3D(0, 0, 1);
        AjouteAngle(FRotation.Z, 90.0);
    }
    SetNormale3D(n);
    FDimYReele = dimZ;
    FDimZReele = dimY;
    return true;
}

// Same scheme as RotationHorizontale, but in the X-Y plane: the X and Y sizes swap and a normal
// along Z stays.
bool TUnite::RotationVerticale()
{
    if (IsMur() > 0)
        return false;
    const double dimX = FDimXReele;
    const double dimY = FDimYReele;
    TNormale3D n = Normale3D();
    if (n.IsDirectionRight()) {
        n.SetNormale3D(0, 1, 0);
        AjouteAngle(FRotation.Y, 90.0);
    } else if (n.IsDirectionLeft()) {
        n.SetNormale3D(0, -1, 0);
        AjouteAngle(FRotation.Y, 90.0);
    } else if (n.IsDirectionBack()) {
        n.SetNormale3D(-1, 0, 0);
        AjouteAngle(FRotation.X, 90.0);
    } else if (n.IsDirectionFront()) {
        n.SetNormale3D(1, 0, 0);
        AjouteAngle(FRotation.X, 90.0);
    }
    SetNormale3D(n);
    FDimXReele = dimY;
    FDimYReele = dimX;
    return true;
}

namespace {

QString LibelleDistanceUnite(double origine, double centre, bool valeurSeule, const QString& msgMoins,
                             const QString& msgPlus)
{
    // A coordinate of 0 (a room without size on that axis) counts from the negative side, as the
    // room's corner does: a position is never an empty text.
    const double d = LongueurAffichee(std::fabs(centre - origine));
    const QString unite = LibelleLongueur(UniteLongueurCourante());
    if (valeurSeule)
        return Format(QStringLiteral("%.2f %s"), {d, unite});
    // The sign of the origin names the wall measured from. With an origin of -2, a centre at -0.5
    // and metres displayed, the text is the negative side's message followed by "= 1.50 m".
    return Format(QStringLiteral("%s = %.2f %s"), {origine > 0 ? msgPlus : msgMoins, d, unite});
}

} // namespace

QString TUnite::GetLibelleDistanceEnXALOrigine(bool pValueSeule) const
{
    if (!FPere)
        return QString();
    return LibelleDistanceUnite(FPere->Origine().X, FCentre.X, pValueSeule, MessagesTraduits::lb_apartirdumurgauche,
                                MessagesTraduits::lb_apartirdumurdroit);
}

QString TUnite::GetLibelleDistanceEnYALOrigine(bool pValueSeule) const
{
    if (!FPere)
        return QString();
    return LibelleDistanceUnite(FPere->Origine().Y, FCentre.Y, pValueSeule, MessagesTraduits::lb_apartirdumuravant,
                                MessagesTraduits::lb_apartirdumurarriere);
}

QString TUnite::GetLibelleDistanceEnZALOrigine(bool pValueSeule) const
{
    if (!FPere)
        return QString();
    return LibelleDistanceUnite(FPere->Origine().Z, FCentre.Z, pValueSeule, MessagesTraduits::lb_apartirdusol,
                                MessagesTraduits::lb_apartirduplafond);
}

void TUnite::SetOptionsParDefautFromProjet()
{
    TProjet* projet = ProjetDe(FPere);
    if (!projet)
        return;
    // Both lists are emptied before the article lookup, so a family absent from the catalogue ends
    // with no options or accessories. Without a project the method has already returned and the
    // old lists remain.
    FListeOptionsTerminal.Clear();
    FListeAccessoires.Clear();
    const TBaseArticle* article = BaseTechCourante ? BaseTechCourante->GetArticleByIdFam(FIdFam) : nullptr;
    if (!article)
        return;
    // The client version is passed on because it takes part in the article's country check.
    const bool versionClient = ModeExecution == 2;
    const int pays = SystemeCourant ? SystemeCourant->CurrentCountry() : -1;
    if (LignesKmatCourantes && article->isOkForPays(pays, versionClient) && article->code_configurable > 0 &&
        !FHypotheses.pIsGammeStandard)
        ChoisitOptions(LignesKmatCourantes->LignesKmatTerminaux(), QString::number(article->code_configurable),
                       projet->ListeOptionsTerminal(), FListeOptionsTerminal);
    // Only a terminal article carries accessories; for other kinds the accessory list stays empty.
    const auto* terminal = dynamic_cast<const TBaseTerminal*>(article);
    if (!terminal)
        return;
    for (const TBaseAccessoire* ref : terminal->Accessoires) {
        const TBaseArticle* acc = BaseTechCourante->GetArticleByIdFam(ref->id_fam);
        if (!acc)
            continue;
        auto accessoire = std::make_unique<TStructureAccessoire>();
        accessoire->IdFam = QString::number(ref->id_fam);
        // Each known accessory is offered unchecked, yet with its default options already filled
        // in.
        accessoire->Checked = false;
        if (LignesKmatCourantes)
            ChoisitOptions(LignesKmatCourantes->LignesKmatAccessoires(), QString::number(acc->code_configurable),
                           projet->ListeOptionsAccessoire(), accessoire->ListeOptionsAccessoire);
        FListeAccessoires.Add(std::move(accessoire));
    }
}

std::span<const ProjetXml::Champ> TUnite::ChampsXml()
{
#define CHAMP(nom, fmt, membre) PROJETXML_CHAMP(TUnite, nom, fmt, membre)
    // Static because the returned span only points at the table. The unit number is not in it, so
    // it is not saved.
    static const ProjetXml::Champ champs[] = {
        CHAMP("idfam", Entier, FIdFam),
        CHAMP("centrex", Reel2, FCentre.X),
        CHAMP("centrey", Reel2, FCentre.Y),
        CHAMP("centrez", Reel2, FCentre.Z),
        CHAMP("dimx", Reel2, FDimXReele),
        CHAMP("dimy", Reel2, FDimYReele),
        CHAMP("dimz", Reel2, FDimZReele),
        CHAMP("normalex", Reel2, FNormale.X),
        CHAMP("normaley", Reel2, FNormale.Y),
        CHAMP("normalez", Reel2, FNormale.Z),
        CHAMP("numconfigfentesreglables", Entier, FNumConfigFentesReglables),
        CHAMP("nombrefentesreglables", Entier, FNombreFentesReglables),
        CHAMP("formejetdair", Entier, FFormeJetDAir),
        CHAMP("photo", Texte, FPhoto),
        CHAMP("rotationx", Reel2, FRotation.X),
        CHAMP("rotationy", Reel2, FRotation.Y),
        CHAMP("rotationz", Reel2, FRotation.Z),
    };
#undef CHAMP
    return champs;
}

void TUnite::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    ProjetXml::TSortieArbre sortie(pNoeud);
    Ecrit(sortie);
}

void TUnite::Ecrit(ProjetXml::TSortie& pSortie) const
{
    // Writes the plain fields first, then the four nested blocks. Their element names must match
    // those looked up in ReadXml, and each Ouvre needs its Ferme before the next block starts.
    const auto champs = ChampsXml();
    pSortie.Champs(champs.data(), champs.size(), const_cast<TUnite*>(this));
    pSortie.Ouvre("terminalligne");
    EcritTerminalLigne(*FTerminalLigne, pSortie);
    pSortie.Ferme();
    pSortie.Ouvre("hypotheses");
    EcritHypotheses(FHypotheses, pSortie);
    pSortie.Ferme();
    pSortie.Ouvre("listeoptionsterminal");
    EcritListeOptions(FListeOptionsTerminal, pSortie);
    pSortie.Ferme();
    pSortie.Ouvre("listeaccessoires");
    for (const TStructureAccessoire* a : FListeAccessoires) {
        pSortie.Ouvre("accessoire");
        a->Ecrit(pSortie);
        pSortie.Ferme();
    }
    pSortie.Ferme();
}

// Meant for a freshly built unit: options and accessories are appended to the lists, so a second
// read would double them. The normal is loaded as stored and fitted to its face only when
// Normale3D is next called.
void TUnite::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    // Must come first, since the photo lookup below uses the family number just read.
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
    // The photo comes from the catalogue's product index whatever the file said; a family that
    // left the catalogue keeps the file's.
    if (const TBaseArticle* article = BaseTechCourante ? BaseTechCourante->GetArticleByIdFam(FIdFam) : nullptr)
        if (ProduitsNextPageCourants)
            FPhoto = ProduitsNextPageCourants->findPhoto(article->AbregeLogiciel);
    ReadTerminalLigneFromXml(*FTerminalLigne, pNoeud.child("terminalligne"));
    ReadHypothesesFromXml(FHypotheses, pNoeud.child("hypotheses"));
    ReadListeOptionsFromXml(FListeOptionsTerminal, pNoeud.child("listeoptionsterminal"));
    for (pugi::xml_node n : pNoeud.child("listeaccessoires").children()) {
        // As in the option lists, comments and text are skipped, so that none becomes an empty
        // accessory.
        if (n.type() != pugi::node_element)
            continue;
        auto a = std::make_unique<TStructureAccessoire>();
        a->ReadXml(n);
        FListeAccessoires.Add(std::move(a));
    }
}
