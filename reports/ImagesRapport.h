#pragma once

// The room pictures of the report: the numbered picture of the room page and the 3D views of the
// picture pages, saved as temporary image files in the report's own folder. The pictures come from
// an IFabriqueImages, the 3D page's off-screen captures in the program, a fake in the tests.

#include "model/TScreenshot.h"
#include "model/VuesRapport.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <memory>

class CapturesVue3D;
class TLocal;
class TProjet;


class IFabriqueImages
{
public:
    virtual ~IFabriqueImages() = default;
    // A null image when the picture cannot be made (the view is then left out).
    virtual QImage ImageNumerotee(const TProjet& pProjet, const TLocal& pLocal) = 0;
    virtual QImage ImageVue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, VueRapport pVue) = 0;
    // A room's views are asked in a row: the maker may keep what they share (the jets of a season,
    // the scene) until this call, after which the room may change.
    virtual void Oublie() {}
};

// Over the 3D page's off-screen captures.
class FabriqueImagesVue3D : public IFabriqueImages
{
public:
    explicit FabriqueImagesVue3D(std::shared_ptr<CapturesVue3D> pCaptures);
    QImage ImageNumerotee(const TProjet& pProjet, const TLocal& pLocal) override;
    QImage ImageVue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, VueRapport pVue) override;
    void Oublie() override;
    CapturesVue3D& Captures() { return *FCaptures; }

private:
    std::shared_ptr<CapturesVue3D> FCaptures;
};

// One picture to make: season (2 winter, 1 summer) and view.
struct TVueAFaire
{
    int Saison;
    VueRapport Vue;
};

// Winter first, then summer, each in the views' order, only the views chosen.
QList<TVueAFaire> VuesAFaire(const ChoixVues& pVues);

// The translated name of a view.
QString NomVue(VueRapport pVue);

// The caption under a view: the label in gray, the room's name (escaped: it is HTML) and the view's name.
QString LegendeVue(const QString& pNomLocal, VueRapport pVue);

// Saves the picture in pDossier as a temporary file named from the prefix ("%s" the stamp) with ".bmp",
// or ".jpg" at quality 75 in low quality. Returns the path, or "" with the reason in vErreur.
QString EnregistreImageTemporaire(const QString& pDossier, const QImage& pImage, const QString& pPrefixe,
                                  bool pBasseQualite, QString& vErreur);

// The numbered picture of the room saved: "" when the room has no terminal or no picture came back,
// with vErreur set only when a picture could not be saved.
QString ImageNumeroteeDuLocal(const QString& pDossier, IFabriqueImages& pFabrique, const TProjet& pProjet,
                              const TLocal& pLocal, bool pBasseQualite, QString& vErreur);

// One view of the room saved and described; false with no error when no picture came back.
bool ScreenshotDuLocal(const QString& pDossier, IFabriqueImages& pFabrique, const TProjet& pProjet,
                       const TLocal& pLocal, const TVueAFaire& pVue, bool pBasseQualite, TScreenshot& vScreenshot,
                       QString& vErreur);

// Every chosen view of the room, winter then summer, then the maker forgets the room. On a failure
// the files made are deleted and the list comes back empty with the reason.
QList<TScreenshot> GenereScreenshotsDuLocal(const QString& pDossier, IFabriqueImages& pFabrique,
                                            const TProjet& pProjet, const TLocal& pLocal, const ChoixVues& pVues,
                                            bool pBasseQualite, QString& vErreur);

// Deletes the pictures' files that exist.
void SupprimeImages(const QList<TScreenshot>& pImages);
