#pragma once

// Page 7, the room description: name, type (with its tiles), dimensions, origin corner, Vt and
// sound level, absorption, flows and temperatures. Every key typed writes the page back into the
// room; what was not edited stays exactly as stored (TEditionLocal).

#include "editing/TEditionLocal.h"
#include "model/TLocal.h"
#include "shell/TPageBase.h"

#include <map>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class TfrmLocal : public TPageBase, public IPageLocal
{
    Q_OBJECT
public:
    TfrmLocal();
    ~TfrmLocal() override;

    void InitForm() override;
    void InitComboTypeLocal();
    void InitComboSabine();

    // IPageLocal
    QString Text(ControleLocal pControle) const override;
    void SetText(ControleLocal pControle, const QString& pTexte) override;
    void SelectionneTypeLocal(int pIndex) override;
    int IndexTypeLocal() const override;
    QString TexteTypeLocal() const override;
    void SelectionneSabine(double pValeur) override;
    int IndexEtValeurSabine(double& pValeur) const override;

    // A key released in the name, or a number field edited by the user.
    void LocalChangeEdit(QObject* pSender);
    void LocalChangeCombo();
    void SelectionTypeLocalClick(int pTag);
    void changePositionOrigine();
    void AfficheRadioOrigine();
    void AfficheCoinOrigine();
    QWidget* Callout() const { return FlyCallout; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AfficheLegendes();
    // Marks the number fields whose text is not stored, with the reason.
    void MarqueRefus();

    TEditionLocal FEdition;
    std::map<ControleLocal, QLineEdit*> FEdits;
    std::map<int, QLabel*> FLegendes;
    QComboBox* FcbTypeLocal = nullptr;
    QComboBox* FcbSabine = nullptr;
    QRadioButton* FrbPos[9] = {};
    QWidget* FCoins[9] = {};
    QWidget* FlyCallout = nullptr;
    bool FBranche = false;
};

extern TfrmLocal* frmLocal;
