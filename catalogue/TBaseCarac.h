#pragma once

#include "platform/TObjectList.h"

#include <QString>

#include <array>

// Number of languages of the per-language label arrays (indexed 1..17, index 0 unused).
constexpr int NB_LANGUES_BASETECH = 17;
using TTabLibellesLangues = std::array<QString, NB_LANGUES_BASETECH + 1>;

class TBaseOption
{
public:
    // Labels of the option's record in the current technical base; empty when it has none or when
    // `langue` is outside 1..17.
    QString Get_Libelle_SAP(int langue) const;
    QString Get_Libelle(int langue) const;
    void Set_Libelle(int langue, const QString& Texte) const;

    QString id_cond;
};

// One configurable characteristic of an article.
class TBaseCarac
{
public:
    QString get_libelle_SAP(int langue) const;
    QString get_designation() const;
    QString get_libelle(int langue) const;
    void Set_libelle(int langue, const QString& texte) const;
    // 1-based option number; outside the list the list's range error (std::out_of_range).
    bool Is_Option_Par_Defaut(int no_option) const;
    bool Is_Option_Fert(int no_option_fert) const;

    bool visible_quilmo = true;
    bool obligatoire = false;
    bool is_carac_dans_fert = false;
    int id_carac = 0;
    QString id_cond_option_par_defaut;
    QString id_cond_option_fert;
    TObjectList<TBaseOption> options;
};

class TBaseCaracLib
{
public:
    int Id_carac = 0;
    QString designation;
    TTabLibellesLangues libelle_sap;
    TTabLibellesLangues libelle;
};

class TBaseOptionLib
{
public:
    QString Id_Cond;
    TTabLibellesLangues libelle_sap;
    TTabLibellesLangues libelle;
};
