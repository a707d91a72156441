// The mail panel on a window of its own, against the loopback server: what Send sends, when it may
// be pressed, what the user is told, and that nothing stale or late ever reaches the user.
#include "common/ServeurHttpLocal.h"
#include "common/TestEnv.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "reports/PartageMail.h"
#include "reports/TPanneauPartageMail.h"
#include "shell/Dialogues.h"
#include "shell/THoteModal.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "common/TexteRepete.h"
#include "platform/FileRoutines.h"

#include <gtest/gtest.h>

namespace
{

// Waits by running the event loop, so that network replies and signals can arrive meanwhile; a
// plain sleep would hold them back. The condition is called many times and must change nothing. It
// is tried once more at the end, so one that comes true during the last wait still counts.
template <typename F>
bool Attend(F cond, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        QTest::qWait(5);
    return cond();
}

// A window with its modal layer and the panel, a saved project, the service at the test's server.
struct Banc
{
    // Declared first, so it is in place before the other members are built and outlives them all.
    TempHome home;
    TSession session;
    TSysteme systeme;
    TDataModuleQuilmo module;
    TSession* oldSession = SessionCourante;
    TSysteme* oldSysteme = SystemeCourant;
    TDataModuleQuilmo* oldModule = DataModuleQuilmo;
    TProjet* oldProjet = ProjetCourant;
    DialoguesEnregistres dlg{mbOK};
    // The server's handler copies this answer at each request, so a test can change it after the
    // bench is built, as long as it does so before Send.
    ReponseHttpLocale reponse{200, "{\"result\":[true]}"};
    ServeurHttpLocal serveur{[this](const RequeteHttpRecue&) { return reponse; }};
    QWidget fenetre;
    // The layer and the panel are created with their parent and the bench does not delete them.
    // One test deletes the panel itself, in the middle of a sending.
    THoteModal* hote = new THoteModal(&fenetre);
    TPanneauPartageMail* panneau = new TPanneauPartageMail(hote);
    ServicesConfig services;
    TProjet* projet = new TProjet(&session);

    // The globals are set before the project is named and listed. The labels get fixed French
    // texts, so the tests compare whole messages without depending on a translation file.
    Banc()
    {
        SessionCourante = &session;
        SystemeCourant = &systeme;
        systeme.SetCurrentLanguage(2);
        DataModuleQuilmo = &module;
        MessagesTraduits::lb_mailenvoyeavecsucces = QStringLiteral("envoyé");
        MessagesTraduits::lb_erreurlorsdelenvoiedemail = QStringLiteral("échec de l'envoi");
        MessagesTraduits::lb_mailnonconfigure = QStringLiteral("pas de service");
        MessagesTraduits::lb_mailprojetnonenregistre = QStringLiteral("projet non enregistré");
        // The slash is there on purpose: the project file keeps it, while the name sent by mail
        // has an underscore in its place.
        projet->SetNomProjet(QStringLiteral("Tour B/2"));
        session.ListeProjets().Add(projet);
        ProjetCourant = projet;
        services.mailBase = serveur.Url();
        services.mailUser = QStringLiteral("u");
        services.mailPassword = QStringLiteral("p");
        // The panel gets a function, not a copy of the settings, so a test that changes services
        // after this line is still heard.
        panneau->Services = [this] { return services; };
        fenetre.resize(900, 700);
        // A child widget counts as visible only when its window is shown; without this the checks
        // that the indicator or the label is visible would fail whatever the panel did.
        fenetre.show();
    }
    // The globals go back to their old values while the bench's session, system and module still
    // exist.
    ~Banc()
    {
        ProjetCourant = oldProjet;
        SessionCourante = oldSession;
        SystemeCourant = oldSysteme;
        DataModuleQuilmo = oldModule;
    }
    // Opens the panel first, then fills it. A test that needs other services sets them before this
    // call, so that the panel opens with them. The recipients are typed key by key, as the user
    // would, because Send depends on that field.
    void Remplit(const QString& commentaires = QString())
    {
        panneau->imgExportClick(hote);
        panneau->edMailPrenom()->setText(QStringLiteral("Zoé"));
        panneau->edMailNom()->setText(QStringLiteral("Dupré"));
        panneau->edMailAdresseMail()->setText(QStringLiteral("zoe@example.org"));
        QTest::keyClicks(panneau->edMailDestinataire(), QStringLiteral("a@example.org;b@example.org"));
        panneau->memoMailCommentaires()->setPlainText(commentaires);
    }
    QStringList Textes() const
    {
        QStringList r;
        for (const TDemandeMessage& d : dlg.Demandes())
            r << d.texte;
        return r;
    }
    // Where Send saves the project. Tests read it after a sending, or put an older file there
    // beforehand.
    QString Fichier() const { return CheminFichierProjet(projet); }
};

TEST(PanneauPartageMail, SendIsPossibleExactlyWhenARecipientIsTyped)
{
    Banc b;
    b.panneau->imgExportClick(b.hote);
    EXPECT_EQ(b.hote->PanneauCourant(), b.panneau);
    EXPECT_FALSE(b.panneau->btEnvoyerMail()->isEnabled());
    EXPECT_TRUE(b.panneau->btAnnulerMail()->isEnabled());
    EXPECT_FALSE(b.panneau->AniIndicatorMail()->isVisible());
    EXPECT_FALSE(b.panneau->lbMailNonConfigure()->isVisible());
    // One letter is enough: the button asks for some text, not for a well-formed address. The
    // Backspace below empties the field and disables it again.
    QTest::keyClicks(b.panneau->edMailDestinataire(), QStringLiteral("a"));
    EXPECT_TRUE(b.panneau->btEnvoyerMail()->isEnabled());
    QTest::keyClick(b.panneau->edMailDestinataire(), Qt::Key_Backspace);
    EXPECT_FALSE(b.panneau->btEnvoyerMail()->isEnabled());
    // Close goes through the layer's own closing; typed values stay for the next opening.
    QTest::keyClicks(b.panneau->edMailDestinataire(), QStringLiteral("x@example.org"));
    QTest::mouseClick(b.panneau->btAnnulerMail(), Qt::LeftButton);
    EXPECT_FALSE(b.hote->EstOuvert());
    b.panneau->imgExportClick(b.hote);
    EXPECT_EQ(b.panneau->edMailDestinataire()->text(), "x@example.org");
    EXPECT_TRUE(b.panneau->btEnvoyerMail()->isEnabled());
}

TEST(PanneauPartageMail, SendSavesTheProjectAndSendsItsFileNameAndBytesWithTheFields)
{
    Banc b;
    b.Remplit(QStringLiteral("Bonjour,\n\nà bientôt"));
    // The spy is connected before the click, so the end of the sending cannot be missed.
    QSignalSpy fin(b.panneau, &TPanneauPartageMail::EnvoiTermine);
    QTest::mouseClick(b.panneau->btEnvoyerMail(), Qt::LeftButton);
    // While it runs, nothing can be pressed twice.
    EXPECT_TRUE(b.panneau->EnvoiEnCours());
    EXPECT_FALSE(b.panneau->btEnvoyerMail()->isEnabled());
    EXPECT_FALSE(b.panneau->btAnnulerMail()->isEnabled());
    EXPECT_TRUE(b.panneau->AniIndicatorMail()->isVisible());
    ASSERT_TRUE(Attend([&] { return fin.size() == 1; }));
    // The signal's first argument tells whether the sending succeeded.
    EXPECT_TRUE(fin.at(0).at(0).toBool());
    EXPECT_EQ(b.Textes(), QStringList{"envoyé"});
    EXPECT_EQ(b.dlg.Demandes().at(0).type, TTypeMessage::Information);

    ASSERT_EQ(b.serveur.Requetes().size(), 1);
    // The body holds an array of three parameters: an object with the fields, the language number
    // (2, as the bench set it), and the project file in base64.
    const QJsonArray params =
        QJsonDocument::fromJson(b.serveur.Requetes().at(0).corps).object().value("_parameters").toArray();
    const QJsonObject champs = params.at(0).toObject().value("fields").toObject();
    EXPECT_EQ(champs.value("Prenom").toString(), "Zoé");
    EXPECT_EQ(champs.value("Nom").toString(), "Dupré");
    EXPECT_EQ(champs.value("AdresseMail").toString(), "zoe@example.org");
    EXPECT_EQ(champs.value("Destinataire").toString(), "a@example.org;b@example.org");
    EXPECT_EQ(champs.value("NomProjet").toString(), "Tour B_2");
    EXPECT_EQ(champs.value("PieceJointe").toString(), b.projet->GUID() + ".xml") << "the name, not the path";
    // The comments travel as an array with one string per line. The blank line stays as an empty
    // string, so the three lines come out as typed.
    QStringList lignes;
    for (const QJsonValue& v : champs.value("Commentaires").toArray())
        lignes << v.toString();
    EXPECT_EQ(lignes, (QStringList{"Bonjour,", "", "à bientôt"}));
    EXPECT_EQ(params.at(1).toInt(), 2);
    // The file sent is the one saved by Send, which holds the project's current name.
    QFile f(b.Fichier());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray disque = f.readAll();
    // Compared with the bytes on disk after the sending, so the attachment must be the saved file
    // itself and not a second export of the project.
    EXPECT_EQ(QByteArray::fromBase64(params.at(2).toString().toLatin1()), disque);
    EXPECT_TRUE(disque.contains("Tour B/2"));

    // The panel stays open with what was typed, ready again.
    EXPECT_EQ(b.hote->PanneauCourant(), b.panneau);
    EXPECT_EQ(b.panneau->edMailDestinataire()->text(), "a@example.org;b@example.org");
    EXPECT_TRUE(b.panneau->btEnvoyerMail()->isEnabled());
    EXPECT_TRUE(b.panneau->btAnnulerMail()->isEnabled());
    EXPECT_FALSE(b.panneau->AniIndicatorMail()->isVisible());
}

TEST(PanneauPartageMail, ALongProjectNameIsCutToWhatAFileNameHoldsWithItsExtension)
{
    Banc b;
    // The name has accents and slashes, so its length in bytes differs from its length in
    // characters, and a cut could fall inside a letter.
    const QString nom = Repete(QString::fromUtf8("Réhabilitation/Lot "), 16000);
    b.projet->SetNomProjet(nom);
    // MailSaisi gives the mail as typed without sending it, so the name can be checked without the
    // server.
    const QString envoye = b.panneau->MailSaisi().NomProjet;
    // room left for the exchange file's extension, cut after a whole letter
    EXPECT_LE((envoye + QStringLiteral(".qm3d")).toUtf8().size(), 255);
    // The five bytes of ".qm3d" leave 250 for the name. A total of 253 to 255 passes: up to two
    // bytes may stay unused when the next letter does not fit whole.
    EXPECT_GT((envoye + QStringLiteral(".qm3d")).toUtf8().size(), 255 - 3);
    // The replaced characters are those of any file name; beyond that the name is only shortened
    // at its end.
    EXPECT_TRUE(NomFichierValide(nom).startsWith(envoye));
    // a short name goes whole
    b.projet->SetNomProjet(QStringLiteral("Tour B/2"));
    EXPECT_EQ(b.panneau->MailSaisi().NomProjet, QStringLiteral("Tour B_2"));
}

TEST(PanneauPartageMail, EveryFailedCallIsAnErrorAndTheUserMaySendAgain)
{
    // The rows cover an answer that says no, an error status, a body that is not the expected
    // JSON, and no answer at all. The 500 row carries a true result on purpose: the status must
    // outweigh the body.
    struct Cas
    {
        const char* nom;
        ReponseHttpLocale reponse;
        bool portFerme = false;
    } cas[] = {
        {"answer false", {200, "{\"result\":[false]}"}},
        {"HTTP 500", {500, "{\"result\":[true]}"}},
        {"not the answer", {200, "OK"}},
        {"dropped", [] {
             // Built in a small function because the flag is set by its name, the other fields
             // keeping their defaults.
             ReponseHttpLocale r;
             r.fermeSansReponse = true;
             return r;
         }()},
        {"closed port", {200, "{\"result\":[true]}"}, true},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        Banc b;
        b.reponse = c.reponse;
        // Nothing listens on this port, so the call fails while connecting and the good answer of
        // this row is never served.
        if (c.portFerme)
            b.services.mailBase = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(PortFerme()));
        b.Remplit();
        QSignalSpy fin(b.panneau, &TPanneauPartageMail::EnvoiTermine);
        b.panneau->btEnvoyerMailClick();
        ASSERT_TRUE(Attend([&] { return fin.size() == 1; }));
        EXPECT_FALSE(fin.at(0).at(0).toBool());
        // One failure gives one message, with the same general text whatever the cause.
        ASSERT_EQ(b.dlg.Demandes().size(), 1);
        EXPECT_EQ(b.dlg.Demandes().at(0).type, TTypeMessage::Erreur);
        EXPECT_EQ(b.dlg.Demandes().at(0).texte, "échec de l'envoi");
        EXPECT_TRUE(b.panneau->btEnvoyerMail()->isEnabled());
        EXPECT_EQ(b.panneau->edMailNom()->text(), "Dupré");
    }
}

TEST(PanneauPartageMail, AProjectThatCannotBeSavedOrNoServiceSendsNothing)
{
    {
        SCOPED_TRACE("the project file cannot be written");
        Banc b;
        // The older file stays whole and would otherwise go out as if it were the project.
        {
            // With this file in place, a Send that ignored the failed save would find something to
            // attach, and the test would see the request.
            QFile f(b.Fichier());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("ancien");
        }
        b.Remplit();
        {
            // The project does not fit in 50 bytes, so its save fails. The limit covers the click
            // alone.
            FileSizeLimit disquePlein(50);
            b.panneau->btEnvoyerMailClick();
        }
        // The event loop runs for a moment before the checks, so a request sent by mistake has
        // time to reach the server and be counted.
        QTest::qWait(50);
        EXPECT_FALSE(b.panneau->EnvoiEnCours());
        EXPECT_TRUE(b.serveur.Requetes().isEmpty());
        EXPECT_EQ(b.Textes(), QStringList{"projet non enregistré"});
        EXPECT_TRUE(b.panneau->btEnvoyerMail()->isEnabled());
        EXPECT_FALSE(b.dlg.Demandes().at(0).details.isEmpty()) << "the cause is given";
    }
    {
        SCOPED_TRACE("no service configured");
        Banc b;
        // An empty configuration, set before the panel opens, so the label must show at once and
        // the click must repeat its text in a message.
        b.services = ServicesConfig();
        b.Remplit();
        EXPECT_TRUE(b.panneau->lbMailNonConfigure()->isVisible());
        EXPECT_EQ(b.panneau->lbMailNonConfigure()->text(), "pas de service");
        b.panneau->btEnvoyerMailClick();
        QTest::qWait(50);
        EXPECT_TRUE(b.serveur.Requetes().isEmpty());
        EXPECT_EQ(b.Textes(), QStringList{"pas de service"});
        // The service is looked at before the project is saved: a click that cannot send must not
        // write the project file.
        EXPECT_FALSE(QFile::exists(b.Fichier())) << "nothing saved for nothing sent";
    }
    {
        SCOPED_TRACE("no current project");
        Banc b;
        b.Remplit();
        // The project goes away after the panel has opened. The click then ends without a request
        // and without a message.
        ProjetCourant = nullptr;
        b.panneau->btEnvoyerMailClick();
        QTest::qWait(50);
        EXPECT_TRUE(b.serveur.Requetes().isEmpty());
        EXPECT_TRUE(b.dlg.Demandes().isEmpty());
    }
}

TEST(PanneauPartageMail, ClosingDuringASendingAbandonsItAndNothingIsToldLater)
{
    // The two ways to leave differ: closing the layer keeps a panel that must be ready for another
    // sending, while deleting it leaves no object for a late reply to reach.
    for (const bool detruit : {false, true}) {
        SCOPED_TRACE(detruit ? "panel destroyed" : "layer closed");
        Banc b;
        // The server takes the request and keeps the connection open without answering, so the
        // sending stays under way until it is closed or times out.
        b.reponse.jamais = true;
        // Long enough for a loaded machine to reach the close before the timeout ends the sending.
        b.panneau->DelaiMs = 1500;
        b.Remplit();
        QSignalSpy fin(b.panneau, &TPanneauPartageMail::EnvoiTermine);
        b.panneau->btEnvoyerMailClick();
        // Waiting until the server has the request makes sure that the closing cuts a real
        // exchange, not one that has yet to start.
        ASSERT_TRUE(Attend([&] { return b.serveur.Requetes().size() == 1; }));
        ASSERT_TRUE(b.panneau->EnvoiEnCours());
        if (detruit) {
            delete b.panneau;
            // The bench must not keep a pointer to the deleted panel.
            b.panneau = nullptr;
        } else {
            // Cancel is disabled during a sending, so Escape on the layer is the way out that is
            // tried here. The panel must then drop the sending and enable its buttons again.
            QTest::keyClick(b.hote, Qt::Key_Escape);
            EXPECT_FALSE(b.hote->EstOuvert());
            EXPECT_FALSE(b.panneau->EnvoiEnCours());
            EXPECT_TRUE(b.panneau->btAnnulerMail()->isEnabled());
            EXPECT_FALSE(b.panneau->AniIndicatorMail()->isVisible());
        }
        // Longer than the timeout: an answer or a timeout would have come by now.
        QTest::qWait(2000);
        EXPECT_TRUE(b.dlg.Demandes().isEmpty());
        if (!detruit) {
            EXPECT_EQ(fin.size(), 0);
        }
        // Abandoning must also release the network side. The wait lets the server notice the
        // closing, which may come a little after the panel's own.
        EXPECT_TRUE(Attend([&] { return b.serveur.ConnexionsOuvertes() == 0; })) << "the connection is closed";
    }
}

// The service answers 307 towards another port: the project and the credentials stay here.
TEST(PanneauPartageMail, ARedirectedSendingSendsNothingElsewhereAndSaysWhy)
{
    Banc b;
    MessagesTraduits::lb_redirectionrefusee = QStringLiteral("renvoyé vers %s");
    // The second server would answer with a success. If the redirection were followed, the sending
    // would end well and this server would hold a request, so both checks below would fail.
    ServeurHttpLocal ailleurs([](const RequeteHttpRecue&) { return ReponseHttpLocale{200, "{\"result\":[true]}"}; });
    b.reponse = ReponseHttpLocale{307};
    b.reponse.entetes = {{"Location", ailleurs.Url("/mail").toEncoded()}};
    b.Remplit();
    QSignalSpy fin(b.panneau, &TPanneauPartageMail::EnvoiTermine);
    b.panneau->btEnvoyerMailClick();
    ASSERT_TRUE(Attend([&] { return fin.size() == 1; }));
    EXPECT_FALSE(fin.at(0).at(0).toBool());
    EXPECT_TRUE(ailleurs.Requetes().isEmpty());
    // One request in all: the refused redirection is not followed by a new try at the first
    // server.
    EXPECT_EQ(b.serveur.Requetes().size(), 1);
    ASSERT_EQ(b.dlg.Demandes().size(), 1);
    EXPECT_EQ(b.dlg.Demandes().at(0).type, TTypeMessage::Erreur);
    // The general failure text comes first, then the reason with the full target address in place
    // of %s.
    EXPECT_TRUE(b.dlg.Demandes().at(0).texte.startsWith("échec de l'envoi")) << b.dlg.Demandes().at(0).texte.toStdString();
    EXPECT_TRUE(b.dlg.Demandes().at(0).texte.contains("renvoyé vers " + ailleurs.Url("/mail").toString()))
        << b.dlg.Demandes().at(0).texte.toStdString();
}

// A service configured at a remote http address: refused before any connection, and the user is told
// why, with the address.
TEST(PanneauPartageMail, ARemoteHttpServiceIsRefusedBeforeConnectingAndSaysWhy)
{
    Banc b;
    MessagesTraduits::lb_adresseservicerefusee = QStringLiteral("adresse refusée %s");
    // Plain http is accepted for the loopback server of the other tests; here the same scheme with
    // a remote host must be refused.
    b.services.mailBase = QUrl(QStringLiteral("http://mail.example.org/"));
    b.Remplit();
    QSignalSpy fin(b.panneau, &TPanneauPartageMail::EnvoiTermine);
    b.panneau->btEnvoyerMailClick();
    // The refusal ends like any other failed sending, with the signal and its false argument, so
    // whoever waits for the end is not left waiting.
    ASSERT_TRUE(Attend([&] { return fin.size() == 1; }));
    EXPECT_FALSE(fin.at(0).at(0).toBool());
    EXPECT_TRUE(b.serveur.Requetes().isEmpty());
    ASSERT_EQ(b.dlg.Demandes().size(), 1);
    const TDemandeMessage& d = b.dlg.Demandes().at(0);
    EXPECT_EQ(d.type, TTypeMessage::Erreur);
    // The failure text, a blank line, then the reason. The address is shown without the final
    // slash it was configured with.
    EXPECT_EQ(d.texte, "échec de l'envoi\n\nadresse refusée http://mail.example.org") << d.texte.toStdString();
}

// A services file that could not be read says why, never "not configured".
TEST(PanneauPartageMail, AServicesFileThatCannotBeReadSaysWhy)
{
    Banc b;
    b.services = ServicesConfig();
    // The configuration has no address either, as in the case without a service, but its error
    // text must take the place of that message, both in the label and after the click.
    b.services.error = QStringLiteral("services.ini ouvert à tous : chmod 600 services.ini");
    b.Remplit();
    EXPECT_TRUE(b.panneau->lbMailNonConfigure()->isVisible());
    EXPECT_EQ(b.panneau->lbMailNonConfigure()->text(), b.services.error);
    b.panneau->btEnvoyerMailClick();
    // Leaves time for a request sent by mistake to arrive before the server's list is checked.
    QTest::qWait(50);
    EXPECT_TRUE(b.serveur.Requetes().isEmpty());
    EXPECT_EQ(b.Textes(), QStringList{b.services.error});
}

} // namespace
