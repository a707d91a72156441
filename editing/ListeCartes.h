#pragma once

// The card lists of the project and building management pages: one 46-high card per building or
// room (its name and its buttons on a light amber edge), then the amber card that adds one.

#include "editing/ElementsEdition.h"

#include <QString>

#include <functional>
#include <variant>
#include <vector>

class QScrollArea;
class QVBoxLayout;
class QWidget;

struct TBoutonCarte
{
    std::variant<TPictoEdition, TPictogramme> picto;
    int tag = 0;
    QString hint;
    std::function<void()> action;
};

class TListeCartes
{
public:
    // The scroll box `nomScroll` holding `lyFond`, built in `parent`.
    TListeCartes(QWidget* parent, const QString& nomScroll);
    QScrollArea* Scroll() const { return FScroll; }
    QWidget* lyFond() const { return FlyFond; }

    // Frees every card, last first.
    void Vide();
    // A card named `prefixe` + n with its name label `nomLabel` + n and buttons imgBouton<n>_1...
    void AjouteCarte(const QString& prefixe, const QString& prefixeBoutons, int n, const QString& nomLabel,
                     const QString& nom, const std::vector<TBoutonCarte>& boutons, std::function<void()> clicNom);
    // The add card, always last.
    void AjouteCarteAjouter(const QString& nomCarte, const QString& nomTexte, const QString& texte,
                            std::function<void()> clic);
    // lyFond's height: (cards) x 56.
    void AjusteHauteur();
    void VersLeBas();
    int NombreCartes() const;

private:
    QScrollArea* FScroll = nullptr;
    QWidget* FlyFond = nullptr;
    QVBoxLayout* FLayout = nullptr;
};
