#pragma once

// The installer's download, in a small panel over the main window's overlay: a progress bar and
// Cancel while it runs, then the button that saves everything, shows the installer's folder and
// ends the program, and "Later", which keeps the file and closes the panel. Until the user chooses,
// the main window cannot close. A file that did not arrive whole is never offered: the transfer
// writes under a temporary name, kept only after a 2xx answer with every announced byte.

#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>

class HttpClient;
class HttpTransfer;
class QLabel;
class QProgressBar;
class QPushButton;
struct HttpReply;

class TfrmDownload : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmDownload(QWidget* parent = nullptr);
    ~TfrmDownload() override;

    // What the main window lends: closing allowed or not, and the end of the program after the
    // final save (the download itself never touches the main window).
    std::function<void(bool)> SetCanClose;
    std::function<void(const QString& installateur)> LanceInstallation;

    void InitialisationDownload(const QString& pUrlFichierATelecharger, const QString& pDestination);
    // The panel's look when shown: waiting, "Close".
    void FormShow();
    // Starts the transfer; progress and the end arrive through the event loop.
    void DownloadFichier();
    void AnnulerTelechargementClick();
    void LancerInstallationClick();
    void PlusTardClick();
    // Install asked, and the desktop's opener still runs: the panel stays, saying so and where the
    // installer is, grown to hold the text.
    void MontreOuvertureEnCours();

    bool EnCours() const { return FEnCoursDeTelechargement; }
    qint64 TailleTotaleOctets() const { return FTailleTotale; }
    qint64 TailleEnCours() const { return FTailleEnCours; }
    QString Destination() const { return FDestination; }

Q_SIGNALS:
    // The panel asks to be closed (the overlay with it).
    void FermetureDemandee();
    // The transfer ended: whole, cancelled or failed.
    void TransfertTermine(bool complet);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The panel's height that holds the finished layout at its width, never below its first size.
    void AjusteHauteur();
    void AfficheProgression(qint64 pPosition);
    void ArreteProgression();
    void Fin(const HttpReply& r);
    void EtatBouton(bool annuler);

    bool FEnCoursDeTelechargement = false;
    bool FTelechargementAnnule = false;
    QString FUrlFichierATelecharger;
    QString FDestination;
    qint64 FTailleTotale = 0;
    qint64 FTailleEnCours = 0;

    HttpClient* FClient;
    QWidget* FrectFond = nullptr;
    QPointer<HttpTransfer> FTransfert;
    QWidget* FlyDownload = nullptr;
    QWidget* FlyTermine = nullptr;
    QLabel* FlbStatus;
    QProgressBar* FProgressBar;
    QPushButton* FbtAnnuler;
    QLabel* FlbTermine;
    QLabel* FlbFichier;
    QPushButton* FButton2;
    QPushButton* FbtPlusTard;
};
