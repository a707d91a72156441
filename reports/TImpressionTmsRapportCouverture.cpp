/*
 * Draws the report's cover as a single A4 page in a PDF piece of its own, from the project's texts
 * and picture. LoadPdf opens the document, lays the background first, then puts each block at
 * fixed centimetre coordinates, so a long text does not push the next block down. One-line values
 * pass through OuTiret, which turns an absent one into a dash, and labels pass through Etiquette.
 * The caller gets the result of Ferme, so a page that was drawn but could not be closed counts as
 * a failure.
 */
#include "reports/TImpressionTmsRapportCouverture.h"

#include "model/TProjet.h"
#include "model/TSysteme.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "model/uf_utilit_selection.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"
#include "translation/TTranslation.h"

#include <QDate>
#include <QRegularExpression>

namespace {

// One row of the cover holds one line: the lines of an address follow each other, separated by commas.
QString OuTiret(const QString& s)
{
    // A run of line ends counts as one break: "12 rue A\r\n\r\n Lyon " gives "12 rue A, Lyon".
    QStringList lignes = s.split(QRegularExpression(QStringLiteral("[\\r\\n]+")), Qt::SkipEmptyParts);
    for (QString& l : lignes)
        l = l.trimmed();
    // Must follow the trimming: a line of spaces passes the split and only becomes empty there.
    // Left in, it would print as ", , ".
    lignes.removeAll(QString());
    return lignes.isEmpty() ? QStringLiteral("-") : lignes.join(QStringLiteral(", "));
}

QString Ressource(const QString& nom)
{
    return SystemeCourant ? JoinPath(SystemeCourant->PathRessource(), nom) : QString();
}

QString Etiquette(const char* controle, const char* texteFiche)
{
    // The label is read as UTF-8 because it can hold accents, as in "Référence".
    return TexteControle(QStringLiteral("frmProjet"), QString::fromLatin1(controle), QString::fromUtf8(texteFiche));
}

} // namespace

TImpressionTmsRapportCouverture::TImpressionTmsRapportCouverture(const QString& pDossier)
    : TPieceRapport(NomFichierPiece(pDossier, QStringLiteral("~tempCouv_%s")))
{
}

bool TImpressionTmsRapportCouverture::LoadPdf(const TProjet& p)
{
    PdfDocument doc;
    if (!Ouvre(doc))
        return false;
    InitPageA4(doc, 1);
    const double W = LargeurPageCm;
    const double H = HauteurPageCm;

    // Comes before all the rest because a PDF page paints in order: drawn later, it would cover
    // the texts.
    DrawImageFileNoFillCm(doc, Ressource(QStringLiteral("Fond_35PC_Impression.jpg")), 1, 1, W - 1, H - 1 - 0.3);

    const struct
    {
        const char* controle;
        const char* fiche;
        QString valeur;
    } projet[] = {{"lbAdresse", "Adresse", p.Adresse()},
                  {"lbVersion", "Version", p.Version()},
                  {"lbReference", "Référence", p.Reference()}};
    // Each row is 0.55 cm high, so the three start at 1.4, 1.95 and 2.5.
    double y = 1.4;
    for (const auto& ligne : projet) {
        DrawTextBoxCm(doc, 9, PdfCouleur::Gris, true, 1.2, y, 3.0, y + 0.55, Etiquette(ligne.controle, ligne.fiche),
                      AlignDroite);
        DrawNomBoxCm(doc, 9, PdfCouleur::Noir, true, 3.5, y, 10.0, y + 0.55, OuTiret(ligne.valeur), AlignGauche);
        y += 0.55;
    }

    DrawStrokedRectangleCm(doc, PdfCouleur::Gris, 10.5, 1.0, 20.0, 5.5, 1);

    // FontUnderline is a state of the document, not of one call: left on, it would underline the
    // texts drawn afterwards.
    auto titre = [&](double yt, const QString& texte) {
        doc.FontUnderline = true;
        DrawTextBoxCm(doc, 12, PdfCouleur::Gris, true, 10.5, yt, 20.0, yt + 0.55, texte, AlignCentre);
        doc.FontUnderline = false;
    };
    auto valeur = [&](double yv, const QString& texte) {
        DrawNomBoxCm(doc, 10, PdfCouleur::Noir, true, 10.5, yv, 20.0, yv + 0.55, OuTiret(texte), AlignCentre);
    };
    titre(1.4, Etiquette("lbCreateur", "Créateur"));
    valeur(1.95, p.CourrielCreateur());
    valeur(2.5, p.NomCreateur());
    valeur(3.05, p.TelephoneCreateur());
    titre(3.6, Etiquette("lbClient", "Client"));
    valeur(4.15, p.NomClient());
    valeur(4.7, p.AdresseClient());

    DrawNomBoxCm(doc, 25, PdfCouleur::Noir, true, 1, 10.5, W - 1, 12.0, OuTiret(p.NomProjet()), AlignCentre);

    // A picture that does not decode gives way to the default one.
    bool visuel = false;
    if (!p.Visuel().isEmpty()) {
        const QImage image = Base64VersBitmap(p.Visuel());
        // A decoded picture that then fails to draw leaves visuel false as well, so the default
        // one takes its place. The box is converted to points here, whereas the ...Cm helpers take
        // centimetres.
        visuel = !image.isNull() && DrawBitmapScaled(doc, image, CmToPtX(doc, 1), CmToPtY(doc, 12.0),
                                                     CmToPtX(doc, W - 1), CmToPtY(doc, 17.5), 0);
    }
    if (!visuel)
        DrawImageFileCm(doc, Ressource(QStringLiteral("fondProjetDefaut.jpg")), 1, 12.0, W - 1, 17.5);

    DrawImageFileCm(doc, Ressource(QStringLiteral("SkarvionQuilmo3D.png")), 1, 17.8, W - 1, 19.0);

    doc.FontUnderline = true;
    DrawTextBoxCm(doc, 9, PdfCouleur::Noir, false, 1.5, 24.6, W - 1 - 2.9, 25.15,
                  Etiquette("lbCommentaires", "Commentaires"), AlignGauche);
    doc.FontUnderline = false;
    // Only the test trims: comments of blanks alone print a dash, others keep their own line
    // breaks, which OuTiret would have joined with commas.
    DrawTextBoxCm(doc, 8, PdfCouleur::Noir, false, 1.5, 25.15, W - 1 - 2.9, 28.15,
                  p.Commentaires().trimmed().isEmpty() ? QStringLiteral("-") : p.Commentaires(),
                  AlignGauche);

    // The grey band stops 3.8 cm before the right margin, where the logo starts; change both
    // together.
    DrawFilledShapeBCm(doc, PdfCouleur::GrisClair, PdfCouleur::GrisClair, 1.0, H - 1 - 0.5, W - 1 - 3.8, H - 1, 1);
    DrawTextBoxCm(doc, 8, PdfCouleur::Noir, false, 1.5, H - 1 - 0.5, W - 1 - 3.8, H - 1,
                  QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(", ") +
                      Ponctue(Msg(QStringLiteral("lb_version")), u':') + u' ' + GetVersionLogiciel(4),
                  AlignGauche);
    DrawImageFileCm(doc, Ressource(QStringLiteral("Orvan_Logo.jpg")), W - 1 - 3.8, H - 1 - 0.7, W - 1, H - 1);
    return Ferme(doc);
}
