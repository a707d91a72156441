#pragma once

// Drawing of report pages in centimetres over QPdfWriter and QPainter. Positions are measured from
// the top-left corner of the page (the whole sheet is drawable, no margins), x to the right and y
// downward; font sizes and line widths are in points. Text stays text in the file (fonts embedded).
//
// The routines come in pairs: one in device units of the writer and one with the suffix Cm that
// converts with CmToPtX / CmToPtY. Like a drawing library, the document keeps the font, colour,
// style and alignment set by the last call, and the next text takes them.

#include <QHash>
#include <QImage>
#include <QRectF>
#include <QSaveFile>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGui/qrgb.h>

#include <functional>
#include <memory>
#include <utility>

class QBuffer;
class QPainter;
class QPdfWriter;

// Colours: alpha in the top byte, then red, green, blue. 0 draws nothing (fully transparent).
namespace PdfCouleur {
inline constexpr QRgb Noir = 0xFF000000u;
inline constexpr QRgb Blanc = 0xFFFFFFFFu;
inline constexpr QRgb GrisClair = 0xFFC0C0C0u;
inline constexpr QRgb Gris = 0xFF808080u;
inline constexpr QRgb Accent = 0xFFF2BA1Fu;
inline constexpr QRgb Aucune = 0u;
} // namespace PdfCouleur

// Alignment codes of the text routines; any other value keeps the alignment in force.
inline constexpr int AlignCentre = 1;
inline constexpr int AlignGauche = 2;
inline constexpr int AlignDroite = 3;

// Family that the pages ask for ("Arial") and the shipped family with the same metrics that draws it.
inline constexpr char PoliceRapportDemandee[] = "Arial";
inline constexpr char PoliceRapport[] = "Liberation Sans";

// Registers the four faces of the report font from the first folder that holds them (the resource
// folder's "Fonts/", then the system's package folder). True when the family is usable; later calls
// return the first answer.
bool EnregistrePoliceRapport(const QStringList& dossiers);
// The folders searched by default after the caller's own.
QStringList DossiersPoliceSysteme();

class PdfDocument
{
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Opens the file; nothing is drawn until InitPageA4. False with the reason in Erreur() when the
    // file cannot be created.
    bool BeginDocument(const QString& pFichier);
    // Writes the file and replaces any older one. False with the reason when it could not be written.
    bool EndDocument();
    // A page is being drawn.
    bool IsOuvert() const;
    const QString& Erreur() const { return FErreur; }
    int NombrePages() const { return FNombrePages; }

    // Page size (device units) and orientation of the current page.
    double LargeurPage() const;
    double HauteurPage() const;
    bool IsPaysage() const { return FPaysage; }
    // Device units per point (lines and fonts are given in points).
    double UnitesParPoint() const;

    QPainter& Painter() { return *FPainter; }
    // The picture of a file, read once per document: the writer then stores it once however many
    // pages draw it. A null image when the file is missing or no picture.
    QImage ImageFichier(const QString& pFichier);

    // A photograph drawn, as JPEG, and its pixel size.
    struct PhotoJpeg
    {
        QByteArray Jpeg;
        int Largeur = 0;
        int Hauteur = 0;
    };

    // Drawing state kept from one call to the next.
    QString FontName = QString::fromLatin1(PoliceRapportDemandee);
    double FontSize = 10;
    QRgb FontColor = PdfCouleur::Noir;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    int Alignement = AlignGauche;

private:
    friend void InitPageA4(PdfDocument& doc, int orientation);
    friend bool DessinePhoto(PdfDocument& doc, const QImage& image, const QRectF& boite, bool etiree);
    std::unique_ptr<QSaveFile> FFichier;
    std::unique_ptr<QBuffer> FTampon;
    std::unique_ptr<QPdfWriter> FWriter;
    // The photographs drawn, by the number their stand-in carries: put in place by EndDocument.
    QList<PhotoJpeg> FPhotos;
    std::unique_ptr<QPainter> FPainter;
    QHash<QString, QImage> FImages;
    QString FErreur;
    int FNombrePages = 0;
    bool FPaysage = false;
};

// Page size and orientation: 21 x 29.7 cm, or 29.7 x 21 for orientation 2; starts a new page.
extern double LargeurPageCm;
extern double HauteurPageCm;
void InitPageA4(PdfDocument& doc, int orientation);
double PageWidthCm(const PdfDocument& doc);
double PageHeightCm(const PdfDocument& doc);
double CmToPtX(const PdfDocument& doc, double x);
double CmToPtY(const PdfDocument& doc, double y);
double PtToCmX(const PdfDocument& doc, double x);
double PtToCmY(const PdfDocument& doc, double y);

// Shapes. Widths in points; line kind 1 is solid, any other dotted.
void DrawLine(PdfDocument& doc, QRgb couleur, int largeur, double x1, double y1, double x2, double y2, int genre);
void DrawLineCm(PdfDocument& doc, QRgb couleur, int largeur, double x1, double y1, double x2, double y2, int genre);
// Ellipse inscribed in the rectangle, filled and outlined.
void DrawFilledShapeA(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                      int largeur);
void DrawFilledShapeACm(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                        int largeur);
// The rectangle itself, filled and outlined.
void DrawFilledShapeB(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                      int largeur);
void DrawFilledShapeBCm(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                        int largeur);
void DrawStrokedRectangle(PdfDocument& doc, QRgb trait, double g, double h, double d, double b, double largeur);
void DrawStrokedRectangleCm(PdfDocument& doc, QRgb trait, double g, double h, double d, double b, double largeur);

// Watches every text DrawTextBox, DrawNomBoxCm and DrawHtmlTextBox draw: the text (a name as drawn,
// its lines separated by '\n'; an HTML text as plain text), the point size asked for and the one drawn
// (smaller when the text was shrunk to hold in its box). For checks of whole reports; an empty
// function stops watching.
using TTemoinTexte = std::function<void(const QString& texte, double tailleDemandee, double tailleTracee)>;
void SetTemoinTexte(TTemoinTexte temoin);

// Text wrapped in the rectangle with the font in force; returns the rectangle of the drawn text.
QRectF DrawTextBox(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d, double b);
// Sets size, colour and weight (regular or bold), then draws; returns (0, 0, width, height) in cm.
QRectF DrawTextBoxCm(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d, double b,
                     const QString& texte, int alignement);
// The same in italic (bold italic with the flag).
QRectF DrawTextBoxCmItalic(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d,
                           double b, const QString& texte, int alignement);
// A name (of a project, client, building or room) in its box: at the largest size, from the one asked
// down to a size still easy to read (8 points, or half the size asked when that is more), at which it
// holds wrapped over the lines the box holds, between words and inside a word only when it is wider
// than the box; at that smallest size, what the lines cannot hold is left out after an ellipsis. Never
// drawn past its box, never cut inside a character. Returns (0, 0, width, height) in cm.
QRectF DrawNomBoxCm(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d, double b,
                    const QString& texte, int alignement);
// Height in cm that DrawNomBoxCm takes for that name in that box, nothing drawn; 0 when no page is
// being drawn.
double HauteurNomCm(PdfDocument& doc, int taille, bool gras, double g, double h, double d, double b,
                    const QString& texte);
// Height in cm of `lignes` lines of text at that size and weight.
double HauteurLignesCm(PdfDocument& doc, int taille, bool gras, int lignes);
// Width in cm that a text takes on one line in the font in force at that size and weight; 0 when no
// page is being drawn.
double LargeurTexteCm(PdfDocument& doc, int taille, bool gras, const QString& texte);
// Small HTML (b, i, u, br, font with size in points and colour names gcBlack...); Arial 10 by default.
// Wrapped between words (inside a word wider than the box); a text taller than the box keeps the lines
// the box holds, the last one ending with an ellipsis.
QRectF DrawHtmlTextBox(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d,
                       double b);
QRectF DrawHtmlTextBoxCm(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d,
                         double b);
// The HTML subset above turned into what Qt's rich text reads (sizes in points, colours as #rrggbb).
QString HtmlVersQt(const QString& html);

// Pictures at their own pixel size. False (nothing drawn) when the file is missing or no picture.
// Scaled to fit with its aspect ratio kept, centred.
bool DrawImageFile(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b);
bool DrawImageFileCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b);
// Stretched to the whole rectangle.
bool DrawImageFileNoFill(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b);
bool DrawImageFileNoFillCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b);
// Photographs (the 3D views): at no more pixels than the page shows at PhotoDpi, kept opaque and
// stored as JPEG of PhotoQualite, which weighs a fraction of the lossless copy. With `etiree` the
// picture fills the box; else it fits it with its aspect ratio kept, centred.
inline constexpr int PhotoDpi = 150;
inline constexpr int PhotoQualite = 80;
bool DrawPhotoFileCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b, bool etiree);
// Pixel size at which a picture of `taille` is stored when it is drawn into `largeurCm` x `hauteurCm`
// (fitted, aspect ratio kept): never more than PhotoDpi, never more than its own pixels.
QSize TaillePhoto(const QSize& taille, double largeurCm, double hauteurCm, bool etiree);

// The rectangle shrinks by (right - left) * ratio on each side; the picture fits it, centred.
bool DrawBitmapScaled(PdfDocument& doc, const QImage& image, double g, double h, double d, double b, double ratio);
