// Saving and reading a large project (200 rooms, 4,000 terminals) against parsing and serialising
// the same document with pugixml alone; the save of a page change for a 30 MB project (what the
// window waits for, what the writer thread does) and for the example project.

#include "ContexteBench.h"

#include "model/ProjetFichier.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include <benchmark/benchmark.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>
#include <sstream>

namespace {

void Option(TObjectList<TStructureOption>& l, const QString& num, const QString& id, bool c)
{
    auto* o = new TStructureOption;
    o->NUM_CARAC = num;
    o->ID_COND = id;
    o->Checked = c;
    l.Add(o);
}

// `batiments` buildings of 50 rooms, 20 terminals and one zone per room; every terminal with a
// computed line, two options and one accessory with an option.
std::unique_ptr<TProjet> GrandProjet(int batiments = 4)
{
    auto p = std::make_unique<TProjet>(nullptr);
    p->SetNomProjet(QStringLiteral("Bench"));
    Option(p->ListeOptionsTerminal(), "101", "01", true);
    for (int b = 0; b < batiments; ++b) {
        auto* bat = new TBatiment(p.get());
        p->ListeBatiments().Add(bat);
        for (int r = 0; r < 50; ++r) {
            auto* l = new TLocal(bat);
            bat->ListeLocaux().Add(l);
            l->SetLongueur(12.0 + r * 0.01);
            l->SetDebitSoufflage(2000.0 + r);
            l->ReplaceOrigine(l->Longueur_Native(), l->Largeur_Native(), l->Hauteur_Native());
            auto* z = new TInterdit(l);
            l->ListeInterdits().Add(z);
            z->SetCentre(TPoint3DQuilmo(1.0, 1.0, -0.85));
            z->SetLongueur(1.2);
            z->SetLargeur(0.8);
            z->SetHauteur(1.0);
            for (int t = 0; t < 20; ++t) {
                auto* u = new TUnite(l);
                l->ListeUnites().Add(u);
                u->SetIdFam(t % 8 + 1);
                u->SetCentre(TPoint3DQuilmo(-5.0 + 0.5 * t, 0.25 * (t % 4), 1.35));
                u->SetDimXReele(0.6);
                u->SetDimYReele(0.6);
                u->SetDimZReele(0.08);
                u->SetNormale3D(TNormale3D(0, 0, -1));
                u->SetPhoto(QStringLiteral("DP.QD4_Quadra.jpg"));
                TBaseTerminalLigne& li = *u->TerminalLigne();
                li.L_mm = 600;
                li.H_mm = 600;
                li.Qmin = 150.0 + t;
                li.Qmax = 900.0 + t;
                li.Ak_S = 0.162 + t * 1e-4;
                for (TBaseTerminalLigneIndicateurs* ind :
                     {li.indicateurs.get(), li.indicateursReprise.get(), li.indicateursSoufflage.get()}) {
                    ind->calculok = true;
                    ind->Ak = 0.162;
                    ind->vk = 2.3456 + t * 0.01;
                    ind->NR = 28.25;
                    ind->dbA = 33.5;
                    ind->pdc = 12.5;
                    ind->lt = 3.75;
                    ind->code_article = 30010;
                }
                u->Hypotheses().pDebit = 450.0 + t;
                u->Hypotheses().ppose = 2;
                Option(u->ListeOptionsTerminal(), "101", "01", true);
                Option(u->ListeOptionsTerminal(), "900", "9016", false);
                auto* a = new TStructureAccessoire;
                a->IdFam = QStringLiteral("402");
                Option(a->ListeOptionsAccessoire, "204", "GAL", true);
                u->ListeAccessoires().Add(a);
            }
        }
    }
    return p;
}

struct StringWriter : pugi::xml_writer
{
    std::string texte;
    void write(const void* data, size_t size) override { texte.append(static_cast<const char*>(data), size); }
};

// Our save: the model into a document, the document into bytes.
QByteArray Sauve(const TProjet& p)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    p.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    return doc.SaveToData();
}

// Our read: bytes into a document, the document into a fresh project.
int Lit(const QByteArray& octets)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    doc.LoadFromData(octets);
    TProjet p(nullptr);
    p.ReadXml(doc.FindRoot("projetquilmo_2"), true);
    return p.CombienDeTerminauxDansLeProjet();
}

// pugixml alone: parse the same bytes and serialise them again.
size_t PugiSeul(const QByteArray& octets)
{
    pugi::xml_document doc;
    doc.load_buffer(octets.constData(), static_cast<size_t>(octets.size()));
    StringWriter w;
    doc.save(w, "  ", pugi::format_indent, pugi::encoding_utf8);
    return w.texte.size();
}

void BM_ProjetFichier_Sauve(benchmark::State& state)
{
    const auto p = GrandProjet();
    qint64 octets = 0;
    for (auto _ : state)
        octets += Sauve(*p).size();
    state.SetBytesProcessed(octets);
}
BENCHMARK(BM_ProjetFichier_Sauve)->Unit(benchmark::kMillisecond);

void BM_ProjetFichier_Lit(benchmark::State& state)
{
    const QByteArray octets = Sauve(*GrandProjet());
    for (auto _ : state)
        benchmark::DoNotOptimize(Lit(octets));
    state.SetBytesProcessed(state.iterations() * octets.size());
}
BENCHMARK(BM_ProjetFichier_Lit)->Unit(benchmark::kMillisecond);

// Save and read against pugixml's parse and serialisation of the same document, in the same run,
// with the ratio the project file is held to (2 at most).
void BM_ProjetFichier_VsPugixml(benchmark::State& state)
{
    const auto p = GrandProjet();
    const QByteArray octets = Sauve(*p);
    double sauve = 0, lit = 0, pugi = 0;
    int unites = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        benchmark::DoNotOptimize(PugiSeul(octets));
        pugi += t.nsecsElapsed() / 1e6;
        t.restart();
        benchmark::DoNotOptimize(Sauve(*p));
        sauve += t.nsecsElapsed() / 1e6;
        t.restart();
        unites = Lit(octets);
        lit += t.nsecsElapsed() / 1e6;
    }
    const double n = static_cast<double>(state.iterations());
    const double nous = (sauve + lit) / n;
    const double base = pugi / n;
    state.counters["terminals"] = unites;
    state.counters["pugixml_ms"] = base;
    state.counters["save_ms"] = sauve / n;
    state.counters["read_ms"] = lit / n;
    state.counters["ratio"] = base > 0 ? nous / base : 0;
    std::printf("project of 200 rooms and %d terminals (%lld bytes): save %.1f ms + read %.1f ms = %.1f ms; "
                "pugixml parse + serialise %.1f ms; ratio %.2f (goal: 2 at most)\n",
                unites, static_cast<long long>(octets.size()), sauve / n, lit / n, nous, base,
                base > 0 ? nous / base : 0.0);
}
BENCHMARK(BM_ProjetFichier_VsPugixml)->Unit(benchmark::kMillisecond)->Iterations(5);

// CPU time of the calling thread, in milliseconds: what the window's thread spends, whatever the load.
double CpuDuFil()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// The per-user folder in a temporary folder for the benchmark's life.
struct DossierDonnees
{
    GlobauxRestaures globaux;
    QTemporaryDir dossier;
    DossierDonnees() { qputenv("XDG_DATA_HOME", dossier.path().toUtf8()); }
};

// At least 30 MB of project file: buildings of 1,000 terminals until the file holds that much.
std::unique_ptr<TProjet> Projet30Mo(qint64* pOctets = nullptr)
{
    const qint64 parBatiment = Sauve(*GrandProjet(1)).size();
    const int batiments = static_cast<int>((30LL * 1000 * 1000 + parBatiment - 1) / parBatiment);
    auto p = GrandProjet(batiments);
    if (pOctets)
        *pOctets = Sauve(*p).size();
    return p;
}

// A page left after a change of a 30 MB project: what the window waits for (the model made into a
// document) and what the writer thread does after it (bytes, fingerprint, the file written whole).
void BM_Enregistrement30Mo_PageQuittee(benchmark::State& state)
{
    DossierDonnees d;
    TDataModuleQuilmo module;
    qint64 octets = 0;
    const auto p = Projet30Mo(&octets);
    double fenetre = 0, fenetreCpu = 0, ecrivain = 0;
    int n = 0;
    for (auto _ : state) {
        p->SetCommentaires(QString::number(n++)); // a change each time: the file is written
        QElapsedTimer t;
        t.start();
        const double cpu0 = CpuDuFil();
        module.SaveXmlProjetSiModifie(p.get(), {});
        fenetreCpu += CpuDuFil() - cpu0;
        fenetre += t.nsecsElapsed() / 1e6;
        t.restart();
        module.AttendEnregistrements();
        ecrivain += t.nsecsElapsed() / 1e6;
    }
    state.SetBytesProcessed(octets * n);
    state.counters["MB"] = octets / 1e6;
    state.counters["window_ms"] = fenetre / n;
    state.counters["window_cpu_ms"] = fenetreCpu / n;
    state.counters["writer_ms"] = ecrivain / n;
    std::printf("30 MB project (%.1f MB): a page left after a change holds the window %.0f ms (%.0f ms of its "
                "thread's CPU: the document), then the writer thread works %.0f ms (bytes, fingerprint, file)\n",
                octets / 1e6, fenetre / n, fenetreCpu / n, ecrivain / n);
}
BENCHMARK(BM_Enregistrement30Mo_PageQuittee)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same page left without a change: the writer compares and writes nothing.
void BM_Enregistrement30Mo_PageQuitteeSansChangement(benchmark::State& state)
{
    DossierDonnees d;
    TDataModuleQuilmo module;
    qint64 octets = 0;
    const auto p = Projet30Mo(&octets);
    module.SaveXmlProjet(p.get());
    for (auto _ : state) {
        module.SaveXmlProjetSiModifie(p.get(), {});
        module.AttendEnregistrements();
    }
    state.SetBytesProcessed(octets * state.iterations());
}
BENCHMARK(BM_Enregistrement30Mo_PageQuitteeSansChangement)->Unit(benchmark::kMillisecond)->Iterations(3);

// The whole save on the calling thread, as the home button and the final save do it.
void BM_Enregistrement30Mo_Synchrone(benchmark::State& state)
{
    DossierDonnees d;
    TDataModuleQuilmo module;
    qint64 octets = 0;
    const auto p = Projet30Mo(&octets);
    for (auto _ : state)
        benchmark::DoNotOptimize(module.SaveXmlProjet(p.get()));
    state.SetBytesProcessed(octets * state.iterations());
}
BENCHMARK(BM_Enregistrement30Mo_Synchrone)->Unit(benchmark::kMillisecond)->Iterations(3);

// The example project saved whole, on the calling thread.
void BM_Enregistrement_ProjetExemple(benchmark::State& state)
{
    DossierDonnees d;
    TDataModuleQuilmo module;
    TSession session;
    TProjet* p = ImporteFichierEchange(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"), &session,
                                       0, &module);
    if (!p) {
        state.SkipWithError("the example project does not read");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(module.SaveXmlProjet(p));
    state.counters["terminals"] = p->CombienDeTerminauxDansLeProjet();
}
BENCHMARK(BM_Enregistrement_ProjetExemple)->Unit(benchmark::kMillisecond);

} // namespace
