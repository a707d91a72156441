#pragma once

// The program's current objects (base, session, system, translation, project...) are globals that the
// library reads. A benchmark that points them at its own data undoes it when it ends, so that every
// benchmark starts from the state of a fresh process: alone, in any order, or in the full run.

#include "airflow/TGraphique.h"
#include "catalogue/TBaseTech.h"
#include "common/StatusProcessus.h"
#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "translation/LocaleOrvan.h"
#include "translation/TTranslation.h"

#include <QByteArray>
#include <QtGlobal>

class GlobauxRestaures
{
public:
    GlobauxRestaures()
        : FBase(BaseTechCourante), FSession(SessionCourante), FSysteme(SystemeCourant),
          FTranslation(TranslationCourante), FLocale(LocaleOrvanCourante), FProjet(ProjetCourant),
          FBatiment(BatimentCourant), FLocal(LocalCourant), FUnite(UniteCourante), FInterdit(InterditCourant),
          FGraphique(GraphiqueCourant), FXdg(qgetenv("XDG_DATA_HOME")), FRessource(qgetenv("QUILMO3D_RESSOURCE")),
          FXdgDefini(qEnvironmentVariableIsSet("XDG_DATA_HOME")),
          FRessourceDefinie(qEnvironmentVariableIsSet("QUILMO3D_RESSOURCE"))
    {
    }

    ~GlobauxRestaures()
    {
        BaseTechCourante = FBase;
        SessionCourante = FSession;
        SystemeCourant = FSysteme;
        TranslationCourante = FTranslation;
        LocaleOrvanCourante = FLocale;
        ProjetCourant = FProjet;
        BatimentCourant = FBatiment;
        LocalCourant = FLocal;
        UniteCourante = FUnite;
        InterditCourant = FInterdit;
        GraphiqueCourant = FGraphique;
        Restaure("XDG_DATA_HOME", FXdgDefini, FXdg);
        Restaure("QUILMO3D_RESSOURCE", FRessourceDefinie, FRessource);
    }

    GlobauxRestaures(const GlobauxRestaures&) = delete;
    GlobauxRestaures& operator=(const GlobauxRestaures&) = delete;

private:
    static void Restaure(const char* nom, bool defini, const QByteArray& valeur)
    {
        if (defini)
            qputenv(nom, valeur);
        else
            qunsetenv(nom);
    }

    TBaseTech* FBase;
    TSession* FSession;
    TSysteme* FSysteme;
    TTranslation* FTranslation;
    TLocaleOrvan* FLocale;
    TProjet* FProjet;
    TBatiment* FBatiment;
    TLocal* FLocal;
    TUnite* FUnite;
    TInterdit* FInterdit;
    TGraphique* FGraphique;
    QByteArray FXdg;
    QByteArray FRessource;
    bool FXdgDefini;
    bool FRessourceDefinie;
};
