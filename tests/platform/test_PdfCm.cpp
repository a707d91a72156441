// The centimetre drawing layer: page sizes, text that stays text in its place, the report font with
// its special characters, pictures at their own size, the small HTML, and files that cannot be written.

#include "common/TestEnv.h"
#include "common/TexteRepete.h"
#include "platform/PdfCm.h"
#include "platform/TempFileNamer.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRawFont>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// Runs a command-line tool and returns what it prints, waiting at most 30 seconds. A tool that
// cannot start gives an empty text, so the caller fails on its own match rather than here.
QString Sortie(const QString& programme, const QStringList& args)
{
    QProcess p;
    p.start(programme, args);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Box of the first word equal to `mot`, in cm from the top-left corner.
QRectF Boite(const QString& fichier, const QString& mot)
{
    // The final dash sends the result to standard output, where each word comes with its box in
    // points.
    const QString html = Sortie("pdftotext", {"-bbox", fichier, "-"});
    static const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    auto it = re.globalMatch(html);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(5) == mot) {
            // 72 points make 2.54 cm, so a word at 56.7 points is at 2.0 cm.
            const double k = 2.54 / 72;
            return QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                          QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k));
        }
    }
    // No match gives a null rectangle; a caller that needs the word present can test isNull().
    return {};
}

// A started document in its own temporary folder. Tests draw on doc, then must call EndDocument()
// before an outside tool reads fichier.
struct Document
{
    // Declared first because fichier is built from its path. Members are destroyed in reverse
    // order, so doc goes before the folder does.
    TempHome home;
    QString fichier = home.Path() + "page.pdf";
    PdfDocument doc;
    Document()
    {
        EnregistrePoliceRapport({});
        // A fatal assertion cannot be used in a constructor, so a failed start is only recorded
        // and the test body still runs.
        EXPECT_TRUE(doc.BeginDocument(fichier));
    }
};

} // namespace

TEST(PdfCm, PageSizeByOrientation)
{
    // Only orientation 2 gives landscape; the other codes, -1 and 5 included, fall back to
    // portrait.
    const struct
    {
        int orientation;
        double largeur, hauteur;
    } cas[] = {{1, 21, 29.7}, {0, 21, 29.7}, {5, 21, 29.7}, {-1, 21, 29.7}, {2, 29.7, 21}};
    for (const auto& c : cas) {
        Document d;
        InitPageA4(d.doc, c.orientation);
        EXPECT_DOUBLE_EQ(PageWidthCm(d.doc), c.largeur);
        EXPECT_DOUBLE_EQ(PageHeightCm(d.doc), c.hauteur);
        // This value is read without naming a document, so it has to follow the latest InitPageA4
        // call: the last row moves it from 21 to 29.7.
        EXPECT_DOUBLE_EQ(LargeurPageCm, c.largeur);
        EXPECT_DOUBLE_EQ(PtToCmX(d.doc, CmToPtX(d.doc, 7.5)), 7.5);
        // One centimetre is the same number of points on both axes, so shapes are not stretched.
        EXPECT_NEAR(CmToPtX(d.doc, 1.0), CmToPtY(d.doc, 1.0), 1e-9);
        ASSERT_TRUE(d.doc.EndDocument());
        const QString info = Sortie("pdfinfo", {d.fichier});
        static const QRegularExpression re("Page size:\\s+([\\d.]+) x ([\\d.]+) pts");
        const auto m = re.match(info);
        ASSERT_TRUE(m.hasMatch()) << info.toStdString();
        // The margin absorbs rounding of the page size to points: a width of 595 points reads as
        // 20.99 cm instead of 21.
        EXPECT_NEAR(m.captured(1).toDouble() * 2.54 / 72, c.largeur, 0.02) << c.orientation;
        EXPECT_NEAR(m.captured(2).toDouble() * 2.54 / 72, c.hauteur, 0.02) << c.orientation;
    }
}

TEST(PdfCm, TextStaysTextWhereItWasPut)
{
    Document d;
    InitPageA4(d.doc, 1);
    const QRectF taille = DrawTextBoxCm(d.doc, 12, PdfCouleur::Noir, false, 2, 3, 19, 4, "Gauche", AlignGauche);
    DrawTextBoxCm(d.doc, 12, PdfCouleur::Noir, true, 2, 5, 19, 6, "Droite", AlignDroite);
    DrawTextBoxCm(d.doc, 12, PdfCouleur::Noir, false, 2, 7, 19, 8, "Centre", AlignCentre);
    // an unknown code keeps the alignment in force (centred)
    DrawTextBoxCm(d.doc, 12, PdfCouleur::Noir, false, 2, 9, 19, 10, "Garde", 0);
    DrawTextBoxCmItalic(d.doc, 12, PdfCouleur::Noir, false, 2, 11, 19, 12, "Penche", 4);
    ASSERT_TRUE(d.doc.EndDocument());
    // The returned rectangle gives the size of the text, not its place on the page: its left is 0
    // although the box starts at 2 cm.
    EXPECT_NEAR(taille.left(), 0, 1e-9);
    // One line at 12 points takes 12 × 1.15 = 13.8 points, about 0.487 cm.
    EXPECT_NEAR(taille.height(), 12 * 1.15 * 2.54 / 72, 0.05);
    const QRectF g = Boite(d.fichier, "Gauche");
    EXPECT_NEAR(g.left(), 2.0, 0.05);
    EXPECT_NEAR(g.top(), 3.0, 0.15);
    EXPECT_NEAR(g.width(), taille.width(), 0.1);
    EXPECT_NEAR(Boite(d.fichier, "Droite").right(), 19.0, 0.05);
    // The box runs from 2 to 19 cm, so its middle is 21 / 2 = 10.5. The next two texts follow a
    // centred one and must have the same middle.
    EXPECT_NEAR(Boite(d.fichier, "Centre").center().x(), 10.5, 0.05);
    EXPECT_NEAR(Boite(d.fichier, "Garde").center().x(), 10.5, 0.05);
    EXPECT_NEAR(Boite(d.fichier, "Penche").center().x(), 10.5, 0.05);
}

TEST(PdfCm, ReportFontHoldsTheSpecialCharactersAndIsEmbedded)
{
    ASSERT_TRUE(EnregistrePoliceRapport({}));
    const QString speciaux = QString::fromUtf8("≤³²°’œ");
    for (const char* face : {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}) {
        QString chemin;
        // The search goes through all the folders, so the last one holding the file wins.
        for (const QString& dossier : DossiersPoliceSysteme())
            if (QFileInfo::exists(dossier + face))
                chemin = dossier + face;
        ASSERT_FALSE(chemin.isEmpty()) << face;
        // Loading the font file directly tests the glyphs of that file alone, with no other font
        // filling the gaps.
        const QRawFont police(chemin, 10);
        for (QChar c : speciaux)
            EXPECT_TRUE(police.supportsCharacter(c)) << face << " U+" << std::hex << static_cast<int>(c.unicode());
    }
    Document d;
    InitPageA4(d.doc, 1);
    // Arial is asked for, yet the finished file must list LiberationSans, so the name has to be
    // mapped to the report font.
    d.doc.FontName = "Arial";
    DrawTextBoxCm(d.doc, 10, PdfCouleur::Noir, false, 1, 1, 20, 2, QString::fromUtf8("Vr ≤ 0,2 m³/h 3 m² 20 °C d’œuvre"),
                  AlignGauche);
    ASSERT_TRUE(d.doc.EndDocument());
    EXPECT_TRUE(Sortie("pdftotext", {d.fichier, "-"}).contains(QString::fromUtf8("Vr ≤ 0,2 m³/h 3 m² 20 °C d’œuvre")));
    const QString polices = Sortie("pdffonts", {d.fichier});
    EXPECT_TRUE(polices.contains("LiberationSans")) << polices.toStdString();
    // every font embedded: the column "emb" of each font line says yes
    int lignes = 0;
    // The first two lines of the listing are the column titles and their underline.
    for (const QString& l : polices.split(u'\n').mid(2))
        if (!l.trimmed().isEmpty()) {
            ++lignes;
            // The three yes/no columns are embedded, subset and unicode, followed by the object
            // number. Matching all of them in a row ties the required yes to the first.
            EXPECT_TRUE(l.contains(QRegularExpression("\\s(yes)\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))) << l.toStdString();
        }
    // Without this, an empty font list would pass, since the loop would have checked nothing.
    EXPECT_GE(lignes, 1);
}

TEST(PdfCm, PicturesAtTheirOwnPixelSize)
{
    Document d;
    QImage carre(37, 37, QImage::Format_RGB32);
    carre.fill(Qt::red);
    const QString image = d.home.Path() + "carre.png";
    carre.save(image);
    InitPageA4(d.doc, 1);
    // The box is 10 cm by 2 cm while the picture is square, so drawing it cannot leave both sides
    // matching the box without distortion.
    EXPECT_TRUE(DrawImageFileCm(d.doc, image, 1, 1, 11, 3));
    EXPECT_TRUE(DrawImageFileNoFillCm(d.doc, image, 1, 4, 11, 6));
    EXPECT_FALSE(DrawImageFileCm(d.doc, d.home.Path() + "absente.png", 1, 7, 11, 9));
    // An empty image is refused with false, just like a missing file.
    EXPECT_FALSE(DrawBitmapScaled(d.doc, QImage(), 0, 0, 100, 100, 0.1));
    ASSERT_TRUE(d.doc.EndDocument());
    const QString liste = Sortie("pdfimages", {"-list", d.fichier});
    // The two successful draws must each appear with 37 by 37 pixels; a picture resampled to its
    // box before storage would be listed with another size.
    EXPECT_EQ(liste.count(QRegularExpression("image\\s+37\\s+37")), 2) << liste.toStdString();
}

TEST(PdfCm, SmallHtmlMapsSizesAndColourNames)
{
    // Attributes keep their order in the style: the third row has colour before size in both
    // texts. An unknown gc name becomes black, a # colour passes unchanged, and text without tags
    // is left alone.
    const struct
    {
        const char* entree;
        const char* attendu;
    } cas[] = {
        {"<font size=\"7\" color=\"gcBlack\">x</font>", "<span style=\"font-size:7pt;color:#000000\">x</span>"},
        {"<b><font color=\"gcGray\">y</font></b>", "<b><span style=\"color:#808080\">y</span></b>"},
        {"<font color=\"gcUnknown\" size=\"12\">z</font>", "<span style=\"color:#000000;font-size:12pt\">z</span>"},
        {"<font color=\"#112233\">w</font>", "<span style=\"color:#112233\">w</span>"},
        {"plain", "plain"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(HtmlVersQt(c.entree), c.attendu) << c.entree;

    Document d;
    InitPageA4(d.doc, 1);
    const QRectF r = DrawHtmlTextBoxCm(d.doc, "<b><font size=\"7\" color=\"gcBlack\">Titre : </font></b>suite", AlignGauche,
                                       3, 4, 20, 6);
    ASSERT_TRUE(d.doc.EndDocument());
    EXPECT_GT(r.width(), 0.5);
    // The space after the colon is inside the bold part, so finding the whole phrase shows that it
    // survives the change of style.
    EXPECT_TRUE(Sortie("pdftotext", {d.fichier, "-"}).contains("Titre : suite"));
    EXPECT_NEAR(Boite(d.fichier, "Titre").left(), 3.0, 0.05);
}

TEST(PdfCm, AFileThatCannotBeWrittenSaysWhy)
{
    TempHome home;
    PdfDocument doc;
    // The parent folders do not exist, so the start fails. EndDocument() must then return false as
    // well, rather than report a file that was never made.
    EXPECT_FALSE(doc.BeginDocument(home.Path() + "absent/dossier/page.pdf"));
    EXPECT_FALSE(doc.Erreur().isEmpty());
    EXPECT_FALSE(doc.EndDocument());
    // a document never started still ends without a crash and writes one blank page
    PdfDocument vide;
    ASSERT_TRUE(vide.BeginDocument(home.Path() + "vide.pdf"));
    EXPECT_TRUE(vide.EndDocument());
    EXPECT_TRUE(Sortie("pdfinfo", {home.Path() + "vide.pdf"}).contains(QRegularExpression("Pages:\\s+1\\n")));
}

TEST(TempFileNamer, NamesOfOneMillisecondNeverCollide)
{
    // The instant is fixed, so the thousand calls below differ in nothing but what the function
    // adds itself.
    const QDateTime instant = QDateTime::fromString("12.12.2026 14:06:25.123", "dd.MM.yyyy hh:mm:ss.zzz");
    QSet<QString> noms;
    for (int i = 0; i < 1000; ++i)
        noms.insert(HorodatageUnique(instant));
    // A set drops duplicates, so a single repeated name would bring the size below 1000.
    EXPECT_EQ(noms.size(), 1000);
    const QString un = HorodatageUnique(instant);
    // Day, month, year, hour, minute, second and millisecond run together without separators; the
    // part that varies comes after the underscore.
    EXPECT_TRUE(un.startsWith("12122026140625123_")) << un.toStdString();
    EXPECT_FALSE(un.contains(u',') || un.contains(u'.'));
}

namespace {

// Dark pixels of the page rendered at 200 dpi within the band y1..y2 (cm), x1..x2 (cm).
int Encre(const QString& fichier, double x1, double y1, double x2, double y2)
{
    // The picture is written beside the PDF, and -singlefile makes its name exactly rendu.png,
    // with no page number added.
    const QString base = QFileInfo(fichier).absolutePath() + "/rendu";
    QProcess::execute("pdftoppm", {"-png", "-r", "200", "-f", "1", "-l", "1", "-singlefile", fichier, base});
    const QImage image(base + ".png");
    EXPECT_FALSE(image.isNull());
    // About 78.74 pixels per centimetre: a band starting at 5 cm begins at pixel column 393.
    const double k = 200 / 2.54;
    int n = 0;
    // Both loops also stop at the edge of the image, so a band that reaches past the page cannot
    // read outside it.
    for (int y = static_cast<int>(y1 * k); y < static_cast<int>(y2 * k) && y < image.height(); ++y)
        for (int x = static_cast<int>(x1 * k); x < static_cast<int>(x2 * k) && x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

} // namespace

TEST(PdfCm, OneLineTextIsNeverCutByItsBoxNorRunsLeftOfIt)
{
    // A box lower than its line keeps the whole line; a text too long even at the smallest size
    // starts at the box's left edge, whatever its alignment, so it never crosses a frame on its left.
    struct Cas
    {
        int alignement;
        double haut, bas;
        QString texte;
    };
    // A line of 10 points is about 0.41 cm high, so the boxes of 0.3 cm are lower than their text.
    // The long label has only 1.5 cm of width.
    const Cas cas[] = {
        {AlignGauche, 6.2, 6.5, "0,150"},
        {AlignDroite, 6.2, 6.5, "0,150"},
        {AlignDroite, 6.2, 6.8, "Une etiquette bien trop longue pour sa boite"},
        {AlignCentre, 6.2, 6.8, "Une etiquette bien trop longue pour sa boite"},
    };
    for (const Cas& c : cas) {
        Document d;
        InitPageA4(d.doc, 1);
        DrawTextBoxCm(d.doc, 10, PdfCouleur::Noir, false, 5, c.haut, 6.5, c.bas, c.texte, c.alignement);
        ASSERT_TRUE(d.doc.EndDocument());
        // Boite compares single words, so the first word stands for the whole label and shows
        // where the line starts.
        const QString premier = c.texte.section(' ', 0, 0);
        const QRectF b = Boite(d.fichier, premier);
        ASSERT_FALSE(b.isNull()) << c.texte.toStdString();
        EXPECT_GE(b.left(), 5.0 - 0.02) << c.texte.toStdString() << " align " << c.alignement;
        // The whole height of the page is scanned left of the box. Stopping at 4.98 cm keeps
        // letter edges that touch 5 cm out of the count.
        EXPECT_EQ(Encre(d.fichier, 0, 0, 4.98, 29.7), 0) << c.texte.toStdString();
        // the tail of the comma, below the box, is drawn
        if (c.texte == "0,150") {
            EXPECT_GT(Encre(d.fichier, 5, c.bas + 0.03, 6.5, c.bas + 0.2), 0) << c.alignement;
        }
    }
}

TEST(PdfCm, AShrunkTextReportsTheHeightItTakesFromItsBoxTop)
{
    // The next line is placed at the box top plus the height returned: it must clear the text drawn
    // smaller on the baseline of the size asked for.
    Document d;
    InitPageA4(d.doc, 1);
    const QRectF court = DrawTextBoxCm(d.doc, 14, PdfCouleur::Noir, true, 2, 3, 19, 3.6, "Court", AlignGauche);
    // The box is only 4 cm wide, too narrow for this text at 14 points, which forces the smaller
    // size.
    const QRectF long_ = DrawTextBoxCm(d.doc, 14, PdfCouleur::Noir, true, 2, 5, 6, 5.6,
                                       "Diffuseur plafonnier grande hauteur", AlignGauche);
    ASSERT_TRUE(d.doc.EndDocument());
    EXPECT_GE(3 + court.height(), Boite(d.fichier, "Court").bottom() - 0.01);
    const QRectF mot = Boite(d.fichier, "Diffuseur");
    ASSERT_FALSE(mot.isNull());
    // Proves that the shrinking took place; otherwise the next check would say nothing about the
    // case it is meant for.
    EXPECT_LT(mot.height(), Boite(d.fichier, "Court").height() - 0.05); // drawn smaller
    // The box starts at 5 cm, so 5 plus the returned height must reach the bottom of the word. A
    // height taken from the smaller size alone could fall short, since the baseline stays that of
    // 14 points.
    EXPECT_GE(5 + long_.height(), mot.bottom() - 0.01);
}

namespace {

// Every word of the file with its box, in cm.
QList<std::pair<QString, QRectF>> Mots(const QString& fichier)
{
    // Reads the same listing as Boite but keeps every word, repeated ones included, so a caller
    // can check the whole page and not just the first match.
    const QString html = Sortie("pdftotext", {"-bbox", fichier, "-"});
    static const QRegularExpression re(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>");
    QList<std::pair<QString, QRectF>> mots;
    const double k = 2.54 / 72;
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        mots.append({m.captured(5), QRectF(QPointF(m.captured(1).toDouble() * k, m.captured(2).toDouble() * k),
                                           QPointF(m.captured(3).toDouble() * k, m.captured(4).toDouble() * k))});
    }
    // The list is empty if the tool printed nothing. A loop over it would then check nothing,
    // which is why the name test first asserts that words were found.
    return mots;
}

} // namespace

TEST(PdfCm, ANameStaysInItsBoxWrappedThenCutNeverShrunkPastReading)
{
    // The cover's project name (one line of 25 points in 1.5 cm), a room's name beside its label (one
    // line of 14 points) and a value of the cover (10 points in 0.55 cm).
    struct Boite
    {
        int taille;
        double g, h, d, b;
        int alignement;
    };
    const Boite boites[] = {{25, 1, 10.5, 20, 12.0, AlignCentre},
                            {14, 6.0, 3.1, 20, 3.9, AlignGauche},
                            {10, 10.5, 4.15, 20, 4.7, AlignCentre}};
    const QString mots96 = QString::fromUtf8("Rehabilitación integral del Hospital Universitario La Paz, edificio "
                                             "norte, fase 2, climatización");
    // Guards the length the case labels quote; it counts UTF-16 units, so an accented letter
    // written as one character counts once.
    ASSERT_EQ(mots96.size(), 96);
    enum Attendu
    {
        Entier,     // whole, at the size asked
        Coupe,      // cut with an ellipsis
        Quelconque, // whole or cut, as the box holds it
    };
    const struct
    {
        const char* quoi;
        QString nom;
        Attendu attendu;
    } noms[] = {
        {"short", QStringLiteral("Salle 12"), Entier},
        {"60 in one word", Repete(QString::fromUtf8("Zentralklimaanlagenüberprüfung"), 60), Quelconque},
        {"96 of words", mots96, Quelconque},
        {"16,000 of words", Repete(mots96, 16000, QStringLiteral(" ")), Coupe},
        // é written as e and its accent: two code units the reader sees as one letter
        {"16,000 in one word", Repete(QStringLiteral("Re\u0301habilitation"), 15 * 1000), Coupe},
        {"1,000,000 of words", Repete(mots96, 1000000, QStringLiteral(" ")), Coupe},
    };
    for (const Boite& bo : boites) {
        // The smallest size allowed is half the size asked for, but never under 8 points: 25 gives
        // 12.5, while 14 and 10 both give 8.
        const double plancher = std::max(8.0, bo.taille / 2.0);
        for (const auto& n : noms) {
            const std::string cas = std::string(n.quoi) + " at " + std::to_string(bo.taille) + " pt";
            Document d;
            InitPageA4(d.doc, 1);
            QStringList traces;
            double tracee = 0;
            // The callback receives the text as drawn and the size used. It holds references to
            // these local variables, so it must be removed before they go out of scope.
            SetTemoinTexte([&](const QString& t, double, double tr) {
                traces << t;
                tracee = tr;
            });
            const QRectF r = DrawNomBoxCm(d.doc, bo.taille, PdfCouleur::Noir, true, bo.g, bo.h, bo.d, bo.b, n.nom,
                                          bo.alignement);
            SetTemoinTexte({});
            ASSERT_TRUE(d.doc.EndDocument()) << cas;
            // Even a wrapped name is reported as one text, its lines separated by line feeds.
            ASSERT_EQ(traces.size(), 1) << cas;
            const QStringList lignes = traces.first().split(u'\n');
            // An ellipsis as the last character is the sign that the name was cut.
            const bool coupe = traces.first().endsWith(QChar(0x2026));
            // What the lines show, read on: the name's beginning (its spaces aside, lost where lines break).
            QString montre = lignes.join(QString()).remove(u' ');
            if (coupe)
                montre.chop(1);
            // Spaces are removed from both sides, since a line break may take the place of one.
            // What remains can be compared letter by letter.
            const QString nom = n.nom.simplified().remove(u' ');
            EXPECT_TRUE(nom.startsWith(montre)) << cas << ": " << montre.left(100).toStdString();
            // The ellipsis and the length must agree: a name shown short without an ellipsis
            // fails, and so does an ellipsis on a complete name.
            EXPECT_EQ(!coupe, montre.size() == nom.size()) << cas;
            // never a letter parted from its accent, at a line's end or at the ellipsis
            EXPECT_FALSE(montre.size() < nom.size() && nom.at(montre.size()).isMark()) << cas;
            for (const QString& l : lignes)
                EXPECT_FALSE(!l.isEmpty() && l.front().isMark()) << cas;
            // readable
            EXPECT_GE(tracee, plancher) << cas;
            switch (n.attendu) {
            case Entier:
                EXPECT_EQ(traces.first(), n.nom) << cas;
                EXPECT_EQ(tracee, bo.taille) << cas;
                break;
            case Coupe:
                EXPECT_TRUE(coupe) << cas;
                break;
            case Quelconque:
                break;
            }
            if (coupe) {
                // The order is to shrink first and cut last, so an ellipsis at a larger size means
                // letters were dropped too early.
                EXPECT_EQ(tracee, plancher) << cas << ": cut only at the smallest size";
            }
            // on the page, inside its box, no lower than the height returned
            const auto mots = Mots(d.fichier);
            ASSERT_FALSE(mots.isEmpty()) << cas;
            for (const auto& [mot, b] : mots) {
                EXPECT_GE(b.left(), bo.g - 0.02) << cas << " " << mot.toStdString();
                EXPECT_LE(b.right(), bo.d + 0.02) << cas << " " << mot.toStdString();
                EXPECT_GE(b.top(), bo.h - 0.05) << cas << " " << mot.toStdString();
                // Words are held to the returned height here and that height to the box below;
                // together the two checks keep the text inside the box.
                EXPECT_LE(b.bottom(), bo.h + r.height() + 0.05) << cas << " " << mot.toStdString();
            }
            EXPECT_LE(r.height(), bo.b - bo.h + 0.01) << cas;
        }
    }
}

TEST(PdfCm, AnHtmlTextTallerThanItsBoxKeepsTheLinesTheBoxHoldsThenAnEllipsis)
{
    // The caption of a room's picture: "View:" in grey and the room's name in bold, one line of 0.6 cm.
    const QString mot = Repete(QStringLiteral("Re\u0301habilitation"), 15 * 1000);
    const QString mots = Repete(QStringLiteral("Salle de classe du premier etage "), 16000);
    // bas is the height of the box, added to its top at 3 cm: 0.6 leaves room for one line and 1.4
    // for three.
    const struct
    {
        const char* quoi;
        QString nom;
        double bas;
        bool coupe;
    } cas[] = {
        {"short", QStringLiteral("Salle 12"), 0.6, false},
        {"words on one line", mots, 0.6, true},
        {"one word on one line", mot, 0.6, true},
        {"words on three lines", mots, 1.4, true},
        {"1,000,000 of words on one line", Repete(QStringLiteral("Salle de classe du premier etage "), 1000000), 0.6, true},
    };
    for (const auto& c : cas) {
        Document d;
        InitPageA4(d.doc, 1);
        QStringList traces;
        SetTemoinTexte([&](const QString& t, double, double) { traces << t; });
        // Escaping the name keeps characters such as < or & from being read as markup, so the text
        // drawn can be compared with the name itself.
        DrawHtmlTextBoxCm(d.doc, "<font color=\"gcGray\">View:</font> <b>" + c.nom.toHtmlEscaped() + "</b>", AlignGauche,
                          1, 3, 17, 3 + c.bas);
        // The callback refers to traces, which lives only for this turn of the loop, so it is
        // removed here.
        SetTemoinTexte({});
        ASSERT_TRUE(d.doc.EndDocument()) << c.quoi;
        ASSERT_EQ(traces.size(), 1) << c.quoi;
        const QString& t = traces.first();
        EXPECT_EQ(t.endsWith(QChar(0x2026)), c.coupe) << c.quoi;
        // Both styles arrive as one plain text, with the label and its space ahead of the name.
        EXPECT_TRUE(t.startsWith("View: " + c.nom.left(4))) << c.quoi << ": " << t.left(40).toStdString();
        if (c.coupe) {
            // Skips the six characters of "View: ", drops the ellipsis and turns line breaks into
            // single spaces, so that text wrapped on three lines still matches the start of the
            // name.
            const QString montre = t.mid(6).chopped(1).simplified();
            EXPECT_TRUE(c.nom.startsWith(montre)) << c.quoi;
            // The name was cut, so it has a next character at this index; it must not be an accent
            // belonging to the last letter shown.
            EXPECT_FALSE(c.nom.at(montre.size()).isMark()) << c.quoi;
        }
        for (const auto& [m, b] : Mots(d.fichier)) {
            EXPECT_GE(b.left(), 1 - 0.02) << c.quoi << " " << m.toStdString();
            EXPECT_LE(b.right(), 17 + 0.02) << c.quoi << " " << m.toStdString();
            // The height returned is not used here: words are checked directly against the bottom
            // of the box, 3.6 cm for one line and 4.4 cm for three.
            EXPECT_LE(b.bottom(), 3 + c.bas + 0.05) << c.quoi << " " << m.toStdString();
        }
    }
}
