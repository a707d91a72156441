// The update's road in the real window against our loopback server: the server names the installer
// after a file of the user's, the download lands under a name of ours in a folder of its own, which
// the panel names, the finished panel keeps the window open until the user chooses, and an installer
// whose folder the desktop's opener fails to show is shown by its path instead of ending the program.
#include "GestesRoute.h"

#include "common/ServeurHttpLocal.h"
#include "model/MessagesTraduits.h"
#include "platform/DesktopOpen.h"
#include "platform/NumberFormat.h"
#include "shell/TVerificationMaj.h"
#include "shell/TfrmDownload.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <signal.h>

namespace
{

QByteArray Lit(const QString& chemin)
{
    QFile f(chemin);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(absent)");
}

void Ecrit(const QString& chemin, const QByteArray& contenu)
{
    QFile f(chemin);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contenu);
}

TEST(RouteMain, TheServerNamesTheInstallerButNeverWhereItGoesAndTheWindowWaitsForTheUser)
{
    const QByteArray installateur(200000, 'I');
    ServeurHttpLocal serveur([&installateur](const RequeteHttpRecue& r) {
        if (r.chemin == "/logiciel/live.xml")
            return ReponseHttpLocale{200, "<debut><LOGICIELS><QUILMO3D><nom_logiciel>Quilmo 3D</nom_logiciel>"
                                          "<version>99.0.0.0</version><mis_a_jour>12/12/2026</mis_a_jour>"
                                          "<nom_fichier_a_telecharger>services.ini</nom_fichier_a_telecharger>"
                                          "</QUILMO3D></LOGICIELS></debut>"};
        if (r.chemin == "/logiciel/services.ini")
            return ReponseHttpLocale{200, installateur};
        return ReponseHttpLocale{404};
    });
    QTemporaryDir dossier;
    const QString ini = dossier.path() + "/services.ini";
    Ecrit(ini, "[mise-a-jour]\nurl=" + serveur.Url("/").toString().toUtf8() + "\n");
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ScopedEnv services("QUILMO3D_SERVICES", ini.toUtf8());

    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    ChoisitLaFrance(w);
    // A file of the user's with the server's name, in the data folder.
    Ecrit(f.Donnees("services.ini"), "[mail]\nutilisateur=moi\n");
    TfrmDownload* panneau = w.frmDownload();
    ASSERT_NE(panneau, nullptr);
    auto telecharge = [&] {
        f.Dlg.Efface();
        f.Dlg.Repond({mbYes});
        w.VerificationMajCourante()->VerificationMaj(false);
        return AttendQue([&] { return panneau->findChild<QWidget*>("lyTermine")->isVisible(); }, 10000);
    };

    ASSERT_TRUE(telecharge());
    EXPECT_EQ(Lit(f.Donnees("services.ini")), "[mail]\nutilisateur=moi\n");
    const QString attendu = f.Donnees("MiseAJour/") + QFileInfo(panneau->Destination()).fileName();
    EXPECT_EQ(panneau->Destination(), attendu);
    EXPECT_TRUE(QFileInfo(attendu).fileName().startsWith("setup.")) << attendu.toStdString();
    EXPECT_EQ(Lit(attendu), installateur);
    // The panel names the file it saved, not the server's name.
    const QString nomFichier = panneau->findChild<QLabel*>("lbFichier")->text();
    EXPECT_EQ(nomFichier, Format(MessagesTraduits::lb_installateurtelecharge, {QDir::toNativeSeparators(attendu)}));
    EXPECT_FALSE(nomFichier.contains("services.ini")) << nomFichier.toStdString();

    // Finished: the window stays open until the user chooses; "Later" keeps the file and frees it.
    EXPECT_FALSE(w.CanClose());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(panneau->findChild<QPushButton*>("btPlusTard"), Qt::LeftButton);
    EXPECT_TRUE(w.CanClose());
    EXPECT_FALSE(panneau->isVisible());
    EXPECT_EQ(Lit(attendu), installateur);

    // Install where the desktop's opener starts but finds no program for the folder (exit 3): the folder
    // and the file are named, the program goes on, and a second click meanwhile asks nothing more.
    ASSERT_TRUE(telecharge());
    {
        QTemporaryDir outils;
        const QString ouvreur = outils.filePath("xdg-open");
        Ecrit(ouvreur, "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + outils.filePath("demandes").toUtf8() +
                           "'\nsleep 0.3\nexit 3\n");
        ASSERT_TRUE(QFile::setPermissions(ouvreur, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        ScopedEnv path("PATH", outils.path().toUtf8() + ":/usr/bin:/bin");
        f.Dlg.Efface();
        auto* installer = panneau->findChild<QPushButton*>("Button2");
        QTest::mouseClick(installer, Qt::LeftButton);
        QTest::mouseClick(installer, Qt::LeftButton);
        ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
        EXPECT_EQ(Lit(outils.filePath("demandes")), QDir(f.Donnees("MiseAJour")).absolutePath().toUtf8() + "\n");
        ASSERT_EQ(f.Dlg.Demandes().size(), 1);
        const TDemandeMessage& d = f.Dlg.Demandes()[0];
        EXPECT_EQ(d.type, TTypeMessage::Avertissement);
        EXPECT_TRUE(d.texte.startsWith(Format(MessagesTraduits::lb_dossiernonouvert,
                                              {QDir::toNativeSeparators(QDir(f.Donnees("MiseAJour")).absolutePath())})))
            << d.texte.toStdString();
        EXPECT_TRUE(d.texte.contains(QDir::toNativeSeparators(attendu))) << d.texte.toStdString();
        QTest::qWait(50);
        EXPECT_TRUE(w.isVisible());
        EXPECT_NE(f.W, nullptr);
        EXPECT_TRUE(panneau->isEnabled()) << "the panel answers again";
    }

    // Install where the opener still runs after its wait and ends well later: the program stays,
    // the panel says where the installer is and that the folder is still opening (not that it could
    // not be opened), no box asks anything, and the late success quits nothing; "Later" leaves.
    {
        QTemporaryDir outils;
        const QString ouvreur = outils.filePath("xdg-open");
        Ecrit(ouvreur, "#!/bin/sh\necho $$ > '" + outils.filePath("pid").toUtf8() + "'\nsleep 4.5\nexit 0\n");
        ASSERT_TRUE(QFile::setPermissions(ouvreur, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        ScopedEnv path("PATH", outils.path().toUtf8() + ":/usr/bin:/bin");
        f.Dlg.Efface();
        auto* fichier = panneau->findChild<QLabel*>("lbFichier");
        const int hauteur = panneau->height();
        QTest::mouseClick(panneau->findChild<QPushButton*>("Button2"), Qt::LeftButton);
        QTest::qWait(4000);
        EXPECT_TRUE(w.isVisible());
        EXPECT_TRUE(panneau->isVisible());
        EXPECT_TRUE(panneau->isEnabled()) << "the panel answers again";
        EXPECT_TRUE(f.Dlg.Demandes().isEmpty());
        EXPECT_TRUE(fichier->text().contains(QDir::toNativeSeparators(attendu))) << fichier->text().toStdString();
        EXPECT_TRUE(fichier->text().contains("setup.")) << fichier->text().toStdString();
        EXPECT_TRUE(fichier->text().startsWith(MessagesTraduits::lb_dossierouvertureencours)) << fichier->text().toStdString();
        const QString nonOuvert = MessagesTraduits::lb_dossiernonouvert.section("%s", 1).trimmed();
        ASSERT_FALSE(nonOuvert.isEmpty());
        EXPECT_FALSE(fichier->text().contains(nonOuvert)) << fichier->text().toStdString();
        EXPECT_GE(panneau->height(), hauteur);
        EXPECT_GE(panneau->height(), panneau->findChild<QWidget*>("lyTermine")->sizeHint().height());
        const pid_t pid = Lit(outils.filePath("pid")).trimmed().toInt();
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(AttendQue([pid] { return ::kill(pid, 0) == -1 && errno == ESRCH; }, 5000)) << "the opener ended";
        QTest::qWait(100);
        EXPECT_TRUE(w.isVisible()) << "a late success never quits";
        EXPECT_NE(f.W, nullptr);
        QTest::mouseClick(panneau->findChild<QPushButton*>("btPlusTard"), Qt::LeftButton);
        EXPECT_TRUE(w.CanClose());
        EXPECT_FALSE(panneau->isVisible());
    }

    // With a desktop program: saved, shown, and the program ends.
    ASSERT_TRUE(telecharge());
    VisionneuseRemplacee visionneuse;
    f.Dlg.Efface();
    QTest::mouseClick(panneau->findChild<QPushButton*>("Button2"), Qt::LeftButton);
    ASSERT_EQ(visionneuse.ouverts.size(), 1);
    EXPECT_EQ(QDir(visionneuse.ouverts[0]), QDir(f.Donnees("MiseAJour")));
    EXPECT_TRUE(AttendQue([&] { return !w.isVisible(); }, 2000));
}

} // namespace
