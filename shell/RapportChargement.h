#pragma once

// The report of start-up shown to the user in one dialog: what could not be loaded, grouped by
// source (catalogue, option tables, selection tables, translations, user files), each line through
// the message ids; what the program expects (a language without its labels) goes to the notes.

#include <QString>
#include <QStringList>

class BaseTechLoadReport;

class TRapportChargement
{
public:
    // A source's lines: `source` is the translated heading.
    void AjouteErreurs(const QString& source, const QStringList& lignes);
    void AjouteNotes(const QString& source, const QStringList& lignes);
    // The technical base's report: one line per problem, notes apart. `maxParFichier` lines per
    // file at most, then a count of the others, so a badly damaged file stays readable.
    void AjouteBaseTech(const BaseTechLoadReport& rapport, int maxParFichier = 5);

    bool AErreurs() const { return !FErreurs.isEmpty(); }
    bool ANotes() const { return !FNotes.isEmpty(); }
    // Text for the dialog's details: the errors by source, then the notes.
    QString TexteErreurs() const { return FErreurs.join(QLatin1Char('\n')); }
    QString TexteNotes() const { return FNotes.join(QLatin1Char('\n')); }

private:
    QStringList FErreurs;
    QStringList FNotes;
};

// One line of the technical base's report: "file, line n, column c: kind (detail)".
QString LigneProbleme(const struct BaseTechLoadProblem& p);
