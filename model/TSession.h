#pragma once

// What the user set once for all projects (display units, country and language, update check, sort
// order, the vk < 2 m/s permission, default options) and one summary per known project. One
// instance, SessionCourante, filled from and written to "session.xml".

#include "model/ProjetXml.h"
#include "platform/TObjectList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <pugixml.hpp>

#include <span>

class TProjet;
class TStructureOption;

class TSession
{
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    int Version() const { return FVersion; }
    TObjectList<TProjet>& ListeProjets() { return FListeProjets; }
    const TObjectList<TProjet>& ListeProjets() const { return FListeProjets; }
    // 0 by creation date, 1 by modification date, 2 by name.
    int TypeDeTri() const { return FTypeDeTri; }
    void SetTypeDeTri(int v) { FTypeDeTri = v; }
    bool MajAuto() const { return FMajAuto; }
    void SetMajAuto(bool v) { FMajAuto = v; }
    bool DebloquerVkInf2ms() const { return FDebloquerVkInf2ms; }
    void SetDebloquerVkInf2ms(bool v) { FDebloquerVkInf2ms = v; }
    int Pays() const { return FPays; }
    void SetPays(int v) { FPays = v; }
    int Langue() const { return FLangue; }
    void SetLangue(int v) { FLangue = v; }
    int UniteTemperature() const { return FUniteTemperature; }
    void SetUniteTemperature(int v) { FUniteTemperature = v; }
    int UniteLongueur() const { return FUniteLongueur; }
    void SetUniteLongueur(int v) { FUniteLongueur = v; }
    int UnitePetiteLongueur() const { return FUnitePetiteLongueur; }
    void SetUnitePetiteLongueur(int v) { FUnitePetiteLongueur = v; }
    int UniteSurface() const { return FUniteSurface; }
    void SetUniteSurface(int v) { FUniteSurface = v; }
    int UniteDebit() const { return FUniteDebit; }
    void SetUniteDebit(int v) { FUniteDebit = v; }
    int UniteVitesse() const { return FUniteVitesse; }
    void SetUniteVitesse(int v) { FUniteVitesse = v; }
    int UnitePression() const { return FUnitePression; }
    void SetUnitePression(int v) { FUnitePression = v; }
    TObjectList<TStructureOption>& ListeOptionsTerminal() { return FListeOptionsTerminal; }
    const TObjectList<TStructureOption>& ListeOptionsTerminal() const { return FListeOptionsTerminal; }
    TObjectList<TStructureOption>& ListeOptionsAccessoire() { return FListeOptionsAccessoire; }
    const TObjectList<TStructureOption>& ListeOptionsAccessoire() const { return FListeOptionsAccessoire; }

    // The first project whose NumProjet is pTag; nullptr when none.
    TProjet* GetProjetParTag(int pTag) const;

    // Reads the settings from the children of "quilmo_2"; a missing element leaves its field. A
    // unit code out of its quantity's range (a hand-edited file) is replaced by the default and
    // listed in UnitesHorsPlage(). The summaries join the list, one per identifier without regard
    // to case: of two, the one listed first, unless only the other names a file of the per-user
    // folder under its exact name; it then takes the first one's place. Identifiers stay as written.
    void ReadXml(pugi::xml_node pNoeud);
    // The unit codes the last ReadXml replaced: one line each for the loading report, in the
    // current language ("session.xml, unitelong: unknown unit code 7, m used instead.").
    QStringList UnitesHorsPlage() const;
    // Appends the settings as children of "quilmo_2".
    void SaveToXml(pugi::xml_node pNoeud) const;

    // Sorts ListeProjets by TypeDeTri (ascending; any other value leaves the order).
    void SortProjetsParTypeDeTri();

    // After ReadXml at start-up: a stored country or language (either above 0) is copied into
    // SystemeCourant, the detected value standing in for the one not given; otherwise the session
    // takes SystemeCourant's detected ones. Either way the country becomes the one of the country
    // list's entry shown for the pair (a Danish system is shown and used as Denmark).
    void SettleCountryAndLanguage();

private:
    struct TUniteRemplacee
    {
        const char* element;
        int lu;
        int remplacant;
        QString (*libelle)(int);
    };
    QList<TUniteRemplacee> FUnitesRemplacees;

    // The values of the settings file, in file order; the writer takes the version, the country
    // and the language from elsewhere.
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FVersion = 5;
    TObjectList<TProjet> FListeProjets;
    int FTypeDeTri = 1;
    bool FMajAuto = false;
    bool FDebloquerVkInf2ms = false;
    int FPays = -1;
    int FLangue = -1;
    int FUniteTemperature = 1;
    int FUniteLongueur = 1;
    int FUnitePetiteLongueur = 1;
    int FUniteSurface = 1;
    int FUniteDebit = 2;
    int FUniteVitesse = 1;
    int FUnitePression = 1;
    TObjectList<TStructureOption> FListeOptionsTerminal;
    TObjectList<TStructureOption> FListeOptionsAccessoire;
};

extern TSession* SessionCourante;
// Set by ReadXml when the settings file is older than version 5: the release notes are shown.
extern bool AfficherNotesDeVersion;
// 2 for the client version: set by the main window when it is created, never changed afterwards.
extern int ModeExecution;

// Comparison of two project dates used by the sorts: same day -> by time of day in whole
// milliseconds; different days -> as numbers. Negative, 0 or positive.
int CompareDatesProjet(double a, double b);
// Comparison of two project names for the sort by name: ASCII a-z upper-cased only, then the
// case-sensitive locale-aware comparison. Negative, 0 or positive.
int CompareNomsProjet(const QString& a, const QString& b);
