#pragma once

// Drawing objects of the two 2D views of the current room (top and front). Each object keeps its
// own copy of the centre and sizes of what it shows (metres) and draws itself as plain shape
// records on a view, so the pages paint the records and the core is tested without a window.

#include "model/TEchelleQuilmo.h"
#include "model/u_geometrie.h"

#include <QRectF>
#include <QSizeF>

#include <cstdint>
#include <vector>

class TObjet2dQuilmo;

enum class TGenreForme2D { Rectangle, Cercle, Ligne };
// How a shape is filled: a colour, nothing, or one of the placement page's pictures.
enum class TRemplissage2D { Couleur, Aucun, ModeleFleche, ModeleOreille };
enum class TTrait2D { Aucun, Plein, Tirets, Pointille };
// What a click on the shape starts.
enum class TClic2D { Aucun, Unite, Interdit };

// Sides of a rectangle that its stroke draws.
constexpr unsigned COTE_HAUT = 1, COTE_BAS = 2, COTE_GAUCHE = 4, COTE_DROIT = 8;
constexpr unsigned COTES_TOUS = COTE_HAUT | COTE_BAS | COTE_GAUCHE | COTE_DROIT;

// Tags of the shapes on a view.
constexpr int TAG_FORME_PRINCIPALE = 0;
constexpr int TAG_FLECHE = 1;
constexpr int TAG_CADRE_SELECTION = 2;
constexpr int TAG_GUIDE = 3;

constexpr unsigned COULEUR_LUEUR = 0xF2BA1F;
constexpr unsigned COULEUR_LUEUR_APPROCHE = 0x00FF48;

// One shape of a view, in view pixels. A line lies along its rectangle's top edge (horizontal,
// height 0) or left edge (vertical, width 0).
struct TForme2D
{
    TGenreForme2D Genre = TGenreForme2D::Rectangle;
    QRectF Rect;
    TRemplissage2D Remplissage = TRemplissage2D::Couleur;
    unsigned CouleurFond = 0xFFFFFF; // 0xRRGGBB
    TTrait2D Trait = TTrait2D::Plein;
    unsigned CouleurTrait = 0x000000;
    double EpaisseurTrait = 1.0;
    unsigned CotesTraces = COTES_TOUS;
    double Opacite = 1.0;
    double Rotation = 0.0; // degrees, about the rectangle's centre
    double RayonCoins = 0.0;
    int Tag = TAG_FORME_PRINCIPALE;
    bool HitTest = false;
    bool Visible = true;
    bool Lueur = false;         // glow of the selected forbidden zone
    bool LueurApproche = false; // glow of the terminal nearest to the pointer
    TClic2D Clic = TClic2D::Aucun;
    TObjet2dQuilmo* Objet = nullptr; // the object the shape stands for
};

// A view: its code (VUE_FACE or VUE_DESSUS), its frame size, and its shapes, later ones above
// earlier ones. PageInterdits is set on the forbidden-zone page's views. Scene is the number of the
// scene its shapes were drawn from (0: none): their objects live only as long as that scene.
struct TVue2D
{
    int Tag = 0;
    QSizeF Taille;
    bool PageInterdits = false;
    std::uint64_t Scene = 0;
    std::vector<TForme2D> Formes;
};

class TObjet2dQuilmo
{
public:
    TObjet2dQuilmo(int pIndexObjet, const TPoint3DQuilmo& pCentre, double pDimX, double pDimY, double pDimZ);
    virtual ~TObjet2dQuilmo() = default;
    TObjet2dQuilmo(const TObjet2dQuilmo&) = delete;
    TObjet2dQuilmo& operator=(const TObjet2dQuilmo&) = delete;

    virtual void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) = 0;
    // Brings a room point into the object; only the room changes it.
    virtual TPoint3DQuilmo PointReelIsInside(const TPoint3DQuilmo& pPointReel, bool pExact) const;
    // Whether pObjet's box lies inside this object, with the centre that would bring it inside.
    virtual bool ObjetCompletIsInside(const TObjet2dQuilmo& pObjet, TPoint3DQuilmo& pPointReel) const;

    int IndexObjet() const { return FIndexObjet; }
    void SetIndexObjet(int v) { FIndexObjet = v; }
    double DimXReele() const { return FDimXReele; }
    void SetDimXReele(double v) { FDimXReele = v; }
    double DimYReele() const { return FDimYReele; }
    void SetDimYReele(double v) { FDimYReele = v; }
    double DimZReele() const { return FDimZReele; }
    void SetDimZReele(double v) { FDimZReele = v; }
    int Vue() const { return FVue; }
    void SetVue(int v) { FVue = v; }
    const TPoint3DQuilmo& CentreReel() const { return FCentre; }

    // In the latest drawing's view: horizontal = X, vertical = Z (front) or Y (top).
    TPoint2DQuilmo Centre() const;
    TPoint2DQuilmo TopLeft() const;
    TPoint2DQuilmo TopRight() const;
    TPoint2DQuilmo BottomLeft() const;
    TPoint2DQuilmo BottomRight() const;
    double LargeurSurPlan() const;
    double HauteurSurPlan() const;

protected:
    // Sets the view, and the view's scale from this object when it is not set yet. False when the
    // view has no usable scale: the object then draws nothing.
    bool EtapeBase(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue);
    // The object's on-plan rectangle in view pixels.
    QRectF RectEcran(const TEchelleQuilmo& pEchelle) const;

    int FIndexObjet = 0;
    int FVue = 0;
    TPoint3DQuilmo FCentre;
    double FDimXReele = 0.0;
    double FDimYReele = 0.0;
    double FDimZReele = 0.0;

private:
    double CentreV() const;
    double DimV() const;
};

// A view's scale can place shapes: its coefficient is a positive finite number.
bool EchelleUtilisable(const TEchelleQuilmo& pEchelle, int pVue);

class TLocalQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
    TPoint3DQuilmo PointReelIsInside(const TPoint3DQuilmo& pPointReel, bool pExact) const override;
    bool ObjetCompletIsInside(const TObjet2dQuilmo& pObjet, TPoint3DQuilmo& pPointReel) const override;
};

class TZoneConfortQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
};

class TUniteQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
    // Takes the defined coordinates of pPoint and writes the centre into the room's terminal; with
    // pUpdateNormale the terminal re-derives its blow direction from the face it touches, and the
    // object takes its sizes (a turn may exchange them).
    void UpdateCoordonnees(const TPoint3DQuilmo& pPoint, bool pUpdateNormale);
};

class TInterditQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
    void UpdateCoordonnees(const TPoint3DQuilmo& pPoint);
};

class TOreilleQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
};

class TOrigineQuilmo : public TObjet2dQuilmo
{
public:
    using TObjet2dQuilmo::TObjet2dQuilmo;
    void Dessiner(TVue2D& pLayout, TEchelleQuilmo& pEchelle, int pVue) override;
};
