#pragma once

// Small file services and the user's folders (folder paths end with "/").

#include "platform/TextFile.h"

#include <QString>
#include <QStringList>

#include <memory>

// ---- User folders ------------------------------------------------------------------------------------

// Full path of `fileName` in the per-user data folder "Quilmo3D/" (under the XDG data folder),
// creating the folder when needed; "" when the folder cannot be created.
QString GetCheminDonneesUtilisateur(const QString& fileName);

// Shell folder numbers understood by GetDossierSpecial.
constexpr int CSIDL_PERSONAL = 5;      // the user's documents
constexpr int CSIDL_APPDATA = 26;      // per-user application data (XDG data folder)
constexpr int CSIDL_LOCAL_APPDATA = 28;

// Path of a special folder with a trailing "/"; "" when the folder is unknown or unavailable.
QString GetDossierSpecial(int csidl, void* ownerWindow = nullptr);

// The program's data folders, with a final "/", none created: the one in use (the XDG data
// folder's, as GetCheminDonneesUtilisateur) and, when it differs, the default one under the home
// folder, which a window run by the same user may be using.
QStringList DossiersDonneesProgramme();

// ---- Files and folders -------------------------------------------------------------------------------

// First line of a text file, Windows-1252 unless a byte-order mark says otherwise; "" when the file
// cannot be opened.
QString LirePremiereLigne(const QString& fileName);
// The same in UTF-8 (a byte-order mark still wins).
QString LirePremiereLigneUtf8(const QString& fileName);
// The file's lines in the given encoding (Auto: byte-order mark, else Windows-1252). Null for a
// file without any byte, and for a file that cannot be opened: `erreur` then receives the reason
// (and stays empty for an empty file).
std::unique_ptr<QStringList> ChargeListeDepuisFichier(const QString& fileName,
                                                      TextEncoding encoding = TextEncoding::Auto,
                                                      QString* erreur = nullptr);
// Folder of the running program.
QString GetCheminExe();
// True when the file exists and cannot be opened for reading and writing, or another process holds
// an exclusive lock on it (a viewer showing the report we want to replace); false when it does not
// exist or is free.
bool IsFichierVerrouille(const QString& fileName);
// base + nom (plain concatenation) when that folder exists or can be created, with a final "/";
// "" otherwise.
QString CreeSousDossier(const QString& base, const QString& nom);
// The folder nom in the user's documents folder, created when missing; "" when the documents folder
// is unknown or the folder cannot be created.
QString CreeDossierDocuments(void* owner, const QString& nom);
// True when `nom` can only name a file directly inside a folder: not empty, not "." or "..", and
// without '/', '\\', ':' (a drive letter) or a control character. Every name read from a project,
// an exchange file or a catalogue table that names a file of a resource folder passes this rule.
bool IsNomFichierSimple(const QString& nom);
// The file `nom` directly in `dossier`, compared without regard to case (catalogue tables name files
// in the casing of another file system); empty when no such file exists or `nom` is no plain file
// name (IsNomFichierSimple).
QString TrouveFichierSansCasse(const QString& dossier, const QString& nom);
// The same, but the exact path when no file matches, so the caller's existence check fails as it
// would have. An empty name gives the folder's path; a name that is no plain file name gives "".
QString FichierDansDossier(const QString& pDossier, const QString& pNom);
// Where a write to `chemin` lands: the path with its folder resolved and every symbolic link at its
// name followed, a link to a missing file included (writing creates that file), absolute and without
// "." or "..". The path itself when it is no link: a hard link is a name of its own, which a save
// replaces.
QString WriteTarget(const QString& chemin);
// `chemin` made absolute from the current folder, "." and empty parts dropped, and ".." kept: which
// folder "lien/.." is depends on where the link leads, known to the system alone. The name to show
// for a path as the user gave it.
QString AbsolutePathAsGiven(const QString& chemin);
// Every name a write to `chemin` goes through, each with its folder resolved as WriteTarget does: the
// name itself, then each link's target in turn; the last is WriteTarget(chemin). Empty for "".
// As many links as the system follows (40): a chain that loops or goes on past them ends with a
// name that is still a link, where no write reaches a file.
QStringList WriteTargetChain(const QString& chemin);
// s with each of / \ : * ? " < > | replaced by '_'.
QString NomFichierValide(const QString& s);
// The most a file system takes in one name, in bytes (of UTF-8 here).
constexpr int kOctetsNomFichier = 255;
// A file name made from a name the user typed (a project's): `nom` followed by `extension` (".pdf"),
// `nom` cut so that the whole holds in kOctetsNomFichier bytes of UTF-8, never inside a character the
// reader sees as one (a letter and its accent, a pair of surrogates), and without the blanks the cut
// leaves at its end. `nom` empty when not even one character fits beside the extension.
QString NomFichierBorne(const QString& nom, const QString& extension);
// A path for a message: whole when it has no more than `caracteres` characters, else its beginning
// and its end around "…", never cut inside a character.
// What a message shows of a path.
constexpr int kCaracteresCheminMessage = 120;
QString CheminCoupeAuMilieu(const QString& chemin, int caracteres = kCaracteresCheminMessage);
