/*
 * Turns the pictures of a room into temporary files for the report. VuesAFaire expands the chosen
 * views into season and view pairs, an IFabriqueImages renders each one, EnregistreImageTemporaire
 * writes it to disk and a TScreenshot keeps its caption, season and path. A null image means the
 * view is skipped, while a failed save sets vErreur and undoes the whole room's series. The files
 * outlive these functions on success, so the caller has to delete them.
 */
#include "reports/ImagesRapport.h"

#include "model/MessagesTraduits.h"
#include "model/TLocal.h"
#include "model/TSysteme.h"
#include "platform/FileRoutines.h"
#include "platform/TempFileNamer.h"
#include "platform/NumberFormat.h"
#include "reports/CadrePiece.h"
#include "vue3d/CapturesVue3D.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Message is a translation key passed to Msg; Mot goes untranslated into the temporary file's
// name.
struct InfoVue
{
    const char* Message;
    const char* Mot; // of the file names
};

// Info indexes this table with the VueRapport value, so the rows must stay in that enum's order.
// Moving one side alone would give views the wrong captions and file names.
constexpr InfoVue kVues[NombreVuesRapport] = {
    {"lb_faceavant", "Face"},   {"lb_facearriere", "Arriere"}, {"lb_facedessus", "Dessus"},
    {"lb_faceDessous", "Dessous"}, {"lb_faceGauche", "Gauche"}, {"lb_faceDroite", "Droite"},
    {"lb_face3quart", "TroisQuart"},
};

const InfoVue& Info(VueRapport v)
{
    return kVues[static_cast<int>(v)];
}

} // namespace

// The captures object is shared with its other holders and must not be null: the methods
// dereference it without a check.
FabriqueImagesVue3D::FabriqueImagesVue3D(std::shared_ptr<CapturesVue3D> pCaptures) : FCaptures(std::move(pCaptures))
{
}

QImage FabriqueImagesVue3D::ImageNumerotee(const TProjet& pProjet, const TLocal& pLocal)
{
    return FCaptures->MakeScreenShotWithNumeros(pProjet, pLocal);
}

QImage FabriqueImagesVue3D::ImageVue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, VueRapport pVue)
{
    CapturesVue3D& c = *FCaptures;
    // There is no default case; a value outside the enum falls through to the null image below,
    // which callers treat as a view to leave out.
    switch (pVue) {
    case VueRapport::Avant:
        return c.MakeScreenShotVueAvant(pProjet, pLocal, pSaison);
    case VueRapport::Arriere:
        return c.MakeScreenShotVueArriere(pProjet, pLocal, pSaison);
    case VueRapport::Dessus:
        return c.MakeScreenShotVueDessus(pProjet, pLocal, pSaison);
    case VueRapport::Dessous:
        return c.MakeScreenShotVueDessous(pProjet, pLocal, pSaison);
    case VueRapport::Gauche:
        return c.MakeScreenShotVueGauche(pProjet, pLocal, pSaison);
    case VueRapport::Droite:
        return c.MakeScreenShotVueDroite(pProjet, pLocal, pSaison);
    case VueRapport::TroisQuart:
        return c.MakeScreenShotVueTroisQuart(pProjet, pLocal, pSaison);
    }
    return {};
}

void FabriqueImagesVue3D::Oublie()
{
    FCaptures->Oublie();
}

QList<TVueAFaire> VuesAFaire(const ChoixVues& pVues)
{
    QList<TVueAFaire> liste;
    // The season is the outer loop, so the views of one season follow each other and the maker can
    // reuse what they share. With only views 0 and 6 chosen the list is (2,0), (2,6), (1,0),
    // (1,6).
    for (int saison : {2, 1})
        for (int v = 0; v < NombreVuesRapport; ++v)
            if (pVues[v])
                liste << TVueAFaire{saison, static_cast<VueRapport>(v)};
    return liste;
}

QString NomVue(VueRapport pVue)
{
    return Msg(QString::fromLatin1(Info(pVue).Message));
}

QString LegendeVue(const QString& pNomLocal, VueRapport pVue)
{
    // The caption is HTML, so each inserted text is escaped. Passing both texts to one arg call
    // fills the markers in a single pass, so a room name containing "%2" is not replaced in turn.
    return MessagesTraduits::LibelleValeur(
        QStringLiteral("<font color=\"gray\">%1</font>").arg(Msg(QStringLiteral("lb_screenshot1")).toHtmlEscaped()),
        QStringLiteral("%1, %2").arg(pNomLocal.toHtmlEscaped(), NomVue(pVue).toHtmlEscaped()));
}

QString EnregistreImageTemporaire(const QString& pDossier, const QImage& pImage, const QString& pPrefixe,
                                  bool pBasseQualite, QString& vErreur)
{
    // Commas and dots are removed after the stamp goes in and before the extension is added, so
    // the only dot left is the extension's. A stamp of "12,3.4" in "~tempScreenshotNum_%s" would
    // give "~tempScreenshotNum_1234.bmp".
    QString nom = QString(pPrefixe).replace(QLatin1String("%s"), HorodatageUnique());
    nom.remove(u',');
    nom.remove(u'.');
    nom += pBasseQualite ? QStringLiteral(".jpg") : QStringLiteral(".bmp");
    if (pDossier.isEmpty()) {
        vErreur = QStringLiteral("No folder was given for the report's pictures");
        return {};
    }
    const QString chemin = JoinPath(pDossier, nom);
    const bool ok = pBasseQualite ? pImage.save(chemin, "JPG", 75) : pImage.save(chemin, "BMP");
    if (!ok) {
        // A failed save can leave a partial file behind; since no path is returned, nobody else
        // could delete it.
        QFile::remove(chemin);
        vErreur = QStringLiteral("The picture %1 could not be saved").arg(chemin);
        return {};
    }
    return chemin;
}

QString ImageNumeroteeDuLocal(const QString& pDossier, IFabriqueImages& pFabrique, const TProjet& pProjet,
                              const TLocal& pLocal, bool pBasseQualite, QString& vErreur)
{
    // Checked before rendering, so a room without terminals costs no capture and leaves vErreur as
    // it was.
    if (pLocal.ListeUnites().Count() == 0)
        return {};
    const QImage image = pFabrique.ImageNumerotee(pProjet, pLocal);
    if (image.isNull())
        return {};
    return EnregistreImageTemporaire(pDossier, image, QStringLiteral("~tempScreenshotNum_%s"), pBasseQualite, vErreur);
}

bool ScreenshotDuLocal(const QString& pDossier, IFabriqueImages& pFabrique, const TProjet& pProjet,
                       const TLocal& pLocal, const TVueAFaire& pVue, bool pBasseQualite, TScreenshot& vScreenshot,
                       QString& vErreur)
{
    const QImage image = pFabrique.ImageVue(pProjet, pLocal, pVue.Saison, pVue.Vue);
    // Returns with vErreur untouched; GenereScreenshotsDuLocal relies on that to tell a skipped
    // view from a failed save.
    if (image.isNull())
        return false;
    // arg replaces only numbered markers, so "%s" survives for the stamp. The winter front view
    // gives "~tempScreenshotHiverFace_%s".
    const QString prefixe = QStringLiteral("~tempScreenshot%1%2_%s")
                                .arg(pVue.Saison == 2 ? QStringLiteral("Hiver") : QStringLiteral("Ete"),
                                     QString::fromLatin1(Info(pVue.Vue).Mot));
    const QString chemin = EnregistreImageTemporaire(pDossier, image, prefixe, pBasseQualite, vErreur);
    if (chemin.isEmpty())
        return false;
    // Written only once the file exists; on false the caller's object keeps its former content.
    vScreenshot = TScreenshot{LegendeVue(pLocal.NomLocal(), pVue.Vue), pVue.Saison, chemin};
    return true;
}

QList<TScreenshot> GenereScreenshotsDuLocal(const QString& pDossier, IFabriqueImages& pFabrique,
                                            const TProjet& pProjet, const TLocal& pLocal, const ChoixVues& pVues,
                                            bool pBasseQualite, QString& vErreur)
{
    QList<TScreenshot> liste;
    for (const TVueAFaire& v : VuesAFaire(pVues)) {
        TScreenshot s;
        // vErreur must be empty on entry: a text left from an earlier call would make the first
        // skipped view look like a failure and drop the whole series.
        if (ScreenshotDuLocal(pDossier, pFabrique, pProjet, pLocal, v, pBasseQualite, s, vErreur)) {
            liste << s;
        } else if (!vErreur.isEmpty()) {
            // The maker has to forget the room on this path too, or what it kept could be reused
            // after the room changes.
            pFabrique.Oublie();
            SupprimeImages(liste);
            return {};
        }
    }
    pFabrique.Oublie();
    return liste;
}

void SupprimeImages(const QList<TScreenshot>& pImages)
{
    // Entries without a path or whose file is already gone are passed over, so calling this twice
    // on one list does no harm.
    for (const TScreenshot& s : pImages)
        if (!s.FFichier.isEmpty() && QFileInfo::exists(s.FFichier))
            QFile::remove(s.FFichier);
}
