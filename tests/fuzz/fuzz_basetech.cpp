// One file of the technical base (FUZZ_FICHIER, in "BaseTech/" or in the resource folder) replaced
// by the input and read by its loader after the shipped files it refers to (the families its lines
// belong to), each file guarded as the whole load guards it; then the load report read as the
// loading page does. Loading the whole base at every input would spend the time on shipped files.

#include "FuzzCommun.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/TMatriceDiffuseurReglable.h"

#include <exception>

namespace {

QString gBase;
QString gRessource;
QString gNom;

using Loader = void (TBaseTech::*)(const QString&);

struct Genre
{
    const char* fichier;
    Loader load;
    // Shipped files read first, in the whole load's order.
    const char* avant[4];
};

const Genre kGenres[] = {
    {"BaseTech_Plenums.csv", &TBaseTech::LoadPlenumFromCsv, {}},
    {"BaseTech_Plenums_Dim.csv", &TBaseTech::LoadPlenumDimFromCsv, {"BaseTech_Plenums.csv"}},
    {"BaseTech_Filtres.csv", &TBaseTech::LoadFiltreFromCsv, {"BaseTech_Plenums.csv"}},
    {"BaseTech_Filtres_Dim.csv", &TBaseTech::LoadFiltreDimFromCsv, {"BaseTech_Filtres.csv"}},
    {"BaseTech_Registres.csv", &TBaseTech::LoadRegistreFromCsv, {"BaseTech_Plenums.csv"}},
    {"BaseTech_Registres_Dim.csv", &TBaseTech::LoadRegistreDimFromCsv, {"BaseTech_Registres.csv"}},
    {"BaseTech_Montages.csv", &TBaseTech::LoadMontageFromCsv, {"BaseTech_Plenums.csv"}},
    {"BaseTech_Montages_Dim.csv", &TBaseTech::LoadMontageDimFromCsv, {"BaseTech_Montages.csv"}},
    {"BaseTech_Terminaux.csv",
     &TBaseTech::LoadTerminalFromCsv,
     {"BaseTech_Plenums.csv", "BaseTech_Filtres.csv", "BaseTech_Registres.csv", "BaseTech_Montages.csv"}},
    {"BaseTech_Terminaux_Dim.csv", &TBaseTech::LoadTerminalDimFromCsv, {"BaseTech_Terminaux.csv"}},
    {"BaseTech_Terminaux_Acoustique_Eq.csv", &TBaseTech::LoadTerminalKaFromCsv, {"BaseTech_Terminaux.csv"}},
    {"BaseTech_Acoustique.csv", &TBaseTech::LoadAcoustiqueFromCsv, {}},
};

const Genre* gGenre = nullptr;

const Genre* GenreDe(const QString& nom)
{
    for (const Genre& g : kGenres)
        if (nom == QLatin1String(g.fichier))
            return &g;
    return nullptr;
}

void Prepare()
{
    gRessource = Fuzz::CopieLiens(QString());
    gBase = Fuzz::CopieLiens(QStringLiteral("BaseTech/"));
    gNom = QStringLiteral(FUZZ_FICHIER);
    gGenre = GenreDe(gNom);
}

// As the whole load guards each file: what a loader throws is reported, not fatal.
template <typename F>
void Garde(TBaseTech& base, F&& f)
{
    try {
        f();
    } catch (const std::exception&) {
        base.LoadReport().Fichiers();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (gBase.isEmpty())
        Prepare();
    const bool dansBaseTech = gNom.startsWith(QLatin1String("BaseTech_"));
    Fuzz::Ecrit((dansBaseTech ? gBase : gRessource) + gNom, data, size);
    TBaseTech base;
    if (gGenre) {
        for (const char* avant : gGenre->avant) {
            if (!avant)
                break;
            const Genre* g = GenreDe(QLatin1String(avant));
            Garde(base, [&] { (base.*(g->load))(gBase + QLatin1String(avant)); });
        }
        Garde(base, [&] { (base.*(gGenre->load))(gBase + gNom); });
    } else if (gNom.startsWith(QLatin1String("BaseTech_Carac_Option"))) {
        // Options hang on the configurable codes the article pass gives: the articles and lines first.
        base.LoadBaseArticles(gBase);
    } else if (gNom.startsWith(QLatin1String("BaseTech_Carac_Lib"))) {
        base.LoadbaseCaracLib(gBase);
    } else if (gNom.startsWith(QLatin1String("BaseTech_Option_Lib"))) {
        base.LoadbaseOptionLib(gBase);
    } else {
        BaseTechLoadReport rapport;
        Garde(base, [&] { base.Matrice->LoadMatriceDiffuseursFentesReglables(gRessource, &rapport); });
        rapport.Fichiers();
    }
    const BaseTechLoadReport& rapport = base.LoadReport();
    rapport.Fichiers();
    rapport.HasNoError();
    return 0;
}
