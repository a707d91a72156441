/*
 * Runs one file transfer in a small panel with two layers over the same area, one for the transfer
 * and one for its successful end. InitialisationDownload must come before FormShow, which already
 * writes the destination into the final text; DownloadFichier comes last and hands the request to
 * HttpClient. From then on the transfer's signals drive the panel: Progress moves the bar, and Fin
 * picks the final layer or the failure text. SetCanClose links the panel to its owner: closing is
 * refused at the start and allowed again on failure, on cancel or when the user chooses "Later".
 */
#include "shell/TfrmDownload.h"

#include "model/MessagesTraduits.h"
#include "platform/HttpClient.h"
#include "platform/NumberFormat.h"
#include "shell/CouleursQuilmo.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
// An installer is tens of megabytes; anything past this is not ours.
constexpr qint64 TailleMaxInstallateur = 1024LL * 1024 * 1024;
constexpr int DelaiSansOctetMs = 30000;
constexpr int LargeurPanneau = 420;
// The first height and also the minimum: AjusteHauteur lets the panel grow past it but never
// shrink below it.
constexpr int HauteurPanneau = 150;
} // namespace

TfrmDownload::TfrmDownload(QWidget* parent) : QWidget(parent), FClient(new HttpClient(this))
{
    setObjectName(QStringLiteral("frmDownload"));
    setFixedSize(LargeurPanneau, HauteurPanneau);
    // Created before the two layers so that it lies under them: Qt stacks later children above
    // earlier ones.
    FrectFond = new QWidget(this);
    FrectFond->setObjectName(QStringLiteral("rectFond"));
    FrectFond->setGeometry(rect());
    FrectFond->setStyleSheet(QStringLiteral("#rectFond { background: %1; border-radius: 6px; }")
                                 .arg(CouleursQuilmo::Fond.name()));

    FlyDownload = new QWidget(this);
    FlyDownload->setObjectName(QStringLiteral("lyDownload"));
    FlyDownload->setGeometry(rect());
    auto* l = new QVBoxLayout(FlyDownload);
    FlbStatus = new QLabel(FlyDownload);
    FlbStatus->setObjectName(QStringLiteral("lbStatus"));
    // What happened, whole in every language: over two lines where one is not enough.
    FlbStatus->setWordWrap(true);
    FProgressBar = new QProgressBar(FlyDownload);
    FProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    FProgressBar->setTextVisible(false);
    FbtAnnuler = new QPushButton(FlyDownload);
    FbtAnnuler->setObjectName(QStringLiteral("btAnnuler"));
    l->addWidget(FlbStatus);
    l->addWidget(FProgressBar);
    l->addWidget(FbtAnnuler, 0, Qt::AlignRight);

    FlyTermine = new QWidget(this);
    FlyTermine->setObjectName(QStringLiteral("lyTermine"));
    FlyTermine->setGeometry(rect());
    auto* lt = new QVBoxLayout(FlyTermine);
    FlbTermine = new QLabel(QStringLiteral("Téléchargement terminé"), FlyTermine);
    FlbTermine->setObjectName(QStringLiteral("lbTermine"));
    // Where the installer was saved, as text: never markup.
    FlbFichier = new QLabel(FlyTermine);
    FlbFichier->setObjectName(QStringLiteral("lbFichier"));
    FlbFichier->setTextFormat(Qt::PlainText);
    FlbFichier->setWordWrap(true);
    FButton2 = new QPushButton(QStringLiteral("Lancer l'installation de la mise-à-jour"), FlyTermine);
    FButton2->setObjectName(QStringLiteral("Button2"));
    FbtPlusTard = new QPushButton(FlyTermine);
    FbtPlusTard->setObjectName(QStringLiteral("btPlusTard"));
    lt->addWidget(FlbTermine);
    lt->addWidget(FlbFichier);
    auto* boutons = new QHBoxLayout();
    boutons->addWidget(FButton2, 1);
    boutons->addWidget(FbtPlusTard);
    lt->addLayout(boutons);
    FlyTermine->hide();

    connect(FbtAnnuler, &QPushButton::clicked, this, &TfrmDownload::AnnulerTelechargementClick);
    connect(FButton2, &QPushButton::clicked, this, &TfrmDownload::LancerInstallationClick);
    connect(FbtPlusTard, &QPushButton::clicked, this, &TfrmDownload::PlusTardClick);
}

// FTransfert is a QPointer: once a finished transfer has been deleted it reads null, and deleting
// null does nothing.
TfrmDownload::~TfrmDownload()
{
    // Closing the program mid-transfer: the transfer goes with us and leaves no file.
    delete FTransfert;
}

// Starts nothing. A total of 0 means that the size is not known yet, which AfficheProgression
// turns into a busy bar.
void TfrmDownload::InitialisationDownload(const QString& pUrlFichierATelecharger, const QString& pDestination)
{
    FEnCoursDeTelechargement = false;
    FTelechargementAnnule = false;
    FDestination = pDestination;
    FTailleTotale = 0;
    FTailleEnCours = 0;
    FUrlFichierATelecharger = pUrlFichierATelecharger;
}

// The button has two jobs, and the Tag property says which: 1 cancels the transfer, 2 closes the
// panel. The click handler reads the Tag because the caption changes with the language.
void TfrmDownload::EtatBouton(bool annuler)
{
    FbtAnnuler->setText(annuler ? MessagesTraduits::lb_annuler : MessagesTraduits::lb_fermer);
    FbtAnnuler->setProperty("Tag", annuler ? 1 : 2);
}

void TfrmDownload::FormShow()
{
    // Equal bounds make Qt draw a busy bar. The bar must also be shown again, since
    // ArreteProgression hid it if an earlier transfer failed or was cancelled.
    FProgressBar->setRange(0, 0);
    FProgressBar->setValue(0);
    FProgressBar->show();
    FlyDownload->show();
    FlyTermine->hide();
    FlbStatus->setText(MessagesTraduits::lb_telechargementenattente);
    EtatBouton(false);
    // Whole in the tool tip too: a long home folder's path may not fit the panel.
    FlbFichier->setText(Format(MessagesTraduits::lb_installateurtelecharge, {QDir::toNativeSeparators(FDestination)}));
    FlbFichier->setToolTip(FlbFichier->text());
    FbtPlusTard->setText(MessagesTraduits::lb_plustard);
    // Measured while the final layer is still hidden, so that the panel already has the height its
    // text needs when the transfer ends.
    AjusteHauteur();
}

void TfrmDownload::MontreOuvertureEnCours()
{
    FlbFichier->setText(MessagesTraduits::lb_dossierouvertureencours + QLatin1Char('\n') +
                        Format(MessagesTraduits::lb_installateurenregistre, {QDir::toNativeSeparators(FDestination)}));
    FlbFichier->setToolTip(FlbFichier->text());
    AjusteHauteur();
}

void TfrmDownload::AjusteHauteur()
{
    QLayout* l = FlyTermine->layout();
    // Makes the layout take in the text just set before it is measured. The wrapped labels need
    // more height at a fixed width, hence heightForWidth where the layout supports it.
    l->activate();
    const int hauteur = qMax(HauteurPanneau, l->hasHeightForWidth() ? l->heightForWidth(LargeurPanneau)
                                                                      : l->sizeHint().height());
    if (hauteur == height())
        return;
    // Grown or shrunk about its centre, where the overlay placed it.
    const QPoint centre = geometry().center();
    // The three layers follow through resizeEvent. Growing from 150 to 200 pixels raises the top
    // edge by about 25, as half the new height is taken off the old centre.
    setFixedSize(LargeurPanneau, hauteur);
    if (parentWidget())
        move(centre.x() - LargeurPanneau / 2, centre.y() - hauteur / 2);
}

void TfrmDownload::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // No layout of the panel holds these layers, so they are stretched by hand. The null test
    // covers a resize that comes before they are created.
    for (QWidget* w : {FrectFond, FlyDownload, FlyTermine})
        if (w)
            w->setGeometry(rect());
}

void TfrmDownload::DownloadFichier()
{
    FlbStatus->setText(MessagesTraduits::lb_telechargementencours);
    EtatBouton(true);
    HttpRequest req;
    req.url = QUrl(FUrlFichierATelecharger);
    req.destination = FDestination;
    req.maxBytes = TailleMaxInstallateur;
    req.timeoutMs = DelaiSansOctetMs;
    FTransfert = FClient->Start(req);
    FEnCoursDeTelechargement = true;
    if (SetCanClose)
        SetCanClose(false);
    AfficheProgression(0);
    connect(FTransfert, &HttpTransfer::Progress, this, [this](qint64 recu, qint64 total) {
        // A negative total, for a size the server did not give, becomes 0 and keeps the bar busy.
        FTailleTotale = qMax<qint64>(total, 0);
        FTailleEnCours = recu;
        AfficheProgression(recu);
    });
    connect(FTransfert, &HttpTransfer::Finished, this, &TfrmDownload::Fin);
}

void TfrmDownload::AfficheProgression(qint64 pPosition)
{
    // The bar counts kilobytes: an int holds any installer's size that way.
    FProgressBar->setRange(0, int(FTailleTotale / 1024));
    // For 50 MiB, 52,428,800 bytes give a range of 0 to 51,200. Even the 1 GiB limit gives
    // 1,048,576, far within an int.
    FProgressBar->setValue(int(pPosition / 1024));
}

void TfrmDownload::ArreteProgression()
{
    // Without a known size the bar is Qt's busy bar, which would run on after the transfer.
    FProgressBar->setRange(0, 1);
    FProgressBar->setValue(0);
    FProgressBar->hide();
}

// Success leaves closing refused, so that the user must first choose between installing and
// "Later". Failure gives closing back and turns the button into "Close".
void TfrmDownload::Fin(const HttpReply& r)
{
    // Not deleted at once, because this slot runs inside the transfer's own signal.
    FTransfert->deleteLater();
    FEnCoursDeTelechargement = false;
    if (r.Ok()) {
        // The window stays open until the user installs or puts it off ("Later").
        FTailleEnCours = FTailleTotale = r.bytes;
        // With both sizes set to the bytes received, the bar ends full even when no total was
        // announced.
        AfficheProgression(FTailleTotale);
        FlyDownload->hide();
        FlyTermine->show();
        Q_EMIT TransfertTermine(true);
        return;
    }
    if (SetCanClose)
        SetCanClose(true);
    ArreteProgression();
    // Nothing half-written stays: the transfer kept its temporary file to itself.
    FlbStatus->setText(MessagesTraduits::lb_telechargementechoue);
    EtatBouton(false);
    Q_EMIT TransfertTermine(false);
}

void TfrmDownload::AnnulerTelechargementClick()
{
    // One handler for both jobs of the button. Cancelling sets the Tag to 2 through EtatBouton, so
    // a second click falls through to the closing request.
    if (FbtAnnuler->property("Tag").toInt() == 1) {
        if (FTransfert)
            FTransfert->Abort();
        FEnCoursDeTelechargement = false;
        FTelechargementAnnule = false;
        ArreteProgression();
        FlbStatus->setText(MessagesTraduits::lb_telechargementannule);
        EtatBouton(false);
        if (SetCanClose)
            SetCanClose(true);
        Q_EMIT TransfertTermine(false);
        return;
    }
    Q_EMIT FermetureDemandee();
}

void TfrmDownload::PlusTardClick()
{
    // The installer stays where it is, for a later start by hand.
    if (SetCanClose)
        SetCanClose(true);
    Q_EMIT FermetureDemandee();
}

void TfrmDownload::LancerInstallationClick()
{
    // The file may have been moved or deleted while the panel waited; then nothing is launched and
    // the panel stays as it is.
    if (!QFile::exists(FDestination))
        return;
    if (LanceInstallation)
        LanceInstallation(FDestination);
}
