#include "platform/DesktopOpen.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPointer>
#include <QProcess>
#include <QSet>
#include <QTimer>

#include <memory>

namespace
{
DesktopOpener& Opener()
{
    static DesktopOpener o;
    return o;
}

// What the opener gets: a local file by its path (some handlers mistake a file address), anything
// else as an encoded address, so that no space or accent splits it.
QString ArgumentOuvreur(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString::fromLatin1(url.toEncoded());
}

// The openers still running, held from a global so that one outliving the program is not a leak.
QSet<QProcess*>& OuvreursEnCours()
{
    static auto* ouvreurs = new QSet<QProcess*>();
    return *ouvreurs;
}
} // namespace

void OpenWithDesktop(const QUrl& url, QObject* context, std::function<void(bool)> verdict, int waitMs)
{
    std::function<void(DesktopOpenOutcome)> issue;
    if (verdict)
        issue = [verdict = std::move(verdict)](DesktopOpenOutcome o) { verdict(o != DesktopOpenOutcome::Failed); };
    OpenWithDesktopOutcome(url, context, std::move(issue), waitMs);
}

void OpenWithDesktopOutcome(const QUrl& url, QObject* context, std::function<void(DesktopOpenOutcome)> verdict,
                            int waitMs)
{
    if (Opener()) {
        const bool ok = Opener()(url);
        if (verdict)
            verdict(ok ? DesktopOpenOutcome::Done : DesktopOpenOutcome::Failed);
        return;
    }
    // No parent: an opener still running when its caller or the program goes is never deleted while
    // it runs; it deletes itself when it ends, which reaps it.
    auto* process = new QProcess();
    process->setProgram(QStringLiteral("xdg-open"));
    process->setArguments({ArgumentOuvreur(url)});
    // The viewer inherits the opener's streams: a pipe of ours would break under it once we read no more.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());

    struct Attente
    {
        QPointer<QObject> contexte;
        std::function<void(DesktopOpenOutcome)> verdict;
        bool rendu = false;
    };
    auto attente = std::make_shared<Attente>();
    attente->contexte = context ? context : QCoreApplication::instance();
    attente->verdict = std::move(verdict);
    auto* minuterie = new QTimer(process);
    minuterie->setSingleShot(true);
    // Once, and never from inside the process's own signals: the caller may open a dialog.
    auto rend = [attente, minuterie](DesktopOpenOutcome issue) {
        if (attente->rendu)
            return;
        attente->rendu = true;
        minuterie->stop();
        if (!attente->contexte || !attente->verdict)
            return;
        QMetaObject::invokeMethod(
            attente->contexte.data(), [attente, issue] { attente->verdict(issue); }, Qt::QueuedConnection);
    };
    QObject::connect(minuterie, &QTimer::timeout, process, [rend] { rend(DesktopOpenOutcome::StillRunning); });
    QObject::connect(process, &QProcess::finished, process, [process, rend](int code, QProcess::ExitStatus etat) {
        rend(etat == QProcess::NormalExit && code == 0 ? DesktopOpenOutcome::Done : DesktopOpenOutcome::Failed);
        OuvreursEnCours().remove(process);
        process->deleteLater();
    });
    QObject::connect(process, &QProcess::errorOccurred, process, [process, rend](QProcess::ProcessError erreur) {
        // Only a start that failed ends here; a crash also reports its end through finished.
        if (erreur != QProcess::FailedToStart)
            return;
        rend(DesktopOpenOutcome::Failed);
        OuvreursEnCours().remove(process);
        process->deleteLater();
    });
    OuvreursEnCours().insert(process);
    minuterie->start(waitMs);
    process->start();
}

void ReplaceDesktopOpener(DesktopOpener opener)
{
    Opener() = std::move(opener);
}
