/*
 * Produces the report's sections as PDF files and merges them. Each Print function builds piece
 * objects, lets LoadPdf draw them and passes the outcome through Termine, which turns it into a
 * file or a reason. Sections with lists go through ImprimeSectionPaginee, which cuts them into
 * blocks, hands out page numbers from the caller's counter and merges the pieces. Sections must
 * therefore be called in the report's page order, as they share that counter. On failure, the
 * pieces already made are deleted before the reason is returned.
 */
#include "reports/ReportDrivers.h"

#include "model/EchecEnregistrement.h"
#include "model/TFamillesUniques.h"
#include "model/TLocal.h"
#include "model/TBatiment.h"
#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "platform/PdfMerge.h"
#include "reports/CadrePiece.h"
#include "reports/SourcesRapport.h"
#include "reports/TImpressionRapportUnites.h"
#include "reports/TImpressionTmsRapportCouverture.h"
#include "reports/TImpressionTmsRapportLocal.h"
#include "reports/TImpressionTmsRapportScreenshots.h"
#include "reports/TImpressionTmsRapportSommaire.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Works with any piece class offering NomFichier and Erreur. It must be called after LoadPdf,
// whose result is ok, and while the piece is still alive.
template <class Piece>
TPieceFaite Termine(Piece& piece, bool ok)
{
    if (ok)
        return {piece.NomFichier(), {}};
    QFile::remove(piece.NomFichier());
    // The reason is never left empty: an empty Erreur would make the failure pass for a success
    // with nothing to print.
    return {{}, piece.Erreur().isEmpty() ? QStringLiteral("%1 could not be drawn").arg(piece.NomFichier()) : piece.Erreur()};
}

TResultatSection Resultat(const TPieceFaite& p)
{
    return {p.Fichier, p.Erreur};
}

} // namespace

TResultatSection MergePdfRapport(const QStringList& pListePdf, const QString& pDestination, bool AvecSuppression,
                                 const QString& pTitre, SaveFileLink pLien)
{
    // Paths the merge must not delete even when AvecSuppression is set. Without a current system
    // the list is empty.
    QStringList proteges;
    if (SystemeCourant)
        proteges << SystemeCourant->PathPdf() << SystemeCourant->PathRessource();
    const PdfMergeResultat r = FusionnePdf(pListePdf, pDestination, AvecSuppression, proteges, pTitre, pLien);
    // A failed save carries a cause that is put into words along with the destination; other merge
    // failures already have their own text in r.erreur.
    if (!r.ok && r.echecEcriture.cause != SaveFileFailure::None)
        return {{}, QStringLiteral("%1: %2").arg(pDestination, TexteCauseEchecEnregistrement(r.echecEcriture))};
    if (!r.ok)
        return {{}, r.erreur};
    return {pDestination, {}};
}

TResultatSection MergeFichesTechniques(const QStringList& pFiches, const QString& pDestination, const QString& pDossierCopies,
                                       QStringList& vEcartees)
{
    const PdfMergeResultat r =
        FusionnePdf(pFiches, pDestination, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport, pDossierCopies);
    // Copied before the success test, so the caller learns which sheets were left out even when
    // the merge fails.
    vEcartees = r.ecartees;
    if (!r.ok)
        return {{}, r.erreur};
    // With no page left there is no file to name, and the result reads as nothing to print rather
    // than as an error.
    return {r.pages > 0 ? pDestination : QString(), {}};
}

TResultatSection ImprimeSectionPaginee(const QString& pDossier, int pNombreItems, const TParametresPagination& pParametres,
                                       int pNumLocal, int* vPageEnCours, const FabriquePiece& pFabrique)
{
    // A block size of zero or less would keep the loop below from ever advancing.
    if (pNombreItems <= 0 || pParametres.TailleBloc <= 0)
        return {};
    QStringList pieces;
    // Twelve items in blocks of 5 give (0,5), (5,5) and (10,2). With the counter at 7 those pieces
    // are numbered 7, 8 and 9, and the counter ends at 10.
    for (int debut = 0; debut < pNombreItems; debut += pParametres.TailleBloc) {
        const int nombre = std::min(pParametres.TailleBloc, pNombreItems - debut);
        const int numPage = pParametres.Numerote && vPageEnCours ? *vPageEnCours : 0;
        const TPieceFaite p = pFabrique(numPage, debut, nombre);
        if (pParametres.Numerote && vPageEnCours)
            ++*vPageEnCours;
        // A piece with neither file nor reason also counts as a failure, so a missing page cannot
        // go unnoticed.
        if (!p.Erreur.isEmpty() || p.Fichier.isEmpty()) {
            for (const QString& f : pieces)
                QFile::remove(f);
            return {{}, p.Erreur.isEmpty() ? QStringLiteral("A report page was not made") : p.Erreur};
        }
        pieces << p.Fichier;
    }
    // A single piece skips the merge and keeps its own file name, so MotifFusion plays no part in
    // it.
    if (pieces.size() == 1)
        return {pieces.first(), {}};
    const QString motif = QString::fromLatin1(pParametres.MotifFusion);
    // The room number is passed only when the pattern has a place for it: the summary's
    // "~tempSommaire_%s" has none, "~tempLocal_%dUnites_%s" does.
    const QString destination = motif.contains(QLatin1String("%d")) ? NomFichierPiece(pDossier, motif, {pNumLocal})
                                                                     : NomFichierPiece(pDossier, motif);
    if (destination.isEmpty()) {
        for (const QString& f : pieces)
            QFile::remove(f);
        return {{}, QStringLiteral("No folder was given for the report's files")};
    }
    const TResultatSection r = MergePdfRapport(pieces, destination, true);
    // A successful merge has deleted its sources itself; after a failed one they are removed here,
    // because the caller never learns their names.
    if (!r.Ok())
        for (const QString& f : pieces)
            QFile::remove(f);
    return r;
}

TResultatSection PrintLocalTms(const QString& pDossier, TLocal& pLocal, int& vPageEnCours, const QString& pFichierScreenShot)
{
    TPieceFaite fait;
    {
        // The inner block ends the piece's life before its picture file is deleted below, while
        // fait keeps the outcome.
        TImpressionTmsRapportLocal piece(pDossier, vPageEnCours, pFichierScreenShot);
        fait = Termine(piece, piece.LoadPdf(pLocal));
    }
    if (!pFichierScreenShot.isEmpty() && QFileInfo::exists(pFichierScreenShot))
        QFile::remove(pFichierScreenShot);
    return Resultat(fait);
}

TResultatSection PrintUniteLocalTMS(const QString& pDossier, TLocal& pLocal, int& vPageEnCours, bool pModeSelectionRapide)
{
    if (pLocal.ListeUnites().Count() == 0)
        return {};
    // The project is reached through the room's building; the current project stands in only when
    // the room has no parent.
    TProjet* projet = pLocal.Pere() ? pLocal.Pere()->Pere() : ProjetCourant;
    // Must come before FamillesUniques is read: it regroups the room's terminals, and both the
    // item count and the blocks come from that list.
    SourcesRapport().SetListeFamillesUniques(projet, pLocal);
    const auto& familles = pLocal.FamillesUniques()->ListeFamillesUniques();
    return ImprimeSectionPaginee(pDossier, familles.Count(), PaginationFamilles, pLocal.NumLocal(), &vPageEnCours,
                                 [&](int numPage, int debut, int nombre) {
                                     // Holds pointers into the room's family list, not copies, so
                                     // that list must not be rebuilt while the pages are being
                                     // drawn.
                                     QList<const TFamilleUnique*> bloc;
                                     for (int i = debut; i < debut + nombre; ++i)
                                         bloc << familles.Items(i);
                                     TImpressionRapportUnites piece(pDossier, numPage, bloc);
                                     return Termine(piece, piece.LoadPdf(pLocal, pModeSelectionRapide));
                                 });
}

TResultatSection PrintScreenshotsTMS(const QString& pDossier, TLocal& pLocal, int& vPageEnCours,
                                    const QList<const TScreenshot*>& pListeScreenShot)
{
    if (pLocal.ListeUnites().Count() == 0)
        return {};
    return ImprimeSectionPaginee(pDossier, static_cast<int>(pListeScreenShot.size()), PaginationScreenshots, pLocal.NumLocal(),
                                 &vPageEnCours, [&](int numPage, int debut, int nombre) {
                                     // Five pictures give pieces of 2, 2 and 1. The list holds
                                     // pointers, so the caller's screenshots and their files must
                                     // last until the section returns.
                                     TImpressionTmsRapportScreenshots piece(pDossier, numPage, pListeScreenShot.mid(debut, nombre));
                                     return Termine(piece, piece.LoadPdf(&pLocal));
                                 });
}

TResultatSection PrintProjetTMS(const QString& pDossier, const TProjet& pProjet)
{
    // The cover is one piece without a page number, so it bypasses the paging and leaves the
    // counter alone.
    TImpressionTmsRapportCouverture piece(pDossier);
    return Resultat(Termine(piece, piece.LoadPdf(pProjet)));
}

TResultatSection PrintSommaireTMS(const QString& pDossier, const TProjet& pProjet,
                                  const QList<const TInfoSommaireLocal*>& pListeInfosSommaire)
{
    // No counter is passed, as summary pages are not numbered, and the 0 stands for a room number
    // its pattern does not use. Eighty entries give pieces of 35, 35 and 10.
    return ImprimeSectionPaginee(pDossier, static_cast<int>(pListeInfosSommaire.size()), PaginationSommaire, 0, nullptr,
                                 [&](int, int debut, int nombre) {
                                     TImpressionTmsRapportSommaire piece(pDossier, pListeInfosSommaire.mid(debut, nombre));
                                     return Termine(piece, piece.LoadPdf(&pProjet));
                                 });
}
