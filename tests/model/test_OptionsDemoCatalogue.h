#pragma once

// The shipped demo catalogue and option tables, loaded once per test suite, installed as the
// program's globals for the life of the object.

#include "catalogue/TBaseTech.h"
#include "model/TLignesKmat.h"
#include "model/TSysteme.h"

#include <memory>

struct DemoCatalogue
{
    std::unique_ptr<TBaseTech> base = std::make_unique<TBaseTech>();
    std::unique_ptr<TLignesKmat> kmat = std::make_unique<TLignesKmat>(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"));
    TSysteme systeme;
    TBaseTech* ancienneBase = BaseTechCourante;
    TLignesKmat* ancienKmat = LignesKmatCourantes;
    TSysteme* ancienSysteme = SystemeCourant;

    DemoCatalogue()
    {
        base->LoadBaseTech(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/BaseTech/"),
                           QStringLiteral(QUILMO_SOURCE_DIR "Ressource/"), 1, true);
        systeme.SetCurrentCountry(1);
        BaseTechCourante = base.get();
        LignesKmatCourantes = kmat.get();
        SystemeCourant = &systeme;
    }
    ~DemoCatalogue()
    {
        BaseTechCourante = ancienneBase;
        LignesKmatCourantes = ancienKmat;
        SystemeCourant = ancienSysteme;
    }
    DemoCatalogue(const DemoCatalogue&) = delete;
    DemoCatalogue& operator=(const DemoCatalogue&) = delete;
};
