#pragma once

#include "catalogue/THypotheseCalcul.h"

#include <QList>
#include <QString>

#include <memory>

class TBaseDiffuseur;
class TBaseTerminalLigne;
class TUnite;

// The row chosen in the extended selection's grid, for the quick-selection report: the article,
// the row's own copy of its line (with the results and slot groups of its refill, never the
// catalogue's shared line) and whether the slot panel showed for it. Empty while no row is chosen.
struct TLigneGrilleChoisie
{
    const TBaseDiffuseur* Article = nullptr;
    std::shared_ptr<const TBaseTerminalLigne> Ligne;
    bool PanneauFentesVisible = false;
};

// The current selection: criteria of the simple selection, the families it proposes, the
// calculation inputs handed to the extended selection and the capabilities of the diffuser being
// configured. A plain value, copied freely.
struct TSelection
{
    int FPositionnement = 0; // codes of IsPositionnementSelection
    int FSysteme = 0;        // codes of IsSystemeCompatible
    int FMode = 0;           // codes of IsModeSelection
    QList<int> FListeIdFam;
    QString FPhoto;
    THypotheseCalcul FHypotheses;
    bool isDeflexion_Ailettes_Verticales = false;
    bool CanJetVertical = false;
    bool MustJetVertical = false;
    bool IsDeflexionHorizontaleFixe = false;
    bool IsDeflexionHorizontaleReglable = false;
    bool isRegistreDisponible = false;
    bool IsFlagLineaire = false;
    bool IsAkPartiels = false;
    bool IsDiffuseurFentesReglables = false;
    bool IsDiffuseurFentesFixes = false;
    bool isND = false;
    int pose_possible = 0;
    int sens_air_possible = 0;
    bool CanFiltre = false;
    bool isFiltreG2 = false;
    bool isFiltreG3 = false;
    bool isFiltreGX = false;
    bool isFiltreGALF = false;
    bool isFiltreG4 = false;
    int longueurMin = 0; // mm
    int longueurMax = 0; // mm
    bool canPasRegistre = false;
    bool canRegistre25 = false;
    bool canRegistre50 = false;
    bool canRegistre100 = false;
    bool isAutreAngleDisponible = false;
    bool IsOrientable = false;
    int No_Config_Fentes_Reglables = 0;
    // Number of the terminal the extended selection changes, 0 when it creates new ones. A number,
    // not a pointer: the terminal may be deleted while the page waits on the back stack.
    int NumUniteEnCours = 0;
    TLigneGrilleChoisie FLigneGrille;

    // Copies the capabilities of the chosen diffuser; the criteria, families, inputs and slot
    // configuration stay as they are. Nothing happens for a null diffuser.
    void SetFicheQuilmo(const TBaseDiffuseur* pTerminal);
};

// The selection carried from page to page.
extern TSelection SelectionCourante;
