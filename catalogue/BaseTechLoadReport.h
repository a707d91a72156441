#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// What a load of the technical base could not read. The loader keeps going past every problem;
// start-up shows the list so the user knows the catalogue is incomplete.
enum class BaseTechProblemKind
{
    MissingFile,       // a file of the base is absent
    UnreadableFile,    // present but could not be opened or read
    EmptyFile,         // no row after the header
    ShortRow,          // fewer cells than the file's fixed columns: row skipped
    NotANumber,        // text in a number cell, or an integer cell out of range: read as 0
    UnknownFamily,     // row names a family that no article of the right kind has: row skipped
    DuplicateFamily,   // a second article with a family already loaded: never found by family
    TooManySlotGroups, // matrix row with more than four slot groups: the extra ones dropped
    MissingLabelFile,  // the label file of one language is absent: that language falls back (a note)
};

// A note is what the catalogue expects to happen (a language shipped without its labels): it is
// reported, but the base is complete all the same.
inline bool IsNote(BaseTechProblemKind kind)
{
    return kind == BaseTechProblemKind::MissingLabelFile;
}

struct BaseTechLoadProblem
{
    BaseTechProblemKind kind = BaseTechProblemKind::MissingFile;
    QString fichier; // file name without folder
    int ligne = 0;   // 1-based line of the file (the header is line 1); 0 for the whole file
    int colonne = -1; // 0-based cell, -1 when not about one cell
    QString detail;  // the offending cell or family, as read
};

class BaseTechLoadReport
{
public:
    void Add(BaseTechProblemKind kind, const QString& fichier, int ligne = 0, int colonne = -1,
             const QString& detail = QString())
    {
        FProblems.append({kind, fichier, ligne, colonne, detail});
    }
    const QList<BaseTechLoadProblem>& Problems() const { return FProblems; }
    bool IsEmpty() const { return FProblems.isEmpty(); }
    // No problem but notes.
    bool HasNoError() const
    {
        for (const BaseTechLoadProblem& p : FProblems)
            if (!IsNote(p.kind))
                return false;
        return true;
    }
    int Count(BaseTechProblemKind kind) const
    {
        int n = 0;
        for (const BaseTechLoadProblem& p : FProblems)
            n += p.kind == kind ? 1 : 0;
        return n;
    }
    // The files concerned, each once, in the order of their first problem: what start-up names.
    QStringList Fichiers() const
    {
        QStringList r;
        for (const BaseTechLoadProblem& p : FProblems)
            if (!r.contains(p.fichier))
                r << p.fichier;
        return r;
    }
    void Clear() { FProblems.clear(); }

private:
    QList<BaseTechLoadProblem> FProblems;
};
