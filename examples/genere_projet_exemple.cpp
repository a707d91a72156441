// Writes the example project shipped in examples/: a school group drawn as a designer would, written
// by the program's own model code so that the file is exactly what the program writes.
//
//   genere_projet_exemple <projet_demo.xml> <Ressource/> <sortie.qm3d> [--vr]
//
// The demo project gives the project's header, options and one terminal of each family (photo,
// options, accessories); every room and terminal below is drawn here. The generator refuses to
// write when a terminal runs outside its product line's flow range, when the flows placed in a room
// differ from the room's, when a wall grille sits too low to hold to the ceiling or when a terminal
// does not compute, or when a terminal's or an accessory's options are not exactly the
// characteristics the option tables give its article (values they offer, obligatory ones ticked).
// Each room's Vt and sound limit are those its room type recommends. --vr also runs the
// residual-velocity search of each room in both seasons.

#include "airflow/RechercheVr.h"
#include "airflow/TGraphique.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "catalogue/TMatriceDiffuseurReglable.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLignesDesignation.h"
#include "model/TLignesKmat.h"
#include "model/TLocal.h"
#include "model/TOptionsTerminaux.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TStructureAccessoire.h"
#include "model/TStructureOption.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/NumberRoutines.h"
#include "platform/XmlDocument.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cmath>
#include <memory>

namespace {

// Room types of the room applications table.
constexpr int TypeBureaux = 3;
constexpr int TypeRestaurant = 9;
constexpr int TypeSalleDeClasse = 11;
constexpr int TypeSalleDeSport = 13;

// Families of the demo catalogue.
constexpr int FamQuatreVoies = 1;
constexpr int FamTourbillon = 2;
constexpr int FamGrille = 3;
constexpr int FamHelicoidal = 4;
constexpr int FamFentesReglables = 5;
constexpr int FamLineaire = 6;
constexpr int FamReprise = 7;
constexpr int FamBuse = 8;

// A wall grille holds its jet to the ceiling only when its top is this close to it.
constexpr double DistanceEffetPlafond = 0.3;

QTextStream& Err()
{
    static QTextStream s(stderr);
    return s;
}

struct Contexte
{
    TBaseTech& base;
    TProjet& modeles; // the demo project: one terminal of each family to copy from
    const TApplicationsVentil& applications; // the room types' recommended Vt
    const TLignesKmat& kmat;                 // the option tables
    bool ok = true;

    void Refuse(const QString& pourquoi)
    {
        Err() << pourquoi << "\n";
        ok = false;
    }

    TUnite* Modele(int idFam) const
    {
        for (TBatiment* b : modeles.ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                for (TUnite* u : l->ListeUnites())
                    if (u->IdFam() == idFam)
                        return u;
        return nullptr;
    }
};

TLocal* Local(Contexte& c, TBatiment* b, const QString& nom, int type, double L, double W, double H, double soufflage,
              double extraction)
{
    auto* l = new TLocal(b);
    b->ListeLocaux().Add(l);
    l->SetNomLocal(nom);
    l->SetTypeLocal(type);
    l->SetLongueur_Native(L);
    l->SetLargeur_Native(W);
    l->SetHauteur_Native(H);
    l->ReplaceOrigine(L, W, H);
    // The targets a designer sets: the velocity and the sound level in dB(A) recommended for the
    // room's type.
    const TApplicationVentil* app = c.applications.FindApplication(type);
    if (app && app->Vt() > 0 && app->NiveaudBA() > 0) {
        l->SetVt_Native(app->Vt());
        l->SetNrdbA(app->NiveaudBA());
    } else {
        c.Refuse(QStringLiteral("%1: no recommended Vt and sound level in dB(A) for room type %2").arg(nom).arg(type));
    }
    l->SetDebitSoufflage_Native(soufflage);
    l->SetDebitExtraction_Native(extraction);
    l->SetDebitTransfert_Native(0.0);
    l->SetTemperatureInterieureHiver_Native(19.0);
    l->SetTemperatureInterieureEte_Native(26.0);
    l->SetTemperatureSoufflageHiver_Native(30.0);
    l->SetTemperatureSoufflageEte_Native(17.0);
    l->SetCoefSabine(0.15);
    return l;
}

// Where a terminal is fixed: on the ceiling blowing down, or on a wall blowing along the normal.
enum class Pose { Plafond, Mur };

struct Terminal
{
    int idFam = 0;
    int D = 0, L = 0, H = 0;  // product line
    double debit = 0;         // m³/h
    TPoint3DQuilmo centre;
    TNormale3D normale{0, 0, -1};
    double longueur = 0;      // m, linear products only
    QString reglage = {};     // slot groups of a slot diffuser, as the matrix writes them ("8D;8G")
    int ailettes = 0;         // grille's vertical blades: 0 straight, 1 and 2 spread
};

// One characteristic an article offers in the option tables: whether it must be ordered, the value
// taken when none is chosen, and every value the tables hold for it.
struct Caracteristique
{
    QString num;
    bool obligatoire = false;
    QString defaut;
    QStringList valeurs;
};

Caracteristique* Trouve(QList<Caracteristique>& caracs, const QString& num)
{
    for (Caracteristique& c : caracs)
        if (c.num == num)
            return &c;
    return nullptr;
}

void AjouteLigne(QList<Caracteristique>& caracs, const TLigneKmat& l)
{
    Caracteristique* c = Trouve(caracs, l.Num_Carac);
    if (!c) {
        // the line that first names a characteristic decides whether it is obligatory
        caracs.append({l.Num_Carac, l.Oblig == QLatin1String("X"), QString(), {}});
        c = &caracs.last();
    }
    if (!c->valeurs.contains(l.Id_Cond))
        c->valeurs << l.Id_Cond;
    if (c->defaut.isNull() && l.Defaut == QLatin1String("X"))
        c->defaut = l.Id_Cond;
}

// The characteristics of article `code` in the table's order. A terminal's colour characteristic
// named by the RAL correspondence also offers the RAL table's shades, as the options page does.
QList<Caracteristique> Caracteristiques(const TLignesKmat& kmat, int code, bool terminal)
{
    QList<Caracteristique> caracs;
    if (code <= 0)
        return caracs;
    const QString article = QString::number(code);
    for (const TLigneKmat* l : terminal ? kmat.LignesKmatTerminaux() : kmat.LignesKmatAccessoires())
        if (l->Num_Arti == article)
            AjouteLigne(caracs, *l);
    if (terminal)
        for (const TLigneKmat* corr : kmat.LignesKmatCorrespondanceRal())
            if (corr->Num_Arti == article)
                for (const TLigneKmat* l : kmat.LignesKmatRal())
                    if (l->Num_Carac == corr->Num_Carac)
                        AjouteLigne(caracs, *l);
    // without a default line, the first value, as the options page records it
    for (Caracteristique& c : caracs)
        if (c.defaut.isNull())
            c.defaut = c.valeurs.first();
    return caracs;
}

// The article whose option lines a terminal is ordered with: none in the standard range, else its
// configurable code, or its size's own code when the article names no X and Y characteristics.
int CodeOptionsTerminal(const TUnite* u, const TBaseArticle* a)
{
    if (!a || u->Hypotheses().pIsGammeStandard || a->code_configurable < 1)
        return 0;
    const TBaseTerminalLigne* tl = u->TerminalLigne();
    if (a->Id_Carac_X.isEmpty() && a->Id_Carac_Y.isEmpty() && tl && tl->code_KAMAT > 0)
        return tl->code_KAMAT;
    return a->code_configurable;
}

// Makes `options` the article's characteristics, in the table's order: each keeps the model's value
// where the tables offer it and takes the default otherwise, a missing one comes with its default,
// and an obligatory one is ticked (an unticked option is not ordered).
void AccordeOptions(const QList<Caracteristique>& caracs, TObjectList<TStructureOption>& options)
{
    TObjectList<TStructureOption> accordees;
    for (const Caracteristique& c : caracs) {
        auto o = std::make_unique<TStructureOption>();
        o->NUM_CARAC = c.num;
        o->ID_COND = c.defaut;
        o->Checked = c.obligatoire;
        for (const TStructureOption* m : options)
            if (m->NUM_CARAC == c.num) {
                if (c.valeurs.contains(m->ID_COND))
                    o->ID_COND = m->ID_COND;
                o->Checked = o->Checked || m->Checked;
                break;
            }
        accordees.Add(std::move(o));
    }
    options = std::move(accordees);
}

// What is wrong with an option list against the article's characteristics; empty when nothing is.
QStringList EcartsOptions(const QList<Caracteristique>& caracs, const TObjectList<TStructureOption>& options)
{
    QStringList ecarts;
    QStringList vues;
    for (const TStructureOption* o : options) {
        const Caracteristique* c = nullptr;
        for (const Caracteristique& x : caracs)
            if (x.num == o->NUM_CARAC)
                c = &x;
        if (!c)
            ecarts << QStringLiteral("characteristic %1 is not the article's").arg(o->NUM_CARAC);
        else if (vues.contains(o->NUM_CARAC))
            ecarts << QStringLiteral("characteristic %1 twice").arg(o->NUM_CARAC);
        else if (!c->valeurs.contains(o->ID_COND))
            ecarts << QStringLiteral("characteristic %1 = \"%2\", not one of %3")
                          .arg(o->NUM_CARAC, o->ID_COND, c->valeurs.join(QLatin1Char(',')));
        else if (c->obligatoire && !o->Checked)
            ecarts << QStringLiteral("obligatory characteristic %1 not ticked").arg(o->NUM_CARAC);
        vues << o->NUM_CARAC;
    }
    for (const Caracteristique& c : caracs)
        if (!vues.contains(c.num))
            ecarts << QStringLiteral("characteristic %1%2 missing")
                          .arg(c.num, c.obligatoire ? QStringLiteral(" (obligatory)") : QString());
    return ecarts;
}

// The matrix row of the slot setting `reglage` for a line of `fentes` slots.
int NumeroReglage(const TBaseTech& base, int fentes, const QString& reglage)
{
    if (!base.Matrice)
        return -1;
    for (int i = 0; i < base.Matrice->lignes.Count(); ++i) {
        const TLigneMatriceDiffuseurReglable* r = base.Matrice->lignes.Items(i);
        if (r->nb_fente != fentes)
            continue;
        QStringList groupes;
        for (int g = 1; g <= r->config_count; ++g)
            groupes << QString::number(r->config[g].nb_fente) + r->config[g].lettre;
        if (groupes.join(';') == reglage)
            return i + 1;
    }
    return -1;
}

TUnite* Place(Contexte& c, TLocal* l, const Terminal& t)
{
    TUnite* modele = c.Modele(t.idFam);
    auto* d = dynamic_cast<TBaseDiffuseur*>(c.base.GetArticleByIdFam(t.idFam));
    TBaseTerminalLigne* ligne = d ? d->GetLigneFromDim(t.D, t.L, t.H) : nullptr;
    if (!modele || !ligne) {
        c.Refuse(QStringLiteral("%1: no family %2 or no line %3/%4/%5").arg(l->NomLocal()).arg(t.idFam).arg(t.D).arg(t.L).arg(t.H));
        return nullptr;
    }
    auto* u = new TUnite(l);
    l->ListeUnites().Add(u);
    u->Assign(modele, false);
    u->SetCentre(t.centre);
    u->SetNormale3D(t.normale);
    u->SetRotation({0, 0, 0});
    auto propre = std::make_unique<TBaseTerminalLigne>();
    propre->CopyFrom(ligne);
    const bool lineaire = d->is_flag_lineaire;
    if (lineaire) {
        propre->L_mm = static_cast<int>(std::lround(t.longueur * 1000));
        propre->LExt_mm = propre->L_mm;
    }
    u->SetTerminalLigne(std::move(propre));
    AccordeOptions(Caracteristiques(c.kmat, CodeOptionsTerminal(u, d), true), u->ListeOptionsTerminal());
    for (TStructureAccessoire* acc : u->ListeAccessoires())
        if (const TBaseArticle* a = c.base.GetArticleByIdFam(StrToIntSecurise(acc->IdFam)))
            AccordeOptions(Caracteristiques(c.kmat, a->code_configurable, false), acc->ListeOptionsAccessoire);

    THypotheseCalcul& h = u->Hypotheses();
    h.pDebit = t.debit;
    // The jets are drawn to 0.25 m/s whatever the room's target: the layouts keep those throws apart.
    h.pVT = 0.25;
    h.psens_air = d->Utilisation == 3 ? 3 : 1;
    h.ppose = t.normale.Z < -0.5 ? 2 : 1;
    h.pDeflexionAilettesVert = t.ailettes;
    h.pLongueur_mm = lineaire ? t.longueur * 1000 : 1000.0;

    // The box: the face's sizes across the normal, a thin depth along it.
    const double face1 = lineaire ? t.longueur : (t.D > 0 ? t.D : ligne->L_mm) / 1000.0;
    const double face2 = (t.D > 0 ? t.D : (lineaire || d->is_diffuseur_fentes_reglables ? 0 : ligne->H_mm)) / 1000.0;
    const double epaisseur = 0.08;
    if (std::abs(t.normale.Z) > 0.5) {
        u->SetDimXReele(face1);
        u->SetDimYReele(face2);
        u->SetDimZReele(epaisseur);
    } else if (std::abs(t.normale.X) > 0.5) {
        u->SetDimXReele(epaisseur);
        u->SetDimYReele(face1);
        u->SetDimZReele(face2);
    } else {
        u->SetDimXReele(face1);
        u->SetDimYReele(epaisseur);
        u->SetDimZReele(face2);
    }
    // The catalogue's throw along the ceiling when the jet holds to it, as a free jet otherwise.
    h.pIsEffetParoi = t.normale.Z < -0.5 || t.centre.Z + u->DimZReele() / 2 >= l->Hauteur_Native() / 2 - DistanceEffetPlafond;
    if (d->is_diffuseur_fentes_reglables || d->is_diffuseur_fentes_fixes) {
        const int n = NumeroReglage(c.base, ligne->H_mm, t.reglage);
        if (n < 0)
            c.Refuse(QStringLiteral("%1: no slot setting %2 for %3 slots").arg(l->NomLocal(), t.reglage).arg(ligne->H_mm));
        u->SetNumConfigFentesReglables(n);
        u->SetNombreFentesReglables(ligne->H_mm);
    }

    // Within the line's range (per metre for a linear product).
    const double q = d->GetQParM(t.debit, h.pLongueur_mm);
    if (q < ligne->Qmin - 1e-6 || q > ligne->Qmax + 1e-6)
        c.Refuse(QStringLiteral("%1: family %2 line %3/%4/%5 at %6 m3/h, outside %7 .. %8")
                     .arg(l->NomLocal())
                     .arg(t.idFam)
                     .arg(t.D)
                     .arg(t.L)
                     .arg(t.H)
                     .arg(q)
                     .arg(ligne->Qmin)
                     .arg(ligne->Qmax));
    // A wall grille's jet holds to the ceiling only near it.
    if (t.idFam == FamGrille) {
        const double haut = t.centre.Z + u->DimZReele() / 2;
        if (haut < l->Hauteur_Native() / 2 - DistanceEffetPlafond)
            c.Refuse(QStringLiteral("%1: wall grille %2 m under the ceiling").arg(l->NomLocal()).arg(l->Hauteur_Native() / 2 - haut));
    }
    return u;
}

void Interdit(TLocal* l, double x, double y, double z, double L, double W, double H)
{
    auto* i = new TInterdit(l);
    l->ListeInterdits().Add(i);
    i->SetCentre(TPoint3DQuilmo(x, y, z));
    i->SetLongueur(L);
    i->SetLargeur(W);
    i->SetHauteur(H);
}

// Classroom, 8 x 7 x 3 m, 30 pupils: four swirl diffusers, one in each quarter, so that no radial
// jet runs further than the 1.75 m to the wall or to the next diffuser's jet.
void SalleDeClasse(Contexte& c, TBatiment* b)
{
    TLocal* l = Local(c, b, QStringLiteral("Salle de classe 1"), TypeSalleDeClasse, 8.0, 7.0, 3.0, 900.0, 900.0);
    for (double x : {-2.0, 2.0})
        for (double y : {-1.75, 1.75})
            Place(c, l, {.idFam = FamTourbillon, .L = 500, .H = 500, .debit = 225, .centre = {x, y, 1.5}});
    Place(c, l, {.idFam = FamReprise, .L = 600, .H = 200, .debit = 900, .centre = {0, 3.5, 1.2}, .normale = {0, -1, 0}});
    // A cupboard in a corner.
    Interdit(l, -3.2, -2.5, -0.6, 1.2, 1.6, 1.8);
}

// School restaurant, 15 x 9 x 3.5 m: adjustable slot diffusers in the middle blowing to both long
// walls, four-way diffusers at each end, and a linear slot diffuser over the serving counter on the
// west wall blowing along the room between them.
void RestaurantScolaire(Contexte& c, TBatiment* b)
{
    TLocal* l = Local(c, b, QStringLiteral("Restaurant scolaire"), TypeRestaurant, 15.0, 9.0, 3.5, 2400.0, 2400.0);
    for (double x : {-2.5, 2.5})
        Place(c, l, {.idFam = FamFentesReglables, .L = 600, .H = 16, .debit = 600, .centre = {x, 0, 1.75}, .reglage = QStringLiteral("8D;8G")});
    for (double x : {-5.5, 5.5})
        for (double y : {-2.25, 2.25})
            Place(c, l, {.idFam = FamQuatreVoies, .L = 225, .H = 225, .debit = 180, .centre = {x, y, 1.75}});
    Place(c, l, {.idFam = FamLineaire, .L = 1000, .H = 2, .debit = 480, .centre = {-7.5, 0, 1.6},
                 .normale = {1, 0, 0}, .longueur = 2.0, .reglage = QStringLiteral("2D")});
    for (double y : {-4.5, 4.5})
        Place(c, l, {.idFam = FamReprise, .L = 800, .H = 300, .debit = 1200, .centre = {4.0, y, 1.4}, .normale = {0, y < 0 ? 1.0 : -1.0, 0}});
}

// Open-plan office, 20 x 10 x 3 m: eight wall grilles, four on each long wall, just under the
// ceiling so that their jets hold to it; the blades spread so that each jet stops before it meets
// the one blowing from the opposite wall.
void Bureaux(Contexte& c, TBatiment* b)
{
    TLocal* l = Local(c, b, QStringLiteral("Plateau de bureaux"), TypeBureaux, 20.0, 10.0, 3.0, 2400.0, 2400.0);
    for (int mur : {-1, 1})
        for (int k = 0; k < 4; ++k)
            Place(c, l, {.idFam = FamGrille, .L = 400, .H = 100, .debit = 300, .centre = {-7.5 + 5.0 * k, mur * 5.0, 1.4},
                         .normale = {0, -static_cast<double>(mur), 0}, .ailettes = 1});
    for (double x : {-10.0, 10.0})
        for (double y : {-2.5, 2.5})
            Place(c, l, {.idFam = FamReprise, .L = 600, .H = 200, .debit = 600, .centre = {x, y, 1.2}, .normale = {x < 0 ? 1.0 : -1.0, 0, 0}});
    // A column between two grilles' jets.
    Interdit(l, -5.0, 0.0, 0.0, 0.4, 0.4, 3.0);
}

// Sports hall, 30 x 18 x 8 m: helicoidal diffusers under the roof for the floor, and nozzles high on
// the west wall blowing free jets along the hall, their throw shorter than the 30 m to the east
// wall. Lower down, warm winter air would rise into the roof within a few metres; held to the roof,
// the jets would run to the far wall and fall from it in summer.
void SalleDeSport(Contexte& c, TBatiment* b)
{
    TLocal* l = Local(c, b, QStringLiteral("Salle de sport"), TypeSalleDeSport, 30.0, 18.0, 8.0, 6000.0, 6000.0);
    for (double x : {-7.5, 7.5})
        Place(c, l, {.idFam = FamHelicoidal, .D = 630, .debit = 2200, .centre = {x, 0, 4.0}});
    for (double y : {-6.0, -2.0, 2.0, 6.0})
        Place(c, l, {.idFam = FamBuse, .D = 200, .debit = 400, .centre = {-15.0, y, 3.0}, .normale = {1, 0, 0}});
    for (double y : {-5.0, 0.0, 5.0})
        Place(c, l, {.idFam = FamReprise, .L = 1000, .H = 300, .debit = 2000, .centre = {15.0, y, 3.0}, .normale = {-1, 0, 0}});
    // The stands along one long wall, and the equipment store in a corner.
    Interdit(l, 0.0, -8.0, -3.0, 20.0, 2.0, 2.0);
    Interdit(l, 13.5, 7.5, -3.0, 3.0, 3.0, 2.0);
}

// Flows placed against the room's.
void VerifieDebits(Contexte& c, TLocal* l)
{
    if (std::abs(l->GetDebitSoufflagePoseTotal() - l->DebitSoufflage_Native()) > 1e-6
        || std::abs(l->GetDebitReprisePoseTotal() - l->DebitExtraction_Native()) > 1e-6)
        c.Refuse(QStringLiteral("%1: %2 m3/h supply and %3 extract placed for %4 and %5")
                     .arg(l->NomLocal())
                     .arg(l->GetDebitSoufflagePoseTotal())
                     .arg(l->GetDebitReprisePoseTotal())
                     .arg(l->DebitSoufflage_Native())
                     .arg(l->DebitExtraction_Native()));
}

// The option lists as they are written: a terminal's or an accessory's list that is not exactly its
// article's characteristics would order a wrong or incomplete product.
void VerifieOptions(Contexte& c, const TProjet& projet)
{
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            for (TUnite* u : l->ListeUnites()) {
                const QString qui =
                    QStringLiteral("%1, terminal %2 (family %3)").arg(l->NomLocal()).arg(u->NumUnite()).arg(u->IdFam());
                const TBaseArticle* a = c.base.GetArticleByIdFam(u->IdFam());
                const auto caracs = Caracteristiques(c.kmat, CodeOptionsTerminal(u, a), true);
                for (const QString& e : EcartsOptions(caracs, u->ListeOptionsTerminal()))
                    c.Refuse(QStringLiteral("%1: option %2").arg(qui, e));
                for (const TStructureAccessoire* acc : u->ListeAccessoires()) {
                    const TBaseArticle* aa = c.base.GetArticleByIdFam(StrToIntSecurise(acc->IdFam));
                    if (!aa) {
                        c.Refuse(QStringLiteral("%1: accessory %2 is not in the catalogue").arg(qui, acc->IdFam));
                        continue;
                    }
                    const auto caracsAcc = Caracteristiques(c.kmat, aa->code_configurable, false);
                    for (const QString& e : EcartsOptions(caracsAcc, acc->ListeOptionsAccessoire))
                        c.Refuse(QStringLiteral("%1, accessory %2: option %3").arg(qui, acc->IdFam, e));
                }
            }
}

void ImprimeVr(TBaseTech& base, TProjet& projet)
{
    QTextStream out(stdout);
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            TGraphique g(CreeSourceJetsCatalogue(&base));
            const auto r = CalcVrPourImpressionLocal(g, projet, *l);
            out << l->NomLocal() << ": supply " << l->GetDebitSoufflagePoseTotal() << " m3/h";
            for (const TResultatRechercheVr& x : r)
                out << (x.Saison == 2 ? "  winter " : "  summer ") << static_cast<int>(x.Issue) << " Vr " << x.Vr
                    << " (Vt " << x.Vt << ")";
            out << "\n";
            for (int saison : {2, 1}) {
                g.CurrentSaison = saison;
                g.LoadFromScene2DQuilmo(projet, *l);
                TSondeVrGraphique sonde(g, saison);
                sonde.RatioPourVt(0.5);
                for (TGraphiqueUnite* gu : g.local->Unites)
                    for (TGraphiqueJet* j : gu->Jets)
                        if (j->CaDepasseDeBeaucoupDansLeSolOuDansLePlafond)
                            out << "   season " << saison << " overshoot: terminal at " << gu->CentreGraphique.X << ","
                                << gu->CentreGraphique.Y << "," << gu->CentreGraphique.Z << " LtMax " << j->LtMax << "\n";
            }
            for (TUnite* u : l->ListeUnites())
                out << "   fam " << u->IdFam() << " q " << u->Hypotheses().pDebit << " lt "
                    << u->TerminalLigne()->indicateurs->lt << " vk " << u->TerminalLigne()->indicateurs->vk
                    << " pdc " << u->TerminalLigne()->indicateurs->pdc << " dBA "
                    << u->TerminalLigne()->indicateurs->dbA << " lt1 " << u->TerminalLigne()->indicateurs->lt1 << "\n";
            out.flush();
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    const bool vr = args.removeAll(QStringLiteral("--vr")) > 0;
    QTextStream& err = Err();
    if (args.size() != 4 || args[1] == QLatin1String("--help")) {
        err << "usage: genere_projet_exemple <projet_demo.xml> <Ressource/> <sortie.qm3d> [--vr]\n";
        return args.size() == 2 ? 0 : 2;
    }
    TSysteme systeme;
    systeme.SetCurrentCountry(1);
    SystemeCourant = &systeme;
    ModeExecution = 2;
    TBaseTech base;
    const QString ressource = args[2].endsWith('/') ? args[2] : args[2] + '/';
    base.LoadBaseTech(ressource + QStringLiteral("BaseTech/"), ressource, 1, true);
    BaseTechCourante = &base;
    XmlDocument source;
    QString why;
    if (!source.LoadFromFile(args[1], &why) || !source.FindRoot("projetquilmo_2")) {
        err << "cannot read " << args[1] << ": " << why << "\n";
        return 1;
    }
    TProjet modeles(nullptr);
    modeles.ReadXml(source.FindRoot("projetquilmo_2"), false);
    TProjet projet(nullptr);
    projet.ReadXml(source.FindRoot("projetquilmo_2"), false);
    projet.SetNomProjet(QStringLiteral("Exemple - Groupe scolaire des Tilleuls"));
    projet.SetCommentaires(QStringLiteral("Projet d'exemple de Quilmo 3D : salle de classe, restaurant scolaire, plateau de "
                                          "bureaux à grilles murales et gymnase à diffuseurs hélicoïdaux."));
    if (projet.ListeBatiments().Count() < 2) {
        err << "the source project lacks a building\n";
        return 1;
    }
    for (TBatiment* b : projet.ListeBatiments())
        b->ListeLocaux().Clear();

    TApplicationsVentil applications;
    if (!applications.LoadFromCsvApplications(ressource, &why) || applications.Liste().Count() == 0) {
        err << "cannot read the room types of " << ressource << ": " << why << "\n";
        return 1;
    }
    const TLignesKmat kmat(ressource);
    if (kmat.LignesKmatTerminaux().Count() == 0) {
        err << "no option tables in " << ressource << "\n";
        return 1;
    }
    // The project's default options, which a terminal placed later takes: the demo's lists through
    // the rows of the options page, recorded as a change on that page records them (a value no table
    // offers gives way to the row's default, a characteristic without row goes, a missing one comes).
    {
        // the rows of the French page, the example's language
        systeme.SetCurrentLanguage(1);
        const TLignesDesignation designation(ressource);
        const TProduitsNextPage produits(systeme.CurrentLanguage(), ressource);
        const QStringList listeNoire =
            LitListeNoireOptionsParDefaut(ressource + QStringLiteral("blackListeOptionsParDefaut.csv"));
        TOptionsParDefaut defauts;
        defauts.Construit({&kmat, &base, &produits, &designation, &listeNoire});
        defauts.Recharge(projet);
        defauts.Enregistre(projet.ListeOptionsTerminal(), projet.ListeOptionsAccessoire());
        systeme.SetCurrentLanguage(-1);
    }
    Contexte c{base, modeles, applications, kmat};
    TBatiment* classes = projet.ListeBatiments()[0];
    TBatiment* gymnase = projet.ListeBatiments()[1];
    SalleDeClasse(c, classes);
    RestaurantScolaire(c, classes);
    Bureaux(c, classes);
    SalleDeSport(c, gymnase);
    for (TBatiment* b : projet.ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            VerifieDebits(c, l);
    if (!c.ok)
        return 1;

    QString indisponibles;
    if (!projet.RecalculDesUnitesApresOuvertureProjet(indisponibles) || !indisponibles.isEmpty()) {
        err << "the example does not compute: " << indisponibles << "\n";
        for (TBatiment* b : projet.ListeBatiments())
            for (TLocal* l : b->ListeLocaux())
                for (TUnite* u : l->ListeUnites())
                    if (!u->TerminalLigne()->indicateurs || !u->TerminalLigne()->indicateurs->calculok)
                        err << "  " << l->NomLocal() << " family " << u->IdFam() << " does not compute\n";
        return 1;
    }
    if (vr)
        ImprimeVr(base, projet);
    VerifieOptions(c, projet);
    if (!c.ok) {
        err << args[3] << " not written: the option lists above are not what the option tables give\n";
        return 1;
    }

    XmlDocument sortie(XmlIndent::TwoSpaces);
    projet.SaveToXml(sortie.CreateRoot("projetquilmo_2"));
    if (!sortie.SaveToFile(args[3], &why)) {
        err << "cannot write " << args[3] << ": " << why << "\n";
        return 1;
    }
    return 0;
}
