#pragma once

// Projects taken back after a "session.xml" that did not read: the summaries its bytes held before
// the damage, then the project files of the per-user folder that no summary names. Without this the
// session would start empty, the next save would write that empty list, and every project file would
// stay in the data folder listed nowhere.

#include <QByteArray>
#include <QString>

#include <pugixml.hpp>

class TProjet;
class TSession;

// What was taken back.
struct TProjetsRecuperes
{
    int resumes = 0;  // summaries read before the damage
    int fichiers = 0; // project files listed again from the data folder
};

// The summaries of `pOctets` (a damaged settings file) read up to the damage: each one whose
// identifier is whole (32 hexadecimal digits) joins the session with its name, folder, dates and
// picture; the settings themselves are left as they are. Returns how many joined.
int RecupereResumes(TSession& pSession, const QByteArray& pOctets);

// Every file of the per-user folder named by 32 hexadecimal digits + ".xml" whose root element is
// "projetquilmo_2" and that no summary of the session names joins the session, read from the file's
// head (ResumeFichierProjet). Its folder is the file's "dossierparent" when `pRepertoires` (the
// "directories" element) has that folder, else the first folder there (0 when there is none).
// Returns how many joined.
int AjouteFichiersProjetsNonListes(TSession& pSession, pugi::xml_node pRepertoires);

// Both, in that order.
TProjetsRecuperes RecupereProjets(TSession& pSession, const QByteArray& pOctetsSession, pugi::xml_node pRepertoires);

// The summary at the head of a project file (name, folder, dates, picture) into `pResume`, its
// identifier taken from the file's name. Reads at most kOctetsMaxResume bytes, a piece at a time,
// and stops at the first element after the summary: a project of any size costs only its head, and
// a huge or hostile file never more than that bound. False, with `pResume` untouched, when the file
// does not read: not XML, another root, or no name read whole within the bound.
bool ResumeFichierProjet(const QString& pChemin, TProjet& pResume);
constexpr qint64 kOctetsMaxResume = 16 * 1024 * 1024;
