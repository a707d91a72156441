// The installer's download against our loopback server: only a whole file is offered, a cancel or
// a failure leaves nothing and no progress running on, and the window cannot close while bytes
// arrive nor once the file is there, until the user installs or puts it off.
#include "common/ServeurHttpLocal.h"
#include "model/MessagesTraduits.h"
#include "shell/TfrmDownload.h"
#include "shell/VerificationAjustement.h"
#include "translation/TTranslation.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Runs TfrmDownload against a server in this same process and records what the panel asks of its
// host. A test creates its signal spies, starts a transfer with Lance, then lets the event loop
// run, because server and panel both progress only while events are processed. SetCanClose calls
// pile up in fermetures in order, and the path handed to Install lands in installe, so no
// installer is started. Members are destroyed in reverse order, so the panel goes before the
// folder it writes to and the server it reads from.
class DownloadTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The panel takes its texts from these globals, so fixed values let the tests compare
        // exact strings whatever language an earlier test loaded.
        MessagesTraduits::lb_telechargementannule = "annulé";
        MessagesTraduits::lb_telechargementechoue = "échoué";
        MessagesTraduits::lb_telechargementencours = "en cours";
        MessagesTraduits::lb_annuler = "Annuler";
        MessagesTraduits::lb_fermer = "Fermer";
        MessagesTraduits::lb_plustard = "Plus tard";
        MessagesTraduits::lb_installateurtelecharge = "gardé ici : %s";
        f.SetCanClose = [this](bool v) { fermetures.append(v); };
        f.LanceInstallation = [this](const QString& chemin) { installe = chemin; };
        // isVisible() is true only when the whole parent chain is shown, so without this every
        // visibility check on the bar or on lyTermine would read false.
        f.show();
    }
    QString Cible() const { return dossier.path() + QStringLiteral("/Setup_Quilmo.exe"); }
    QString Statut() { return f.findChild<QLabel*>("lbStatus")->text(); }
    bool TermineVisible() { return f.findChild<QWidget*>("lyTermine")->isVisible(); }
    QProgressBar* Barre() { return f.findChild<QProgressBar*>("ProgressBar"); }
    // Returns while the transfer is still running: the address and target are set first, FormShow
    // then resets the panel, and only then does the download begin. Create any QSignalSpy before
    // calling this, so that no signal is missed.
    void Lance(const char* chemin)
    {
        f.InitialisationDownload(serveur.Url(QString::fromUtf8(chemin)).toString(), Cible());
        f.FormShow();
        f.DownloadFichier();
    }

    const QByteArray contenu = QByteArray(300000, 'i');
    // By default the 300000 bytes leave in pieces of 30000 with 10 ms between them, so ten pieces
    // spread over roughly 100 ms, long enough to observe a transfer under way. /tronque announces
    // 300001 bytes and sends 300000, so its end comes one byte short.
    ServeurHttpLocal serveur{[this](const RequeteHttpRecue& r) {
        ReponseHttpLocale rep{200, contenu};
        rep.tailleMorceau = 30000;
        rep.delaiMorceauMs = 10;
        if (r.chemin == "/tronque")
            rep.longueurAnnoncee = contenu.size() + 1;
        else if (r.chemin == "/absent")
            rep = {404, "non"};
        else if (r.chemin == "/en-morceaux")
            rep.enMorceaux = true;
        else if (r.chemin == "/en-morceaux-lent") {
            rep.enMorceaux = true;
            // Ten pieces at 200 ms take about two seconds, which leaves the cancel test time to
            // click before the body is complete.
            rep.delaiMorceauMs = 200;
        }
        else if (r.chemin == "/saut-vide")
            rep = {302};
        else if (r.chemin == "/saut-long")
            rep = {301, QByteArray(contenu.size() + 100000, 'r')};
        // Integer division picks out the redirects: 301 and 302 give 3, while 200 gives 2 and 404
        // gives 4. The header has to be added after the chain above, because each redirect branch
        // replaces the whole answer. /saut-vide leads to a chunked body without a length,
        // /saut-long to one whose length is announced.
        if (rep.statut / 100 == 3)
            rep.entetes = {{"Location", r.chemin == "/saut-vide" ? "/en-morceaux" : "/Setup_Quilmo.exe"}};
        return rep;
    }};
    QTemporaryDir dossier;
    TfrmDownload f;
    QList<bool> fermetures;
    QString installe;
};

TEST_F(DownloadTest, AWholeFileIsOfferedAndInstallGetsIt)
{
    QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
    Lance("/Setup_Quilmo.exe");
    EXPECT_EQ(Statut(), "en cours");
    EXPECT_EQ(fermetures, QList<bool>{false}) << "no close while bytes arrive";
    ASSERT_TRUE(fin.wait(5000));
    EXPECT_TRUE(fin[0][0].toBool());
    // The list still holds its single false: success must not send a true, which would let the
    // window close before the user has chosen.
    EXPECT_EQ(fermetures, QList<bool>{false}) << "a finished download keeps the window open";
    EXPECT_TRUE(TermineVisible());
    EXPECT_EQ(f.TailleTotaleOctets(), contenu.size());
    QFile relu(Cible());
    ASSERT_TRUE(relu.open(QIODevice::ReadOnly));
    EXPECT_EQ(relu.readAll(), contenu);
    QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    // The button passes on the very path given to InitialisationDownload.
    EXPECT_EQ(installe, Cible());
}

// The update server sends the installer elsewhere: what the redirect announced or carried is neither
// written nor shown, whether the final answer tells its length or not.
TEST_F(DownloadTest, AfterARedirectTheFileHoldsTheFinalBodyAndTheProgressCountsItAlone)
{
    for (const char* chemin : {"/saut-vide", "/saut-long"}) {
        QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
        Lance(chemin);
        qint64 plusGrand = 0;
        bool depasse = false;
        // The condition is evaluated repeatedly while events are processed, so it also samples the
        // counters during the transfer. The body of /saut-long is 400000 bytes, so counting it
        // would push the peak above the 300000 allowed below.
        const bool fini = QTest::qWaitFor(
            [&] {
                plusGrand = qMax(plusGrand, f.TailleEnCours());
                // A total of 0 means the length is not known yet, so the comparison waits for a
                // positive one.
                depasse = depasse || (f.TailleTotaleOctets() > 0 && f.TailleEnCours() > f.TailleTotaleOctets());
                return !fin.isEmpty();
            },
            5000);
        ASSERT_TRUE(fini) << chemin;
        EXPECT_TRUE(fin[0][0].toBool()) << chemin << ": " << Statut().toStdString();
        EXPECT_TRUE(TermineVisible()) << chemin;
        EXPECT_FALSE(depasse) << chemin << ": more received than announced";
        EXPECT_LE(plusGrand, contenu.size()) << chemin << ": the redirect's body was counted";
        // This holds for the chunked answer too: once finished, the total is the size received
        // even though none was announced.
        EXPECT_EQ(f.TailleTotaleOctets(), contenu.size()) << chemin;
        auto* barre = f.findChild<QProgressBar*>("ProgressBar");
        EXPECT_EQ(barre->value(), barre->maximum()) << chemin;
        QFile relu(Cible());
        EXPECT_TRUE(relu.open(QIODevice::ReadOnly)) << chemin;
        EXPECT_EQ(relu.readAll(), contenu) << chemin;
        relu.close();
        // Both passes share one target, so a file left from the first could satisfy the second
        // pass's checks.
        QFile::remove(Cible());
    }
}

TEST_F(DownloadTest, ATruncatedOrMissingFileIsNeverOfferedAndLeavesNothing)
{
    // The same panel serves both failures, so the second pass also checks that it recovers from
    // the first, with the bar hidden at the end of one and visible again at the start of the next.
    for (const char* chemin : {"/absent", "/tronque"}) {
        QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
        Lance(chemin);
        EXPECT_TRUE(Barre()->isVisible()) << chemin << ": a new transfer shows its bar again";
        ASSERT_TRUE(fin.wait(5000)) << chemin;
        EXPECT_FALSE(fin[0][0].toBool()) << chemin;
        EXPECT_EQ(Statut(), "échoué") << chemin;
        EXPECT_FALSE(TermineVisible()) << chemin;
        EXPECT_EQ(f.findChild<QPushButton*>("btAnnuler")->text(), "Fermer");
        EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty()) << chemin;
        EXPECT_TRUE(fermetures.last()) << chemin;
        // A 404's few bytes make a bar of zero kilobytes: Qt's busy bar, which must not run on.
        EXPECT_FALSE(Barre()->isVisible()) << chemin;
        EXPECT_NE(Barre()->maximum(), 0) << chemin;
    }
    // After a failure, even a click delivered to the install button must launch nothing.
    QTest::mouseClick(f.findChild<QPushButton*>("Button2"), Qt::LeftButton);
    EXPECT_TRUE(installe.isEmpty());
}

// With the size announced or not (a chunked answer keeps the bar busy): the bar goes with the transfer.
TEST_F(DownloadTest, CancelStopsAtOnceRemovesTheFileStopsTheBarAndAllowsClosingAgain)
{
    for (const char* chemin : {"/Setup_Quilmo.exe", "/en-morceaux-lent"}) {
        QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
        QSignalSpy fermeture(&f, &TfrmDownload::FermetureDemandee);
        Lance(chemin);
        // Cancelling only after some bytes have arrived exercises the removal of a partly received
        // file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.TailleEnCours() > 0; }, 5000)) << chemin;
        EXPECT_TRUE(Barre()->isVisible()) << chemin;
        // The two sides must agree: a maximum of 0, Qt's busy bar, exactly when the total is
        // unknown. The plain file gives false on both sides, the chunked one true on both.
        EXPECT_EQ(Barre()->maximum() == 0, f.TailleTotaleOctets() == 0) << chemin;
        auto* bt = f.findChild<QPushButton*>("btAnnuler");
        EXPECT_EQ(bt->text(), "Annuler");
        QTest::mouseClick(bt, Qt::LeftButton);
        // There is no wait before this check: the click itself must emit the signal, before
        // control returns to the test.
        ASSERT_EQ(fin.count(), 1) << chemin;
        EXPECT_FALSE(fin[0][0].toBool());
        EXPECT_FALSE(f.EnCours());
        EXPECT_EQ(Statut(), "annulé");
        EXPECT_TRUE(fermetures.last());
        EXPECT_FALSE(Barre()->isVisible()) << chemin;
        EXPECT_NE(Barre()->maximum(), 0) << chemin;
        // Gives late network events a chance to arrive, so a second end signal or a file written
        // again would show up.
        QTest::qWait(100);
        EXPECT_EQ(fin.count(), 1) << "nothing reported after the cancel";
        EXPECT_TRUE(QDir(dossier.path()).entryList(QDir::Files).isEmpty());
        // The first click only cancels. The same button, now labelled to close, asks for the panel
        // to be closed on the next click.
        EXPECT_EQ(fermeture.count(), 0);
        QTest::mouseClick(bt, Qt::LeftButton); // now "Close"
        EXPECT_EQ(fermeture.count(), 1);
    }
}

TEST_F(DownloadTest, LaterKeepsTheFileClosesThePanelAndAllowsClosingAgain)
{
    QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
    QSignalSpy fermeture(&f, &TfrmDownload::FermetureDemandee);
    Lance("/Setup_Quilmo.exe");
    ASSERT_TRUE(fin.wait(5000));
    ASSERT_TRUE(TermineVisible());
    // The file saved is named, where it is.
    auto* nom = f.findChild<QLabel*>("lbFichier");
    EXPECT_EQ(nom->text(), "gardé ici : " + QDir::toNativeSeparators(Cible()));
    EXPECT_EQ(nom->toolTip(), nom->text());
    // Plain text keeps a path containing characters such as < or & from being read as markup.
    EXPECT_EQ(nom->textFormat(), Qt::PlainText);
    auto* plusTard = f.findChild<QPushButton*>("btPlusTard");
    ASSERT_NE(plusTard, nullptr);
    EXPECT_EQ(plusTard->text(), "Plus tard");
    EXPECT_EQ(fermetures, QList<bool>{false});
    QTest::mouseClick(plusTard, Qt::LeftButton);
    // Putting the installation off is what adds the true, after the false sent at the start.
    EXPECT_EQ(fermetures, (QList<bool>{false, true}));
    EXPECT_EQ(fermeture.count(), 1);
    EXPECT_TRUE(installe.isEmpty());
    EXPECT_TRUE(QFile::exists(Cible()));
}

} // namespace

// The opener still runs after Install: the panel says where the installer is, whole in every
// language however long the text, grown about its centre, and back to its size on the next show.
TEST(DownloadPanel, TheStillOpeningTextFitsInEveryLanguage)
{
    // The server's handler captures this by reference, so it is declared first and outlives the
    // server.
    const QByteArray contenu(50000, 'i');
    ServeurHttpLocal serveur([&contenu](const RequeteHttpRecue&) { return ReponseHttpLocale{200, contenu}; });
    QTemporaryDir dossier;
    // A long home folder's path, as a user's may be: more lines than the panel's first size holds.
    const QString cible = dossier.filePath(QStringLiteral("un dossier personnel assez long/bureau d'études/"
                                                          "Documents partagés de l'équipe de ventilation/"
                                                          "Archives des projets et des chantiers en cours/"
                                                          "Données de Quilmo 3D pour le poste de dessin/"
                                                          "MiseAJour/setup.run"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(cible).absolutePath()));
    TTranslation tables;
    tables.LoadCsv(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Traduction/"));
    TTranslation* avant = TranslationCourante;
    TranslationCourante = &tables;
    QWidget parent;
    parent.resize(1000, 700);
    TfrmDownload f(&parent);
    f.move(290, 275);
    parent.show();
    for (int langue = 1; langue <= NbLangues; ++langue) {
        SCOPED_TRACE(CodesLangues[static_cast<size_t>(langue)]);
        // Messages and component texts are both switched before the panel is prepared, so the size
        // measured below belongs to this language.
        tables.TranslateLesMessages(langue);
        tables.SetTextesDesComponents(&f, f.objectName());
        f.InitialisationDownload(serveur.Url("/setup.run").toString(), cible);
        f.FormShow();
        // Size and centre are taken after FormShow and before the text grows, as the reference for
        // the checks at the end of the pass.
        const QSize taille = f.size();
        const QPoint centre = f.geometry().center();
        QSignalSpy fin(&f, &TfrmDownload::TransfertTermine);
        f.DownloadFichier();
        ASSERT_TRUE(fin.wait(5000));
        ASSERT_TRUE(fin[0][0].toBool());
        f.MontreOuvertureEnCours();
        // Lets pending layout and resize events run before any geometry is measured.
        QCoreApplication::processEvents();
        const QString texte = f.findChild<QLabel*>("lbFichier")->text();
        EXPECT_TRUE(texte.startsWith(MessagesTraduits::lb_dossierouvertureencours)) << texte.toStdString();
        EXPECT_TRUE(texte.contains(QDir::toNativeSeparators(cible))) << texte.toStdString();
        QStringList misfits;
        for (const TMalAjuste& m : ControlesMalAjustes(&f, parent.size()))
            misfits << m.Ligne(2);
        EXPECT_TRUE(misfits.isEmpty()) << misfits.join(u'\n').toStdString();
        // The label wraps, so the height needed depends on the width, which must itself stay
        // unchanged.
        EXPECT_GE(f.height(), f.findChild<QWidget*>("lyTermine")->layout()->totalHeightForWidth(f.width()))
            << "as high as the text needs";
        EXPECT_EQ(f.width(), taille.width());
        // One pixel of tolerance covers rounding: a growth of 51 pixels can only split into 25 and
        // 26 around the centre.
        EXPECT_LE(qAbs(f.geometry().center().y() - centre.y()), 1);
        EXPECT_TRUE(parent.rect().contains(f.geometry()));
        f.FormShow();
        EXPECT_EQ(f.size(), taille) << "the next download's panel as it was";
    }
    // Puts the shared messages back to language 1 and the global pointer back to its former table,
    // since tables is local to this test.
    tables.TranslateLesMessages(1);
    TranslationCourante = avant;
}
