/*
 * Draws the sections of a project's report into a temporary folder only to learn what does not
 * fit, and returns the findings as text lines. A text observer is installed first and runs during
 * the Print calls, noting each text drawn smaller than asked. The drawn files are deleted as they
 * come. `piece` names the section in both kinds of line, so it must be set before each Print call.
 */
#include "reports/AjustementRapport.h"

#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "platform/DossierTemporaire.h"
#include "platform/PdfCm.h"
#include "reports/ReportDrivers.h"
#include "reports/TRapportPositions.h"

#include <QFile>

QStringList TextesRapportReduits(TProjet& pProjet, const QString& pCodeLangue)
{
    QStringList lignes;
    const DossierTemporaireVerrouille dossier;
    if (!dossier.Valide())
        return {QStringLiteral("%1;;not drawn: %2").arg(pCodeLangue, dossier.Erreur())};
    const QString d = dossier.Chemin();
    QString piece;
    SetTemoinTexte([&](const QString& texte, double demandee, double tracee) {
        if (tracee < demandee)
            lignes << QStringLiteral("%1;%2;shrunk from %3 to %4 pt: \"%5\"")
                          .arg(pCodeLangue, piece)
                          .arg(demandee)
                          .arg(tracee, 0, 'f', 1)
                          .arg(QString(texte).replace(u'\n', u' ').replace(u'\r', u' '));
    });
    auto fait = [&](const TResultatSection& r) {
        if (!r.Ok())
            lignes << QStringLiteral("%1;%2;not drawn: %3").arg(pCodeLangue, piece, r.Erreur);
        // Checked apart from the result, so a section that failed but still names a file is
        // cleaned up too.
        if (!r.NomFichier.isEmpty())
            QFile::remove(r.NomFichier);
    };
    QList<TInfoSommaireLocal> infos;
    infos.reserve(256);
    int compteur = 1;
    for (TBatiment* b : pProjet.ListeBatiments()) {
        // A building takes a row of its own, with number 0 and no room, ahead of the rows of its
        // rooms.
        infos.append({0, b, nullptr});
        for (TLocal* l : b->ListeLocaux()) {
            infos.append({compteur, nullptr, l});
            piece = QStringLiteral("room page");
            fait(PrintLocalTms(d, *l, compteur, QString()));
            ++compteur;
            piece = QStringLiteral("terminal families");
            fait(PrintUniteLocalTMS(d, *l, compteur));
            piece = QStringLiteral("terminal positions");
            fait(PrintPositionsUnites(d, *l, compteur));
        }
    }
    // Pointers are taken only once `infos` is complete, since an append could move its elements;
    // it must stay unchanged until the summary is drawn.
    QList<const TInfoSommaireLocal*> liste;
    for (const TInfoSommaireLocal& i : infos)
        liste << &i;
    piece = QStringLiteral("summary");
    fait(PrintSommaireTMS(d, pProjet, liste));
    piece = QStringLiteral("cover");
    fait(PrintProjetTMS(d, pProjet));
    // The observer refers to locals of this function and must be removed before they go.
    SetTemoinTexte({});
    // Lines name the section but not the room, so the same text shrunk alike in several rooms is
    // reported once.
    lignes.removeDuplicates();
    return lignes;
}
