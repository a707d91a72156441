#pragma once

// Texts of fixed-size boxes (the product cards' titles and descriptions) cut to fit: a title at a
// character on one line, a description at a word over the lines its box holds, both ending with an
// ellipsis when something was cut. The label keeps the whole text as its tooltip.

#include <QLabel>
#include <QString>

class QFontMetrics;

enum class TCoupe
{
    Caractere,
    Mot,
};

// pTexte as shown in pLargeur × pHauteur pixels with pFm; lines are separated by '\n' for a cut at
// a word (at least one line is shown, whatever the height).
QString CoupeTexte(const QString& pTexte, const QFontMetrics& pFm, int pLargeur, int pHauteur, TCoupe pCoupe);

class TTexteCoupe : public QLabel
{
    Q_OBJECT
public:
    TTexteCoupe(QWidget* parent, TCoupe pCoupe);
    void SetTexteComplet(const QString& pTexte);
    const QString& TexteComplet() const { return FTexte; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Coupe();

    QString FTexte;
    TCoupe FCoupe;
};
