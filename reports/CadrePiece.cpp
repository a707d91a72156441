/*
 * Gives the report pieces their common frame and words: the bands at the top and bottom of a page,
 * the file name of a piece, and texts in the current language. Positions are in centimetres,
 * counted down from the top of the page. The lookups rest on three globals, the system, the
 * translation tables and the session; when one is null they fall back to a default instead of
 * failing.
 */
#include "reports/CadrePiece.h"

#include "model/MessagesTraduits.h"
#include "model/TSession.h"
#include "model/TSysteme.h"
#include "model/u_units.h"
#include "model/uf_utilit_acoustique.h"
#include "model/uf_utilit_jets.h"
#include "model/uf_utilit_selection.h"
#include "platform/Base64.h"
#include "platform/FileRoutines.h"
#include "platform/NumberRoutines.h"
#include "platform/ProgramVersion.h"
#include "platform/NumberFormat.h"
#include "platform/TempFileNamer.h"
#include "translation/TTranslation.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {

QString Ressource(const QString& nom)
{
    return SystemeCourant ? JoinPath(SystemeCourant->PathRessource(), nom) : QString();
}

} // namespace

QString TexteAvertissement(int pLangue)
{
    // The translation tables' text of that language; the French and English texts stand alone.
    if (TranslationCourante && pLangue >= 1 && pLangue <= NbLangues) {
        // The table is read directly rather than through Msg because the language is the caller's,
        // not necessarily the current one. The range test above protects the index into tabtexte.
        for (const TTranslationLigne* l : TranslationCourante->Messages)
            if (l->id == QLatin1String("lb_avertissementrapport")) {
                const QString& t = l->tabtexte[static_cast<size_t>(pLangue)];
                if (!t.trimmed().isEmpty())
                    return t;
                // The first row with this id decides; if its text is blank, the built-in one below
                // is used.
                break;
            }
    }
    if (pLangue == 1 || pLangue == 7 || pLangue == 8)
        return QStringLiteral(
            "Les éventuels schémas de principe ou calculs de dimensionnement, qui seraient remis par ORVAN, le sont "
            "pour faire des offres de prix estimatives, sur la base des éléments de projets théoriques qui lui ont "
            "été remis. En aucun cas ils ne peuvent être considérés comme une étude de l\u2019installation à "
            "réaliser, laquelle peut nécessiter des adaptations au projet final et relève de la mission du maître "
            "d\u2019\u0153uvre ou le cas échéant de l\u2019entreprise spécialisée.");
    return QStringLiteral(
        "Prospective principle or design calculations schemes, which would be called by ORVAN, are estimated to "
        "make price offers, based on the theoretical elements of projects that have been delivered. In no case can "
        "not be regarded as a study of the installation to perform, which may require adjustments to the project "
        "and final part of the mission of the supervisor or if any of the specialized company.");
}

void DrawPageHeader(PdfDocument& doc, int pNumPage)
{
    const double W = LargeurPageCm;
    DrawImageFileCm(doc, Ressource(QStringLiteral("Skarvion_Quilmo_3D_Titre.png")), 1, 1, W - 1, 2.4);
    // The title of the report, in the report's language, right of the product's name on the picture.
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    DrawTextBoxCm(doc, 9, PdfCouleur::Gris, false, 11, 1.55, W - 1.1, 2.05, Msg(QStringLiteral("lb_titrerapport")),
                  AlignDroite);
    DrawLineCm(doc, PdfCouleur::GrisClair, 1, 1, 2.9, W - 1, 2.9, 1);
    if (pNumPage == -1)
        return;
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    const QString texte = pNumPage >= 1 ? Format(QStringLiteral("P.%d"), {pNumPage})
                                        : Format(QStringLiteral("P.%s"), {Msg(QStringLiteral("lb_nonrenseigne"))});
    DrawTextBoxCm(doc, 10, PdfCouleur::Noir, false, 1, 2.3, W - 1, 2.8, texte, AlignDroite);
}

void DrawPageFooter(PdfDocument& doc, int pLangue, bool pAvecLigne)
{
    const double W = LargeurPageCm;
    const double H = HauteurPageCm;
    if (pAvecLigne)
        DrawLineCm(doc, PdfCouleur::GrisClair, 1, 1, H - 2.8, W - 1, H - 2.8, 1);
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    // The text stops 6.4 cm from the right edge and the logo starts at 4.8 cm, which leaves 1.6 cm
    // between them.
    DrawTextBoxCm(doc, 7, PdfCouleur::Noir, false, 1, H - 2.5, W - 6.4, H - 1, TexteAvertissement(pLangue),
                  AlignGauche);
    DrawImageFileCm(doc, Ressource(QStringLiteral("Orvan_Logo.jpg")), W - 4.8, H - 1.7, W - 1, H - 1);
}

bool PreparePoliceRapport()
{
    QStringList dossiers;
    if (SystemeCourant)
        dossiers << JoinPath(SystemeCourant->PathRessource(), QStringLiteral("Fonts/"));
    return EnregistrePoliceRapport(dossiers);
}

int LangueRapport()
{
    // A value below 1 means the system has no language set, and the one of the translation tables
    // is tried next.
    if (SystemeCourant && SystemeCourant->CurrentLanguage() >= 1)
        return SystemeCourant->CurrentLanguage();
    if (TranslationCourante)
        return TranslationCourante->language;
    return LangueAnglais;
}

QString NomFichierPiece(const QString& pDossier, const QString& pMotif, std::initializer_list<QVariant> pArguments)
{
    if (pDossier.isEmpty())
        return {};
    QVariantList args(pArguments);
    // The stamp goes in last, so a pattern needs one placeholder more than the caller's arguments:
    // "~tempDocsTechniques_%s" is passed with none.
    args << HorodatageUnique();
    QString nom = Format(pMotif, args);
    // Dots and commas go before the extension is added, or its own dot would be lost; an argument
    // "1.5" ends up as "15".
    nom.remove(u',');
    nom.remove(u'.');
    nom += QStringLiteral(".pdf");
    return JoinPath(pDossier, nom);
}

QString TexteControle(const QString& pForme, const QString& pControle, const QString& pTexteFiche)
{
    if (!TranslationCourante)
        return pTexteFiche;
    bool ok = false;
    const QString t = TranslationCourante->TranslateControl(pForme + u'.' + pControle + QStringLiteral(".Text"), ok);
    // A key found with an empty translation is treated like an unknown one, so the label does not
    // vanish.
    return ok && !t.isEmpty() ? t : pTexteFiche;
}

QString Msg(const QString& pId)
{
    // Built once, on the first call, and holding pointers to the texts instead of copies: a
    // language change that refills the same strings is seen without rebuilding the index. The
    // strings must therefore stay at the same address for the whole run.
    static const QHash<QString, QString*> index = [] {
        QHash<QString, QString*> h;
        for (const MessagesTraduits::Entree& e : MessagesTraduits::Liste())
            h.insert(e.id, e.texte);
        return h;
    }();
    const QString* texte = index.value(pId, nullptr);
    if (texte && !texte->isEmpty())
        return *texte;
    if (TranslationCourante)
        return TranslationCourante->TranslateMessage(pId);
    return pId;
}

QString LibelleUniteDebit()
{
    // Without a session the flow label falls back to UNITE_DEBIT_NATIVE and the other labels below
    // to unit 1.
    return LibelleDebit(SessionCourante ? SessionCourante->UniteDebit() : UNITE_DEBIT_NATIVE);
}
QString LibelleUnitePetiteLongueur()
{
    return LibellePetiteLongueur(SessionCourante ? SessionCourante->UnitePetiteLongueur() : 1);
}
QString LibelleUnitePression()
{
    return LibellePression(SessionCourante ? SessionCourante->UnitePression() : 1);
}
QString LibelleUniteSurface()
{
    return LibelleSurface(SessionCourante ? SessionCourante->UniteSurface() : 1);
}
QString LibelleUniteVitesse()
{
    return LibelleVitesse(SessionCourante ? SessionCourante->UniteVitesse() : 1);
}
QString LibelleUniteLongueur()
{
    return LibelleLongueur(SessionCourante ? SessionCourante->UniteLongueur() : 1);
}
QString LibelleUniteTemperature()
{
    return LibelleTemperature(SessionCourante ? SessionCourante->UniteTemperature() : 1);
}
