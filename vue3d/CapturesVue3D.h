#pragma once

// Pictures of a room's 3D scene for the report, rendered off screen into a framebuffer at one fixed
// pixel size, synchronously (no event is processed meanwhile). A picture loads the room into a model
// of its own (the 3D page's model and scene are left as they are), computes its jets for the season
// asked (except for the numbered picture), builds the scene, sets the view and captures it. The
// views of one room and season, asked in a row, share that model and scene (the jets are computed
// and the meshes uploaded once) until another room or season is asked or Oublie() is called. The
// pictures never show the temperature gradient.

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

class ISourceJets;
class SceneCapture;
class TGraphique;
class TLocal;
class TProjet;

class CapturesVue3D
{
public:
    // Pixel sizes of the report's pictures, one and a half times the frame's size: about the 150 dpi
    // at which the page stores them (more pixels would cost rendering time, then be thrown away).
    // The frames have the proportions of their boxes on the page (19 x 10 cm for a view, 19 x 9.6 cm
    // for the numbered picture), so that nothing is stretched.
    static constexpr QSize TailleVue{1140, 600};
    static constexpr QSize TailleNumeros{1140, 576};
    // The numbered circles, in the frame's pixels (40 a centimetre on the page): 0.6 cm wide with a
    // number of about 9 points, at least 3 px apart.
    static constexpr double DiametreRepere = 24;
    static constexpr double EcartReperes = 3;
    // Picture pixels per pixel of the frame: legends and number circles keep the frame's proportions.
    static constexpr double Echelle = 1.5;
    // The three-quarter view's number after the six axis views.
    static constexpr int VueTroisQuart = 7;

    // source: the jets' catalogue look-ups (the loaded technical base when null).
    explicit CapturesVue3D(std::shared_ptr<ISourceJets> source = nullptr);
    ~CapturesVue3D();

    QImage MakeScreenShotVueAvant(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueArriere(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueGauche(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueDroite(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueDessous(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueDessus(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotVueTroisQuart(const TProjet& pProjet, const TLocal& pLocal, int pSaison);
    QImage MakeScreenShotWithNumeros(const TProjet& pProjet, const TLocal& pLocal);

    // The same from a model already loaded: its jets are computed for pSaison when `calcule`, then
    // view 1..6 or VueTroisQuart is captured at `taille`; `numeros` puts the terminals' numbers.
    QImage Capture(TGraphique& modele, int pSaison, int vue, bool calcule, bool numeros, const QSize& taille);

    // Folder of the scene's pictures, with its trailing "/" (the resource folder by default).
    QString PathRessource;

    // False: each view builds its model and scene again (the pictures are the same either way).
    bool PartageModele = true;
    // Drops the model kept for the views: the room may change before its next picture.
    void Oublie();
    // The jet computations made for the views so far.
    int CalculsJets() const { return FCalculsJets; }

    // False when no OpenGL context can render the pictures: every picture is then a null image, no
    // jet is computed, and ErrorText is the 3D page's own message (the view is not available here),
    // Reason the technical cause.
    bool IsUsable() const;
    QString ErrorText() const;
    QString Reason() const;

private:
    struct ModeleVues;
    QImage Vue(const TProjet& pProjet, const TLocal& pLocal, int pSaison, int vue);
    std::unique_ptr<TGraphique> NouveauModele(const TProjet& pProjet, const TLocal& pLocal) const;
    void CalculeJets(TGraphique& modele, int pSaison);
    std::shared_ptr<ISourceJets> FSource;
    std::unique_ptr<SceneCapture> FCapture;
    std::unique_ptr<ModeleVues> FModeleVues;
    int FCalculsJets = 0;
};
