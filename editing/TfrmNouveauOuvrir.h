#pragma once

// Page 1, home: managing projects (the project browser) or selecting a terminal without a project
// (a temporary project, straight to the simple selection). On the very first run it first shows
// the country chooser, whose validation writes the settings file.

#include "shell/TPageBase.h"

class QComboBox;
class QLabel;
class TImageBouton;

class TfrmNouveauOuvrir : public TPageBase
{
    Q_OBJECT
public:
    TfrmNouveauOuvrir();
    ~TfrmNouveauOuvrir() override;

    void InitForm() override;

    // The two mode buttons, by Tag: 2 project management, 3 terminal selection.
    void imgButtonClick(int pTag);
    void cbCountryChange();
    void imgValiderClick();

    QWidget* lyBand1() const { return FlyBand1; }
    QWidget* LayoutMap() const { return FLayoutMap; }
    QComboBox* cbCountry() const { return FcbCountry; }

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* FlyBand1 = nullptr;
    QWidget* FLayoutMap = nullptr;
    QComboBox* FcbCountry = nullptr;
    bool FChangementBranche = false;
};

extern TfrmNouveauOuvrir* frmNouveauOuvrir;
