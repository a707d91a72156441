/*
 * Runs the program's start-up in three stages and reports their errors together. InitForm works on
 * the user-interface thread: settings, pages, translations and product index. DemarreThread then
 * loads the catalogue and the selection tables on a second thread, and FinDuChargement takes over
 * on the user-interface thread to build the project tree, apply the options and open the home
 * page. Errors travel in FErreursAvantThread and in the shared TResultatChargement until
 * FinDuChargement merges them into one report.
 */
#include "shell/TfrmChargement.h"

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/MessagesTraduits.h"
#include "model/RecuperationProjets.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLignesKmat.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "shell/CouleursQuilmo.h"
#include "shell/Dialogues.h"
#include "shell/RapportChargement.h"
#include "shell/TfrmPrincipale.h"
#include "translation/TTranslation.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <exception>
#include <memory>

// ---------------------------------------------------------------------------------------------
// Spinner

TIndicateurActivite::TIndicateurActivite(QWidget* parent) : QWidget(parent), FTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("AniIndicator"));
    // 6 degrees every 16 ms make 60 ticks a turn, so a full turn takes about 960 ms.
    FTimer->setInterval(16);
    connect(FTimer, &QTimer::timeout, this, [this] {
        FAngle = (FAngle + 6) % 360;
        update();
    });
}

void TIndicateurActivite::Demarre()
{
    FTimer->start();
}

void TIndicateurActivite::Arrete()
{
    FTimer->stop();
    // paintEvent draws nothing once the timer is stopped, so this last repaint is what erases the
    // arc.
    update();
}

bool TIndicateurActivite::Actif() const
{
    return FTimer->isActive();
}

void TIndicateurActivite::paintEvent(QPaintEvent*)
{
    if (!Actif())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 8 pixels leave room for the pen, half of whose width falls outside the circle: in the 56
    // x 56 widget, d is 48 and the circle starts at (4, 4).
    const int d = qMin(width(), height()) - 8;
    const QRectF r((width() - d) / 2.0, (height() - d) / 2.0, d, d);
    p.setPen(QPen(CouleursQuilmo::AccentClair, 4));
    p.drawEllipse(r);
    p.setPen(QPen(CouleursQuilmo::Accent, 4, Qt::SolidLine, Qt::RoundCap));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise; the minus sign makes the
    // 100-degree arc turn clockwise as FAngle grows.
    p.drawArc(r, -FAngle * 16, 100 * 16);
}

// ---------------------------------------------------------------------------------------------
// Page

namespace
{
double Ms(const QElapsedTimer& t)
{
    return t.nsecsElapsed() / 1e6;
}

// A step can fail before the messages are translated, when their texts may still be empty; the
// fallback keeps such an error readable. It is decoded as UTF-8, so it may hold typographic
// quotes.
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}
} // namespace

TfrmChargement::TfrmChargement(TfrmPrincipale* principale)
    : TPageBase(QStringLiteral("frmChargement")), FPrincipale(principale)
{
    auto* l = new QVBoxLayout(lyParent());
    FlyChargement = new QWidget(lyParent());
    FlyChargement->setObjectName(QStringLiteral("lyChargement"));
    auto* lc = new QVBoxLayout(FlyChargement);
    lc->setSpacing(18);
    lc->addStretch(1);
    auto* Text1 = new QLabel(QStringLiteral("Loading..."), FlyChargement);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setAlignment(Qt::AlignCenter);
    Text1->setStyleSheet(QStringLiteral("font-size: 16pt; color: %1;").arg(CouleursQuilmo::Texte.name()));
    lc->addWidget(Text1);
    FAniIndicator = new TIndicateurActivite(FlyChargement);
    FAniIndicator->setFixedSize(56, 56);
    lc->addWidget(FAniIndicator, 0, Qt::AlignHCenter);
    lc->addStretch(1);
    l->addWidget(FlyChargement);

    // The error panel shares the page's layout with the spinner panel. It stays hidden unless
    // FinDuChargement finds an error text in the main window, and then replaces the spinner.
    FlyErreur = new QWidget(lyParent());
    FlyErreur->setObjectName(QStringLiteral("lyErreur"));
    FlyErreur->setAttribute(Qt::WA_StyledBackground);
    FlyErreur->setStyleSheet(QStringLiteral("#lyErreur { background: white; border-radius: 6px; }"));
    FlyErreur->setFixedWidth(520);
    auto* le = new QVBoxLayout(FlyErreur);
    le->setContentsMargins(24, 24, 24, 24);
    le->setSpacing(16);
    FlbErreur = new QLabel(QStringLiteral("Erreur !!!"), FlyErreur);
    FlbErreur->setObjectName(QStringLiteral("lbErreur"));
    FlbErreur->setWordWrap(true);
    FlbErreur->setStyleSheet(QStringLiteral("color: %1; font-size: 12pt;").arg(CouleursQuilmo::Invalide.name()));
    le->addWidget(FlbErreur);
    FbtQuitter = new QPushButton(QStringLiteral("Quitter"), FlyErreur);
    FbtQuitter->setObjectName(QStringLiteral("btQuitter"));
    FbtQuitter->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; "
                                             "padding: 7px 20px; }")
                                  .arg(CouleursQuilmo::Accent.name()));
    le->addWidget(FbtQuitter, 0, Qt::AlignRight);
    l->addWidget(FlyErreur, 0, Qt::AlignCenter);
    FlyErreur->hide();
    connect(FbtQuitter, &QPushButton::clicked, this, [this] { btQuitterClick(); });
}

TfrmChargement::~TfrmChargement()
{
    // The page must not go while its loader runs. The finished signal is still undelivered at this
    // point, and destroying the page drops it, so FinDuChargement is not called on a dead object.
    AttendFinChargement();
}

bool TfrmChargement::ChargementEnCours() const
{
    return FThread && FThread->isRunning();
}

// Blocks the caller until the loader ends. Called from the user-interface thread, it returns
// before FinDuChargement has run, because that hand-over still waits in the event queue: the end
// of the thread is not the end of the loading.
void TfrmChargement::AttendFinChargement()
{
    if (FThread)
        FThread->wait();
}

void TfrmChargement::InitForm()
{
    // Loading runs once; shown again, the page keeps what it shows.
    if (FLanceUneFois)
        return;
    // Set before processEvents below, which may deliver an event that shows the page again and
    // calls InitForm a second time.
    FLanceUneFois = true;
    FlyErreur->hide();
    FlyChargement->show();
    FAniIndicator->Demarre();
    // Lets the spinner be painted before the page creation that follows keeps this thread busy.
    QCoreApplication::processEvents();
    try {
        CreePagesEtTraductions();
    } catch (const std::exception& e) {
        // Shown at the hand-over with the rest of the report, never only logged.
        FErreursAvantThread << Libelle(MessagesTraduits::lb_erreurinattendue, "An unexpected error occurred.") +
                                   QStringLiteral(" ") + QString::fromLocal8Bit(e.what());
    } catch (...) {
        FErreursAvantThread << Libelle(MessagesTraduits::lb_erreurinattendue, "An unexpected error occurred.");
    }
    // Started even when the stage before it failed: the hand-over depends on the thread's finished
    // signal, and without it the errors gathered so far would not be shown.
    DemarreThread();
}

// The order matters: the session settles country and language before the steps that ask for the
// current language, and the pages exist before the translation steps. An exception skips the
// remaining steps, and InitForm records it.
void TfrmChargement::CreePagesEtTraductions()
{
    QElapsedTimer t;
    t.start();
    QCoreApplication::processEvents();
    delete DataModuleQuilmo;
    DataModuleQuilmo = new TDataModuleQuilmo();
    ChargeSession();
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("settings"), Ms(t));

    t.restart();
    FPrincipale->CreePages();
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("pages"), Ms(t));

    t.restart();
    TTranslation* tr = TranslationCourante;
    tr->LoadCsv(SystemeCourant->PathTraduction());
    // The exclusion list is reset and filled before the texts of the forms are gathered, so that
    // the two excluded names are known by then.
    tr->InitFormToNoTranslate();
    tr->AddFormToNoTranslate(QStringLiteral("frmTranslation"));
    tr->AddFormToNoTranslate(QStringLiteral("DataModuleQuilmo"));
    tr->GetTextesDesFiches();
    tr->SynchroniseControls();
    tr->TranslateLesMessages(SystemeCourant->CurrentLanguage());
    tr->TranslateLesControls(SystemeCourant->CurrentLanguage());
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("translation"), Ms(t));

    t.restart();
    delete ProduitsNextPageCourants;
    // If the constructor on the next line throws, the pointer is left null and not dangling;
    // FinDuChargement tests it before use.
    ProduitsNextPageCourants = nullptr;
    ProduitsNextPageCourants = new TProduitsNextPage(SystemeCourant->CurrentLanguage(), SystemeCourant->PathRessource());
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("product index"), Ms(t));
}

void TfrmChargement::ChargeSession()
{
    // A failed load is recorded but does not end the method: whatever document is still active is
    // read below.
    if (!DataModuleQuilmo->LoadXml())
        FErreursAvantThread << DataModuleQuilmo->Erreurs();
    if (!DataModuleQuilmo->XMLQuilmo.Active())
        return;
    pugi::xml_node racine = DataModuleQuilmo->XMLQuilmo.FindRoot("quilmo_2");
    if (racine)
        SessionCourante->ReadXml(racine);
    if (DataModuleQuilmo->SessionIllisible()) {
        // The settings stay the defaults, but no project is lost from the list: the next save would
        // write it empty over the projects' only listing.
        QFile f(GetCheminDonneesUtilisateur(QStringLiteral("session.xml")));
        // A file that cannot be opened gives empty bytes, and the recovery still runs with the
        // folders document alone.
        const QByteArray octets = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        RecupereProjets(*SessionCourante, octets, DataModuleQuilmo->XMLRepertoire.FindRoot("directories"));
        // Remembered for MontreRapport, which then explains the damage and names the copy that was
        // kept.
        FSessionRecuperee = true;
    }
    DataModuleQuilmo->XMLQuilmo.Clear();
    // Sorted after the recovery, so that recovered projects take their place in the list like the
    // others.
    SessionCourante->SortProjetsParTypeDeTri();
    SessionCourante->SettleCountryAndLanguage();
}

void TfrmChargement::DemarreThread()
{
    // Both lambdas share ownership of the result, so it lives as long as either needs it, even if
    // the page is destroyed first. The loader writes it and the hand-over reads it only after the
    // thread has finished, so no lock is needed.
    auto resultat = std::make_shared<TResultatChargement>();
    // Paths and country are copied here, so the lambda does not have to read SystemeCourant from
    // the other thread.
    const QString pathBaseTech = SystemeCourant->PathBaseTech();
    const QString pathRessource = SystemeCourant->PathRessource();
    const int pays = SystemeCourant->CurrentCountry();
    // The loader thread writes the catalogue and the two selection tables, and nothing else.
    QThread* thread = QThread::create([resultat, pathBaseTech, pathRessource, pays] {
        QElapsedTimer t;
        t.start();
        // An exception that left the thread's function would end the program, so it is turned into
        // text for the hand-over.
        try {
            // The global is set before the load, so a load that throws midway still leaves an
            // object whose LoadReport the hand-over can read.
            BaseTechCourante = new TBaseTech();
            BaseTechCourante->LoadBaseTech(pathBaseTech, pathRessource, pays, ModeExecution == 2);
            resultat->msBaseTech = Ms(t);
            t.restart();
            QString erreur;
            if (!SelectionSimpleCourante->LoadFromCsvSelectionSimple(pathRessource, &erreur))
                resultat->erreursTables << erreur;
            // Emptied so that the second table cannot report the first one's message.
            erreur.clear();
            if (!ApplicationsVentilCourantes->LoadFromCsvApplications(pathRessource, &erreur))
                resultat->erreursTables << erreur;
            resultat->msTables = Ms(t);
            // Reached only when nothing was thrown. A selection table that fails to load adds its
            // own error but does not count as an interrupted loading.
            resultat->termineNormalement = true;
        } catch (const std::exception& e) {
            resultat->erreur = QString::fromLocal8Bit(e.what());
        } catch (...) {
            resultat->erreur = QStringLiteral("?");
        }
    });
    thread->setObjectName(QStringLiteral("ChargementThread"));
    FThread = thread;
    // The hand-over runs on the user-interface thread once the loader is over.
    connect(thread, &QThread::finished, this, [this, resultat] { FinDuChargement(*resultat); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

// Runs once the loader is over. Each risky step goes through protege, so a failure becomes a line
// of the report and the later steps still run. The report is built in full before the home page
// opens, then its error text is taken again in case opening that page failed.
void TfrmChargement::FinDuChargement(const TResultatChargement& resultat)
{
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("technical base (loader thread)"), resultat.msBaseTech);
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("selection tables (loader thread)"), resultat.msTables);
    QElapsedTimer t;
    t.start();
    TRapportChargement rapport;
    const QStringList avant = FErreursAvantThread;
    // Whatever a step raises, closing comes back and the spinner stops.
    struct Fin
    {
        TfrmChargement* page;
        ~Fin()
        {
            page->FPrincipale->SetCanClose(true);
            page->FAniIndicator->Arrete();
        }
    } fin{this};

    auto protege = [&](const QString& source, const std::function<void()>& etape) {
        try {
            etape();
        } catch (const std::exception& e) {
            rapport.AjouteErreurs(source, {Libelle(MessagesTraduits::lb_erreurinattendue, "An unexpected error occurred.") +
                                           QStringLiteral(" ") + QString::fromLocal8Bit(e.what())});
        } catch (...) {
            rapport.AjouteErreurs(source, {Libelle(MessagesTraduits::lb_erreurinattendue, "An unexpected error occurred.")});
        }
    };
    const QString fichiersUtilisateur = Libelle(MessagesTraduits::lb_fichiersutilisateur, "User files");
    // The folder tree is read whatever the catalogue did: losing it would lose every project's place.
    protege(fichiersUtilisateur, [&] {
        // The folders must be in place first, since projects are hung on them; page 3 is told only
        // once both are there.
        ChargeArborescenceProjets();
        AjouteProjetsDansArborescence();
        if (TPageBase* p = FPrincipale->Page(3))
            p->ArborescenceChargee();
    });
    // Declared outside the step, so errors copied from page 19 are kept even if applying its
    // options then throws.
    QStringList options;
    protege(Libelle(MessagesTraduits::lb_tablesoptions, "Option tables"), [&] {
        if (TPageBase* p = FPrincipale->Page(19)) {
            options << p->ErreursChargement();
            p->AfficheToutesLesOptions();
            p->SaveOptionsParDefaut();
        }
    });

    // The report of every load, in one dialog.
    // Read before the messages were translated: worded now, in the user's language.
    rapport.AjouteErreurs(fichiersUtilisateur, SessionCourante ? avant + SessionCourante->UnitesHorsPlage() : avant);
    if (!resultat.termineNormalement)
        rapport.AjouteErreurs(Libelle(MessagesTraduits::lb_catalogue, "Catalogue"),
                              {Libelle(MessagesTraduits::lb_chargementinterrompu, "Loading stopped before the end.") +
                               QStringLiteral(" ") + resultat.erreur});
    if (BaseTechCourante)
        rapport.AjouteBaseTech(BaseTechCourante->LoadReport());
    rapport.AjouteErreurs(Libelle(MessagesTraduits::lb_tablesselection, "Selection tables"), resultat.erreursTables);
    if (LignesKmatCourantes)
        options = LignesKmatCourantes->Erreurs() + options;
    rapport.AjouteErreurs(Libelle(MessagesTraduits::lb_tablesoptions, "Option tables"), options);
    QStringList traductions;
    if (TranslationCourante)
        traductions << TranslationCourante->ErreursChargement();
    if (ProduitsNextPageCourants && !ProduitsNextPageCourants->ErreurChargement().isEmpty())
        traductions << ProduitsNextPageCourants->ErreurChargement();
    rapport.AjouteErreurs(Libelle(MessagesTraduits::lb_tablestraduction, "Translation tables"), traductions);
    FRapportErreurs = rapport.TexteErreurs();
    FRapportNotes = rapport.TexteNotes();
    // Notes alone are only logged: the dialog at the end opens for errors, and then adds the notes
    // to its details.
    if (rapport.ANotes())
        qInfo("%s", qPrintable(FRapportNotes));
    FPrincipale->AjouteEtapeDemarrage(QStringLiteral("hand-over"), Ms(t));

    // The fin guard does this only on return, which is too late for the home page and for whoever
    // listens to ChargementTermine. Its second pass sets the same state again.
    FPrincipale->SetCanClose(true);
    FAniIndicator->Arrete();
    // An error text in the main window stops the start here: the panel with its quit button
    // replaces the home page, and neither the update timer nor the report dialog follows.
    // ChargementTermine is still emitted, so listeners are not left waiting.
    if (!FPrincipale->Erreur.isEmpty()) {
        FlyChargement->hide();
        FlbErreur->setText(FPrincipale->Erreur);
        FlyErreur->show();
        Q_EMIT FPrincipale->ChargementTermine();
        return;
    }
    protege(Libelle(MessagesTraduits::lb_erreurinattendue, "An unexpected error occurred."), [&] {
        FPrincipale->AfficheForm(1, false);
    });
    // Taken again because opening the home page may have added an error after the first copy.
    FRapportErreurs = rapport.TexteErreurs();
    if (SessionCourante && SessionCourante->MajAuto())
        FPrincipale->timerMaj()->start();
    Q_EMIT FPrincipale->ChargementTermine();
    if (rapport.AErreurs()) {
        // Asked once the home page is painted behind the question.
        QTimer::singleShot(0, this, [this] { MontreRapport(); });
    }
}

// Asks whether to quit, with the errors as details. The question grows by one paragraph for a
// damaged settings file and one for a damaged folder file; the two are tested separately, so both
// can appear.
void TfrmChargement::MontreRapport()
{
    const QString details = FRapportNotes.isEmpty()
                                ? FRapportErreurs
                                : FRapportErreurs + QStringLiteral("\n\n") +
                                      Libelle(MessagesTraduits::lb_remarqueschargement, "Notes") + QStringLiteral(":\n") +
                                      FRapportNotes;
    QString question =
        Libelle(MessagesTraduits::lb_quitterapreschargement, "Some of the program's data could not be loaded. Quit the program?");
    // What "No" goes on with, and where the damaged file is kept for whoever can mend it.
    auto ajouteFichierAbime = [&question](const QString& pSuite, const QString& pCopie) {
        question += QStringLiteral("\n\n") + pSuite;
        // Without a copy path the sentence is left out, so the user is not sent to an empty
        // location.
        if (!pCopie.isEmpty())
            question += QLatin1Char('\n') +
                        Format(Libelle(MessagesTraduits::lb_copiesessionabimee, "A copy of the damaged file is kept here: %s"),
                               {QDir::toNativeSeparators(pCopie)});
    };
    if (FSessionRecuperee)
        ajouteFichierAbime(Libelle(MessagesTraduits::lb_sessionabimee,
                                   "The settings file was damaged. With \u201cNo\u201d the program goes on with the default "
                                   "settings. The projects were listed again from the data folder."),
                           DataModuleQuilmo ? DataModuleQuilmo->CopieSessionAbimee() : QString());
    if (DataModuleQuilmo && DataModuleQuilmo->RepertoiresIllisibles())
        ajouteFichierAbime(Libelle(MessagesTraduits::lb_repertoiresabimes,
                                   "The project folder file was damaged. With \u201cNo\u201d the program keeps the folders "
                                   "read before the damaged part, each with its projects. The projects of the lost "
                                   "folders are put in the first folder."),
                           DataModuleQuilmo->CopieRepertoiresAbimes());
    const TBoutonMessage r = MessageDlg({TTypeMessage::Avertissement, mbYes | mbNo, mbNo, question, details});
    // Any answer but Yes changes nothing here, and the program goes on with what was loaded.
    if (r == mbYes) {
        // Nothing was done yet: end without the closing question and without saving.
        QCoreApplication::exit(0);
    }
}

// Rebuilds the folder tree from the document LoadXml left in memory; the file itself is only
// tested for existence. The tree is marked as read on the last line alone, so an early return or
// an exception leaves it unmarked and an unread file is not taken for one the tree may replace.
void TfrmChargement::ChargeArborescenceProjets()
{
    FolderTree& arbre = FPrincipale->ArbreDossiers();
    arbre.Clear();
    if (!DataModuleQuilmo || !DataModuleQuilmo->XMLRepertoire.Active())
        return;
    const QString fichier = GetCheminDonneesUtilisateur(QStringLiteral("directories.xml"));
    if (!fichier.isEmpty() && QFileInfo::exists(fichier)) {
        // LoadXml read it already, or, damaged, the folders read whole before the damage: the tree
        // stands for the file from now on, and the copy LoadXml kept for what it lost.
        pugi::xml_node racine = DataModuleQuilmo->XMLRepertoire.DocumentElement();
        if (racine)
            DataModuleQuilmo->IterateNodes(racine, nullptr, arbre);
    }
    // Read, or found missing: from now on the tree may be written over the file.
    DataModuleQuilmo->MarqueArborescenceLue();
}

// Must follow ChargeArborescenceProjets, whose folders it looks up by number. It only adds nodes,
// so running it twice on the same tree would list each project twice.
void TfrmChargement::AjouteProjetsDansArborescence()
{
    FolderTree& arbre = FPrincipale->ArbreDossiers();
    // Each folder looked up at once: a walk of the tree for each project made a start quadratic.
    const QHash<int, FolderNode*> dossiers = arbre.IndexDossiers();
    for (TProjet* p : SessionCourante->ListeProjets()) {
        const QString fichier = CheminFichierProjet(p);
        // A project whose file is gone gets no node, but it stays in the session's list.
        if (fichier.isEmpty() || !QFileInfo::exists(fichier))
            continue;
        FolderNode* dossier = dossiers.value(p->DossierParent());
        // value gives null for a number that no folder has; such a project is left out of the
        // tree.
        if (!dossier)
            continue;
        FolderNode* n = dossier->AddChild(TagProjet, p->NomProjet(), dossier->DataInteger);
        // The node holds the session's own pointer, not a copy, so a project must not be deleted
        // while its node can still be used.
        n->DataObject = p;
    }
}

void TfrmChargement::btQuitterClick()
{
    // No closing question and no save: nothing was loaded that could be saved.
    FPrincipale->SetCanClose(true);
    // exit only asks the event loop to end; control comes back here, and the program closes once
    // the loop is left.
    QCoreApplication::exit(0);
}
