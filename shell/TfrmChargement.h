#pragma once

// Page 0: shown once at start-up. On the user-interface thread it creates the data module, reads
// the settings, creates the pages and translates them; the loader thread then reads the technical
// base and the selection tables while the spinner turns. The hand-over, back on the user-interface
// thread, reads the project folder tree, records the default options, allows closing and opens
// the home page, or shows the start-up error with a single Quit button.

#include "shell/TPageBase.h"

#include <QPointer>
#include <QStringList>

class QLabel;
class QPushButton;
class QThread;
class TfrmPrincipale;

// The spinner: an arc turning while the program loads.
class TIndicateurActivite : public QWidget
{
    Q_OBJECT
public:
    explicit TIndicateurActivite(QWidget* parent = nullptr);
    void Demarre();
    void Arrete();
    bool Actif() const;
    QSize sizeHint() const override { return {48, 48}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class QTimer* FTimer;
    int FAngle = 0;
};

// What the loader thread found, read by the hand-over.
struct TResultatChargement
{
    bool termineNormalement = false;
    // The step that raised, and why (empty when none did).
    QString erreur;
    QStringList erreursTables;
    double msBaseTech = 0.0;
    double msTables = 0.0;
};

class TfrmChargement : public TPageBase
{
    Q_OBJECT
public:
    explicit TfrmChargement(TfrmPrincipale* principale);
    ~TfrmChargement() override;

    void InitForm() override;
    int DureeFonduEntree() const override { return 0; }

    // Blocks until the loader thread is over (the window's destruction while loading).
    void AttendFinChargement();
    bool ChargementEnCours() const;
    TIndicateurActivite* AniIndicator() const { return FAniIndicator; }
    QWidget* lyErreur() const { return FlyErreur; }
    QLabel* lbErreur() const { return FlbErreur; }
    QPushButton* btQuitter() const { return FbtQuitter; }
    // The report of every load (catalogue, tables, translations, user files), as shown to the user:
    // errors first, then notes; empty when all loaded.
    const QString& RapportErreurs() const { return FRapportErreurs; }
    const QString& RapportNotes() const { return FRapportNotes; }

private:
    void CreePagesEtTraductions();
    void ChargeSession();
    void DemarreThread();
    void FinDuChargement(const TResultatChargement& resultat);
    void ChargeArborescenceProjets();
    void AjouteProjetsDansArborescence();
    void MontreRapport();
    void btQuitterClick();

    TfrmPrincipale* FPrincipale;
    QWidget* FlyChargement = nullptr;
    TIndicateurActivite* FAniIndicator = nullptr;
    QWidget* FlyErreur = nullptr;
    QLabel* FlbErreur = nullptr;
    QPushButton* FbtQuitter = nullptr;
    QPointer<QThread> FThread;
    bool FLanceUneFois = false;
    QStringList FErreursAvantThread;
    // "session.xml" did not read: the defaults are in use and the projects were taken back.
    bool FSessionRecuperee = false;
    QStringList FNotes;
    QString FRapportErreurs;
    QString FRapportNotes;
};
