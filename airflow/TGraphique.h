#pragma once

// Room airflow model: the room as a box, its terminals with the jets they blow, its forbidden
// zones, and the computation of every jet for one season (core, envelope, collisions with the
// zones, the walls, the ceiling, the floor and the other jets, sheets, bowls and halos).
//
// Who owns a model, and why nobody reads one while it is computed
// -----------------------------------------------------------------
// - `GraphiqueCourant` is the 3D page's model. The page loads it on the user-interface thread; to
//   compute on its worker it takes the content out with `Extrait()`, which leaves
//   `GraphiqueCourant` an empty room (no terminal, no jet) and returns the only handle to the model
//   being computed. The worker calls `CalculeJetsDairs(saison)` on that handle and the page gives it
//   back with `Restitue()` on the user-interface thread when the worker has ended. Anything that
//   reads `GraphiqueCourant` meanwhile (the halo animation, the scene) finds an empty room: there is
//   no pointer to the computed jets to read. The scene keys its nodes by (terminal index, jet index,
//   `Generation()`), never by pointers, so a reload or a new computation is seen.
// - The report, the room calculations (grouping of identical terminals, drawn throws of the cards)
//   and the residual-velocity search of the report build their own `TGraphique` on the calling
//   thread and never touch `GraphiqueCourant`; the search started from the 3D page runs on the page's
//   model on the user-interface thread, when no worker holds it.
// - A computation also writes the catalogue's shared line results: it holds a `ComputationGuard`
//   for its whole length, so an overlapping computation of lines is reported.
//
// What the readers take after a computation
// - The 3D scene: `local` (room sizes, `ZoneConfort`, `Interdits` in load order), each terminal of
//   `local->Unites` (`bound`, `CentreGraphique`, `normale`, `rotationDeg`, `isCirculaire`) and each
//   jet of its `Jets`: `ames` (every section's `cercleRotated`, or `BolSuperieur`/`BolInferieur` for
//   a bowl, with `TempDeg` as the air temperature), `isBol`, `isHelicoidal`, `Nuage->Halo`; the
//   temperature range from `local->GetTemperatureMin/Max()`. `TourneHalo` is the animation step.
// - The residual-velocity search: set every terminal's `hypotheses.pVT`, call
//   `CalculeJetsDairs(saison)`, then read `CaDepasseDeBeaucoupDansLeSolOuDansLePlafond`, `LtMax`,
//   `BoundBox` and the outlines; `PourcentageDepassementAmePourCalculVR`, `MatriceZoneConfort` and
//   `pas_m` are the search's own fields.
// - The room calculations: `CalculeAme()` and `GetLtMaxGraphique()` of one jet, season set first.
// - `Avertissements()` after a load: terminals left without jets, with a text for the user.
//
// Coordinates are metres in the room frame: origin at the room's centre, X along the length, Y along
// the width, Z up. Outline arrays are numbered from 1 (element 0 unused), as the geometry of the
// jets is written in those terms; their sizes come from the model's quality counts and section
// counts change during a computation (sheets, smoothing, inserted sections).

#include "catalogue/THypotheseCalcul.h"
#include "model/u_geometrie.h"
#include "platform/TObjectList.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class TBaseTech;
class TGraphique;
class TGraphiqueJet;
class TGraphiqueLocal;
class TGraphiqueUnite;
class TLigneMatriceDiffuseurReglable;
class TLocal;
class TProjet;

// ---- Quality counts -------------------------------------------------------------------------------

// How finely jets are drawn. The defaults need no page; the 3D page may scale the first two. Read
// once at the start of each computation, so they never change during one.
struct TQualiteGraphique
{
    int NbPointsParCercle = 60;        // points of a section circle, turned circle and bowl outline
    int NbSectionsParJet = 25;         // sections of a core before any collision
    int NbPointsParCercleImpact = 12;  // points of an impact ring
    int NbParticulesHalo = 10000;      // particles of a halo

    // The defaults above.
    void InitQualiteGraphique();
    // The same counts brought into a range the geometry can work with (at least 4 points per circle,
    // 4 sections, 3 impact points, 0 particles).
    TQualiteGraphique Bornee() const;
};

// ---- Small value types -------------------------------------------------------------------------------

struct TGraphiquePoint
{
    TMyPoint3D Coord;
    // Air temperature at an envelope point; the polar angle in degrees of a halo particle.
    double TempDeg = 0.0;
    double VitesseMs = 0.0;
};

void CopieGraphiquePoint(TGraphiquePoint& dst, const TGraphiquePoint& src);

using TTabPoints = std::vector<TGraphiquePoint>;

// One cross-section of a core.
class TGraphiqueAme
{
public:
    double RayonY = 0.0; // half-widths of a vertical jet's section
    double RayonX = 0.0;
    double RayonH = 0.0; // half-widths of a horizontal jet's section
    double RayonV = 0.0;
    TMyPoint3D centre;
    TTabPoints cercle;        // the ellipse before turning
    TTabPoints cercleRotated; // the envelope shown, coloured, clipped and walked
    TTabPoints BolSuperieur;
    TTabPoints BolInferieur;
    TTabPoints BolImpactSuperieur;
    TTabPoints BolImpactInferieur;
    TTabPoints CercleImpact;
    // Bounds of the impact ring (both bowl rims for a bowl jet), set with it.
    TRect3D BoiteImpact;
    TMyPoint3D PointSurEllipse;
    bool visible = true;
    double DxChaussette = 0.0;
    double DyChaussette = 0.0;
    double LL = 0.0;
    bool isCollision = false;
    double VitesseMs = 0.0;
    TMyPoint3D Lc_PtRotated;

    // Copies the figures, and each outline of pAme that is not empty.
    void CopyFrom(const TGraphiqueAme& pAme);
    // Back to a new section's state; the outlines are emptied but keep their memory.
    void Reinitialise();
};

class TGraphiqueZoneConfort
{
public:
    TMyPoint3D centre;
    double DimX = 0.0;
    double DimY = 0.0;
    double DimZ = 0.0;

    double Left() const { return centre.X - DimX / 2; }
    double Right() const { return centre.X + DimX / 2; }
    double front() const { return centre.Y - DimY / 2; }
    double back() const { return centre.Y + DimY / 2; }
    double Bottom() const { return centre.Z - DimZ / 2; }
    double Top() const { return centre.Z + DimZ / 2; }
};

// A box the jets may not enter (a forbidden zone, or a wall during one test).
class TGraphiqueInterdit
{
public:
    TMyPoint3D centre;
    double DimX = 0.0;
    double DimY = 0.0;
    double DimZ = 0.0;
    // Working values of the face nearest to the bowl jet being tested.
    TMyPoint3D Lc_Pt;
    double Lc_D = 0.0;
    TMyPoint3D Lc_A1;
    TMyPoint3D Lc_A2;
    int LC_surfaceCollision = 0; // 1 max Y, 2 min Y, 3 min X, 4 max X; 0 none yet
    bool Lc_IsFoireux = false;   // the terminal's centre lies inside the box
    int tag = 0;

    double Xmin() const { return centre.X - DimX / 2; }
    double Xmax() const { return centre.X + DimX / 2; }
    double Ymin() const { return centre.Y - DimY / 2; }
    double Ymax() const { return centre.Y + DimY / 2; }
    double Zmin() const { return centre.Z - DimZ / 2; }
    double Zmax() const { return centre.Z + DimZ / 2; }
    TRect3D GetBoundingBox() const;
    double GetSurface() const;

    // The face that faces point G in the top view: its number, the top-view distance to its
    // midpoint, the midpoint and its two corners (Z = 0).
    void GetFaceLaPlusProcheDe(const TMyPoint3D& vCentreGrille, double& pDistance, TMyPoint3D& pCoordPoint,
                               TMyPoint3D& pArete1, TMyPoint3D& pArete2, int& pSurface) const;
};

// A working order of zone boxes (not owning). The collision tests sort it in place.
using TListeInterdits = std::vector<TGraphiqueInterdit*>;

// Overlap of two bowl jets, recorded in the first pass of the jet pairs.
class TGraphiqueCollision
{
public:
    TRect3D BoundBox;
    int TagJetAutre = 0;
};

// The halo of a helicoidal jet.
class TGraphiqueNuage
{
public:
    TTabPoints Halo;     // as drawn
    TTabPoints HaloBrut; // as built, never turned

    void AssignHaloToHaloBrut();
    void CopyFrom(const TGraphiqueNuage& aNuage);
};

// ---- The catalogue, as the jets see it ----------------------------------------------------------------

// What a jet takes of its terminal's catalogue article.
struct TArticleJet
{
    double K_TMA = 0.0;
    double K_TMB = 0.0;
    double K_TMC = 0.0;
    bool isLineaire = false;
    bool isCombined = false;
    int AngleDeflexionHorizontalDeg = 0;
    double KAutreVtAvecEffetPlafond = 0.0;
    double KAutreVtSansEffetPlafond = 0.0;
};

// The look-ups a jet makes. The default reads the loaded technical base; tests inject throws,
// areas and velocities without any catalogue.
class ISourceJets
{
public:
    virtual ~ISourceJets() = default;
    // The article of the terminal's family, for its hypotheses; false when there is none.
    virtual bool Article(const TGraphiqueUnite& u, TArticleJet& a) = 0;
    // Throw, effective area and outlet velocity of the jet's line for the terminal's hypotheses
    // (its pIsEffetParoi as it stands); false when the terminal's dimensions match no line.
    virtual bool GetLtAkVk(const TGraphiqueJet& jet, double& pLt, double& pAk, double& pvK) = 0;
    // Throw coefficient for the terminal's mounting and the supply minus ambient temperature.
    virtual double CoefficientLtDeltaT(const TGraphiqueUnite& u, double deltaT) = 0;
    // Row `numero` (from 1) of the slot matrix; null outside the matrix.
    virtual const TLigneMatriceDiffuseurReglable* LigneMatrice(int numero) = 0;
};

// The technical base as source: `base`, or BaseTechCourante at each call when null.
std::shared_ptr<ISourceJets> CreeSourceJetsCatalogue(const TBaseTech* base = nullptr);

// ---- Jets ------------------------------------------------------------------------------------------------

class TGraphiqueJet
{
public:
    TGraphiqueJet(TGraphiqueLocal* pPereLocal, TGraphiqueUnite* pPereUnite);
    ~TGraphiqueJet();
    TGraphiqueJet(const TGraphiqueJet&) = delete;
    TGraphiqueJet& operator=(const TGraphiqueJet&) = delete;

    TGraphiqueUnite* pereUnite = nullptr;
    TGraphiqueLocal* pereLocal = nullptr;
    double LtMax = 0.0;
    double Vk = 0.0;
    double vtJet = 0.0;
    double Ak = 0.0;
    double LtMaxWithEffetParoi = 0.0;
    double VkLt = 0.0;
    double AngleBuseVerticalDeg = 0.0;
    double AngleBuseHorizontalDeg = 0.0;
    bool isBol = false;
    TNormale3D Normale;
    int noconfig = -1;
    QString Lettre;
    bool isHelicoidal = false;
    bool isDevoyed = false;
    TMyPoint3D DebutGraphique;
    TObjectList<TGraphiqueAme> ames;
    TRect3D BoundBox;
    TRect3D BoundBoxZoneImpact;
    bool isJetVerticalDevoyed = false;
    TNormale3D NormaleJetVerticalDevoyed;
    TObjectList<TGraphiqueCollision> collisions;
    int Tag = 0;
    double KAutreVtAvecEffetPlafond = 0.0;
    double KAutreVtSansEffetPlafond = 0.0;
    TNormale3D AxeLargeurForCombined;
    bool AxeLargeurForCombinedAlreadyAssigned = false;
    std::unique_ptr<TGraphiqueNuage> Nuage;
    bool CaDepasseDeBeaucoupDansLeSolOuDansLePlafond = false;
    double Lc_ChuteTotaleMax = 0.0;

    // ---- Core and envelope ----
    void CalculeAme();
    bool GetLtAkVk(double& pLt, double& pAk, double& pvK);
    void AjouteAmeStandard();
    void CalculeIndicateursEnveloppeHorizontale(double Lt, double CoefA, double& Ldt, double& Lds, double& LL,
                                                double& DBuseV, double& DBuseH);
    static void GetCoefSinusoidale(double& a0, double& a1, double& a2, double& a3);
    static double GetLdt(double Lt, double Vk, double DTC);
    static double GetLds(double Lt);
    static double GetCorrectionChute(double Lt, double DTC, int pDeflexionHFixe, int pDeflexionHReglable);
    double GetTemperatureAUneDIstance(double Lt) const;
    void CalculeEnveloppeAutourDeLAme();
    void CalculeCercles();
    void CalculeCerclesRotated();
    void FermeLeBoutDeLaChaussette();
    void CalculeCerclesImpact();
    void CalculeTemperatureSurEnveloppe();
    double GetLtMaxGraphique() const;
    bool IsJetSimple() const { return !isBol; }
    double GetTemperatureMin() const;
    double GetTemperatureMax() const;
    int GetIameLaPlusProcheDe(const TMyPoint3D& pt) const;

    // ---- Collisions with the room and the zones ----
    void GereCollisionAvecInterdits(TListeInterdits& pInterdits);
    bool GereCollisionsAvecInterditsSelonAxeX(TListeInterdits& pInterdits, int& iCollision,
                                              TGraphiqueInterdit*& pInterditcollision);
    bool GereCollisionsAvecInterditsSelonAxeY(TListeInterdits& pInterdits, int& iCollision,
                                              TGraphiqueInterdit*& pInterditcollision);
    bool GereCollisionsAvecInterditsSelonAxeZ(TListeInterdits& pInterdits, int& iCollision,
                                              TGraphiqueInterdit*& pInterditcollision);
    void DevieAmeSuiteACollision(const TMyPoint3D& PtCentreRotation, int iame);
    void DevieAmeVerticaleSuiteACollision(const TMyPoint3D& PtCentreRotation, int iame,
                                          const TNormale3D& pDirectionDevoiement);
    void UpdateAmeSuiteACollision(int icollision);
    void ClipJetSuiteACollisionAvecInterditSelonAxeX(int icollision, const TGraphiqueInterdit& vInterdit);
    void ClipJetSuiteACollisionAvecInterditSelonAxeY(int icollision, const TGraphiqueInterdit& vInterdit);
    std::vector<std::unique_ptr<TGraphiqueInterdit>> LoadMursDuLocalAsInterdits() const;
    void GereCollisionAvecMursDuLocal();
    void GereCollisionSolPlafond();
    void SetZoneClippingInterdits(const TListeInterdits& pInterdits);
    void SetZoneClippingLocal();

    // ---- Sheet, smoothing and bowl ----
    void LisseLame(int icollision);
    void LameSecraseAuSolOuAuPlafond(int icollision);
    void CalculeBol();
    void UpdateVariableChuteTotaleBol();
    void CalculeBolImpact();
    void PrepareCollisionBol(TListeInterdits& pInterdits);
    bool GereCollisionBolAvecInterdits(TListeInterdits& pInterdits, int& iCollision);
    void ClipJetBolSuiteACollisionAvecInterdit(const TListeInterdits& pInterdits);

    // ---- Halo ----
    void CalculeNuageParticulesHalo();
    void AssignNuageHaloBrutToHaloWithRotationZ(double pAngleDeg);
    void SetZoneClippingNuage();
    void ClipNuageSuiteACollisionAvecInterdit(const TListeInterdits& pInterdits);

    // ---- Collisions between jets ----
    int GetGoodIFromBoxImpact(int ideb, const TRect3D& pBoxB) const;

    // 1-based section access of the core.
    TGraphiqueAme& Ame(int i) const { return *ames.Items(i - 1); }
    int NbAmes() const { return ames.Count(); }

    // The model's counts, as read at the start of the computation.
    const TQualiteGraphique& Qualite() const;

    // A new section, taken from the sections this jet dropped earlier when there are some: a room
    // rebuilds its cores many times per computation, and their outlines keep their memory.
    std::unique_ptr<TGraphiqueAme> NouvelleAme();
    // Drops sections i (1-based) to the last.
    void SupprimeAmesDepuis(int i);
    // Drops section i (1-based).
    void SupprimeAme(int i);

private:
    std::vector<std::unique_ptr<TGraphiqueAme>> FReserve;
    bool IsVertical() const { return Normale.IsDirectionVerticale(); }
    bool IsHorizontal() const { return Normale.IsDirectionHorizontale(); }
    void DevieDepuis(int k, int& iCollision);
};

// ---- Terminals -------------------------------------------------------------------------------------------

class TGraphiqueUnite
{
public:
    explicit TGraphiqueUnite(TGraphique* pPereGraphique);

    TGraphique* pereGraphique = nullptr;
    TMyPoint3D centre;
    TMyPoint3D CentreGraphique;
    int idfam = -1;
    int D_mm = 0;
    int L_mm = 0;
    int H_mm = 0;
    int DExt_mm = 0;
    int LExt_mm = 0;
    int HExt_mm = 0;
    int EExt_mm = 20;
    TMyPoint3D rotationDeg;
    TNormale3D normale;
    int formeJetDair = 1;
    int NumConfigFentesReglables = -1;
    double K_TMA = 0.0;
    double K_TMB = 0.0;
    double K_TMC = 0.0;
    bool isLineaire = false;
    bool isCombined = false;
    double DimX = 0.0;
    double DimY = 0.0;
    double DimZ = 0.0;
    bool isCirculaire = false;
    TNormale3D AxeLargeurForCombined;
    TRect3D bound;
    THypotheseCalcul hypotheses;
    TObjectList<TGraphiqueJet> Jets;

    // Creates the jets of the terminal by its jet shape (no jet for shape 5 and unknown shapes).
    // Returns false when the slot setting is no row of the slot matrix: the terminal then has no
    // jets.
    bool CreeJetsSelonForme();
    // Box, bound and jet starts; once per terminal, after its jets exist.
    void Update();
    double DTc() const;

    bool IsEffetPlafond() const;
    bool IsEffetSol() const;
    bool IsEffetMurLeft() const;
    bool IsEffetMurRight() const;
    bool IsEffetMurFront() const;
    bool IsEffetMurBack() const;
    bool IsZEffetPlafond(double Z) const;
    bool IsZEffetSol(double Z) const;
    bool IsXEffetMurLeft(double X) const;
    bool IsXEffetMurRight(double X) const;
    bool IsYEffetMurFront(double Y) const;
    bool IsYEffetMurBack(double Y) const;
    bool isUniteColleeAuMurLeft() const;
    bool isUniteColleeAuMurRight() const;
    bool isUniteColleeAuMurFront() const;
    bool isUniteColleeAuMurBack() const;
    bool isUniteColleeAuMurTop() const;
    bool isUniteColleeAuMurBottom() const;
    bool IsAuMoinsUnJetHorizontal() const;

    TGraphiqueLocal& Local() const;

private:
    TGraphiqueJet* AjouteJet(const TNormale3D& n);
};

// ---- The room --------------------------------------------------------------------------------------------

class TGraphiqueLocal
{
public:
    explicit TGraphiqueLocal(TGraphique* pPereGraphique);

    TGraphique* pereGraphique = nullptr;
    TMyPoint3D OrigineRepere;
    double DimX = 0.0;
    double DimY = 0.0;
    double DimZ = 0.0;
    double TempAmbianteHiverDeg = 0.0;
    double TempSoufflageHiverDeg = 0.0;
    double TempAmbianteEteDeg = 0.0;
    double TempSoufflageEteDeg = 0.0;
    double AlphaSabine = 0.15;
    TGraphiqueZoneConfort ZoneConfort;
    TObjectList<TGraphiqueUnite> Unites;
    // The zones in load order (never reordered).
    TObjectList<TGraphiqueInterdit> Interdits;
    // The working order the collision tests sort in place; back to load order at the start of
    // every computation.
    TListeInterdits InterditsOrdonnes;
    QString nom;

    double Left() const { return -DimX / 2; }
    double Right() const { return DimX / 2; }
    double front() const { return -DimY / 2; }
    double back() const { return DimY / 2; }
    double Bottom() const { return -DimZ / 2; }
    double Top() const { return DimZ / 2; }
    TRect3D Boite() const { return {Left(), Right(), front(), back(), Bottom(), Top()}; }
    double getmaxdim() const;
    double getmaxdimXY() const;
    double getmaxdimXZ() const;
    double getmaxdimYZ() const;
    double getmaxdimXYZ() const;
    double GetSurface() const;

    double GetTemperatureAmbiante() const;
    double GetTemperatureSoufflage() const;
    bool SouffleDuFroid() const;
    double GetTemperatureMin() const;
    double GetTemperatureMax() const;

    // Adds a terminal / a zone (for the loader and for rooms built in code).
    TGraphiqueUnite* AjouteUnite();
    TGraphiqueInterdit* AjouteInterdit(const TMyPoint3D& centre, double dx, double dy, double dz);
    // Numbers every jet 1, 2, 3... over the terminals and their jets in order.
    void NumeroteJets();

    // Computes every jet for the model's current season (TGraphique::CalculeJetsDairs sets it), on
    // the calling thread.
    void CalculeJetsDairs();
    void GereCollisionEntreJets(std::vector<TGraphiqueJet*>& ListeJet);
    bool DetecteCollision(TGraphiqueJet& vJetA, TGraphiqueJet& vJetB, int& iCollisionA, int& iCollisionB);
    bool DetecteCollisionBetweenDeuxJetsSimples(TGraphiqueJet& vJetA, TGraphiqueJet& vJetB, int iJetA, int jdepart,
                                                const TRect3D& pBoxLocal);
    bool DetecteCollisionBetweenJetSimpleEtBol(TGraphiqueJet& vJetA, TGraphiqueJet& vJetB, int iJetA, int jdepart,
                                               const TRect3D& pBoxLocal);

    // Pairs of jets skip the segment and triangle tests whose boxes are apart (never changes a
    // result; off only to check that).
    bool ElagageActif = true;

    // Figures of the last computation, for the benchmarks and the diagnostics.
    struct TStatistiques
    {
        int jets = 0;
        int pairesTestees = 0;     // pairs that reached the box test
        int pairesRecouvrantes = 0; // pairs whose impact boxes overlap
        int pairesEnCollision = 0;  // pairs found crossing (or bowl overlaps recorded)
    };
    TStatistiques Statistiques;

};

// ---- The model -------------------------------------------------------------------------------------------

// What the loader could not build, for the page to show.
struct TAvertissementModele
{
    enum class Type { ConfigFentesHorsMatrice };
    Type type = Type::ConfigFentesHorsMatrice;
    int indexUnite = 0;  // 0-based index of the terminal in the room
    int numeroConfig = 0; // the slot setting that is no row of the matrix

    // The translated text for the user (terminals numbered from 1, as the room lists them).
    QString Texte() const;
};

class TGraphique
{
public:
    TGraphique();
    explicit TGraphique(std::shared_ptr<ISourceJets> source);
    ~TGraphique();
    TGraphique(const TGraphique&) = delete;
    TGraphique& operator=(const TGraphique&) = delete;

    std::unique_ptr<TGraphiqueLocal> local;
    int CurrentSaison = 1; // 1 summer, 2 winter
    double PourcentageDepassementAmePourCalculVR = 30.0;
    // Voxel grid of the occupied-zone share and its step in metres; empty until a share is measured.
    std::vector<std::vector<std::vector<bool>>> MatriceZoneConfort;
    double pas_m = 0.1;
    TQualiteGraphique Qualite;

    // Rebuilds the model from room pLocal of project pProjet. The season is not read.
    void LoadFromScene2DQuilmo(const TProjet& pProjet, const TLocal& pLocal);
    // Computes every jet for the season (1 summer, 2 winter), on the calling thread. Refused (nothing
    // changes) for `GraphiqueCourant` itself off the user-interface thread: take it out first.
    void CalculeJetsDairs(int saison);

    // Raised by every load and every computation.
    std::uint64_t Generation() const { return FGeneration; }
    const std::vector<TAvertissementModele>& Avertissements() const { return FAvertissements; }

    // Takes the whole content out into a new model (this one is left an empty room) / puts a model
    // taken out back. See the ownership note at the top of this file.
    std::unique_ptr<TGraphique> Extrait();
    void Restitue(std::unique_ptr<TGraphique> pModele);

    // One step of the halo animation: the raw halo of a helicoidal jet turned by pAngleDeg about its
    // terminal, clamped into the room and cut by the zones (sorted in a copy of their order).
    // Nothing for indices that name no helicoidal jet.
    void TourneHalo(int iUnite, int iJet, double pAngleDeg);

    ISourceJets& Source() const { return *FSource; }
    void SetSource(std::shared_ptr<ISourceJets> source) { FSource = std::move(source); }

    // The halo's generator: a draw below n gives 0 .. n - 1 (0 for n <= 0). Re-seeded at the start
    // of every computation, so a computation is reproducible.
    int Random(int n);
    void ReinitialiseAleatoire();

    // The counts of the running computation (the model's own between computations).
    const TQualiteGraphique& QualiteEnCours() const { return FQualiteEnCours; }

    void AjouteAvertissement(const TAvertissementModele& a) { FAvertissements.push_back(a); }
    // Start of a computation: the counts read, the generator re-seeded, the generation raised.
    void DebutCalcul();
    // cos and sin of the angles (j - 1) * 360 / N of the circle points j = 1 .. N of the counts in
    // use (element 0 unused).
    const std::vector<double>& CosinusCercle();
    const std::vector<double>& SinusCercle();

private:
    void Echange(TGraphique& autre);
    void RattacheEnfants();

    std::shared_ptr<ISourceJets> FSource;
    std::uint64_t FGeneration = 0;
    std::uint64_t FAleatoire = 0;
    TQualiteGraphique FQualiteEnCours;
    std::vector<TAvertissementModele> FAvertissements;
    std::vector<double> FCosinus;
    std::vector<double> FSinus;
};

extern TGraphique* GraphiqueCourant;
