#pragma once

// Page 2, the project description: identity, creator and client, comments, picture, the default
// temperatures new rooms take and the margins of the comfort zone. Every key typed writes the page
// back into the project (TProjet::SaveProjet); a field not edited keeps what the project holds; a change of the default temperatures is copied
// into the rooms, after a question when the project holds more than one room or any terminal.

#include "editing/TEditionProjet.h"
#include "model/TProjet.h"
#include "shell/TPageBase.h"

#include <map>

class QLabel;
class QPushButton;

class TfrmProjet : public TPageBase, public IPageProjet
{
    Q_OBJECT
public:
    TfrmProjet();
    ~TfrmProjet() override;

    void InitForm() override;

    // IPageProjet
    QString Text(ControleProjet pControle) const override;
    void SetText(ControleProjet pControle, const QString& pTexte) override;
    void SetVisible(ControleProjet pControle, bool pVisible) override;
    bool ChargementVisuel(const QByteArray& pVisuel) override;
    bool ModifTemperature() const override { return FModifTemperature; }
    void SetModifTemperature(bool v) override { FModifTemperature = v; }

    // A key released in a text field, or a number field edited by the user.
    void ProjetChangeEdit();
    // The warning band's buttons: 1 Yes (copy into the rooms), 2 No.
    void btWarningClick(int pTag);
    bool AvertissementOuvert() const;
    void imgCloseClick();
    void ChargeVisuelDepuisFichier(const QString& pFichier);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void CopieTemperaturesDansLesLocaux();
    void AfficheAvertissement();
    void MasqueAvertissement();
    // The band lies over the page, above the step buttons, at its current height: opening it
    // moves no field and hides none typed in.
    void PlaceAvertissement();
    // Marks the number fields whose text is not stored, with the reason.
    void MarqueRefus(const std::map<ControleProjet, QString>& pRefus);

    std::map<ControleProjet, QWidget*> FControles;
    // Texts of the fields as the page showed them, and the numbers the project held then: a number
    // field showing that text again gets that value back, exactly.
    std::map<ControleProjet, QString> FTextesAffiches;
    ValeursProjet FAffichees;
    // Texts of the text fields at the previous key: a field left alone since keeps what the project
    // holds (renamed elsewhere meanwhile).
    std::map<ControleProjet, QString> FTextesPrecedents;
    // The stored numbers when the user entered a number field: what a refused text gives back.
    ValeursProjet FAvantSaisie;
    // The default temperatures at entry or at the last answer to the band: typed back to these,
    // there is nothing left to ask.
    ValeursProjet FTemperaturesReference;
    std::map<int, QLabel*> FLegendes;
    QWidget* FlyWarning = nullptr;
    QLabel* FimgVisuel = nullptr;
    bool FModifTemperature = false;
};

extern TfrmProjet* frmProjet;
