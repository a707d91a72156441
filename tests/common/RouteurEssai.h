#pragma once

// A main window for page tests: every call of the router does nothing but record what a test
// usually checks (pages asked, closing allowed). Derive and override what the test needs; new
// calls of the router get a default here, so page tests keep building when the router grows.

#include "model/FolderTree.h"
#include "shell/IRouteur.h"

#include <QWidget>

#include <vector>

struct RouteurEssai : IRouteur
{
    QWidget fond;
    FolderTree arbre;
    std::vector<int> pages;     // every AfficheForm, in order
    std::vector<bool> canClose; // every value set
    int pageEnCours = -1;
    bool ferme = true;
    int retours = 0;

    void AfficheForm(int pForm, bool) override
    {
        pages.push_back(pForm);
        pageEnCours = pForm;
    }
    void GoBack() override { ++retours; }
    int PageEnCours() const override { return pageEnCours; }
    bool CanClose() const override { return ferme; }
    void SetCanClose(bool v) override
    {
        ferme = v;
        canClose.push_back(v);
    }
    void AfficheProjetDansTree(TProjet*) override {}
    void AfficheProjetDansTree(QTreeWidget*, TProjet*) override {}
    void UpdateProjetDansTree(TProjet*, int) override {}
    void UpdateProjetDansTree(TBatiment*, int) override {}
    void UpdateProjetDansTree(TLocal*, int) override {}
    void UpdateProjetDansTree(TUnite*, int) override {}
    void MontreNoeudCourant() override {}
    THoteModal* HoteModal() override { return nullptr; }
    void DemandeSuppression(const QString&, const QString&, const QString&, const TObjetASupprimer&) override {}
    QWidget* lyFond() override { return &fond; }
    FolderTree& ArbreDossiers() override { return arbre; }
    void SetInitialDirToDialog(QFileDialog*) override {}
    void SauvegardeFinale() override {}
    void ChangeLangue(int pPays, int pLangue) override { langues.push_back({pPays, pLangue}); }
    TVerificationMaj* VerificationMajCourante() override { return nullptr; }
    void AfficheNotesDeVersion() override { ++notesDeVersion; }
    int notesDeVersion = 0;
    std::vector<std::pair<int, int>> langues; // every ChangeLangue (country, language)
};
