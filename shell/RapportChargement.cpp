/*
 * Turns loading problems into indented lines under a source heading, kept in two separate lists,
 * errors and notes. AjouteBaseTech splits the catalogue's problems between them, words each with
 * LigneProbleme and limits the errors per file; both lists then pass through AjouteSection.
 * Sections stay in call order, and a source added twice gets two headings. Messages are read at
 * the moment of the call, so translations must be loaded before it.
 */
#include "shell/RapportChargement.h"

#include "catalogue/BaseTechLoadReport.h"
#include "model/MessagesTraduits.h"

#include <QMap>

namespace
{
// An empty message falls back to the English text, so a line still says something when
// translations failed to load.
QString Libelle(const QString& traduit, const char* secours)
{
    return traduit.isEmpty() ? QString::fromUtf8(secours) : traduit;
}

QString TexteGenre(BaseTechProblemKind k)
{
    using namespace MessagesTraduits;
    switch (k) {
    case BaseTechProblemKind::MissingFile: return Libelle(lb_fichiermanquant, "Missing file");
    case BaseTechProblemKind::UnreadableFile: return Libelle(lb_fichierillisible, "Unreadable file");
    case BaseTechProblemKind::EmptyFile: return Libelle(lb_fichiervide, "Empty file");
    case BaseTechProblemKind::ShortRow: return Libelle(lb_lignecourteignoree, "Incomplete row skipped");
    case BaseTechProblemKind::NotANumber: return Libelle(lb_nombreillisible, "Unreadable number, read as 0");
    case BaseTechProblemKind::UnknownFamily: return Libelle(lb_familleinconnue, "Unknown family, row skipped");
    case BaseTechProblemKind::DuplicateFamily: return Libelle(lb_familleendouble, "Duplicate family");
    case BaseTechProblemKind::TooManySlotGroups: return Libelle(lb_tropdegroupesdefentes, "Too many slot groups");
    case BaseTechProblemKind::MissingLabelFile: return Libelle(lb_libelleslangueabsents, "Labels missing");
    }
    // Reached only by a kind without a case above; its line then has nothing after the colon.
    return QString();
}

void AjouteSection(QStringList& cible, const QString& source, const QStringList& lignes)
{
    // Without lines no heading is written either, so AErreurs and ANotes stay false for a source
    // that had no problem.
    if (lignes.isEmpty())
        return;
    // The blank line separates sections, so the first one goes without it.
    if (!cible.isEmpty())
        cible << QString();
    cible << source;
    for (const QString& l : lignes)
        cible << QStringLiteral("  - ") + l;
}
} // namespace

QString LigneProbleme(const BaseTechLoadProblem& p)
{
    QString r = p.fichier;
    // Zero or less means the problem has no line to show.
    if (p.ligne > 0)
        r += QStringLiteral(", %1 %2").arg(Libelle(MessagesTraduits::lb_ligne, "line")).arg(p.ligne);
    // Columns count from 0 and are shown from 1, so 0 is a real column and only negatives are left
    // out.
    if (p.colonne >= 0)
        r += QStringLiteral(", %1 %2").arg(Libelle(MessagesTraduits::lb_colonne, "column")).arg(p.colonne + 1);
    r += QStringLiteral(": ") + TexteGenre(p.kind);
    if (!p.detail.isEmpty())
        r += QStringLiteral(" (%1)").arg(p.detail);
    return r;
}

void TRapportChargement::AjouteErreurs(const QString& source, const QStringList& lignes)
{
    AjouteSection(FErreurs, source, lignes);
}

void TRapportChargement::AjouteNotes(const QString& source, const QStringList& lignes)
{
    AjouteSection(FNotes, source, lignes);
}

void TRapportChargement::AjouteBaseTech(const BaseTechLoadReport& rapport, int maxParFichier)
{
    QStringList erreurs;
    QStringList notes;
    QMap<QString, int> parFichier;
    QMap<QString, int> tus;
    // Keeps files in order of first error; the maps would sort them by name.
    QStringList ordre;
    for (const BaseTechLoadProblem& p : rapport.Problems()) {
        // Notes skip the counting below, so the limit never drops one.
        if (IsNote(p.kind)) {
            notes << LigneProbleme(p);
            continue;
        }
        if (!ordre.contains(p.fichier))
            ordre << p.fichier;
        // The count is compared before it grows: with a limit of 5, eight errors in a file give
        // five lines and tus = 3, shown as "(+3)".
        if (parFichier[p.fichier]++ < maxParFichier)
            erreurs << LigneProbleme(p);
        else
            ++tus[p.fichier];
    }
    // These counts follow the errors of all files, so each repeats its file name.
    for (const QString& f : ordre)
        if (tus.value(f) > 0)
            erreurs << QStringLiteral("%1: … (+%2)").arg(f).arg(tus.value(f));
    const QString source = Libelle(MessagesTraduits::lb_catalogue, "Catalogue");
    AjouteErreurs(source, erreurs);
    AjouteNotes(source, notes);
}
