// The 3D pictures of the report's pages: drawn with their proportions, at the resolution the page
// needs and stored as JPEG; the pictures that every page repeats are stored once in the report.
#include "RapportFixture.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "platform/PdfCm.h"
#include "platform/PdfMerge.h"
#include "reports/ReportDrivers.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QProcess>
#include <QRandomGenerator>

#include <gtest/gtest.h>

namespace {

struct ImagePdf
{
    int page, largeur, hauteur, ppiX, ppiY, objet;
    QString codage;
};

QList<ImagePdf> ImagesPdf(const QString& fichier)
{
    QProcess p;
    p.start("pdfimages", {"-list", fichier});
    p.waitForFinished(30000);
    QList<ImagePdf> liste;
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString& l : lignes.mid(2)) {
        const QStringList c = l.simplified().split(u' ');
        if (c.size() < 14 || c[2] != QLatin1String("image"))
            continue;
        liste << ImagePdf{c[0].toInt(), c[3].toInt(), c[4].toInt(), c[12].toInt(), c[13].toInt(), c[10].toInt(), c[8]};
    }
    return liste;
}

// A picture like a rendered room (shades and grain), saved as the report saves its pictures.
QString Rendu(const QString& chemin, QSize taille)
{
    QImage image(taille, QImage::Format_ARGB32);
    QRandomGenerator g(7);
    for (int y = 0; y < taille.height(); ++y)
        for (int x = 0; x < taille.width(); ++x) {
            const int n = int(g.bounded(24));
            image.setPixel(x, y, qRgb(120 + x * 100 / taille.width() + n, 140 + n, 200 - y * 120 / taille.height()));
        }
    EXPECT_TRUE(image.save(chemin, "BMP"));
    return chemin;
}

// The 3D pictures of a file: the ones over 600 x 300 pixels (the page's other pictures are smaller).
QList<ImagePdf> Photos(const QString& fichier)
{
    QList<ImagePdf> photos;
    for (const ImagePdf& i : ImagesPdf(fichier))
        if (i.largeur > 600 && i.hauteur > 300)
            photos << i;
    return photos;
}

} // namespace

TEST(PhotosRapport, TheRoomPictureKeepsItsProportionsAndIsStoredAsAPhotograph)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& classe = *projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    // A picture of other proportions than its box, larger than the page needs.
    const QString image = Rendu(env.home.Path() + "numeros.bmp", QSize(1400, 800));
    int compteur = 1;
    const TResultatSection r = PrintLocalTms(env.DossierPieces(), classe, compteur, image);
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    const QList<ImagePdf> photos = Photos(r.NomFichier);
    ASSERT_EQ(photos.size(), 1);
    const ImagePdf& p = photos.first();
    EXPECT_EQ(p.codage, QStringLiteral("jpeg"));
    EXPECT_NEAR(p.ppiX, p.ppiY, 1) << "stretched";
    EXPECT_LE(p.ppiX, PhotoDpi + 1);
    EXPECT_NEAR(double(p.largeur) / p.hauteur, 1400.0 / 800.0, 0.01);
}

TEST(PhotosRapport, ThePicturePagesStoreTheirViewsAsPhotographsAtThePagesResolution)
{
    RapportEnv env(1);
    auto projet = env.ProjetDemo();
    TLocal& classe = *projet->ListeBatiments().Items(0)->ListeLocaux().Items(0);
    const QString hiver = Rendu(env.home.Path() + "hiver.bmp", QSize(1520, 800));
    const QString ete = Rendu(env.home.Path() + "ete.bmp", QSize(1436, 800));
    const TScreenshot a{"Vue", 2, hiver};
    const TScreenshot b{"Vue", 1, ete};
    int compteur = 3;
    const TResultatSection r = PrintScreenshotsTMS(env.DossierPieces(), classe, compteur, {&a, &b});
    ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
    const QList<ImagePdf> photos = Photos(r.NomFichier);
    ASSERT_EQ(photos.size(), 2);
    for (const ImagePdf& p : photos) {
        EXPECT_EQ(p.codage, QStringLiteral("jpeg"));
        EXPECT_NEAR(p.ppiX, p.ppiY, 1) << p.largeur << "x" << p.hauteur;
        EXPECT_LE(p.ppiX, PhotoDpi + 1);
    }
    // Two views of 1.2 million pixels weigh less than 250 kB as photographs.
    EXPECT_LT(QFileInfo(r.NomFichier).size(), 250 * 1024);
}

TEST(PhotosRapport, TheHeaderAndTheLogoOfEveryPageAreStoredOnceInTheReport)
{
    RapportEnv env(2);
    auto projet = env.ProjetDemo();
    QStringList pieces;
    int compteur = 1;
    for (TLocal* l : projet->ListeBatiments().Items(0)->ListeLocaux()) {
        const TResultatSection r = PrintLocalTms(env.DossierPieces(), *l, compteur, QString());
        ASSERT_TRUE(r.Ok()) << r.Erreur.toStdString();
        pieces << r.NomFichier;
        ++compteur;
    }
    ASSERT_GE(pieces.size(), 2);
    const QString rapport = env.home.Path() + "rapport.pdf";
    ASSERT_TRUE(FusionnePdf(pieces, rapport, true).ok);
    const QList<ImagePdf> images = ImagesPdf(rapport);
    QMap<QString, QSet<int>> objets; // picture size -> objects storing it
    QSet<int> pages;
    for (const ImagePdf& i : images) {
        objets[QStringLiteral("%1x%2").arg(i.largeur).arg(i.hauteur)].insert(i.objet);
        pages.insert(i.page);
    }
    EXPECT_EQ(pages.size(), pieces.size());
    for (auto it = objets.cbegin(); it != objets.cend(); ++it)
        EXPECT_EQ(it.value().size(), 1) << it.key().toStdString() << " stored " << it.value().size() << " times";
}

// A photograph is stored as the JPEG of its picture at the page's size and quality, nothing else
// of it left in the file (its stand-in included), and the page draws it into its box; a picture that
// JPEG would not make smaller is stored as it is.
TEST(PhotosRapport, APhotographIsStoredAsTheJpegOfItsPictureInItsBox)
{
    RapportEnv env(1);
    // smaller than the page needs, so stored at its own pixels
    const QString vue = Rendu(env.home.Path() + "vue.bmp", QSize(600, 320));
    QImage minuscule(4, 4, QImage::Format_RGB32);
    minuscule.fill(qRgb(200, 30, 90));
    ASSERT_TRUE(minuscule.save(env.home.Path() + "minuscule.bmp", "BMP"));
    const QString fichier = env.home.Path() + "photos.pdf";
    {
        PdfDocument doc;
        ASSERT_TRUE(doc.BeginDocument(fichier)) << doc.Erreur().toStdString();
        InitPageA4(doc, 1);
        ASSERT_TRUE(DrawPhotoFileCm(doc, vue, 1, 2, 20, 12, false));
        ASSERT_TRUE(DrawPhotoFileCm(doc, env.home.Path() + "minuscule.bmp", 1, 14, 3, 16, false));
        InitPageA4(doc, 1);
        ASSERT_TRUE(DrawPhotoFileCm(doc, vue, 1, 2, 20, 12, true));
        ASSERT_TRUE(doc.EndDocument()) << doc.Erreur().toStdString();
    }
    const QList<ImagePdf> images = ImagesPdf(fichier);
    ASSERT_EQ(images.size(), 3);
    QByteArray attendu;
    QBuffer tampon(&attendu);
    tampon.open(QIODevice::WriteOnly);
    ASSERT_TRUE(QImage(vue).convertToFormat(QImage::Format_RGB32).save(&tampon, "JPG", PhotoQualite));
    const QString dossier = env.home.Path() + "extraites";
    QDir().mkpath(dossier);
    QProcess p;
    p.start("pdfimages", {"-all", fichier, dossier + "/img"});
    ASSERT_TRUE(p.waitForFinished(30000));
    for (const int i : {0, 2}) {
        EXPECT_EQ(images[i].codage, QStringLiteral("jpeg"));
        EXPECT_EQ(QSize(images[i].largeur, images[i].hauteur), QSize(600, 320));
        QFile f(dossier + QStringLiteral("/img-%1.jpg").arg(i, 3, 10, QLatin1Char('0')));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        EXPECT_TRUE(f.readAll() == attendu) << i;
    }
    EXPECT_EQ(images[1].codage, QStringLiteral("image"));
    EXPECT_EQ(QSize(images[1].largeur, images[1].hauteur), QSize(4, 4));
    // the fitted box keeps the picture's proportions: 19 cm wide, 19 x 320 / 600 high, at 80 ppi
    EXPECT_NEAR(images[0].ppiX, 600 / (19 / 2.54), 1);
    EXPECT_NEAR(images[0].ppiY, images[0].ppiX, 1);
    // stretched over 19 x 10 cm
    EXPECT_NEAR(images[2].ppiY, 320 / (10 / 2.54), 1);
}
