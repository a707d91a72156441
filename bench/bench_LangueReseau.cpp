// A change of language with the example project open on the room page (messages, every form, the
// tree, the page filled again), and the update check and installer download against a loopback
// server: the check's answer time, how often a 50 MB download moves its bar, and how soon Cancel acts.

#include "ContexteBench.h"
#include "common/ServeurHttpLocal.h"
#include "editing/TfrmOuvrir.h"
#include "model/TSession.h"
#include "platform/NetworkState.h"
#include "shell/Dialogues.h"
#include "shell/TVerificationMaj.h"
#include "shell/TfrmDownload.h"
#include "shell/TfrmPrincipale.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QMouseEvent>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// Runs the event loop in slices of at most 5 ms until cond holds or ms milliseconds have gone by.
// The condition is tested before any event is processed, and once more at the end, so a change
// made by the last slice still counts.
template <typename F>
bool Attend(F cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return cond();
}

// The program's per-user folders in a throw-away home, put back afterwards.
class MaisonJetable
{
public:
    MaisonJetable()
    {
        // Saved before anything is overwritten. An unset variable is kept as nullopt, so the
        // destructor can unset it again instead of leaving it as an empty string.
        for (const char* v : kVariables)
            FAnciennes.push_back(qEnvironmentVariableIsSet(v) ? std::optional<QByteArray>(qgetenv(v)) : std::nullopt);
        const QString r = FDossier.path();
        for (const char* d : {"/home/Documents", "/data", "/config", "/cache", "/runtime"})
            QDir().mkpath(r + QLatin1String(d));
        // Owner-only access, because Qt checks the permissions of XDG_RUNTIME_DIR and complains
        // when others can get in.
        QFile::setPermissions(r + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", (r + "/home").toUtf8());
        qputenv("XDG_DATA_HOME", (r + "/data").toUtf8());
        qputenv("XDG_CONFIG_HOME", (r + "/config").toUtf8());
        qputenv("XDG_CACHE_HOME", (r + "/cache").toUtf8());
        qputenv("XDG_RUNTIME_DIR", (r + "/runtime").toUtf8());
        qputenv("QUILMO3D_RESSOURCE", QUILMO_SOURCE_DIR "Ressource/");
    }
    ~MaisonJetable()
    {
        // FAnciennes was filled in the order of kVariables, so one index serves both.
        for (size_t i = 0; i < std::size(kVariables); ++i) {
            if (FAnciennes[i])
                qputenv(kVariables[i], *FAnciennes[i]);
            else
                qunsetenv(kVariables[i]);
        }
    }
    QString Chemin() const { return FDossier.path(); }

private:
    static constexpr const char* kVariables[] = {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME",
                                                 "XDG_RUNTIME_DIR"};
    // Deletes the folder tree when destroyed, which happens after the destructor body has put the
    // variables back.
    QTemporaryDir FDossier;
    std::vector<std::optional<QByteArray>> FAnciennes;
};

// Start-up, import and the opening of the project all run before the state loop, so only the
// language changes are timed.
void BM_ChangementDeLangue(benchmark::State& state)
{
    GlobauxRestaures globaux;
    MaisonJetable maison;
    DialoguesEnregistres dlg{mbYes};
    // Declared after the globals, the home and the dialogues, so that an early return destroys the
    // window first, while those still exist.
    auto w = std::make_unique<TfrmPrincipale>();
    w->resize(1280, 800);
    w->show();
    if (!Attend([&] { return w->PageEnCours() == 1 && w->CanClose(); }, 30000)) {
        state.SkipWithError("the window did not start");
        return;
    }
    w->AfficheForm(3, false);
    auto* browser = dynamic_cast<TfrmOuvrir*>(w->Page(3));
    browser->ImporteProjet(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"));
    TProjet* exemple = SessionCourante ? SessionCourante->ListeProjets().Last() : nullptr;
    // The label's name ends in the project number padded to two digits: project 7 gives
    // lbOuvrir07.
    auto* ouvrir = exemple ? w->findChild<QLabel*>(
                                 QStringLiteral("lbOuvrir%1").arg(exemple->NumProjet(), 2, 10, QLatin1Char('0')))
                           : nullptr;
    if (!ouvrir) {
        state.SkipWithError("the example project is not listed");
        return;
    }
    // A click made by hand: the press carries the left button as held, the release carries no held
    // button. sendEvent delivers both synchronously, so the result can be tested right after.
    QMouseEvent appui(QEvent::MouseButtonPress, QPointF(5, 5), ouvrir->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                      Qt::LeftButton, {});
    QMouseEvent relache(QEvent::MouseButtonRelease, QPointF(5, 5), ouvrir->mapToGlobal(QPointF(5, 5)),
                        Qt::LeftButton, {}, {});
    QApplication::sendEvent(ouvrir, &appui);
    QApplication::sendEvent(ouvrir, &relache);
    // Besides the right project, at least one building with one room is required, since Items(0)
    // is taken from both lists below.
    if (ProjetCourant != exemple || exemple->ListeBatiments().Count() == 0
        || exemple->ListeBatiments().Items(0)->ListeLocaux().Count() == 0) {
        state.SkipWithError("the example project did not open");
        return;
    }
    BatimentCourant = exemple->ListeBatiments().Items(0);
    LocalCourant = BatimentCourant->ListeLocaux().Items(0);
    w->AfficheForm(7, false);
    // The condition is never true, so this processes events for the full 300 ms and keeps the
    // animation out of the timed loop.
    Attend([] { return false; }, 300); // the page's fade-in
    if (w->PageEnCours() != 7) {
        state.SkipWithError("the room page is not shown");
        return;
    }
    const int pays = SystemeCourant->CurrentCountry();
    int langue = 1;
    for (auto _ : state) {
        // Alternates 2, 1, 2 and so on, so that two iterations in a row never ask for the same
        // language.
        langue = langue == 1 ? 2 : 1;
        w->ChangeLangue(pays, langue);
        // Inside the timing, so that the work the change leaves in the event queue is counted too.
        QCoreApplication::processEvents();
    }
    state.SetItemsProcessed(state.iterations());
    w->ChangeLangue(pays, 1);
    w.reset();
}
BENCHMARK(BM_ChangementDeLangue)->Unit(benchmark::kMillisecond)->Iterations(20);

// The version given here must stay equal to the VersionLocale set in BM_VerificationMajLocale,
// which measures the case where nothing newer is offered.
QByteArray Descripteur()
{
    return "<?xml version=\"1.0\"?><debut><LOGICIELS><QUILMO3D><nom_logiciel>Quilmo 3D</nom_logiciel>"
           "<version>3.3.1.1</version><mis_a_jour>12/12/2026</mis_a_jour>"
           "<nom_fichier_a_telecharger>Setup_Quilmo.exe</nom_fichier_a_telecharger></QUILMO3D></LOGICIELS></debut>";
}

// A check by hand until its result is told (same version: "up to date").
void BM_VerificationMajLocale(benchmark::State& state)
{
    DialoguesEnregistres dlg{mbNo};
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) {
        ReponseHttpLocale r(200, Descripteur());
        r.typeContenu = "text/xml";
        return r;
    });
    // Declared after the server, because its Services function holds a reference to it.
    TVerificationMaj v;
    v.VersionLocale = QStringLiteral("3.3.1.1");
    // A fixed online state, so that the result does not depend on the machine's real network.
    v.NetworkStatus = [] { return uint8_t(nsEnLigne); };
    v.Services = [&serveur] {
        ServicesConfig c;
        c.updateBase = serveur.Url(QStringLiteral("/maj/"));
        return c;
    };
    double pire = 0;
    for (auto _ : state) {
        // Without this the message of the previous iteration would satisfy the wait below at once.
        dlg.Efface();
        QElapsedTimer t;
        t.start();
        v.VerificationMaj(false);
        if (!Attend([&] { return !dlg.Demandes().isEmpty(); }, 5000)) {
            state.SkipWithError("no answer within 5 s");
            break;
        }
        // Taken before the wait for the check to wind up, so worst_ms covers only the time until
        // the message. The benchmark's own time includes both.
        pire = std::max(pire, t.nsecsElapsed() / 1e6);
        Attend([&] { return v.ChecksEnCours() == 0; }, 1000);
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["worst_ms"] = pire;
}
// Wall-clock time is used because much of an iteration is spent waiting, which CPU time would not
// show well.
BENCHMARK(BM_VerificationMajLocale)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// 52,428,800 bytes, which is 200 pieces of 256 KiB; at one piece every 5 ms, a download takes
// about a second.
constexpr int kTaille = 50 * 1024 * 1024;

// 50 MB at about 50 MB/s from the loopback server: bar updates per second, the longest gap between
// two updates, and the wait for the first one.
void BM_Telechargement50Mo(benchmark::State& state)
{
    QTemporaryDir dossier;
    // Built once and declared before the server, whose handler refers to it for each request.
    const QByteArray corps(kTaille, 'q');
    ServeurHttpLocal serveur([&corps](const RequeteHttpRecue&) {
        ReponseHttpLocale r(200, corps);
        r.typeContenu = "application/octet-stream";
        r.tailleMorceau = 256 * 1024;
        r.delaiMorceauMs = 5;
        return r;
    });
    double misesAJour = 0, duree = 0, ecartMax = 0, premiere = 0;
    for (auto _ : state) {
        TfrmDownload d;
        // Empty until the transfer ends, then true for a complete one, so "still running" and
        // "ended incomplete" stay distinct.
        std::optional<bool> fin;
        QObject::connect(&d, &TfrmDownload::TransfertTermine, &d, [&fin](bool complet) { fin = complet; });
        d.InitialisationDownload(serveur.Url(QStringLiteral("/Setup_Quilmo.exe")).toString(),
                                 dossier.filePath(QStringLiteral("Setup_Quilmo.exe")));
        d.FormShow();
        auto* barre = d.findChild<QProgressBar*>();
        QElapsedTimer t;
        t.start();
        qint64 derniere = 0;
        int n = 0;
        // The wait for the first byte is counted apart from the gaps while bytes flow.
        QObject::connect(barre, &QProgressBar::valueChanged, &d, [&] {
            // With updates at 12, 20 and 45 ms, premiere becomes 12 and ecartMax 25 (45 - 20).
            // Both keep the worst value over all iterations. valueChanged fires only when the
            // value really changes, so n counts movements of the bar.
            const qint64 m = t.nsecsElapsed();
            if (n == 0)
                premiere = std::max(premiere, m / 1e6);
            else
                ecartMax = std::max(ecartMax, (m - derniere) / 1e6);
            derniere = m;
            ++n;
        });
        d.DownloadFichier();
        // *fin is read only when the wait succeeded, so it holds a value by then.
        if (!Attend([&] { return fin.has_value(); }, 60000) || !*fin) {
            state.SkipWithError("the download did not end whole");
            break;
        }
        duree += t.nsecsElapsed() / 1e9;
        misesAJour += n;
    }
    state.SetBytesProcessed(state.iterations() * int64_t(kTaille));
    // Total updates over total seconds: two runs of 1.25 s with 100 updates each give 200 / 2.5 =
    // 80. The test avoids a division by zero when the first download fails.
    state.counters["bar_updates_per_s"] = duree > 0 ? misesAJour / duree : 0;
    state.counters["longest_gap_ms"] = ecartMax;
    state.counters["first_update_ms"] = premiere;
}
BENCHMARK(BM_Telechargement50Mo)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// Cancel a quarter of the way through: the time until the panel says the transfer ended and the server sees
// the connection closed.
void BM_AnnulationTelechargement(benchmark::State& state)
{
    QTemporaryDir dossier;
    const QByteArray corps(kTaille, 'q');
    ServeurHttpLocal serveur([&corps](const RequeteHttpRecue&) {
        ReponseHttpLocale r(200, corps);
        r.typeContenu = "application/octet-stream";
        r.tailleMorceau = 256 * 1024;
        r.delaiMorceauMs = 5;
        return r;
    });
    double pireFin = 0, pireConnexion = 0;
    // Sums what had really arrived at each cancel, since no transfer here reaches the full size.
    int64_t octets = 0;
    for (auto _ : state) {
        TfrmDownload d;
        std::optional<bool> fin;
        QObject::connect(&d, &TfrmDownload::TransfertTermine, &d, [&fin](bool complet) { fin = complet; });
        const QString cible = dossier.filePath(QStringLiteral("Setup_Quilmo.exe"));
        d.InitialisationDownload(serveur.Url(QStringLiteral("/Setup_Quilmo.exe")).toString(), cible);
        d.FormShow();
        d.DownloadFichier();
        // A quarter is 13,107,200 bytes, so the cancel falls while pieces are still being sent.
        if (!Attend([&] { return d.TailleEnCours() > kTaille / 4; }, 30000)) {
            state.SkipWithError("the download did not start");
            break;
        }
        octets += d.TailleEnCours();
        QElapsedTimer t;
        t.start();
        d.AnnulerTelechargementClick();
        // Three outcomes fail: no end signal within 5 s, an end reported as complete, or a file
        // left at the target path.
        if (!Attend([&] { return fin.has_value(); }, 5000) || *fin
            || QFile::exists(cible)) {
            state.SkipWithError("Cancel did not end the transfer cleanly");
            break;
        }
        pireFin = std::max(pireFin, t.nsecsElapsed() / 1e6);
        // The timer is not restarted, so the second figure includes the first: an end at 4 ms and
        // a close at 9 ms give 4 and 9. A connection that stays open does not stop the benchmark,
        // but shows up as about 5000 ms more.
        Attend([&] { return serveur.ConnexionsOuvertes() == 0; }, 5000);
        pireConnexion = std::max(pireConnexion, t.nsecsElapsed() / 1e6);
    }
    state.SetBytesProcessed(octets);
    state.counters["cancel_to_end_ms"] = pireFin;
    state.counters["cancel_to_closed_ms"] = pireConnexion;
}
BENCHMARK(BM_AnnulationTelechargement)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
