/*
 * Plays a random user on the main window and judges what is left behind. Singe::Genere writes an
 * action as one line of fields parted by '|', and Singe::Joue plays such a line, so a journal can
 * be played again. JoueLignes starts the window, opens the example project and takes lines from
 * its caller, writing each to the journal before acting on it. The line "verifie" runs the checks
 * instead: the fields shown against the model, then a save, a read back and the range rules.
 * Values read from the file are recorded before the first action, because the range rules excuse
 * them.
 */
#include "Singe.h"

#include "shell/GestesRoute.h"

#include "editing/BornesSaisie.h"
#include "shell/ChoixFichier.h"
#include "editing/TVueScene2D.h"
#include "model/TBatiment.h"
#include "model/TLocal_Unites.h"
#include "model/TSelection.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TInterdit.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TUnite.h"
#include "model/u_global.h"
#include "platform/NumberFormat.h"
#include "platform/XmlDocument.h"
#include "selection/TfrmSelectionEtendue.h"
#include "shell/NumberEdit.h"
#include "shell/THoteModal.h"
#include "shell/TImageBouton.h"
#include "shell/TPageBase.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <vector>
#include <string>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

// The pages the random user works on; from any other it only goes back or on its way. Page 9 is
// a way to page 11: a step of that way clicks there.
const int PAGES_SINGE[] = {2, 6, 7, 8, 11, 14, 16, 19};

bool PageDuSinge(int p)
{
    return std::find(std::begin(PAGES_SINGE), std::end(PAGES_SINGE), p) != std::end(PAGES_SINGE);
}

// Controls whose action leaves the editors for minutes (a report) or for the desktop.
bool Exclu(const QString& nom)
{
    return nom == QLatin1String("imgPdf") || nom.startsWith(QLatin1String("imgImprimer"));
}

// These texts travel inside action lines, so none may hold '|', which would cut the text short in
// Joue. Both the comma and the dot appear as decimal sign.
const char* const TEXTES_BONS[] = {"1", "2", "0,5", "2,5", "3", "10", "35", "40", "150", "600", "1.5", "0,35"};
const char* const TEXTES_MAUVAIS[] = {"6OO", "", "-1", "0", "1,000", "abc", "1e3", ",", "99999", "0,001", "1,2,3", " 5"};

// Values a user mistypes out of a field's physical range, by the field's name.
struct HorsBornesSinge
{
    const char* nom; // contained in the objectName
    const char* textes[3];
};
// The first row whose name is contained in the field's name wins, whatever the case, so
// edTempSoufflageHiver takes the Temp row. The row with the empty name matches every field and has
// to stay last, or the rows after it would not be reached.
const HorsBornesSinge HORS_BORNES[] = {
    {"Vt", {"-0,2", "5", "0,01"}},
    {"Nr", {"-40", "200", "121"}},
    {"Temp", {"999", "-80", "150"}},
    {"Hauteur", {"600", "150", "-3"}},
    {"Longueur", {"5000", "1500", "-2"}},
    {"Largeur", {"5000", "1500", "-2"}},
    {"Debit", {"2000000", "-5", "1000001"}},
    {"Confort", {"-1", "900", "2000"}},
    {"", {"-1", "99999", "1000000"}},
};

QString HorsBornes(const QString& nom, int k)
{
    for (const HorsBornesSinge& h : HORS_BORNES)
        if (nom.contains(QLatin1String(h.nom), Qt::CaseInsensitive))
            return QString::fromUtf8(h.textes[k % 3]);
    return QString();
}

struct ToucheSinge
{
    const char* nom;
    Qt::Key cle;
};
// The names are what a journal stores. An entry that is renamed or removed makes Joue fall back to
// an unknown key when an older line is played.
const ToucheSinge TOUCHES[] = {{"Left", Qt::Key_Left},     {"Right", Qt::Key_Right},  {"Up", Qt::Key_Up},
                          {"Down", Qt::Key_Down},     {"F10", Qt::Key_F10},      {"Delete", Qt::Key_Delete},
                          {"Tab", Qt::Key_Tab},       {"Return", Qt::Key_Return}, {"Escape", Qt::Key_Escape},
                          {"Control", Qt::Key_Control}, {"Shift", Qt::Key_Shift}};

// The letters C and S can stand together and in any order; an empty or missing field means no
// modifier.
Qt::KeyboardModifiers ModifsSinge(const QString& m)
{
    Qt::KeyboardModifiers r;
    if (m.contains(QLatin1Char('C')))
        r |= Qt::ControlModifier;
    if (m.contains(QLatin1Char('S')))
        r |= Qt::ShiftModifier;
    return r;
}

// D stands for the right button. Anything else, a missing field included, is the left one.
Qt::MouseButton BoutonSinge(const QString& b)
{
    return b == QLatin1String("D") ? Qt::RightButton : Qt::LeftButton;
}

int TagNoeud(const QTreeWidgetItem* n)
{
    // The main window keeps a node's kind in its first column's user data.
    return n ? n->data(0, Qt::UserRole).toInt() : 0;
}

// The kinds of tree node that show a page when clicked.
QList<int> NoeudsVers(int page)
{
    switch (page) {
    case 2: return {tnDescriptionProjet};
    case 7: return {tnDescriptionLocal};
    case 8: return {tnTerminaux, tnTerminal};
    case 14: return {tnLocal};
    case 16: return {tnInterdits};
    case 19: return {tnOptions};
    // Pages 6 and 11 have no row because PasVers deals with them itself: the first through a
    // button of the header, the second by replacing the kinds of node.
    default: return {};
    }
}

// The position in this list is the number carried by the tree actions. Genere and Joue both build
// it afresh, so a number names the intended row as long as the tree is opened and closed in the
// same way.
QList<QTreeWidgetItem*> NoeudsVisibles(QTreeWidget* t)
{
    QList<QTreeWidgetItem*> r;
    for (QTreeWidgetItemIterator it(t); *it; ++it) {
        QTreeWidgetItem* n = *it;
        bool visible = !n->isHidden();
        // A node counts as visible when none of its ancestors is closed or hidden; looking at the
        // direct parent alone would list rows under a closed branch further up.
        for (QTreeWidgetItem* p = n->parent(); p && visible; p = p->parent())
            visible = p->isExpanded() && !p->isHidden();
        if (visible)
            r << n;
    }
    return r;
}

QWidget* FocusSinge()
{
    return QApplication::focusWidget();
}

// Lets posted events and the slots they trigger run, so that the next action is chosen on a window
// that has reacted to this one.
void TraiteEvenements()
{
    QCoreApplication::processEvents();
}

} // namespace

Singe::Singe(TfrmPrincipale& pFenetre, std::uint64_t pGraine) : W(pFenetre), FAlea(pGraine) {}

QWidget* Singe::Racine() const
{
    // A modal dialog takes every click and key until it is closed.
    if (QWidget* m = QApplication::activeModalWidget(); m && m != &W)
        return m;
    // The window's own panels are not modal dialogs for Qt, so they are looked up separately. An
    // open panel hides the page beneath it from the random user.
    if (W.HoteModal() && W.HoteModal()->EstOuvert())
        return W.HoteModal()->PanneauCourant();
    TPageBase* p = W.Page(W.PageEnCours());
    // Null on a page the random user does not work on. Page 9 is let through since the way to page
    // 11 clicks one of its cards.
    return p && (PageDuSinge(W.PageEnCours()) || W.PageEnCours() == 9) ? p->lyParent() : nullptr;
}

QList<QWidget*> Singe::Controles() const
{
    QList<QWidget*> r;
    QWidget* racine = Racine();
    if (!racine)
        return r;
    for (QWidget* c : racine->findChildren<QWidget*>()) {
        const QString nom = c->objectName();
        // A control without a name cannot be written in an action line and is left out, as are
        // those that are hidden or disabled. Such a control can come back later, so the list holds
        // for the present moment and is not kept.
        if (nom.isEmpty() || Exclu(nom) || !c->isVisible() || !c->isEnabled())
            continue;
        const bool marqueur = nom.startsWith(QLatin1String("ImgTrack"));
        // A label is taken as clickable when it has an Action property or shows the pointing hand;
        // plain captions stay out of the draw.
        const bool clic = qobject_cast<QLabel*>(c) && (c->property("Action").isValid() || c->cursor().shape() == Qt::PointingHandCursor);
        auto* edit = qobject_cast<QLineEdit*>(c);
        if ((edit && !edit->isReadOnly()) || qobject_cast<QAbstractButton*>(c) || qobject_cast<QComboBox*>(c) ||
            qobject_cast<QAbstractItemView*>(c) || qobject_cast<TVueScene2D*>(c) || qobject_cast<QTabWidget*>(c) ||
            marqueur || clic)
            r << c;
    }
    return r;
}

// Gives the control's object name and its rank among the listed controls of that name: the third
// Image1 is Image1#2. The rank counts what Controles lists now, so a control that appears or
// disappears before it shifts the number. The answer is empty when the control is not listed.
QString Singe::NomDe(QWidget* pControle) const
{
    int k = 0;
    for (QWidget* c : Controles()) {
        if (c == pControle)
            return pControle->objectName() + QLatin1Char('#') + QString::number(k);
        if (c->objectName() == pControle->objectName())
            ++k;
    }
    return QString();
}

QWidget* Singe::Controle(const QString& pNom) const
{
    // The last '#' parts the name from the rank, so a name that holds one itself still reads back.
    const int diese = pNom.lastIndexOf(QLatin1Char('#'));
    if (diese < 0)
        return nullptr;
    const QString nom = pNom.left(diese);
    int k = pNom.mid(diese + 1).toInt();
    for (QWidget* c : Controles())
        if (c->objectName() == nom && k-- == 0)
            return c;
    return nullptr;
}

QString Singe::GenereVue(QWidget* pVue)
{
    // The cast is not checked: the caller must pass a TVueScene2D, as Genere does after its
    // qobject_cast.
    auto* v = static_cast<TVueScene2D*>(pVue);
    const QString nom = NomDe(pVue);
    // Half of the points on a shape that a click acts on, the others anywhere in the view.
    auto point = [&]() {
        QList<QPointF> centres;
        for (const TForme2D& f : v->Vue().Formes)
            if (f.Visible && f.Clic != TClic2D::Aucun)
                centres << f.Rect.center();
        if (!centres.isEmpty() && Chance(0.6)) {
            const QPointF c = centres[Tirage(centres.size())];
            // Moves the point by -3 to 3 pixels on each axis, so a click lands near a shape's
            // centre and not on the same pixel each time.
            return QPoint(int(c.x()) + Tirage(7) - 3, int(c.y()) + Tirage(7) - 3);
        }
        return QPoint(Tirage(std::max(1, v->width())), Tirage(std::max(1, v->height())));
    };
    const QPoint a = point();
    // Out of ten draws, three click, four drag, two hover and one double-clicks.
    const int genre = Tirage(10);
    if (genre < 3)
        return QStringLiteral("clicvue|%1|%2|%3|%4").arg(nom).arg(a.x()).arg(a.y()).arg(QLatin1String(Chance(0.85) ? "G" : "D"));
    if (genre < 7) {
        // The drag ends either on a point drawn like the first or within 40 pixels of the start,
        // which gives short drags as well as long ones.
        QPoint b = Chance(0.5) ? point() : a + QPoint(Tirage(81) - 40, Tirage(81) - 40);
        if (Chance(0.1))
            b = QPoint(v->width() + 30, b.y()); // out of the view: the drag ends on leaving
        return QStringLiteral("glisse|%1|%2|%3|%4|%5|%6").arg(nom).arg(a.x()).arg(a.y()).arg(b.x()).arg(b.y()).arg(QLatin1String(Chance(0.85) ? "G" : "D"));
    }
    if (genre < 9)
        return QStringLiteral("survol|%1|%2|%3").arg(nom).arg(a.x()).arg(a.y());
    return QStringLiteral("dclic|%1|%2|%3").arg(nom).arg(a.x()).arg(a.y());
}

QString Singe::GenereArbre()
{
    const QList<QTreeWidgetItem*> noeuds = NoeudsVisibles(W.treeProjet());
    if (noeuds.isEmpty())
        return QString();
    const int i = Tirage(noeuds.size());
    return Chance(0.6) ? QStringLiteral("arbre|%1").arg(i) : QStringLiteral("menu|%1").arg(i);
}

QString Singe::GenereSaisie(QLineEdit* pEdit, const QString& pNom)
{
    const QString t = pEdit->text();
    const QString champ = pEdit->objectName();
    // The shares out of 100 are 20 for a good text, 12 for a bad one, 16 for one out of range and
    // 8 for the field's own text. The remaining 44 change one character. When the own text cannot
    // be retyped, its share falls through to an insertion.
    const int genre = Tirage(100);
    if (genre < 20)
        return QStringLiteral("tape|%1|%2").arg(pNom, QString::fromUtf8(TEXTES_BONS[Tirage(int(std::size(TEXTES_BONS)))]));
    if (genre < 32)
        return QStringLiteral("tape|%1|%2").arg(pNom, QString::fromUtf8(TEXTES_MAUVAIS[Tirage(int(std::size(TEXTES_MAUVAIS)))]));
    if (genre < 48)
        return QStringLiteral("tape|%1|%2").arg(pNom, HorsBornes(champ, Tirage(3)));
    // The value it shows typed again over itself (the test's keyboard types ASCII only).
    const bool ascii = std::all_of(t.begin(), t.end(), [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
    // A text holding '|' is left out because it would be read as several fields of the action
    // line.
    if (genre < 56 && ascii && !t.contains(QLatin1Char('|')))
        return QStringLiteral("tape|%1|%2").arg(pNom, t);
    // One digit deleted, typed again or inserted where the cursor is put, as a user corrects.
    QList<int> chiffres;
    for (int i = 0; i < t.size(); ++i)
        if (t[i].isDigit())
            chiffres << i;
    // 0 and 5 stand twice and are drawn twice as often as the other digits.
    const QChar touches[] = {u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8', u'9', u'0', u'5', u',', u'-'};
    const QChar c = touches[Tirage(int(std::size(touches)))];
    // Inserting also serves a field without digits, where there is nothing to delete. The position
    // may equal the length, which puts the character at the end.
    if (chiffres.isEmpty() || genre < 68)
        return QStringLiteral("insere|%1|%2|%3").arg(pNom).arg(Tirage(int(t.size()) + 1)).arg(c);
    // The cursor goes just after the digit, so that Backspace removes that digit. In "2,5" the
    // digits are at 0 and 2 and the position is 1 or 3; deleting at 3 leaves "2,".
    const int apres = chiffres[Tirage(chiffres.size())] + 1;
    if (genre < 84)
        return QStringLiteral("efface|%1|%2").arg(pNom).arg(apres);
    // A digit is replaced by a digit: a comma or a minus drawn here becomes 7.
    return QStringLiteral("retape|%1|%2|%3").arg(pNom).arg(apres).arg(c.isDigit() ? c : QChar(u'7'));
}

int Singe::PageLaMoinsServie()
{
    // One of the two served least, so that a page that cannot be reached now does not hold it.
    QList<std::pair<int, int>> pages;
    for (int p : PAGES_SINGE)
        if (p != W.PageEnCours())
            pages << std::pair(FRepartition.value(QStringLiteral("page %1").arg(p)), p);
    // The pairs sort by the count of actions first and by page number second, so the first two are
    // the least served and equal counts fall in page order. The page now shown is not among them.
    std::sort(pages.begin(), pages.end());
    return pages.isEmpty() ? 0 : pages[Tirage(std::min<int>(2, int(pages.size())))].second;
}

// Gives one step towards the page, not the whole way. Genere calls it again for the next action,
// when the window may look different. An empty answer means that no step is possible from here.
QString Singe::PasVers(int pPage)
{
    const int page = W.PageEnCours();
    auto controle = [&](const char* nom) {
        for (QWidget* c : Controles())
            if (c->objectName() == QLatin1String(nom))
                return NomDe(c);
        return QString();
    };
    if (pPage == 6) {
        auto* b = W.findChild<QAbstractButton*>(QStringLiteral("imgParams"));
        return b && b->isVisible() ? QStringLiteral("entete|imgParams") : QString();
    }
    QList<int> tags = NoeudsVers(pPage);
    if (pPage == 11) {
        // The options of the selected terminal, or a new one through the simple selection's cards.
        if (page == 9) {
            // Without a card to click on page 9 the step goes back, so the way does not end there.
            const QString carte = controle("Image1");
            return carte.isEmpty() ? QStringLiteral("retour") : QStringLiteral("clic|%1").arg(carte);
        }
        if (page == 8) {
            // Seven times in ten the options button is used when it is there. Otherwise the
            // placement button has an even chance, and failing both the way goes on through the
            // terminal nodes of the tree.
            const QString options = controle("imgActionUnite06");
            if (!options.isEmpty() && Chance(0.7))
                return QStringLiteral("clic|%1").arg(options);
            const QString pose = controle("imgPose");
            if (!pose.isEmpty() && Chance(0.5))
                return QStringLiteral("clic|%1").arg(pose);
        }
        tags = {tnTerminal, tnTerminaux};
    }
    const QList<QTreeWidgetItem*> noeuds = NoeudsVisibles(W.treeProjet());
    // Both lists hold positions in the visible rows, which is the form the tree actions carry. A
    // closed node of the wanted kind counts as a goal, not as a branch to open.
    QList<int> vers, fermes;
    for (int i = 0; i < noeuds.size(); ++i) {
        if (tags.contains(TagNoeud(noeuds[i])))
            vers << i;
        else if (noeuds[i]->childCount() > 0 && !noeuds[i]->isExpanded())
            fermes << i;
    }
    if (!vers.isEmpty())
        return QStringLiteral("arbre|%1").arg(vers[Tirage(vers.size())]);
    // The node is under a closed one: the user opens a branch.
    if (!fermes.isEmpty())
        return QStringLiteral("deplie|%1").arg(fermes[Tirage(fermes.size())]);
    return QString();
}

QString Singe::Genere()
{
    // A Qt dialog and one of the window's own panels both keep the user from changing page, so
    // travel, tree clicks and going back are left out while either is open.
    const bool modal = QApplication::activeModalWidget() && QApplication::activeModalWidget() != &W;
    const bool panneau = modal || (W.HoteModal() && W.HoteModal()->EstOuvert());
    const int page = W.PageEnCours();
    const QList<QWidget*> controles = Controles();
    // True when there is something to do here: the page is one of the random user's and it shows
    // at least one usable control.
    const bool ici = PageDuSinge(page) && !controles.isEmpty();
    if (!panneau) {
        // It stays a while on a page, then goes to one it has served less, step by step.
        if (FCible == page) {
            // Arriving ends the journey and starts a stay of 8 to 23 actions. The page is
            // remembered as reached on purpose, which spares it the check for overserved pages
            // below.
            FArrivee = page;
            FCible = 0;
            FSejour = 8 + Tirage(16);
        }
        // An action of the page took it to one served more than its share: it moves on.
        int servies = 0;
        for (int p : PAGES_SINGE)
            servies += FRepartition.value(QStringLiteral("page %1").arg(p));
        // The even share of the pages. With 160 actions over the eight pages it is 20, and a page
        // is overserved above 20 * 11 / 10 = 22. The test waits for more than 80 actions in all,
        // since early counts say little.
        const int part = servies / int(std::size(PAGES_SINGE));
        const bool tropServie = page != FArrivee && servies > 80 &&
                                FRepartition.value(QStringLiteral("page %1").arg(page)) > part * 11 / 10;
        if (FCible == 0 && (!ici || FSejour <= 0 || tropServie)) {
            FCible = PageLaMoinsServie();
            FPas = 0;
        }
        if (FCible != 0) {
            // At most six steps are tried for one goal. After that, or when no step is possible,
            // the goal is dropped and the user stays for 4 to 11 actions, so an unreachable page
            // cannot hold up the run.
            const QString pas = FPas++ < 6 ? PasVers(FCible) : QString();
            if (!pas.isEmpty())
                return pas;
            FCible = 0;
            FSejour = 4 + Tirage(8);
            // With the goal dropped on a page that offers nothing, a click in the tree or a step
            // back is still needed to get away.
            if (!ici) {
                const QString a = Chance(0.3) ? QString() : GenereArbre();
                return a.isEmpty() ? QStringLiteral("retour") : a;
            }
        }
        // Counts down only when an ordinary action is about to be drawn; a travel step has already
        // returned, and an open panel does not use up the stay.
        --FSejour;
    }
    // One draw serves all the thresholds below. With a panel open the tree and back branches are
    // skipped, so a draw under 8 falls through to the wait.
    const int genre = Tirage(100);
    if (!panneau && genre < 5)
        return GenereArbre();
    if (!panneau && genre < 8)
        return QStringLiteral("retour");
    if (genre < 10)
        return QStringLiteral("attente|%1").arg(20 + Tirage(200));
    if (genre < 24) {
        const ToucheSinge& t = TOUCHES[Tirage(int(std::size(TOUCHES)))];
        // The empty entry stands twice, so half of the keys are pressed without Control or Shift.
        const char* const mods[] = {"", "", "C", "S"};
        return QStringLiteral("touche|%1|%2").arg(QLatin1String(t.nom), QLatin1String(mods[Tirage(4)]));
    }
    // Nothing usable is in sight, so Escape is pressed, which may close what is open.
    if (controles.isEmpty())
        return QStringLiteral("touche|Escape|");
    // The views of the placement pages get more of the actions than any other control, the
    // fields typed in more than the other controls.
    QList<QWidget*> vues, champs;
    for (QWidget* c : controles) {
        if (qobject_cast<TVueScene2D*>(c))
            vues << c;
        else if (qobject_cast<QLineEdit*>(c))
            champs << c;
    }
    // The draw is at least 24 here. A view, when there is one, takes 24 to 49 and a field takes 70
    // to 99; what remains goes to any control in the list, views and fields included.
    QWidget* c = !vues.isEmpty() && genre < 50       ? vues[Tirage(vues.size())]
                 : !champs.isEmpty() && genre >= 70 ? champs[Tirage(champs.size())]
                                                     : controles[Tirage(controles.size())];
    const QString nom = NomDe(c);
    if (qobject_cast<TVueScene2D*>(c))
        return GenereVue(c);
    if (auto* e = qobject_cast<QLineEdit*>(c))
        return GenereSaisie(e, nom);
    // An empty list still gives an index of 0, which Joue refuses because it is not below the
    // count.
    if (auto* cb = qobject_cast<QComboBox*>(c))
        return QStringLiteral("combo|%1|%2").arg(nom).arg(cb->count() ? Tirage(cb->count()) : 0);
    if (auto* t = qobject_cast<QTabWidget*>(c))
        return QStringLiteral("onglet|%1|%2").arg(nom).arg(Tirage(std::max(1, t->count())));
    if (auto* vue = qobject_cast<QAbstractItemView*>(c)) {
        QAbstractItemModel* m = vue->model();
        const int lignes = m ? m->rowCount() : 0, colonnes = m ? m->columnCount() : 0;
        // The optional last field, 2, asks for a double click and comes in one line out of five.
        return QStringLiteral("cellule|%1|%2|%3%4")
            .arg(nom)
            .arg(Tirage(std::max(1, lignes)))
            .arg(Tirage(std::max(1, colonnes)))
            .arg(QLatin1String(Chance(0.2) ? "|2" : ""));
    }
    // Has to come before the plain click, or a marker would be clicked and not dragged. The drag
    // reaches up to 60 pixels each way.
    if (c->objectName().startsWith(QLatin1String("ImgTrack")))
        return QStringLiteral("marqueur|%1|%2|%3").arg(nom).arg(Tirage(121) - 60).arg(Tirage(121) - 60);
    return QStringLiteral("clic|%1").arg(nom);
}

// Plays one action line. The answer is false when what the line names is absent, refused by its
// type or out of range, and the caller then counts the line as skipped. The fields are numbered
// from 0, the verb first, and for most verbs field 1 names the control.
bool Singe::Joue(const QString& pLigne)
{
    const QStringList a = pLigne.split(QLatin1Char('|'));
    const QString& verbe = a[0];
    // A missing field reads as 0, as does one that is not a number, so a short line does not read
    // past the end.
    auto n = [&](int i) { return i < a.size() ? a[i].toInt() : 0; };
    const bool arbre = verbe == QLatin1String("arbre") || verbe == QLatin1String("menu") || verbe == QLatin1String("deplie");
    // Counted before the line is known to be playable, so refused lines weigh as well in the
    // choice of the least served page. Tree actions have their own entry and do not count for the
    // page shown.
    ++FRepartition[arbre ? QStringLiteral("tree") : QStringLiteral("page %1").arg(W.PageEnCours())];
    bool fait = true;
    // Behind a modal dialog the window takes no click.
    const bool bloque = QApplication::activeModalWidget() && QApplication::activeModalWidget() != &W;
    if (bloque && (arbre || verbe == QLatin1String("retour") || verbe == QLatin1String("entete")))
        return false;
    if (verbe == QLatin1String("retour")) {
        W.GoBack();
    } else if (verbe == QLatin1String("attente")) {
        QTest::qWait(n(1));
    } else if (verbe == QLatin1String("touche")) {
        Qt::Key cle = Qt::Key_unknown;
        for (const ToucheSinge& t : TOUCHES)
            if (a.value(1) == QLatin1String(t.nom))
                cle = t.cle;
        // Without a focused widget the key goes to the window itself.
        QWidget* cible = FocusSinge() ? FocusSinge() : static_cast<QWidget*>(&W);
        QTest::keyPress(cible, cle, ModifsSinge(a.value(2)));
        // The key may have closed or replaced the widget that had the focus.
        cible = FocusSinge() ? FocusSinge() : static_cast<QWidget*>(&W);
        QTest::keyRelease(cible, cle, ModifsSinge(a.value(2)));
    } else if (verbe == QLatin1String("entete")) {
        auto* b = W.findChild<QAbstractButton*>(a.value(1));
        if (!b || !b->isVisible())
            return false;
        b->click();
    } else if (verbe == QLatin1String("deplie")) {
        const QList<QTreeWidgetItem*> noeuds = NoeudsVisibles(W.treeProjet());
        if (n(1) >= noeuds.size())
            return false;
        noeuds[n(1)]->setExpanded(true);
    } else if (verbe == QLatin1String("arbre") || verbe == QLatin1String("menu")) {
        const QList<QTreeWidgetItem*> noeuds = NoeudsVisibles(W.treeProjet());
        if (n(1) >= noeuds.size())
            return false;
        QTreeWidget* t = W.treeProjet();
        // The row is scrolled into view first because its rectangle is taken relative to the
        // visible part; a row out of sight would give a point outside the viewport.
        t->scrollToItem(noeuds[n(1)]);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualItemRect(noeuds[n(1)]).center());
        if (verbe == QLatin1String("menu")) {
            // A row with no actions shows no button: the click was played, the menu was not.
            auto* actions = W.findChild<QAbstractButton*>(QStringLiteral("imgActions"));
            fait = actions && actions->isVisible();
            if (fait)
                actions->click();
        }
    } else {
        // Verbs not handled above come here and need a control. The name is looked up afresh, so a
        // control that has since vanished or been disabled makes the line unplayable.
        QWidget* c = Controle(a.value(1));
        if (!c)
            return false;
        if (verbe == QLatin1String("clic")) {
            if (auto* b = qobject_cast<QAbstractButton*>(c))
                b->click();
            else
                QTest::mouseClick(c, Qt::LeftButton, {}, c->rect().center());
        } else if (verbe == QLatin1String("tape")) {
            auto* e = qobject_cast<QLineEdit*>(c);
            if (!e)
                return false;
            e->setFocus();
            // Keys reach a field only through the focus, as a keyboard's do: a field the focus did
            // not reach (a window left inactive) is not typed in.
            if (e != FocusSinge() && !e->hasFocus())
                return false;
            // The whole text is selected and deleted before typing, so that an empty text in the
            // action line empties the field.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Delete);
            QTest::keyClicks(e, a.value(2));
        } else if (verbe == QLatin1String("efface") || verbe == QLatin1String("insere") || verbe == QLatin1String("retape")) {
            // The cursor put after a character, as a click there does; Backspace, a key, or both.
            auto* e = qobject_cast<QLineEdit*>(c);
            if (!e)
                return false;
            e->setFocus();
            if (e != FocusSinge() && !e->hasFocus())
                return false;
            // A selection left by the focus would be wiped whole by Backspace or by the first key,
            // where one character is meant to change.
            e->deselect();
            // The position was drawn for the text shown then. When the text is shorter now, the
            // cursor goes to its end.
            e->setCursorPosition(std::min(n(2), int(e->text().size())));
            if (verbe != QLatin1String("insere"))
                QTest::keyClick(e, Qt::Key_Backspace);
            if (verbe != QLatin1String("efface"))
                QTest::keyClicks(e, a.value(3));
        } else if (verbe == QLatin1String("combo")) {
            auto* cb = qobject_cast<QComboBox*>(c);
            if (!cb || n(2) >= cb->count())
                return false;
            cb->setFocus();
            // As the list does: the index chosen, then activated.
            cb->setCurrentIndex(n(2));
            // Setting the index in code does not emit activated, which Qt keeps for a user's
            // choice. It is sent by hand so that slots connected to it run.
            Q_EMIT cb->activated(n(2));
        } else if (verbe == QLatin1String("onglet")) {
            auto* t = qobject_cast<QTabWidget*>(c);
            if (!t || n(2) >= t->count())
                return false;
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(n(2)).center());
        } else if (verbe == QLatin1String("cellule")) {
            auto* v = qobject_cast<QAbstractItemView*>(c);
            QAbstractItemModel* m = v ? v->model() : nullptr;
            if (!m || n(2) >= m->rowCount() || n(3) >= m->columnCount())
                return false;
            // Row and column were checked against the model's present size just above, as a table
            // can have shrunk since the line was written.
            const QModelIndex i = m->index(n(2), n(3));
            // As for the tree, the cell must be visible before its rectangle is asked for.
            v->scrollTo(i);
            if (n(4) == 2)
                QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
            else
                QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, v->visualRect(i).center());
        } else if (verbe == QLatin1String("marqueur")) {
            const QPoint depart = c->rect().center();
            QTest::mousePress(c, Qt::LeftButton, {}, depart);
            const QPoint fin = depart + QPoint(n(2), n(3));
            QTest::mouseMove(c, (depart + fin) / 2);
            QTest::mouseMove(c, fin);
            if (QPointer<QWidget> garde = c; garde)
                QTest::mouseRelease(c, Qt::LeftButton, {}, fin);
        } else {
            auto* v = qobject_cast<TVueScene2D*>(c);
            if (!v)
                return false;
            QWidget* vp = v->viewport();
            const QPoint p(n(2), n(3));
            if (verbe == QLatin1String("clicvue")) {
                QTest::mousePress(vp, BoutonSinge(a.value(4)), {}, p);
                QTest::mouseRelease(vp, BoutonSinge(a.value(4)), {}, p);
            } else if (verbe == QLatin1String("survol")) {
                QTest::mouseMove(vp, p);
            } else if (verbe == QLatin1String("dclic")) {
                QTest::mouseDClick(vp, Qt::LeftButton, {}, p);
            } else if (verbe == QLatin1String("glisse")) {
                const QPoint q(n(4), n(5));
                const Qt::MouseButton b = BoutonSinge(a.value(6));
                // A press or a move can destroy the view, for instance by changing the page. The
                // guarded pointer turns null then; the drag stops and still counts as played.
                QPointer<QWidget> garde = vp;
                QTest::mousePress(vp, b, {}, p);
                for (int pas = 1; pas <= 4 && garde; ++pas)
                    QTest::mouseMove(vp, p + (q - p) * pas / 4);
                if (!garde)
                    return true;
                // GenereVue ends some drags 30 pixels beyond the right edge. The Leave event is
                // sent by hand because a simulated move does not make one, and it goes out before
                // the release, while the button is still down.
                if (q.x() >= v->width()) {
                    // Leaving the view while the button is held.
                    QEvent quitte(QEvent::Leave);
                    QCoreApplication::sendEvent(v, &quitte);
                }
                if (garde)
                    QTest::mouseRelease(vp, b, {}, q);
            } else {
                // A verb that is unknown although its control exists: nothing was done, and the
                // line counts as skipped.
                fait = false;
            }
        }
    }
    TraiteEvenements();
    return fait;
}

// The checks after a sequence ------------------------------------------------------------------

namespace {

// Writes a project to memory. The saved project and the one read back go through this same
// function, with the same root and indentation, so that their bytes can be compared line by line.
QByteArray Ecrit(const TProjet& p)
{
    XmlDocument doc(XmlIndent::TwoSpaces);
    p.SaveToXml(doc.CreateRoot("projetquilmo_2"));
    return doc.SaveToData();
}

// Every attribute and text of the file that reads as a number, or spells one that is not, is finite.
void NombresFinis(const QByteArray& xml, QStringList& echecs)
{
    QXmlStreamReader r(xml);
    auto juge = [&](const QString& ou, const QString& v) {
        const QString t = v.trimmed();
        // The limit of five characters keeps ordinary words that contain "inf" from being taken
        // for an infinity, while "-inf" is caught.
        const bool ecrit = t.compare(QLatin1String("nan"), Qt::CaseInsensitive) == 0
                           || (t.contains(QLatin1String("inf"), Qt::CaseInsensitive) && t.size() <= 5);
        if (ecrit) {
            echecs << QStringLiteral("%1 = \"%2\" is not a finite number").arg(ou, t);
            return;
        }
        bool ok = false;
        const double d = QString(t).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
        if (ok && !std::isfinite(d))
            echecs << QStringLiteral("%1 = \"%2\" is not a finite number").arg(ou, t);
    };
    QString element;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            element = r.name().toString();
            for (const QXmlStreamAttribute& at : r.attributes())
                juge(element + QLatin1Char('@') + at.name().toString(), at.value().toString());
        } else if (r.isCharacters() && !r.isWhitespace()) {
            juge(element, r.text().toString());
        }
    }
    // A syntax error also ends the loop above, so without this check a broken file would pass as
    // one with few numbers.
    if (r.hasError())
        echecs << QStringLiteral("the project's file does not parse: %1").arg(r.errorString());
}

// Positions are measured from the middle of the room, so the limit is half its size: in a room 10
// long, X may go from -5 to 5, with 1e-6 allowed for rounding. A value that is not finite is out.
bool DansLaPiece(double v, double demi)
{
    return std::isfinite(v) && std::abs(v) <= demi + 1e-6;
}

// The numbers a field of the random user writes, by object and field.
enum class ChampBorne
{
    Longueur,
    Largeur,
    Hauteur,
    Vt,
    Nr,
    DebitSoufflage,
    DebitExtraction,
    DebitTransfert,
    TemperatureInterieureHiver,
    TemperatureInterieureEte,
    TemperatureSoufflageHiver,
    TemperatureSoufflageEte,
    DebitUnite,
};

// One number to judge: the field tells it apart within its object, the name goes into the message,
// and the quantity picks the row of the range table.
struct ValeurBornee
{
    ChampBorne champ;
    const char* nom;
    GrandeurBornee grandeur;
    double valeur;
};

// The overloads of this function give the same list to ReleveObjet and to DansLaTable, which
// choose by the type of the object. A field added to a list is therefore both recorded at opening
// and checked later.
std::vector<ValeurBornee> ValeursBornees(const TProjet& p)
{
    using C = ChampBorne;
    using G = GrandeurBornee;
    return {{C::TemperatureSoufflageHiver, "winter supply temperature", G::Temperature, double(p.TemperatureSoufflageHiver_Native())},
            {C::TemperatureSoufflageEte, "summer supply temperature", G::Temperature, double(p.TemperatureSoufflageEte_Native())},
            {C::TemperatureInterieureHiver, "winter inside temperature", G::Temperature, double(p.TemperateureInterieureHiver_Native())},
            {C::TemperatureInterieureEte, "summer inside temperature", G::Temperature, double(p.TemperateureInterieureEte_Native())}};
}

std::vector<ValeurBornee> ValeursBornees(const TLocal& l)
{
    using C = ChampBorne;
    using G = GrandeurBornee;
    return {{C::Longueur, "length", G::LongueurLocal, l.Longueur_Native()},
            {C::Largeur, "width", G::LongueurLocal, l.Largeur_Native()},
            {C::Hauteur, "height", G::HauteurLocal, l.Hauteur_Native()},
            {C::Vt, "Vt", G::Vt, l.Vt_Native()},
            {C::Nr, "sound level", G::NiveauSonore, double(l.NrdbA())},
            {C::DebitSoufflage, "supply flow", G::Debit, l.DebitSoufflage_Native()},
            {C::DebitExtraction, "extract flow", G::Debit, l.DebitExtraction_Native()},
            {C::DebitTransfert, "transfer flow", G::Debit, l.DebitTransfert_Native()},
            {C::TemperatureInterieureHiver, "winter inside temperature", G::Temperature, l.TemperatureInterieureHiver_Native()},
            {C::TemperatureInterieureEte, "summer inside temperature", G::Temperature, l.TemperatureInterieureEte_Native()},
            {C::TemperatureSoufflageHiver, "winter supply temperature", G::Temperature, l.TemperatureSoufflageHiver_Native()},
            {C::TemperatureSoufflageEte, "summer supply temperature", G::Temperature, l.TemperatureSoufflageEte_Native()}};
}

// The width of a zone is called its depth in the messages.
std::vector<ValeurBornee> ValeursBornees(const TInterdit& z)
{
    using C = ChampBorne;
    using G = GrandeurBornee;
    return {{C::Longueur, "length", G::LongueurLocal, z.Longueur_Native()},
            {C::Largeur, "depth", G::LongueurLocal, z.Largeur_Native()},
            {C::Hauteur, "height", G::HauteurLocal, z.Hauteur_Native()}};
}

std::vector<ValeurBornee> ValeursBornees(const TUnite& u)
{
    // The flow of the room management page's panel and of the selection.
    return {{ChampBorne::DebitUnite, "flow", GrandeurBornee::Debit, u.Hypotheses().pDebit}};
}

// The values of the opened project's file as read, by object: a value out of the range there is
// the file's, kept as read until a field writes another.
std::map<std::pair<const void*, ChampBorne>, double> ValeursDuFichier;

// The key is the object's address with the field, so the record holds as long as the object lives.
// Regles drops the entries of objects that are gone.
template <class T>
void ReleveObjet(const T& pObjet)
{
    for (const ValeurBornee& v : ValeursBornees(pObjet))
        ValeursDuFichier[{&pObjet, v.champ}] = v.valeur;
}

void ReleveValeursDuFichier(const TProjet& p)
{
    // Cleared first, because an object of an earlier run may have had an address that is in use
    // again.
    ValeursDuFichier.clear();
    ReleveObjet(p);
    for (const TBatiment* b : p.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            ReleveObjet(*l);
            for (const TInterdit* z : l->ListeInterdits())
                ReleveObjet(*z);
            for (const TUnite* u : l->ListeUnites())
                ReleveObjet(*u);
        }
}

// Within the range table, read from it: a value beyond that is not the file's is a failure.
template <class T>
void DansLaTable(const T& pObjet, const QString& pNom, QStringList& echecs)
{
    for (const ValeurBornee& v : ValeursBornees(pObjet)) {
        const TBornesGrandeur& b = BornesNatives(v.grandeur);
        // Zero can be allowed although it lies below the minimum, and a minimum may be absent. NaN
        // fails each of these comparisons, so it is reported as well.
        const bool dedans = (b.zeroAccepte && v.valeur == 0) ||
                            (v.valeur <= b.maximum && (!b.minimum || v.valeur >= *b.minimum));
        if (dedans)
            continue;
        auto lu = ValeursDuFichier.find({&pObjet, v.champ});
        // The excuse asks for exactly the value read from the file. Once a field has stored
        // another number, that number must lie within the range like any other.
        if (lu != ValeursDuFichier.end() && lu->second == v.valeur)
            continue;
        echecs << QStringLiteral("%1: %2 of %3, beyond the range table (%4 to %5)")
                      .arg(pNom, QLatin1String(v.nom))
                      .arg(v.valeur, 0, 'g', 12)
                      .arg(b.minimum ? QString::number(*b.minimum) : QStringLiteral("-"))
                      .arg(b.maximum, 0, 'g', 12);
    }
}

// The rules of the fields that hold what the editors store, their ranges those of the range table.
void Regles(const TProjet& p, QStringList& echecs)
{
    // An object gone takes its file's values with it.
    std::set<const void*> vivants{&p};
    for (const TBatiment* b : p.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            vivants.insert(l);
            for (const TInterdit* z : l->ListeInterdits())
                vivants.insert(z);
            for (const TUnite* u : l->ListeUnites())
                vivants.insert(u);
        }
    // A new object can get the address of a deleted one. If the old entry stayed, the new object
    // could be excused for a value it did not read from the file.
    std::erase_if(ValeursDuFichier, [&](const auto& v) { return !vivants.count(v.first.first); });
    // A comfort margin may be 0, while the comfort height tested next must be above 0.
    for (double m : {p.ConfortAvant_Native(), p.ConfortArriere_Native(), p.ConfortGauche_Native(), p.ConfortDroite_Native()})
        if (!std::isfinite(m) || m < 0)
            echecs << QStringLiteral("project: a comfort margin of %1").arg(m);
    if (!std::isfinite(p.ConfortHauteur_Native()) || p.ConfortHauteur_Native() <= 0)
        echecs << QStringLiteral("project: a comfort height of %1").arg(p.ConfortHauteur_Native());
    DansLaTable(p, QStringLiteral("project"), echecs);
    for (const TBatiment* b : p.ListeBatiments())
        for (const TLocal* l : b->ListeLocaux()) {
            const QString nom = b->NomBatiment() + QStringLiteral(" / ") + l->NomLocal();
            DansLaTable(*l, nom, echecs);
            for (const TInterdit* z : l->ListeInterdits())
                DansLaTable(*z, QStringLiteral("%1: zone %2").arg(nom).arg(z->NumInterdit()), echecs);
            for (const TUnite* u : l->ListeUnites())
                DansLaTable(*u, QStringLiteral("%1: terminal %2").arg(nom).arg(u->NumUnite()), echecs);
            const double L = l->Longueur_Native(), W = l->Largeur_Native(), H = l->Hauteur_Native();
            // Written as the negation of a wholly good size so that NaN is caught too. The rest of
            // the room is then skipped, as the position checks need half of these sizes.
            if (!(std::isfinite(L) && L > 0 && std::isfinite(W) && W > 0 && std::isfinite(H) && H > 0)) {
                echecs << QStringLiteral("%1: sizes %2 x %3 x %4").arg(nom).arg(L).arg(W).arg(H);
                continue;
            }
            for (double d : {l->DebitSoufflage_Native(), l->DebitExtraction_Native(), l->DebitTransfert_Native()})
                if (!std::isfinite(d) || d < 0)
                    echecs << QStringLiteral("%1: a flow of %2").arg(nom).arg(d);
            for (const TUnite* u : l->ListeUnites()) {
                const TPoint3DQuilmo& c = u->Centre();
                if (!DansLaPiece(c.X, L / 2) || !DansLaPiece(c.Y, W / 2) || !DansLaPiece(c.Z, H / 2))
                    echecs << QStringLiteral("%1: terminal %2 centred out of the room at (%3, %4, %5)")
                                  .arg(nom).arg(u->NumUnite()).arg(c.X).arg(c.Y).arg(c.Z);
                // A terminal may have a size of 0 on an axis; a zone, checked further down, must
                // be larger than 0 on each.
                for (double d : {u->DimXReele(), u->DimYReele(), u->DimZReele()})
                    if (!std::isfinite(d) || d < 0)
                        echecs << QStringLiteral("%1: terminal %2 of size %3").arg(nom).arg(u->NumUnite()).arg(d);
            }
            for (const TInterdit* z : l->ListeInterdits()) {
                const TPoint3DQuilmo& c = z->Centre();
                if (!DansLaPiece(c.X, L / 2) || !DansLaPiece(c.Y, W / 2) || !DansLaPiece(c.Z, H / 2))
                    echecs << QStringLiteral("%1: zone %2 centred out of the room at (%3, %4, %5)")
                                  .arg(nom).arg(z->NumInterdit()).arg(c.X).arg(c.Y).arg(c.Z);
                for (double d : {z->Longueur_Native(), z->Largeur_Native(), z->Hauteur_Native()})
                    if (!std::isfinite(d) || d <= 0)
                        echecs << QStringLiteral("%1: zone %2 of size %3").arg(nom).arg(z->NumInterdit()).arg(d);
            }
        }
}

} // namespace

namespace {

// The room page as the model fills it: the texts TLocal::AfficheLocal gives each field.
class PageLocalAttendue : public IPageLocal
{
public:
    // Stands in for the real page: AfficheLocal writes its texts into the map, and AttendusLocal
    // reads them from there. A field that was not written reads as an empty text.
    QString Text(ControleLocal pControle) const override { return FTextes.value(int(pControle)); }
    void SetText(ControleLocal pControle, const QString& pTexte) override { FTextes[int(pControle)] = pTexte; }
    void SelectionneTypeLocal(int pIndex) override { FType = pIndex; }
    int IndexTypeLocal() const override { return FType; }
    QString TexteTypeLocal() const override { return QString(); }
    void SelectionneSabine(double) override {}
    int IndexEtValeurSabine(double& pValeur) const override
    {
        // The page has no absorption list, so it answers index -1 with a value of 0.
        pValeur = 0;
        return -1;
    }

private:
    QMap<int, QString> FTextes;
    int FType = -1;
};

// The number a field's text reads as with the field's rule but no bound; false when it does not read.
bool LitChamp(const QString& texte, const NumberRule& regle, double& valeur)
{
    const NumberReading lu = ReadTypedNumber(texte, NumberRule{false, NumberBound::None, regle.decimalsShown});
    valeur = lu.value;
    return lu.Accepted();
}

// The text shown says the value stored: the same text, or a number within half a unit of the last
// decimal the stored value is formatted with ("2,5" typed shows the 2,50 stored).
bool Concorde(const QString& montre, const QString& attendu, const NumberRule& regle)
{
    if (montre.trimmed() == attendu.trimmed())
        return true;
    double a = 0, b = 0;
    if (!LitChamp(montre, regle, a) || !LitChamp(attendu, regle, b))
        return false;
    // The precision comes from the expected text, not from the rule. "2,50" has two decimals and
    // allows a difference of 0.005: a shown "2,5" agrees and "2,51" does not. The small relative
    // term covers rounding in large values.
    const QString t = attendu.trimmed();
    const int separateur = std::max(t.lastIndexOf(QLatin1Char(',')), t.lastIndexOf(QLatin1Char('.')));
    const int decimales = separateur < 0 ? 0 : int(t.size()) - separateur - 1;
    return std::abs(a - b) <= 0.5 * std::pow(10.0, -decimales) + 1e-9 * std::max(1.0, std::abs(b));
}

// What the check knows of a field: the stored values it may show formatted (any of them), or that
// it holds no stored value (libre).
struct Attendu
{
    QStringList textes;
    bool libre = false;
};

using Attendus = std::map<QString, Attendu>;

// Uses the decimals of the field itself, so the expected text has the form the field would show.
QString Fixe(double v, const NumberEdit* e)
{
    return FormatFixed(v, e->Rule().decimalsShown);
}

void AttendusProjet(const TProjet& p, const std::map<QString, NumberEdit*>& champs, Attendus& r)
{
    const std::pair<const char*, double> valeurs[] = {
        {"edTempSoufflageHiver", p.TemperatureSoufflageHiver()}, {"edTempSoufflageEte", p.TemperatureSoufflageEte()},
        {"edTempInterieureHiver", p.TemperateureInterieureHiver()}, {"edTempInterieureEte", p.TemperateureInterieureEte()},
        {"edConfortAvant", p.ConfortAvant()},   {"edConfortArriere", p.ConfortArriere()},
        {"edConfortGauche", p.ConfortGauche()}, {"edConfortDroite", p.ConfortDroite()},
        {"edConfortSol", p.ConfortSol()},       {"edConfortHauteur", p.ConfortHauteur()}};
    for (const auto& [nom, v] : valeurs) {
        // A field that is not visible on the page is passed over, so nothing is expected of it.
        auto it = champs.find(QLatin1String(nom));
        if (it != champs.end())
            r[it->first].textes << Fixe(v, it->second);
    }
}

void AttendusLocal(const TLocal& l, Attendus& r)
{
    using C = ControleLocal;
    PageLocalAttendue page;
    // The model fills the page by its own code, so the texts expected here follow the room's own
    // formatting and need no copy of it.
    l.AfficheLocal(&page);
    const std::pair<const char*, C> champs[] = {
        {"edLongueur", C::edLongueur},
        {"edLargeur", C::edLargeur},
        {"edHauteur", C::edHauteur},
        {"edSabine", C::edSabine},
        {"edVt", C::edVt},
        {"edNr", C::edNr},
        {"edDebitSoufflage", C::edDebitSoufflage},
        {"edDebitExtraction", C::edDebitExtraction},
        {"edDebitTransfert", C::edDebitTransfert},
        {"edTemperatureInterieureHiver", C::edTemperatureInterieureHiver},
        {"edTemperatureInterieureEte", C::edTemperatureInterieureEte},
        {"edTemperatureSoufflageHiver", C::edTemperatureSoufflageHiver},
        {"edTemperatureSoufflageEte", C::edTemperatureSoufflageEte},
    };
    for (const auto& [nom, c] : champs)
        r[QLatin1String(nom)].textes << page.Text(c);
    // No Vt or level of its own: the page shows the room type's, or the 0 typed.
    if (!(l.Vt() > 0))
        r[QStringLiteral("edVt")].textes << QStringLiteral("0");
    if (l.NrdbA() <= 0)
        r[QStringLiteral("edNr")].textes << QStringLiteral("0");
    // A room holding terminals or zones keeps its sizes until the user confirms the typed ones.
    if (!l.ListeUnites().IsEmpty() || !l.ListeInterdits().IsEmpty()) {
        using UnitesAffichage::LongueurAffichee;
        // These texts are added to the stored ones and do not replace them. Until the user
        // confirms, a size field may show either the stored size or the typed one.
        r[QStringLiteral("edLongueur")].textes << FormatFixed(LongueurAffichee(l.NewLongueur), 2);
        r[QStringLiteral("edLargeur")].textes << FormatFixed(LongueurAffichee(l.NewLargeur), 2);
        r[QStringLiteral("edHauteur")].textes << FormatFixed(LongueurAffichee(l.NewHauteur), 2);
    }
}

void AttendusZones(const std::map<QString, NumberEdit*>& champs, Attendus& r)
{
    const char* const noms[] = {"edLongueur", "edHauteur", "edLargeur"};
    bool saisie = false;
    for (const auto& [nom, e] : champs)
        saisie = saisie || e->hasFocus();
    // The current zone comes first, and failing that the one with the selected number. A negative
    // number means that none is selected, and the result is null.
    const TInterdit* z = InterditCourant ? InterditCourant
                         : LocalCourant && NumInterditSelectionne >= 0
                             ? LocalCourant->GetInterditWithNumInterdit(NumInterditSelectionne)
                             : nullptr;
    // Without a zone selected, or while one is typed in, the fields are the next zone's sizes.
    for (const char* nom : noms) {
        auto it = champs.find(QLatin1String(nom));
        if (it == champs.end())
            continue;
        if (!z || saisie) {
            r[it->first].libre = true;
            continue;
        }
        const double v = it->first == QLatin1String("edLongueur") ? z->Longueur()
                         : it->first == QLatin1String("edHauteur") ? z->Hauteur()
                                                                    : z->Largeur();
        r[it->first].textes << Fixe(v, it->second);
    }
}

void AttendusSelection(const std::map<QString, NumberEdit*>& champs, Attendus& r)
{
    // Nothing is expected without the form, so any number field shown on page 11 is then reported
    // as unknown to the check.
    if (!frmSelectionEtendue)
        return;
    const UnitesSelection u = UnitesSelection::DeLaSession();
    const THypotheseCalcul& h = SelectionCourante.FHypotheses;
    if (TSelectionEtendue* sel = frmSelectionEtendue->Selection()) {
        const std::pair<EditEntree, double> valeurs[] = {
            {EditEntree::edDebit, ConvertDebit(sel->Entrees().DebitTotal(), UNITE_DEBIT_NATIVE, u.debit)},
            {EditEntree::edLongueur, ConvertPetiteLongueur(h.pLongueur_mm, 1, u.petiteLongueur)},
            {EditEntree::edTolerance, double(h.pDeltaNr)},
            {EditEntree::edVt, ConvertVitesse(h.pVT, 1, u.vitesse)}};
        // The table holds values already converted to the units of the session, because the fields
        // show those and not the native ones.
        for (const auto& [e, v] : valeurs) {
            auto it = champs.find(NomEdit(e));
            if (it != champs.end())
                r[it->first].textes << Fixe(v, it->second);
        }
    }
    // The counts and the height of the distribution hold their texts as read.
    for (int c = 0; c < 9; ++c) {
        const auto champ = static_cast<ChampRepartition>(c);
        r[TRepartition::NomControle(champ)].textes << frmSelectionEtendue->Repartition().Texte(champ);
    }
}

// The journal being written, named again when a sanitizer ends the run.
std::string JournalEnCours;

#if defined(__SANITIZE_ADDRESS__)
void JournalAuDeces()
{
    // The name is empty outside a run, and the callback, which stays registered, then prints
    // nothing.
    if (!JournalEnCours.empty())
        std::fprintf(stderr, "monkey: the actions played until now are in %s\n", JournalEnCours.c_str());
}
#endif

// The file dialogs of a run answer "cancelled".
struct ChoixFichierAnnule
{
    ChoixFichierAnnule()
    {
        RemplaceChoixFichier([](QFileDialog&) { return QString(); });
    }
    // Undone when the run's scope ends, its early returns included, so that later tests do not
    // inherit the cancelled dialogs.
    ~ChoixFichierAnnule() { RemplaceChoixFichier(nullptr); }
};

} // namespace

// Compares the visible number fields of the page with what the model holds. It collects the fields
// by name, builds the texts expected for that page, and reports a field whose text agrees with
// none of them. An empty list means that all agree or that the page has no number field.
QStringList VerifieChampsAffiches(TfrmPrincipale& pFenetre)
{
    QStringList echecs;
    const int page = pFenetre.PageEnCours();
    TPageBase* p = pFenetre.Page(page);
    if (!p)
        return echecs;
    std::map<QString, NumberEdit*> champs;
    for (NumberEdit* e : p->lyParent()->findChildren<NumberEdit*>())
        if (e->isVisible())
            champs[e->objectName()] = e;
    if (champs.empty())
        return echecs;
    Attendus attendus;
    // A page with number fields but no case here gets each of them reported as unknown. A new
    // field therefore needs an expected text, or to be declared free, before the check can pass.
    switch (page) {
    case 2:
        if (ProjetCourant)
            AttendusProjet(*ProjetCourant, champs, attendus);
        break;
    case 7:
        if (LocalCourant)
            AttendusLocal(*LocalCourant, attendus);
        break;
    case 11: AttendusSelection(champs, attendus); break;
    case 14:
        // A new flow or length for the selected terminals: empty leaves them as they are.
        attendus[QStringLiteral("edDebit")].libre = true;
        attendus[QStringLiteral("edLLineaire")].libre = true;
        break;
    case 16: AttendusZones(champs, attendus); break;
    default: break;
    }
    for (const auto& [nom, e] : champs) {
        // A refused text is not stored and stays shown, marked, until it is typed over or the page
        // shows its values again: it may differ from the stored value, but only marked.
        if (e->Refused() != e->property("refuse").toBool()) {
            // The field's own state and the mark that shows it must agree; a mismatch is reported
            // by itself and the value is not compared.
            echecs << QStringLiteral("page %1: field %2 shows \"%3\" %4").arg(page).arg(nom, e->text(),
                          e->Refused() ? QStringLiteral("refused but not marked") : QStringLiteral("marked but not refused"));
            continue;
        }
        auto it = attendus.find(nom);
        if (it == attendus.end()) {
            echecs << QStringLiteral("page %1: number field %2 shows \"%3\", and the check knows no stored value for it")
                          .arg(page).arg(nom, e->text());
            continue;
        }
        if (it->second.libre || e->Refused())
            continue;
        bool concorde = false;
        // One agreeing text is enough, which is what lets a room's size field show either its
        // stored or its pending value.
        for (const QString& t : it->second.textes)
            concorde = concorde || Concorde(e->text(), t, e->Rule());
        if (!concorde)
            echecs << QStringLiteral("page %1: field %2 shows \"%3\", unmarked, but the stored value is \"%4\"")
                          .arg(page)
                          .arg(nom, e->text(), it->second.textes.join(QStringLiteral("\" or \"")));
    }
    return echecs;
}

// Saves the open project for real, reads the file back into a second project and compares the two.
// An empty list is also the answer when there is nothing to judge: no project, the quick selection
// mode, or a project that does not belong to the session.
QStringList VerifieProjetOuvert()
{
    QStringList echecs;
    TProjet* p = ProjetCourant;
    if (!p || ModeSelectionRapide || !SessionCourante || SessionCourante->ListeProjets().IndexOf(p) < 0 || !DataModuleQuilmo)
        return echecs;
    if (!DataModuleQuilmo->SaveXmlProjet(p)) {
        echecs << QStringLiteral("the save failed: %1").arg(DataModuleQuilmo->Erreurs().join(QLatin1Char(' ')));
        return echecs;
    }
    // The file is read by a data module of its own and not by the one that has just saved it.
    TDataModuleQuilmo lecteur;
    if (!lecteur.LoadXmlProjet(CheminFichierProjet(p), false)) {
        echecs << QStringLiteral("the file saved does not read: %1").arg(lecteur.Erreurs().join(QLatin1Char(' ')));
        return echecs;
    }
    TProjet lu(nullptr);
    // The first project stays open while this one is filled, so the comparison sets what was in
    // memory against what the file gave back.
    lu.ReadXml(lecteur.XMLQuilmoProjet.FindRoot("projetquilmo_2"), true);
    // The folder is the session's to give at opening, never read from the project's file.
    lu.SetDossierParent(p->DossierParent());
    const QByteArray ecrit = Ecrit(*p);
    const QByteArray relu = Ecrit(lu);
    if (ecrit != relu) {
        const QList<QByteArray> a = ecrit.split('\n'), b = relu.split('\n');
        // Finds the first line that differs. When one text is merely shorter, the loop stops at
        // its end and the missing line is shown as empty.
        int i = 0;
        while (i < a.size() && i < b.size() && a[i] == b[i])
            ++i;
        echecs << QStringLiteral("read back differs at line %1: \"%2\" became \"%3\"")
                      .arg(i + 1)
                      .arg(QString::fromUtf8(a.value(i).trimmed()), QString::fromUtf8(b.value(i).trimmed()));
    }
    // Run even when the comparison has failed, so one report can hold all three kinds of fault.
    NombresFinis(ecrit, echecs);
    Regles(*p, echecs);
    return echecs;
}

ResultatSinge JoueLignes(std::uint64_t pGraine, const std::function<QString(Singe&)>& pSuivante, const QString& pJournal,
                         LigneInjouable pInjouable)
{
    ResultatSinge r;
    QFile journal(pJournal);
    // Without a journal a failure could not be played again, so the run does not start.
    if (!journal.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        r.echecs << QStringLiteral("cannot write %1").arg(pJournal);
        return r;
    }
    // Named before anything plays: a sanitizer's abort prints nothing of ours afterwards.
    std::cerr << "monkey: seed " << pGraine << ", journal " << pJournal.toStdString() << std::endl;
    JournalEnCours = pJournal.toStdString();
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(JournalAuDeces);
#endif
    FenetreDemarree f;
    if (!f.Demarre()) {
        r.echecs << QStringLiteral("the window did not start");
        return r;
    }
    TfrmPrincipale& w = *f.W;
    VisionneuseRemplacee visionneuse;
    // Every file dialog is cancelled. A modal dialog is the random user's to close, but one whose
    // own loop holds an action for seconds is closed, and said: it would hold the run.
    const ChoixFichierAnnule annule;
    QElapsedTimer enJeu;
    QTimer gardien;
    QObject::connect(&gardien, &QTimer::timeout, [&enJeu] {
        // The guard looks once a second, so a dialog is closed some 3 to 4 seconds into an action.
        // Between actions the clock is invalid and the dialog is left alone, which gives the
        // random user the time to close it.
        if (QWidget* m = QApplication::activeModalWidget(); m && enJeu.isValid() && enJeu.elapsed() > 3000) {
            std::cerr << "monkey: a modal " << m->metaObject()->className() << " closed" << std::endl;
            m->close();
        }
    });
    gardien.start(1000);
    // Every question gets Yes: deletions go through.
    f.Dlg.SetParDefaut(mbYes);
    TProjet* exemple = OuvreExemple(w);
    TLocal* plateau = exemple ? LocalNomme(exemple, QStringLiteral("Plateau de bureaux")) : nullptr;
    if (!plateau) {
        r.echecs << QStringLiteral("the example's open-plan office did not open");
        return r;
    }
    // Has to happen before the first action: a value typed earlier would be recorded as the file's
    // own and excused from the range check.
    ReleveValeursDuFichier(*exemple);
    // The current building and room are set before page 7 is shown, since that page shows the
    // current room.
    BatimentCourant = plateau->Pere();
    LocalCourant = plateau;
    w.AfficheForm(7, false);

    Singe singe(w, pGraine);
    int sequence = 0;
    int numero = 0;
    // A null line ends the run. An empty one that is not null is still played, and Joue refuses
    // it.
    for (QString ligne = pSuivante(singe); !ligne.isNull(); ligne = pSuivante(singe)) {
        ++numero;
        journal.write(ligne.toUtf8() + '\n');
        // Flushed before the action is played, so that the journal ends with the very action that
        // brought the program down.
        journal.flush();
        if (ligne == QLatin1String("verifie")) {
            ++sequence;
            // A field is judged once the user is done with it: the one typed in is finished as Return
            // finishes it (a value stored coarser than typed is shown then), the focus left in place.
            if (auto* e = qobject_cast<NumberEdit*>(QApplication::focusWidget()))
                Q_EMIT e->editingFinished();
            QStringList echecs = VerifieChampsAffiches(w);
            // A room's page, or the building page, shows a room, or a building, of the project.
            const int page = w.PageEnCours();
            if ((page == 7 || page == 8 || page == 10 || page == 14 || page == 16) && !LocalCourant)
                echecs << QStringLiteral("page %1 is shown with no room current").arg(page);
            if (page == 13 && !BatimentCourant)
                echecs << QStringLiteral("page 13 is shown with no building current");
            echecs << VerifieProjetOuvert();
            for (const QString& e : echecs)
                r.echecs << QStringLiteral("after sequence %1 (%2 actions): %3").arg(sequence).arg(r.actions).arg(e);
            // The run stops at the first sequence that fails. Later ones would report the same
            // damage again, and the journal ends where the fault was found.
            if (!r.echecs.isEmpty())
                break;
            continue;
        }
        enJeu.start();
        // Read before playing, as the action may change the page and the message must name the one
        // where it was tried.
        const int page = w.PageEnCours();
        const bool jouee = singe.Joue(ligne);
        enJeu.invalidate();
        if (jouee) {
            ++r.actions;
            continue;
        }
        ++r.sautees;
        // A line that cannot be played either fails the run or is just counted, as the caller
        // chose. Failing suits the replay of a journal, where a skipped line would mean that the
        // run no longer follows it.
        if (pInjouable == LigneInjouable::Echec) {
            r.echecs << QStringLiteral("line %1 \"%2\" cannot be played on page %3: what it names is not there")
                            .arg(numero)
                            .arg(ligne)
                            .arg(page);
            break;
        }
    }
    journal.close();
    // From here on a sanitizer's end is no longer put down to this journal.
    JournalEnCours.clear();
    r.repartition = singe.Repartition();
    // The final question answered No: the test's home folder goes anyway.
    f.Dlg.SetParDefaut(mbNo);
    f.Ferme();
    return r;
}
