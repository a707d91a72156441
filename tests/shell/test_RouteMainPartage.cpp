// The main road, continued: with the example project open, its quote file is exported from the
// header and the project is mailed to a service that the test runs on this machine.
#include "GestesRoute.h"

#include "common/ServeurHttpLocal.h"
#include "editing/TfrmOuvrir.h"
#include "model/MessagesTraduits.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "reports/ExportDevisDialogue.h"
#include "reports/TPanneauPartageMail.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "translation/TTranslation.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// A look at the panel for the eyes, when QUILMO_CAPTURES names a folder.
void Capture(QWidget& w, const QString& nom)
{
    const QString dossier = qEnvironmentVariable("QUILMO_CAPTURES");
    if (!dossier.isEmpty())
        w.grab().save(QDir(dossier).filePath(nom));
}

TEST(RouteMain, TheExampleProjectsQuoteIsExportedAndTheProjectMailed)
{
    ServeurHttpLocal serveur([](const RequeteHttpRecue&) { return ReponseHttpLocale(200, "{\"result\":[true]}"); });
    QTemporaryDir config;
    const QString ini = config.filePath("services.ini");
    {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[mail]\nurl=" + serveur.Url().toEncoded() + "\nutilisateur=route\nmotdepasse=m=d;p\n");
    }
    // It holds a password: for its owner's eyes only, or it is refused.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    ScopedEnv services("QUILMO3D_SERVICES", ini.toUtf8());
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;

    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    f.Dlg.Efface();

    // Quote: written where the user said, in Latin-1; the next dialog opens in that folder.
    QTemporaryDir sortie;
    QStringList dossiersVus;
    RemplaceChoixFichierDevis([&](QFileDialog& d) {
        dossiersVus << d.directory().absolutePath();
        return sortie.filePath("devis.xml");
    });
    Dans<TImageBouton>(w, "imgQuote")->click();
    Dans<TImageBouton>(w, "imgQuote")->click();
    RemplaceChoixFichierDevis(nullptr);
    ASSERT_EQ(dossiersVus.size(), 2);
    EXPECT_EQ(dossiersVus.at(0), QDir(f.Documents("")).absolutePath());
    EXPECT_EQ(dossiersVus.at(1), QDir(sortie.path()).absolutePath());
    QFile devis(sortie.filePath("devis.xml"));
    ASSERT_TRUE(devis.open(QIODevice::ReadOnly));
    const QByteArray xml = devis.readAll();
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"));
    EXPECT_TRUE(xml.contains("<FNomChantier>" + exemple->NomProjet().toLatin1() + "</FNomChantier>"));
    EXPECT_GE(xml.count("<FCodDevis>30000</FCodDevis>"), exemple->CombienDeTerminauxDansLeProjet());
    EXPECT_TRUE(f.Dlg.Demandes().isEmpty()) << "the example's articles are all in the demo catalogue";

    // Mail: the header button opens the panel over the overlay; Send goes to the local service.
    Dans<TImageBouton>(w, "imgExport")->click();
    TPanneauPartageMail* panneau = PanneauPartageMail();
    ASSERT_NE(panneau, nullptr);
    EXPECT_EQ(w.HoteModal()->PanneauCourant(), panneau);
    EXPECT_FALSE(panneau->lbMailNonConfigure()->isVisible());
    panneau->edMailPrenom()->setText(QStringLiteral("Zoé"));
    panneau->edMailNom()->setText(QStringLiteral("Dupré"));
    panneau->edMailAdresseMail()->setText(QStringLiteral("zoe@example.org"));
    QTest::keyClicks(panneau->edMailDestinataire(), QStringLiteral("bureau@example.org"));
    panneau->memoMailCommentaires()->setPlainText(QStringLiteral("Bonjour,\nle projet en pièce jointe."));
    // The panel speaks the language chosen, whichever the test started in.
    const int langue = SystemeCourant->CurrentLanguage();
    TranslationCourante->TranslateLesMessages(1);
    TranslationCourante->TranslateLesControls(1);
    EXPECT_EQ(panneau->btEnvoyerMail()->text(), "Envoyer");
    EXPECT_EQ(panneau->edMailDestinataire()->placeholderText(), "Adresse mail de votre (vos) destinataire(s)");
    Capture(w, "partage_mail_fr.png");
    QTest::mouseClick(panneau->btEnvoyerMail(), Qt::LeftButton);
    ASSERT_TRUE(AttendQue([&] { return !f.Dlg.Demandes().isEmpty(); }, 10000));
    EXPECT_EQ(f.Dlg.Demandes().last().texte, MessagesTraduits::lb_mailenvoyeavecsucces);
    ASSERT_EQ(serveur.Requetes().size(), 1);
    const RequeteHttpRecue& r = serveur.Requetes().at(0);
    EXPECT_EQ(r.entetes.value("authorization"), "Basic " + QByteArray("route:m=d;p").toBase64());
    const QJsonArray params = QJsonDocument::fromJson(r.corps).object().value("_parameters").toArray();
    const QJsonObject champs = params.at(0).toObject().value("fields").toObject();
    EXPECT_EQ(champs.value("Destinataire").toString(), "bureau@example.org");
    EXPECT_EQ(champs.value("PieceJointe").toString(), exemple->GUID() + ".xml");
    EXPECT_EQ(params.at(1).toInt(), SystemeCourant->CurrentLanguage());
    QFile projet(CheminFichierProjet(exemple));
    ASSERT_TRUE(projet.open(QIODevice::ReadOnly));
    EXPECT_EQ(QByteArray::fromBase64(params.at(2).toString().toLatin1()), projet.readAll());

    // In English the panel speaks English and keeps what was typed.
    TranslationCourante->TranslateLesMessages(2);
    TranslationCourante->TranslateLesControls(2);
    EXPECT_EQ(panneau->btEnvoyerMail()->text(), "Send");
    EXPECT_EQ(Dans<QLabel>(w, "lbMailSeparateur")->text(), "Separate the recipients with a semicolon (;)");
    EXPECT_EQ(panneau->edMailDestinataire()->text(), "bureau@example.org");
    Capture(w, "partage_mail_en.png");
    TranslationCourante->TranslateLesMessages(langue);
    TranslationCourante->TranslateLesControls(langue);

    QTest::mouseClick(panneau->btAnnulerMail(), Qt::LeftButton);
    EXPECT_FALSE(w.HoteModal()->EstOuvert());
    f.Dlg.Repond({mbYes});
    EXPECT_TRUE(w.close());
}

} // namespace
