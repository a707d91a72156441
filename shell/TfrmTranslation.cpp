/*
 * Shows the message and control tables as two editable grids over one TEditeurTraduction, which
 * holds the data and decides which edits and rows count. A grid model keeps no text of its own:
 * each read or edit goes straight to the editor. Buttons, search fields and pop-up entries change
 * the editor first, then Rafraichit or AppliqueVisibilite brings the views back in line with it.
 * The pop-up actions on a column share FColonneCliquee, so a cell must be clicked or the column
 * set before they run. Nothing here writes the files until closeEvent, which asks, saves and keeps
 * the window open if the save fails.
 */
#include "shell/TfrmTranslation.h"

#include "shell/Dialogues.h"

#include <QAbstractTableModel>
#include <QBrush>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// One grid of the editor, read and written through the editor's rules.
class TModeleGrilleTraduction : public QAbstractTableModel
{
public:
    // Keeps the editor by reference, not a copy, so both grids and the dialog work on the same
    // data; the model must not be asked for cells once that editor is gone.
    TModeleGrilleTraduction(TEditeurTraduction& e, TGrilleTraduction g, QObject* parent)
        : QAbstractTableModel(parent), FEditeur(e), FGrille(g)
    {
    }
    int rowCount(const QModelIndex& p = QModelIndex()) const override
    {
        // A valid parent is a cell, and cells of a flat table have no children: without the 0, Qt
        // would take the grid for a tree.
        return p.isValid() ? 0 : FEditeur.NbLignes(FGrille);
    }
    int columnCount(const QModelIndex& p = QModelIndex()) const override
    {
        return p.isValid() ? 0 : FEditeur.NbColonnes(FGrille);
    }
    QVariant data(const QModelIndex& i, int role) const override
    {
        // Both roles give the same text, so an in-place edit starts from what the cell shows.
        if (role == Qt::DisplayRole || role == Qt::EditRole)
            return FEditeur.Cellule(FGrille, i.row(), i.column());
        // After a scan, the ids no source uses stand out.
        if (role == Qt::BackgroundRole && Scanne && FGrille == TGrilleTraduction::Messages && i.column() == 0)
            return QBrush(FEditeur.MessageUtilise(i.row()) ? QColor(0x00, 0x80, 0x00) : QColor(0xFF, 0x00, 0x00));
        return {};
    }
    bool setData(const QModelIndex& i, const QVariant& v, int role) override
    {
        // The editor may refuse a value; returning false without a signal then leaves the cell as
        // it was. An accepted edit does not run the filter again, so the row keeps its visibility
        // until the next Filtre or Rafraichit.
        if (role != Qt::EditRole || !FEditeur.SetCellule(FGrille, i.row(), i.column(), v.toString()))
            return false;
        Q_EMIT dataChanged(i, i);
        return true;
    }
    Qt::ItemFlags flags(const QModelIndex& i) const override
    {
        // Every cell can be opened for editing, the id column included; what may really change is
        // decided by SetCellule when the edit ends.
        return QAbstractTableModel::flags(i) | Qt::ItemIsEditable;
    }
    QVariant headerData(int s, Qt::Orientation o, int role) const override
    {
        // value() gives an empty caption for a section out of range instead of failing. Vertical
        // headers fall through to Qt's row numbers.
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            return FEditeur.Entete(FGrille).value(s);
        return QAbstractTableModel::headerData(s, o, role);
    }
    // A full reset, because the editor changes rows without announcing them to the model. The view
    // loses its selection, so read the selected rows before calling this.
    void Rafraichit()
    {
        beginResetModel();
        endResetModel();
    }
    // Turned on by the first scan and never off again. Before it, MessageUtilise is not asked and
    // the ids keep their normal background.
    bool Scanne = false;

private:
    TEditeurTraduction& FEditeur;
    TGrilleTraduction FGrille;
};

namespace
{

QPushButton* Bouton(const char* nom, const QString& texte, QWidget* parent)
{
    auto* b = new QPushButton(texte, parent);
    b->setObjectName(QString::fromLatin1(nom));
    // Enter in a search edit must not press a button (a dialog's buttons are "default" otherwise).
    b->setAutoDefault(false);
    return b;
}

QTableView* NouvelleGrille(const char* nom, QWidget* parent)
{
    auto* v = new QTableView(parent);
    v->setObjectName(QString::fromLatin1(nom));
    v->horizontalHeader()->setDefaultSectionSize(150);
    // Without this policy customContextMenuRequested is not emitted and the pop-up built in
    // Construit never opens.
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    return v;
}

} // namespace

TfrmTranslation::TfrmTranslation(TTranslation& translation, QWidget* parent)
    : QDialog(parent), FEditeur(translation)
{
    setObjectName(QStringLiteral("frmTranslation"));
    setWindowTitle(QStringLiteral("Traductions"));
    resize(1200, 750);
    // Default choosers, which a caller can replace after construction. They return an empty string
    // on cancel, and the methods using them take that as "do nothing".
    ChoisitFichier = [this](const QString& filtre) {
        return QFileDialog::getOpenFileName(this, QString(), QString(), filtre);
    };
    ChoisitDossier = [this] { return QFileDialog::getExistingDirectory(this); };
    // Must come before Construit, which fills the form filter and the library list from the editor
    // once, as it builds them.
    FEditeur.Charge();
    Construit();
}

TfrmTranslation::~TfrmTranslation() = default;

void TfrmTranslation::Construit()
{
    auto* racine = new QVBoxLayout(this);
    FPageControl = new QTabWidget(this);
    FPageControl->setObjectName(QStringLiteral("PageControl"));
    racine->addWidget(FPageControl);

    // Messages
    auto* tsMessage = new QWidget;
    tsMessage->setObjectName(QStringLiteral("TsMessage"));
    auto* lm = new QVBoxLayout(tsMessage);
    auto* barreM = new QHBoxLayout;
    barreM->addWidget(new QLabel(QStringLiteral("Rechercher"), tsMessage));
    FEditSearchMessage = new QLineEdit(tsMessage);
    FEditSearchMessage->setObjectName(QStringLiteral("EditSearchMessage"));
    barreM->addWidget(FEditSearchMessage);
    QPushButton* add = Bouton("Button5", QStringLiteral("Add"), tsMessage);
    QPushButton* del = Bouton("Button6", QStringLiteral("Del"), tsMessage);
    barreM->addWidget(add);
    barreM->addWidget(del);
    lm->addLayout(barreM);
    auto* corpsM = new QHBoxLayout;
    FsgMessage = NouvelleGrille("sgMessage", tsMessage);
    FModeleMessages = new TModeleGrilleTraduction(FEditeur, TGrilleTraduction::Messages, this);
    FsgMessage->setModel(FModeleMessages);
    corpsM->addWidget(FsgMessage, 4);
    auto* cote = new QVBoxLayout;
    QPushButton* scan = Bouton("Button2", QStringLiteral("Chercher les ids des sources..."), tsMessage);
    FListBox = new QListWidget(tsMessage);
    FListBox->setObjectName(QStringLiteral("ListBox"));
    // Several ids can be picked at once, which the select-all button and TransfereIds rely on.
    FListBox->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QPushButton* tout = Bouton("Button3", QStringLiteral("Sélectionner tout"), tsMessage);
    QPushButton* transfert = Bouton("Button4", QStringLiteral("Transférer dans la liste à traduire"), tsMessage);
    cote->addWidget(scan);
    cote->addWidget(FListBox);
    cote->addWidget(tout);
    cote->addWidget(transfert);
    corpsM->addLayout(cote, 1);
    lm->addLayout(corpsM);
    // The page was created without a parent; addTab gives it to the tab widget, which then owns it
    // and its contents.
    FPageControl->addTab(tsMessage, QStringLiteral("Message"));

    // Controls
    auto* tsControls = new QWidget;
    tsControls->setObjectName(QStringLiteral("TsControls"));
    auto* lc = new QVBoxLayout(tsControls);
    auto* barreC = new QHBoxLayout;
    barreC->addWidget(new QLabel(QStringLiteral("Rechercher"), tsControls));
    FEditSearchControl = new QLineEdit(tsControls);
    FEditSearchControl->setObjectName(QStringLiteral("EditSearchControl"));
    barreC->addWidget(FEditSearchControl);
    barreC->addWidget(new QLabel(QStringLiteral("Filtre"), tsControls));
    FComboFiltre = new QComboBox(tsControls);
    FComboFiltre->setObjectName(QStringLiteral("ComboFiltre"));
    FComboFiltre->addItems(FEditeur.FormesControls());
    barreC->addWidget(FComboFiltre);
    lc->addLayout(barreC);
    FsgControls = NouvelleGrille("sgControls", tsControls);
    FModeleControls = new TModeleGrilleTraduction(FEditeur, TGrilleTraduction::Controls, this);
    FsgControls->setModel(FModeleControls);
    FsgControls->setColumnWidth(0, 300);
    lc->addWidget(FsgControls);
    FPageControl->addTab(tsControls, QStringLiteral("Controls"));

    // Library
    auto* tiBibliotheque = new QWidget;
    tiBibliotheque->setObjectName(QStringLiteral("tiBibliotheque"));
    auto* lb = new QVBoxLayout(tiBibliotheque);
    lb->addWidget(new QLabel(QStringLiteral("Chemins de bibliothèque pour traduction automatique (le directory doit "
                                            "contenir Messages.csv et Controls.csv)"),
                             tiBibliotheque));
    FListBoxLibrary = new QListWidget(tiBibliotheque);
    FListBoxLibrary->setObjectName(QStringLiteral("ListBoxLibrary"));
    lb->addWidget(FListBoxLibrary);
    auto* barreB = new QHBoxLayout;
    QPushButton* ajouter = Bouton("Button7", QStringLiteral("Ajouter"), tiBibliotheque);
    QPushButton* supprimer = Bouton("Button8", QStringLiteral("Supprimer"), tiBibliotheque);
    QPushButton* modifier = Bouton("Button9", QStringLiteral("Modifier"), tiBibliotheque);
    barreB->addWidget(ajouter);
    barreB->addWidget(supprimer);
    barreB->addWidget(modifier);
    lb->addLayout(barreB);
    FPageControl->addTab(tiBibliotheque, QStringLiteral("Bibliothèque"));
    AfficheBibliotheque();

    QPushButton* fermer = Bouton("Button1", QStringLiteral("Fermer"), this);
    racine->addWidget(fermer, 0, Qt::AlignRight);

    // Connected only once all the widgets exist: filling the combo box makes its first entry
    // current, and a Filtre run at that moment would reach FsgControls while it is still null.
    connect(fermer, &QPushButton::clicked, this, &QWidget::close);
    connect(scan, &QPushButton::clicked, this, &TfrmTranslation::ScanneSources);
    connect(tout, &QPushButton::clicked, FListBox, &QListWidget::selectAll);
    connect(transfert, &QPushButton::clicked, this, &TfrmTranslation::TransfereIds);
    connect(add, &QPushButton::clicked, this, &TfrmTranslation::AjouteMessage);
    connect(del, &QPushButton::clicked, this, &TfrmTranslation::SupprimeMessage);
    connect(ajouter, &QPushButton::clicked, this, [this] { ChoisitBibliotheque(false); });
    connect(modifier, &QPushButton::clicked, this, [this] { ChoisitBibliotheque(true); });
    connect(supprimer, &QPushButton::clicked, this, [this] {
        const int r = FListBoxLibrary->currentRow();
        // List rows and library entries share their numbering, and currentRow is -1 when nothing
        // is picked. The list is rebuilt after a removal to keep the two in step.
        if (r >= 0 && r < FEditeur.Bibliotheque().size()) {
            FEditeur.Bibliotheque().removeAt(r);
            AfficheBibliotheque();
        }
    });
    // textEdited follows the user's typing only: code that calls setText on a search field must
    // call Filtre itself.
    connect(FEditSearchMessage, &QLineEdit::textEdited, this, [this] { Filtre(TGrilleTraduction::Messages); });
    connect(FEditSearchControl, &QLineEdit::textEdited, this, [this] { Filtre(TGrilleTraduction::Controls); });
    connect(FComboFiltre, &QComboBox::currentTextChanged, this, [this] { Filtre(TGrilleTraduction::Controls); });
    for (QTableView* v : {FsgMessage, FsgControls}) {
        connect(v, &QTableView::clicked, this, [this](const QModelIndex& i) { FColonneCliquee = i.column(); });
        const TGrilleTraduction g = v == FsgMessage ? TGrilleTraduction::Messages : TGrilleTraduction::Controls;
        connect(v, &QWidget::customContextMenuRequested, this, [this, v, g](const QPoint& p) {
            // The right click sets the column too, so the menu acts on the cell under the mouse.
            // Off any cell, the column clicked earlier stays.
            const QModelIndex i = v->indexAt(p);
            if (i.isValid())
                FColonneCliquee = i.column();
            QMenu menu(this);
            if (g == TGrilleTraduction::Controls)
                menu.addAction(QStringLiteral("Copier colonne native"), this, &TfrmTranslation::CopieColonneNative);
            menu.addAction(QStringLiteral("Importer d'un autre fichier (la colonne du même code, lignes de même Id)"),
                           this, [this, g] { ImporteColonne(g); });
            menu.addAction(QStringLiteral("Traduire colonne en automatique (bibliothèques) - toutes les lignes"), this,
                           [this, g] { TraduitColonne(g, true); });
            menu.addAction(QStringLiteral("Traduire colonne en automatique (bibliothèques) - lignes vides seulement"),
                           this, [this, g] { TraduitColonne(g, false); });
            // The point is in the viewport's coordinates; mapped through the view itself, the menu
            // would be off by the size of the headers.
            menu.exec(v->viewport()->mapToGlobal(p));
        });
    }
}

QTableView* TfrmTranslation::Grille(TGrilleTraduction g) const
{
    return g == TGrilleTraduction::Messages ? FsgMessage : FsgControls;
}

void TfrmTranslation::Rafraichit(TGrilleTraduction g)
{
    (g == TGrilleTraduction::Messages ? FModeleMessages : FModeleControls)->Rafraichit();
    // Has to follow the reset: the view hides rows by number. When row 3 is deleted, the old row 4
    // becomes row 3 and would otherwise take over its hidden state.
    AppliqueVisibilite(g);
}

// Sets the state of every row both ways, so rows hidden by an earlier filter come back when they
// match again.
void TfrmTranslation::AppliqueVisibilite(TGrilleTraduction g)
{
    QTableView* v = Grille(g);
    for (int r = 0; r < FEditeur.NbLignes(g); ++r)
        v->setRowHidden(r, !FEditeur.LigneVisible(g, r));
}

// Passes the fields of one grid to the editor, then reads the visibility of both grids again. The
// controls are filtered by the search text and the chosen form together.
void TfrmTranslation::Filtre(TGrilleTraduction g)
{
    if (g == TGrilleTraduction::Messages)
        FEditeur.FiltreMessages(FEditSearchMessage->text());
    else
        FEditeur.FiltreControls(FEditSearchControl->text(), FComboFiltre->currentText());
    AppliqueVisibilite(TGrilleTraduction::Messages);
    AppliqueVisibilite(TGrilleTraduction::Controls);
}

void TfrmTranslation::AfficheBibliotheque()
{
    // Clearing also drops the current row, so one must be picked again before the next Supprimer
    // or Modifier.
    FListBoxLibrary->clear();
    FListBoxLibrary->addItems(FEditeur.Bibliotheque());
}

void TfrmTranslation::ChoisitBibliotheque(bool remplace)
{
    const int r = FListBoxLibrary->currentRow();
    // Checked before the file dialog opens: replacing needs a picked row, while adding works
    // without one.
    if (remplace && (r < 0 || r >= FEditeur.Bibliotheque().size()))
        return;
    const QString fichier = ChoisitFichier(QStringLiteral("Messages.csv|Controls.csv (*.csv)"));
    if (fichier.isEmpty())
        return;
    // The chosen file only points at its folder: /lib/fr/Messages.csv stores /lib/fr.
    const QString dossier = QFileInfo(fichier).absolutePath();
    if (remplace)
        FEditeur.Bibliotheque()[r] = dossier;
    else
        FEditeur.Bibliotheque() << dossier;
    AfficheBibliotheque();
}

void TfrmTranslation::AjouteMessage()
{
    const int r = FEditeur.AjouteLigneMessage();
    // The view must know the new row before it can scroll to it.
    Rafraichit(TGrilleTraduction::Messages);
    FsgMessage->scrollTo(FModeleMessages->index(r, 0));
}

void TfrmTranslation::SupprimeMessage()
{
    QList<int> lignes;
    // One index comes per selected cell, not per row: three cells selected in row 5 put 5 in the
    // list three times, and the editor receives it that way.
    for (const QModelIndex& i : FsgMessage->selectionModel()->selectedIndexes())
        lignes << i.row();
    if (FEditeur.SupprimeLigneMessage(lignes))
        Rafraichit(TGrilleTraduction::Messages);
}

void TfrmTranslation::TransfereIds()
{
    // Each selected text becomes the id of an added message line. One refresh after the loop
    // serves them all, and the list keeps its items.
    for (const QListWidgetItem* item : FListBox->selectedItems())
        FEditeur.AjouteLigneMessage(item->text());
    Rafraichit(TGrilleTraduction::Messages);
}

void TfrmTranslation::ScanneSources()
{
    const QString dossier = ChoisitDossier();
    if (dossier.isEmpty())
        return;
    // Unreadable sources do not stop the scan's result from being shown: the absent ids are listed
    // and the colours set first, then the warning names the errors. A cancelled choice leaves the
    // previous result in place.
    const TEditeurTraduction::TResultatScan r = FEditeur.ScanneSources(dossier);
    FListBox->clear();
    FListBox->addItems(r.absents);
    // Set before the refresh, since data() reads it when the cells are painted again.
    FModeleMessages->Scanne = true;
    Rafraichit(TGrilleTraduction::Messages);
    if (!r.erreurs.isEmpty())
        AfficheAvertissement(QStringLiteral("Des sources n'ont pas pu être lues."), r.erreurs.join(u'\n'));
}

void TfrmTranslation::CopieColonneNative()
{
    // The column is -1 until a cell has been clicked. When the editor reports no copy, the grid is
    // left alone, selection included.
    if (FEditeur.CopieColonneNative(FColonneCliquee))
        Rafraichit(TGrilleTraduction::Controls);
}

void TfrmTranslation::ImporteColonne(TGrilleTraduction g)
{
    const QString nom = g == TGrilleTraduction::Messages ? QStringLiteral("Messages.csv") : QStringLiteral("Controls.csv");
    const QString fichier = ChoisitFichier(nom + QStringLiteral(" (") + nom + u')');
    // The chooser can be replaced, so the path it returns is checked for existence here.
    if (fichier.isEmpty() || !QFileInfo::exists(fichier))
        return;
    // Also guards the column: -1 or a number past the last header gives an empty caption, and the
    // import stops before the question.
    const QString entete = FEditeur.Entete(g).value(FColonneCliquee);
    if (entete.isEmpty() || !DemandeOuiNon(QStringLiteral("Importer la colonne ") + entete + QStringLiteral(" ?")))
        return;
    QString erreur;
    // Only a negative result is a failure, explained by erreur; 0 passes without a warning. The
    // grid is refreshed in both cases.
    if (FEditeur.ImporteColonne(g, FColonneCliquee, fichier, erreur) < 0)
        AfficheAvertissement(QStringLiteral("Rien n'a été importé."), erreur);
    Rafraichit(g);
}

void TfrmTranslation::TraduitColonne(TGrilleTraduction g, bool toutesLesLignes)
{
    // No question is asked first, unlike the import. The flag comes from the menu entry: true for
    // all the rows, false for the empty ones only.
    FEditeur.TraduitColonneAuto(g, FColonneCliquee, toutesLesLignes);
    Rafraichit(g);
}

// The close button and Escape both end here. QDialog's own handler is not called: it closes a
// dialog through reject(), which this class turns back into close(). Answering no closes without
// calling Sauvegarde.
void TfrmTranslation::closeEvent(QCloseEvent* event)
{
    if (!DemandeOuiNon(QStringLiteral("Sauvegarder les modifications ?"))) {
        event->accept();
        return;
    }
    QString erreur;
    if (FEditeur.Sauvegarde(erreur)) {
        event->accept();
        return;
    }
    // The edits stay in the window: the developer can free the folder and close again.
    AfficheErreur(QStringLiteral("Les fichiers de traduction n'ont pas été écrits."), erreur);
    event->ignore();
}

void OuvreEditeurTraductions(QWidget* parent)
{
    if (!TranslationCourante)
        return;
    // The editor works on the table object itself, which must stay alive until exec() returns,
    // that is, until closeEvent lets the window close.
    TfrmTranslation editeur(*TranslationCourante, parent);
    editeur.exec();
}
