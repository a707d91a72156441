#include "platform/PdfCm.h"

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QImageReader>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextOption>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>
#include <exception>
#include <mutex>

double LargeurPageCm = 21.0;
double HauteurPageCm = 29.7;

namespace {

// Device units of the writer: 1200 per inch keeps text positions finer than a hundredth of a millimetre.
constexpr int kResolution = 1200;
constexpr double kCmParPouce = 2.54;

const char* const kFaces[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                              "LiberationSans-BoldItalic.ttf"};

QString FamilleEffective(const QString& demandee)
{
    if (demandee.compare(QLatin1String(PoliceRapportDemandee), Qt::CaseInsensitive) == 0 || demandee.isEmpty())
        return QString::fromLatin1(PoliceRapport);
    return demandee;
}

Qt::Alignment AlignementQt(int code)
{
    switch (code) {
    case AlignCentre:
        return Qt::AlignHCenter;
    case AlignDroite:
        return Qt::AlignRight;
    default:
        return Qt::AlignLeft;
    }
}

bool IsCodeAlignement(int code)
{
    return code == AlignCentre || code == AlignGauche || code == AlignDroite;
}

QColor Couleur(QRgb c)
{
    return QColor::fromRgba(c);
}

QPen Stylo(const PdfDocument& doc, QRgb couleur, double largeurPt, Qt::PenStyle style)
{
    if (couleur == PdfCouleur::Aucune)
        return QPen(Qt::NoPen);
    QPen p(Couleur(couleur));
    p.setWidthF(largeurPt * doc.UnitesParPoint());
    p.setStyle(style);
    p.setCapStyle(Qt::FlatCap);
    return p;
}

QFont Police(const PdfDocument& doc)
{
    QFont f(FamilleEffective(doc.FontName));
    f.setPointSizeF(doc.FontSize);
    f.setBold(doc.FontBold);
    f.setItalic(doc.FontItalic);
    f.setUnderline(doc.FontUnderline);
    f.setKerning(false);
    return f;
}

QImage LitImage(const QString& fichier)
{
    if (fichier.isEmpty() || !QFileInfo::exists(fichier))
        return {};
    QImageReader r(fichier);
    r.setAutoTransform(true);
    return r.read();
}

QRectF Rect(double g, double h, double d, double b)
{
    return QRectF(QPointF(g, h), QPointF(d, b));
}

QRectF RectCm(const PdfDocument& doc, double g, double h, double d, double b)
{
    return Rect(CmToPtX(doc, g), CmToPtY(doc, h), CmToPtX(doc, d), CmToPtY(doc, b));
}

QRectF TailleCm(const PdfDocument& doc, const QRectF& r)
{
    return QRectF(0, 0, PtToCmX(doc, r.width()), PtToCmY(doc, r.height()));
}

// A photograph is drawn as a small stand-in picture whose pixels mark it and carry its number; the
// writer stores it deflated, and the end of the document puts the photograph's JPEG in its place
// (the page draws an image object into its box whatever its pixel size). So the writer never deflates
// a large picture that would then be inflated again to become JPEG.
constexpr int kLargeurMarque = 16;
constexpr QRgb kMarque[12] = {0xFF13A5C7, 0xFFE2183B, 0xFF4BF10A, 0xFF9C2D66, 0xFF07B8E4, 0xFFF35A91,
                              0xFF2E7C05, 0xFFB1D340, 0xFF6A09FE, 0xFFC4E21B, 0xFF58300D, 0xFF0DA7B2};

QImage MarquePhoto(int numero)
{
    QImage marque(kLargeurMarque, 1, QImage::Format_RGB32);
    for (int i = 0; i < 12; ++i)
        marque.setPixel(i, 0, kMarque[i]);
    marque.setPixel(12, 0, qRgb((numero >> 16) & 0xFF, (numero >> 8) & 0xFF, numero & 0xFF));
    // never grey throughout, so the writer keeps it in RGB
    for (int i = 13; i < kLargeurMarque; ++i)
        marque.setPixel(i, 0, kMarque[i - 13]);
    return marque;
}

// The photograph's number from a stand-in's decoded RGB bytes; -1 when they are no stand-in's.
int NumeroMarque(const unsigned char* rgb, size_t taille)
{
    if (taille != size_t(kLargeurMarque) * 3)
        return -1;
    for (int i = 0; i < 12; ++i)
        if (rgb[3 * i] != qRed(kMarque[i]) || rgb[3 * i + 1] != qGreen(kMarque[i]) || rgb[3 * i + 2] != qBlue(kMarque[i]))
            return -1;
    return (rgb[36] << 16) | (rgb[37] << 8) | rgb[38];
}

// The stand-ins replaced by their photographs. An empty array when the file does not read or a
// stand-in is left without its photograph.
QByteArray PhotosEnPlace(const QByteArray& pdf, const QList<PdfDocument::PhotoJpeg>& photos)
{
    try {
        QPDF q;
        q.setSuppressWarnings(true);
        q.processMemoryFile("piece", pdf.constData(), static_cast<size_t>(pdf.size()));
        QList<bool> placees(photos.size(), false);
        for (QPDFObjectHandle o : q.getAllObjects()) {
            if (!o.isStream())
                continue;
            QPDFObjectHandle d = o.getDict();
            if (!d.getKey("/Subtype").isNameAndEquals("/Image") || !d.getKey("/ColorSpace").isNameAndEquals("/DeviceRGB") ||
                !d.getKey("/Width").isInteger() || d.getKey("/Width").getIntValueAsInt() != kLargeurMarque ||
                !d.getKey("/Height").isInteger() || d.getKey("/Height").getIntValueAsInt() != 1)
                continue;
            const std::shared_ptr<Buffer> brut = o.getStreamData(qpdf_dl_generalized);
            const int n = brut ? NumeroMarque(brut->getBuffer(), brut->getSize()) : -1;
            if (n < 0 || n >= photos.size())
                continue;
            const PdfDocument::PhotoJpeg& photo = photos[n];
            d.replaceKey("/Width", QPDFObjectHandle::newInteger(photo.Largeur));
            d.replaceKey("/Height", QPDFObjectHandle::newInteger(photo.Hauteur));
            o.replaceStreamData(std::string(photo.Jpeg.constData(), static_cast<size_t>(photo.Jpeg.size())),
                                QPDFObjectHandle::newName("/DCTDecode"), QPDFObjectHandle::newNull());
            placees[n] = true;
        }
        if (placees.contains(false))
            return {};
        QPDFWriter ecrivain(q);
        ecrivain.setOutputMemory();
        ecrivain.write();
        const std::shared_ptr<Buffer> sortie = ecrivain.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(sortie->getBuffer()), static_cast<qsizetype>(sortie->getSize()));
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

QStringList DossiersPoliceSysteme()
{
    return {QStringLiteral("/usr/share/fonts/truetype/liberation2/"),
            QStringLiteral("/usr/share/fonts/truetype/liberation/")};
}

bool EnregistrePoliceRapport(const QStringList& dossiers)
{
    static std::once_flag once;
    static bool ok = false;
    std::call_once(once, [&] {
        QStringList tous = dossiers;
        tous += DossiersPoliceSysteme();
        for (const QString& dossier : tous) {
            if (!QFileInfo::exists(QDir(dossier).filePath(QLatin1String(kFaces[0]))))
                continue;
            bool toutes = true;
            for (const char* face : kFaces)
                toutes = QFontDatabase::addApplicationFont(QDir(dossier).filePath(QLatin1String(face))) >= 0 && toutes;
            if (toutes)
                break;
        }
        ok = QFontDatabase::families().contains(QString::fromLatin1(PoliceRapport));
    });
    return ok;
}

// ---- Document ----------------------------------------------------------------------------------------

PdfDocument::PdfDocument() = default;

PdfDocument::~PdfDocument()
{
    if (FPainter) {
        FPainter->end();
        FPainter.reset();
    }
    FWriter.reset();
    FTampon.reset();
    if (FFichier)
        FFichier->cancelWriting();
}

bool PdfDocument::BeginDocument(const QString& pFichier)
{
    FErreur.clear();
    FNombrePages = 0;
    FFichier = std::make_unique<QSaveFile>(pFichier);
    if (!FFichier->open(QIODevice::WriteOnly)) {
        FErreur = QStringLiteral("%1: %2").arg(pFichier, FFichier->errorString());
        FFichier.reset();
        return false;
    }
    FTampon = std::make_unique<QBuffer>();
    FTampon->open(QIODevice::WriteOnly);
    FPhotos.clear();
    FWriter = std::make_unique<QPdfWriter>(FTampon.get());
    FWriter->setResolution(kResolution);
    FWriter->setCreator(QStringLiteral("Quilmo 3D"));
    QPageLayout layout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
    layout.setMode(QPageLayout::FullPageMode);
    FWriter->setPageLayout(layout);
    return true;
}

bool PdfDocument::EndDocument()
{
    if (!FFichier) {
        if (FErreur.isEmpty())
            FErreur = QStringLiteral("No document open");
        return false;
    }
    if (!FPainter) {
        // A document without page would be no PDF at all: give it the blank page it asked for.
        InitPageA4(*this, 1);
    }
    const bool peint = FPainter->isActive() && FPainter->end();
    FPainter.reset();
    FWriter.reset();
    if (!peint) {
        FErreur = QStringLiteral("%1: the page could not be drawn").arg(FFichier->fileName());
        FFichier->cancelWriting();
        FFichier.reset();
        return false;
    }
    QByteArray octets = FTampon->data();
    FTampon.reset();
    if (!FPhotos.isEmpty()) {
        octets = PhotosEnPlace(octets, FPhotos);
        FPhotos.clear();
        if (octets.isEmpty()) {
            FErreur = QStringLiteral("%1: the pictures could not be written").arg(FFichier->fileName());
            FFichier->cancelWriting();
            FFichier.reset();
            return false;
        }
    }
    const bool ok = FFichier->write(octets) == octets.size() && FFichier->commit();
    if (!ok)
        FErreur = QStringLiteral("%1: %2").arg(FFichier->fileName(), FFichier->errorString());
    FFichier.reset();
    return ok;
}

QImage PdfDocument::ImageFichier(const QString& pFichier)
{
    const auto it = FImages.constFind(pFichier);
    if (it != FImages.cend())
        return it.value();
    const QImage image = LitImage(pFichier);
    FImages.insert(pFichier, image);
    return image;
}

bool PdfDocument::IsOuvert() const
{
    return FPainter && FPainter->isActive();
}

double PdfDocument::LargeurPage() const
{
    return (FPaysage ? 29.7 : 21.0) / kCmParPouce * kResolution;
}

double PdfDocument::HauteurPage() const
{
    return (FPaysage ? 21.0 : 29.7) / kCmParPouce * kResolution;
}

double PdfDocument::UnitesParPoint() const
{
    return kResolution / 72.0;
}

// ---- Page and units -------------------------------------------------------------------------------

void InitPageA4(PdfDocument& doc, int orientation)
{
    if (!doc.FWriter)
        return;
    doc.FPaysage = orientation == 2;
    LargeurPageCm = doc.FPaysage ? 29.7 : 21.0;
    HauteurPageCm = doc.FPaysage ? 21.0 : 29.7;
    doc.FWriter->setPageOrientation(doc.FPaysage ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (!doc.FPainter) {
        doc.FPainter = std::make_unique<QPainter>();
        if (!doc.FPainter->begin(doc.FWriter.get()))
            return;
        doc.FPainter->setRenderHint(QPainter::Antialiasing, true);
    } else {
        doc.FWriter->newPage();
    }
    ++doc.FNombrePages;
}

double PageWidthCm(const PdfDocument& doc)
{
    return doc.IsPaysage() ? 29.7 : 21.0;
}

double PageHeightCm(const PdfDocument& doc)
{
    return doc.IsPaysage() ? 21.0 : 29.7;
}

double CmToPtX(const PdfDocument& doc, double x)
{
    return x / PageWidthCm(doc) * doc.LargeurPage();
}

double CmToPtY(const PdfDocument& doc, double y)
{
    return y / PageHeightCm(doc) * doc.HauteurPage();
}

double PtToCmX(const PdfDocument& doc, double x)
{
    return PageWidthCm(doc) * x / doc.LargeurPage();
}

double PtToCmY(const PdfDocument& doc, double y)
{
    return y / doc.HauteurPage() * PageHeightCm(doc);
}

// ---- Shapes ----------------------------------------------------------------------------------------

void DrawLine(PdfDocument& doc, QRgb couleur, int largeur, double x1, double y1, double x2, double y2, int genre)
{
    if (!doc.IsOuvert())
        return;
    QPainter& p = doc.Painter();
    p.setPen(Stylo(doc, couleur, largeur, genre == 1 ? Qt::SolidLine : Qt::DotLine));
    p.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void DrawLineCm(PdfDocument& doc, QRgb couleur, int largeur, double x1, double y1, double x2, double y2, int genre)
{
    DrawLine(doc, couleur, largeur, CmToPtX(doc, x1), CmToPtY(doc, y1), CmToPtX(doc, x2), CmToPtY(doc, y2), genre);
}

namespace {
void Forme(PdfDocument& doc, bool ellipse, QRgb remplissage, QRgb trait, const QRectF& r, double largeur)
{
    if (!doc.IsOuvert())
        return;
    QPainter& p = doc.Painter();
    p.setPen(Stylo(doc, trait, largeur, Qt::SolidLine));
    p.setBrush(remplissage == PdfCouleur::Aucune ? QBrush(Qt::NoBrush) : QBrush(Couleur(remplissage)));
    if (ellipse)
        p.drawEllipse(r);
    else
        p.drawRect(r);
    p.setBrush(Qt::NoBrush);
}
} // namespace

void DrawFilledShapeA(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                      int largeur)
{
    Forme(doc, true, remplissage, trait, Rect(g, h, d, b), largeur);
}

void DrawFilledShapeACm(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                        int largeur)
{
    Forme(doc, true, remplissage, trait, RectCm(doc, g, h, d, b), largeur);
}

void DrawFilledShapeB(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                      int largeur)
{
    Forme(doc, false, remplissage, trait, Rect(g, h, d, b), largeur);
}

void DrawFilledShapeBCm(PdfDocument& doc, QRgb remplissage, QRgb trait, double g, double h, double d, double b,
                        int largeur)
{
    Forme(doc, false, remplissage, trait, RectCm(doc, g, h, d, b), largeur);
}

void DrawStrokedRectangle(PdfDocument& doc, QRgb trait, double g, double h, double d, double b, double largeur)
{
    Forme(doc, false, PdfCouleur::Aucune, trait, Rect(g, h, d, b), largeur);
}

void DrawStrokedRectangleCm(PdfDocument& doc, QRgb trait, double g, double h, double d, double b, double largeur)
{
    Forme(doc, false, PdfCouleur::Aucune, trait, RectCm(doc, g, h, d, b), largeur);
}

// ---- Text ------------------------------------------------------------------------------------------

namespace {
TTemoinTexte& TemoinTexte()
{
    static TTemoinTexte temoin;
    return temoin;
}
} // namespace

void SetTemoinTexte(TTemoinTexte temoin)
{
    TemoinTexte() = std::move(temoin);
}

QRectF DrawTextBox(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d, double b)
{
    if (IsCodeAlignement(alignement))
        doc.Alignement = alignement;
    if (!doc.IsOuvert())
        return {};
    QPainter& p = doc.Painter();
    QFont police = Police(doc);
    QRectF boite = Rect(g, h, d, b);
    double decalage = 0;
    int options = static_cast<int>(AlignementQt(doc.Alignement) | Qt::AlignTop | Qt::TextWordWrap);
    // A box of one line keeps its text on that line: a label longer than its box is drawn smaller
    // rather than wrapped into a second line that the box would cut.
    const QFontMetricsF fm(police, p.device());
    if (boite.height() < 2.0 * fm.height() && !texte.contains(u'\n')) {
        // Its one line is never cut by a box lower than the line.
        options |= Qt::TextDontClip;
        const double largeur = fm.horizontalAdvance(texte);
        if (largeur > boite.width() && boite.width() > 0) {
            // Never below 5 points: a text that would need less runs out of its box instead, to the
            // right, so that it never crosses a frame drawn on the box's left.
            const double taille = doc.FontSize * boite.width() / largeur * 0.98;
            police.setPointSizeF(std::max(std::min(5.0, doc.FontSize), taille));
            options &= ~Qt::TextWordWrap;
            if (taille < 5.0)
                options = (options & ~static_cast<int>(Qt::AlignHorizontal_Mask)) | Qt::AlignLeft;
            // on the baseline of the size asked for, as the texts beside it
            decalage = fm.ascent() - QFontMetricsF(police, p.device()).ascent();
            boite.translate(0, decalage);
        }
    } else if (boite.width() > 0) {
        // A box of several lines wraps between words, but a word wider than the box would be cut on
        // both sides ("Kennzeichen" read "ennzeiche"): the text is drawn smaller so that it holds.
        static const QRegularExpression blancs(QStringLiteral("\\s+"));
        double plusLarge = 0;
        for (const QString& mot : texte.split(blancs, Qt::SkipEmptyParts))
            plusLarge = std::max(plusLarge, fm.horizontalAdvance(mot));
        if (plusLarge > boite.width()) {
            const double taille = doc.FontSize * boite.width() / plusLarge * 0.98;
            police.setPointSizeF(std::max(std::min(5.0, doc.FontSize), taille));
        }
    }
    if (TemoinTexte())
        TemoinTexte()(texte, doc.FontSize, police.pointSizeF());
    p.setFont(police);
    p.setPen(doc.FontColor == PdfCouleur::Aucune ? QPen(Qt::NoPen) : QPen(Couleur(doc.FontColor)));
    QRectF trace;
    p.drawText(boite, options, texte, &trace);
    if (texte.isEmpty())
        trace = QRectF(boite.topLeft(), QSizeF(0, 0));
    // from the top of the box asked for, so that the next line placed below clears the smaller text
    trace.setTop(trace.top() - decalage);
    return trace;
}

namespace {
QRectF TexteCm(PdfDocument& doc, int taille, QRgb couleur, bool gras, bool italique, double g, double h, double d,
               double b, const QString& texte, int alignement)
{
    doc.FontSize = taille;
    doc.FontColor = couleur;
    doc.FontBold = gras;
    doc.FontItalic = italique;
    return TailleCm(doc, DrawTextBox(doc, texte, alignement, CmToPtX(doc, g), CmToPtY(doc, h), CmToPtX(doc, d),
                                     CmToPtY(doc, b)));
}
} // namespace

QRectF DrawTextBoxCm(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d, double b,
                     const QString& texte, int alignement)
{
    return TexteCm(doc, taille, couleur, gras, false, g, h, d, b, texte, alignement);
}

QRectF DrawTextBoxCmItalic(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d,
                           double b, const QString& texte, int alignement)
{
    return TexteCm(doc, taille, couleur, gras, true, g, h, d, b, texte, alignement);
}

namespace {

// A name set smaller than this, or than half its size, is no longer read at a glance.
constexpr double kPlancherNom = 8.0;
constexpr double kPasNom = 0.5;

// A name as its box shows it: the font, its lines and their spacing (device units).
struct NomPlace
{
    QFont police;
    QStringList lignes;
    double interligne = 0;
    double hauteurLigne = 0;
    double ascent = 0;
};

// The beginning of t that `lignes` lines of `largeur` can show, with room to spare: no character but a
// mark or one of no width is narrower than a twentieth of the line's height. Not cut inside a
// character the reader sees as one; *coupe tells whether anything was left out.
QString DebutVisible(const QString& t, const QFontMetricsF& fm, double largeur, int lignes, bool* coupe)
{
    const double plusEtroit = std::max(fm.height() / 20, 1e-6);
    const double place = lignes * (largeur / plusEtroit + 2);
    *coupe = place < double(t.size());
    if (!*coupe)
        return t;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, t);
    graphemes.setPosition(qsizetype(place));
    if (!graphemes.isAtBoundary())
        graphemes.toPreviousBoundary();
    return t.left(std::max<qsizetype>(graphemes.position(), 0));
}

// Where the first lines of t start, at most `max` + 1 of them, then t's length. Wrapped between words,
// and inside a word wider than the line only `partout`; without it such a word makes the line wider
// than `largeur`, and *deborde tells it.
QList<qsizetype> DebutsDeLignes(const QString& t, const QFont& police, const QPaintDevice* device, double largeur,
                                int max, bool partout, bool* deborde)
{
    QTextLayout tl(t, police, device);
    QTextOption o;
    o.setWrapMode(partout ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::WordWrap);
    tl.setTextOption(o);
    QList<qsizetype> debuts;
    *deborde = false;
    tl.beginLayout();
    while (debuts.size() <= max) {
        QTextLine l = tl.createLine();
        if (!l.isValid())
            break;
        l.setLineWidth(largeur);
        *deborde = *deborde || l.naturalTextWidth() > largeur;
        debuts << l.textStart();
    }
    tl.endLayout();
    debuts << t.size();
    return debuts;
}

// The last line of a name that goes on past it: cut where it leaves room for the ellipsis.
QString AvecPoints(const QString& reste, const QFontMetricsF& fm, double largeur)
{
    static const QString points = QStringLiteral("\u2026");
    QString e = fm.elidedText(reste, Qt::ElideRight, largeur);
    if (e.endsWith(points))
        return e;
    e = fm.elidedText(reste, Qt::ElideRight, std::max(0.0, largeur - fm.horizontalAdvance(points)));
    return e.endsWith(points) ? e : e + points;
}

// At the largest size at which the name holds whole on the lines of its box: wrapped between words
// first, for a word cut across two lines reads worse than a smaller one; then also inside a word
// wider than the line; else at the smallest size, cut.
NomPlace PlaceNom(const PdfDocument& doc, const QPaintDevice* device, const QString& texte, double largeur,
                  double hauteur)
{
    QString t = texte;
    // A control character has no place in a line (and one of them splits what elidedText reads).
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control)
            c = u' ';
    t = t.simplified();
    const double demandee = doc.FontSize;
    const double plancher = std::min(demandee, std::max(kPlancherNom, demandee / 2));
    NomPlace r;
    r.police = Police(doc);
    for (const bool partout : {false, true}) {
        for (double taille = demandee;; taille = std::max(plancher, taille - kPasNom)) {
            r.police.setPointSizeF(taille);
            const QFontMetricsF fm(r.police, device);
            r.interligne = fm.lineSpacing();
            r.hauteurLigne = fm.height();
            r.ascent = fm.ascent();
            const int tient = 1 + std::max(0, int((hauteur - fm.height()) / fm.lineSpacing()));
            bool coupe = false;
            const QString debut = DebutVisible(t, fm, largeur, tient, &coupe);
            bool deborde = false;
            const QList<qsizetype> debuts = DebutsDeLignes(debut, r.police, device, largeur, tient, partout, &deborde);
            const int lignes = int(debuts.size()) - 1;
            const bool entier = !coupe && !deborde && lignes <= tient;
            if (!entier && (taille > plancher || !partout)) {
                if (taille > plancher)
                    continue;
                break;
            }
            r.lignes.clear();
            const int montrees = std::min(lignes, tient);
            for (int i = 0; i < montrees; ++i) {
                const bool derniere = i + 1 == montrees && !entier;
                QString ligne = derniere ? debut.mid(debuts[i]) : debut.mid(debuts[i], debuts[i + 1] - debuts[i]);
                while (!ligne.isEmpty() && ligne.back().isSpace())
                    ligne.chop(1);
                r.lignes << (derniere ? AvecPoints(ligne, fm, largeur) : ligne);
            }
            return r;
        }
    }
    return r;
}

} // namespace

QRectF DrawNomBoxCm(PdfDocument& doc, int taille, QRgb couleur, bool gras, double g, double h, double d, double b,
                    const QString& texte, int alignement)
{
    doc.FontSize = taille;
    doc.FontColor = couleur;
    doc.FontBold = gras;
    doc.FontItalic = false;
    if (IsCodeAlignement(alignement))
        doc.Alignement = alignement;
    if (!doc.IsOuvert())
        return {};
    QPainter& p = doc.Painter();
    const QRectF boite = RectCm(doc, g, h, d, b);
    const NomPlace np = PlaceNom(doc, p.device(), texte, boite.width(), boite.height());
    if (TemoinTexte())
        TemoinTexte()(np.lignes.join(u'\n'), doc.FontSize, np.police.pointSizeF());
    // One line smaller than asked stands on the baseline of the size asked, as the texts beside it.
    const double decalage =
        np.lignes.size() == 1 ? QFontMetricsF(Police(doc), p.device()).ascent() - np.ascent : 0.0;
    p.setFont(np.police);
    p.setPen(doc.FontColor == PdfCouleur::Aucune ? QPen(Qt::NoPen) : QPen(Couleur(doc.FontColor)));
    const int options = static_cast<int>(AlignementQt(doc.Alignement) | Qt::AlignTop | Qt::TextSingleLine);
    double largeur = 0;
    for (qsizetype i = 0; i < np.lignes.size(); ++i) {
        const QRectF ligne(boite.left(), boite.top() + decalage + double(i) * np.interligne, boite.width(),
                           np.hauteurLigne);
        QRectF trace;
        p.drawText(ligne, options | Qt::TextDontClip, np.lignes[i], &trace);
        largeur = std::max(largeur, trace.width());
    }
    const double hauteur = np.lignes.isEmpty()
                               ? 0.0
                               : decalage + double(np.lignes.size() - 1) * np.interligne + np.hauteurLigne;
    return TailleCm(doc, QRectF(0, 0, largeur, hauteur));
}

double HauteurNomCm(PdfDocument& doc, int taille, bool gras, double g, double h, double d, double b,
                    const QString& texte)
{
    if (!doc.IsOuvert())
        return 0;
    const double tailleAvant = doc.FontSize;
    const bool grasAvant = doc.FontBold;
    const bool italiqueAvant = doc.FontItalic;
    doc.FontSize = taille;
    doc.FontBold = gras;
    doc.FontItalic = false;
    const QRectF boite = RectCm(doc, g, h, d, b);
    const NomPlace np = PlaceNom(doc, doc.Painter().device(), texte, boite.width(), boite.height());
    const double decalage =
        np.lignes.size() == 1 ? QFontMetricsF(Police(doc), doc.Painter().device()).ascent() - np.ascent : 0.0;
    doc.FontSize = tailleAvant;
    doc.FontBold = grasAvant;
    doc.FontItalic = italiqueAvant;
    if (np.lignes.isEmpty())
        return 0;
    return PtToCmY(doc, decalage + double(np.lignes.size() - 1) * np.interligne + np.hauteurLigne);
}

double HauteurLignesCm(PdfDocument& doc, int taille, bool gras, int lignes)
{
    if (!doc.IsOuvert() || lignes <= 0)
        return 0;
    QFont police = Police(doc);
    police.setPointSizeF(taille);
    police.setBold(gras);
    police.setItalic(false);
    const QFontMetricsF fm(police, doc.Painter().device());
    return PtToCmY(doc, double(lignes - 1) * fm.lineSpacing() + fm.height());
}

double LargeurTexteCm(PdfDocument& doc, int taille, bool gras, const QString& texte)
{
    if (!doc.IsOuvert())
        return 0;
    QFont police = Police(doc);
    police.setPointSizeF(taille);
    police.setBold(gras);
    police.setItalic(false);
    return PtToCmX(doc, QFontMetricsF(police, doc.Painter().device()).horizontalAdvance(texte));
}

QString HtmlVersQt(const QString& html)
{
    static const QHash<QString, QString> couleurs = {
        {QStringLiteral("gcblack"), QStringLiteral("#000000")},  {QStringLiteral("gcwhite"), QStringLiteral("#ffffff")},
        {QStringLiteral("gcgray"), QStringLiteral("#808080")},   {QStringLiteral("gcgrey"), QStringLiteral("#808080")},
        {QStringLiteral("gcsilver"), QStringLiteral("#c0c0c0")}, {QStringLiteral("gcred"), QStringLiteral("#ff0000")},
        {QStringLiteral("gcgreen"), QStringLiteral("#008000")},  {QStringLiteral("gcblue"), QStringLiteral("#0000ff")},
        {QStringLiteral("gcnavy"), QStringLiteral("#000080")},   {QStringLiteral("gcdarkgray"), QStringLiteral("#a9a9a9")},
        {QStringLiteral("gcorange"), QStringLiteral("#ffa500")},
    };
    static const QRegularExpression tag(QStringLiteral("<font\\b([^>]*)>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression attr(QStringLiteral("(\\w+)\\s*=\\s*\"([^\"]*)\""));
    static const QRegularExpression fin(QStringLiteral("</font\\s*>"), QRegularExpression::CaseInsensitiveOption);
    QString sortie;
    qsizetype pos = 0;
    auto it = tag.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        sortie += html.mid(pos, m.capturedStart() - pos);
        QStringList style;
        auto ia = attr.globalMatch(m.captured(1));
        while (ia.hasNext()) {
            const auto a = ia.next();
            const QString nom = a.captured(1).toLower();
            const QString valeur = a.captured(2).trimmed();
            if (nom == QLatin1String("size")) {
                bool ok = false;
                const double pt = valeur.toDouble(&ok);
                if (ok && pt > 0)
                    style << QStringLiteral("font-size:%1pt").arg(pt);
            } else if (nom == QLatin1String("color")) {
                const QString cle = valeur.toLower();
                if (couleurs.contains(cle))
                    style << QStringLiteral("color:%1").arg(couleurs.value(cle));
                else if (cle.startsWith(QLatin1String("gc")))
                    style << QStringLiteral("color:#000000");
                else if (QColor::isValidColorName(valeur))
                    style << QStringLiteral("color:%1").arg(valeur);
            } else if (nom == QLatin1String("face")) {
                style << QStringLiteral("font-family:'%1'").arg(FamilleEffective(valeur));
            }
        }
        sortie += QStringLiteral("<span style=\"%1\">").arg(style.join(u';'));
        pos = m.capturedEnd();
    }
    sortie += html.mid(pos);
    sortie.replace(fin, QStringLiteral("</span>"));
    return sortie;
}

namespace {

// A laid-out text taller than its box keeps the lines the box holds (one at least), the last one ending
// with an ellipsis where it leaves room for it, never inside a character.
void CoupeAuxLignes(QTextDocument& td, double largeur, double hauteur)
{
    // What the box can show comes from the text's beginning, with room to spare: lines of 5 points at
    // the least, no character but a mark narrower than a twentieth of their height. The rest of a text
    // of a million characters is left out before it is laid out.
    QFont petite = td.defaultFont();
    petite.setPointSizeF(5);
    const double ligne = QFontMetricsF(petite, td.documentLayout()->paintDevice()).height();
    const double visible = (hauteur / ligne + 1) * (largeur / (ligne / 20) + 2);
    const bool tronque = visible < double(td.characterCount() - 1);
    if (tronque) {
        // never inside a character the reader sees as one
        const QString texte = td.toPlainText();
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texte);
        graphemes.setPosition(qsizetype(visible));
        if (!graphemes.isAtBoundary())
            graphemes.toPreviousBoundary();
        QTextCursor reste(&td);
        reste.setPosition(int(std::max<qsizetype>(graphemes.position(), 0)));
        reste.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
        reste.removeSelectedText();
    }
    if (!tronque && td.documentLayout()->documentSize().height() <= hauteur)
        return;
    // A box of one line shows as much as that line holds: a word wider than the box, sent whole to the
    // next line, would leave nothing of itself before the ellipsis.
    const QTextBlock premier = td.begin();
    if (premier.isValid() && premier.layout() && premier.layout()->lineCount() > 0 &&
        2 * premier.layout()->lineAt(0).height() > hauteur) {
        QTextOption option = td.defaultTextOption();
        option.setWrapMode(QTextOption::WrapAnywhere);
        td.setDefaultTextOption(option);
        td.documentLayout()->documentSize();
    }
    qsizetype fin = -1;
    QTextLine derniere;
    QTextBlock blocDernier;
    for (QTextBlock bloc = td.begin(); bloc.isValid(); bloc = bloc.next()) {
        const QTextLayout* tl = bloc.layout();
        if (!tl)
            continue;
        const double y0 = td.documentLayout()->blockBoundingRect(bloc).top();
        for (int i = 0; i < tl->lineCount(); ++i) {
            const QTextLine l = tl->lineAt(i);
            if (fin >= 0 && y0 + l.y() + l.height() > hauteur)
                break;
            fin = l.textStart() + l.textLength();
            derniere = l;
            blocDernier = bloc;
        }
    }
    if (fin < 0 || !derniere.isValid())
        return;
    static const QString points = QStringLiteral("\u2026");
    const QString texteBloc = blocDernier.text();
    QTextCursor curseur(&td);
    curseur.setPosition(blocDernier.position() + int(derniere.textStart()));
    const QFontMetricsF fm(curseur.charFormat().font(), td.documentLayout()->paintDevice());
    const double place = largeur - fm.horizontalAdvance(points);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, texteBloc);
    // back to a character's start that leaves room for the ellipsis, then before the spaces
    while (fin > derniere.textStart() && derniere.cursorToX(int(fin)) > place) {
        graphemes.setPosition(fin);
        fin = graphemes.toPreviousBoundary();
        if (fin < 0)
            fin = derniere.textStart();
    }
    while (fin > derniere.textStart() && texteBloc.at(fin - 1).isSpace())
        --fin;
    curseur.setPosition(blocDernier.position() + int(fin));
    curseur.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    curseur.removeSelectedText();
    curseur.insertText(points);
}

} // namespace

QRectF DrawHtmlTextBox(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d,
                       double b)
{
    if (IsCodeAlignement(alignement))
        doc.Alignement = alignement;
    doc.FontName = QString::fromLatin1(PoliceRapportDemandee);
    doc.FontSize = 10;
    const QRectF boite = Rect(g, h, d, b);
    if (!doc.IsOuvert())
        return {};
    QPainter& p = doc.Painter();
    QTextDocument td;
    td.documentLayout()->setPaintDevice(p.device());
    QFont f(FamilleEffective(doc.FontName));
    f.setPointSizeF(10);
    td.setDefaultFont(f);
    td.setDocumentMargin(0);
    QTextOption option = td.defaultTextOption();
    option.setAlignment(AlignementQt(doc.Alignement));
    // A word wider than the box goes on over the next line rather than past the box.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    td.setDefaultTextOption(option);
    td.setTextWidth(boite.width());
    td.setHtml(HtmlVersQt(texte));
    CoupeAuxLignes(td, boite.width(), boite.height());
    if (TemoinTexte())
        TemoinTexte()(td.toPlainText(), 10, 10);
    p.save();
    p.translate(boite.topLeft());
    td.drawContents(&p, QRectF(0, 0, boite.width(), boite.height()));
    p.restore();
    const QSizeF taille = td.documentLayout()->documentSize();
    return QRectF(boite.topLeft(), QSizeF(std::min(taille.width(), boite.width()), taille.height()));
}

QRectF DrawHtmlTextBoxCm(PdfDocument& doc, const QString& texte, int alignement, double g, double h, double d,
                         double b)
{
    return TailleCm(doc, DrawHtmlTextBox(doc, texte, alignement, CmToPtX(doc, g), CmToPtY(doc, h), CmToPtX(doc, d),
                                         CmToPtY(doc, b)));
}

// ---- Pictures ----------------------------------------------------------------------------------------

namespace {
bool ImageAjustee(PdfDocument& doc, const QImage& image, const QRectF& boite)
{
    if (!doc.IsOuvert() || image.isNull() || boite.width() <= 0 || boite.height() <= 0)
        return false;
    const double echelle = std::min(boite.width() / image.width(), boite.height() / image.height());
    const QSizeF taille(image.width() * echelle, image.height() * echelle);
    const QRectF cible(boite.center().x() - taille.width() / 2, boite.center().y() - taille.height() / 2,
                       taille.width(), taille.height());
    doc.Painter().drawImage(cible, image);
    return true;
}

bool ImageEtiree(PdfDocument& doc, const QImage& image, const QRectF& boite)
{
    if (!doc.IsOuvert() || image.isNull() || boite.width() <= 0 || boite.height() <= 0)
        return false;
    doc.Painter().drawImage(boite, image);
    return true;
}
} // namespace

bool DrawImageFile(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b)
{
    return ImageAjustee(doc, doc.ImageFichier(fichier), Rect(g, h, d, b));
}

bool DrawImageFileCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b)
{
    return ImageAjustee(doc, doc.ImageFichier(fichier), RectCm(doc, g, h, d, b));
}

bool DrawImageFileNoFill(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b)
{
    return ImageEtiree(doc, doc.ImageFichier(fichier), Rect(g, h, d, b));
}

bool DrawImageFileNoFillCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b)
{
    return ImageEtiree(doc, doc.ImageFichier(fichier), RectCm(doc, g, h, d, b));
}

QSize TaillePhoto(const QSize& taille, double largeurCm, double hauteurCm, bool etiree)
{
    if (taille.isEmpty() || largeurCm <= 0 || hauteurCm <= 0)
        return {};
    QSizeF boite(largeurCm / kCmParPouce * PhotoDpi, hauteurCm / kCmParPouce * PhotoDpi);
    if (!etiree)
        boite = QSizeF(taille).scaled(boite, Qt::KeepAspectRatio);
    return QSize(std::max(1, std::min(taille.width(), int(std::ceil(boite.width())))),
                 std::max(1, std::min(taille.height(), int(std::ceil(boite.height())))));
}

bool DessinePhoto(PdfDocument& doc, const QImage& source, const QRectF& boite, bool etiree)
{
    if (!doc.IsOuvert() || source.isNull() || boite.width() <= 0 || boite.height() <= 0)
        return false;
    const double cmParUnite = kCmParPouce / kResolution;
    const QSize taille = TaillePhoto(source.size(), boite.width() * cmParUnite, boite.height() * cmParUnite, etiree);
    QImage image = taille == source.size() ? source
                                           : source.scaled(taille, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // Opaque on white: the writer then stores no mask, and JPEG has none.
    if (image.hasAlphaChannel()) {
        QImage fond(image.size(), QImage::Format_RGB32);
        fond.fill(Qt::white);
        QPainter p(&fond);
        p.drawImage(0, 0, image);
        p.end();
        image = fond;
    } else {
        image = image.convertToFormat(QImage::Format_RGB32);
    }
    QRectF cible = boite;
    if (!etiree) {
        const QSizeF t = QSizeF(image.size()).scaled(boite.size(), Qt::KeepAspectRatio);
        cible = QRectF(boite.center().x() - t.width() / 2, boite.center().y() - t.height() / 2, t.width(), t.height());
    }
    QByteArray jpeg;
    QBuffer tampon(&jpeg);
    tampon.open(QIODevice::WriteOnly);
    const bool photo = image.save(&tampon, "JPG", PhotoQualite) &&
                       jpeg.size() < qint64(image.width()) * image.height() * 3;
    QPainter& p = doc.Painter();
    p.save();
    p.setRenderHint(QPainter::LosslessImageRendering, true);
    if (photo) {
        // its stand-in now, the photograph itself when the document ends
        p.drawImage(cible, MarquePhoto(int(doc.FPhotos.size())));
        doc.FPhotos.push_back({jpeg, image.width(), image.height()});
    } else {
        // a picture JPEG would not make smaller stays as it is
        p.drawImage(cible, image);
    }
    p.restore();
    return true;
}

bool DrawPhotoFileCm(PdfDocument& doc, const QString& fichier, double g, double h, double d, double b, bool etiree)
{
    return DessinePhoto(doc, doc.ImageFichier(fichier), RectCm(doc, g, h, d, b), etiree);
}

bool DrawBitmapScaled(PdfDocument& doc, const QImage& image, double g, double h, double d, double b, double ratio)
{
    const double marge = (d - g) * ratio;
    return ImageAjustee(doc, image, Rect(g + marge, h + marge, d - marge, b - marge));
}
