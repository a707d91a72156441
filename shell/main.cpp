#include "platform/DossierTemporaire.h"
#include "platform/FileRoutines.h"
#include "platform/GraphicsProbe.h"
#include "platform/SingleInstance.h"
#include "shell/RapportLigneCommande.h"
#include "shell/RecolteControles.h"
#include "shell/TfrmPrincipale.h"
#include "shell/TfrmTranslation.h"
#include "shell/VerificationAjustement.h"

#include <QApplication>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    DemarrageProcessus.start();
    // The OpenGL probe's child: this program, asked only that.
    if ((argc == 2 || argc == 3) && std::strcmp(argv[1], kProbeSwitch) == 0)
        RunProbeChild(argc, argv);
    // --rapport PROJECT --sortie FILE.pdf ...: the report written with no window and no instance lock.
    {
        QStringList arguments;
        QList<QByteArray> octets;
        for (int i = 1; i < argc; ++i) {
            arguments << QString::fromLocal8Bit(argv[i]);
            octets << QByteArray(argv[i]);
        }
        if (DemandeRapport(arguments)) {
            std::signal(SIGXFSZ, SIG_IGN);
            if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
                qputenv("QT_QPA_PLATFORM", "offscreen");
            // Waited for before the pictures' first context. The child makes that context under the
            // same platform and DISPLAY; where Qt cannot (an X server without GLX) its answer says
            // why, and none is tried here.
            StartGraphicsProbe(argv[0], true);
            QApplication app(argc, argv);
            QApplication::setApplicationName(QStringLiteral("Quilmo3D"));
            QApplication::setOrganizationName(QStringLiteral("Quilmo3D"));
            return ExecuteRapportLigneCommande(octets);
        }
    }
    // Developer switches: --traductions opens the translation editor once loaded;
    // --recolte-controles DIR writes DIR/Controls.csv from every form and ends, with no window;
    // --verifie-ajustement DIR LANG [PROJECT] writes DIR/misfits-LANG.txt, the captions that do not fit.
    bool traductions = false;
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--traductions")
            traductions = true;
        if (a == "--verifie-ajustement") {
            if (i + 2 >= argc || argv[i + 1][0] == '\0') {
                std::fprintf(stderr, "quilmo3d --verifie-ajustement: give an output folder and a language\n");
                return 2;
            }
            const QString dossier = QString::fromLocal8Bit(argv[i + 1]);
            const QString langue = QString::fromLocal8Bit(argv[i + 2]);
            const QString projet = i + 3 < argc ? QString::fromLocal8Bit(argv[i + 3]) : QString();
            qputenv("QT_QPA_PLATFORM", "offscreen");
            QApplication app(argc, argv);
            QApplication::setApplicationName(QStringLiteral("Quilmo3D"));
            QApplication::setOrganizationName(QStringLiteral("Quilmo3D"));
            return ExecuteVerifieAjustement(dossier, langue, projet);
        }
        if (a != "--recolte-controles")
            continue;
        if (i + 1 >= argc || argv[i + 1][0] == '\0') {
            std::fprintf(stderr, "quilmo3d --recolte-controles: no output folder given\n");
            return 2;
        }
        const QString dossier = QString::fromLocal8Bit(argv[i + 1]);
        qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication app(argc, argv);
        QApplication::setApplicationName(QStringLiteral("Quilmo3D"));
        QApplication::setOrganizationName(QStringLiteral("Quilmo3D"));
        return ExecuteRecolteControles(dossier);
    }
    // A file past the user's size limit must fail its write (the save says "file too large" and keeps
    // the old file) instead of killing the program with everything unsaved.
    std::signal(SIGXFSZ, SIG_IGN);
    // One instance per user: a second start ends at once, silently.
    SingleInstanceGuard guard(QStringLiteral("Quilmo3D"));
    const auto acquired = guard.TryAcquire();
    if (acquired == SingleInstanceGuard::Result::OtherInstance ||
        acquired == SingleInstanceGuard::Result::NoAccess)
        return 0;

    // Beside the loading, before any thread exists; its answer is waited for before the first
    // OpenGL context (the 3D page, the report's pictures).
    QElapsedTimer sonde;
    sonde.start();
    StartGraphicsProbe(argv[0]);
    const double msSonde = sonde.nsecsElapsed() / 1e6;

    QElapsedTimer etape;
    etape.start();
    QApplication app(argc, argv);
    const double msApplication = etape.nsecsElapsed() / 1e6;
    QApplication::setApplicationName(QStringLiteral("Quilmo3D"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quilmo 3D"));
    QApplication::setOrganizationName(QStringLiteral("Quilmo3D"));
    QApplication::setDesktopFileName(QStringLiteral("quilmo3d"));
    // The pieces of killed reports, the window's or a command's; a command running meanwhile keeps its own.
    RetireRestesRapports(DossiersDonneesProgramme());
    // The probe's answer is collected as soon as it comes (its child reaped, a hung one killed at its
    // time limit); a page that needs it earlier waits for it while the window keeps drawing.
    auto* releve = new QTimer(&app);
    releve->setInterval(20);
    QObject::connect(releve, &QTimer::timeout, releve, [releve] {
        if (PollGraphicsProbe())
            releve->stop();
    });
    if (!PollGraphicsProbe())
        releve->start();
    SetGraphicsProbeWait([] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); });

    // The decimal comma comes from our own formatting routines, never from the C or Qt locale.
    etape.restart();
    TfrmPrincipale mainWindow;
    frmPrincipale = &mainWindow;
    const double msFenetre = etape.nsecsElapsed() / 1e6;
    mainWindow.AjouteEtapeDemarrage(QStringLiteral("OpenGL probe"), msSonde);
    mainWindow.AjouteEtapeDemarrage(QStringLiteral("application"), msApplication);
    mainWindow.AjouteEtapeDemarrage(QStringLiteral("main window"), msFenetre);

    // QUILMO3D_MESURES=1: each start-up step and the time to the home page on standard error;
    // QUILMO3D_MESURES=quitter also ends the program there (start-up benchmark).
    const QByteArray mesures = qgetenv("QUILMO3D_MESURES");
    if (!mesures.isEmpty()) {
        QObject::connect(&mainWindow, &TfrmPrincipale::ChargementTermine, &mainWindow, [&mainWindow, mesures, msSonde] {
            const double total = DemarrageProcessus.nsecsElapsed() / 1e6;
            for (const TEtapeDemarrage& e : mainWindow.EtapesDemarrage())
                std::fprintf(stderr, "start-up step %-34s %8.1f ms\n", qPrintable(e.nom), e.ms);
            std::fprintf(stderr, "start-up to home page                       %8.1f ms\n", total);
            std::fprintf(stderr, "start-up to home page without the probe     %8.1f ms\n", total - msSonde);
            if (mesures == "quitter")
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        });
    }
    if (traductions)
        QObject::connect(&mainWindow, &TfrmPrincipale::ChargementTermine, &mainWindow, [&mainWindow] {
            QTimer::singleShot(0, &mainWindow, [&mainWindow] { OuvreEditeurTraductions(&mainWindow); });
        }, Qt::SingleShotConnection);
    mainWindow.show();
    const int rc = app.exec();
    SetGraphicsProbeWait({});
    frmPrincipale = nullptr;
    guard.Release();
    return rc;
}
