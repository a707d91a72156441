#pragma once

#include "catalogue/BaseTechLoadReport.h"
#include "platform/TObjectList.h"

#include <QString>
#include <QStringList>

#include <array>

constexpr int NB_MAX_GROUPES_FENTES = 4;

// One slot group of a matrix row.
struct TConfigLigneMatriceDiffuseurReglable
{
    int nb_fente = 0;
    QString lettre;
    bool is_vertical = false;
};

// One way of setting a slot diffuser with nb_fente slots in all.
class TLigneMatriceDiffuseurReglable
{
public:
    int nb_fente = 0;
    QString nom_schema;
    QString schema_portee_pour_impression;
    bool isnD = true;
    QString libelle;
    bool is_au_moins_une_fente_verticale = false;
    int config_count = 0;
    // Groups 1..config_count (index 0 unused).
    std::array<TConfigLigneMatriceDiffuseurReglable, NB_MAX_GROUPES_FENTES + 1> config{};
};

class TMatriceDiffuseurReglable
{
public:
    // Reads "matrice_diffuseurs_reglables.csv" of the resource folder (path ends with "/").
    // Rows with more than four slot groups keep the first four; what was dropped goes to `report`.
    void LoadMatriceDiffuseursFentesReglables(const QString& pathRessource, BaseTechLoadReport* report = nullptr);

    // Reads one row's cells into a new row appended to `lignes`; returns the number of slot-group
    // cells that did not fit in the row.
    int AjouteLigne(const QStringList& cells);

    TObjectList<TLigneMatriceDiffuseurReglable> lignes;
};
