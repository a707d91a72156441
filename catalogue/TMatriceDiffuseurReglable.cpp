/*
 * Loads the ways of setting slot diffusers from a CSV file, one object per row. The loader
 * collects a row's cells and passes them to AjouteLigne, which splits off the slot groups, derives
 * the label and flags, and returns how many groups did not fit so that the loader can report them.
 */
#include "catalogue/TMatriceDiffuseurReglable.h"

#include "catalogue/BaseTechCsv.h"
#include "platform/TableCells.h"

#include <memory>

int TMatriceDiffuseurReglable::AjouteLigne(const QStringList& cells)
{
    auto ligne = std::make_unique<TLigneMatriceDiffuseurReglable>();
    // Short rows are accepted: a cell past the end reads as an empty string.
    auto cell = [&](int c) { return c < cells.size() ? cells.at(c) : QString(); };
    ligne->nb_fente = StrToIntCsv(cell(1));
    ligne->nom_schema = cell(2);
    ligne->schema_portee_pour_impression = cell(3);
    int ignores = 0;
    for (int c = 4; c < cells.size(); ++c)
    {
        const QString& groupe = cells.at(c);
        // A slot group is exactly a digit (slot count) and a direction letter.
        if (groupe.size() != 2)
            continue;
        // A group beyond the fourth is only counted; it changes neither the label nor the flags.
        if (ligne->config_count >= NB_MAX_GROUPES_FENTES)
        {
            ++ignores;
            continue;
        }
        // Groups are stored from index 1, so the first one goes to config[1].
        const int n = ligne->config_count + 1;
        TConfigLigneMatriceDiffuseurReglable& g = ligne->config[static_cast<size_t>(n)];
        g.nb_fente = StrToIntCsv(groupe.left(1));
        g.lettre = groupe.mid(1, 1);
        g.is_vertical = g.lettre == QLatin1String("V");
        ligne->config_count = n;
        // Cells 2D and 1V give the label 2D+1V, clear isnD because of the V, and set the vertical
        // flag. A row without groups keeps isnD true.
        if (g.lettre != QLatin1String("D"))
            ligne->isnD = false;
        if (g.is_vertical)
            ligne->is_au_moins_une_fente_verticale = true;
        if (n > 1)
            ligne->libelle += QLatin1Char('+');
        ligne->libelle += groupe;
    }
    lignes.Add(std::move(ligne));
    return ignores;
}

void TMatriceDiffuseurReglable::LoadMatriceDiffuseursFentesReglables(const QString& pathRessource,
                                                                     BaseTechLoadReport* report)
{
    const QString fichier = pathRessource + QStringLiteral("matrice_diffuseurs_reglables.csv");
    QStringList cells;
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, 2, report, [&](const BaseTechCsv::Row& r) {
        cells.clear();
        for (int c = 0; c < r.Count(); ++c)
            cells.append(r.T(c));
        const int ignores = AjouteLigne(cells);
        if (ignores > 0 && report != nullptr)
            report->Add(BaseTechProblemKind::TooManySlotGroups, QStringLiteral("matrice_diffuseurs_reglables.csv"),
                        r.Ligne(), -1, QString::number(ignores));
    });
}
