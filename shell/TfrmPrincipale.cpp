#include "shell/TfrmPrincipale.h"

#include "model/TSession.h"
#include "model/TSysteme.h"
#include "translation/LocaleOrvan.h"
#include "translation/TTranslation.h"

#include <QCoreApplication>
#include <QLabel>

TfrmPrincipale* frmPrincipale = nullptr;

TfrmPrincipale::TfrmPrincipale(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipale"));
    // This build is the client version: the catalogue offers only what is sold to clients.
    ModeExecution = 2;
    setWindowTitle(Caption());
    resize(1280, 800);
}

TfrmPrincipale::~TfrmPrincipale()
{
    LibereObjetsGlobaux();
}

QString TfrmPrincipale::Caption()
{
    return TexteCaptionPrincipale();
}

void TfrmPrincipale::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!FPremierAffichage)
        return;
    FPremierAffichage = false;
    setWindowTitle(Caption());
    InitialiseObjetsGlobaux();
}

void TfrmPrincipale::InitialiseObjetsGlobaux()
{
    LocaleOrvanCourante = new TLocaleOrvan();
    SystemeCourant = new TSysteme();
    SystemeCourant->InitChemins(QCoreApplication::applicationDirPath());
    SystemeCourant->SetCurrentCountry(LocaleOrvanCourante->GetPaysOrvan());
    SystemeCourant->SetCurrentLanguage(LocaleOrvanCourante->GetLangueOrvan());

    // Translation start-up: tables, harvest of the forms, then messages and form texts.
    TranslationCourante = new TTranslation();
    TranslationCourante->SetFichesApplication([this] { return QList<QObject*>{this}; });
    TranslationCourante->SetCaptionPrincipale([this](const QString& c) { setWindowTitle(c); });
    TranslationCourante->LoadCsv(SystemeCourant->PathTraduction());
    TranslationCourante->InitFormToNoTranslate();
    TranslationCourante->AddFormToNoTranslate(QStringLiteral("frmTranslation"));
    TranslationCourante->AddFormToNoTranslate(QStringLiteral("DataModuleQuilmo"));
    TranslationCourante->GetTextesDesFiches();
    TranslationCourante->SynchroniseControls();
    TranslationCourante->TranslateLesMessages(SystemeCourant->CurrentLanguage());
    TranslationCourante->TranslateLesControls(SystemeCourant->CurrentLanguage());
}

void TfrmPrincipale::LibereObjetsGlobaux()
{
    delete TranslationCourante;
    TranslationCourante = nullptr;
    delete SystemeCourant;
    SystemeCourant = nullptr;
    delete LocaleOrvanCourante;
    LocaleOrvanCourante = nullptr;
}
