#pragma once

// The developer's translation editor: the messages and the control texts of the live tables in two
// grids, the library folders, and the save on closing. Reached only with the --traductions switch;
// its own texts are never harvested nor translated. The rules live in TEditeurTraduction.

#include "translation/EditeurTraduction.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class TModeleGrilleTraduction;

class TfrmTranslation : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmTranslation(TTranslation& translation, QWidget* parent = nullptr);
    ~TfrmTranslation() override;

    TEditeurTraduction& Editeur() { return FEditeur; }

    // File and folder choices (tests answer them): the chosen path, or empty when cancelled.
    std::function<QString(const QString& filtre)> ChoisitFichier;
    std::function<QString()> ChoisitDossier;

    // The pop-up entries, on the column last clicked in the grid.
    void ImporteColonne(TGrilleTraduction g);
    void TraduitColonne(TGrilleTraduction g, bool toutesLesLignes);
    void CopieColonneNative();
    void ScanneSources();
    void SupprimeMessage();
    void AjouteMessage();
    void TransfereIds();
    // Column of the last cell clicked in either grid.
    int ColonneCliquee() const { return FColonneCliquee; }
    void SetColonneCliquee(int c) { FColonneCliquee = c; }
    // Rows shown by the filters.
    void Filtre(TGrilleTraduction g);
    QTableView* Grille(TGrilleTraduction g) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // Escape asks the same question as the close button.
    void reject() override { close(); }

private:
    void Construit();
    void Rafraichit(TGrilleTraduction g);
    void AppliqueVisibilite(TGrilleTraduction g);
    void AfficheBibliotheque();
    void ChoisitBibliotheque(bool remplace);

    TEditeurTraduction FEditeur;
    TModeleGrilleTraduction* FModeleMessages = nullptr;
    TModeleGrilleTraduction* FModeleControls = nullptr;
    QTabWidget* FPageControl = nullptr;
    QTableView* FsgMessage = nullptr;
    QTableView* FsgControls = nullptr;
    QLineEdit* FEditSearchMessage = nullptr;
    QLineEdit* FEditSearchControl = nullptr;
    QComboBox* FComboFiltre = nullptr;
    QListWidget* FListBox = nullptr;
    QListWidget* FListBoxLibrary = nullptr;
    int FColonneCliquee = -1;
};

// Opens the editor modally on the tables of TranslationCourante.
void OuvreEditeurTraductions(QWidget* parent);
