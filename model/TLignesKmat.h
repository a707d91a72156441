#pragma once

// Option tables ("kmat"): which configurable characteristics each catalogue article has and which
// values each characteristic can take. Loaded once from the resource folder, read-only afterwards.

#include "platform/TObjectList.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TBaseDiffuseur;

// One line of an option table. Values stay exactly as read (no trimming, no conversion).
class TLigneKmat
{
public:
    QString Num_Arti;
    QString Num_Classe;
    QString Num_Carac;
    QString Desig_Carac;
    QString Oblig;
    QString Libelle_Carac;
    QString Id_Cond;
    QString Desig_Cond;
    QString Defaut;
};

// A list of lines that does not own them: the tables keep them.
using TListeLignesKmat = std::vector<TLigneKmat*>;

class TLignesKmat
{
public:
    // Loads the four tables from `pathRessource`; with an empty path, from SystemeCourant's resource
    // folder (none without SystemeCourant). A missing file leaves its table empty.
    explicit TLignesKmat(const QString& pathRessource = QString());
    // Files that exist but could not be read (their table stays empty), one line each.
    const QStringList& Erreurs() const { return FErreurs; }
    ~TLignesKmat();
    TLignesKmat(const TLignesKmat&) = delete;
    TLignesKmat& operator=(const TLignesKmat&) = delete;

    const TObjectList<TLigneKmat>& LignesKmatTerminaux() const { return FLignesKmatTerminaux; }
    const TObjectList<TLigneKmat>& LignesKmatAccessoires() const { return FLignesKmatAccessoires; }
    const TObjectList<TLigneKmat>& LignesKmatRal() const { return FLignesKmatRal; }
    const TObjectList<TLigneKmat>& LignesKmatCorrespondanceRal() const { return FLignesKmatCorrespondanceRal; }

    QString FindTerminalDesiCaracWithNumCarac(const QString& pNumCarac) const;
    QString FindAccessoireDesiCaracWithNumCarac(const QString& pNumCarac) const;

    void LoadListeNumCaracTerminalFromCodeArticle(const QString& pNumArticle, QStringList& pListe) const;
    void LoadListeNumCaracAccessoireFromCodeArticle(const QString& pNumArticle, QStringList& pListe) const;

    // Lines of one characteristic, one per distinct Id_Cond (first met), lines whose Id_Cond is a
    // single blank left out. The result does not own the lines.
    TListeLignesKmat LoadListeLignesKmatWithNumCarac(const QString& pNumCarac) const;
    TListeLignesKmat LoadListeLignesAccessoireWithNumCarac(const QString& pNumCarac) const;

    // Family ids of the diffuser's accessory references of one kind, in order, repeats kept.
    void LoadListeFiltreTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const;
    void LoadListeMontageTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const;
    void LoadListePlenumTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const;
    void LoadListeRegistreTerminalFromTerminal(const TBaseDiffuseur* pTerminal, QStringList& pListe) const;

private:
    TObjectList<TLigneKmat> FLignesKmatTerminaux;
    TObjectList<TLigneKmat> FLignesKmatAccessoires;
    TObjectList<TLigneKmat> FLignesKmatRal;
    TObjectList<TLigneKmat> FLignesKmatCorrespondanceRal;
    QStringList FErreurs;
};

extern TLignesKmat* LignesKmatCourantes;
