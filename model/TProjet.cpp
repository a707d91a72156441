/*
 * Creates a project, copies it, moves it to and from its page, and writes and reads it as XML,
 * either whole or as a short summary. Temperatures and comfort lengths are held in unit 1 and pass
 * through the session's display units in their accessors, while the XML works on the stored
 * values. Session options are loaded first, then a file's options are merged over them. While
 * buildings are copied or read, an AjoutDUnites scope and an index of names are kept on the
 * project, so that new numbers and default names need no full search for each item.
 */
#include "model/TProjet.h"

#include "model/IFenetrePrincipale.h"
#include "model/MessagesTraduits.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TSession.h"
#include "model/TStructureOption.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/XmlDocument.h"
#include "translation/TTranslation.h"

#include <QLocale>
#include <QUuid>

#include <algorithm>

// Null until a project is made current; it is a plain pointer, so replacing it destroys nothing.
TProjet* ProjetCourant = nullptr;

// Accepts exactly 32 hexadecimal digits in either case. The usual form with hyphens has 36
// characters and is refused on its length alone.
bool IsGuidValide(const QString& pGuid)
{
    if (pGuid.size() != 32)
        return false;
    for (QChar c : pGuid) {
        const bool hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                         (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
                         (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
        if (!hex)
            return false;
    }
    return true;
}

// Id128 leaves out the braces and hyphens, which gives the 32 digits that IsGuidValide demands;
// any other format would write identifiers that are ignored when read back.
QString NouveauGuid()
{
    return QUuid::createUuid().toString(QUuid::Id128).toUpper();
}

namespace {

// The first character of a locale pattern that is not a pattern letter: its separator.
QChar SeparateurDuFormat(const QString& pattern, QChar defaut)
{
    // Takes the first match only: "dd/MM/yyyy" gives '/', and "d. M. yyyy" gives '.'. Apostrophes
    // are skipped because they quote literal text in a Qt pattern, and the default serves a
    // pattern with no separator at all.
    for (QChar c : pattern)
        if (!c.isLetter() && !c.isSpace() && c != QLatin1Char('\''))
            return c;
    return defaut;
}

} // namespace

// The order is fixed as day, month, year, hour, minute; the system locale supplies only the two
// separators. An invalid date gives an empty string.
QString FormatDateProjet(TDateTime pDate)
{
    const QLocale locale = QLocale::system();
    const QChar sepDate = SeparateurDuFormat(locale.dateFormat(QLocale::ShortFormat), QLatin1Char('/'));
    const QChar sepHeure = SeparateurDuFormat(locale.timeFormat(QLocale::ShortFormat), QLatin1Char(':'));
    const QDateTime dt = DateTimeToQt(pDate);
    if (!dt.isValid())
        return QString();
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Pads to two digits with a zero: hour 9 and minute 7 come out as 09 and 07 around the time
    // separator.
    auto two = [](int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); };
    return two(d.day()) + sepDate + two(d.month()) + sepDate + QStringLiteral("%1").arg(d.year(), 4, 10, QLatin1Char('0')) +
           QLatin1Char(' ') + two(t.hour()) + sepHeure + two(t.minute());
}

namespace {
// One more than the highest number in use, so gaps are not filled: projects 1, 2 and 5 give 6. A
// null or empty session gives 1.
int NumeroSuivant(const TSession* pPere)
{
    int maxi = 0;
    if (pPere)
        for (const TProjet* p : pPere->ListeProjets())
            maxi = std::max(maxi, p->NumProjet());
    return maxi + 1;
}
} // namespace

TProjet::TProjet(TSession* pPere) : TProjet(pPere, NumeroSuivant(pPere)) {}

// Keeps the parent pointer without adding the project to the session's list; that is left to the
// caller.
TProjet::TProjet(TSession* pPere, int pNumProjet) : FNumProjet(pNumProjet), FPere(pPere)
{
    FNomProjet = MessagesTraduits::lb_nouveauprojet;
    FDateCreation = Now();
    // Copied rather than read from the clock again, so that a new project has two identical dates.
    FDateModification = FDateCreation;
    FGUID = NouveauGuid();
}

TProjet::~TProjet() = default;

// ---- Display units -------------------------------------------------------------------------------

namespace {

// Unit 1 is the storage unit, so falling back to it without a session means no conversion.
int UniteTemp()
{
    return SessionCourante ? SessionCourante->UniteTemperature() : 1;
}

int UniteLong()
{
    return SessionCourante ? SessionCourante->UniteLongueur() : 1;
}

// Converts from the storage unit to the session's and rounds to a whole number, as the page shows
// whole degrees.
int TempVersAffichage(int stocke)
{
    if (!SessionCourante)
        return stocke;
    return VariantVersEntierArrondi(QVariant(ConvertTemperature(static_cast<double>(stocke), 1, UniteTemp())));
}

// Rounds on the way in as well. When the display unit has finer steps than the storage unit, two
// neighbouring typed values can be stored as the same number, and one of them is then shown back
// changed.
int TempDepuisAffichage(int affiche)
{
    if (!SessionCourante)
        return affiche;
    return VariantVersEntierArrondi(QVariant(ConvertTemperature(static_cast<double>(affiche), UniteTemp(), 1)));
}

// Lengths are converted without rounding; only the page's text limits their decimals.
double LongVersAffichage(double stocke)
{
    return SessionCourante ? ConvertLongueur(stocke, 1, UniteLong()) : stocke;
}

double LongDepuisAffichage(double affiche)
{
    return SessionCourante ? ConvertLongueur(affiche, UniteLong(), 1) : affiche;
}

} // namespace

// These accessors speak the session's unit while the fields stay in unit 1. Changing the session's
// unit therefore changes what is shown without touching the project. Code that needs the stored
// value must read the field.
int TProjet::TemperatureSoufflageHiver() const { return TempVersAffichage(FTemperatureSoufflageHiver); }
void TProjet::SetTemperatureSoufflageHiver(int v) { FTemperatureSoufflageHiver = TempDepuisAffichage(v); }
int TProjet::TemperatureSoufflageEte() const { return TempVersAffichage(FTemperatureSoufflageEte); }
void TProjet::SetTemperatureSoufflageEte(int v) { FTemperatureSoufflageEte = TempDepuisAffichage(v); }
int TProjet::TemperateureInterieureHiver() const { return TempVersAffichage(FTemperateureInterieureHiver); }
void TProjet::SetTemperateureInterieureHiver(int v) { FTemperateureInterieureHiver = TempDepuisAffichage(v); }
int TProjet::TemperateureInterieureEte() const { return TempVersAffichage(FTemperateureInterieureEte); }
void TProjet::SetTemperateureInterieureEte(int v) { FTemperateureInterieureEte = TempDepuisAffichage(v); }

double TProjet::ConfortAvant() const { return LongVersAffichage(FConfortAvant); }
void TProjet::SetConfortAvant(double v) { FConfortAvant = LongDepuisAffichage(v); }
double TProjet::ConfortArriere() const { return LongVersAffichage(FConfortArriere); }
void TProjet::SetConfortArriere(double v) { FConfortArriere = LongDepuisAffichage(v); }
double TProjet::ConfortGauche() const { return LongVersAffichage(FConfortGauche); }
void TProjet::SetConfortGauche(double v) { FConfortGauche = LongDepuisAffichage(v); }
double TProjet::ConfortDroite() const { return LongVersAffichage(FConfortDroite); }
void TProjet::SetConfortDroite(double v) { FConfortDroite = LongDepuisAffichage(v); }
double TProjet::ConfortSol() const { return LongVersAffichage(FConfortSol); }
void TProjet::SetConfortSol(double v) { FConfortSol = LongDepuisAffichage(v); }
double TProjet::ConfortHauteur() const { return LongVersAffichage(FConfortHauteur); }
void TProjet::SetConfortHauteur(double v) { FConfortHauteur = LongDepuisAffichage(v); }

// ---- Copies and counts ---------------------------------------------------------------------------

namespace {

// Makes a separate object, so that merging a file into one project's options leaves the session's
// or the source project's own options as they were.
void AjouteCopieOption(TObjectList<TStructureOption>& liste, const TStructureOption* source)
{
    auto* o = new TStructureOption();
    o->NUM_CARAC = source->NUM_CARAC;
    o->ID_COND = source->ID_COND;
    o->Checked = source->Checked;
    liste.Add(o);
}

} // namespace

// Replaces buildings, options and descriptive fields, but keeps this project's own name, number,
// dates, parent folder and identifier: the copy remains a distinct project with its own file.
void TProjet::Assign(const TProjet* pSource)
{
    // The self test is essential, because the lists cleared just below would be those about to be
    // copied.
    if (!pSource || pSource == this)
        return;
    FListeBatiments.Clear();
    FListeOptionsTerminal.Clear();
    FListeOptionsAccessoire.Clear();

    FAdresse = pSource->Adresse();
    FVersion = pSource->Version();
    FReference = pSource->Reference();
    FNomCreateur = pSource->NomCreateur();
    FTelephoneCreateur = pSource->TelephoneCreateur();
    FCourrielCreateur = pSource->CourrielCreateur();
    FNomClient = pSource->NomClient();
    FAdresseClient = pSource->AdresseClient();
    FCommentaires = pSource->Commentaires();

    // Through the display units, as the page would copy them.
    SetTemperatureSoufflageHiver(pSource->TemperatureSoufflageHiver());
    SetTemperatureSoufflageEte(pSource->TemperatureSoufflageEte());
    SetTemperateureInterieureHiver(pSource->TemperateureInterieureHiver());
    SetTemperateureInterieureEte(pSource->TemperateureInterieureEte());
    SetConfortAvant(pSource->ConfortAvant());
    SetConfortArriere(pSource->ConfortArriere());
    SetConfortGauche(pSource->ConfortGauche());
    SetConfortDroite(pSource->ConfortDroite());
    SetConfortSol(pSource->ConfortSol());
    SetConfortHauteur(pSource->ConfortHauteur());

    FVisuel = pSource->Visuel();
    FShowInfoRegistre = pSource->ShowInfoRegistre();

    // Lives until the end of the method, so every number asked through NouveauNum during the copy
    // comes from one running count per kind instead of a new walk over the buildings.
    const AjoutDUnites ajout(this);
    // Every copy takes the default name: counted from an index of the copies' names, not by comparing it
    // with every building, which would make copying quadratic in the buildings.
    FNomsDesBatiments = std::make_unique<TIndexDesNoms>();
    for (const TBatiment* b : pSource->ListeBatiments()) {
        auto* copie = new TBatiment(this);
        FListeBatiments.Add(copie);
        // Entered as soon as the copy is in the list, so that the default name of the next one is
        // checked against it.
        FNomsDesBatiments->Ajoute(copie->NomBatiment());
        copie->Assign(b, true, true);
    }
    // The index is valid for this loop only. Once it is gone, NomParDefautDUnBatiment compares
    // with the live list again, which follows later renames and deletions.
    FNomsDesBatiments.reset();
    for (const TStructureOption* o : pSource->ListeOptionsTerminal())
        AjouteCopieOption(FListeOptionsTerminal, o);
    for (const TStructureOption* o : pSource->ListeOptionsAccessoire())
        AjouteCopieOption(FListeOptionsAccessoire, o);
}

// Ignores case and counts every building in the list, including the one being named if it already
// bears the name; the test for two in NomParDefautDUnBatiment relies on this.
int TProjet::CombienDeBatimentsAvecLeMemeNom(const QString& pNom) const
{
    int n = 0;
    for (const TBatiment* b : FListeBatiments)
        if (NomsEgauxSansCasse(b->NomBatiment(), pNom))
            ++n;
    return n;
}

int TProjet::CombienDeLocauxDansLeProjet() const
{
    int n = 0;
    for (const TBatiment* b : FListeBatiments)
        n += b->ListeLocaux().Count();
    return n;
}

// Recounted from the rooms at each call, so there is no total to keep up to date when a terminal
// is added or removed.
int TProjet::CombienDeTerminauxDansLeProjet() const
{
    int n = 0;
    for (const TBatiment* b : FListeBatiments)
        for (const TLocal* l : b->ListeLocaux())
            n += l->ListeUnites().Count();
    return n;
}

// Call it before ReadXml, which updates these copies with the file's values; called afterwards it
// would throw those values away. Without a parent session the lists are left untouched.
void TProjet::LoadOptionsSession()
{
    if (!FPere)
        return;
    // A project opened again in the same run still holds the options of its last opening: start
    // from the session's defaults so that the file's values replace them instead of piling up.
    FListeOptionsTerminal.Clear();
    FListeOptionsAccessoire.Clear();
    for (const TStructureOption* o : FPere->ListeOptionsTerminal())
        AjouteCopieOption(FListeOptionsTerminal, o);
    for (const TStructureOption* o : FPere->ListeOptionsAccessoire())
        AjouteCopieOption(FListeOptionsAccessoire, o);
}

// ---- Project page --------------------------------------------------------------------------------

namespace {

// An invalid date leaves the label with its punctuation and nothing after it.
QString LibelleDate(const QString& message, TDateTime date)
{
    return Ponctue(message, u':') + QLatin1Char(' ') + FormatDateProjet(date);
}

} // namespace

// Fills the page from the model, then refreshes the project's node in the main window's tree.
// Temperatures and lengths go through the accessors, so the texts are in the session's units;
// SaveProjet must run under the same units to read them back correctly.
void TProjet::AfficheProjet(IPageProjet* pPage)
{
    if (!pPage)
        return;
    pPage->SetText(ControleProjet::edNomProjet, FNomProjet);
    pPage->SetText(ControleProjet::edAdresse, FAdresse);
    pPage->SetText(ControleProjet::edVersion, FVersion);
    pPage->SetText(ControleProjet::edReference, FReference);
    pPage->SetText(ControleProjet::edNomCreateur, FNomCreateur);
    pPage->SetText(ControleProjet::edTelephoneCreateur, FTelephoneCreateur);
    pPage->SetText(ControleProjet::edCourrielCreateur, FCourrielCreateur);
    pPage->SetText(ControleProjet::edNomClient, FNomClient);
    pPage->SetText(ControleProjet::edAdresseClient, FAdresseClient);
    pPage->SetText(ControleProjet::edCommentaires, FCommentaires);

    pPage->SetText(ControleProjet::lbDateDeCreation, LibelleDate(MessagesTraduits::lb_datedecreation, FDateCreation));
    pPage->SetText(ControleProjet::lbDateDeModification,
                   LibelleDate(MessagesTraduits::lb_datemodification, FDateModification));

    pPage->SetText(ControleProjet::edTempSoufflageHiver, Format(QStringLiteral("%d"), {TemperatureSoufflageHiver()}));
    pPage->SetText(ControleProjet::edTempSoufflageEte, Format(QStringLiteral("%d"), {TemperatureSoufflageEte()}));
    pPage->SetText(ControleProjet::edTempInterieureHiver, Format(QStringLiteral("%d"), {TemperateureInterieureHiver()}));
    pPage->SetText(ControleProjet::edTempInterieureEte, Format(QStringLiteral("%d"), {TemperateureInterieureEte()}));
    pPage->SetText(ControleProjet::edConfortAvant, Format(QStringLiteral("%.2f"), {ConfortAvant()}));
    pPage->SetText(ControleProjet::edConfortArriere, Format(QStringLiteral("%.2f"), {ConfortArriere()}));
    pPage->SetText(ControleProjet::edConfortGauche, Format(QStringLiteral("%.2f"), {ConfortGauche()}));
    pPage->SetText(ControleProjet::edConfortDroite, Format(QStringLiteral("%.2f"), {ConfortDroite()}));
    pPage->SetText(ControleProjet::edConfortSol, Format(QStringLiteral("%.2f"), {ConfortSol()}));
    pPage->SetText(ControleProjet::edConfortHauteur, Format(QStringLiteral("%.2f"), {ConfortHauteur()}));

    pPage->SetVisible(ControleProjet::lyVisuel, true);
    // A picture that does not decode is shown as no picture, so that another can be imported.
    if (FVisuel.isEmpty() || !pPage->ChargementVisuel(FVisuel)) {
        // Reached for an empty picture, without trying to load it, or for one that failed to load.
        // After a successful load the state of these three controls is left to the page.
        pPage->SetVisible(ControleProjet::lyBoutonImporter, true);
        pPage->SetVisible(ControleProjet::imgVisuel, false);
        pPage->SetVisible(ControleProjet::imgClose, false);
    }

    // Without a main window the page is still filled and only the tree is skipped.
    if (FenetrePrincipale) {
        FenetrePrincipale->AfficheProjetDansTree(this);
        FenetrePrincipale->UpdateProjetDansTree(this, -1);
    }
}

// The reverse of AfficheProjet: reads every editable field back into the model, then refreshes the
// tree node.
void TProjet::SaveProjet(IPageProjet* pPage)
{
    if (!pPage)
        return;
    FNomProjet = pPage->Text(ControleProjet::edNomProjet);
    // Stamped at each save, whether or not a field changed, and shown at once so that the page
    // agrees with the model.
    FDateModification = Now();
    pPage->SetText(ControleProjet::lbDateDeModification,
                   LibelleDate(MessagesTraduits::lb_datemodification, FDateModification));

    FAdresse = pPage->Text(ControleProjet::edAdresse);
    FVersion = pPage->Text(ControleProjet::edVersion);
    FReference = pPage->Text(ControleProjet::edReference);
    FNomCreateur = pPage->Text(ControleProjet::edNomCreateur);
    FTelephoneCreateur = pPage->Text(ControleProjet::edTelephoneCreateur);
    FCourrielCreateur = pPage->Text(ControleProjet::edCourrielCreateur);
    FNomClient = pPage->Text(ControleProjet::edNomClient);
    FAdresseClient = pPage->Text(ControleProjet::edAdresseClient);
    FCommentaires = pPage->Text(ControleProjet::edCommentaires);

    // The raw fields are compared, not the texts: a typed difference that rounds to the same
    // stored temperature does not count as a change.
    const int avant[4] = {FTemperatureSoufflageHiver, FTemperatureSoufflageEte, FTemperateureInterieureHiver,
                          FTemperateureInterieureEte};
    SetTemperatureSoufflageHiver(StrToIntSecurise(pPage->Text(ControleProjet::edTempSoufflageHiver)));
    SetTemperatureSoufflageEte(StrToIntSecurise(pPage->Text(ControleProjet::edTempSoufflageEte)));
    SetTemperateureInterieureHiver(StrToIntSecurise(pPage->Text(ControleProjet::edTempInterieureHiver)));
    SetTemperateureInterieureEte(StrToIntSecurise(pPage->Text(ControleProjet::edTempInterieureEte)));
    const int apres[4] = {FTemperatureSoufflageHiver, FTemperatureSoufflageEte, FTemperateureInterieureHiver,
                          FTemperateureInterieureEte};
    // The flag is only ever raised here, so a save without a change does not cancel one reported
    // earlier. The comfort lengths read below do not raise it.
    if (!std::equal(std::begin(avant), std::end(avant), std::begin(apres)))
        pPage->SetModifTemperature(true);

    // The page shows two decimals, so lengths come back with that precision: 1.234 displayed as
    // 1.23 is stored as 1.23 when no conversion applies.
    SetConfortAvant(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortAvant)));
    SetConfortArriere(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortArriere)));
    SetConfortGauche(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortGauche)));
    SetConfortDroite(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortDroite)));
    SetConfortSol(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortSol)));
    SetConfortHauteur(StrToFloatSecurise(pPage->Text(ControleProjet::edConfortHauteur)));

    if (FenetrePrincipale)
        FenetrePrincipale->UpdateProjetDansTree(this, -1);
}

// ---- Project file and settings file summary ------------------------------------------------------

std::span<const ProjetXml::Champ> TProjet::ChampsXml()
{
    // One table serves the project file and the settings summary; the group bits of each field say
    // which of the four operations, writing or reading either one, include it. A new field needs
    // one entry here, with the right groups.
    constexpr uint8_t Fichier = EcritFichier | LitFichier;
    constexpr uint8_t Partout = Fichier | EcritResume | LitResume;
#define CHAMP(nom, fmt, membre, groupes) PROJETXML_CHAMP_G(TProjet, nom, fmt, membre, groupes)
    // Static, because the returned span only points at the array and must outlive the call. The
    // entries name the fields themselves, so values are stored in unit 1 whatever the session
    // displays. The parent folder is written to the project file but read from the summary only:
    // opening a file does not change the folder the project is filed under.
    static const ProjetXml::Champ champs[] = {
        CHAMP("nomprojet", Texte, FNomProjet, Partout),
        CHAMP("dossierparent", Entier, FDossierParent, EcritFichier | EcritResume | LitResume),
        CHAMP("datecreation", Date, FDateCreation, Partout),
        CHAMP("datemodification", Date, FDateModification, Partout),
        CHAMP("adresse", Texte, FAdresse, Fichier),
        CHAMP("version", Texte, FVersion, Fichier),
        CHAMP("reference", Texte, FReference, Fichier),
        CHAMP("nomcreateur", Texte, FNomCreateur, Fichier),
        CHAMP("telephonecreateur", Texte, FTelephoneCreateur, Fichier),
        CHAMP("courrielcreateur", Texte, FCourrielCreateur, Fichier),
        CHAMP("nomclient", Texte, FNomClient, Fichier),
        CHAMP("adresseclient", Texte, FAdresseClient, Fichier),
        CHAMP("commentaires", Texte, FCommentaires, Fichier),
        CHAMP("tempsoufflagehiver", Entier, FTemperatureSoufflageHiver, Fichier),
        CHAMP("tempsoufflageete", Entier, FTemperatureSoufflageEte, Fichier),
        CHAMP("tempinterieurehiver", Entier, FTemperateureInterieureHiver, Fichier),
        CHAMP("tempinterieureete", Entier, FTemperateureInterieureEte, Fichier),
        CHAMP("confortavant", Reel2Fini, FConfortAvant, Fichier),
        CHAMP("confortarriere", Reel2Fini, FConfortArriere, Fichier),
        CHAMP("confortgauche", Reel2Fini, FConfortGauche, Fichier),
        CHAMP("confortdroite", Reel2Fini, FConfortDroite, Fichier),
        CHAMP("confortsol", Reel2Fini, FConfortSol, Fichier),
        CHAMP("conforthauteur", Reel2Fini, FConfortHauteur, Fichier),
        CHAMP("visuel", Octets, FVisuel, Partout),
        // Read apart: only a valid identifier is taken.
        CHAMP("guid", Texte, FGUID, EcritFichier | EcritResume),
        CHAMP("showinforegistre", BooleenTexte, FShowInfoRegistre, Fichier),
    };
#undef CHAMP
    return champs;
}

void TProjet::QuickSaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    // The cast is needed because the field routines take a modifiable object, the same table
    // serving for reading; EcritResume restricts the output to the summary fields.
    ProjetXml::EcritChamps(pNoeud, champs.data(), champs.size(), const_cast<TProjet*>(this), EcritResume);
}

namespace {

// The identifier names the project file: only 32 hexadecimal digits are taken from a file.
void LitGuid(pugi::xml_node pNoeud, QString& guid)
{
    // Read into a local first, so that a missing or malformed identifier leaves the current one in
    // place.
    QString lu;
    if (XmlReadString(pNoeud, "guid", lu) && IsGuidValide(lu))
        guid = lu;
}

} // namespace

// Reads the summary fields only, without options or buildings. With pAvecGuid false the project
// keeps the identifier it already has.
void TProjet::QuickReadXml(pugi::xml_node pNoeud, bool pAvecGuid)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this, LitResume);
    if (pAvecGuid)
        LitGuid(pNoeud, FGUID);
}

// ---- Project file --------------------------------------------------------------------------------

void TProjet::SaveToXml(pugi::xml_node pNoeud) const
{
    if (!pNoeud)
        return;
    // Written for information: ReadXml here does not look at it.
    XmlWriteString(pNoeud, "versionQuilmoProjet", GetVersionLogiciel(4));
    const auto champs = ChampsXml();
    ProjetXml::EcritChamps(pNoeud, champs.data(), champs.size(), const_cast<TProjet*>(this), EcritFichier);
    // The list element is created even when there are no options, and the same goes for
    // accessories and buildings.
    pugi::xml_node terminal = XmlAddChild(pNoeud, "listeoptionsterminal");
    for (const TStructureOption* o : FListeOptionsTerminal)
        o->SaveToXml(XmlAddChild(terminal, "option"));
    pugi::xml_node accessoire = XmlAddChild(pNoeud, "listeoptionsaccessoire");
    for (const TStructureOption* o : FListeOptionsAccessoire)
        o->SaveToXml(XmlAddChild(accessoire, "option"));
    // Each building is stored in an element called "projet". ReadXml takes any element under
    // "batiments" whatever its name, but changing this one would alter the file format.
    pugi::xml_node batiments = XmlAddChild(pNoeud, "batiments");
    for (const TBatiment* b : FListeBatiments)
        b->SaveToXml(XmlAddChild(batiments, "projet"));
}

namespace {

// Each element updates the first option of the same characteristic number, or a new one.
void FusionneOptions(TObjectList<TStructureOption>& liste, pugi::xml_node noeudListe)
{
    // Options the file does not mention are kept. With 3 and 7 in the list and 7 and 9 in the
    // file, 3 stays as it was, 7 is updated and 9 is appended. A missing list element is an empty
    // node without children, so nothing changes.
    for (pugi::xml_node n : noeudListe.children()) {
        // Comments and text between elements are nodes too in pugixml and must not become options.
        if (n.type() != pugi::node_element)
            continue;
        const QString cle = XmlChildText(n, "numcarac");
        TStructureOption* cible = nullptr;
        for (TStructureOption* o : liste)
            if (o->NUM_CARAC == cle) {
                cible = o;
                break;
            }
        if (!cible) {
            cible = new TStructureOption();
            liste.Add(cible);
        }
        cible->ReadXml(n);
    }
}

} // namespace

// Fields are read first, then options are merged into those present, then buildings are appended.
// The building list is not cleared here, so a project that already has buildings keeps them beside
// those of the file.
void TProjet::ReadXml(pugi::xml_node pNoeud, bool pAvecGuid)
{
    if (!pNoeud)
        return;
    const auto champs = ChampsXml();
    ProjetXml::LitChamps(pNoeud, champs.data(), champs.size(), this, LitFichier);
    if (pAvecGuid)
        LitGuid(pNoeud, FGUID);

    FusionneOptions(FListeOptionsTerminal, XmlChild(pNoeud, "listeoptionsterminal"));
    FusionneOptions(FListeOptionsAccessoire, XmlChild(pNoeud, "listeoptionsaccessoire"));

    // Held for the whole reading of the buildings, for the same running numbers as in Assign.
    const AjoutDUnites ajout(this);
    // A file names its buildings: the default name, and the index of names it needs, is for the rare
    // building without one. Comparing it with every building before would make reading quadratic.
    FNomsDesBatiments = std::make_unique<TIndexDesNoms>();
    FLitSesBatiments = true;
    for (pugi::xml_node n : XmlChild(pNoeud, "batiments").children()) {
        if (n.type() != pugi::node_element)
            continue;
        auto* b = new TBatiment(this);
        // Added before being read, so that searches over the project's list already see it while
        // its content is loaded.
        FListeBatiments.Add(b);
        b->ReadXml(n);
        // As long as no default name has been asked for, the index is empty and needs nothing: the
        // first request walks the whole list, this building included. After that walk each new
        // building must be entered here, or a later default name could repeat it.
        if (FNomsDesBatiments->Indexe)
            FNomsDesBatiments->Ajoute(b->NomBatiment());
    }
    FLitSesBatiments = false;
    FNomsDesBatiments.reset();
}

// Builds the label followed by pNum, then makes it distinct in one of two ways: against the live
// list in normal use, or against the index while Assign or ReadXml is running.
QString TProjet::NomParDefautDUnBatiment(const TBatiment* pBatiment, int pNum)
{
    // For a label X and number 1 without the index: two buildings called "X 1" give "X 1 (2)", and
    // if two also have that name, "X 1 (2) (2)". With one or three of them the name stays "X 1".
    QString nom = Format(QStringLiteral("%s %d"), {MessagesTraduits::lb_nouveaubatiment, pNum});
    if (!FNomsDesBatiments) {
        // Exactly two, not two or more: a third copy keeps the name.
        while (CombienDeBatimentsAvecLeMemeNom(nom) == 2)
            nom += QStringLiteral(" (2)");
        return nom;
    }
    // Filled at the first request only, then kept up by the loops that own it. The building being
    // named is left out, so that its own current name does not count as a duplicate.
    if (!FNomsDesBatiments->Indexe) {
        for (const TBatiment* b : FListeBatiments)
            if (b != pBatiment)
                FNomsDesBatiments->Ajoute(b->NomBatiment());
        FNomsDesBatiments->Indexe = true;
    }
    return FNomsDesBatiments->SansDouble(nom);
}

// Walks the whole project, so room, terminal and zone numbers are unique across buildings and not
// just within one. Gives 0 when there is nothing of the kind.
int TProjet::NumMaxi(Numerotes pSorte) const
{
    int maxi = 0;
    for (const TBatiment* b : FListeBatiments) {
        // Building numbers need no look at the rooms, hence the early continue.
        if (pSorte == Numerotes::Batiments) {
            maxi = std::max(maxi, b->NumBatiment());
            continue;
        }
        for (const TLocal* l : b->ListeLocaux())
            switch (pSorte) {
            case Numerotes::Locaux:
                maxi = std::max(maxi, l->NumLocal());
                break;
            case Numerotes::Unites:
                for (const TUnite* u : l->ListeUnites())
                    maxi = std::max(maxi, u->NumUnite());
                break;
            case Numerotes::Interdits:
                for (const TInterdit* z : l->ListeInterdits())
                    maxi = std::max(maxi, z->NumInterdit());
                break;
            // Batiments has already left through the continue above. With no default case, a
            // compiler that warns about unhandled enumerators will point here when a kind is
            // added.
            case Numerotes::Batiments:
            case Numerotes::Nombre:
                break;
            }
    }
    return maxi;
}

// Outside a scope each call searches again, so two calls without adding the item in between return
// the same number. Within a scope, a highest number of 7 gives 8, then 9, even if the first item
// is not in the list yet.
int TProjet::NouveauNum(Numerotes pSorte)
{
    if (FAjoutsEnCours == 0)
        return NumMaxi(pSorte) + 1;
    int& suivi = FNumMaxiSuivi[size_t(pSorte)];
    // A negative value means not searched yet; it cannot be confused with 0, which is a real
    // result for a project without items. After this search the count ignores numbers given by
    // other means than NouveauNum.
    if (suivi < 0)
        suivi = NumMaxi(pSorte);
    return ++suivi;
}

int TProjet::NouveauNumUnite()
{
    return NouveauNum(Numerotes::Unites);
}

int TProjet::NouveauNumBatiment()
{
    return NouveauNum(Numerotes::Batiments);
}

int TProjet::NouveauNumLocal()
{
    return NouveauNum(Numerotes::Locaux);
}

int TProjet::NouveauNumInterdit()
{
    return NouveauNum(Numerotes::Interdits);
}

// Scopes may be nested: only the outermost resets the counts, so an inner one carries on the
// numbering instead of searching again. A null project is accepted and does nothing.
TProjet::AjoutDUnites::AjoutDUnites(TProjet* pProjet) : FProjet(pProjet)
{
    // Nothing but appends happen in a scope: the highest number searched at a kind's first new item is
    // the one the scope started with.
    if (FProjet && FProjet->FAjoutsEnCours++ == 0)
        FProjet->FNumMaxiSuivi.fill(-1);
}

TProjet::AjoutDUnites::~AjoutDUnites()
{
    // The counts can stay as they are: NouveauNum ignores them once the depth is back to 0, and
    // the next outermost scope resets them.
    if (FProjet)
        --FProjet->FAjoutsEnCours;
}
