// The example project's report in each of the 17 languages, with the shipped tables: no message id
// left on a page. The 3D pictures are left out: the pages around them carry the texts.
#include "RapportFixture.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "platform/PdfCm.h"
#include "platform/XmlDocument.h"
#include "reports/AjustementRapport.h"
#include "reports/ReportDrivers.h"
#include "translation/VerificationTables.h"

#include <gtest/gtest.h>

namespace
{

struct DefautsRapport
{
    QStringList ids;      // message ids left in a text
    QStringList reduits;  // texts the drawing layer shrank to hold on their line
    QStringList sections; // sections that failed
};

// What the report of the example project shows wrong in the language of `env`, one line each.
DefautsRapport DefautsDuRapport(RapportEnv& env, const QString& langue)
{
    auto projet = std::make_unique<TProjet>(nullptr);
    XmlDocument doc;
    DefautsRapport defauts;
    if (!doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d"))) {
        defauts.sections << QStringLiteral("the example project does not read");
        return defauts;
    }
    projet->ReadXml(doc.FindRoot("projetquilmo_2"), true);

    SetTemoinTexte([&](const QString& texte, double demandee, double tracee) {
        const QString vu = QString(texte).replace(u'\n', u' ').replace(u'\r', u' ');
        for (const QString& id : IdsDeMessagesRestes(texte))
            defauts.ids << QStringLiteral("%1;%2 left in \"%3\"").arg(langue, id, vu);
        if (tracee < demandee)
            defauts.reduits << QStringLiteral("%1;shrunk from %2 to %3 pt: \"%4\"").arg(langue).arg(demandee).arg(tracee, 0, 'f', 1).arg(vu);
    });
    QList<TInfoSommaireLocal> infos;
    infos.reserve(64);
    int compteur = 1;
    int piece = 0;
    auto verifie = [&](const TResultatSection& r) {
        if (!r.Ok())
            defauts.sections << QStringLiteral("%1;a section failed: %2").arg(langue, r.Erreur);
        else if (!r.NomFichier.isEmpty())
            GardePourInspection(r.NomFichier, QStringLiteral("langues_%1_%2.pdf").arg(langue).arg(++piece, 2, 10, QChar(u'0')));
    };
    for (TBatiment* b : projet->ListeBatiments()) {
        infos.append({0, b, nullptr});
        for (TLocal* l : b->ListeLocaux()) {
            infos.append({compteur, nullptr, l});
            verifie(PrintLocalTms(env.DossierPieces(), *l, compteur, QString()));
            ++compteur;
            verifie(PrintUniteLocalTMS(env.DossierPieces(), *l, compteur));
        }
    }
    QList<const TInfoSommaireLocal*> liste;
    for (const TInfoSommaireLocal& i : infos)
        liste << &i;
    verifie(PrintSommaireTMS(env.DossierPieces(), *projet, liste));
    verifie(PrintProjetTMS(env.DossierPieces(), *projet));
    SetTemoinTexte({});
    defauts.ids.removeDuplicates();
    defauts.reduits.removeDuplicates();
    return defauts;
}

// One test per language: each takes a second or two, and they run side by side.
class RapportLanguesLivrees : public ::testing::TestWithParam<int>
{
protected:
    QString Code() const { return QString::fromLatin1(CodesLangues[static_cast<size_t>(GetParam())]); }
};

TEST_P(RapportLanguesLivrees, TheExampleReportShowsNoMessageId)
{
    RapportEnv env(GetParam());
    const DefautsRapport d = DefautsDuRapport(env, Code());
    EXPECT_TRUE(d.sections.isEmpty()) << d.sections.join(u'\n').toStdString();
    EXPECT_TRUE(d.ids.isEmpty()) << d.ids.size() << " ids left\n" << d.ids.join(u'\n').toStdString();
}

// The fitting check of the report (also run by `quilmo3d --verifie-ajustement`): room, family and
// positions pages with their table headers, summary and cover, every text at the size asked for.
TEST_P(RapportLanguesLivrees, TheExampleReportShrinksNoText)
{
    RapportEnv env(GetParam());
    auto projet = std::make_unique<TProjet>(nullptr);
    XmlDocument doc;
    ASSERT_TRUE(doc.LoadFromFile(QStringLiteral(QUILMO_SOURCE_DIR "examples/projet_exemple.qm3d")));
    projet->ReadXml(doc.FindRoot("projetquilmo_2"), true);
    const QStringList reduits = TextesRapportReduits(*projet, Code());
    EXPECT_TRUE(reduits.isEmpty()) << reduits.size() << " texts shrunk\n" << reduits.join(u'\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Langues, RapportLanguesLivrees, ::testing::Range(1, NbLangues + 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(CodesLangues[static_cast<size_t>(i.param)]);
                         });

} // namespace
