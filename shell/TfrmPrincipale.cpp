#include "shell/TfrmPrincipale.h"

#include "model/TSysteme.h"
#include "model/uf_utilit.h"
#include "translation/LocaleOrvan.h"

#include <QCoreApplication>
#include <QLabel>

TfrmPrincipale* frmPrincipale = nullptr;

TfrmPrincipale::TfrmPrincipale(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmPrincipale"));
    setWindowTitle(Caption());
    resize(1280, 800);
}

TfrmPrincipale::~TfrmPrincipale()
{
    LibereObjetsGlobaux();
}

QString TfrmPrincipale::Caption()
{
    return QStringLiteral("Skarvion Quilmo 3D (v.") + GetVersionLogiciel(4) + QStringLiteral(")");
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
}

void TfrmPrincipale::LibereObjetsGlobaux()
{
    delete SystemeCourant;
    SystemeCourant = nullptr;
    delete LocaleOrvanCourante;
    LocaleOrvanCourante = nullptr;
}
