#pragma once

// The rules of the translation editor, without a window: two grids copied from the live tables
// (messages: id and 17 texts; controls: key, native text and 17 texts), their filters, the column
// import, the automatic translation from library folders, the source scan and the save. Nothing
// reaches the tables before the save, except added and deleted message lines.

#include "translation/TTranslation.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

enum class TGrilleTraduction { Messages, Controls };

class TEditeurTraduction
{
public:
    explicit TEditeurTraduction(TTranslation& translation);

    // Fills both grids and the library list from the tables; every row visible.
    void Charge();

    const QStringList& Entete(TGrilleTraduction g) const;
    int NbLignes(TGrilleTraduction g) const;
    int NbColonnes(TGrilleTraduction g) const { return static_cast<int>(Entete(g).size()); }
    QString Cellule(TGrilleTraduction g, int ligne, int colonne) const;
    // False for a cell outside the grid.
    bool SetCellule(TGrilleTraduction g, int ligne, int colonne, const QString& texte);

    // Appends a message line with this id (both marks true) and its row; returns the row.
    int AjouteLigneMessage(const QString& id = QString());
    // Deletes the row and its message line when exactly one valid row is selected.
    bool SupprimeLigneMessage(const QList<int>& lignesSelectionnees);
    // Mark of the last source scan of a message row: true when the sources use its id.
    bool MessageUtilise(int ligne) const;

    // Filters: "*text*" without regard to case; a filter hides rows and never drops them.
    void RetireFiltres();
    void FiltreMessages(const QString& texte);
    // `forme` empty or PasDeFiltre: every form.
    void FiltreControls(const QString& texte, const QString& forme);
    bool LigneVisible(TGrilleTraduction g, int ligne) const;
    static const QString PasDeFiltre;
    // PasDeFiltre, then each form name (the key before its first point) once, in table order.
    QStringList FormesControls() const;

    // Copies the native-text column into `colonne` for every control row; false when nothing is done.
    bool CopieColonneNative(int colonne);

    // The language (1..17) whose code heads the column, -1 when none.
    int GetLangueDeColonne(TGrilleTraduction g, int colonne) const;
    // The last column headed by the language's code, -1 when none.
    int GetColonneDeLangue(TGrilleTraduction g, int langue) const;

    // Punctuation suffixes of the automatic translation, in their order of preference.
    static const QStringList& SuffixesPonctuation();
    // Removes the longest suffix that `texte` ends with (the first listed among equally long ones)
    // and returns its position from 1; -1 and `texte` unchanged when it ends with none.
    static int RetireSuffixePonctuation(QString& texte);

    // Import of one column from another table file: the file's column with the same header is
    // copied into `colonne` for every row whose first cell equals a file row's first cell (the last
    // such file row wins). Returns the number of rows changed, -1 with `erreur` set when the file
    // cannot be read or has no such column.
    int ImporteColonne(TGrilleTraduction g, int colonne, const QString& fichier, QString& erreur);

    // Fills `colonne` from the library folders (each holding "Messages.csv" and "Controls.csv"),
    // matching the rows' French texts. Returns the number of cells written.
    int TraduitColonneAuto(TGrilleTraduction g, int colonne, bool toutesLesLignes);

    // Source scan: every C++ file below `dossier` (".cpp", ".h", ".hpp", ".cc", ".def") is read for
    // the message ids it uses (MessagesTraduits::lb_x, QUILMO_MESSAGE(lb_x), a literal "lb_x", a
    // literal "lb_x%d" for the numbered ids). Marks each message row, and lists the ids used but
    // missing from the table.
    struct TResultatScan
    {
        QStringList absents;
        QStringList erreurs;
        int fichiers = 0;
    };
    TResultatScan ScanneSources(const QString& dossier);

    // Library folders of the automatic translation (the table's own list, saved with it).
    QStringList& Bibliotheque() { return FTranslation.ListeLibrary; }

    // Copies the rows changed since Charge, hidden ones too, back into the tables and writes them into
    // their files: a file keeps its other lines as they are, and one with nothing changed is not
    // written. False with `erreur` set when a file cannot be written (the others are written).
    bool Sauvegarde(QString& erreur);

private:
    struct TGrille
    {
        QStringList entete;
        QList<QStringList> lignes;
        std::vector<bool> visibles;
        // Each row as Charge showed it; empty for a row added since.
        QList<QStringList> origines;
    };
    TGrille& Grille(TGrilleTraduction g) { return g == TGrilleTraduction::Messages ? FMessages : FControls; }
    const TGrille& Grille(TGrilleTraduction g) const
    {
        return g == TGrilleTraduction::Messages ? FMessages : FControls;
    }
    // Copies the changed rows into their lines and marks them; returns the files to write.
    int GrillesVersListes();

    TTranslation& FTranslation;
    TGrille FMessages;
    TGrille FControls;
    QStringList FBibliothequeLue;
    bool FMessagesSupprimes = false;
};
