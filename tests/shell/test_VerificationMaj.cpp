// The update check against our own loopback server: what the user is told, silent or by hand.
#include "common/ServeurHttpLocal.h"
#include "model/MessagesTraduits.h"
#include "shell/Dialogues.h"
#include "shell/TVerificationMaj.h"
#include "platform/NetworkState.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// The two arguments go into the XML unescaped. A test that wants angle brackets in the version
// must pass entities, and one that passes an empty string gets an empty version element.
QByteArray Descripteur(const char* version, const char* fichier = "Setup_Quilmo.exe")
{
    return QByteArray("<?xml version=\"1.0\"?><debut><LOGICIELS><QUILMO3D><nom_logiciel>Quilmo 3D</nom_logiciel>"
                      "<version>")
        + version + "</version><mis_a_jour>12/12/2026</mis_a_jour><nom_fichier_a_telecharger>" + fichier
        + "</nom_fichier_a_telecharger></QUILMO3D></LOGICIELS></debut>";
}

// The members' order matters. base is built from serveur's address, so serveur comes first. v
// comes last and is destroyed first, while the server and the flags its callbacks read still
// exist. The server's handler reads reponse when a request arrives, so a test can set it after
// construction.
class VerificationMajTest : public ::testing::Test
{
protected:
    // Gives each message a short fixed text, so that a test can spell out the exact string it
    // expects. It also replaces v, which drops the dates and running checks of the previous
    // object; the table test calls it again for that reason.
    void SetUp() override
    {
        MessagesTraduits::lb_pasdeconnexion = "hors ligne";
        MessagesTraduits::lb_erreurmaj = "erreur maj";
        MessagesTraduits::lb_versionajour = "à jour";
        MessagesTraduits::lb_nouvelleversion = "nouvelle %s %s %s";
        MessagesTraduits::lb_majnonconfiguree = "non configuré";
        MessagesTraduits::lb_majversionillisible = "version illisible %s";
        MessagesTraduits::lb_redirectionrefusee = "renvoyé vers %s";
        MessagesTraduits::lb_delaisansreponse = "rien depuis %s ms";
        MessagesTraduits::lb_delaitotaldepasse = "pas tout en %s ms";
        v = std::make_unique<TVerificationMaj>();
        v->VersionLocale = "3.3.1.1";
        // Short, so that a server that never answers ends a check well inside the three seconds
        // Verifie waits. The figure comes back in the details expected by the last test.
        v->DelaiMs = 300;
        // Both callbacks capture this and read enLigne and base when they are called, so a test
        // may change either one after SetUp.
        v->NetworkStatus = [this] { return enLigne ? nsEnLigne : nsHorsLigne; };
        v->Services = [this] {
            ServicesConfig c;
            c.updateBase = base;
            return c;
        };
    }
    // Starts a check and waits for its end.
    void Verifie(bool silencieuse)
    {
        // The spy must exist before the check starts. A check can end inside the call, as when
        // offline, and wait would then sit out its three seconds for a signal already sent; hence
        // the count is tested first. A failed ASSERT here leaves this helper, not the test that
        // called it.
        QSignalSpy fin(v.get(), &TVerificationMaj::CheckTermine);
        v->VerificationMaj(silencieuse);
        ASSERT_TRUE(fin.count() > 0 || fin.wait(3000));
    }

    ServeurHttpLocal serveur{[this](const RequeteHttpRecue& r) {
        // Another path gets a 404, so a successful check also proves that the right address was
        // built from base.
        if (r.chemin != "/maj/logiciel/live.xml")
            return ReponseHttpLocale{404};
        return reponse;
    }};
    ReponseHttpLocale reponse;
    QUrl base = serveur.Url("/maj/");
    bool enLigne = true;
    DialoguesEnregistres dlg{mbNo};
    std::unique_ptr<TVerificationMaj> v;
};

TEST_F(VerificationMajTest, EachOutcomeIsToldByHandAndOnlyANewVersionWhenSilent)
{
    struct Cas
    {
        const char* nom;
        ReponseHttpLocale reponse;
        bool enLigne;
        bool configure;
        const char* parMain; // message of a check by hand, "" none
        bool silencieuxDemande; // the silent check asks something
        bool reussie;           // the status date is set
    };
    const ReponseHttpLocale jamais = [] {
        ReponseHttpLocale r;
        r.jamais = true;
        return r;
    }();
    const Cas cas[] = {
        {"newer", {200, Descripteur("3.3.1.10")}, true, true, "nouvelle Quilmo 3D 3.3.1.10 12/12/2026", true, true},
        {"same", {200, Descripteur("3.3.1.1")}, true, true, "à jour", false, true},
        {"older", {200, Descripteur("3.2.9.9")}, true, true, "à jour", false, true},
        {"malformed", {200, "<debut><LOGICIELS>"}, true, true, "erreur maj", false, false},
        {"no product", {200, "<debut><LOGICIELS><AUTRE/></LOGICIELS></debut>"}, true, true, "erreur maj", false, false},
        {"bad file name", {200, Descripteur("3.4.0.0", "../../.bashrc")}, true, true, "erreur maj", false, false},
        {"beta", {200, Descripteur("beta")}, true, true, "version illisible beta", false, false},
        {"no version", {200, Descripteur("")}, true, true, "version illisible ", false, false},
        {"markup", {200, Descripteur("&lt;b&gt;4&lt;/b&gt;")}, true, true, "version illisible \u2039b\u203A4\u2039/b\u203A", false, false},
        {"http 500", {500, "panne"}, true, true, "erreur maj", false, false},
        {"timeout", jamais, true, true, "erreur maj", false, false},
        {"offline", {200, Descripteur("3.4.0.0")}, false, true, "hors ligne", false, false},
        {"not configured", {200, Descripteur("3.4.0.0")}, true, false, "non configuré", false, false},
    };
    for (const Cas& c : cas) {
        for (bool silencieuse : {false, true}) {
            // A fresh checker for each pass: a date left by the "same" row would otherwise make
            // the failing rows after it look successful.
            SetUp();
            reponse = c.reponse;
            enLigne = c.enLigne;
            base = c.configure ? serveur.Url("/maj/") : QUrl();
            dlg.Efface();
            Verifie(silencieuse);
            // By hand, each row expects one dialog, as none has an empty parMain. Silently, just
            // the "newer" row does, with the same text.
            const bool attendu = silencieuse ? c.silencieuxDemande : *c.parMain != '\0';
            ASSERT_EQ(dlg.Demandes().size(), attendu ? 1 : 0) << c.nom << (silencieuse ? " silent" : " by hand");
            if (attendu) {
                EXPECT_EQ(dlg.Demandes()[0].texte, QString::fromUtf8(c.parMain)) << c.nom;
            }
            // A check that finds nothing newer still counts as successful, so "same" and "older"
            // set the date as well.
            EXPECT_EQ(v->DateDerniereVerification().isValid(), c.reussie) << c.nom;
        }
    }
    // Offline, nothing was even asked of the server.
    SetUp();
    base = serveur.Url("/maj/");
    enLigne = false;
    // The server still holds the requests of the passes above, so the count is compared with its
    // value before the check, not with zero.
    const qsizetype avant = serveur.Requetes().size();
    Verifie(false);
    EXPECT_EQ(serveur.Requetes().size(), avant);
}

TEST_F(VerificationMajTest, ANewerVersionAsksYesNoCancelDefaultNoAndYesGivesTheInstallerAddress)
{
    reponse = {200, Descripteur("3.4.0.0")};
    // One spy spans the three checks below: still zero after No and Cancel, one after Yes.
    QSignalSpy telechargement(v.get(), &TVerificationMaj::TelechargementDemande);
    for (TBoutonMessage r : {mbNo, mbCancel}) {
        dlg.Efface();
        dlg.Repond({r});
        Verifie(true);
        ASSERT_EQ(dlg.Demandes().size(), 1);
        EXPECT_EQ(dlg.Demandes()[0].boutons, mbYes | mbNo | mbCancel);
        EXPECT_EQ(dlg.Demandes()[0].defaut, mbNo);
    }
    EXPECT_EQ(telechargement.count(), 0);
    dlg.Repond({mbYes});
    Verifie(false);
    ASSERT_EQ(telechargement.count(), 1);
    // The installer is looked for in the folder of live.xml, under the file name the descriptor
    // gives.
    EXPECT_EQ(telechargement[0][0].toUrl(), serveur.Url("/maj/logiciel/Setup_Quilmo.exe"));
}

TEST_F(VerificationMajTest, ACheckByHandDuringTheSilentOneStillReports)
{
    // The descriptor is about 250 bytes, so it arrives in five pieces of 50, 40 ms apart. The
    // silent check is therefore still running when the second one starts, and no gap comes near
    // the 300 ms limit.
    ReponseHttpLocale lente{200, Descripteur("3.3.1.1")};
    lente.tailleMorceau = 50;
    lente.delaiMorceauMs = 40;
    reponse = lente;
    QSignalSpy fins(v.get(), &TVerificationMaj::CheckTermine);
    v->VerificationMaj(true);
    v->VerificationMaj(false);
    // The second call is neither dropped nor merged with the first. Each check sends its own
    // CheckTermine, and the single dialog belongs to the one made by hand.
    EXPECT_EQ(v->ChecksEnCours(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fins.count() == 2; }, 5000));
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].texte, "à jour");
}

TEST_F(VerificationMajTest, ClosingDuringACheckRunsNoHandlerAfterwards)
{
    // A newer version, so a handler that still ran after the closing would open a dialog and be
    // noticed.
    ReponseHttpLocale lente{200, Descripteur("3.4.0.0")};
    lente.tailleMorceau = 20;
    lente.delaiMorceauMs = 30;
    reponse = lente;
    v->VerificationMaj(false);
    QTest::qWait(50);
    // Destroys the checker in mid-transfer: after 50 ms just the first 20-byte pieces can have
    // come. The wait that follows keeps the event loop turning, so that a late reply or timer
    // would have its chance to fire.
    v.reset();
    QTest::qWait(300);
    EXPECT_TRUE(dlg.Demandes().isEmpty());
}

// A server that sends one byte now and then: the whole check ends at its limit, the status says a
// check runs meanwhile and that it failed afterwards, never "checked just now".
TEST_F(VerificationMajTest, ATricklingServerEndsAtTheTotalLimitAndTheStatusFollows)
{
    // A first good check gives a date to compare with: the failure below must leave it as it is.
    reponse = {200, Descripteur("3.3.1.1")};
    Verifie(false);
    const QDateTime reussie = v->Etat().DerniereReussie;
    ASSERT_TRUE(reussie.isValid());

    // Some 4250 bytes at 20 ms each make about 85 seconds. The added spaces follow the root
    // element, where XML allows them, so slowness is the one thing wrong with this answer.
    ReponseHttpLocale lente{200, Descripteur("3.3.1.1") + QByteArray(4000, ' ')};
    lente.tailleMorceau = 1;
    lente.delaiMorceauMs = 20;
    reponse = lente;
    // The limit on silence is raised above the total one. With a byte every 20 ms it is never
    // reached, so the total of 400 ms has to end the check.
    v->DelaiMs = 1000;
    v->DelaiTotalMs = 400;
    dlg.Efface();
    QSignalSpy statut(v.get(), &TVerificationMaj::StatutChange);
    QSignalSpy fin(v.get(), &TVerificationMaj::CheckTermine);
    v->VerificationMaj(false);
    // Read before the event loop runs again: the state must already say "running" when
    // VerificationMaj returns.
    EXPECT_TRUE(v->Etat().EnCours);
    ASSERT_GE(statut.count(), 1) << "the start of a check is told";
    // Whole, the answer takes well over a minute.
    ASSERT_TRUE(fin.wait(5000));
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].texte, "erreur maj");
    // Its details in the user's words, which limit and how long.
    EXPECT_EQ(dlg.Demandes()[0].details, "pas tout en 400 ms");
    const TEtatVerificationMaj etat = v->Etat();
    EXPECT_FALSE(etat.EnCours);
    EXPECT_EQ(etat.DerniereReussie, reussie);
    EXPECT_TRUE(etat.DernierEchec.isValid());
    EXPECT_GE(etat.DernierEchec, etat.DerniereReussie);
    EXPECT_GE(statut.count(), 2) << "the end of a check is told";
}

TEST_F(VerificationMajTest, ARedirectElsewhereIsAFailedCheckAndNothingGoesThere)
{
    ServeurHttpLocal ailleurs([](const RequeteHttpRecue&) { return ReponseHttpLocale{200, Descripteur("3.4.0.0")}; });
    reponse = ReponseHttpLocale{302};
    reponse.entetes = {{"Location", ailleurs.Url("/logiciel/live.xml").toEncoded()}};
    Verifie(false);
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].texte, "erreur maj");
    EXPECT_EQ(dlg.Demandes()[0].details, "renvoyé vers " + ailleurs.Url("/logiciel/live.xml").toString());
    EXPECT_TRUE(ailleurs.Requetes().isEmpty());
}

TEST_F(VerificationMajTest, AServicesFileThatCannotBeUsedSaysWhyNotNotConfigured)
{
    // The address is left empty as well, which alone would give "non configuré". The error has to
    // win, and its own text is shown.
    v->Services = [] {
        ServicesConfig c;
        c.error = "services.ini lisible par tous : chmod 600 services.ini";
        return c;
    };
    Verifie(false);
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].texte, "services.ini lisible par tous : chmod 600 services.ini");
    EXPECT_EQ(dlg.Demandes()[0].type, TTypeMessage::Erreur);
    dlg.Efface();
    Verifie(true);
    EXPECT_TRUE(dlg.Demandes().isEmpty());
}

} // namespace

// A server that accepts and never answers: the details say how long nothing came, in the user's
// words.
TEST_F(VerificationMajTest, ASilentServerIsToldInTheUsersWords)
{
    // The 300 in the expected details is DelaiMs from SetUp, which shows that the limit on silence
    // ended the check, not the total one.
    ReponseHttpLocale muet;
    muet.jamais = true;
    reponse = muet;
    Verifie(false);
    ASSERT_EQ(dlg.Demandes().size(), 1);
    EXPECT_EQ(dlg.Demandes()[0].texte, "erreur maj");
    EXPECT_EQ(dlg.Demandes()[0].details, "rien depuis 300 ms");
}
