// Opening and importing a project of many terminals (up to 100,000, about 48 MB): the time and the
// memory must grow with the size of the file, not with its square. Goals for 100,000 terminals, with
// the demo catalogue loaded (every terminal is computed against it): opening the file made by another
// program under 3 s and 1 GB; importing it as an exchange file under 3 s and 1.5 GB; reopening the
// project file that the import wrote (every value of every terminal, about 14 times the bytes read)
// with the model's share of the peak (the peak less that of parsing the file alone) under 1 GB.
// Each phase reports its own peak: freed memory goes back to the system and the process's peak is
// reset before the phase starts, and the peak is told as its growth over what was resident then, so
// that the figures are the same alone and in the full run. Where the memory of a terminal goes is
// told from the allocator's count of bytes in use, phase by phase.
//   quilmo_bench --benchmark_filter=GrandProjet
// QUILMO_BENCH_RAPIDE (set by the smoke run) keeps every size at 10,000 terminals at most.

#include "ContexteBench.h"
#include "MesurePhase.h"

#include "catalogue/TBaseTech.h"
#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <pugixml.hpp>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <malloc.h>
#include <unistd.h>

namespace {

constexpr int kUnitesParLocal = 100;
constexpr int kLocauxParBatiment = 100;

// 100,000 terminals but in the smoke run.
void Tailles(benchmark::internal::Benchmark* b)
{
    b->Arg(10000);
    if (!qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE"))
        b->Arg(100000);
}

// The file of a project of `unites` terminals, 100 per room and 100 rooms per building, each terminal
// with its family, placement, box, normal, jet shape and photo only (the other values take their
// defaults): about 480 bytes a terminal, 48 MB for 100,000, as a file made by another program.
QByteArray FichierProjet(const QString& guid, int unites)
{
    QByteArray x;
    x.reserve(qsizetype(unites) * 520 + 4096);
    x += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n"
         "  <versionQuilmoProjet>1.0.0.1</versionQuilmoProjet>\n  <nomprojet>Grand projet</nomprojet>\n"
         "  <guid>" + guid.toLatin1() + "</guid>\n  <batiments>\n";
    const int parBatiment = kUnitesParLocal * kLocauxParBatiment;
    for (int t = 0; t < unites; ++t) {
        if (t % parBatiment == 0) {
            if (t > 0)
                x += "          </unites>\n        </local>\n      </locaux>\n    </batiment>\n";
            x += "    <batiment>\n      <nombatiment>B" + QByteArray::number(t / parBatiment + 1) +
                 "</nombatiment>\n      <locaux>\n";
        }
        if (t % kUnitesParLocal == 0) {
            if (t % parBatiment != 0)
                x += "          </unites>\n        </local>\n";
            x += "        <local>\n          <nomlocal>Local " + QByteArray::number(t / kUnitesParLocal + 1) +
                 "</nomlocal>\n          <longueur>40,00</longueur>\n          <largeur>25,00</largeur>\n"
                 "          <hauteur>3,00</hauteur>\n          <unites>\n";
        }
        const int i = t % kUnitesParLocal;
        x += "            <unite>\n              <idfam>" + QByteArray::number(i % 8 + 1) +
             "</idfam>\n              <centrex>" + QByteArray::number(-19.0 + 0.38 * (i % 10), 'f', 2).replace('.', ',') +
             "</centrex>\n              <centrey>" + QByteArray::number(-12.0 + 2.4 * (i / 10), 'f', 2).replace('.', ',') +
             "</centrey>\n              <centrez>1,35</centrez>\n"
             "              <dimx>0,60</dimx>\n              <dimy>0,60</dimy>\n              <dimz>0,08</dimz>\n"
             "              <normalex>0,00</normalex>\n              <normaley>0,00</normaley>\n"
             "              <normalez>-1,00</normalez>\n              <formejetdair>2</formejetdair>\n"
             "              <photo>DP.QD4_Quadra.jpg</photo>\n            </unite>\n";
    }
    if (unites > 0)
        x += "          </unites>\n        </local>\n      </locaux>\n    </batiment>\n";
    x += "  </batiments>\n</projetquilmo_2>\n";
    return x;
}


// That project, written as the file of a project of the session in a per-user folder of its own, with a
// copy as an exchange file; the demo catalogue is the current one, in country 1 of the client version.
struct GrandProjet
{
    GlobauxRestaures globaux;
    int modeExecution = ModeExecution;
    QTemporaryDir dossier;
    TSysteme systeme;
    TBaseTech catalogue;
    std::unique_ptr<TSession> session;
    std::unique_ptr<TDataModuleQuilmo> module;
    std::unique_ptr<TProjet> projet;
    QString echange;
    qint64 octets = 0;

    explicit GrandProjet(int unites)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dossier.path()));
        systeme.SetCurrentCountry(1);
        SystemeCourant = &systeme;
        ModeExecution = 2;
        const QString ressource = QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("Ressource/");
        catalogue.LoadBaseTech(ressource + QStringLiteral("BaseTech/"), ressource, 1, true);
        BaseTechCourante = &catalogue;
        session = std::make_unique<TSession>();
        SessionCourante = session.get();
        module = std::make_unique<TDataModuleQuilmo>();
        projet = std::make_unique<TProjet>(session.get());
        const QByteArray contenu = FichierProjet(projet->GUID(), unites);
        echange = dossier.filePath(QStringLiteral("grand.qm3d"));
        // On the disk before anything is measured: the save measured syncs its own file only.
        for (const QString& chemin : {CheminFichierProjet(projet.get()), echange}) {
            QFile f(chemin);
            if (!f.open(QIODevice::WriteOnly) || f.write(contenu) != contenu.size() || !f.flush() ||
                ::fsync(f.handle()) != 0)
                return;
        }
        octets = contenu.size();
    }
    ~GrandProjet()
    {
        projet.reset();
        module.reset();
        session.reset();
        ModeExecution = modeExecution;
    }

    // Imports the exchange file, and leaves in memory a new project that knows nothing yet, whose
    // file is the one the import wrote. Its path; "" when the import failed (`erreur`).
    QString FichierImporte(QString& erreur)
    {
        TProjet* importe = ImporteFichierEchange(echange, session.get(), 1, module.get(), &erreur);
        if (!importe || !erreur.isEmpty())
            return QString();
        const QString ecrit = CheminFichierProjet(importe);
        session->ListeProjets().Remove(importe);
        projet = std::make_unique<TProjet>(session.get());
        const QString chemin = CheminFichierProjet(projet.get());
        QFile::remove(chemin);
        return QFile::rename(ecrit, chemin) ? chemin : QString();
    }

    // The same for a benchmark: "" with the benchmark skipped and told why.
    QString FichierImporte(benchmark::State& state)
    {
        QString erreur;
        const QString chemin = octets ? FichierImporte(erreur) : QString();
        if (chemin.isEmpty())
            state.SkipWithError(qPrintable(QStringLiteral("the import failed: ") + erreur));
        return chemin;
    }
};

void Compte(benchmark::State& state, int unites, double octets, double ms, const MesurePhase& m, const char* quoi)
{
    state.counters["terminals"] = unites;
    state.counters["file_MB"] = octets / 1e6;
    state.counters["ms"] = ms;
    state.counters["peak_rss_MB"] = m.PicMo();
    state.counters["peak_growth_MB"] = m.CroissancePicMo();
    std::printf("%s a project of %d terminals (%.1f MB): %.0f ms, peak resident size %.0f MB, %.0f MB over "
                "the start of the phase\n",
                quoi, unites, octets / 1e6, ms, m.PicMo(), m.CroissancePicMo());
}

void BM_GrandProjet_Ouvre(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    if (g.octets == 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double ms = 0;
    int unites = 0;
    std::optional<MesurePhase> m;
    for (auto _ : state) {
        // Opened again from its file, as the browser does: the buildings are emptied first.
        m.emplace();
        QString erreur;
        if (!OuvreProjet(g.projet.get(), g.module.get(), &erreur)) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        ms += m->Ms();
        unites = g.projet->CombienDeTerminauxDansLeProjet();
    }
    if (unites != n)
        state.SkipWithError("not every terminal was read");
    Compte(state, unites, g.octets, ms / double(state.iterations()), *m, "opening");
}
BENCHMARK(BM_GrandProjet_Ouvre)->Apply(Tailles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GrandProjet_Importe(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    if (g.octets == 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double ms = 0;
    int unites = 0;
    qint64 ecrits = 0;
    std::optional<MesurePhase> m;
    for (auto _ : state) {
        m.emplace();
        QString erreur;
        TProjet* p = ImporteFichierEchange(g.echange, g.session.get(), 1, g.module.get(), &erreur);
        ms += m->Ms();
        if (!p || !erreur.isEmpty()) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        unites = p->CombienDeTerminauxDansLeProjet();
        ecrits = QFileInfo(CheminFichierProjet(p)).size();
        QFile::remove(CheminFichierProjet(p));
        g.session->ListeProjets().Remove(p);
    }
    if (unites != n)
        state.SkipWithError("not every terminal was read");
    state.counters["written_MB"] = ecrits / 1e6;
    Compte(state, unites, g.octets, ms / double(state.iterations()), *m, "importing");
}
BENCHMARK(BM_GrandProjet_Importe)->Apply(Tailles)->Unit(benchmark::kMillisecond)->Iterations(1);

// The project file that the import wrote, opened again as the browser opens it.
void BM_GrandProjet_RouvreImporte(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    const QString chemin = g.FichierImporte(state);
    if (chemin.isEmpty())
        return;
    const double octets = QFileInfo(chemin).size();
    double ms = 0;
    int unites = 0;
    std::optional<MesurePhase> m;
    QString erreur;
    for (auto _ : state) {
        m.emplace();
        if (!OuvreProjet(g.projet.get(), g.module.get(), &erreur)) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        ms += m->Ms();
        unites = g.projet->CombienDeTerminauxDansLeProjet();
    }
    if (unites != n)
        state.SkipWithError("not every terminal was read");
    Compte(state, unites, octets, ms / double(state.iterations()), *m, "reopening");
}
BENCHMARK(BM_GrandProjet_RouvreImporte)->Apply(Tailles)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same file parsed by pugixml alone, with the program's options: the share of the reopening's
// peak that is the parser's, not ours.
void BM_GrandProjet_AnalyseXmlSeule(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    const QString chemin = g.FichierImporte(state);
    if (chemin.isEmpty())
        return;
    const double octets = QFileInfo(chemin).size();
    const QByteArray nom = QFile::encodeName(chemin);
    double ms = 0;
    int unites = 0;
    std::optional<MesurePhase> m;
    for (auto _ : state) {
        m.emplace();
        pugi::xml_document doc;
        const auto res = doc.load_file(nom.constData(), pugi::parse_default | pugi::parse_declaration |
                                                            pugi::parse_ws_pcdata_single);
        ms += m->Ms();
        if (!res) {
            state.SkipWithError(res.description());
            return;
        }
        unites = 0;
        for (pugi::xml_node b : doc.child("projetquilmo_2").child("batiments").children())
            for (pugi::xml_node l : b.child("locaux").children())
                unites += static_cast<int>(std::distance(l.child("unites").begin(), l.child("unites").end()));
    }
    if (unites != n)
        state.SkipWithError("not every terminal was parsed");
    Compte(state, unites, octets, ms / double(state.iterations()), *m, "parsing alone");
}
BENCHMARK(BM_GrandProjet_AnalyseXmlSeule)->Apply(Tailles)->Unit(benchmark::kMillisecond)->Iterations(1);

// Where the memory of a reopened terminal goes, in bytes in use at the allocator: the document of
// the file while it is read, the model once read, and what stays once the opening is over.
void BM_GrandProjet_MemoireParTerminal(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    GrandProjet g(n);
    const QString chemin = g.FichierImporte(state);
    if (chemin.isEmpty())
        return;
    double document = 0, modele = 0, reste = 0;
    int unites = 0;
    for (auto _ : state) {
        g.module->XMLQuilmoProjet.Clear(); // the document of the import
        MesurePhase m;
        if (!g.module->LoadXmlProjet(chemin)) {
            state.SkipWithError("the file did not load");
            return;
        }
        document = m.EnUsageMo();
        LitProjetPourUsage(*g.projet, g.module->XMLQuilmoProjet.FindRoot("projetquilmo_2"), TLectureProjet::FichierProjet);
        modele = m.EnUsageMo() - document;
        g.module->XMLQuilmoProjet.Clear();
        reste = m.EnUsageMo();
        unites = g.projet->CombienDeTerminauxDansLeProjet();
    }
    if (unites != n) {
        state.SkipWithError("not every terminal was read");
        return;
    }
    const double ko = 1024.0 / n;
    state.counters["terminals"] = unites;
    state.counters["file_KB_per_terminal"] = QFileInfo(chemin).size() / 1024.0 / n;
    state.counters["document_KB_per_terminal"] = document * ko;
    state.counters["model_KB_per_terminal"] = modele * ko;
    state.counters["kept_KB_per_terminal"] = reste * ko;
    std::printf("a reopened terminal: file %.1f KB, its document %.1f KB, its model %.1f KB, %.1f KB kept\n",
                QFileInfo(chemin).size() / 1024.0 / n, document * ko, modele * ko, reste * ko);
}
BENCHMARK(BM_GrandProjet_MemoireParTerminal)->Apply(Tailles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// ---- Many forbidden zones, rooms, buildings -------------------------------------------------------
// A project of many zones, rooms or buildings read from its file as the browser opens it: each new
// zone, room and building takes the next number of the project, and a room or building without a name
// the default one, without searching the whole project for each. Goals: 1,000,000 zones (about 176 MB),
// 1,000,000 rooms and 1,000,000 buildings at most 12 times the time of 100,000, memory in proportion.
// Copying a building of 100,000 rooms names each copy against the copies before it without comparing
// it with each: about 10 times the time of 10,000. No catalogue: nothing here is computed.
//   quilmo_bench --benchmark_filter=Lecture
// Each 1,000,000 case takes 5 to 25 s on a loaded 8-core machine (file made, read, freed; up to 1.1 GB
// at its peak), the twenty cases one to three minutes.

namespace {

constexpr int kInterditsParLocal = 1000;

// The largest size but in the smoke run.
void TaillesLecture(benchmark::internal::Benchmark* b)
{
    b->Arg(10000);
    if (!qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE"))
        b->Arg(100000)->Arg(1000000);
}

// The project's values, up to its list of buildings.
QByteArray EnTeteFichier(const QString& guid)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<projetquilmo_2>\n"
           "  <versionQuilmoProjet>1.0.0.1</versionQuilmoProjet>\n  <nomprojet>Grand projet</nomprojet>\n"
           "  <guid>" + guid.toLatin1() + "</guid>\n  <batiments>\n";
}

QByteArray DebutFichier(const QString& guid)
{
    return EnTeteFichier(guid) + "    <batiment>\n      <nombatiment>B1</nombatiment>\n      <locaux>\n";
}

const char* const kFinFichier = "      </locaux>\n    </batiment>\n  </batiments>\n</projetquilmo_2>\n";

// `zones` zones of 1 m, 1,000 to a room of 40 x 25 x 3 m, in one building: about 170 bytes a zone.
QByteArray FichierInterdits(const QString& guid, int zones)
{
    QByteArray x = DebutFichier(guid);
    x.reserve(qsizetype(zones) * 180 + 4096);
    for (int z = 0; z < zones; ++z) {
        const int i = z % kInterditsParLocal;
        if (i == 0) {
            if (z > 0)
                x += "          </interdits>\n        </local>\n";
            x += "        <local>\n          <nomlocal>Local " + QByteArray::number(z / kInterditsParLocal + 1) +
                 "</nomlocal>\n          <longueur>40,00</longueur>\n          <largeur>25,00</largeur>\n"
                 "          <hauteur>3,00</hauteur>\n          <interdits>\n";
        }
        x += "            <interdit><centrex>" + QByteArray::number(-19.0 + 1.2 * (i % 32), 'f', 2).replace('.', ',') +
             "</centrex><centrey>" + QByteArray::number(-12.0 + 0.7 * (i / 32), 'f', 2).replace('.', ',') +
             "</centrey><centrez>0,50</centrez><longueur>1,00</longueur><largeur>1,00</largeur>"
             "<hauteur>1,00</hauteur></interdit>\n";
    }
    if (zones > 0)
        x += "          </interdits>\n        </local>\n";
    return x + kFinFichier;
}

// `locaux` rooms of one building, named as the program writes them, or without names (a file made
// by another program: each takes the default name, counted against the names before it).
QByteArray FichierLocaux(const QString& guid, int locaux, bool nommes)
{
    QByteArray x = DebutFichier(guid);
    x.reserve(qsizetype(locaux) * 160 + 4096);
    for (int l = 0; l < locaux; ++l) {
        x += "        <local>\n";
        if (nommes)
            x += "          <nomlocal>Local " + QByteArray::number(l + 1) + "</nomlocal>\n";
        x += "          <longueur>6,00</longueur>\n          <largeur>4,00</largeur>\n"
             "          <hauteur>2,70</hauteur>\n        </local>\n";
    }
    return x + kFinFichier;
}

// `batiments` buildings without rooms, named as the program writes them, or without names (each takes
// the default name, counted against the names before it).
QByteArray FichierBatiments(const QString& guid, int batiments, bool nommes)
{
    QByteArray x = EnTeteFichier(guid);
    x.reserve(qsizetype(batiments) * 90 + 4096);
    for (int b = 0; b < batiments; ++b) {
        x += "    <batiment>\n";
        if (nommes)
            x += "      <nombatiment>Aile " + QByteArray::number(b + 1) + "</nombatiment>\n";
        x += "      <locaux>\n      </locaux>\n    </batiment>\n";
    }
    return x + "  </batiments>\n</projetquilmo_2>\n";
}

// A session and its project whose file holds `contenu`, in a per-user folder of its own.
struct ProjetLu
{
    GlobauxRestaures globaux;
    QTemporaryDir dossier;
    TSysteme systeme;
    std::unique_ptr<TSession> session;
    std::unique_ptr<TDataModuleQuilmo> module;
    std::unique_ptr<TProjet> projet;
    qint64 octets = 0;

    template <typename Fabrique>
    explicit ProjetLu(Fabrique fabrique)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(dossier.path()));
        systeme.SetCurrentCountry(1);
        SystemeCourant = &systeme;
        BaseTechCourante = nullptr;
        session = std::make_unique<TSession>();
        SessionCourante = session.get();
        module = std::make_unique<TDataModuleQuilmo>();
        projet = std::make_unique<TProjet>(session.get());
        const QByteArray contenu = fabrique(projet->GUID());
        QFile f(CheminFichierProjet(projet.get()));
        if (f.open(QIODevice::WriteOnly) && f.write(contenu) == contenu.size() && f.flush() &&
            ::fsync(f.handle()) == 0)
            octets = contenu.size();
    }
    ~ProjetLu()
    {
        projet.reset();
        module.reset();
        session.reset();
    }
};

// Opens the project once, measured; `compte` tells how many items were read, `dernier` the number
// (or name) the last one took, checked against what the numbering gives.
template <typename Compte, typename Verifie>
void OuvreEtMesure(benchmark::State& state, ProjetLu& p, int n, const char* quoi, Compte compte, Verifie verifie)
{
    if (p.octets == 0) {
        state.SkipWithError("the project file could not be written");
        return;
    }
    double ms = 0;
    int lus = 0;
    std::optional<MesurePhase> m;
    for (auto _ : state) {
        m.emplace();
        QString erreur;
        if (!OuvreProjet(p.projet.get(), p.module.get(), &erreur)) {
            state.SkipWithError(qPrintable(erreur));
            return;
        }
        ms += m->Ms();
        lus = compte(*p.projet);
    }
    if (lus != n || !verifie(*p.projet)) {
        state.SkipWithError("not every item was read as numbered");
        return;
    }
    state.SetItemsProcessed(int64_t(n) * state.iterations());
    state.counters["file_MB"] = p.octets / 1e6;
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["peak_rss_MB"] = m->PicMo();
    state.counters["peak_growth_MB"] = m->CroissancePicMo();
    std::printf("opening a project of %d %s (%.1f MB): %.0f ms, peak resident size %.0f MB, %.0f MB over the "
                "start of the phase\n",
                n, quoi, p.octets / 1e6, ms / double(state.iterations()), m->PicMo(), m->CroissancePicMo());
}

void BM_Lecture_Interdits(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ProjetLu p([n](const QString& guid) { return FichierInterdits(guid, n); });
    const auto compte = [](const TProjet& projet) {
        int z = 0;
        for (const TBatiment* b : projet.ListeBatiments())
            for (const TLocal* l : b->ListeLocaux())
                z += l->ListeInterdits().Count();
        return z;
    };
    const auto verifie = [n](const TProjet& projet) {
        const TLocal* l = projet.ListeBatiments().Last()->ListeLocaux().Last();
        return l->ListeInterdits().Last()->NumInterdit() == n;
    };
    OuvreEtMesure(state, p, n, "zones", compte, verifie);
}
BENCHMARK(BM_Lecture_Interdits)->Apply(TaillesLecture)->Unit(benchmark::kMillisecond)->Iterations(1);

void Locaux(benchmark::State& state, bool nommes)
{
    const int n = static_cast<int>(state.range(0));
    ProjetLu p([n, nommes](const QString& guid) { return FichierLocaux(guid, n, nommes); });
    const auto compte = [](const TProjet& projet) { return projet.ListeBatiments().First()->ListeLocaux().Count(); };
    const auto verifie = [n, nommes](const TProjet& projet) {
        const TLocal* l = projet.ListeBatiments().First()->ListeLocaux().Last();
        return l->NumLocal() == n && l->NomLocal().endsWith(QStringLiteral(" %1").arg(n)) &&
               (nommes || !l->NomLocal().startsWith(QStringLiteral("Local")));
    };
    OuvreEtMesure(state, p, n, nommes ? "named rooms" : "rooms without names", compte, verifie);
}

void BM_Lecture_Locaux(benchmark::State& state) { Locaux(state, true); }
BENCHMARK(BM_Lecture_Locaux)->Apply(TaillesLecture)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Lecture_LocauxSansNom(benchmark::State& state) { Locaux(state, false); }
BENCHMARK(BM_Lecture_LocauxSansNom)->Apply(TaillesLecture)->Unit(benchmark::kMillisecond)->Iterations(1);

// From 1,000 but in the smoke run, where the largest size is 10,000.
void TaillesBatiments(benchmark::internal::Benchmark* b)
{
    b->Arg(1000)->Arg(10000);
    if (!qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE"))
        b->Arg(100000)->Arg(1000000);
}

void Batiments(benchmark::State& state, bool nommes)
{
    const int n = static_cast<int>(state.range(0));
    ProjetLu p([n, nommes](const QString& guid) { return FichierBatiments(guid, n, nommes); });
    const auto compte = [](const TProjet& projet) { return projet.ListeBatiments().Count(); };
    const auto verifie = [n, nommes](const TProjet& projet) {
        const TBatiment* b = projet.ListeBatiments().Last();
        return b->NumBatiment() == n && b->NomBatiment().endsWith(QStringLiteral(" %1").arg(n)) &&
               b->NomBatiment().startsWith(QStringLiteral("Aile")) == nommes;
    };
    OuvreEtMesure(state, p, n, nommes ? "named buildings" : "buildings without names", compte, verifie);
}

void BM_Lecture_Batiments(benchmark::State& state) { Batiments(state, true); }
BENCHMARK(BM_Lecture_Batiments)->Apply(TaillesBatiments)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Lecture_BatimentsSansNom(benchmark::State& state) { Batiments(state, false); }
BENCHMARK(BM_Lecture_BatimentsSansNom)->Apply(TaillesBatiments)->Unit(benchmark::kMillisecond)->Iterations(1);

void TaillesCopie(benchmark::internal::Benchmark* b)
{
    if (!qEnvironmentVariableIsSet("QUILMO_BENCH_RAPIDE"))
        b->Arg(100000);
}

// A building of many rooms, read from its file, duplicated in its project as the main window does
// (with its terminals): each copy takes the next room number of the project and its source's name,
// counted against the copies before it. Only the copy is measured.
void BM_Lecture_CopieDUnBatiment(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    ProjetLu p([n](const QString& guid) { return FichierLocaux(guid, n, true); });
    QString erreur;
    if (p.octets == 0 || !OuvreProjet(p.projet.get(), p.module.get(), &erreur)) {
        state.SkipWithError(qPrintable(QStringLiteral("the project did not open: ") + erreur));
        return;
    }
    TObjectList<TBatiment>& batiments = p.projet->ListeBatiments();
    double ms = 0;
    bool copie = true;
    std::optional<MesurePhase> m;
    for (auto _ : state) {
        m.emplace();
        auto* b = new TBatiment(p.projet.get());
        batiments.Add(b);
        b->Assign(batiments.First(), true, true);
        ms += m->Ms();
        const TLocal* l = b->ListeLocaux().IsEmpty() ? nullptr : b->ListeLocaux().Last();
        copie = copie && b->ListeLocaux().Count() == n && l->NumLocal() == 2 * n &&
                l->NomLocal() == QStringLiteral("Local %1").arg(n);
        state.PauseTiming();
        batiments.Delete(1);
        state.ResumeTiming();
    }
    if (!copie) {
        state.SkipWithError("not every room was copied as numbered and named");
        return;
    }
    state.SetItemsProcessed(int64_t(n) * state.iterations());
    state.counters["ms"] = ms / double(state.iterations());
    state.counters["peak_rss_MB"] = m->PicMo();
    state.counters["peak_growth_MB"] = m->CroissancePicMo();
    std::printf("copying a building of %d rooms: %.0f ms, peak resident size %.0f MB, %.0f MB over the start "
                "of the phase\n",
                n, ms / double(state.iterations()), m->PicMo(), m->CroissancePicMo());
}
BENCHMARK(BM_Lecture_CopieDUnBatiment)->Arg(1000)->Arg(10000)->Apply(TaillesCopie)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
