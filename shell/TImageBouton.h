#pragma once

// A clickable picture. At rest it is drawn at a reduced opacity (0.7 by default, 0.6 for quieter
// ones); while the mouse is over it the opacity rises to 1 over 0.2 s, and a header button also
// widens. Emits clicked() like any button; its hint is its tool tip (translated as "Hint").

#include "shell/Pictogrammes.h"

#include <QAbstractButton>
#include <QPixmap>
#include <QPointer>

class QVariantAnimation;

class TImageBouton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit TImageBouton(QWidget* parent = nullptr);
    TImageBouton(const QString& nom, TPictogramme picto, int taille, QWidget* parent = nullptr);

    void SetImage(const QPixmap& image);
    // Draws the icon at `taille` pixels in `couleur`.
    void SetPictogramme(TPictogramme picto, int taille, const QColor& couleur);
    void SetOpaciteRepos(double v);
    double OpaciteRepos() const { return FOpaciteRepos; }
    // Header buttons grow by this factor while hovered (1: no growth).
    void SetElargissement(double facteur) { FElargissement = facteur; }
    // 0 at rest, 1 when fully hovered: the state of the hover animation.
    double Survol() const { return FSurvol; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void AnimeSurvol(double cible);

    QPixmap FImage;
    double FOpaciteRepos = 0.7;
    double FElargissement = 1.0;
    double FSurvol = 0.0;
    QPointer<QVariantAnimation> FAnim;
};
