#pragma once

// One project: identity, client and creator, dates, default temperatures for new rooms, margins of
// the comfort zone, picture, identifier, default option choices and buildings. The session owns one
// per known project.

#include "model/ProjetXml.h"
#include "platform/TDateTime.h"
#include "platform/TObjectList.h"

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

#include <array>
#include <memory>
#include <span>

class TBatiment;
class TIndexDesNoms;
class TSession;
class TStructureOption;

// The controls of the project page that AfficheProjet fills and SaveProjet reads back.
enum class ControleProjet
{
    edNomProjet,
    edAdresse,
    edVersion,
    edReference,
    edNomCreateur,
    edTelephoneCreateur,
    edCourrielCreateur,
    edNomClient,
    edAdresseClient,
    edCommentaires,
    edTempSoufflageHiver,
    edTempSoufflageEte,
    edTempInterieureHiver,
    edTempInterieureEte,
    edConfortAvant,
    edConfortArriere,
    edConfortGauche,
    edConfortDroite,
    edConfortSol,
    edConfortHauteur,
    lbDateDeCreation,
    lbDateDeModification,
    lyVisuel,
    lyBoutonImporter,
    imgVisuel,
    imgClose,
};

// The project page as the model sees it; the page implements it.
class IPageProjet
{
public:
    virtual ~IPageProjet() = default;
    virtual QString Text(ControleProjet pControle) const = 0;
    virtual void SetText(ControleProjet pControle, const QString& pTexte) = 0;
    virtual void SetVisible(ControleProjet pControle, bool pVisible) = 0;
    // Shows the base64 picture, hides the import button and shows the close image; false, and
    // nothing changed, when the text does not decode to a picture.
    virtual bool ChargementVisuel(const QByteArray& pVisuel) = 0;
    // Set when SaveProjet changes a stored temperature; cleared by the page on entry.
    virtual bool ModifTemperature() const = 0;
    virtual void SetModifTemperature(bool v) = 0;
};

class TProjet
{
public:
    // Number: highest of the session + 1 (1 without a session); name lb_nouveauprojet; both dates
    // now; a fresh identifier. The caller still appends the project to the session.
    explicit TProjet(TSession* pPere = nullptr);
    // The same with the number given: a reader that keeps the highest number as it goes.
    TProjet(TSession* pPere, int pNumProjet);
    ~TProjet();
    TProjet(const TProjet&) = delete;
    TProjet& operator=(const TProjet&) = delete;

    int NumProjet() const { return FNumProjet; }
    TSession* Pere() const { return FPere; }
    TObjectList<TBatiment>& ListeBatiments() { return FListeBatiments; }
    const TObjectList<TBatiment>& ListeBatiments() const { return FListeBatiments; }
    const QString& NomProjet() const { return FNomProjet; }
    void SetNomProjet(const QString& v) { FNomProjet = v; }
    int DossierParent() const { return FDossierParent; }
    void SetDossierParent(int v) { FDossierParent = v; }
    TDateTime DateCreation() const { return FDateCreation; }
    void SetDateCreation(TDateTime v) { FDateCreation = v; }
    TDateTime DateModification() const { return FDateModification; }
    void SetDateModification(TDateTime v) { FDateModification = v; }
    const QString& Adresse() const { return FAdresse; }
    void SetAdresse(const QString& v) { FAdresse = v; }
    const QString& Version() const { return FVersion; }
    void SetVersion(const QString& v) { FVersion = v; }
    const QString& Reference() const { return FReference; }
    void SetReference(const QString& v) { FReference = v; }
    const QString& NomCreateur() const { return FNomCreateur; }
    void SetNomCreateur(const QString& v) { FNomCreateur = v; }
    const QString& TelephoneCreateur() const { return FTelephoneCreateur; }
    void SetTelephoneCreateur(const QString& v) { FTelephoneCreateur = v; }
    const QString& CourrielCreateur() const { return FCourrielCreateur; }
    void SetCourrielCreateur(const QString& v) { FCourrielCreateur = v; }
    const QString& NomClient() const { return FNomClient; }
    void SetNomClient(const QString& v) { FNomClient = v; }
    const QString& AdresseClient() const { return FAdresseClient; }
    void SetAdresseClient(const QString& v) { FAdresseClient = v; }
    const QString& Commentaires() const { return FCommentaires; }
    void SetCommentaires(const QString& v) { FCommentaires = v; }

    // Temperatures in the session's display unit, rounded to an integer (halves to even); stored in °C.
    int TemperatureSoufflageHiver() const;
    void SetTemperatureSoufflageHiver(int v);
    int TemperatureSoufflageEte() const;
    void SetTemperatureSoufflageEte(int v);
    int TemperateureInterieureHiver() const;
    void SetTemperateureInterieureHiver(int v);
    int TemperateureInterieureEte() const;
    void SetTemperateureInterieureEte(int v);
    int TemperatureSoufflageHiver_Native() const { return FTemperatureSoufflageHiver; }
    int TemperatureSoufflageEte_Native() const { return FTemperatureSoufflageEte; }
    int TemperateureInterieureHiver_Native() const { return FTemperateureInterieureHiver; }
    int TemperateureInterieureEte_Native() const { return FTemperateureInterieureEte; }

    // Comfort margins in the session's length unit; stored in metres.
    double ConfortAvant() const;
    void SetConfortAvant(double v);
    double ConfortArriere() const;
    void SetConfortArriere(double v);
    double ConfortGauche() const;
    void SetConfortGauche(double v);
    double ConfortDroite() const;
    void SetConfortDroite(double v);
    double ConfortSol() const;
    void SetConfortSol(double v);
    double ConfortHauteur() const;
    void SetConfortHauteur(double v);
    double ConfortAvant_Native() const { return FConfortAvant; }
    double ConfortArriere_Native() const { return FConfortArriere; }
    double ConfortGauche_Native() const { return FConfortGauche; }
    double ConfortDroite_Native() const { return FConfortDroite; }
    double ConfortSol_Native() const { return FConfortSol; }
    double ConfortHauteur_Native() const { return FConfortHauteur; }
    // Stored values as they are (°C, metres): what a page puts back when the user did not edit them.
    void SetTemperatureSoufflageHiver_Native(int v) { FTemperatureSoufflageHiver = v; }
    void SetTemperatureSoufflageEte_Native(int v) { FTemperatureSoufflageEte = v; }
    void SetTemperateureInterieureHiver_Native(int v) { FTemperateureInterieureHiver = v; }
    void SetTemperateureInterieureEte_Native(int v) { FTemperateureInterieureEte = v; }
    void SetConfortAvant_Native(double v) { FConfortAvant = v; }
    void SetConfortArriere_Native(double v) { FConfortArriere = v; }
    void SetConfortGauche_Native(double v) { FConfortGauche = v; }
    void SetConfortDroite_Native(double v) { FConfortDroite = v; }
    void SetConfortSol_Native(double v) { FConfortSol = v; }
    void SetConfortHauteur_Native(double v) { FConfortHauteur = v; }

    const QByteArray& Visuel() const { return FVisuel; }
    void SetVisuel(const QByteArray& v) { FVisuel = v; }
    const QString& GUID() const { return FGUID; }
    // The identifier names the project's file: set back to the name a file was found by when the
    // identifier inside it says otherwise (OuvreProjet).
    void SetGUID(const QString& v) { FGUID = v; }
    bool ShowInfoRegistre() const { return FShowInfoRegistre; }
    void SetShowInfoRegistre(bool v) { FShowInfoRegistre = v; }
    TObjectList<TStructureOption>& ListeOptionsTerminal() { return FListeOptionsTerminal; }
    const TObjectList<TStructureOption>& ListeOptionsTerminal() const { return FListeOptionsTerminal; }
    TObjectList<TStructureOption>& ListeOptionsAccessoire() { return FListeOptionsAccessoire; }
    const TObjectList<TStructureOption>& ListeOptionsAccessoire() const { return FListeOptionsAccessoire; }

    // Deep copy of another project's contents; name, number, owner, folder, dates and identifier stay.
    void Assign(const TProjet* pSource);

    int CombienDeBatimentsAvecLeMemeNom(const QString& pNom) const;
    int CombienDeLocauxDansLeProjet() const;
    int CombienDeTerminauxDansLeProjet() const;

    // Copies the session's default options into the project's two lists (only with a session owner).
    void LoadOptionsSession();

    // After a project is opened: recomputes every terminal against the technical base. False when a
    // recomputed line is not valid; vListeArticlesIndisponibles lists, "- name" per line, the
    // families not sold in the current country and lb_Autre for families gone from the base.
    bool RecalculDesUnitesApresOuvertureProjet(QString& vListeArticlesIndisponibles);

    // Fills the project page, then has the main window rebuild and refresh its project tree.
    void AfficheProjet(IPageProjet* pPage);
    // Reads the project page back (called on every key release in one of its edits).
    void SaveProjet(IPageProjet* pPage);

    // One project summary of the settings file.
    void QuickSaveToXml(pugi::xml_node pNoeud) const;
    void QuickReadXml(pugi::xml_node pNoeud, bool pAvecGuid);

    // The project file: the children of "projetquilmo_2".
    void SaveToXml(pugi::xml_node pNoeud) const;
    void ReadXml(pugi::xml_node pNoeud, bool pAvecGuid);

    // The number a new terminal of the project takes: the highest number of the project's
    // terminals + 1. The same for a new building, room and forbidden zone, each among its own kind.
    int NouveauNumUnite();
    int NouveauNumBatiment();
    int NouveauNumLocal();
    int NouveauNumInterdit();

    // While ReadXml reads the buildings: a building made then is named by its own ReadXml, by default
    // only when its element has no name.
    bool LitSesBatiments() const { return FLitSesBatiments; }
    // The default name of building pNum, as it is given when the building is made: "<lb_nouveaubatiment>
    // <n>", with " (2)" appended while exactly two of the project's buildings carry the name, pBatiment
    // left out (a building being read is already in the list). While the buildings are read or copied
    // they are counted from an index of their names made at the first call, not compared one by one.
    QString NomParDefautDUnBatiment(const TBatiment* pBatiment, int pNum);

    // While one exists, buildings, terminals, rooms and zones are only appended to the project, one by
    // one, each right after it is made (a file being read, a project or a room being copied): the highest
    // number of each kind is searched once (at its first new item) and then followed, instead of every
    // new item searching the whole project. Scopes may nest.
    class AjoutDUnites
    {
    public:
        explicit AjoutDUnites(TProjet* pProjet);
        ~AjoutDUnites();
        AjoutDUnites(const AjoutDUnites&) = delete;
        AjoutDUnites& operator=(const AjoutDUnites&) = delete;

    private:
        TProjet* FProjet;
    };

private:
    // The kinds of items that the project numbers across its buildings.
    enum class Numerotes : uint8_t { Batiments, Locaux, Unites, Interdits, Nombre };
    // The highest number of one kind in the project, 0 without any.
    int NumMaxi(Numerotes pSorte) const;
    int NouveauNum(Numerotes pSorte);
    int FAjoutsEnCours = 0;
    // In the present scope, the highest number of each kind given so far; -1 until searched.
    std::array<int, size_t(Numerotes::Nombre)> FNumMaxiSuivi{};
    // While ReadXml reads the buildings or Assign copies them: the names of the buildings made so far.
    std::unique_ptr<TIndexDesNoms> FNomsDesBatiments;
    bool FLitSesBatiments = false;

    // The values of the project file, in file order. The settings file keeps a summary of a few of
    // them; the project file's folder and identifier are not taken from the project file.
    enum GroupeXml : uint8_t {
        EcritFichier = 1,
        LitFichier = 2,
        EcritResume = 4,
        LitResume = 8,
    };
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FNumProjet = 1;
    TSession* FPere = nullptr;
    TObjectList<TBatiment> FListeBatiments;
    QString FNomProjet;
    int FDossierParent = -1;
    TDateTime FDateCreation = 0;
    TDateTime FDateModification = 0;
    QString FAdresse;
    QString FVersion;
    QString FReference;
    QString FNomCreateur;
    QString FTelephoneCreateur;
    QString FCourrielCreateur;
    QString FNomClient;
    QString FAdresseClient;
    QString FCommentaires;
    int FTemperatureSoufflageHiver = 35;
    int FTemperatureSoufflageEte = 16;
    int FTemperateureInterieureHiver = 19;
    int FTemperateureInterieureEte = 26;
    double FConfortAvant = 0.5;
    double FConfortArriere = 0.5;
    double FConfortGauche = 0.5;
    double FConfortDroite = 0.5;
    double FConfortSol = 0;
    double FConfortHauteur = 1.8;
    QByteArray FVisuel;
    QString FGUID;
    bool FShowInfoRegistre = true;
    TObjectList<TStructureOption> FListeOptionsTerminal;
    TObjectList<TStructureOption> FListeOptionsAccessoire;
};

extern TProjet* ProjetCourant;

// True for an identifier that may name a project file: exactly 32 hexadecimal digits.
bool IsGuidValide(const QString& pGuid);
// A new identifier: 32 upper-case hexadecimal digits.
QString NouveauGuid();
// "dd/mm/yyyy hh:mm" with the user locale's date and time separators.
QString FormatDateProjet(TDateTime pDate);
