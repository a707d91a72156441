// The PDF report: every piece of the demo project (cover, summary, room pages, terminal-family pages)
// merged into one file, without the 3D captures; and a project of 50 rooms with supplied pictures
// (one numbered picture and four views per room). The counter "s/page" is the time per page.

#include "ContexteBench.h"
#include "common/FichesHostiles.h"
#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "platform/PdfMerge.h"
#include "platform/XmlDocument.h"
#include "reports/ReportDrivers.h"
#include "translation/TTranslation.h"

#include <benchmark/benchmark.h>

#include <QColor>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QDir>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include <malloc.h>

namespace {

// The program's settings, base and translations with the demo project, built afresh for each
// benchmark and undone after it.
struct EnvRapport
{
    GlobauxRestaures globaux;
    QTemporaryDir home;
    TSysteme systeme;
    TSession session;
    TTranslation translation;
    TBaseTech base;
    std::unique_ptr<TProjet> demo = std::make_unique<TProjet>(nullptr);

    EnvRapport()
    {
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        qputenv("QUILMO3D_RESSOURCE", QByteArray(QUILMO_SOURCE_DIR "Ressource/"));
        systeme.InitChemins(QStringLiteral(QUILMO_SOURCE_DIR));
        systeme.SetCurrentCountry(1);
        systeme.SetCurrentLanguage(1);
        SystemeCourant = &systeme;
        SessionCourante = &session;
        translation.LoadCsv(systeme.PathTraduction());
        translation.TranslateLesMessages(1);
        TranslationCourante = &translation;
        base.LoadBaseTech(systeme.PathBaseTech(), systeme.PathRessource(), 1, true);
        BaseTechCourante = &base;
        XmlDocument doc;
        if (doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "tests/fixtures/model/projet_demo.xml")))
            demo->ReadXml(doc.FindRoot("projetquilmo_2"), true);
    }
};

// A 3D picture of the size the report renders (718 x 400), as a low-quality JPEG.
QString Image(const QString& chemin, int teinte)
{
    QImage image(718, 400, QImage::Format_RGB32);
    image.fill(QColor::fromHsv(teinte % 360, 60, 230));
    QPainter p(&image);
    p.setPen(Qt::darkGray);
    for (int i = 0; i < 400; i += 20)
        p.drawLine(0, i, 718, 400 - i);
    p.end();
    image.save(chemin, "JPG", 75);
    return chemin;
}

// What the report command does, without the 3D captures when pImages is empty: room pages, families
// and pictures room after room, then the summary and the cover, all merged, with the data sheet pFiche
// at the end when given (its folder is never deleted from). Returns the pages.
// vFiches, when given: the readers' peak resident size (kB) and the sheets left out.
struct FichesLues
{
    long picLecteursKo = 0;
    int ecartees = 0;
};
int Rapport(const EnvRapport& env, TProjet& projet, const QString& pImages, int pVues,
            benchmark::State* pState = nullptr, const QString& pFiche = QString(), FichesLues* vFiches = nullptr)
{
    // The pictures stand for the 3D captures made before the pieces: their making is not timed.
    auto image = [&](const QString& chemin, int teinte) {
        if (pState)
            pState->PauseTiming();
        const QString f = Image(chemin, teinte);
        if (pState)
            pState->ResumeTiming();
        return f;
    };
    QStringList fichiers;
    QList<TInfoSommaireLocal> infos;
    infos.reserve(1000);
    int compteur = 1;
    int n = 0;
    for (TBatiment* b : projet.ListeBatiments()) {
        infos.append({0, b, nullptr});
        for (TLocal* l : b->ListeLocaux()) {
            const QString numeros = pImages.isEmpty() ? QString() : image(pImages + QStringLiteral("n%1.jpg").arg(n), n);
            infos.append({compteur, nullptr, l});
            TResultatSection r = PrintLocalTms(env.home.path(), *l, compteur, numeros);
            fichiers << r.NomFichier;
            ++compteur;
            r = PrintUniteLocalTMS(env.home.path(), *l, compteur);
            if (!r.NomFichier.isEmpty())
                fichiers << r.NomFichier;
            if (!pImages.isEmpty() && l->ListeUnites().Count() > 0) {
                std::vector<TScreenshot> vues;
                for (int v = 0; v < pVues; ++v)
                    vues.push_back({QStringLiteral("<b>Vue %1</b>").arg(v), v % 2 ? 1 : 2,
                                    image(pImages + QStringLiteral("v%1_%2.jpg").arg(n).arg(v), 40 * v)});
                QList<const TScreenshot*> liste;
                for (const TScreenshot& s : vues)
                    liste << &s;
                r = PrintScreenshotsTMS(env.home.path(), *l, compteur, liste);
                fichiers << r.NomFichier;
                for (const TScreenshot& s : vues)
                    QFile::remove(s.FFichier);
            }
            ++n;
        }
    }
    QList<const TInfoSommaireLocal*> liste;
    for (const TInfoSommaireLocal& i : infos)
        liste << &i;
    fichiers.prepend(PrintSommaireTMS(env.home.path(), projet, liste).NomFichier);
    fichiers.prepend(PrintProjetTMS(env.home.path(), projet).NomFichier);
    const QString sortie = env.home.path() + QStringLiteral("/rapport.pdf");
    if (!pFiche.isEmpty()) {
        // the sheets merged first, each read apart with their allowance, as the report does
        const QString fiches = env.home.path() + QStringLiteral("/~tempDocsTechniques.pdf");
        const PdfMergeResultat f =
            FusionnePdf({pFiche}, fiches, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport, env.home.path());
        if (f.pages > 0)
            fichiers << fiches;
        if (vFiches) {
            vFiches->picLecteursKo = std::max(vFiches->picLecteursKo, f.picLecteursKo);
            vFiches->ecartees = int(f.ecartees.size());
        }
    }
    const PdfMergeResultat r = FusionnePdf(fichiers, sortie, true);
    return r.pages;
}

void Compteurs(benchmark::State& state, int pages)
{
    state.counters["pages"] = pages;
    state.counters["s/page"] = benchmark::Counter(static_cast<double>(pages) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_RapportProjetDemo(benchmark::State& state)
{
    const EnvRapport env;
    int pages = 0;
    for (auto _ : state)
        pages = Rapport(env, *env.demo, QString(), 0);
    Compteurs(state, pages);
}
BENCHMARK(BM_RapportProjetDemo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_Rapport50LocauxAvecImages(benchmark::State& state)
{
    const EnvRapport env;
    TProjet projet(nullptr);
    projet.Assign(env.demo.get());
    projet.SetNomProjet(QStringLiteral("Cinquante locaux"));
    // 50 rooms: the demo rooms copied in turn, five buildings of ten
    QList<const TLocal*> modeles;
    for (const TBatiment* b : env.demo->ListeBatiments())
        for (const TLocal* l : b->ListeLocaux())
            modeles << l;
    projet.ListeBatiments().Clear();
    for (int b = 0; b < 5; ++b) {
        auto* bat = new TBatiment(&projet);
        projet.ListeBatiments().Add(bat);
        for (int i = 0; i < 10; ++i) {
            auto* l = new TLocal(bat);
            bat->ListeLocaux().Add(l);
            l->Assign(modeles[(b * 10 + i) % modeles.size()], true);
        }
    }
    const QString images = env.home.path() + QStringLiteral("/images/");
    QDir().mkpath(images);
    int pages = 0;
    for (auto _ : state)
        pages = Rapport(env, projet, images, 4, &state);
    Compteurs(state, pages);
}
BENCHMARK(BM_Rapport50LocauxAvecImages)->Unit(benchmark::kMillisecond)->Iterations(2);

// The size of a piece made (0 when it was not), removed once measured.
qint64 Octets(const TResultatSection& r)
{
    if (r.NomFichier.isEmpty())
        return 0;
    const qint64 n = QFileInfo(r.NomFichier).size();
    QFile::remove(r.NomFichier);
    return n;
}

// One piece of each kind, alone: where the time of a page goes. The bytes of the pieces made show
// that each iteration made one.
void BM_PageCouverture(benchmark::State& state)
{
    const EnvRapport env;
    qint64 octets = 0;
    for (auto _ : state)
        octets += Octets(PrintProjetTMS(env.home.path(), *env.demo));
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_PageCouverture)->Unit(benchmark::kMillisecond);

void BM_PageLocal(benchmark::State& state)
{
    const EnvRapport env;
    TLocal& local = *env.demo->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    int compteur = 1;
    qint64 octets = 0;
    for (auto _ : state)
        octets += Octets(PrintLocalTms(env.home.path(), local, compteur, QString()));
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_PageLocal)->Unit(benchmark::kMillisecond);

// The families of the gymnasium: grouping with the jet model, then one page of three blocks.
void BM_PageUnites(benchmark::State& state)
{
    const EnvRapport env;
    TLocal& local = *env.demo->ListeBatiments().Items(1)->ListeLocaux().Items(0);
    qint64 octets = 0;
    for (auto _ : state) {
        int compteur = 1;
        octets += Octets(PrintUniteLocalTMS(env.home.path(), local, compteur));
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_PageUnites)->Unit(benchmark::kMillisecond);

void BM_PageScreenshots(benchmark::State& state)
{
    const EnvRapport env;
    TLocal& local = *env.demo->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    const QString image = Image(env.home.path() + QStringLiteral("/vue.jpg"), 200);
    const TScreenshot vue{QStringLiteral("<b>Vue</b>"), 2, image};
    qint64 octets = 0;
    for (auto _ : state) {
        int compteur = 1;
        octets += Octets(PrintScreenshotsTMS(env.home.path(), local, compteur, {&vue, &vue}));
    }
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_PageScreenshots)->Unit(benchmark::kMillisecond);

// The demo project's report with a data sheet merged at its end: the shipped sheet (0), then sheets of
// a hostile resource folder (FichesHostiles.h), from 4 kB to 1 MB: table records that each cover a
// program of 1 MB, 65,535 of unknown tags (1) or all "glyf" (2); a font program of 256 MB of zeros
// (3); a map of 16 MB named by 1,000 fonts (4); 100 programs of one glyph of 3 MB (5); a program of
// 64 MB named by 600 descriptors (6); a picture of 256 MB packed twice over (7). Goal: each of these
// at most twice the shipped sheet's time; sheet 6 holds 1,800 objects, whose copying into the merged
// file costs more than its fonts.
// Then one-glyph cuts of one face through full maps, each pair needing a new map once joined: 600
// cuts through one map (8), 70 cuts through 16 maps (9), 500 cuts through 16 maps (10, 17,000 objects,
// within the allowance), and past it, left out: 16,000 cuts through one map (11, 64,000 objects);
// sheets of small fonts on the page, 100,000 (12) and 1,000,000 (13, 110 MB), left out; a page tree
// that loops (14), left out. Goal: each at most 5x the shipped sheet's time.
// Then the shapes that crashed the report or ran its merge past every bound in qpdf itself, each read
// by the sheet's reader apart and left out: 200 objects each nesting 400 arrays around a reference
// to the next (15), a chain of 15,000 form pictures (16), a page tree 19,990 deep (17), 19,990 fonts
// inherited from the tree's node (18), 19,990 objects in 5 generations (19), 1,000,000 empty arrays
// (20), a list of kids of 1,000,000 integers (21), a string of 300 MB in a packed stream of objects,
// past the reader's memory (22), a valid sheet of 200 MB, one picture (23). Goal: the report written, the program's peak
// within 100 MB of the shipped sheet's, no reader past 400 MB, at most 10 s more than the shipped sheet.
// Counters: the peak's growth over the resident size at the start of the run, the readers' peak, the
// sheets left out and the sheet's size. QUILMO_BENCH_RAPIDE makes the sheets smaller.
void BM_RapportAvecFiche(benchmark::State& state)
{
    using namespace fiches_hostiles;
    const EnvRapport env;
    const bool rapide = qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE");
    const qint64 Mo = qint64(1) << 20;
    const QString livree = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf");
    using Ecrit = std::function<bool(const QString&)>;
    auto ajoute = [&livree](std::function<void(Fabrique&)> f) -> Ecrit {
        return [&livree, f](const QString& sortie) { return EcritFiche(livree, sortie, f); };
    };
    auto objets = [](int n, bool boucle = false) -> Ecrit {
        return [n, boucle](const QString& sortie) { return EcritFicheObjets(sortie, n, true, boucle); };
    };
    const Ecrit sortes[] = {
        nullptr,
        ajoute(TablesRecouvrantes(rapide ? 4096 : 65535, Mo)),
        ajoute(TablesRecouvrantes(rapide ? 4096 : 65535, Mo, "glyf")),
        ajoute(ProgrammeDeZeros(rapide ? 16 * Mo : 256 * Mo)),
        ajoute(CarteImmense(rapide ? Mo : 16 * Mo, rapide ? 100 : 1000)),
        ajoute(PolicesNombreuses(rapide ? 10 : 100, rapide ? Mo : 3 * Mo)),
        ajoute(ProgrammeDeZeros(rapide ? Mo : 64 * Mo, rapide ? 200 : 600)),
        ajoute(ImagePaqueteeDeuxFois(rapide ? 16 * Mo : 256 * Mo)),
        ajoute(CoupesSurDesCartes(rapide ? 200 : 600, 1)),
        ajoute(CoupesSurDesCartes(rapide ? 20 : 70, 16)),
        ajoute(CoupesSurDesCartes(rapide ? 200 : 500, 16)),
        ajoute(CoupesSurDesCartes(rapide ? 1600 : 16000, 1)),
        objets(rapide ? 10000 : 100000),
        objets(rapide ? 100000 : 1000000),
        objets(1, true),
        [rapide](const QString& s) { return EcritFicheImbriquee(s, rapide ? 20 : 200, 400); },
        [rapide](const QString& s) { return EcritFicheChaineFormulaires(s, rapide ? 2000 : 15000); },
        [rapide](const QString& s) { return EcritFicheArbreProfond(s, rapide ? 2000 : 19990); },
        [rapide](const QString& s) { return EcritFichePolicesHeritees(s, rapide ? 2000 : 19990); },
        [rapide](const QString& s) { return EcritFicheGenerations(s, rapide ? 2000 : 19990, 5); },
        [rapide](const QString& s) { return EcritFicheTableauxDirects(s, rapide ? 100000 : 1000000); },
        [rapide](const QString& s) { return EcritFicheKidsEntiers(s, rapide ? 100000 : 1000000); },
        [](const QString& s) { return EcritFicheObjetPaquete(s, qint64(300) << 20); },
        [rapide](const QString& s) { return EcritFicheImage(s, rapide ? (qint64(65) << 20) : (qint64(200) << 20)); },
    };
    QString fiche = livree;
    const Ecrit& sorte = sortes[state.range(0)];
    if (sorte) {
        const QString dossier = env.home.path() + QStringLiteral("/Pdf/");
        QDir().mkpath(dossier);
        fiche = dossier + QStringLiteral("ASPFR.pdf");
        if (!sorte(fiche)) {
            state.SkipWithError("the sheet could not be written");
            return;
        }
    }
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";
    const double rss = ChampStatusMo("VmRSS");
    int pages = 0;
    FichesLues lues;
    for (auto _ : state) {
        pages = Rapport(env, *env.demo, QString(), 0, nullptr, fiche, &lues);
        if (pages == 0) {
            state.SkipWithError("no report was written");
            return;
        }
    }
    Compteurs(state, pages);
    state.counters["peak MB"] = ChampStatusMo("VmHWM") - rss;
    state.counters["reader MB"] = double(lues.picLecteursKo) / 1024.0;
    state.counters["left out"] = lues.ecartees;
    state.counters["sheet kB"] = double(QFileInfo(fiche).size()) / 1024.0;
}
// Real time: a sheet's reading is its reader's processor time, not this process's.
BENCHMARK(BM_RapportAvecFiche)->DenseRange(0, 23)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

} // namespace
