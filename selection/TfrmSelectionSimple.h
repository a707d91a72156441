#pragma once

// Page 9, the simple selection: three criteria (mounting, system upstream, air mode) propose up to
// three product families for the room's type; the catalogue panel lists every product that fits.
// A card opens the extended selection (page 11) for its families; its icon opens the data sheet.
// The rules live in TSelectionSimpleModele; this page shows what it gives.

#include "catalogue/u_nextPage.h"
#include "selection/TSelectionSimpleModele.h"
#include "shell/TPageBase.h"

#include <QHash>
#include <QList>

#include <array>

class QBoxLayout;
class QLabel;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class TImageBouton;

class TfrmSelectionSimple : public TPageBase
{
    Q_OBJECT
public:
    TfrmSelectionSimple();
    ~TfrmSelectionSimple() override;

    void InitForm() override;

    // A criterion image clicked (plain or chosen one).
    void CritereClick(TGroupeCritere groupe, int code);
    // A proposal card (1..3) or a product card chosen.
    void SelectionClick(const TCarteSelection& carte);
    // "More results": the catalogue panel opens with every product.
    void BoutonPlusResultatsClick();
    void layoutTousLesProduitsClick();
    // Opens the data sheet an icon carries.
    static void PdfNextpageClick(QObject* sender);

    const std::array<TCarteSelection, 3>& Propositions() const { return FPropositions; }
    const QList<TCarteSelection>& Produits() const { return FProduits; }
    const TArbreProduitsMemoire& Arbre() const { return FArbre; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AfficheCriteres();
    void AfficheScenario();
    void AfficheCarte(int k, const TCarteSelection& carte);
    void AfficheArbreProduits();
    void RafraichitProduits(const INoeudArbreProduits* noeud);
    void CreeCarteProduit(const TCarteSelection& carte);
    void ClearCardsProduits();
    void MiroirNoeud(QTreeWidgetItem* parent, const INoeudArbreProduits* noeud);
    TSelectionSimpleModele Modele() const;

    struct ImageCritere
    {
        TGroupeCritere groupe;
        int code;
        TImageBouton* simple;
        TImageBouton* choisie;
    };
    QList<ImageCritere> FImages;
    std::array<QWidget*, 3> FCartes = {};
    std::array<TCarteSelection, 3> FPropositions;
    QList<TCarteSelection> FProduits;
    QWidget* FlyCartes = nullptr;
    QBoxLayout* FlyResultats = nullptr;
    QLabel* FlbPasDeResultats = nullptr;
    QWidget* FlyBtPlusResultats = nullptr;
    QWidget* FlyPlusResultats = nullptr;
    QTreeWidget* FTvSatin = nullptr;
    QScrollArea* FVertScrollBox1 = nullptr;
    QWidget* FlyListeUnites = nullptr;
    TImageBouton* FimgValider = nullptr;
    TArbreProduitsMemoire FArbre;
    QHash<QTreeWidgetItem*, const INoeudArbreProduits*> FNoeuds;
    QHash<const QObject*, int> FIndexCartes; // product card -> index in FProduits
};

extern TfrmSelectionSimple* frmSelectionSimple;
