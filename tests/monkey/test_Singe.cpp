// The random user on the editors: a few fixed seeds in every test run, the sequences it once found
// failing replayed as they stand, and a long run for `make monkey SECONDS=N SEED=S`.

#include "Singe.h"

#include "shell/GestesRoute.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/u_global.h"
#include "platform/NumberFormat.h"
#include "shell/NumberEdit.h"
#include "shell/TPageBase.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <memory>

namespace {

// S sequences of L actions of the seed's user, each followed by the check; stops early once
// pEncore says so.
std::function<QString(Singe&)> Aleatoire(int pSequences, int pActions, std::function<bool()> pEncore = {})
{
    auto rang = std::make_shared<int>(0);
    return [=](Singe& s) -> QString {
        const int i = (*rang)++;
        const int sequence = i / (pActions + 1);
        if (sequence >= pSequences)
            return QString();
        if (i % (pActions + 1) == pActions)
            return QStringLiteral("verifie");
        if (i % (pActions + 1) == 0 && sequence > 0 && pEncore && !pEncore())
            return QString();
        const QString a = s.Genere();
        return a.isEmpty() ? QStringLiteral("attente|10") : a;
    };
}

// The lines of a list, one after the other.
std::function<QString(Singe&)> Lignes(const QStringList& pLignes)
{
    auto rang = std::make_shared<int>(0);
    return [=](Singe&) { return *rang < pLignes.size() ? pLignes[(*rang)++] : QString(); };
}

QString Journal(const QString& nom)
{
    return QDir::current().filePath(QStringLiteral("singe-%1.txt").arg(nom));
}

// Plays a seed; a failure names the seed and gives the lines to replay.
ResultatSinge JoueGraine(std::uint64_t graine, int sequences, int actions, std::function<bool()> encore = {})
{
    const QString journal = Journal(QString::number(graine));
    const ResultatSinge r = JoueLignes(graine, Aleatoire(sequences, actions, std::move(encore)), journal);
    if (r.echecs.isEmpty()) {
        QFile::remove(journal);
        return r;
    }
    QFile f(journal);
    const QString lignes = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    ADD_FAILURE() << "seed " << graine << ":\n"
                  << r.echecs.join(QLatin1Char('\n')).toStdString() << "\nthe actions to replay (QUILMO_MONKEY_REPLAY="
                  << journal.toStdString() << "):\n"
                  << lignes.toStdString();
    return r;
}

} // namespace

TEST(Singe, FixedSeedsKeepTheProjectSavedReadBackAndInItsRules)
{
    int lignes = 0, actions = 0;
    for (std::uint64_t graine : {1u, 2u, 3u}) {
        const ResultatSinge r = JoueGraine(graine, 2, 25);
        lignes += r.actions + r.sautees;
        actions += r.actions;
    }
    EXPECT_GE(lignes, 150);
    // A line is drawn from what the window offers: most of them play.
    EXPECT_GE(actions, lignes * 3 / 4);
}

// The check of the fields shown: a value stored behind the page's back, as a fault would leave it,
// is named with the page, the field, the text shown and the stored value; a text the field refused
// and marks, or a stored value shown with its own decimals, is not.
TEST(Singe, FieldCheckNamesATextShownThatIsNotTheStoredValue)
{
    FenetreDemarree f;
    ASSERT_TRUE(f.Demarre());
    TfrmPrincipale& w = *f.W;
    TProjet* exemple = OuvreExemple(w);
    ASSERT_NE(exemple, nullptr);
    TLocal* plateau = LocalNomme(exemple, QStringLiteral("Plateau de bureaux"));
    ASSERT_NE(plateau, nullptr);
    BatimentCourant = plateau->Pere();
    LocalCourant = plateau;
    w.AfficheForm(7, false);
    EXPECT_EQ(VerifieChampsAffiches(w), QStringList());

    const double debit = plateau->DebitSoufflage_Native();
    plateau->SetDebitSoufflage_Native(debit + 100);
    EXPECT_EQ(VerifieChampsAffiches(w),
              QStringList(QStringLiteral("page 7: field edDebitSoufflage shows \"%1\", unmarked, but the stored value is \"%2\"")
                              .arg(FormatFixed(debit, 0), FormatFixed(debit + 100, 0))));
    plateau->SetDebitSoufflage_Native(debit);

    auto tape = [&](const char* champ, const QString& texte) {
        auto* e = w.Page(w.PageEnCours())->lyParent()->findChild<NumberEdit*>(QLatin1String(champ));
        ASSERT_NE(e, nullptr) << champ;
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Delete);
        QTest::keyClicks(e, texte);
    };
    // "abc" is refused and marked; "21,5" is stored and reads as the 21,50 the page would show.
    tape("edNr", QStringLiteral("abc"));
    tape("edTemperatureInterieureHiver", QStringLiteral("21,5"));
    EXPECT_EQ(plateau->TemperatureInterieureHiver_Native(), 21.5);
    EXPECT_EQ(VerifieChampsAffiches(w), QStringList());

    w.AfficheForm(2, false);
    EXPECT_EQ(VerifieChampsAffiches(w), QStringList());
    const double hauteur = exemple->ConfortHauteur_Native();
    exemple->SetConfortHauteur_Native(hauteur + 0.5);
    const QStringList echecs = VerifieChampsAffiches(w);
    ASSERT_EQ(echecs.size(), 1) << echecs.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(echecs[0].startsWith(QStringLiteral("page 2: field edConfortHauteur shows \"%1\"").arg(FormatFixed(hauteur, 2))))
        << echecs[0].toStdString();
    exemple->SetConfortHauteur_Native(hauteur);
}

// What a seed once found, replayed line for line; each ends with the check.
struct CasFixe
{
    const char* nom;
    QStringList lignes;
};

TEST(Singe, SequencesOnceFoundFailingNowPass)
{
    const CasFixe cas[] = {
        // Seed 2: a terminal deleted from the tree's menu while page 8 is shown, "Oui", then the
        // mouse over the top view, whose selection frame stood for a freed drawing object.
        {"delete-from-the-tree-then-move",
         {"clic|rbPos7#0", "clic|Image15#0", "touche|Right|", "retour", "menu|38", "clic|lbSupprimerTerminal#0",
          "touche|Up|", "clic|btSupprimerOui#0", "survol|lyDessus#0|123|175", "verifie"}},
        // Seeds 5357, 9229 and 20024: a room deleted from its page 14, or a building from the tree's
        // menu, "Oui", the way back to page 14 and "select all", which wrote into the freed terminals.
        // The way back now passes over the deleted room's pages: each row first goes to a page 14 and
        // to the project's page (which makes a room current), so that the way back leads to that
        // page 14 of a room still there; were the deleted room's pages not passed over, it would
        // lead to the deleted room's page 14 and "select all" there.
        {"seed-5357-room-deleted-then-back-and-select-all",
         {"arbre|26", "arbre|1", "arbre|43", "clic|lbSaisieDesTerminauxInfo#0", "clic|btOptionsDesTerminaux#0",
          "clic|imgSupprimer#0", "clic|btSupprimerOui#0", "retour", "retour", "clic|cbSelectionnerTous#0", "verifie"}},
        {"seed-9229-building-deleted-then-back-and-select-all",
         {"arbre|43", "arbre|1", "menu|26", "arbre|40", "menu|3", "clic|lbSupprimerBatiment#0", "clic|btSupprimerOui#0",
          "retour", "retour", "clic|lbSelectionnerTous#0", "verifie"}},
        {"seed-20024-building-deleted-then-back-and-select-all",
         {"arbre|43", "arbre|1", "arbre|25", "touche|Down|", "clic|lbSaisieDesTerminauxInfo#0", "menu|3",
          "clic|lbSupprimerBatiment#0", "clic|btSupprimerOui#0", "retour", "retour", "clic|lbSelectionnerTous#0",
          "verifie"}},
    };
    for (const CasFixe& c : cas) {
        // Every line plays: a row whose control is not there no longer shows what it guards.
        const ResultatSinge r = JoueLignes(0, Lignes(c.lignes), Journal(QString::fromLatin1(c.nom)), LigneInjouable::Echec);
        EXPECT_TRUE(r.echecs.isEmpty()) << c.nom << ": " << r.echecs.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(r.actions, c.lignes.size() - c.lignes.count(QStringLiteral("verifie"))) << c.nom << ": lines played";
        QFile::remove(Journal(QString::fromLatin1(c.nom)));
    }
}

// A fixed row stops at a line naming what is not there and says where it was; the random user's
// lines are skipped.
TEST(Singe, AFixedRowFailsAtALineItCannotPlay)
{
    const QStringList lignes = {"attente|10", "clic|lbSelectionnerTous#0", "attente|10", "verifie"};
    const ResultatSinge strict = JoueLignes(0, Lignes(lignes), Journal(QStringLiteral("injouable")), LigneInjouable::Echec);
    ASSERT_EQ(strict.echecs.size(), 1) << strict.echecs.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(strict.echecs[0],
              QStringLiteral("line 2 \"clic|lbSelectionnerTous#0\" cannot be played on page 7: what it names is not there"));
    EXPECT_EQ(strict.actions, 1);
    const ResultatSinge passe = JoueLignes(0, Lignes(lignes), Journal(QStringLiteral("injouable")));
    EXPECT_TRUE(passe.echecs.isEmpty()) << passe.echecs.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(passe.actions, 2);
    EXPECT_EQ(passe.sautees, 1);

    // The tree's menu on the project's row, which has no actions: the row is clicked, but no menu
    // opens, so the line is not played.
    const QStringList menu = {"menu|0", "verifie"};
    const ResultatSinge sansMenu = JoueLignes(0, Lignes(menu), Journal(QStringLiteral("injouable")), LigneInjouable::Echec);
    ASSERT_EQ(sansMenu.echecs.size(), 1) << sansMenu.echecs.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(sansMenu.echecs[0], QStringLiteral("line 1 \"menu|0\" cannot be played on page 7: what it names is not there"));
    EXPECT_EQ(sansMenu.actions, 0);
    QFile::remove(Journal(QStringLiteral("injouable")));
}

// make monkey SECONDS=N SEED=S: seeds S, S+1... until N seconds have passed.
TEST(Singe, Longue)
{
    const int secondes = qEnvironmentVariableIntValue("QUILMO_MONKEY_SECONDS");
    if (secondes <= 0)
        GTEST_SKIP() << "QUILMO_MONKEY_SECONDS not set";
    std::uint64_t graine = qEnvironmentVariable("QUILMO_MONKEY_SEED", QStringLiteral("1")).toULongLong();
    QElapsedTimer t;
    t.start();
    const auto encore = [&] { return t.elapsed() < secondes * 1000LL; };
    long long actions = 0;
    int graines = 0;
    QMap<QString, int> repartition;
    while (encore() && !::testing::Test::HasFailure()) {
        const ResultatSinge r = JoueGraine(graine, 5, 40, encore);
        std::cout << "seed " << graine << ": " << r.actions << " actions (" << r.sautees << " lines skipped)" << std::endl;
        actions += r.actions;
        for (auto it = r.repartition.begin(); it != r.repartition.end(); ++it)
            repartition[it.key()] += it.value();
        ++graines;
        ++graine;
    }
    const long long secondesJouees = std::max<long long>(1, t.elapsed() / 1000);
    std::cout << "monkey: " << actions << " actions in " << graines << " seeds, " << secondesJouees << " s ("
              << actions * 60 / secondesJouees << " a minute)"
              << (::testing::Test::HasFailure() ? ", FAILED" : ", clean") << std::endl;
    // Where they were played: each page of the random user, the tree, the pages it passes through.
    long long total = 0;
    for (int n : repartition)
        total += n;
    for (auto it = repartition.begin(); it != repartition.end(); ++it)
        std::cout << "  " << it.key().toStdString() << ": " << it.value() << " (" << (total ? 100 * it.value() / total : 0)
                  << " %)" << std::endl;
}

// QUILMO_MONKEY_REPLAY=FILE: the lines of a journal played again.
TEST(Singe, Rejoue)
{
    const QString fichier = qEnvironmentVariable("QUILMO_MONKEY_REPLAY");
    if (fichier.isEmpty())
        GTEST_SKIP() << "QUILMO_MONKEY_REPLAY not set";
    QFile f(fichier);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << fichier.toStdString();
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lignes.isEmpty() || lignes.last() != QLatin1String("verifie"))
        lignes << QStringLiteral("verifie");
    const ResultatSinge r = JoueLignes(0, Lignes(lignes), Journal(QStringLiteral("rejoue")));
    EXPECT_TRUE(r.echecs.isEmpty()) << r.echecs.join(QLatin1Char('\n')).toStdString();
}
