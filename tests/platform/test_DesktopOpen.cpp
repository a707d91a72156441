// The desktop opener against an xdg-open of our own on PATH: its end is the verdict, not its start;
// one still running after the wait has handed over; the caller never waits, and no opener is left a
// zombie.

#include "common/TestEnv.h"
#include "platform/DesktopOpen.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <optional>

#include <signal.h>

namespace
{

// Gone for good: a zombie still answers kill(pid, 0).
bool OuvreurDisparu(pid_t pid)
{
    return ::kill(pid, 0) == -1 && errno == ESRCH;
}

class DesktopOpenTest : public ::testing::Test
{
protected:
    // An opener doing `corps`, alone on PATH with the shell's tools; it notes its pid and arguments.
    void Ouvreur(const QByteArray& corps)
    {
        QFile f(dossier.filePath(QStringLiteral("xdg-open")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\necho $$ > '" + dossier.filePath(QStringLiteral("pid")).toUtf8() + "'\nprintf '%s\\n' \"$@\" > '" +
                dossier.filePath(QStringLiteral("arguments")).toUtf8() + "'\n" + corps + "\n");
        f.close();
        ASSERT_TRUE(f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    QByteArray Note(const char* nom) const
    {
        QFile f(dossier.filePath(QString::fromLatin1(nom)));
        return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
    }

    QTemporaryDir dossier;
    ScopedEnv path{"PATH", dossier.path().toUtf8() + ":/usr/bin:/bin"};
};

TEST_F(DesktopOpenTest, TheOpenersEndIsTheVerdictAndOneStillRunningHasHandedOver)
{
    using O = DesktopOpenOutcome;
    const struct
    {
        const char* nom;
        const char* corps;
        bool verdict;
        O issue; // for the caller that tells a running opener from one that ended well
    } cas[] = {
        {"ends well", "exit 0", true, O::Done},
        {"finds no program (exit 3)", "exit 3", false, O::Failed},
        {"is killed", "kill -KILL $$", false, O::Failed},
        {"still runs after the wait", "sleep 1; exit 3", true, O::StillRunning},
        {"still runs after the wait, then ends well", "sleep 0.6; exit 0", true, O::StillRunning},
    };
    for (const auto& c : cas) {
        for (const bool avecIssue : {false, true}) {
            Ouvreur(c.corps);
            QObject contexte;
            std::optional<bool> verdict;
            std::optional<O> issue;
            int appels = 0;
            const QUrl url = QUrl::fromLocalFile(QStringLiteral("/tmp/rapport d'été.pdf"));
            if (avecIssue)
                OpenWithDesktopOutcome(url, &contexte, [&](O o) { issue = o, ++appels; }, 300);
            else
                OpenWithDesktop(url, &contexte, [&](bool ok) { verdict = ok, ++appels; }, 300);
            EXPECT_EQ(appels, 0) << c.nom << ": the caller never waits for the opener";
            ASSERT_TRUE(QTest::qWaitFor([&] { return appels > 0; }, 5000)) << c.nom;
            if (avecIssue)
                EXPECT_EQ(*issue, c.issue) << c.nom;
            else
                EXPECT_EQ(*verdict, c.verdict) << c.nom;
            EXPECT_EQ(QString::fromUtf8(Note("arguments")), QStringLiteral("/tmp/rapport d'été.pdf")) << c.nom;
            const pid_t pid = Note("pid").toInt();
            ASSERT_GT(pid, 0) << c.nom;
            EXPECT_TRUE(QTest::qWaitFor([pid] { return OuvreurDisparu(pid); }, 5000)) << c.nom << ": left a zombie";
            QTest::qWait(50);
            EXPECT_EQ(appels, 1) << c.nom << ": one verdict only, a late end says nothing more";
        }
    }
}

TEST_F(DesktopOpenTest, NoOpenerOnThisMachineIsAFailure)
{
    ScopedEnv vide("PATH", dossier.path().toUtf8());
    QObject contexte;
    std::optional<bool> verdict;
    OpenWithDesktop(QUrl(QStringLiteral("https://cad.example.org/")), &contexte, [&verdict](bool ok) { verdict = ok; }, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict.has_value(); }, 5000));
    EXPECT_FALSE(*verdict);
}

TEST_F(DesktopOpenTest, AnAddressReachesTheOpenerEncodedInOneArgument)
{
    Ouvreur("exit 0");
    QObject contexte;
    std::optional<bool> verdict;
    OpenWithDesktop(QUrl(QStringLiteral("https://cad.example.org/bibliothèque CAO")), &contexte,
                    [&verdict](bool ok) { verdict = ok; }, 300);
    ASSERT_TRUE(QTest::qWaitFor([&] { return verdict.has_value(); }, 5000));
    EXPECT_TRUE(*verdict);
    EXPECT_EQ(Note("arguments"), "https://cad.example.org/biblioth%C3%A8que%20CAO");
}

// The page that asked is gone before the opener ends: nobody is told, and the opener is still reaped.
TEST_F(DesktopOpenTest, AVerdictForACallerThatIsGoneIsDropped)
{
    Ouvreur("sleep 0.2; exit 3");
    auto contexte = std::make_unique<QObject>();
    bool appele = false;
    OpenWithDesktop(QUrl::fromLocalFile(dossier.path()), contexte.get(), [&appele](bool) { appele = true; }, 2000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return Note("pid").toInt() > 0; }, 5000));
    contexte.reset();
    const pid_t pid = Note("pid").toInt();
    EXPECT_TRUE(QTest::qWaitFor([pid] { return OuvreurDisparu(pid); }, 5000));
    QTest::qWait(50);
    EXPECT_FALSE(appele);
}

// A test's replacement answers at once and nothing starts.
TEST_F(DesktopOpenTest, AReplacementAnswersAtOnceAndNothingStarts)
{
    Ouvreur("exit 0");
    QList<QUrl> demandes;
    ReplaceDesktopOpener([&demandes](const QUrl& u) {
        demandes << u;
        return false;
    });
    QObject contexte;
    std::optional<bool> verdict;
    const QUrl dossierUrl = QUrl::fromLocalFile(dossier.path());
    OpenWithDesktop(dossierUrl, &contexte, [&verdict](bool ok) { verdict = ok; });
    ReplaceDesktopOpener(nullptr);
    ASSERT_TRUE(verdict.has_value());
    EXPECT_FALSE(*verdict);
    EXPECT_EQ(demandes, QList<QUrl>{dossierUrl});
    QTest::qWait(100);
    EXPECT_TRUE(Note("pid").isEmpty()) << "the desktop's opener ran";
}

} // namespace
