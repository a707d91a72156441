/*
 * Builds, copies, reads, writes and edits a room whose values are held in native units and
 * converted only at the display accessors. One field table drives both XML directions, while the
 * page methods move the same values to and from text. The origin corner depends on the dimensions:
 * reading, and saving from the page when it changes them, set the sizes first and then call
 * ReplaceOrigine. The building's state (reading, copying or neither) decides how a room gets its
 * name.
 */
#include "model/TLocal.h"

#include "catalogue/u_selectionSimple.h"
#include "model/IFenetrePrincipale.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal_Unites.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "model/u_units_affichage.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "platform/TDateTime.h"
#include "platform/XmlDocument.h"

#include <algorithm>
#include <cmath>
#include <cstring>

TLocal* LocalCourant = nullptr;

using namespace UnitesAffichage;

TLocal::TLocal(TBatiment* pPere) : FPere(pPere)
{
    // The number comes first because the default name is built from it: number 3 gives the
    // translated label followed by 3.
    FNumLocal = NouveauNumLocal();
    FNomLocal = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaulocal, FNumLocal});
    // While the building reads its rooms the name is provisional, so no duplicate check is made
    // and ReadXml settles it.
    if (FPere && FPere->LitSesLocaux())
        FNommeALaLecture = true;
    else if (!FPere || !FPere->CopieSesLocaux()) // a copy takes its source's name in Assign
        RenommeSiDouble();
    // Without a project the four temperatures stay at 0, their initial value.
    if (FPere && FPere->Pere()) {
        const TProjet* projet = FPere->Pere();
        FTemperatureInterieureHiver = projet->TemperateureInterieureHiver_Native();
        FTemperatureInterieureEte = projet->TemperateureInterieureEte_Native();
        FTemperatureSoufflageHiver = projet->TemperatureSoufflageHiver_Native();
        FTemperatureSoufflageEte = projet->TemperatureSoufflageEte_Native();
    }
    // The room is centred on the origin, so its floor is at minus half the height: with the
    // default 2.7 m the point lies at -1.35 + 1.5 = 0.15.
    FOreille.SetXYZ(0.0, 0.0, -FHauteur / 2.0 + 1.5);
    // Made with its origin corner (left, front, floor): a room reached from the tree before its
    // description page positions its terminals from a corner like any other.
    FOrigine.SetXYZ(0.0, 0.0, 0.0);
    // A coordinate of 0 goes to the negative side, so the default 6 x 4 x 2.7 room gets its origin
    // at (-3, -2, -1.35).
    ReplaceOrigine(FLongueur, FLargeur, FHauteur);
}

TLocal::~TLocal()
{
    // The lists are emptied before the families are released. Left to member destruction the order
    // would be reversed, since the families are declared after the lists.
    FListeUnites.Clear();
    FListeInterdits.Clear();
    FFamillesUniques.reset();
}

int TLocal::NouveauNumLocal() const
{
    // Without a project there is no numbering to draw from, so such rooms all get 1.
    if (!FPere || !FPere->Pere())
        return 1;
    return FPere->Pere()->NouveauNumLocal();
}

namespace {

// The room's project when the room lies in its lists: only then does the project's search for the
// highest terminal number see the room's terminals.
TProjet* ProjetOuRattache(const TLocal* pLocal)
{
    const TBatiment* b = pLocal->Pere();
    TProjet* p = b ? b->Pere() : nullptr;
    // The parent pointers alone prove nothing: a room just constructed already points to its
    // building but is in the building's list only once the caller has appended it.
    if (!p || !b->ListeLocaux().Contains(pLocal) || !p->ListeBatiments().Contains(b))
        return nullptr;
    return p;
}

} // namespace

void TLocal::RenommeSiDouble()
{
    if (!FPere)
        return;
    // During a copy the building chooses the name, and the duplicate count below is not consulted.
    if (FPere->CopieSesLocaux()) {
        FNomLocal = FPere->NomDUneCopie(FNomLocal);
        return;
    }
    // Exactly two, not two or more: a third copy keeps the name.
    while (FPere->CombienDeLocauxAvecLeMemeNom(FNomLocal) == 2)
        FNomLocal += QStringLiteral(" (2)");
}

void TLocal::Assign(const TLocal* pSource, bool AvecLesUnites)
{
    // Copying a room onto itself would empty the very lists that are about to be read.
    if (!pSource || pSource == this)
        return;
    // Both lists are emptied even when AvecLesUnites is false, so a copy of the description alone
    // leaves a room without terminals or zones.
    FListeUnites.Clear();
    FListeInterdits.Clear();
    // The room keeps its own number, parent, print flags, residual velocities and pending
    // dimensions: none of them is copied.
    FNomLocal = pSource->FNomLocal;
    RenommeSiDouble();
    FLongueur = pSource->FLongueur;
    FLargeur = pSource->FLargeur;
    FHauteur = pSource->FHauteur;
    FTypeLocal = pSource->FTypeLocal;
    FVt = pSource->FVt;
    FNrdbA = pSource->FNrdbA;
    FDebitExtraction = pSource->FDebitExtraction;
    FDebitSoufflage = pSource->FDebitSoufflage;
    FDebitTransfert = pSource->FDebitTransfert;
    FTemperatureInterieureHiver = pSource->FTemperatureInterieureHiver;
    FTemperatureInterieureEte = pSource->FTemperatureInterieureEte;
    FTemperatureSoufflageHiver = pSource->FTemperatureSoufflageHiver;
    FTemperatureSoufflageEte = pSource->FTemperatureSoufflageEte;
    FCoefSabine = pSource->FCoefSabine;
    FOreille.SetXYZ(pSource->FOreille.X, pSource->FOreille.Y, pSource->FOreille.Z);
    // ReplaceOrigine is not needed here: the sizes come from the same source, so a corner on its
    // faces is on this room's faces too.
    FOrigine.SetXYZ(pSource->FOrigine.X, pSource->FOrigine.Y, pSource->FOrigine.Z);
    if (!AvecLesUnites)
        return;
    // This object lives until the function returns, so it spans all the additions below. It
    // receives null when the room is not in its project's lists.
    const TProjet::AjoutDUnites ajout(ProjetOuRattache(this));
    for (TUnite* source : pSource->FListeUnites) {
        TUnite* u = new TUnite(this);
        // The terminal joins the list before it is filled, so it is already one of the room's
        // terminals while Assign runs.
        FListeUnites.Add(u);
        u->Assign(source, true);
    }
    for (const TInterdit* source : pSource->FListeInterdits) {
        TInterdit* z = new TInterdit(this);
        FListeInterdits.Add(z);
        z->Assign(source, true);
    }
}

// Searches by the terminal's own number, not its position in the list. The first match wins and
// null means none.
TUnite* TLocal::GetUniteWithNumUnite(int pNumUnite) const
{
    for (TUnite* u : FListeUnites)
        if (u->NumUnite() == pNumUnite)
            return u;
    return nullptr;
}

TInterdit* TLocal::GetInterditWithNumInterdit(int pNumInterdit) const
{
    for (TInterdit* z : FListeInterdits)
        if (z->NumInterdit() == pNumInterdit)
            return z;
    return nullptr;
}

// Floor and ceiling count as well as the four walls: 6 x 4 x 2.7 gives 2 x (16.2 + 10.8 + 24) =
// 102 m².
double TLocal::SurfaceTotaleDesMurs() const
{
    return 2.0 * (FLongueur * FHauteur + FHauteur * FLargeur + FLongueur * FLargeur);
}

namespace {
// Half the size on the side of `o`. The side is kept whatever the size's sign (a damaged file can
// hold a negative one), so reading and saving again never moves the origin to the other face.
double SurLaFace(double o, double taille)
{
    const double demi = std::fabs(taille) / 2.0;
    // Handled apart so that a size of 0 gives plain 0 and not the negative zero that -demi would
    // produce.
    if (demi == 0.0)
        return 0.0;
    // With o = 0.2 and a size of -6 the result is 3; with o = -0.2 it is -3.
    return o > 0 ? demi : -demi;
}
} // namespace

// Only the side of each coordinate survives the call. One brought to 0 by a size of 0 has lost its
// side, and goes to the negative face once the size is no longer 0.
void TLocal::ReplaceOrigine(double L, double l, double H)
{
    FOrigine.X = SurLaFace(FOrigine.X, L);
    FOrigine.Y = SurLaFace(FOrigine.Y, l);
    FOrigine.Z = SurLaFace(FOrigine.Z, H);
}

double TLocal::Longueur() const { return LongueurAffichee(FLongueur); }
// The three size setters leave the origin where it was, so a caller that changes a size follows
// with ReplaceOrigine, as SaveLocal does.
void TLocal::SetLongueur(double v) { FLongueur = LongueurNative(v); }
double TLocal::Largeur() const { return LongueurAffichee(FLargeur); }
void TLocal::SetLargeur(double v) { FLargeur = LongueurNative(v); }
double TLocal::Hauteur() const { return LongueurAffichee(FHauteur); }
void TLocal::SetHauteur(double v) { FHauteur = LongueurNative(v); }
double TLocal::Vt() const { return VitesseAffichee(FVt); }
void TLocal::SetVt(double v) { FVt = VitesseNative(v); }
double TLocal::DebitExtraction() const { return DebitAffiche(FDebitExtraction); }
void TLocal::SetDebitExtraction(double v) { FDebitExtraction = DebitNatif(v); }
double TLocal::DebitSoufflage() const { return DebitAffiche(FDebitSoufflage); }
void TLocal::SetDebitSoufflage(double v) { FDebitSoufflage = DebitNatif(v); }
double TLocal::DebitTransfert() const { return DebitAffiche(FDebitTransfert); }
void TLocal::SetDebitTransfert(double v) { FDebitTransfert = DebitNatif(v); }
double TLocal::TemperatureInterieureHiver() const { return TemperatureAffichee(FTemperatureInterieureHiver); }
void TLocal::SetTemperatureInterieureHiver(double v) { FTemperatureInterieureHiver = TemperatureNative(v); }
double TLocal::TemperatureInterieureEte() const { return TemperatureAffichee(FTemperatureInterieureEte); }
void TLocal::SetTemperatureInterieureEte(double v) { FTemperatureInterieureEte = TemperatureNative(v); }
double TLocal::TemperatureSoufflageHiver() const { return TemperatureAffichee(FTemperatureSoufflageHiver); }
void TLocal::SetTemperatureSoufflageHiver(double v) { FTemperatureSoufflageHiver = TemperatureNative(v); }
double TLocal::TemperatureSoufflageEte() const { return TemperatureAffichee(FTemperatureSoufflageEte); }
void TLocal::SetTemperatureSoufflageEte(double v) { FTemperatureSoufflageEte = TemperatureNative(v); }

// The table is static, so the returned span stays valid after the call. An entry's position is
// also its bit in the mask that ReadXml tests, which limits the table to 64 entries.
std::span<const ProjetXml::Champ> TLocal::ChampsXml()
{
#define CHAMP(nom, fmt, membre) PROJETXML_CHAMP(TLocal, nom, fmt, membre)
    static const ProjetXml::Champ champs[] = {
        CHAMP("nomlocal", Texte, FNomLocal),
        CHAMP("longueur", Reel2, FLongueur),
        CHAMP("largeur", Reel2, FLargeur),
        CHAMP("hauteur", Reel2, FHauteur),
        CHAMP("typelocal", Entier, FTypeLocal),
        CHAMP("vt", Reel2, FVt),
        CHAMP("nr", Entier, FNrdbA),
        CHAMP("debitextraction", Reel2, FDebitExtraction),
        CHAMP("debitsoufflage", Reel2, FDebitSoufflage),
        CHAMP("debittransfert", Reel2, FDebitTransfert),
        CHAMP("temperatureinterieurehiver", Reel2, FTemperatureInterieureHiver),
        CHAMP("temperatureinterieureete", Reel2, FTemperatureInterieureEte),
        CHAMP("temperatureSoufflagehiver", Reel2, FTemperatureSoufflageHiver),
        CHAMP("temperatureSoufflageete", Reel2, FTemperatureSoufflageEte),
        CHAMP("coefsabine", Reel2, FCoefSabine),
        CHAMP("centrex", Reel2, FOreille.X),
        CHAMP("centrey", Reel2, FOreille.Y),
        CHAMP("centrez", Reel2, FOreille.Z),
        CHAMP("originex", Reel2, FOrigine.X),
        CHAMP("originey", Reel2, FOrigine.Y),
        CHAMP("originez", Reel2, FOrigine.Z),
    };
#undef CHAMP
    return champs;
}

void TLocal::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    // Reading places the origin again from the sizes as the file holds them (two decimals), so it is
    // written from those: from a size of more decimals (a room typed in feet) the next opening would
    // move it by one in its last digit.
    const auto ecrite = [](double taille) { return ProjetXml::ValeurRelue(taille, ProjetXml::Format::Reel2); };
    // A length of 5.4864 m is written as 5.49, so the origin's X is written from 5.49 / 2 = 2.745
    // rather than 2.7432. The corrected corner is a local copy and the room's own stays as it is.
    TPoint3DQuilmo origine(SurLaFace(FOrigine.X, ecrite(FLongueur)), SurLaFace(FOrigine.Y, ecrite(FLargeur)),
                           SurLaFace(FOrigine.Z, ecrite(FHauteur)));
    // The table's address function takes a writable room because reading needs one, hence the cast
    // in this const method.
    TLocal* moi = const_cast<TLocal*>(this);
    for (const ProjetXml::Champ& champ : champs) {
        void* adresse = champ.Adresse(moi);
        // The origin's fields are recognised by address, so renaming or moving their entries in
        // the table does not affect this substitution.
        if (adresse == &moi->FOrigine.X)
            adresse = &origine.X;
        else if (adresse == &moi->FOrigine.Y)
            adresse = &origine.Y;
        else if (adresse == &moi->FOrigine.Z)
            adresse = &origine.Z;
        ProjetXml::EcritChamp(pNoeud, champ, adresse);
    }
    // The list element is created even for a room without terminals. Items follow list order, and
    // ReadXml appends in document order, so positions are kept.
    pugi::xml_node unites = pNoeud.append_child("unites");
    for (const TUnite* u : FListeUnites) {
        // Written in pieces (a large project), a terminal goes straight to the file's text.
        if (const XmlRawOutput brut = XmlRawChild(unites); brut.out) {
            ProjetXml::TSortieTexte texte(*brut.out, brut.indent, brut.depth);
            texte.Ouvre("unite");
            u->Ecrit(texte);
            texte.Ferme();
        } else {
            // Without a raw output the terminal is built as nodes of the document tree instead.
            u->SaveToXml(unites.append_child("unite"));
        }
    }
    pugi::xml_node interdits = pNoeud.append_child("interdits");
    for (const TInterdit* z : FListeInterdits)
        z->SaveToXml(interdits.append_child("interdit"));
}

void TLocal::ReadXml(pugi::xml_node pNoeud)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    const uint64_t lus = ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this);
    if (FNommeALaLecture) {
        // Cleared at the first read, so a later read that finds no name leaves the current one
        // alone.
        FNommeALaLecture = false;
        // The bit is looked up once from the table, so moving the name's entry needs no change
        // here. As the first entry it now gives bit 0, a mask of 1.
        static const uint64_t nomLu = [] {
            const auto c = ChampsXml();
            for (size_t i = 0; i < c.size(); ++i)
                if (std::strcmp(c[i].Nom, "nomlocal") == 0)
                    return uint64_t(1) << i;
            // With no such entry the mask would be 0 and the name would count as not read.
            return uint64_t(0);
        }();
        if (!(lus & nomLu) && FPere)
            FNomLocal = FPere->NomParDefautDUnLocalLu(this, FNumLocal);
    }
    // Comes after the fields, since it needs the sizes just read. Only the sides of the stored
    // origin count, and the corner is in place before the terminals are read.
    ReplaceOrigine(FLongueur, FLargeur, FHauteur);
    // Every child of the list that has children is an item, whatever its name.
    const TProjet::AjoutDUnites ajout(ProjetOuRattache(this));
    // Items are added after those the room already holds: unlike Assign, reading does not empty
    // the lists.
    for (pugi::xml_node n : pNoeud.child("unites").children()) {
        // The type test passes over nodes that are not elements, such as text between items, and
        // an empty element creates no terminal.
        if (n.type() != pugi::node_element || !n.first_child())
            continue;
        TUnite* u = new TUnite(this);
        FListeUnites.Add(u);
        u->ReadXml(n);
    }
    for (pugi::xml_node n : pNoeud.child("interdits").children()) {
        if (n.type() != pugi::node_element || !n.first_child())
            continue;
        TInterdit* z = new TInterdit(this);
        FListeInterdits.Add(z);
        z->ReadXml(n);
    }
}

void TLocal::AfficheLocal(IPageLocal* pPage) const
{
    if (!pPage)
        return;
    using C = ControleLocal;
    pPage->SetText(C::edNomLocal, FNomLocal);
    pPage->SetText(C::edLongueur, Format(QStringLiteral("%.2f"), {Longueur()}));
    pPage->SetText(C::edLargeur, Format(QStringLiteral("%.2f"), {Largeur()}));
    pPage->SetText(C::edHauteur, Format(QStringLiteral("%.2f"), {Hauteur()}));
    // The type is selected before its defaults are looked up, because that lookup takes the index
    // back from the page.
    pPage->SelectionneTypeLocal(FTypeLocal);
    pPage->SelectionneSabine(FCoefSabine);
    pPage->SetText(C::edSabine, Format(QStringLiteral("%f"), {FCoefSabine}));
    if (ApplicationsVentilCourantes) {
        // When no application matches the index, these two boxes keep their text unless the room
        // has values of its own.
        if (const TApplicationVentil* app = ApplicationsVentilCourantes->FindApplication(pPage->IndexTypeLocal())) {
            pPage->SetText(C::edVt, Format(QStringLiteral("%.3f"), {VitesseAffichee(app->Vt())}));
            pPage->SetText(C::edNr, Format(QStringLiteral("%d"), {app->NiveaudBA()}));
        }
        pPage->SetText(C::edTypeLocal, pPage->TexteTypeLocal());
    }
    // The room's own values replace the defaults of its type.
    if (Vt() > 0)
        pPage->SetText(C::edVt, Format(QStringLiteral("%.3f"), {Vt()}));
    // 0 means the room has no level of its own, so the type's default stays displayed. SaveLocal
    // reads the box whatever its source, so that default then becomes the room's value.
    if (FNrdbA > 0)
        pPage->SetText(C::edNr, Format(QStringLiteral("%d"), {FNrdbA}));
    // 0,4 m³/s is no "0": a flow has the decimals of its unit.
    const int uniteDebit = SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE;
    // The value and its number of decimals both follow the session's flow unit, or the native unit
    // when there is no session.
    pPage->SetText(C::edDebitExtraction, FormatDebit(DebitExtraction(), uniteDebit));
    pPage->SetText(C::edDebitSoufflage, FormatDebit(DebitSoufflage(), uniteDebit));
    pPage->SetText(C::edDebitTransfert, FormatDebit(DebitTransfert(), uniteDebit));
    pPage->SetText(C::edTemperatureInterieureHiver, Format(QStringLiteral("%.2f"), {TemperatureInterieureHiver()}));
    pPage->SetText(C::edTemperatureInterieureEte, Format(QStringLiteral("%.2f"), {TemperatureInterieureEte()}));
    pPage->SetText(C::edTemperatureSoufflageHiver, Format(QStringLiteral("%.2f"), {TemperatureSoufflageHiver()}));
    pPage->SetText(C::edTemperatureSoufflageEte, Format(QStringLiteral("%.2f"), {TemperatureSoufflageEte()}));
}

void TLocal::SaveLocal(IPageLocal* pPage)
{
    if (!pPage)
        return;
    using C = ControleLocal;
    // If a step throws, the fields already set keep their new values, the following ones keep the
    // old, and neither the tree nor the modification date is updated.
    try {
        FNomLocal = pPage->Text(C::edNomLocal);
        // A room with terminals or zones keeps its dimensions: the page holds the typed ones
        // until they are confirmed.
        if (FListeUnites.IsEmpty() && FListeInterdits.IsEmpty()) {
            SetLongueur(StrToFloatSecurise(pPage->Text(C::edLongueur)));
            SetLargeur(StrToFloatSecurise(pPage->Text(C::edLargeur)));
            SetHauteur(StrToFloatSecurise(pPage->Text(C::edHauteur)));
            // Runs once the three sizes are in place, and uses the native fields because the
            // origin is in metres.
            ReplaceOrigine(FLongueur, FLargeur, FHauteur);
        }
        FTypeLocal = pPage->IndexTypeLocal();
        double valeur = 0.0;
        // Item 6 is the free value, taken from the text box. For the other items the call has put
        // the coefficient of the selected class in valeur.
        if (pPage->IndexEtValeurSabine(valeur) == 6)
            FCoefSabine = StrToFloatSecurise(pPage->Text(C::edSabine));
        else
            FCoefSabine = valeur;
        const double vt = StrToFloatSecurise(pPage->Text(C::edVt));
        // The velocity is passed on only when it has really changed. Otherwise each save would
        // overwrite the terminals' own velocities with the room's.
        if (!IsZeroEps(Vt() - vt)) {
            SetVt(vt);
            // The terminals receive the native value just stored, not the number typed in display
            // units.
            for (TUnite* u : FListeUnites)
                u->Hypotheses().pVT = FVt;
        }
        FNrdbA = StrToIntSecurise(pPage->Text(C::edNr));
        SetDebitExtraction(StrToFloatSecurise(pPage->Text(C::edDebitExtraction)));
        SetDebitSoufflage(StrToFloatSecurise(pPage->Text(C::edDebitSoufflage)));
        SetDebitTransfert(StrToFloatSecurise(pPage->Text(C::edDebitTransfert)));
        SetTemperatureInterieureHiver(StrToFloatSecurise(pPage->Text(C::edTemperatureInterieureHiver)));
        SetTemperatureInterieureEte(StrToFloatSecurise(pPage->Text(C::edTemperatureInterieureEte)));
        SetTemperatureSoufflageHiver(StrToFloatSecurise(pPage->Text(C::edTemperatureSoufflageHiver)));
        SetTemperatureSoufflageEte(StrToFloatSecurise(pPage->Text(C::edTemperatureSoufflageEte)));
        // Every save puts the listening point back on the vertical axis, 1.5 m above the floor.
        FOreille.X = 0.0;
        FOreille.Y = 0.0;
        // The height is native, so 1.5 is in metres whatever unit is displayed: a height of 3
        // gives 0 and one of 2.5 gives 0.25.
        FOreille.Z = -FHauteur / 2.0 + 1.5;
        // The tree is refreshed after the fields are set, so it is given the room in its new
        // state. There may be no main window, hence the test.
        if (FenetrePrincipale)
            FenetrePrincipale->UpdateProjetDansTree(this, -1);
        // The date goes to the current project, which is not looked up through the room's
        // building.
        if (ProjetCourant)
            ProjetCourant->SetDateModification(Now());
    } catch (...) {
    }
}
