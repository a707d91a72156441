#pragma once

// One building of a project: a number, a name and its rooms.

#include "model/ProjetXml.h"
#include "platform/TObjectList.h"

#include <QString>

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <span>

class TLocal;
class TProjet;

// Names counted as NomsEgauxSansCasse compares them, each count a search of an index instead of a
// comparison with every name: for naming the items made one after another.
class TIndexDesNoms
{
public:
    // Set by the owner once the names made before its first search are in.
    bool Indexe = false;

    void Ajoute(const QString& pNom);
    int Compte(const QString& pNom) const;
    // pNom with " (2)" appended while exactly two names carry it (not two or more: a third copy keeps
    // the name), pEnPlus more names counted.
    QString SansDouble(QString pNom, int pEnPlus = 0) const;

private:
    // Upper-case names ordered as the locale compares them: two names are equal for
    // NomsEgauxSansCasse exactly when neither comes before the other.
    struct Avant
    {
        bool operator()(const QString& a, const QString& b) const;
    };
    std::map<QString, int, Avant> FNoms;
};

class TBatiment
{
public:
    // The number is the highest of the owning project + 1 (1 without a project) and the name the
    // default "<lb_nouveaubatiment> <n>" (TProjet::NomParDefautDUnBatiment); the caller still appends the
    // building to the project.
    explicit TBatiment(TProjet* pPere = nullptr);
    ~TBatiment();
    TBatiment(const TBatiment&) = delete;
    TBatiment& operator=(const TBatiment&) = delete;

    int NumBatiment() const { return FNumBatiment; }
    TProjet* Pere() const { return FPere; }
    TObjectList<TLocal>& ListeLocaux() { return FListeLocaux; }
    const TObjectList<TLocal>& ListeLocaux() const { return FListeLocaux; }
    const QString& NomBatiment() const { return FNomBatiment; }
    void SetNomBatiment(const QString& v) { FNomBatiment = v; }

    // Replaces the rooms by copies of the source's (with their terminals when AvecLesUnites); name
    // and number stay this building's own.
    void Assign(const TBatiment* pSource, bool AvecLesLocaux, bool AvecLesUnites);

    // Rooms whose name equals pNom, ignoring case with the user locale's rules.
    int CombienDeLocauxAvecLeMemeNom(const QString& pNom) const;

    // While ReadXml reads the rooms: a room made then is named by NomParDefautDUnLocalLu, only when its
    // element has no name.
    bool LitSesLocaux() const { return FLecture != nullptr; }
    // While Assign copies the rooms: a room made then is named by its own Assign, from its source's name
    // through NomDUneCopie.
    bool CopieSesLocaux() const { return FCopie != nullptr; }
    // pNom with " (2)" appended while exactly two rooms carry it, counting the copy being named (the
    // last of the list) and the copies before it from an index of their names.
    QString NomDUneCopie(const QString& pNom) const;
    // The default name of room pNum, as it would have been given when the room was made (appended as
    // the last of the list, the rooms before it read): "<lb_nouveaulocal> <n>", with " (2)" appended
    // while exactly two of the rooms before it carry the name. The rooms are counted from an index
    // of their names made at the first call of the reading, not by comparing every room each time.
    QString NomParDefautDUnLocalLu(const TLocal* pLocal, int pNum);

    // Reads the children of one building element: its name and its rooms (appended).
    void ReadXml(pugi::xml_node pNoeud);
    // Appends "nombatiment" and "locaux" to the building element.
    void SaveToXml(pugi::xml_node pNoeud) const;

private:
    // The values of a building element, in file order.
    static std::span<const ProjetXml::Champ> ChampsXml();

    int FNumBatiment = 1;
    TProjet* FPere = nullptr;
    TObjectList<TLocal> FListeLocaux;
    QString FNomBatiment;

    // The names of the rooms read or copied so far.
    std::unique_ptr<TIndexDesNoms> FLecture;
    std::unique_ptr<TIndexDesNoms> FCopie;
    // Made while its project reads its buildings: named by ReadXml, from the file or by default.
    bool FNommeALaLecture = false;
};

extern TBatiment* BatimentCourant;

// Names compare equal when their upper-case forms (user locale's rules, accented letters included)
// compare equal in the user's locale.
bool NomsEgauxSansCasse(const QString& a, const QString& b);
// The upper-case form that NomsEgauxSansCasse compares.
QString NomSansCasse(const QString& a);
