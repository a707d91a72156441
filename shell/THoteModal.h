#pragma once

// The layer of the main window that holds the action menu and the modal panels (delete, rename,
// move, print, mail and the pages' own). It covers the whole window; under a panel it darkens the
// window with an overlay that fades from 0 to 0.6 opacity. A click outside the shown panel, or
// Escape, closes it. One panel (or the menu) is shown at a time.

#include <QPointer>
#include <QWidget>

class QVariantAnimation;

class THoteModal : public QWidget
{
    Q_OBJECT
public:
    explicit THoteModal(QWidget* fenetre);

    // Shows `panneau` (taken into the layer when it is not yet there) centred over the overlay.
    void OverlayShow(QWidget* panneau);
    // Shows `panneau` at `position` (layer coordinates) without the overlay: the action menu.
    void MontreSansVoile(QWidget* panneau, const QPoint& position);
    // Hides the shown panel, the overlay and the layer.
    void Ferme();
    bool EstOuvert() const { return isVisible(); }
    QWidget* PanneauCourant() const { return FPanneau; }
    // For a panel that only informs, from its showing until it closes: a click outside closes it and
    // then goes on to what it landed on, so that it is not lost.
    void SetClicTraversant(bool v) { FClicTraversant = v; }
    // While locked (a report being made), neither a click outside nor Escape closes the panel.
    void SetVerrouille(bool v) { FVerrouille = v; }
    bool Verrouille() const { return FVerrouille; }
    // Opacity of the overlay (0..0.6).
    double OpaciteVoile() const { return FVoile; }

Q_SIGNALS:
    void Fermeture();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Couvre();
    void Prend(QWidget* panneau);
    void Centre();

    QPointer<QWidget> FPanneau;
    bool FCentre = true;
    bool FVerrouille = false;
    bool FClicTraversant = false;
    bool FClicExterieur = false;  // pressed outside a panel that lets it through
    double FVoile = 0.0;
    QPointer<QVariantAnimation> FAnim;
};
