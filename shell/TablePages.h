#pragma once

// The page table of the main window: every page number, its form, what it shows of the header.

#include <array>

// Header buttons, as flags.
enum TBoutonEntete : int
{
    beHome = 1,
    beParams = 2,
    bePdf = 4,
    beExport = 8,
    beQuote = 16,
    beCad = 32,
    beAide = 64,
};

struct TDescriptionPage
{
    int numero;
    const char* classe;  // "TfrmProjet"
    const char* forme;   // "frmProjet": the form's name, first part of its translation keys
    const char* titre;   // what a placeholder shows (French design text)
    int boutons;         // visible header buttons
    int xCad;            // X of imgCad in the header's left part; -1 hidden
    bool arbre;          // the project tree panel is shown
    bool empile;         // showing it forward pushes the page being left
};

inline constexpr int kToutLeBandeau = beHome | beParams | bePdf | beExport | beQuote | beCad | beAide;

// In the order the pages are created at loading.
inline constexpr std::array<TDescriptionPage, 15> TablePages = {{
    {0, "TfrmChargement", "frmChargement", "Chargement", 0, -1, false, false},
    {1, "TfrmNouveauOuvrir", "frmNouveauOuvrir", "Accueil", beParams | beCad | beAide, 72, false, false},
    {2, "TfrmProjet", "frmProjet", "Description du projet", kToutLeBandeau, 292, true, true},
    {3, "TfrmOuvrir", "frmOuvrir", "Ouvrir un projet", beHome | beParams | beCad | beAide, 127, false, true},
    {6, "TfrmParametres", "frmParametres", "Paramètres", beHome | beParams | beCad, 127, false, true},
    {7, "TfrmLocal", "frmLocal", "Description du local", kToutLeBandeau, 292, true, true},
    {8, "TfrmSaisieTerminaux", "frmSaisieTerminaux", "Placement des terminaux", kToutLeBandeau, 292, true, true},
    {9, "TfrmSelectionSimple", "frmSelectionSimple", "Sélection simple", beHome | beParams | beCad | beAide, 127, false,
     true},
    {10, "TfrmVue3D", "frmVue3D", "Vue 3D", beHome | beParams | beCad, 127, false, true},
    {11, "TfrmSelectionEtendue", "frmSelectionEtendue", "Sélection étendue", beHome | beParams | beCad | beAide, 127,
     false, true},
    {12, "TfrmGestionProjet", "frmGestionProjet", "Gestion du projet", kToutLeBandeau & ~beAide, 292, true, true},
    {13, "TfrmGestionBatiment", "frmGestionBatiment", "Gestion du bâtiment", kToutLeBandeau, 292, true, true},
    {14, "TfrmGestionLocal", "frmGestionLocal", "Gestion du local", kToutLeBandeau, 292, true, true},
    {16, "TfrmSaisieInterdits", "frmSaisieInterdits", "Zones interdites", beHome | beParams | beCad | beAide, 127, true,
     true},
    {19, "TfrmOptionsTerminaux", "frmOptionsTerminaux", "Options des terminaux", kToutLeBandeau & ~beAide, 292, true,
     true},
}};

// The page's entry, nullptr for a number that names no page.
constexpr const TDescriptionPage* DescriptionPage(int numero)
{
    for (const TDescriptionPage& d : TablePages)
        if (d.numero == numero)
            return &d;
    return nullptr;
}
