#pragma once

// What the program does with a project once it is open: the project page recomputes its terminals,
// the room and 3D pages ask each terminal its geometry and sound and look objects up by number. The
// robustness tests and the fuzz targets run it on damaged files.

#include "model/TBatiment.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"

#include <QString>

inline void UtiliseProjet(TProjet& p)
{
    QString indisponibles;
    p.RecalculDesUnitesApresOuvertureProjet(indisponibles);
    for (TBatiment* b : p.ListeBatiments())
        for (TLocal* l : b->ListeLocaux()) {
            l->SurfaceTotaleDesMurs();
            for (TUnite* u : l->ListeUnites()) {
                u->Normale3D();
                u->IsMur();
                u->Mur();
                u->IsEffetCoanda();
                u->IsConfigFentesValide();
                u->SpectreBandeDOctave();
                u->PressionAcoustiqueALOreille();
                u->GetLibelleDistanceEnXALOrigine(false);
                l->GetUniteWithNumUnite(u->NumUnite());
            }
            for (TInterdit* z : l->ListeInterdits())
                l->GetInterditWithNumInterdit(z->NumInterdit());
        }
}
