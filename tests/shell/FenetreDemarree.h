#pragma once

// The real main window started as the program starts it, with the demo resource folder, in a fresh
// home folder, the message dialogs answered by the test. Shared by the road test and the window's
// own tests.

#include "common/ControleNomme.h"
#include "common/QStringLisible.h"
#include "common/TestEnv.h"
#include "shell/Dialogues.h"
#include "shell/TfrmPrincipale.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

template <typename F>
bool AttendQue(F cond, int ms = 20000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QTest::qWait(5);
    return cond();
}

class FenetreDemarree
{
public:
    explicit FenetreDemarree(const QString& ressource = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"))
        : FRessource("QUILMO3D_RESSOURCE", ressource.toUtf8())
    {
    }
    ~FenetreDemarree() { Ferme(); }

    // Creates and shows the window; true once the home page is shown.
    bool Demarre()
    {
        W = std::make_unique<TfrmPrincipale>();
        W->resize(1280, 800);
        W->show();
        return AttendQue([this] { return W->PageEnCours() == 1 && W->CanClose(); });
    }
    void Ferme() { W.reset(); }
    // A file of the per-user data folder.
    QString Donnees(const QString& nom) const { return FHome.Path() + QStringLiteral("data/Quilmo3D/") + nom; }
    QString Documents(const QString& nom) const { return FHome.Path() + QStringLiteral("home/Documents/Quilmo 3D/") + nom; }
    QString Home() const { return FHome.Path(); }
    // The system's temporary folder, where a report makes its own folder.
    QString Temporaire() const { return FHome.Path() + QStringLiteral("tmp/"); }

    TempHome FHome;
    ScopedEnv FRessource;
    ScopedEnv FTemporaire{"TMPDIR", [this] {
                              QDir().mkpath(Temporaire());
                              return QFile::encodeName(Temporaire());
                          }()};
    DialoguesEnregistres Dlg{mbNo};
    std::unique_ptr<TfrmPrincipale> W;
};
