#pragma once

// Label tables of the options: the kmat lines carry only codes (a characteristic's Desig_Carac, a
// value's Id_Cond); "LibellesCarac.csv" and "LibellesCond.csv" give their texts in each language.
// Loaded once from the resource folder, read-only afterwards.

#include "platform/TObjectList.h"

#include <QString>
#include <QStringList>

// One row of either table. In the condition table the key holds a condition id. Values stay exactly
// as read (no trimming, no quotes).
class TLigneDesignation
{
public:
    QString Champ_DESIG_CARAC;
    QString LIBELLE_CARAC_FR;
    QString LIBELLE_CARAC_EN;
    QString LIBELLE_CARAC_DE;
    QString LIBELLE_CARAC_NL;
    QString LIBELLE_CARAC_ES;
    QString LIBELLE_CARAC_IT;
    QString LIBELLE_CARAC_RU;
    QString LIBELLE_CARAC_DK;
    QString LIBELLE_CARAC_NO;
    QString LIBELLE_CARAC_SE;

    // The column shown to a user of language `pLangue` (codes of the translation tables): French for
    // 1, 7 and 8, Italian, Russian, Danish, Norwegian, Swedish for 6, 9, 10, 11, 12, English for every
    // other code, German, Dutch and Spanish included (their columns are kept but never shown).
    const QString& LibellePourLangue(int pLangue) const;
};

class TLignesDesignation
{
public:
    // Loads "LibellesCarac.csv" then "LibellesCond.csv" from `pathRessource`; with an empty path, from
    // SystemeCourant's resource folder.
    explicit TLignesDesignation(const QString& pathRessource = QString());
    ~TLignesDesignation();
    TLignesDesignation(const TLignesDesignation&) = delete;
    TLignesDesignation& operator=(const TLignesDesignation&) = delete;

    // What went wrong while loading, one line per file or fault: a missing, unreadable or empty file,
    // a file that is not UTF-8, lines with fewer cells than the header's eleven. Rows are kept as
    // read whatever the report says.
    const QStringList& Erreurs() const { return FErreurs; }

    const TObjectList<TLigneDesignation>& LignesDesignationCarac() const { return FLignesDesignationCarac; }
    const TObjectList<TLigneDesignation>& LignesDesignationCond() const { return FLignesDesignationCond; }

    // Label of a characteristic (a kmat line's Desig_Carac) or of a condition (its Id_Cond) in the
    // current language, read at each call: the first row whose key equals the argument exactly,
    // its column for the language, unchanged (an empty cell gives an empty label, no other column
    // stands in); "" when no row has that key.
    QString GetLibelleCaracWithID(const QString& pIdCarac) const;
    QString GetLibelleCondWithID(const QString& pIdCond) const;

private:
    void ChargeLibellesCarac(const QString& pDossier);
    void ChargeLibellesCond(const QString& pDossier);

    TObjectList<TLigneDesignation> FLignesDesignationCarac;
    TObjectList<TLigneDesignation> FLignesDesignationCond;
    QStringList FErreurs;
};
