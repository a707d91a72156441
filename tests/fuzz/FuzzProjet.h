#pragma once

// A session with the demo catalogue, and what the program does with a project once it is open (the
// project page recomputes its terminals, the room and 3D pages ask each of them its geometry and
// sound), for the project and exchange-file targets.

#include "FuzzCommun.h"

#include "catalogue/TBaseTech.h"
#include "model/TBatiment.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/TUnite.h"
#include "tests/common/UtiliseProjet.h"

namespace Fuzz {

struct EnvironnementProjet
{
    TSysteme systeme;
    TSession session;
    TDataModuleQuilmo module;
    EnvironnementProjet()
    {
        systeme.SetCurrentCountry(1);
        systeme.SetCurrentLanguage(1);
        SystemeCourant = &systeme;
        SessionCourante = &session;
        BaseTechCourante = BaseDemo();
        ModeExecution = 2;
    }
    ~EnvironnementProjet()
    {
        ProjetCourant = nullptr;
        SessionCourante = nullptr;
        SystemeCourant = nullptr;
    }
    EnvironnementProjet(const EnvironnementProjet&) = delete;
    EnvironnementProjet& operator=(const EnvironnementProjet&) = delete;
};

inline void UtiliseProjet(TProjet& p)
{
    ProjetCourant = &p;
    ::UtiliseProjet(p);
}

} // namespace Fuzz
