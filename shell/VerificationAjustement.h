#pragma once

// Does every caption fit its widget? Each shown label and button of a window is measured with its
// own font against the room its widget gives the text; a translation longer than the French one
// shows here before a user sees it cut. `quilmo3d --verifie-ajustement DIR LANG [PROJECT]` walks every page
// and panel of the real main window at 1280 x 800 in one language and writes the misfits.

#include <QList>
#include <QSize>
#include <QString>

class QWidget;

struct TMalAjuste
{
    QString cle;    // translation key of the text ("frmProjet.lbNom.Text"), else the object's name
    QString classe; // "QLabel", "QPushButton"...
    QString texte;
    QSize place;    // room the widget gives its text
    QSize besoin;   // room the text needs
    // "page 7;frmLocal.lbNom.Text;QLabel;120x16 < 143x16;Nom du local": one line of the list.
    QString Ligne(int page) const;
};

// The text-bearing widgets shown under `racine` (itself included) whose text does not fit: labels
// (one line or several, word-wrapped by the height they need at their width), push, tool,
// check and radio buttons, and the step a progress bar writes over itself. Hidden widgets, empty
// texts and pictures are not measured. With `ecran`,
// what lies past that size of its window counts as cut (a window its contents widened).
QList<TMalAjuste> ControlesMalAjustes(QWidget* racine, const QSize& ecran = QSize());

// Starts the main window offscreen with the installed resource folder in a language (1..17),
// imports the exchange file `fichierProjet` (none: a project of one empty room), shows every page
// and what a user opens from them (the options of each family's card, the release notes, the
// tree's action menu and its panels, a selected terminal, the listening point, a selected no-go
// zone, the print panel idle, printing and after a failure, the message boxes met on the way,
// the question on quitting), and lists the misfits; then the texts of the project's report pages
// (table headers included) that had to be drawn smaller than asked, as "report;<code>;..." lines. False with `erreur` set when the window cannot
// load or the file cannot be imported.
bool VerifieAjustement(int langue, const QString& fichierProjet, QStringList& lignes, QString& erreur);

// The command line's form: writes DIR/misfits-<code>.txt (one misfit a line, none: an empty
// file). LANG is a code ("DE") or a number (1..17); PROJECT an optional exchange file. 0 when the
// list is written, even with misfits; 1 with the reason on standard error.
int ExecuteVerifieAjustement(const QString& dossier, const QString& langue, const QString& fichierProjet = {});
