#pragma once

// A random user on the real main window: it picks actions that the window offers now (a visible,
// enabled control of the page shown or of the panel open, the two views of the placement pages,
// keys, the project tree and its action menu, the header's buttons, the way back), writes each as
// one line of text and plays that line. A line plays the same on a replay, so a list of lines found
// by a seed is a fixed case. It stays a while on a page, then goes the way a user would (the tree,
// a page's button) to the page it has served least, so that every page gets its share. After a
// sequence the number fields shown are compared with what is stored, and the open project is saved,
// read back and its numbers checked.

#include "shell/FenetreDemarree.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <random>

class QLineEdit;
class QWidget;

class Singe
{
public:
    Singe(TfrmPrincipale& pFenetre, std::uint64_t pGraine);

    // One action possible now, as its line; empty when the window offers nothing.
    QString Genere();
    // Plays one line; false when what it names is not there (it then does nothing).
    bool Joue(const QString& pLigne);
    // The lines played so far by where they were played: "page N" (the page shown, a panel over it
    // included) or "tree" (a click in the project tree or its menu).
    const QMap<QString, int>& Repartition() const { return FRepartition; }

private:
    // The controls a user can act on now: the open panel's, or the page shown's.
    QWidget* Racine() const;
    QList<QWidget*> Controles() const;
    // "name#k": the k-th control of that name in Controles(); and back.
    QString NomDe(QWidget* pControle) const;
    QWidget* Controle(const QString& pNom) const;
    QString GenereVue(QWidget* pVue);
    QString GenereArbre();
    QString GenereSaisie(QLineEdit* pEdit, const QString& pNom);
    // The next step towards page pPage (a tree node, a header button, a page's button); empty when
    // none is offered from here.
    QString PasVers(int pPage);
    // One of the two pages of the random user served least so far, not the one shown.
    int PageLaMoinsServie();
    int Tirage(int pN) { return pN <= 0 ? 0 : std::uniform_int_distribution<int>(0, pN - 1)(FAlea); }
    bool Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(FAlea) < p; }

    TfrmPrincipale& W;
    std::mt19937_64 FAlea;
    QMap<QString, int> FRepartition;
    int FCible = 0;  // the page it is on its way to, 0 when it stays
    int FPas = 0;    // steps taken towards it
    int FSejour = 0; // actions left before it moves on
    int FArrivee = 0; // the page it last went to
};

// The number fields shown on the page (NumberEdit) whose text differs from the stored value
// formatted for the field: one line each with the page, the field's objectName, the text shown and
// the stored value. A field marked refused shows what the user typed and is not compared; a field
// the page does not tie to a stored value (a new value to apply, the next zone's size) neither. A
// number field shown that the check does not know is itself a failure.
QStringList VerifieChampsAffiches(TfrmPrincipale& pFenetre);

// What is wrong with the open project after a sequence: it is saved through the program's own
// save, read back from its file by another data module and written again (equal, or the
// difference), every number of its file is finite, and the stored values keep their fields' rules:
// every number a field of the random user writes lies within the range table (BornesNatives), but
// for a value the opened file gave that no field wrote since. Empty when all holds or when no project
// of the session is open.
QStringList VerifieProjetOuvert();

// The window started with the demo resource folder, the example opened, its open-plan office on
// page 7; each line pSuivante gives played in order until a null one, the open project checked at
// every "verifie" line (fields shown, then the project). The random user of the seed pGraine is
// handed to pSuivante. The lines, the failures and their place go to pJournal, whose path is
// written to standard error first and which is flushed after each line, so that a crash leaves the
// list to replay, named.
struct ResultatSinge
{
    int actions = 0;  // lines played
    int sautees = 0;  // lines that named what was not there
    QStringList echecs;
    QMap<QString, int> repartition; // Singe::Repartition
};
// A line that cannot be played: the random user goes on (what it drew may have gone meanwhile), a
// fixed list of lines fails there, naming the line and the page shown, and plays no further.
enum class LigneInjouable
{
    Passee,
    Echec,
};
ResultatSinge JoueLignes(std::uint64_t pGraine, const std::function<QString(Singe&)>& pSuivante, const QString& pJournal,
                         LigneInjouable pInjouable = LigneInjouable::Passee);
