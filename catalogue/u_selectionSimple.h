#pragma once

#include "platform/TObjectList.h"

#include <QList>
#include <QString>

// Scenarios of the simple selection (families proposed for a room type and the page's three
// criteria) and the recommended values of each room type. Both tables are read once from the
// resource folder after the technical base, then only read.

class TScenario
{
public:
    TScenario();
    ~TScenario();

    int IdTypeTertiaire() const { return FIdTypeTertiaire; }
    int IdPositionnement() const { return FIdPositionnement; }
    int IdSysteme() const { return FIdSysteme; }
    int IdUsage() const { return FIdUsage; }
    const QList<int>& IdFam01() const { return FIdFam01; }
    const QList<int>& IdFam02() const { return FIdFam02; }
    const QList<int>& IdFam03() const { return FIdFam03; }

    // Fills the scenario from one line of "selectionSimple.csv" (header excluded).
    void LitLigneCsv(const QString& ligne);

private:
    // Appends the positive ids of a '|'-separated cell, in order, repeats kept.
    static void ParseListeIdFam(const QString& cellule, QList<int>& liste);

    int FIdTypeTertiaire = 0;
    int FIdPositionnement = 0;
    int FIdSysteme = 0;
    int FIdUsage = 0;
    QList<int> FIdFam01;
    QList<int> FIdFam02;
    QList<int> FIdFam03;
};

class TSelectionSimple
{
public:
    TSelectionSimple();
    ~TSelectionSimple();

    TObjectList<TScenario>& ListeScenarii() { return FListeScenarii; }
    const TObjectList<TScenario>& ListeScenarii() const { return FListeScenarii; }

    // Reads "selectionSimple.csv" of SystemeCourant's resource folder; nothing when there is no
    // such file. Loading twice appends the lines twice. False, with the reason in `erreur`, when
    // the file exists but cannot be read (the table then stays as it was).
    bool LoadFromCsvSelectionSimple(QString* erreur = nullptr);
    // The same from an explicit resource folder (ends with "/").
    bool LoadFromCsvSelectionSimple(const QString& pathRessource, QString* erreur = nullptr);

    // First scenario, in file order, whose four codes equal the arguments; nullptr when none.
    // The scenario stays owned by the list.
    TScenario* FindScenario(int pIdTypeTertiaire, int pIdPositionnement, int pIdSysteme, int IdUsage) const;

private:
    TObjectList<TScenario> FListeScenarii;
};

class TApplicationVentil
{
public:
    TApplicationVentil();

    int IdLocal() const { return FIdLocal; }
    double Vt() const { return FVt; }
    int Nr() const { return FNr; }
    int NiveaudBA() const { return FNiveaudBA; }
    // Label in SystemeCourant's current language; empty for a language without a column.
    QString Libelle() const { return GetLibelle(); }
    QString GetLibelle() const;
    // Label of an explicit language 1..17 (same rule as Libelle).
    QString GetLibelleLangue(int langue) const;

    // Fills the entry from one line of "Applications_Vt_Nr.csv" (header excluded).
    void LitLigneCsv(const QString& ligne);

private:
    int FIdLocal = 1;
    QString FLibelleFr;
    double FVt = 0.0;
    int FNr = 0;
    int FNiveaudBA = 0;
    QString FLibelleEn;
    QString FLibelleDe;
    QString FLibelleNl;
    QString FLibelleEs;
    QString FLibelleIt;
    QString FLibelleRu;
    QString FLibelleDk;
    QString FLibelleNo;
    QString FLibelleSe;
    QString FLibelleFi;
    QString FLibellePl;
};

class TApplicationsVentil
{
public:
    TApplicationsVentil();
    ~TApplicationsVentil();

    TObjectList<TApplicationVentil>& Liste() { return FListe; }
    const TObjectList<TApplicationVentil>& Liste() const { return FListe; }

    // Reads "Applications_Vt_Nr.csv" of SystemeCourant's resource folder; nothing when missing.
    // False, with the reason in `erreur`, when the file exists but cannot be read.
    bool LoadFromCsvApplications(QString* erreur = nullptr);
    bool LoadFromCsvApplications(const QString& pathRessource, QString* erreur = nullptr);

    // First entry, in file order, of the room type; nullptr when none.
    TApplicationVentil* FindApplication(int pIdLocal) const;

private:
    TObjectList<TApplicationVentil> FListe;
};

extern TSelectionSimple* SelectionSimpleCourante;
extern TApplicationsVentil* ApplicationsVentilCourantes;
