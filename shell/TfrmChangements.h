#pragma once

// The release notes: the changes of this version in French (the three French languages) or English,
// from the resource folder. A missing file shows the other language's, or an empty window.

#include <QDialog>

class QPlainTextEdit;

// The notes file for `langue` in `ressource` (ends with "/"), the other language's when it is
// missing; empty when neither exists.
QString FichierNotesDeVersion(const QString& ressource, int langue);

class TfrmChangements : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmChangements(QWidget* parent = nullptr);
    // Loads the file of the current language into the memo (its previous content replaced).
    void FormShow();
    void imgValiderClick();
    QPlainTextEdit* memoChangements() const { return FmemoChangements; }

private:
    QPlainTextEdit* FmemoChangements;
};
