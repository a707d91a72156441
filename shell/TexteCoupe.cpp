#include "shell/TexteCoupe.h"

#include "translation/TTranslation.h"

#include <algorithm>
#include <climits>

#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QList>
#include <QRect>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QtMath>

namespace {

const QString kPoints = QStringLiteral("\u2026");

// The last of the indices 0 to n - 1 at which `tient` holds (-1 when none does), found by halves. What
// is measured grows with the index: it fits for the first indices and not for the last, except that a
// longer text may be a little narrower, or take fewer lines, for a step or two (a kerning pair, a
// joined Arabic letter, a ligature, a word pushed over the edge by the shorter text's ellipsis), so
// the few indices past the first refusal are tried as well. The steps grow from what fits, so the
// texts measured are little longer than the one that fits, however long the whole.
template <typename F>
qsizetype DernierQuiTient(qsizetype n, const F& tient)
{
    constexpr qsizetype kVoisins = 3;
    qsizetype oui = -1;
    for (;;) {
        qsizetype non = n;
        for (qsizetype pas = 1; oui + pas < non; pas *= 2) {
            if (!tient(oui + pas)) {
                non = oui + pas;
                break;
            }
            oui += pas;
        }
        while (non - oui > 1) {
            const qsizetype m = oui + (non - oui) / 2;
            (tient(m) ? oui : non) = m;
        }
        qsizetype plusLoin = -1;
        for (qsizetype i = non + 1; i < n && i <= non + kVoisins && plusLoin < 0; ++i)
            if (tient(i))
                plusLoin = i;
        if (plusLoin < 0)
            return oui;
        oui = plusLoin;
    }
}

// The beginning of pTexte that is wider on one line than pPlace pixels, or the whole text: what a box
// shows of a text far longer than itself comes from its beginning, and the cut is the same on that
// beginning, so that measuring a long text costs what the box holds and not the whole. Not cut
// inside a character the user sees as one.
QString DebutMesurable(const QString& pTexte, const QFontMetrics& pFm, int pPlace)
{
    for (qsizetype k = 64; k < pTexte.size(); k *= 2) {
        qsizetype n = k;
        while (n > 1 && (pTexte.at(n).isLowSurrogate() || pTexte.at(n).isMark()))
            --n;
        if (pFm.horizontalAdvance(pTexte.left(n)) > pPlace)
            return pTexte.left(n);
    }
    return pTexte;
}

// What pLignes lines of pLargeur pixels can show, with room to spare: more than the lines
// themselves, the spaces lost where they break and a word too wide for the next one.
int PlaceDeLignes(const QFontMetrics& pFm, int pLargeur, int pLignes)
{
    const qint64 place = qint64(pLignes + 1) * (std::max(pLargeur, 0) + 2 * pFm.height());
    return int(std::min<qint64>(place, INT_MAX));
}

// A single word wider than the box: after its last hyphen that leaves room for the ellipsis
// ("Vierwege-…"), else at a character.
QString CoupeMotLong(const QString& pMot, const QFontMetrics& pFm, int pLargeur)
{
    // Neither the first character nor the last; not a hyphen that carries an accent.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, pMot);
    QList<qsizetype> traits;
    for (qsizetype i = pMot.indexOf(u'-', 1); i > 0 && i <= pMot.size() - 2; i = pMot.indexOf(u'-', i + 1)) {
        graphemes.setPosition(i + 1);
        if (graphemes.isAtBoundary())
            traits << i;
    }
    const auto jusque = [&](qsizetype k) { return pMot.left(traits[k] + 1) + kPoints; };
    if (const qsizetype k = DernierQuiTient(traits.size(), [&](qsizetype k) {
            return pFm.horizontalAdvance(jusque(k)) <= pLargeur;
        });
        k >= 0)
        return jusque(k);
    return pFm.elidedText(pMot, Qt::ElideRight, std::max(pLargeur, 0));
}

} // namespace

QString CoupeTexte(const QString& pTexte, const QFontMetrics& pFm, int pLargeur, int pHauteur, TCoupe pCoupe)
{
    const int nbLignes = pCoupe == TCoupe::Caractere ? 1 : std::max(1, pHauteur / std::max(1, pFm.lineSpacing()));
    // On one line the cut is the same on a beginning twice as wide as the box: the words that fit
    // come from it, and the first that does not is in it or is cut in it wider than the box. (Over
    // several lines a word wider than the box is kept whole on a line of its own, so its end
    // matters.)
    const QString simple = nbLignes == 1 ? DebutMesurable(pTexte.simplified(), pFm, PlaceDeLignes(pFm, pLargeur, 1))
                                         : pTexte.simplified();
    if (pCoupe == TCoupe::Caractere)
        return pFm.elidedText(simple, Qt::ElideRight, std::max(pLargeur, 0));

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

QString CoupeTitreNommant(const QString& debut, const QString& nom, const QFont& police, int largeur, int lignes)
{
    const QFontMetrics fm(police);
    // Laid out as the label lays it out, its lines counted: a line that holds a character of a
    // fallback font with taller metrics is taller than the title font's line, yet still one line.
    auto tient = [&](QString t) {
        t.replace(u'\n', QChar::LineSeparator);
        QTextLayout disposition(t, police);
        QTextOption option(Qt::AlignLeft);
        option.setWrapMode(QTextOption::WordWrap);
        option.setTextDirection(QGuiApplication::layoutDirection());
        disposition.setTextOption(option);
        disposition.beginLayout();
        int n = 0;
        bool ok = true;
        for (QTextLine l = disposition.createLine(); ok && l.isValid(); l = disposition.createLine()) {
            l.setLineWidth(largeur);
            ok = ++n <= lignes && qCeil(l.naturalTextWidth()) <= largeur;
        }
        disposition.endLayout();
        return ok;
    };
    auto avec = [&debut](const QString& n) { return QStringLiteral("%1 %2").arg(debut, EntreGuillemets(n)); };
    // A beginning of the name wider than the lines: the whole title does not fit, and every cut is
    // inside that beginning.
    const QString debutNom = DebutMesurable(nom, fm, PlaceDeLignes(fm, largeur, lignes));
    if (debutNom.size() == nom.size())
        if (const QString complet = avec(nom); tient(complet))
            return complet;
    // After a word: as many of the first words as fit (the last word of a beginning may be cut, it is
    // never kept).
    const QStringList mots = debutNom.simplified().split(u' ');
    const auto avecMots = [&](qsizetype i) { return avec(mots.mid(0, i + 1).join(u' ') + kPoints); };
    if (const qsizetype i = DernierQuiTient(mots.size() - 1, [&](qsizetype i) { return tient(avecMots(i)); }); i >= 0)
        return avecMots(i);
    // Else at a character, never inside one the user sees as one (a letter and its accent). The title
    // wraps where a line may break (after a space or a hyphen, between ideographs): past such a place
    // the end of the name is a piece of its own, which may fit where a longer piece before it did not.
    // So the last such place whose next character fits first, then the last cut up to the next place:
    // those after the piece's letters (before its spaces, where the ellipsis stands alone) first.
    QList<qsizetype> places;
    QTextBoundaryFinder coupures(QTextBoundaryFinder::Line, debutNom);
    for (qsizetype b = coupures.toNextBoundary(); b > 0 && b < debutNom.size(); b = coupures.toNextBoundary())
        places << b;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, debutNom);
    const auto suivant = [&](qsizetype n) {
        graphemes.setPosition(n);
        return graphemes.toNextBoundary();
    };
    const auto avecDebut = [&](qsizetype n) { return avec(debutNom.left(n) + kPoints); };
    // The first few characters of the piece: an Arabic letter alone takes a wider form than joined.
    const qsizetype p = DernierQuiTient(places.size(), [&](qsizetype i) {
        qsizetype n = places[i];
        for (int k = 0; k < 3; ++k) {
            n = suivant(n);
            if (n <= 0 || n >= debutNom.size() || (i + 1 < places.size() && n > places[i + 1]))
                return false;
            if (tient(avecDebut(n)))
                return true;
        }
        return false;
    });
    const qsizetype depuis = p >= 0 ? places[p] : 0;
    const qsizetype jusque = p + 1 < places.size() ? places[p + 1] : debutNom.size() - 1;
    qsizetype lettres = jusque;
    while (lettres > depuis && debutNom.at(lettres - 1).isSpace())
        --lettres;
    QList<qsizetype> dansMot;
    QList<qsizetype> apresMot;
    for (qsizetype b = suivant(depuis); b > 0 && b <= jusque; b = suivant(b))
        (b <= lettres ? dansMot : apresMot) << b;
    for (const QList<qsizetype>* bords : {&apresMot, &dansMot})
        if (const qsizetype i = DernierQuiTient(bords->size(), [&](qsizetype i) { return tient(avecDebut(bords->at(i))); });
            i >= 0)
            return avecDebut(bords->at(i));
    return avec(kPoints);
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
    const qsizetype nbAvant = avant.size();
    const qsizetype nbApres = apres.size();
    const auto essai = [&](qsizetype nApres, qsizetype nAvant) {
        QStringList parties;
        if (nAvant > 0)
            parties << avant.mid(0, nAvant).join(u' ') + (nAvant < nbAvant ? kPoints : QString());
        else if (!avant.isEmpty())
            parties << kPoints;
        parties << garde.join(u' ');
        if (nApres > 0)
            parties << apres.mid(0, nApres).join(u' ');
        QString t = parties.join(u' ');
        if (nApres < nbApres)
            t += kPoints;
        return t;
    };
    const auto tient = [&](qsizetype nApres, qsizetype nAvant) {
        return pFm.horizontalAdvance(essai(nApres, nAvant)) <= pLargeur;
    };
    // With every word after the name, not every word before it (the whole text does not fit).
    const auto hautAvant = [&](qsizetype nApres) { return nApres == nbApres ? nbAvant - 1 : nbAvant; };
    // The words after the name first (the rest of a name that starts the text), then those before
    // it, as many as fit. The narrowest text with nApres words after the name has none before it, or
    // all of them (no ellipsis then, which may be wider than the words it stands for).
    const qsizetype nApres = DernierQuiTient(nbApres + 1, [&](qsizetype n) {
        const qsizetype haut = hautAvant(n);
        return haut >= 0 && (tient(n, 0) || (haut == nbAvant && nbAvant > 0 && tient(n, nbAvant)));
    });
    if (nApres >= 0) {
        const qsizetype nAvant = hautAvant(nApres) == nbAvant && tient(nApres, nbAvant)
                                     ? nbAvant
                                     : DernierQuiTient(nbAvant, [&](qsizetype n) { return tient(nApres, n); });
        return essai(nApres, nAvant);
    }
    return CoupeTexte(garde.join(u' '), pFm, pLargeur, 0, TCoupe::Mot);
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

void TTexteCoupe::SetNomGarde(const QString& pGarde)
{
    FGarde = pGarde;
    Coupe();
}

void TTexteCoupe::Coupe()
{
    const QRect r = contentsRect();
    const QString vu = FGarde.isEmpty() ? CoupeTexte(FTexte, fontMetrics(), r.width(), r.height(), FCoupe)
                                        : CoupeGardantNom(FTexte, FGarde, fontMetrics(), r.width());
    setText(vu);
    const bool coupe = vu.contains(kPoints) && !FTexte.contains(kPoints);
    setToolTip(coupe ? FTexte : QString());
}
