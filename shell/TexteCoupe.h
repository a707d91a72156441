#pragma once

// Texts of fixed-size boxes cut to fit, for every page (names on cards and page titles, the delete
// panels' titles, the product cards' titles and descriptions): a title at a character on one line, a
// description at a word over the lines its box holds, both ending with an ellipsis when something was
// cut. The label keeps the whole text as its tooltip.

#include <QLabel>
#include <QString>

class QFont;
class QFontMetrics;

enum class TCoupe
{
    Caractere,
    Mot,
};

// pTexte as shown in pLargeur × pHauteur pixels with pFm; lines are separated by '\n' for a cut at
// a word (at least one line is shown, whatever the height).
QString CoupeTexte(const QString& pTexte, const QFontMetrics& pFm, int pLargeur, int pHauteur, TCoupe pCoupe);

// A title that names something (debut « nom », the quotes of the user's language) wrapped over at
// most `lignes` lines of `largeur` pixels: whole when it fits, else the name cut after a word, at a
// character when even its first word with "…" is too long (then as far as the lines hold, which may
// break after a space, a hyphen or between ideographs), and "…" before its closing quote.
QString CoupeTitreNommant(const QString& debut, const QString& nom, const QFont& police, int largeur, int lignes);

// pTexte on one line in pLargeur pixels, the words of pGarde (the product's own name within it)
// kept whole, since they are what tells one product from another: the whole text when it fits,
// else the words before and after the name cut at a word, "…" where words were left out
// ("Diffuseur plafonnier… Quadra", "Quadra four-way…"). When even the name with an ellipsis does
// not fit, the name alone cut as CoupeTexte does; without pGarde in the text, CoupeTexte's cut.
QString CoupeGardantNom(const QString& pTexte, const QString& pGarde, const QFontMetrics& pFm, int pLargeur);

class TTexteCoupe : public QLabel
{
    Q_OBJECT
public:
    TTexteCoupe(QWidget* parent, TCoupe pCoupe);
    void SetTexteComplet(const QString& pTexte);
    // A one-line text cut around these words, kept whole (CoupeGardantNom).
    void SetNomGarde(const QString& pGarde);
    const QString& NomGarde() const { return FGarde; }
    const QString& TexteComplet() const { return FTexte; }
    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void Coupe();

    QString FTexte;
    QString FGarde;
    TCoupe FCoupe;
};
