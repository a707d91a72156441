// The settings' road: the real window, first run in French, the settings page from the header,
// German and back, an update check by hand against our loopback server, the release notes, back,
// close and start again: the choices are kept.
#include "GestesRoute.h"

#include "common/ServeurHttpLocal.h"
#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "platform/ProgramVersion.h"
#include "shell/TImageBouton.h"
#include "shell/TfrmChangements.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Two starts share one environment: the first run makes the choices, the second only reads them
// back, so the server, the folder and the variable are set up before the window and outlive both.
TEST(RouteMain, SettingsLanguageUpdateCheckAndReleaseNotes)
{
    // Whatever the path asked, the reply quotes the running program's own version, so the check
    // finds nothing newer and ends on the up-to-date message.
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) {
        return ReponseHttpLocale{200, "<debut><LOGICIELS><QUILMO3D><nom_logiciel>Quilmo 3D</nom_logiciel><version>"
                                          + GetVersionLogiciel(4).toUtf8()
                                          + "</version></QUILMO3D></LOGICIELS></debut>"};
    });
    QTemporaryDir dossier;
    QFile ini(dossier.path() + "/services.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[mise-a-jour]\nurl=" + serveur.Url("/").toString().toUtf8() + "\n");
    // Closed here so that the buffered text is on disk before the program reads it.
    ini.close();
    ASSERT_TRUE(ini.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    // Set before the first start and still in force at the second, so both runs would ask the
    // local server.
    ScopedEnv services("QUILMO3D_SERVICES", ini.fileName().toUtf8());

    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    {
        TfrmPrincipale& w = *f.W;
        ChoisitLaFrance(w);

        Dans<TImageBouton>(w, "imgParams")->click();
        ASSERT_EQ(w.PageEnCours(), 6);
        auto* cbCountry = Dans<QComboBox>(w, "cbCountry");
        EXPECT_EQ(cbCountry->currentText(), "France");
        auto* cbDebit = Dans<QComboBox>(w, "cbDebit");
        // If "CFM" were missing, findText would give -1, which clears the box, and the check of
        // the unit below would fail.
        cbDebit->setCurrentIndex(cbDebit->findText("CFM"));
        EXPECT_EQ(SessionCourante->UniteDebit(), 4);

        // German: the system, the messages and the page again.
        cbCountry->setCurrentIndex(cbCountry->findText("Deutschland"));
        EXPECT_EQ(SystemeCourant->CurrentCountry(), 3);
        EXPECT_EQ(SystemeCourant->CurrentLanguage(), 3);
        EXPECT_EQ(MessagesTraduits::lb_versionajour, "Ihre Version ist aktuell.");
        EXPECT_EQ(w.PageEnCours(), 6);
        // The box is found by name again, so this check does not lean on the pointer taken before
        // the language changed.
        EXPECT_EQ(Dans<QComboBox>(w, "cbCountry")->currentText(), "Deutschland");
        // Index 0 is France again; the French notes and the country expected after the restart
        // depend on it.
        Dans<QComboBox>(w, "cbCountry")->setCurrentIndex(0);
        EXPECT_EQ(MessagesTraduits::lb_versionajour, QString::fromUtf8("Votre version est à jour."));

        // A check by hand says its outcome and the status shows it.
        f.Dlg.Efface();
        QTest::mouseClick(Dans<QLabel>(w, "lbVerifier"), Qt::LeftButton);
        // The reply needs the event loop to run, hence the wait; it is an ASSERT because the next
        // line reads entry 0.
        ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 5000));
        EXPECT_EQ(f.Dlg.Demandes()[0].texte, MessagesTraduits::lb_versionajour);
        EXPECT_EQ(Dans<QLabel>(w, "lbStatusMaj")->text(), MessagesTraduits::lb_verificationalinstant);
        ASSERT_EQ(serveur.Requetes().size(), 1);
        // The ini's address ends at "/", so the rest of this path was added by the program.
        EXPECT_EQ(serveur.Requetes()[0].chemin, "/logiciel/live.xml");

        // The release notes, in French.
        QTest::mouseClick(Dans<QLabel>(w, "Text1"), Qt::LeftButton);
        TfrmChangements* notes = w.frmChangements();
        ASSERT_NE(notes, nullptr);
        EXPECT_TRUE(notes->isVisible());
        EXPECT_TRUE(notes->memoChangements()->toPlainText().contains("notes de version"));
        notes->findChild<TImageBouton*>("imgValider")->click();
        EXPECT_FALSE(notes->isVisible());

        Dans<TImageBouton>(w, "imgValider")->click();
        EXPECT_EQ(w.PageEnCours(), 1);
        // The answer is queued first, as close() returns only once its question is settled.
        f.Dlg.Repond({mbYes});
        EXPECT_TRUE(w.close());
    }
    f.Ferme();

    ASSERT_TRUE(f.Demarre());
    EXPECT_EQ(SessionCourante->UniteDebit(), 4);
    EXPECT_EQ(SystemeCourant->CurrentCountry(), 1);
    EXPECT_EQ(SystemeCourant->CurrentLanguage(), 1);
    // The server has counted since the first run: 1 is the check by hand, and a request at the
    // second start would make it 2.
    EXPECT_EQ(serveur.Requetes().size(), 1) << "no automatic check without the switch";
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(f.W->close());
}

} // namespace
