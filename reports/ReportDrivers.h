#pragma once

// The drivers of the report's sections: each makes the pieces of one section of a room or of the
// project in the report's own folder (pDossier: the report's, never the data folder), cuts long lists
// into pages, numbers the pages from the report's counter and hands back one PDF file, merging its
// pieces when there are several. The report command calls them room after room
// and merges what they return.
//
// A result with an empty file name and no error means "nothing to print" (a room without terminals);
// a failure always carries its reason, so pages never vanish without a word.

#include "model/TInfoSommaireLocal.h"
#include "model/TScreenshot.h"
#include "platform/SaveFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class TLocal;
class TProjet;

struct TResultatSection
{
    QString NomFichier;
    QString Erreur;
    bool Ok() const { return Erreur.isEmpty(); }
    bool Vide() const { return Ok() && NomFichier.isEmpty(); }
};

// One piece made by a section: its file, or why it could not be made.
struct TPieceFaite
{
    QString Fichier;
    QString Erreur;
};

// The parameters of one paged section: items per page, the pattern of the merged file ("%d" the room
// number when the pattern has it, "%s" the stamp) and whether pages take numbers from the counter.
struct TParametresPagination
{
    int TailleBloc;
    const char* MotifFusion;
    bool Numerote;
};
inline constexpr TParametresPagination PaginationFamilles{5, "~tempLocal_%dUnites_%s", true};
inline constexpr TParametresPagination PaginationPositions{22, "~tempLocal_%dPositions_%s", true};
inline constexpr TParametresPagination PaginationScreenshots{2, "~tempLocal_%dScreenshots_%s", true};
inline constexpr TParametresPagination PaginationSommaire{35, "~tempSommaire_%s", false};

// Makes piece k from items [debut, debut + nombre) with that page number (0 when not numbered).
using FabriquePiece = std::function<TPieceFaite(int pNumPage, int pDebut, int pNombre)>;

// The one paged algorithm: blocks of at most TailleBloc items in order, one piece per block, the
// counter advanced by 1 after each numbered piece (also a failed one), several pieces merged into one
// file (deleting them), one piece returned as it is. No item gives the empty result. The first piece
// that fails stops the section: the pieces already made are deleted and the reason returned.
TResultatSection ImprimeSectionPaginee(const QString& pDossier, int pNombreItems, const TParametresPagination& pParametres,
                                       int pNumLocal, int* vPageEnCours, const FabriquePiece& pFabrique);

// Merges report files in order into pDestination; with AvecSuppression the sources are deleted after
// the verified write, never the catalogue's data sheets nor anything of the resource folder. A pTitre
// not empty is the merged document's title. pLien: what the save does with a link at pDestination.
TResultatSection MergePdfRapport(const QStringList& pListePdf, const QString& pDestination, bool AvecSuppression,
                                 const QString& pTitre = {}, SaveFileLink pLien = SaveFileLink::Follow);
// Merges the terminals' data sheets in order into pDestination, deleting none. Each sheet is read by a
// child process that writes its pages' copy into pDossierCopies (the report's own folder), removed
// after the merge. A sheet that does not read whole, whose reading fails in any way, or that would cost
// the report past its allowance of objects is left out and named in vEcartees; the result names no file
// when no sheet is left.
TResultatSection MergeFichesTechniques(const QStringList& pFiches, const QString& pDestination, const QString& pDossierCopies,
                                       QStringList& vEcartees);

// The room page, numbered with the counter (left unchanged); the picture file is deleted afterwards,
// whatever happened.
TResultatSection PrintLocalTms(const QString& pDossier, TLocal& pLocal, int& vPageEnCours,
                               const QString& pFichierScreenShot);
// The terminal-family pages: groups the room's terminals first; nothing for a room without terminals.
TResultatSection PrintUniteLocalTMS(const QString& pDossier, TLocal& pLocal, int& vPageEnCours,
                                   bool pModeSelectionRapide = false);
// The 3D-picture pages, two pictures a page; nothing for a room without terminals.
TResultatSection PrintScreenshotsTMS(const QString& pDossier, TLocal& pLocal, int& vPageEnCours,
                                    const QList<const TScreenshot*>& pListeScreenShot);
// The cover.
TResultatSection PrintProjetTMS(const QString& pDossier, const TProjet& pProjet);
// The summary, 35 entries a piece; nothing for an empty list.
TResultatSection PrintSommaireTMS(const QString& pDossier, const TProjet& pProjet,
                                 const QList<const TInfoSommaireLocal*>& pListeInfosSommaire);
