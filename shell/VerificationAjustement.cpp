#include "shell/VerificationAjustement.h"

#include "editing/TfrmOuvrir.h"
#include "model/FolderTree.h"
#include "model/TBatiment.h"
#include "model/TUnite.h"
#include "model/u_units.h"
#include "model/u_global.h"
#include "model/ProjetFichier.h"
#include "model/TDataModuleQuilmo.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TSession.h"
#include "model/TSelection.h"
#include "model/TSysteme.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "reports/AjustementRapport.h"
#include "reports/AssemblageRapport.h"
#include "reports/ExportDevisDialogue.h"
#include "selection/TSelectionSimpleModele.h"
#include "shell/TexteCoupe.h"
#include "selection/TfrmOptionsTerminaux.h"
#include "shell/Dialogues.h"
#include "shell/IRouteur.h"
#include "shell/RegistrePages.h"
#include "shell/THoteModal.h"
#include "shell/TablePages.h"
#include "shell/TexteElide.h"
#include "shell/TVerificationMaj.h"
#include "shell/TfrmDownload.h"
#include "shell/TfrmPrincipale.h"
#include "platform/DesktopOpen.h"
#include "platform/NetworkState.h"
#include "translation/TTranslation.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionHeader>
#include <QStyleOptionProgressBar>
#include <QTcpServer>
#include <QTableView>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTextBoundaryFinder>
#include <QThread>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <climits>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

// The key under which the harvest knows the widget's text.
QString Cle(const QWidget* w)
{
    QString forme;
    for (const QObject* o = w; o; o = o->parent()) {
        const QVariant marque = o->property(ProprieteFormeProprietaire);
        if (marque.metaType().id() == QMetaType::QString && !marque.toString().isEmpty()) {
            forme = marque.toString();
            break;
        }
        if (forme.isEmpty() && o->objectName().startsWith(QLatin1String("frm")))
            forme = o->objectName();
    }
    if (w->objectName().isEmpty())
        return forme.isEmpty() ? QStringLiteral("(unnamed)") : forme + QStringLiteral(".(unnamed)");
    return forme.isEmpty() ? w->objectName() : forme + u'.' + w->objectName() + QStringLiteral(".Text");
}

bool Deborde(const QSize& besoin, const QSize& place)
{
    return besoin.width() > place.width() || besoin.height() > place.height();
}

const QChar kPoints(0x2026);

// The tool tip a user gets over the middle of `w`: that of the widget the mouse finds there (a
// parent transparent to the mouse, or a sibling laid over it, hides `w` from it), else of the first
// of its parents that has one. In a list, as once scrolled to it.
QString InfobulleVue(const QWidget* w)
{
    const QWidget* base = w->window();
    // Out of its list's view: looked for within the list's contents.
    for (const QWidget* p = w; p && !p->isWindow(); p = p->parentWidget())
        if (const QWidget* vue = p->parentWidget();
            vue && qobject_cast<const QAbstractScrollArea*>(vue->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(vue->parentWidget())->viewport() == vue) {
            if (!vue->rect().contains(w->mapTo(vue, w->rect().center())))
                base = p;
            break;
        }
    const QPoint centre = w->mapTo(base, w->rect().center());
    const QWidget* touche = base->rect().contains(centre) ? base->childAt(centre) : nullptr;
    for (const QWidget* p = touche ? touche : base; p; p = p->parentWidget()) {
        if (!p->toolTip().isEmpty())
            return p->toolTip();
        if (p->isWindow())
            break;
    }
    return QString();
}

// Room and need of a label's text.
bool MesureLabel(const QLabel* l, QSize& place, QSize& besoin)
{
    if (l->text().isEmpty())
        return false;
    place = l->size();
    // A text cut to the label: the room its whole text needs, unless the cut is one the check admits.
    const QVariant marque = l->property(ProprieteTexteComplet);
    const auto* coupe = qobject_cast<const TTexteCoupe*>(l);
    const QString complet = marque.isValid() ? marque.toString() : coupe ? coupe->TexteComplet() : QString();
    // A card's title cut around its product's name is a name too.
    const bool nom = marque.isValid() || (coupe && !coupe->NomGarde().isEmpty());
    const TJugementCoupe j = JugeCoupe(l->text(), complet, InfobulleVue(l), nom);
    if (j == TJugementCoupe::Admise)
        return false;
    if (j != TJugementCoupe::PasCoupe) {
        const QString entier = complet.isEmpty() ? l->text() : complet;
        const int largeur = l->fontMetrics().horizontalAdvance(entier) + l->width() - l->contentsRect().width();
        besoin = QSize(std::max(largeur, place.width() + 1), l->sizeHint().height());
        return true;
    }
    if (!l->wordWrap()) {
        besoin = l->sizeHint();
        return true;
    }
    // Wrapped: the height its lines need at its width; a plain word longer than a line cannot wrap.
    QRect cr = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (l->indent() > 0)
        cr.setWidth(cr.width() - l->indent());
    const int hauteur = l->heightForWidth(l->width());
    int largeur = l->width();
    const bool riche = l->textFormat() == Qt::RichText ||
                       (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(l->text()));
    if (!riche) {
        const QRect r = l->fontMetrics().boundingRect(QRect(0, 0, std::max(1, cr.width()), INT_MAX / 4),
                                                      Qt::TextWordWrap | int(l->alignment()), l->text());
        if (r.width() > cr.width())
            largeur += r.width() - cr.width();
    }
    besoin = QSize(largeur, hauteur < 0 ? l->sizeHint().height() : hauteur);
    return true;
}

// Room and need of a button's caption.
bool MesureBouton(const QAbstractButton* b, QSize& place, QSize& besoin)
{
    if (b->text().isEmpty())
        return false;
    if (const auto* t = qobject_cast<const QToolButton*>(b)) {
        if (t->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return false;
        place = t->size();
        besoin = t->sizeHint();
        return true;
    }
    QStyle::SubElement element;
    if (qobject_cast<const QPushButton*>(b))
        element = QStyle::SE_PushButtonContents;
    else if (qobject_cast<const QCheckBox*>(b))
        element = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        element = QStyle::SE_RadioButtonContents;
    else
        return false; // a picture button draws no caption
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QRect contenu = b->style()->subElementRect(element, &opt, b);
    if (!b->icon().isNull())
        contenu.setWidth(contenu.width() - b->iconSize().width() - 4);
    place = contenu.size();
    besoin = b->fontMetrics().size(Qt::TextShowMnemonic, b->text());
    return true;
}

// Room and need of a read-only field that shows a text as a label would (a name): it clips what
// does not fit, so a cut text must say so and give the whole text in its tool tip.
bool MesureChamp(const QLineEdit* e, QSize& place, QSize& besoin)
{
    if (!e->isReadOnly() || e->text().isEmpty() || e->echoMode() != QLineEdit::Normal)
        return false;
    place = QSize(PlaceTexteChamp(e), e->height());
    const QVariant marque = e->property(ProprieteTexteComplet);
    const QString complet = marque.isValid() ? marque.toString() : QString();
    const TJugementCoupe j = JugeCoupe(e->text(), complet, InfobulleVue(e), marque.isValid());
    if (j == TJugementCoupe::Admise)
        return false;
    const QString entier = j == TJugementCoupe::PasCoupe || complet.isEmpty() ? e->text() : complet;
    besoin = QSize(e->fontMetrics().horizontalAdvance(entier), std::min(place.height(), e->fontMetrics().height()));
    if (j != TJugementCoupe::PasCoupe)
        besoin.setWidth(std::max(besoin.width(), place.width() + 1));
    return true;
}

// Room and need of a combo box's items: the box clips its current one, and any may become current.
// `texte`: the widest.
bool MesureCombo(const QComboBox* c, QSize& place, QSize& besoin, QString& texte)
{
    if (c->currentText().isEmpty() || c->isEditable())
        return false;
    // A file dialog's folder box cuts its path in the middle itself.
    if (qobject_cast<const QFileDialog*>(c->window()) && c->objectName() == QLatin1String("lookInCombo"))
        return false;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.currentText = c->currentText();
    opt.currentIcon = c->itemIcon(c->currentIndex());
    opt.iconSize = c->iconSize();
    QRect champ = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    if (!opt.currentIcon.isNull())
        champ.setWidth(champ.width() - c->iconSize().width() - 4);
    place = champ.size();
    int largeur = -1;
    for (int i = 0; i < c->count(); ++i) {
        const QString t = c->itemText(i);
        const int l = c->fontMetrics().horizontalAdvance(t);
        if (l > largeur) {
            largeur = l;
            texte = t;
        }
    }
    besoin = QSize(largeur + 2, std::min(place.height(), c->fontMetrics().height()));
    return true;
}

// Room and need of the step a progress bar writes over itself.
bool MesureBarre(const QProgressBar* p, QSize& place, QSize& besoin)
{
    if (!p->isTextVisible() || p->text().isEmpty())
        return false;
    QStyleOptionProgressBar opt;
    opt.initFrom(p);
    opt.minimum = p->minimum();
    opt.maximum = p->maximum();
    opt.progress = p->value();
    opt.text = p->text();
    opt.textVisible = true;
    opt.textAlignment = p->alignment();
    opt.invertedAppearance = p->invertedAppearance();
    if (p->orientation() == Qt::Horizontal)
        opt.state |= QStyle::State_Horizontal;
    place = p->style()->subElementRect(QStyle::SE_ProgressBarLabel, &opt, p).size();
    besoin = QSize(p->fontMetrics().horizontalAdvance(p->text()), std::min(place.height(), p->fontMetrics().height()));
    return true;
}

// What the widget's parents leave of it: a caption pushed out of its page or panel is cut as surely
// as one too long for its label. A scroll area's viewport is no cut: the user scrolls to it.
QSize PartVisible(const QWidget* w, const QSize& ecran)
{
    const QWidget* fenetre = w->window();
    QRect r(w->mapTo(fenetre, QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        // Scrolled out of view, or past the screen's edge below a list: the user scrolls to it.
        // Sideways the list cuts it: no one scrolls a row to read its end.
        if (qobject_cast<const QAbstractScrollArea*>(p->parentWidget()) &&
            static_cast<const QAbstractScrollArea*>(p->parentWidget())->viewport() == p) {
            const QRect vue(p->mapTo(fenetre, QPoint(0, 0)), p->size());
            r.setLeft(std::max(r.left(), vue.left()));
            r.setRight(std::min(r.right(), vue.right()));
            return r.isValid() ? r.size() : QSize(0, 0);
        }
        r &= QRect(p->mapTo(fenetre, QPoint(0, 0)), p->size());
        if (p == fenetre)
            break;
    }
    // A window that its contents made larger than the screen shows only the screen's part.
    if (ecran.isValid())
        r &= QRect(QPoint(0, 0), ecran);
    return r.isValid() ? r.size() : QSize(0, 0);
}

// The sections of a header narrower than their captions (as the style sizes a section to its
// contents, the sort mark included), and a grid whose columns are wider than its view: it scrolls
// sideways and cuts its columns. Added to `out` as misfits.
void MesureGrille(QWidget* w, const QSize& ecran, QList<TMalAjuste>& out)
{
    auto* vue = qobject_cast<QAbstractItemView*>(w);
    // A file dialog's columns are Qt's own, which the user widens.
    if (!vue || !vue->model() || qobject_cast<const QFileDialog*>(vue->window()))
        return;
    QHeaderView* entete = nullptr;
    if (auto* t = qobject_cast<QTableView*>(vue))
        entete = t->horizontalHeader();
    else if (auto* a = qobject_cast<QTreeView*>(vue))
        entete = a->header();
    if (!entete || !entete->isVisible())
        return;
    QString base = Cle(vue);
    if (base.endsWith(QLatin1String(".Text")))
        base.chop(5);
    const QSize visible = PartVisible(entete, ecran);
    if (visible.isEmpty())
        return;
    QAbstractItemModel* m = vue->model();
    for (int v = 0; v < entete->count(); ++v) {
        const int s = entete->logicalIndex(v);
        if (entete->isSectionHidden(s) || entete->sectionSize(s) <= 0)
            continue;
        const QString texte = m->headerData(s, Qt::Horizontal).toString();
        if (texte.isEmpty())
            continue;
        const QVariant police = m->headerData(s, Qt::Horizontal, Qt::FontRole);
        const QFont f = police.canConvert<QFont>() ? police.value<QFont>() : entete->font();
        QStyleOptionHeader opt;
        opt.initFrom(entete);
        opt.fontMetrics = QFontMetrics(f);
        opt.text = texte;
        opt.section = s;
        opt.orientation = Qt::Horizontal;
        opt.state |= QStyle::State_Horizontal;
        if (entete->isSortIndicatorShown() && entete->sortIndicatorSection() == s)
            opt.sortIndicator = entete->sortIndicatorOrder() == Qt::AscendingOrder ? QStyleOptionHeader::SortDown
                                                                                  : QStyleOptionHeader::SortUp;
        const QSize besoin(entete->style()->sizeFromContents(QStyle::CT_HeaderSection, &opt, QSize(), entete).width(),
                           opt.fontMetrics.size(0, texte).height());
        const QSize place(entete->sectionSize(s), entete->height());
        if (Deborde(besoin, place))
            out.append({base + QStringLiteral(".col%1").arg(s), QStringLiteral("QHeaderView"), texte, place, besoin});
    }
    if (qobject_cast<QTableView*>(vue) && entete->length() > vue->viewport()->width())
        out.append({base + QStringLiteral(".columns"), QString::fromLatin1(vue->metaObject()->className()),
                    QStringLiteral("(columns)"), vue->viewport()->size(),
                    QSize(entete->length(), vue->viewport()->height())});
}

QString Taille(const QSize& s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Lets pending layouts, shows and timers of a page run.
void Laisse(int ms)
{
    QElapsedTimer t;
    t.start();
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    } while (t.elapsed() < ms);
}

template <typename F>
bool AttendQue(F cond, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!cond() && t.elapsed() < ms)
        Laisse(10);
    return cond();
}

// The family of the project's selected terminal (the options page's card), 0 when none.
int FamilleSelectionnee(const TProjet* projet)
{
    for (const TBatiment* b : projet->ListeBatiments())
        for (const TLocal* l : b->ListeLocaux())
            for (const TUnite* u : l->ListeUnites())
                if (u->Selected())
                    return u->IdFam();
    return 0;
}

// The family of the catalogue's terminal that proposes a damper with the most settings, 0 when none.
int FamilleAvecRegistre(const TBaseTech* base)
{
    if (!base)
        return 0;
    int meilleure = 0;
    int reglages = 0;
    for (const TBaseArticle* a : base->articles) {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
        if (!d || !d->is_registre_disponible)
            continue;
        TSelection s;
        s.SetFicheQuilmo(d);
        const int n = int(s.canPasRegistre) + int(s.canRegistre25) + int(s.canRegistre50) + int(s.canRegistre100);
        if (n > reglages) {
            reglages = n;
            meilleure = d->id_fam;
        }
    }
    return meilleure;
}

// A click of the mouse in the middle of `w`, as on a text that acts as a link.
void Clique(QWidget* w)
{
    const QPointF centre = QRectF(w->rect()).center();
    QMouseEvent appui(QEvent::MouseButtonPress, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(w, &appui);
    QMouseEvent relache(QEvent::MouseButtonRelease, centre, w->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(w, &relache);
}

// The first node of the project tree of kind `tag`, under the node of `local` when given.
QTreeWidgetItem* Noeud(QTreeWidget* arbre, int tag, const TLocal* local)
{
    auto tagDe = [](const QTreeWidgetItem* n) { return n->data(0, Qt::UserRole).toInt(); };
    for (QTreeWidgetItemIterator it(arbre); *it; ++it) {
        QTreeWidgetItem* n = *it;
        if (tagDe(n) != tag)
            continue;
        if (!local)
            return n;
        for (const QTreeWidgetItem* p = n; p; p = p->parent())
            if (tagDe(p) == tnLocal &&
                p->data(0, Qt::UserRole + 1).value<quintptr>() == reinterpret_cast<quintptr>(local))
                return n;
    }
    return nullptr;
}

// The user's click on a node, its branch unfolded and scrolled to first.
void CliqueNoeud(QTreeWidget* arbre, QTreeWidgetItem* n)
{
    for (QTreeWidgetItem* p = n->parent(); p; p = p->parent())
        p->setExpanded(true);
    arbre->scrollToItem(n);
    Laisse(20);
    const QPointF centre = QRectF(arbre->visualItemRect(n)).center();
    for (const auto& [type, boutons] : {std::pair{QEvent::MouseButtonPress, Qt::MouseButtons(Qt::LeftButton)},
                                        std::pair{QEvent::MouseButtonRelease, Qt::MouseButtons(Qt::NoButton)}}) {
        QMouseEvent e(type, centre, arbre->viewport()->mapToGlobal(centre), Qt::LeftButton, boutons, Qt::NoModifier);
        QCoreApplication::sendEvent(arbre->viewport(), &e);
    }
}

// A server of this machine for the update check and the installer's download: the descriptor of a
// newer version, a small installer, nothing else (a 404).
class ServeurMaj : public QObject
{
public:
    ServeurMaj()
    {
        FServeur.listen(QHostAddress::LocalHost);
        connect(&FServeur, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FServeur.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [s] {
                    const QByteArray recu = s->property("recu").toByteArray() + s->readAll();
                    s->setProperty("recu", recu);
                    if (!recu.contains("\r\n\r\n"))
                        return;
                    const QByteArray chemin = recu.split(' ').value(1);
                    QByteArray corps;
                    if (chemin.endsWith("/live.xml"))
                        corps = "<?xml version=\"1.0\"?><debut><LOGICIELS><QUILMO3D><nom_logiciel>Quilmo 3D"
                                "</nom_logiciel><version>99.0.0.0</version><mis_a_jour>12/12/2026</mis_a_jour>"
                                "<nom_fichier_a_telecharger>setup.run</nom_fichier_a_telecharger></QUILMO3D>"
                                "</LOGICIELS></debut>";
                    else if (chemin.endsWith("/setup.run"))
                        corps = QByteArray(4096, '#');
                    const QByteArray statut = corps.isEmpty() ? "404 Not Found" : "200 OK";
                    s->write("HTTP/1.1 " + statut + "\r\nContent-Length: " + QByteArray::number(corps.size()) +
                             "\r\nConnection: close\r\n\r\n" + corps);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl Url(const QString& chemin) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(FServeur.serverPort()).arg(chemin));
    }

private:
    QTcpServer FServeur;
};

// A name of 200 characters made of words, as a user may give a folder or a project.
QString NomLong()
{
    QString nom;
    while (nom.size() < 200)
        nom += QStringLiteral("Bâtiment administratif extension nord ");
    return nom.left(200).trimmed();
}

// The project browser as a user meets it with long names: the folder menu on the root, the new
// folder panel, a folder of 200 characters created from it and its menu, the project's menu whose
// move list offers that folder, the project's delete panel with its own name and with a name of 200
// characters, and the folder's delete panel, which takes the folder away again.
void ReleveNavigateur(TfrmOuvrir& ouvrir, TProjet* projet, const std::function<void(QWidget*)>& releve)
{
    TNavigateurProjets& nav = ouvrir.Navigateur();
    FolderNode* racine = nav.Arbre().Count() > 0 ? nav.Arbre().Item(0) : nullptr;
    auto panneau = [](const char* nom) {
        QWidget* p = RouteurCourant && RouteurCourant->HoteModal() ? RouteurCourant->HoteModal()->PanneauCourant() : nullptr;
        return p && p->objectName() == QLatin1String(nom) ? p : nullptr;
    };
    auto menu = [&](FolderNode* n) {
        ouvrir.SelectionneNoeud(n);
        ouvrir.AfficheMenuDossiers();
        Laisse(30);
        if (QWidget* m = panneau("lyMenu"))
            releve(m);
        ouvrir.FermeMenuDossiers();
    };
    if (!racine)
        return;
    menu(racine);
    ouvrir.SelectionneNoeud(racine);
    ouvrir.AfficheNouveauDossier();
    Laisse(30);
    QWidget* creation = panneau("lyNouveauDossier");
    auto* nomDossier = creation ? creation->findChild<QLineEdit*>(QStringLiteral("edNomDossier")) : nullptr;
    auto* valider = creation ? creation->findChild<QPushButton*>(QStringLiteral("btValider")) : nullptr;
    if (!nomDossier || !valider) {
        ouvrir.FermeMenuDossiers();
        return;
    }
    releve(creation);
    nomDossier->setText(NomLong());
    valider->click();
    Laisse(30);
    FolderNode* dossier = nav.NodeEnCours();
    if (!dossier || dossier->Text != NomLong())
        return;
    menu(dossier);
    if (projet) {
        if (FolderNode* n = nav.NoeudDuProjet(projet))
            menu(n);
        const QString nom = projet->NomProjet();
        for (const QString& essai : {nom, NomLong()}) {
            projet->SetNomProjet(essai);
            ouvrir.AfficheSupprimerProjet(projet->NumProjet());
            Laisse(30);
            if (QWidget* p = panneau("lySupprimerProjet"))
                releve(p);
            ouvrir.FermeMenuDossiers();
        }
        projet->SetNomProjet(nom);
    }
    ouvrir.SelectionneNoeud(dossier);
    ouvrir.AfficheSupprimerDossier();
    Laisse(30);
    if (QWidget* p = panneau("lySupprimer")) {
        releve(p);
        if (auto* oui = p->findChild<QPushButton*>(QStringLiteral("btSupprimerOui")))
            oui->click();
    }
    ouvrir.FermeMenuDossiers();
    ouvrir.InitForm();
}

int LangueDe(const QString& texte)
{
    bool nombre = false;
    const int n = texte.toInt(&nombre);
    if (nombre)
        return n >= 1 && n <= NbLangues ? n : 0;
    for (int l = 1; l <= NbLangues; ++l)
        if (texte.compare(QLatin1String(CodesLangues[static_cast<size_t>(l)]), Qt::CaseInsensitive) == 0)
            return l;
    return 0;
}

} // namespace

bool ContientValeur(const QString& texte)
{
    for (const QChar c : texte)
        if (c.isDigit() || c == u'%')
            return true;
    static const QStringList unites = [] {
        QStringList u{QStringLiteral("dB"), QStringLiteral("dB(A)"), QStringLiteral("W"), QStringLiteral("Vol/h"),
                      QStringLiteral("Hz")};
        for (int i = 1; i <= 4; ++i)
            for (const QString& l : {LibelleTemperature(i), LibelleLongueur(i), LibellePetiteLongueur(i), LibelleDebit(i),
                                     LibellePression(i), LibelleSurface(i), LibelleVitesse(i)})
                if (!l.isEmpty() && !u.contains(l))
                    u << l;
        return u;
    }();
    // A unit stands alone: no letter touches it ("Pa" is not in "Paris").
    for (const QString& u : unites)
        for (qsizetype i = texte.indexOf(u); i >= 0; i = texte.indexOf(u, i + 1)) {
            const qsizetype fin = i + u.size();
            if ((i == 0 || !texte[i - 1].isLetter()) && (fin >= texte.size() || !texte[fin].isLetter()))
                return true;
        }
    return false;
}

TJugementCoupe JugeCoupe(const QString& vu, const QString& complet, const QString& infobulle, bool nom)
{
    // Known whole: cut when shown otherwise; unknown: cut when it shows the ellipsis no text has.
    const bool coupe = complet.isEmpty() ? vu.contains(kPoints) : vu != complet && vu != complet.simplified();
    if (!coupe)
        return TJugementCoupe::PasCoupe;
    const QString entier = complet.isEmpty() ? infobulle : complet;
    if (entier.isEmpty() || infobulle != entier)
        return TJugementCoupe::SansInfobulle;
    if (nom) {
        // Whole words only: every piece between ellipses ("Diffuseur plafonnier… Quadra") is a run of
        // the name's words, in their order. A word ends at a blank or a punctuation mark, or after a
        // hyphen ("Vierwege-…").
        const QString simple = entier.simplified();
        // Where a line may break is a word's end too: between two ideographs, which no blank parts.
        QTextBoundaryFinder lignes(QTextBoundaryFinder::Line, simple);
        const auto coupure = [&lignes](qsizetype k) {
            lignes.setPosition(k);
            return lignes.isAtBoundary();
        };
        const QStringList morceaux = vu.split(kPoints);
        qsizetype depuis = 0;
        bool unMorceau = false;
        for (qsizetype i = 0; i < morceaux.size(); ++i) {
            // Simplified as the whole text is: a no-break space inside quotes is a blank.
            const QString m = morceaux[i].simplified();
            if (m.isEmpty())
                continue;
            unMorceau = true;
            // The first piece starts the name unless an ellipsis stands before it.
            const qsizetype p = i == 0 ? (simple.startsWith(m) ? 0 : -1) : simple.indexOf(m, depuis);
            const qsizetype fin = p + m.size();
            // A piece that starts or ends with a mark (the closing quote after the cut) cuts no word there.
            const bool debutDeMot =
                p == 0 || (p > 0 && (!simple[p - 1].isLetterOrNumber() || !m.front().isLetterOrNumber() || coupure(p)));
            const bool finDeMot = fin == simple.size() || !simple[fin].isLetterOrNumber() || m.endsWith(u'-') ||
                                  !m.back().isLetterOrNumber() || coupure(fin);
            if (p < 0 || !debutDeMot || !finDeMot)
                return TJugementCoupe::MotCoupe;
            depuis = fin;
        }
        return unMorceau ? TJugementCoupe::Admise : TJugementCoupe::MotCoupe;
    }
    return ContientValeur(entier) ? TJugementCoupe::Valeur : TJugementCoupe::Admise;
}

QString TMalAjuste::Ligne(int page) const
{
    QString t = texte;
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return QStringLiteral("page %1;%2;%3;%4 < %5;%6").arg(page).arg(cle, classe, Taille(place), Taille(besoin), t);
}

QList<TMalAjuste> ControlesMalAjustes(QWidget* racine, const QSize& ecran)
{
    QList<TMalAjuste> out;
    if (!racine || !racine->isVisible())
        return out;
    QList<QWidget*> widgets = racine->findChildren<QWidget*>();
    widgets.prepend(racine);
    for (QWidget* w : widgets) {
        if (!w->isVisible())
            continue;
        QSize place, besoin;
        QString texte;
        if (const auto* l = qobject_cast<const QLabel*>(w)) {
            if (!MesureLabel(l, place, besoin))
                continue;
            texte = l->text();
        } else if (const auto* b = qobject_cast<const QAbstractButton*>(w)) {
            if (!MesureBouton(b, place, besoin))
                continue;
            texte = b->text();
        } else if (const auto* p = qobject_cast<const QProgressBar*>(w)) {
            if (!MesureBarre(p, place, besoin))
                continue;
            texte = p->text();
        } else if (const auto* c = qobject_cast<const QComboBox*>(w)) {
            if (!MesureCombo(c, place, besoin, texte))
                continue;
        } else if (const auto* e = qobject_cast<const QLineEdit*>(w)) {
            if (!MesureChamp(e, place, besoin))
                continue;
            texte = e->text();
        } else if (qobject_cast<const QAbstractItemView*>(w)) {
            MesureGrille(w, ecran, out);
            continue;
        } else {
            continue;
        }
        const QSize visible = PartVisible(w, ecran);
        // Nothing of it shows (a folded panel): no text is cut.
        if (visible.isEmpty())
            continue;
        place -= QSize(w->width() - visible.width(), w->height() - visible.height());
        if (Deborde(besoin, place))
            out.append({Cle(w), QString::fromLatin1(w->metaObject()->className()), texte, place, besoin});
    }
    return out;
}

bool VerifieAjustement(int langue, const QString& fichierProjet, QStringList& lignes, QString& erreur)
{
    lignes.clear();
    erreur.clear();
    if (langue < 1 || langue > NbLangues) {
        erreur = QStringLiteral("unknown language");
        return false;
    }
    // Whatever a page asks, the default answer: nothing waits for a user.
    RemplaceDialogues([](const TDemandeMessage& d) { return d.defaut; });
    struct Retablit
    {
        ~Retablit() { RemplaceDialogues(nullptr); }
    } retablit;

    auto w = std::make_unique<TfrmPrincipale>();
    w->resize(1280, 800);
    w->show();
    if (!AttendQue([&w] { return w->PageEnCours() == 1 && w->CanClose(); }, 60000)) {
        erreur = QStringLiteral("the home page never came");
        return false;
    }
    if (!SystemeCourant || !SessionCourante) {
        erreur = QStringLiteral("the program did not load");
        return false;
    }
    w->ChangeLangue(SystemeCourant->CurrentCountry(), langue);

    QSet<QString> vues;
    const QSize ecran(1280, 800);
    auto ajoute = [&](const TMalAjuste& m, int page) {
        const QString cle = m.cle + u'\t' + m.texte;
        if (vues.contains(cle))
            return;
        vues.insert(cle);
        lignes << m.Ligne(page);
    };
    // QUILMO3D_CAPTURES=DIR: a picture of each state measured, to look at the pages in a language.
    const QString captures = qEnvironmentVariable("QUILMO3D_CAPTURES");
    int nbCaptures = 0;
    auto releve = [&](QWidget* racine, int page) {
        // Back to the screen's size, as far as the page lets it: contents wider or higher than the
        // screen push the window past it.
        w->resize(ecran);
        Laisse(30);
        if (!captures.isEmpty() && QDir().mkpath(captures))
            racine->window()->grab().save(
                QDir(captures).filePath(QStringLiteral("page%1-%2.png").arg(page, 2, 10, QLatin1Char('0')).arg(++nbCaptures, 3, 10, QLatin1Char('0'))));
        const QSize taille = w->size();
        if (taille.width() > ecran.width() || taille.height() > ecran.height())
            lignes << TMalAjuste{w->objectName(), QString::fromLatin1(w->metaObject()->className()),
                                 QStringLiteral("(window)"), ecran, taille}
                          .Ligne(page);
        for (const TMalAjuste& m : ControlesMalAjustes(racine, ecran))
            ajoute(m, page);
    };
    // The home page of a first start shows the country chooser (until the session is written: an
    // import writes it), then the mode buttons.
    Laisse(150);
    releve(w.get(), 1);

    // The project given, else a project with one building and one room, so that every page has
    // something to show; the room shown is the one with the most terminals.
    TProjet* projet = nullptr;
    if (!fichierProjet.isEmpty()) {
        QString pourquoi;
        projet = ImporteFichierEchange(fichierProjet, SessionCourante, -1, DataModuleQuilmo, &pourquoi);
        if (!projet) {
            erreur = QStringLiteral("%1: %2").arg(fichierProjet, pourquoi);
            return false;
        }
    } else {
        projet = new TProjet(SessionCourante);
        projet->SetNomProjet(QStringLiteral("Projet"));
        SessionCourante->ListeProjets().Add(projet);
        auto* batiment = new TBatiment(projet);
        projet->ListeBatiments().Add(batiment);
        batiment->ListeLocaux().Add(new TLocal(batiment));
    }
    ProjetCourant = projet;
    BatimentCourant = nullptr;
    LocalCourant = nullptr;
    // The report's pages of that project: a text its column or box cannot hold at its size.
    for (const QString& l : TextesRapportReduits(*projet, QString::fromLatin1(CodesLangues[static_cast<size_t>(langue)])))
        lignes << QStringLiteral("report;") + l;
    for (TBatiment* b : projet->ListeBatiments())
        for (TLocal* l : b->ListeLocaux())
            if (!LocalCourant || l->ListeUnites().Count() > LocalCourant->ListeUnites().Count()) {
                BatimentCourant = b;
                LocalCourant = l;
            }
    // Nothing selected yet: the placement page shows its list first, a terminal is chosen later.
    UniteCourante = nullptr;
    NumUniteSelectionnee = -1;
    w->AfficheProjetDansTree(projet);

    // Its file written and placed in the browser's first folder, the project has its card there.
    if (DataModuleQuilmo) {
        DataModuleQuilmo->SaveXmlProjet(projet);
        DataModuleQuilmo->SaveXml(SessionCourante);
    }
    if (TPageBase* navigateur = w->Page(3))
        navigateur->ArborescenceChargee();
    // From here every box a step asks shows as the user meets it, is measured, then gets its default.
    RemplaceDialogues([&](const TDemandeMessage& d) {
        const std::unique_ptr<QMessageBox> boite = BoiteMessage(d, w.get());
        boite->show();
        Laisse(30);
        releve(boite.get(), w->PageEnCours());
        return d.defaut;
    });
    // What the window asks while it closes, after the walk, gets its default unmeasured.
    struct RetablitDefaut
    {
        ~RetablitDefaut() { RemplaceDialogues([](const TDemandeMessage& d) { return d.defaut; }); }
    } retablitDefaut;
    for (const TDescriptionPage& d : TablePages) {
        if (d.numero == 0)
            continue;
        w->AfficheForm(1, false);
        w->AfficheForm(d.numero, false);
        Laisse(150);
        releve(w.get(), d.numero);
        if (d.numero == 6) {
            // The release notes, from their link.
            QLabel* lien = w->Page(6) ? w->Page(6)->lyParent()->findChild<QLabel*>(QStringLiteral("Text1")) : nullptr;
            if (lien && lien->isVisible()) {
                Clique(lien);
                Laisse(100);
                for (QWidget* fenetre : QApplication::topLevelWidgets())
                    if (auto* dlg = qobject_cast<QDialog*>(fenetre); dlg && dlg->isVisible()) {
                        releve(dlg, 6);
                        dlg->reject();
                    }
            }
        }
        if (d.numero == 3)
            if (auto* ouvrir = dynamic_cast<TfrmOuvrir*>(w->Page(3)))
                ReleveNavigateur(*ouvrir, projet, [&](QWidget* r) { releve(r, 3); });
        if (d.numero == 11) {
            // Nothing proposed, the damper row stays hidden: page 11 again with a terminal that
            // offers a damper, each of its settings shown in turn.
            if (const int famille = FamilleAvecRegistre(BaseTechCourante)) {
                const TSelection avant = SelectionCourante;
                TSelectionSimpleModele::InitCriteres(SelectionCourante);
                SelectionCourante.FListeIdFam = {famille};
                // A flow that gives rows: the results grid shows its columns.
                SelectionCourante.FHypotheses.pDebit = 600;
                w->AfficheForm(1, false);
                w->AfficheForm(11, false);
                Laisse(150);
                QWidget* page = w->Page(11) ? w->Page(11)->lyParent() : nullptr;
                auto* registre = page ? page->findChild<QComboBox*>(QStringLiteral("cbRegistre")) : nullptr;
                if (registre && registre->isVisible()) {
                    const int choisi = registre->currentIndex();
                    for (int i = 0; i < registre->count(); ++i) {
                        registre->setCurrentIndex(i);
                        releve(w.get(), 11);
                    }
                    registre->setCurrentIndex(choisi);
                } else {
                    lignes << QStringLiteral("page 11;cbRegistre;QComboBox;the damper row is not shown");
                }
                w->AfficheForm(1, false);
                SelectionCourante = avant;
            }
        }
        if (d.numero == 19 && frmOptionsTerminaux) {
            // Each family's first card selected alone: the panel beside the cards shows the options
            // of that family (the other cards of a family show the same).
            QSet<int> familles;
            for (int carte = 0;; ++carte) {
                const int avant = frmOptionsTerminaux->Panneau().NombreSelectionnes();
                frmOptionsTerminaux->CarteClick(carte);
                if (frmOptionsTerminaux->Panneau().NombreSelectionnes() == avant)
                    break;
                const int famille = FamilleSelectionnee(ProjetCourant);
                if (familles.contains(famille)) {
                    frmOptionsTerminaux->CarteClick(carte);
                    continue;
                }
                familles.insert(famille);
                releve(frmOptionsTerminaux->lyParent(), 19);
                frmOptionsTerminaux->CarteClick(carte);
            }
        }
    }

    // The project tree's action menu on a building, a room and a terminal, and the panels its
    // entries open.
    w->AfficheForm(1, false);
    w->AfficheForm(2, false);
    Laisse(100);
    auto* arbre = w->treeProjet();
    TLocal* const localMontre = LocalCourant;
    auto* imgActions = w->findChild<QAbstractButton*>(QStringLiteral("imgActions"));
    struct TEtapeMenu
    {
        int tag;
        std::initializer_list<const char*> entrees; // each opens a panel
    };
    const TEtapeMenu etapesMenu[] = {
        {tnBatiment, {"lbRenommerBatiment", "lbSupprimerBatiment"}},
        {tnLocal, {"lbDeplacerLocal", "lbSupprimerLocal"}},
        {tnTerminal, {"lbSupprimerTerminal"}},
    };
    for (const TEtapeMenu& e : etapesMenu) {
        QTreeWidgetItem* n = Noeud(arbre, e.tag, e.tag == tnBatiment ? nullptr : localMontre);
        if (!n || !imgActions)
            continue;
        CliqueNoeud(arbre, n);
        Laisse(60);
        // The page the node opens, with that building, room (its terminal cards) or terminal.
        releve(w.get(), w->PageEnCours());
        for (const char* entree : e.entrees) {
            imgActions->click();
            releve(w->lyMenu(), w->PageEnCours());
            w->CliqueEntreeMenu(QString::fromLatin1(entree));
            if (QWidget* panneau = w->HoteModal()->PanneauCourant(); panneau && panneau != w->lyMenu())
                releve(panneau, w->PageEnCours());
            w->FermeMenuActions();
        }
    }

    // The placement page with a terminal of the room selected, its delete confirmation, the sound
    // pressure at the listening point instead, and neither.
    // (the pages' buttons are looked for in their own page: other pages use the same names)
    QWidget* pagePlacement = w->Page(8) ? w->Page(8)->lyParent() : nullptr;
    QWidget* pageInterdits = w->Page(16) ? w->Page(16)->lyParent() : nullptr;
    if (QTreeWidgetItem* n = pagePlacement ? Noeud(arbre, tnTerminal, localMontre) : nullptr) {
        CliqueNoeud(arbre, n);
        Laisse(150);
        releve(w.get(), 8);
        if (auto* supprimer = pagePlacement->findChild<QAbstractButton*>(QStringLiteral("imgActionUnite01"));
            supprimer && supprimer->isVisible()) {
            supprimer->click();
            Laisse(50);
            if (QWidget* panneau = w->HoteModal()->PanneauCourant())
                releve(panneau, 8);
            w->FermeMenuActions();
        }
        // A terminal of each family the project holds: the panel shows its family's name.
        QSet<int> familles;
        QList<QTreeWidgetItem*> unParFamille;
        for (QTreeWidgetItemIterator it(arbre); *it; ++it)
            if ((*it)->data(0, Qt::UserRole).toInt() == tnTerminal)
                if (const auto* u = reinterpret_cast<const TUnite*>((*it)->data(0, Qt::UserRole + 1).value<quintptr>());
                    u && !familles.contains(u->IdFam())) {
                    familles.insert(u->IdFam());
                    unParFamille << *it;
                }
        for (QTreeWidgetItem* t : unParFamille) {
            CliqueNoeud(arbre, t);
            Laisse(100);
            releve(w.get(), 8);
        }
        CliqueNoeud(arbre, n);
        Laisse(100);
        if (auto* oreille = pagePlacement->findChild<QAbstractButton*>(QStringLiteral("imgOreille")); oreille && oreille->isVisible()) {
            oreille->click();
            Laisse(100);
            releve(w.get(), 8);
            // Off again, nothing selected: the way to the room's terminal list.
            oreille->click();
            Laisse(100);
            releve(w.get(), 8);
        }
    }

    // The no-go zones page: a zone added with the proposed sizes is selected and shows its
    // position; deleting it asks first.
    if (QTreeWidgetItem* n = pageInterdits ? Noeud(arbre, tnInterdits, localMontre) : nullptr) {
        CliqueNoeud(arbre, n);
        Laisse(150);
        if (auto* ajouter = pageInterdits->findChild<QAbstractButton*>(QStringLiteral("imgAjouter")); ajouter && w->PageEnCours() == 16) {
            ajouter->click();
            Laisse(100);
            releve(w.get(), 16);
            if (auto* supprimer = pageInterdits->findChild<QAbstractButton*>(QStringLiteral("imgSupprimer")); supprimer && supprimer->isVisible()) {
                supprimer->click();
                Laisse(50);
                if (QWidget* panneau = w->HoteModal()->PanneauCourant())
                    releve(panneau, 16);
                w->FermeMenuActions();
            }
        }
    }

    // The print panel, over the project page: as it opens, while a report is under way (its bar
    // and Stop), and after a report that could not be written (its error box).
    w->AfficheForm(2, false);
    Laisse(100);
    if (const TActionEntete action = ActionEntete(bePdf)) {
        action();
        Laisse(150);
        releve(w->HoteModal(), 2);
        auto* panneau = w->HoteModal()->PanneauCourant();
        auto* nom = panneau ? panneau->findChild<QLineEdit*>(QStringLiteral("edNomFichierPdf")) : nullptr;
        auto* imprimer = panneau ? panneau->findChild<QPushButton*>(QStringLiteral("btImprimerOui")) : nullptr;
        auto* arreter = panneau ? panneau->findChild<QPushButton*>(QStringLiteral("btArreterImpression")) : nullptr;
        if (nom && imprimer && arreter) {
            if (nom->text().trimmed().isEmpty())
                nom->setText(QStringLiteral("Rapport"));
            if (imprimer->isEnabled()) {
                imprimer->click();
                // Only the layouts: the report's steps wait until Stop is pressed.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
                if (arreter->isVisible()) {
                    for (const TMalAjuste& m : ControlesMalAjustes(panneau, ecran))
                        ajoute(m, 2);
                    arreter->click();
                }
                AttendQue([&] { return !arreter->isVisible(); }, 5000);
            }
            // A folder where the report goes: the file cannot be written.
            const QString chemin = CheminRapport(nom->text());
            if (!chemin.isEmpty() && !QFileInfo::exists(chemin) && QDir().mkpath(chemin)) {
                if (imprimer->isVisible() && imprimer->isEnabled()) {
                    imprimer->click();
                    AttendQue([&] { return !arreter->isVisible(); }, 5000);
                    releve(w->HoteModal(), 2);
                }
                QDir(chemin).removeRecursively();
            }
        }
        w->HoteModal()->Ferme();
        // A report written whole: the box that says where, with the note that no viewer opened it.
        if (nom) {
            ReplaceDesktopOpener([](const QUrl&) { return false; });
            action();
            Laisse(150);
            auto* panneau2 = w->HoteModal()->PanneauCourant();
            auto* imprimer2 = panneau2 ? panneau2->findChild<QPushButton*>(QStringLiteral("btImprimerOui")) : nullptr;
            auto* arreter2 = panneau2 ? panneau2->findChild<QPushButton*>(QStringLiteral("btArreterImpression")) : nullptr;
            if (imprimer2 && arreter2 && imprimer2->isVisible() && imprimer2->isEnabled()) {
                imprimer2->click();
                AttendQue([&] { return !arreter2->isVisible(); }, 120000);
            }
            ReplaceDesktopOpener(nullptr);
            w->HoteModal()->Ferme();
        }
    }

    // The mail panel of the header, over the project page.
    if (const TActionEntete mail = ActionEntete(beExport)) {
        mail();
        Laisse(150);
        if (w->HoteModal()->PanneauCourant())
            releve(w->HoteModal(), 2);
        w->HoteModal()->Ferme();
    }

    // The quote's save dialog, then what the export says.
    if (ActionEntete(beQuote)) {
        QTemporaryDir dossierDevis;
        RemplaceChoixFichierDevis([&](QFileDialog& dlg) {
            dlg.show();
            Laisse(150);
            releve(&dlg, 2);
            dlg.hide();
            return dossierDevis.filePath(QStringLiteral("devis.xml"));
        });
        ActionEntete(beQuote)();
        Laisse(50);
        RemplaceChoixFichierDevis(nullptr);
    }

    // The update check finds a newer version and asks; then the installer's download panel: failed,
    // cancelled, and whole.
    ServeurMaj serveur;
    {
        TVerificationMaj maj;
        maj.VersionLocale = QStringLiteral("1.0.0.0");
        maj.NetworkStatus = [] { return uint8_t(nsEnLigne); };
        maj.Services = [&serveur] {
            ServicesConfig c;
            c.updateBase = serveur.Url(QStringLiteral("/maj/"));
            return c;
        };
        maj.VerificationMaj(false);
        AttendQue([&] { return maj.ChecksEnCours() == 0; }, 10000);
    }
    if (TfrmDownload* telechargement = w->frmDownload()) {
        QTemporaryDir dossier;
        const QString installateur = dossier.filePath(QStringLiteral("setup.run"));
        auto lance = [&](const QString& chemin) {
            telechargement->InitialisationDownload(serveur.Url(chemin).toString(), installateur);
            telechargement->FormShow();
            w->HoteModal()->OverlayShow(telechargement);
            w->HoteModal()->SetVerrouille(true);
            Laisse(100);
            releve(telechargement, w->PageEnCours());
            telechargement->DownloadFichier();
            // Only the layouts: the transfer waits for the event loop.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            for (const TMalAjuste& m : ControlesMalAjustes(telechargement, ecran))
                ajoute(m, w->PageEnCours());
        };
        lance(QStringLiteral("/absent.run"));
        AttendQue([&] { return !telechargement->EnCours(); }, 10000);
        releve(telechargement, w->PageEnCours());
        telechargement->AnnulerTelechargementClick(); // "Close"
        lance(QStringLiteral("/setup.run"));
        telechargement->AnnulerTelechargementClick(); // "Cancel"
        releve(telechargement, w->PageEnCours());
        telechargement->AnnulerTelechargementClick();
        lance(QStringLiteral("/setup.run"));
        AttendQue([&] { return !telechargement->EnCours(); }, 10000);
        Laisse(50);
        releve(telechargement, w->PageEnCours());
        telechargement->PlusTardClick();
    }
    w->AfficheForm(1, false);
    Laisse(50);
    // Quitting asks first.
    w->close();
    Laisse(50);
    return true;
}

int ExecuteVerifieAjustement(const QString& dossier, const QString& langue, const QString& fichierProjet)
{
    const int l = LangueDe(langue);
    if (l == 0) {
        std::fprintf(stderr, "quilmo3d --verifie-ajustement: unknown language %s\n", qUtf8Printable(langue));
        return 1;
    }
    if (dossier.isEmpty() || !QDir().mkpath(dossier)) {
        std::fprintf(stderr, "quilmo3d --verifie-ajustement: cannot create the folder %s\n", qUtf8Printable(dossier));
        return 1;
    }
    // The walk saves a session like any run: in a home of its own, never the user's.
    QTemporaryDir maison;
    const QByteArray racine = maison.path().toUtf8();
    for (const char* sous : {"/home/Documents", "/data", "/config", "/cache"})
        QDir().mkpath(maison.path() + QLatin1String(sous));
    qputenv("HOME", racine + "/home");
    qputenv("XDG_DATA_HOME", racine + "/data");
    qputenv("XDG_CONFIG_HOME", racine + "/config");
    qputenv("XDG_CACHE_HOME", racine + "/cache");

    QStringList lignes;
    QString erreur;
    if (!VerifieAjustement(l, fichierProjet, lignes, erreur)) {
        std::fprintf(stderr, "quilmo3d --verifie-ajustement: %s\n", qUtf8Printable(erreur));
        return 1;
    }
    const QString fichier = QDir(dossier).filePath(
        QStringLiteral("misfits-%1.txt").arg(QLatin1String(CodesLangues[static_cast<size_t>(l)])));
    QSaveFile f(fichier);
    if (!f.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "quilmo3d --verifie-ajustement: %s\n", qUtf8Printable(f.errorString()));
        return 1;
    }
    for (const QString& ligne : lignes)
        f.write(ligne.toUtf8() + '\n');
    if (!f.commit()) {
        std::fprintf(stderr, "quilmo3d --verifie-ajustement: %s\n", qUtf8Printable(f.errorString()));
        return 1;
    }
    std::fprintf(stdout, "%lld misfits in %s\n", static_cast<long long>(lignes.size()), qUtf8Printable(fichier));
    return 0;
}
