#pragma once

// A random user on the real main window: it picks actions that the window offers now (a visible,
// enabled control of the page shown or of the panel open, the two views of the placement pages,
// keys, the project tree and its action menu, the way back), writes each as one line of text and
// plays that line. A line plays the same on a replay, so a list of lines found by a seed is a
// fixed case. After a sequence the open project is saved, read back and its numbers checked.

#include "shell/FenetreDemarree.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>

class QWidget;

class Singe
{
public:
    Singe(TfrmPrincipale& pFenetre, std::uint64_t pGraine);

    // One action possible now, as its line; empty when the window offers nothing.
    QString Genere();
    // Plays one line; false when what it names is not there (it then does nothing).
    bool Joue(const QString& pLigne);

private:
    // The controls a user can act on now: the open panel's, or the page shown's.
    QWidget* Racine() const;
    QList<QWidget*> Controles() const;
    // "name#k": the k-th control of that name in Controles(); and back.
    QString NomDe(QWidget* pControle) const;
    QWidget* Controle(const QString& pNom) const;
    QString GenereVue(QWidget* pVue);
    QString GenereArbre();
    int Tirage(int pN) { return pN <= 0 ? 0 : std::uniform_int_distribution<int>(0, pN - 1)(FAlea); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(FAlea) < p; }

    TfrmPrincipale& W;
    std::mt19937_64 FAlea;
};

// What is wrong with the open project after a sequence: it is saved through the program's own
// save, read back from its file by another data module and written again (equal, or the
// difference), every number of its file is finite, and the stored values keep their fields' rules.
// Empty when all holds or when no project of the session is open.
QStringList VerifieProjetOuvert();

// The window started with the demo resource folder, the example opened, its open-plan office on
// page 7; each line pSuivante gives played in order until a null one, the open project checked at
// every "verifie" line. The random user of the seed pGraine is handed to pSuivante.
// The lines, the failures and their place go to pJournal (flushed after each line, so that a crash
// leaves the list to replay). Failures are also gtest failures.
struct ResultatSinge
{
    int actions = 0;
    QStringList echecs;
};
ResultatSinge JoueLignes(std::uint64_t pGraine, const std::function<QString(Singe&)>& pSuivante, const QString& pJournal);
