/*
 * Shortens texts to a pixel box by measuring candidates with the font's metrics, from the fullest
 * downwards or by filling lines word by word, and marks what was dropped with an ellipsis.
 * CoupeTexte treats all words alike, CoupeGardantNom sacrifices the words around a given name
 * first, and CoupeTitreNommant shortens just the quoted name. NomPropreDans finds the part of a
 * text that comes from a catalogue name, which can serve as the name to keep. TTexteCoupe holds
 * the full text and cuts it anew from there at each change of text, name, size or font, so a wider
 * box brings words back.
 */
#include "selection/TexteCoupe.h"

#include "catalogue/TBaseArticle.h"
#include "catalogue/TBaseTech.h"
#include "translation/TTranslation.h"

#include <algorithm>
#include <climits>

#include <QEvent>
#include <QFontMetrics>
#include <QRect>
#include <QStringList>

namespace {

const QString kPoints = QStringLiteral("\u2026");

// A single word wider than the box: after its last hyphen that leaves room for the ellipsis
// ("Vierwege-…"), else at a character.
QString CoupeMotLong(const QString& pMot, const QFontMetrics& pFm, int pLargeur)
{
    // Starting at size - 2 passes over a hyphen that ends the word, and i > 0 over one that begins
    // it. Going from right to left makes the first fit the longest.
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

    // At least one line, even for a height of 0, which CoupeGardantNom passes to ask for a single
    // line. 40 pixels at a spacing of 18 give 2 lines; the inner max avoids a division by zero.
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
        // The current line is the last one allowed and a word is left over. Leaving here keeps i
        // below mots.size(), which tells the code after the loop that something was cut.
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
    // Each line was filled without counting the ellipsis, so words go until it fits too. One word
    // stays in any case; if it is still too wide with the ellipsis, CoupeMotLong cuts inside it.
    while (fin.size() > 1 && pFm.horizontalAdvance(fin.join(QLatin1Char(' ')) + kPoints) > pLargeur)
        fin.removeLast();
    const QString derniere = fin.join(QLatin1Char(' '));
    lignes << (pFm.horizontalAdvance(derniere + kPoints) <= pLargeur ? derniere + kPoints
                                                                      : CoupeMotLong(derniere, pFm, pLargeur));
    return lignes.join(QLatin1Char('\n'));
}

QString CoupeTitreNommant(const QString& debut, const QString& nom, const QFontMetrics& fm, int largeur, int lignes)
{
    // The very tall rectangle lets the wrapped text take its natural height, which is then
    // compared with the lines allowed. The width is tested as well because word wrapping does not
    // break a single long word.
    auto tient = [&](const QString& t) {
        const QRect r = fm.boundingRect(QRect(0, 0, largeur, INT_MAX / 4), Qt::TextWordWrap, t);
        return r.width() <= largeur && r.height() <= lignes * fm.lineSpacing();
    };
    auto avec = [&debut](const QString& n) { return QStringLiteral("%1 %2").arg(debut, EntreGuillemets(n)); };
    const QString complet = avec(nom);
    if (tient(complet))
        return complet;
    const QStringList mots = nom.simplified().split(u' ');
    // Starts one word short, as the whole name has just failed. A name of one word skips this loop
    // and is cut by characters in the next.
    for (qsizetype n = mots.size() - 1; n >= 1; --n)
        if (const QString t = avec(mots.mid(0, n).join(u' ') + kPoints); tient(t))
            return t;
    for (qsizetype n = nom.size() - 1; n >= 1; --n)
        if (const QString t = avec(nom.left(n) + kPoints); tient(t))
            return t;
    return avec(kPoints);
}

// Returns the longest run of pNom's leading words found in pTexte, whole words and same case.
// "Grille Alpha Beta ronde" with the name "Alpha Beta 600" gives "Alpha Beta"; a text without the
// name's first word gives an empty string.
QString NomPropreDans(const QString& pTexte, const QString& pNom)
{
    const QStringList mots = pTexte.simplified().split(u' ', Qt::SkipEmptyParts);
    const QStringList nom = pNom.simplified().split(u' ', Qt::SkipEmptyParts);
    qsizetype meilleur = 0;
    for (qsizetype i = 0; i < mots.size(); ++i) {
        qsizetype n = 0;
        while (n < nom.size() && i + n < mots.size() && mots[i + n] == nom[n])
            ++n;
        meilleur = std::max(meilleur, n);
    }
    return nom.mid(0, meilleur).join(u' ');
}

QString CoupeGardantNom(const QString& pTexte, const QString& pGarde, const QFontMetrics& pFm, int pLargeur)
{
    const QString simple = pTexte.simplified();
    if (pFm.horizontalAdvance(simple) <= pLargeur)
        return simple;
    const QStringList mots = simple.split(u' ', Qt::SkipEmptyParts);
    const QStringList garde = pGarde.simplified().split(u' ', Qt::SkipEmptyParts);
    qsizetype debut = -1;
    for (qsizetype i = 0; !garde.isEmpty() && debut < 0 && i + garde.size() <= mots.size(); ++i)
        if (mots.mid(i, garde.size()) == garde)
            debut = i;
    if (debut < 0)
        return CoupeTexte(simple, pFm, pLargeur, 0, TCoupe::Mot);
    const QStringList avant = mots.mid(0, debut);
    const QStringList apres = mots.mid(debut + garde.size());
    // The words after the name first (the rest of a name that starts the text), then those before
    // it, as many as fit.
    for (qsizetype nApres = apres.size(); nApres >= 0; --nApres) {
        for (qsizetype nAvant = avant.size(); nAvant >= 0; --nAvant) {
            // This pair is the whole text, already measured as too wide. With A before the name
            // and B C after it, the tries run: "… name B C", "A name B…", "… name B…", "A name…",
            // "… name…".
            if (nApres == apres.size() && nAvant == avant.size())
                continue;
            QStringList parties;
            if (nAvant > 0)
                parties << avant.mid(0, nAvant).join(u' ') + (nAvant < avant.size() ? kPoints : QString());
            else if (!avant.isEmpty())
                parties << kPoints;
            parties << garde.join(u' ');
            if (nApres > 0)
                parties << apres.mid(0, nApres).join(u' ');
            QString essai = parties.join(u' ');
            if (nApres < apres.size())
                essai += kPoints;
            if (pFm.horizontalAdvance(essai) <= pLargeur)
                return essai;
        }
    }
    // Even the name with its ellipses is too wide, so the name itself is cut.
    return CoupeTexte(garde.join(u' '), pFm, pLargeur, 0, TCoupe::Mot);
}

QString NomPropreFamille(int idFam)
{
    const TBaseArticle* a = BaseTechCourante ? BaseTechCourante->GetArticleByIdFam(idFam) : nullptr;
    return a ? NomPropreDans(GetLibelleFamille(idFam), a->nom) : QString();
}

QString NomPropreDuTexte(const QString& texte)
{
    if (!BaseTechCourante)
        return QString();
    for (const TBaseArticle* a : BaseTechCourante->articles)
        if (const QString nom = NomPropreDans(texte, a->nom); !nom.isEmpty())
            return nom;
    return QString();
}

TTexteCoupe::TTexteCoupe(QWidget* parent, TCoupe pCoupe) : QLabel(parent), FCoupe(pCoupe)
{
    // CoupeTexte places the line breaks itself; wrapping by the label would add others.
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

// The label's own hint would follow the cut text, and the layout would then depend on the result
// of the cut.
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

void TTexteCoupe::SetNomGarde(const QString& pGarde)
{
    FGarde = pGarde;
    Coupe();
}

// Measures inside the margins and starts from FTexte, not from the text shown. A kept name selects
// the one-line cut, which ignores the height and FCoupe.
void TTexteCoupe::Coupe()
{
    const QRect r = contentsRect();
    const QString vu = FGarde.isEmpty() ? CoupeTexte(FTexte, fontMetrics(), r.width(), r.height(), FCoupe)
                                        : CoupeGardantNom(FTexte, FGarde, fontMetrics(), r.width());
    setText(vu);
    const bool coupe = vu.contains(kPoints) && !FTexte.contains(kPoints);
    setToolTip(coupe ? FTexte : QString());
}
