#pragma once

// The help overlay: one picture that explains the page shown, over the whole main window; a click
// on it fades it out. Pages without a picture (or whose picture is missing) show nothing.

#include <QPointer>
#include <QWidget>

class QLabel;
class QPropertyAnimation;

// The picture's file name for page `pFormActuelle` ("" when the page has none): "_FR" in French
// (language 1), "_EN" in every other language, the French variants 7 and 8 included.
QString FichierAide(int pFormActuelle, bool menuActionsVisible, int langue);

class TfrmAide : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmAide(QWidget* parent = nullptr);

    QWidget* lyParent() const { return FlyParent; }
    // Shows the page's picture over `lyFond`; false when there is nothing to show.
    bool AfficheAide(int pFormActuelle, QWidget* lyFond, bool menuActionsVisible = false);
    void imgAideClick();
    bool Affichee() const;

private:
    void Fondu(double de, double a, bool fermer);

    QWidget* FlyParent;
    QLabel* FimgAide;
    QPointer<QPropertyAnimation> FAnimation;
};
