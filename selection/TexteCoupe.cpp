#include "selection/TexteCoupe.h"

#include <QEvent>
#include <QFontMetrics>
#include <QStringList>

namespace {

const QString kPoints = QStringLiteral("\u2026");

// A single word wider than the box: after its last hyphen that leaves room for the ellipsis
// ("Vierwege-…"), else at a character.
QString CoupeMotLong(const QString& pMot, const QFontMetrics& pFm, int pLargeur)
{
    for (qsizetype i = pMot.lastIndexOf(u'-', pMot.size() - 2); i > 0; i = pMot.lastIndexOf(u'-', i - 1))
        if (pFm.horizontalAdvance(pMot.left(i + 1) + kPoints) <= pLargeur)
            return pMot.left(i + 1) + kPoints;
    return pFm.elidedText(pMot, Qt::ElideRight, std::max(pLargeur, 0));
}

} // namespace

QString CoupeTexte(const QString& pTexte, const QFontMetrics& pFm, int pLargeur, int pHauteur, TCoupe pCoupe)
{
    const QString simple = pTexte.simplified();
    if (pCoupe == TCoupe::Caractere)
        return pFm.elidedText(simple, Qt::ElideRight, std::max(pLargeur, 0));

    const int nbLignes = std::max(1, pHauteur / std::max(1, pFm.lineSpacing()));
    const QStringList mots = simple.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList lignes;
    QString ligne;
    int i = 0;
    for (; i < mots.size(); ++i) {
        const QString essai = ligne.isEmpty() ? mots[i] : ligne + QLatin1Char(' ') + mots[i];
        if (pFm.horizontalAdvance(essai) <= pLargeur) {
            ligne = essai;
            continue;
        }
        if (ligne.isEmpty()) {
            // A word wider than the box: cut after a hyphen or at a character, and nothing after it.
            lignes << CoupeMotLong(mots[i], pFm, pLargeur);
            return lignes.join(QLatin1Char('\n'));
        }
        if (lignes.size() + 1 == nbLignes)
            break;
        lignes << ligne;
        ligne = mots[i];
    }
    if (i == mots.size()) {
        if (!ligne.isEmpty())
            lignes << ligne;
        return lignes.join(QLatin1Char('\n'));
    }
    // The last line holds whole words and the ellipsis.
    QStringList fin = ligne.split(QLatin1Char(' '));
    while (fin.size() > 1 && pFm.horizontalAdvance(fin.join(QLatin1Char(' ')) + kPoints) > pLargeur)
        fin.removeLast();
    const QString derniere = fin.join(QLatin1Char(' '));
    lignes << (pFm.horizontalAdvance(derniere + kPoints) <= pLargeur ? derniere + kPoints
                                                                      : CoupeMotLong(derniere, pFm, pLargeur));
    return lignes.join(QLatin1Char('\n'));
}

TTexteCoupe::TTexteCoupe(QWidget* parent, TCoupe pCoupe) : QLabel(parent), FCoupe(pCoupe)
{
    setWordWrap(false);
}

void TTexteCoupe::SetTexteComplet(const QString& pTexte)
{
    FTexte = pTexte;
    Coupe();
}

QSize TTexteCoupe::minimumSizeHint() const
{
    // The box decides the size; the text follows it.
    return QSize(0, fontMetrics().height());
}

QSize TTexteCoupe::sizeHint() const
{
    return minimumSizeHint();
}

void TTexteCoupe::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    Coupe();
}

void TTexteCoupe::changeEvent(QEvent* e)
{
    QLabel::changeEvent(e);
    if (e->type() == QEvent::FontChange)
        Coupe();
}

void TTexteCoupe::Coupe()
{
    const QRect r = contentsRect();
    const QString vu = CoupeTexte(FTexte, fontMetrics(), r.width(), r.height(), FCoupe);
    setText(vu);
    const bool coupe = vu.contains(kPoints) && !FTexte.contains(kPoints);
    setToolTip(coupe ? FTexte : QString());
}
