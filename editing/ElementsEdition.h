#pragma once

// Small pieces the editing pages share: named labels and buttons in the program's colours, and the
// drawn pictures the shell's icon set lacks (folder, bullet, arrows, room, forbidden zone, map).

#include "shell/Pictogrammes.h"

#include <QColor>
#include <QLabel>
#include <QPixmap>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TImageBouton;
class TNomSurUneLigne;

enum class TPictoEdition
{
    Dossier,      // folder
    Puce,         // project bullet
    Croix,        // delete cross
    Monter,       // arrow up
    Descendre,    // arrow down
    Local,        // a room in perspective: go to its description
    Interdit,     // hatched box: forbidden zones
    Carte,        // a globe: the country chooser
    ProjetDefaut, // default project picture: a building front
    Nouveau,      // new project: a sheet with a plus
    Importer,     // arrow into a tray
    Terminal,     // a ceiling diffuser seen from below
    Projets,      // a stack of folders: project management
};

QPixmap PictoEdition(TPictoEdition p, int taille, const QColor& couleur);

// Name, Arial font and text colour of a label made elsewhere (a label subclass).
void StyleTexte(QLabel* l, const QString& nom, int points, bool gras, const QColor& couleur);
// A label named `nom` in Arial `points`, bold or not, in `couleur`.
QLabel* TexteNomme(QWidget* parent, const QString& nom, const QString& texte, int points, bool gras,
                   const QColor& couleur);
// A name on one line named `nom` in Arial `points`, bold or not, in `couleur`: cut at a character
// to the width its layout gives it, the whole name in its tool tip.
TNomSurUneLigne* NomNomme(QWidget* parent, const QString& nom, int points, bool gras, const QColor& couleur);
// A clickable picture named `nom` drawn from the editing set, at rest opacity `repos`.
TImageBouton* ImageNommee(QWidget* parent, const QString& nom, TPictoEdition p, int taille, double repos,
                          const QColor& couleur);
TImageBouton* ImageNommee(QWidget* parent, const QString& nom, TPictogramme p, int taille, double repos,
                          const QColor& couleur);
// An amber push button with white text.
QPushButton* BoutonAmbre(QWidget* parent, const QString& nom, const QString& texte);
QPushButton* BoutonGris(QWidget* parent, const QString& nom, const QString& texte);
// Takes a card out of the page while one of its own parts may still be handling the click that
// replaced it: hidden and unnamed at once (so a search by name never finds it), freed later.
void RetireCarte(QWidget* w);

QLineEdit* EditNomme(QWidget* parent, const QString& nom, const QString& invite = QString());

// A text that reacts to a click (the texts of menus and cards).
class TTexteCliquable : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();
    void survol(bool dessus);

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
};
TTexteCliquable* TexteCliquable(QWidget* parent, const QString& nom, const QString& texte, int points, bool gras,
                                const QColor& couleur);
