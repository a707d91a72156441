#pragma once

#include "platform/TObjectList.h"
#include "translation/FichierTexteLu.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

// Languages 1..17; index 0 is unused. The codes head the columns of the translation files and name
// the catalogue's per-language files.
inline constexpr int NbLangues = 17;
// English: the fallback of every lookup.
inline constexpr int LangueAnglais = 2;
inline constexpr std::array<const char*, NbLangues + 1> CodesLangues = {
    "", "FR", "EN", "DE", "NL", "ES", "IT", "CA", "BE", "RU", "DK", "NO", "SE", "FI", "PL", "PT", "CS", "RO"};

// A language outside 1..17 (damaged settings) reads as English.
int LangueValide(int langue);

// One line of the message table or of the control table.
class TTranslationLigne
{
public:
    // Read from a file (true) or harvested from a form (false).
    bool isCsv = true;
    // Mark of the editor's source scan.
    bool isOk = true;
    // Message id, or control key "form.component.property".
    QString id;
    // Key under which the line was harvested; empty for lines read from a file.
    QString oldid;
    // The control's own text in its form when harvested (control lines only).
    QString textefiche;
    // Text in each language, indexed 1..17.
    std::array<QString, NbLangues + 1> tabtexte;
    // Row of the file the line was read from (the header is row 0), -1 for a line the file does not
    // hold; a harvested control takes the row of the file line merged into it.
    int ligneFichier = -1;
    // Changed since read (an edit, a new line): a save writes it into the file as read.
    bool modifiee = false;
};

// The translation tables: messages and form texts in 17 languages, read from the translation folder.
// Forms are any QObject trees: a named object's "Text" is its `text` property, "TextPrompt" its
// `placeholderText`, "Hint" its `toolTip`; the form's name is its root's objectName.
class TTranslation
{
public:
    TTranslation();
    ~TTranslation();
    TTranslation(const TTranslation&) = delete;
    TTranslation& operator=(const TTranslation&) = delete;

    // Reads "Messages.csv", "Controls.csv" and "Library.csv" from `path`, each when it exists,
    // appending to the lists. A table whose widest line has the wrong width is ignored whole; it and
    // an unreadable file are named in ErreursChargement() and shown.
    void LoadCsv(const QString& path);
    // Why files of the last LoadCsv were ignored, one line per file; empty when all was read.
    const QStringList& ErreursChargement() const { return FErreursChargement; }
    // Writes the three files into `pathcsv`. A file that LoadCsv read from there keeps every line
    // and its bytes: only the lines marked `modifiee` are written into it (in their row, or at the
    // end for a new line), the rows of deleted messages leave it, and a file with nothing changed is
    // not written at all. Library.csv is rewritten, in its encoding and line ends, when the list
    // differs from what was read. Other files are written whole. An empty list leaves no file,
    // unless the file was read and kept all its rows, or could not be read (the user's to repair).
    // False with `erreur` set when a file cannot be written; the others are still written.
    // `fichiers` picks which of the three are written (the others are left as they are).
    enum TFichierCsv : int { FichierMessages = 1, FichierControls = 2, FichierLibrary = 4, TousLesFichiers = 7 };
    bool SaveCsv(QString* erreur = nullptr, int fichiers = TousLesFichiers);
    // Deletes message line `index`; its row leaves the file at the next save.
    void SupprimeMessage(int index);
    // Forgets the files as read: the next save writes whole tables (a new harvest of every form).
    void OublieFichiersLus();

    void InitFormToNoTranslate();
    // At most 20 names; the 21st is refused with a message.
    void AddFormToNoTranslate(const QString& nom_forme);
    bool IsFormToNoTranslate(const QString& nom_forme) const;

    // Harvests the texts of every form that is not excluded.
    void GetTextesDesFiches();
    // Harvests the objects below `mycontrol`, recursively, under the form name `form_name`.
    void GetTextesDesComponents(const QObject* mycontrol, const QString& form_name);
    void AddLigneControl(const QString& oldid, const QString& id, const QString& textefiche, bool iscsv);
    // Copies the translations read from "Controls.csv" into the harvested lines, then keeps only
    // the harvested lines. Run once after each harvest.
    void SynchroniseControls();

    // Text of a message id in the current language, else English, else the id itself.
    QString TranslateMessage(const QString& texte) const;
    // Text of a control key in the current language; `pOk` tells whether the key is known.
    QString TranslateControl(const QString& texte, bool& pOk) const;

    void TranslateControls(int plang);
    void SetTextesDesComponents(QObject* mycontrol, const QString& form_name);
    // TranslateControls, then the main window's caption.
    void TranslateLesControls(int vLang);
    // Sets the language, refills every string of MessagesTraduits and installs Qt's own translation
    // of the language (ChargeTraductionQt).
    void TranslateLesMessages(int vLang);

    // Hooks of the user interface (the core never sees a window).
    // The application's forms, in creation order.
    void SetFichesApplication(std::function<QList<QObject*>()> fiches) { FFichesApplication = std::move(fiches); }
    // Receives the main window's caption.
    void SetCaptionPrincipale(std::function<void(const QString&)> caption) { FCaptionPrincipale = std::move(caption); }
    // Shows a message with an OK button.
    void SetAfficheMessage(std::function<void(const QString&)> affiche) { FAfficheMessage = std::move(affiche); }

    // Folder of the three files, ending with "/"; set by LoadCsv.
    QString pathcsv;
    // Current language of the lookups (1..17).
    int language = LangueAnglais;
    int NbFormDoNotTranslate = 0;
    std::array<QString, 21> TabFormDoNotTranslate;
    TObjectList<TTranslationLigne> Messages;
    TObjectList<TTranslationLigne> Controls;
    QStringList ListeLibrary;

private:
    QList<QObject*> FichesNonExclues() const;
    void Affiche(const QString& message) const;

    // A file as LoadCsv found it, for a save that writes only what changed.
    struct TFichierLu
    {
        QString chemin;
        TFichierTexteLu texte;
        // A table with its header (rows can be written in place), or the library's lines.
        bool enPlace = false;
        QStringList lignes;
        // Rows of deleted lines.
        QList<int> supprimees;
    };
    TFichierLu* FichierLu(TFichierLu& lu, const QString& nom);
    bool EcritTable(const QString& nom, TObjectList<TTranslationLigne>& liste, bool avecNatif, TFichierLu& lu,
                    QStringList& erreurs);
    bool EcritLibrary(QStringList& erreurs);

    std::function<QList<QObject*>()> FFichesApplication;
    std::function<void(const QString&)> FCaptionPrincipale;
    std::function<void(const QString&)> FAfficheMessage;
    QStringList FErreursChargement;
    QStringList FFichiersRejetes;
    TFichierLu FLuMessages;
    TFichierLu FLuControls;
    TFichierLu FLuLibrary;
};

extern TTranslation* TranslationCourante;

// Dynamic property that the harvest puts on every direct child of a form: the form's name. A page's
// root that the main window later takes into its page area keeps it, so its texts keep their keys
// and are translated again on a change of language wherever the root sits.
inline constexpr char ProprieteFormeProprietaire[] = "formeProprietaire";

// Dynamic property of a widget whose tooltip tells its own state (a number field's "whole number" or
// the reason it refused what was typed): that tooltip is none of the form's texts, neither harvested
// nor overwritten by a change of language.
inline constexpr char ProprieteInfobulleVivante[] = "infobulleVivante";

// The three translatable properties, in the order they are harvested and applied.
inline constexpr std::array<const char*, 3> ProprietesTraduites = {"Text", "TextPrompt", "Hint"};

// Name of the Qt property that stands for `name` ("Text", "TextPrompt", "Hint") on this object, or
// nullptr when the object has none as a writable QString (declared or dynamic). The "Text" of fields the
// user types into (line and text edits, spin boxes) counts as none: a change of language must
// not overwrite what the user typed.
const char* GetInfoProprieteComposant(const QObject* component, const QString& name);

// The main window's caption: "Skarvion Quilmo 3D (v.1.2.3.4)".
QString TexteCaptionPrincipale();

// `texte` followed by the mark `signe` (':', '?', '!' or ';') as the current language of
// TranslationCourante writes it: French (also Canadian and Belgian) puts a space before it, English
// and the others none.
QString Ponctue(const QString& texte, QChar signe);
// `texte` between the quotation marks of the current language of TranslationCourante: French
// (also Canadian and Belgian) « texte » with no-break spaces inside, the others "texte".
QString EntreGuillemets(const QString& texte);

// A slot group's code ("4D+4G", "D") as shown in `langue`: the matrix stores the French right/left
// letters D/G; the other languages read R/L. Other letters and anything else stay as they are.
QString LettresFentes(const QString& code, int langue);
// Same, in the current language of TranslationCourante.
QString LettresFentes(const QString& code);

// Translated name of a product family: the message "lb_idFam_<idFam>" of TranslationCourante.
QString GetLibelleFamille(int idFam);
