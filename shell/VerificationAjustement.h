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

// How the check judges a label whose text was cut to its width (it shows "…"). A name (a label
// marked by AfficheTexteElide) may be cut between words (at its end, or before and after the
// product's own name it keeps), its whole text as its tool tip; any other
// cut text is a misfit when it holds a value (a digit or a unit), and every cut is one without
// that tool tip. The tool tip is the one the mouse reaches over the label: a parent transparent
// to the mouse or a widget laid over it hides the label's own.
enum class TJugementCoupe
{
    PasCoupe,      // the text is shown whole
    Admise,        // a name cut between words, whole in its tool tip; a plain text, whole in its tool tip
    SansInfobulle, // cut, and its tool tip does not give the whole text
    Valeur,        // cut, and the whole text holds a digit or a unit
    MotCoupe,      // a name cut inside a word
};
// `vu` as shown, `complet` the whole text (empty: unknown), `infobulle` the label's tool tip.
TJugementCoupe JugeCoupe(const QString& vu, const QString& complet, const QString& infobulle, bool nom);
// The text holds a digit or a unit label ("m³/h", "Pa", "dB(A)", "°C"...).
bool ContientValeur(const QString& texte);

// The text-bearing widgets shown under `racine` (itself included) whose text does not fit: labels
// (one line or several, word-wrapped by the height they need at their width), push, tool,
// check and radio buttons, every item of a combo box (any may become the current one), read-only
// fields that show a text as a label does, and the step a progress bar writes over itself; a label
// or a read-only field cut to its width as JugeCoupe refuses. Hidden widgets, empty texts and
// pictures are not measured. With `ecran`,
// what lies past that size of its window counts as cut (a window its contents widened).
QList<TMalAjuste> ControlesMalAjustes(QWidget* racine, const QSize& ecran = QSize());

// Starts the main window offscreen with the installed resource folder in a language (1..17),
// imports the exchange file `fichierProjet` (none: a project of one empty room), shows every page
// and what a user opens from them (the project's card, the options of each family's card, the
// release notes, the tree's action menu and its panels, a terminal of each family selected, the
// listening point, a selected no-go zone, the print panel idle, printing, after a failure and
// after a report written whole, the mail panel, the quote's save dialog, the update question and
// the installer's download failed, cancelled and whole from a server of this machine, the message
// boxes met on the way, the question on quitting), and lists the misfits; then the texts of the project's report pages
// (table headers included) that had to be drawn smaller than asked, as "report;<code>;..." lines. False with `erreur` set when the window cannot
// load or the file cannot be imported.
bool VerifieAjustement(int langue, const QString& fichierProjet, QStringList& lignes, QString& erreur);

// The command line's form: writes DIR/misfits-<code>.txt (one misfit a line, none: an empty
// file). LANG is a code ("DE") or a number (1..17); PROJECT an optional exchange file. 0 when the
// list is written, even with misfits; 1 with the reason on standard error.
int ExecuteVerifieAjustement(const QString& dossier, const QString& langue, const QString& fichierProjet = {});
