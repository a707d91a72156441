#pragma once

#include <QMainWindow>

// Main window. For now it carries the caption and creates the global objects that exist so far
// (locale, system paths) at its first show; the pages come later.
class TfrmPrincipale : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmPrincipale(QWidget* parent = nullptr);
    ~TfrmPrincipale() override;

    // Caption with the four-part version: "Skarvion Quilmo 3D (v.1.0.0.1)".
    static QString Caption();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void InitialiseObjetsGlobaux();
    void LibereObjetsGlobaux();

    bool FPremierAffichage = true;
};

extern TfrmPrincipale* frmPrincipale;
