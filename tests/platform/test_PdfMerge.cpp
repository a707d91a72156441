// Merging PDF files: order, missing and damaged sources, deletion only after a verified write, files
// that must never be deleted, and a destination that cannot be written.

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "common/FichesHostiles.h"
#include "common/StatusProcessus.h"
#include "common/TestEnv.h"
#include "platform/PdfCm.h"
#include "platform/LectureFiche.h"
#include "platform/PdfMerge.h"
#include "platform/WatchedChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryFile>

#include <utility>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFJob.hh>
#include <qpdf/QPDFLogger.hh>
#include <qpdf/QPDFWriter.hh>

#include <functional>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include <malloc.h>
#include <unistd.h>

namespace {

QString Texte(const QString& fichier, int page)
{
    QProcess p;
    p.start("pdftotext", {"-f", QString::number(page), "-l", QString::number(page), fichier, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// A file of `pages` pages whose texts are "<nom> page <n>".
QString Piece(const QString& dossier, const QString& nom, int pages)
{
    const QString fichier = dossier + nom + ".pdf";
    PdfDocument doc;
    EXPECT_TRUE(doc.BeginDocument(fichier));
    for (int i = 1; i <= pages; ++i) {
        InitPageA4(doc, 1);
        DrawTextBoxCm(doc, 12, PdfCouleur::Noir, false, 2, 2, 19, 3, QStringLiteral("%1 page %2").arg(nom).arg(i),
                      AlignGauche);
    }
    EXPECT_TRUE(doc.EndDocument());
    return fichier;
}

} // namespace

TEST(PdfMerge, ThreePiecesInListOrder)
{
    TempHome home;
    const QString a = Piece(home.Path(), "alpha", 1);
    const QString b = Piece(home.Path(), "beta", 2);
    const QString c = Piece(home.Path(), "gamma", 3);
    const QString dest = home.Path() + "rapport.pdf";
    const PdfMergeResultat r = FusionnePdf({c, a, b}, dest, false);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.pages, 6);
    EXPECT_EQ(NombrePagesPdf(dest), 6);
    const QStringList attendu{"gamma page 1", "gamma page 2", "gamma page 3", "alpha page 1", "beta page 1", "beta page 2"};
    for (int p = 0; p < 6; ++p)
        EXPECT_EQ(Texte(dest, p + 1), attendu[p]);
    for (const QString& s : {a, b, c})
        EXPECT_TRUE(QFileInfo::exists(s)); // kept without deletion asked
    EXPECT_FALSE(QFileInfo::exists(dest + ".part"));
}

TEST(PdfMerge, MissingSourcesAreSkippedAndMergedSourcesDeleted)
{
    TempHome home;
    const QString a = Piece(home.Path(), "un", 1);
    const QString c = Piece(home.Path(), "trois", 1);
    const QString absent = home.Path() + "deux.pdf";
    const QString dest = home.Path() + "fusion.pdf";
    const PdfMergeResultat r = FusionnePdf({a, absent, c}, dest, true);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.absents, QStringList{absent});
    EXPECT_EQ(Texte(dest, 1), "un page 1");
    EXPECT_EQ(Texte(dest, 2), "trois page 1");
    EXPECT_FALSE(QFileInfo::exists(a));
    EXPECT_FALSE(QFileInfo::exists(c));
    EXPECT_TRUE(QFileInfo::exists(dest));
}

TEST(PdfMerge, ProtectedFilesAreNeverDeleted)
{
    TempHome home;
    QDir().mkpath(home.Path() + "Pdf");
    const QString fiche = Piece(home.Path() + "Pdf/", "fiche", 1);
    const QString piece = Piece(home.Path(), "piece", 1);
    const PdfMergeResultat r = FusionnePdf({piece, fiche}, home.Path() + "out.pdf", true, {home.Path() + "Pdf/"});
    ASSERT_TRUE(r.ok);
    EXPECT_TRUE(QFileInfo::exists(fiche));
    EXPECT_FALSE(QFileInfo::exists(piece));
}

TEST(PdfMerge, FailuresWriteNothingAndKeepTheSources)
{
    TempHome home;
    const QString bon = Piece(home.Path(), "bon", 1);
    const QString abime = home.Path() + "abime.pdf";
    {
        QFile f(abime);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ngarbage");
    }
    const QString tronque = home.Path() + "tronque.pdf";
    {
        QFile src(bon);
        ASSERT_TRUE(src.open(QIODevice::ReadOnly));
        QFile f(tronque);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(src.readAll().left(200));
    }
    const QString boucle = home.Path() + "boucle.pdf";
    ASSERT_TRUE(fiches_hostiles::EcritFicheObjets(boucle, 1, true, true));
    const struct
    {
        const char* nom;
        QStringList sources;
        QString destination;
    } cas[] = {
        {"damaged source", {bon, abime}, home.Path() + "d1.pdf"},
        {"truncated source", {tronque, bon}, home.Path() + "d2.pdf"},
        {"nothing to merge", {home.Path() + "aucun.pdf"}, home.Path() + "d3.pdf"},
        {"empty list", {}, home.Path() + "d4.pdf"},
        {"folder that does not exist", {bon}, home.Path() + "absent/d5.pdf"},
        {"a page tree that loops", {bon, boucle}, home.Path() + "d6.pdf"},
    };
    for (const auto& c : cas) {
        const PdfMergeResultat r = FusionnePdf(c.sources, c.destination, true);
        EXPECT_FALSE(r.ok) << c.nom;
        EXPECT_FALSE(r.erreur.isEmpty()) << c.nom;
        EXPECT_FALSE(QFileInfo::exists(c.destination)) << c.nom;
        EXPECT_TRUE(QFileInfo::exists(bon)) << c.nom;
    }
}

// Data sheets are files the program does not make: one that does not read, or whose objects would take
// the sheets of the report past their allowance, is left out whole and named, and the others are merged.
// A missing sheet is skipped without a name. With no sheet left, nothing is written and the merge succeeds.
TEST(PdfMerge, DataSheetsThatDoNotReadOrCostTooMuchAreLeftOutAndNamed)
{
    using fiches_hostiles::EcritFicheObjets;
    TempHome home;
    const QString dossier = home.Path();
    const QString un = Piece(dossier, "un", 1);
    const QString deux = Piece(dossier, "deux", 2);
    auto fiche = [&](const char* nom, int objets, bool atteints, bool boucle = false) {
        const QString f = dossier + nom + ".pdf";
        EXPECT_TRUE(EcritFicheObjets(f, objets, atteints, boucle)) << nom;
        return f;
    };
    const QString boucle = fiche("boucle", 1, true, true);
    const QString abimee = dossier + "abimee.pdf";
    {
        QFile f(abimee);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\ngarbage");
    }
    // the allowance of the test: 1,000 objects
    const QString lourde = fiche("lourde", 1500, true);       // its pages reach 1,500 objects
    const QString inutile = fiche("inutile", 1500, false);    // 1,500 objects that nothing names
    const QString menteuse = dossier + "menteuse.pdf";         // the same, its trailer saying 5
    ASSERT_TRUE(EcritFicheObjets(menteuse, 1500, false, false, true));
    // two sheets of 300 fonts, each costing about 600 (a font, and its four values a quarter each):
    // the second passes the allowance
    const QString moitie1 = fiche("moitie1", 300, true);
    const QString moitie2 = fiche("moitie2", 300, true);
    const QString absente = dossier + "absente.pdf";
    const struct
    {
        const char* nom;
        QStringList sources;
        int pages;
        QStringList ecartees;
    } cas[] = {
        {"a page tree that loops", {un, boucle, deux}, 3, {boucle}},
        {"a file that is no PDF", {abimee, deux}, 2, {abimee}},
        {"pages that reach too many objects", {lourde, un}, 1, {lourde}},
        {"too many objects, reached or not", {inutile, un}, 1, {inutile}},
        {"too many objects, whatever the trailer says", {menteuse, un}, 1, {menteuse}},
        {"two sheets, the second past what is left", {moitie1, moitie2, un}, 2, {moitie2}},
        {"a missing sheet is skipped unnamed", {absente, un}, 1, {}},
        {"every sheet left out", {boucle, lourde}, 0, {boucle, lourde}},
        {"every sheet missing", {absente}, 0, {}},
    };
    for (const auto& c : cas) {
        const QString dest = dossier + "fiches.pdf";
        QFile::remove(dest);
        const PdfMergeResultat r = FusionnePdf(c.sources, dest, false, {}, {}, SaveFileLink::Follow, 1000, dossier);
        ASSERT_TRUE(r.ok) << c.nom << ": " << r.erreur.toStdString();
        EXPECT_EQ(r.pages, c.pages) << c.nom;
        EXPECT_EQ(r.ecartees, c.ecartees) << c.nom;
        EXPECT_EQ(NombrePagesPdf(dest), c.pages > 0 ? c.pages : -1) << c.nom;
        for (const QString& s : c.sources)
            EXPECT_EQ(QFileInfo::exists(s), s != absente) << c.nom; // sheets are never deleted
    }
    // The program's own pieces are not sheets: one that does not read fails the merge, and no
    // allowance holds them.
    EXPECT_FALSE(FusionnePdf({un, boucle}, dossier + "rapport.pdf", false).ok);
    EXPECT_EQ(FusionnePdf({lourde, un}, dossier + "rapport.pdf", false).pages, 2);
}

TEST(PdfMerge, OneFileGivesACopyAndAnOlderDestinationIsReplaced)
{
    TempHome home;
    const QString seul = Piece(home.Path(), "seul", 2);
    const QString dest = home.Path() + "copie.pdf";
    Piece(home.Path(), "copie", 5);
    const PdfMergeResultat r = FusionnePdf({seul}, dest, false);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(NombrePagesPdf(dest), 2);
    EXPECT_EQ(Texte(dest, 2), "seul page 2");
}

// Whatever lies at the name a merge once wrote beside the report ("<report>.part"), a link to
// another file or a file of the user's, stays as it was: the merge writes under a name of its own,
// made afresh, and leaves nothing else in the folder.
TEST(PdfMerge, NothingAtAFixedNameBesideTheReportIsFollowedOrReplaced)
{
    TempHome home;
    const QString seul = Piece(home.Path(), "seul", 2);
    const QString victime = home.Path() + "victime.txt";
    struct Cas
    {
        const char* nom;
        bool lien;
    };
    for (const Cas& c : {Cas{"link to another file", true}, Cas{"the user's own file", false}}) {
        QFile::remove(victime);
        {
            QFile f(victime);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("the user's words");
        }
        const QString dest = home.Path() + "rapport.pdf";
        const QString part = dest + ".part";
        QFile::remove(part);
        if (c.lien) {
            ASSERT_TRUE(QFile::link(victime, part));
        } else {
            QFile f(part);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("mine");
        }
        const QStringList avant = QDir(home.Path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        const PdfMergeResultat r = FusionnePdf({seul}, dest, false);
        ASSERT_TRUE(r.ok) << c.nom << ": " << r.erreur.toStdString();
        EXPECT_EQ(NombrePagesPdf(dest), 2) << c.nom;
        QFile v(victime);
        ASSERT_TRUE(v.open(QIODevice::ReadOnly));
        EXPECT_EQ(v.readAll(), QByteArray("the user's words")) << c.nom;
        EXPECT_EQ(QFileInfo(part).isSymLink(), c.lien) << c.nom;
        if (!c.lien) {
            QFile p(part);
            ASSERT_TRUE(p.open(QIODevice::ReadOnly));
            EXPECT_EQ(p.readAll(), QByteArray("mine")) << c.nom;
        }
        QStringList apres = QDir(home.Path()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
        QStringList attendu = avant;
        if (!attendu.contains("rapport.pdf"))
            attendu << "rapport.pdf";
        attendu.sort();
        EXPECT_EQ(apres.join(' ').toStdString(), attendu.join(' ').toStdString()) << c.nom;
        QFile::remove(dest);
    }
}

// A report name of 255 bytes, the longest a file may have, is written like any other.
TEST(PdfMerge, TheLongestValidNameIsWritten)
{
    TempHome home;
    const QString seul = Piece(home.Path(), "seul", 1);
    for (const QString& nom : {QString(251, QChar('r')) + ".pdf",
                               QString(125, QChar(0xE9)) + "r.pdf"}) { // 250 bytes of 'é' in UTF-8
        ASSERT_EQ(QFile::encodeName(nom).size(), 255);
        const QString dest = home.Path() + nom;
        const PdfMergeResultat r = FusionnePdf({seul}, dest, false);
        ASSERT_TRUE(r.ok) << r.erreur.toStdString();
        EXPECT_EQ(NombrePagesPdf(dest), 1);
        // Replacing it works too, and leaves nothing beside it.
        ASSERT_TRUE(FusionnePdf({seul, seul}, dest, false).ok);
        EXPECT_EQ(NombrePagesPdf(dest), 2);
        QStringList vu = QDir(home.Path()).entryList(QDir::Files | QDir::Hidden);
        vu.removeAll(QStringLiteral("seul.pdf"));
        EXPECT_EQ(vu, QStringList{nom});
        QFile::remove(dest);
    }
}

// Two merges into one report at the same time: each succeeds and the report is always one of the two
// whole files, never a mixture, a half or nothing.
TEST(PdfMerge, TwoMergesIntoOneReportEachLeaveAWholeFile)
{
    TempHome home;
    const QString deux = Piece(home.Path(), "deux", 2);
    const QString trois = Piece(home.Path(), "trois", 3);
    const QString dest = home.Path() + "rapport.pdf";
    for (int tour = 0; tour < 10; ++tour) {
        PdfMergeResultat ra, rb;
        std::thread a([&] { ra = FusionnePdf({deux}, dest, false); });
        std::thread b([&] { rb = FusionnePdf({trois}, dest, false); });
        a.join();
        b.join();
        EXPECT_TRUE(ra.ok) << tour << ": " << ra.erreur.toStdString();
        EXPECT_TRUE(rb.ok) << tour << ": " << rb.erreur.toStdString();
        const int pages = NombrePagesPdf(dest);
        EXPECT_TRUE(pages == 2 || pages == 3) << tour << ": " << pages;
        EXPECT_EQ(QDir(home.Path()).entryList(QDir::Files | QDir::Hidden).size(), 3) << tour;
    }
}

namespace {

// (pictures drawn, picture objects stored) of a PDF file, as pdfimages lists them.
std::pair<int, int> Images(const QString& fichier)
{
    QProcess p;
    p.start("pdfimages", {"-list", fichier});
    p.waitForFinished(30000);
    const QStringList lignes = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> objets;
    int dessins = 0;
    for (const QString& l : lignes.mid(2)) {
        const QStringList c = l.simplified().split(u' ');
        if (c.size() < 12 || c[2] != QLatin1String("image"))
            continue;
        ++dessins;
        objets.insert(c[10]);
    }
    return {dessins, objets.size()};
}

QString Dessin(const QString& dossier, const QString& nom, QRgb couleur)
{
    QImage image(300, 40, QImage::Format_RGB32);
    image.fill(couleur);
    for (int x = 0; x < 300; x += 7)
        image.setPixel(x, x % 40, 0xFF102030u);
    const QString fichier = dossier + nom + ".png";
    EXPECT_TRUE(image.save(fichier));
    return fichier;
}

// A page of text with the picture in its header, as every piece of the report draws it.
QString PieceAvecEntete(const QString& dossier, const QString& nom, const QString& image, int pages)
{
    const QString fichier = dossier + nom + ".pdf";
    PdfDocument doc;
    EXPECT_TRUE(doc.BeginDocument(fichier));
    for (int i = 1; i <= pages; ++i) {
        InitPageA4(doc, 1);
        EXPECT_TRUE(DrawImageFileCm(doc, image, 1, 1, 20, 2.4));
        DrawTextBoxCm(doc, 12, PdfCouleur::Noir, false, 2, 4, 19, 5, QStringLiteral("%1 page %2").arg(nom).arg(i),
                      AlignGauche);
    }
    EXPECT_TRUE(doc.EndDocument());
    return fichier;
}

} // namespace

TEST(PdfMerge, APictureThatEveryPieceEmbedsIsStoredOnce)
{
    TempHome home;
    const QString entete = Dessin(home.Path(), "entete", 0xFFF2BA1Fu);
    const QString autre = Dessin(home.Path(), "autre", 0xFF3A4650u);
    const QString a = PieceAvecEntete(home.Path(), "a", entete, 2);
    const QString b = PieceAvecEntete(home.Path(), "b", entete, 1);
    const QString c = PieceAvecEntete(home.Path(), "c", autre, 1);
    const QString d = PieceAvecEntete(home.Path(), "d", entete, 1);
    ASSERT_EQ(Images(a), std::make_pair(2, 1)); // one piece already draws its copy once
    const QString dest = home.Path() + "rapport.pdf";
    const PdfMergeResultat r = FusionnePdf({a, b, c, d}, dest, false);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(Images(dest), std::make_pair(5, 2)); // every page keeps its picture, two pictures stored
    EXPECT_EQ(Texte(dest, 5), "d page 1");
    // A second merge of merged files keeps one copy.
    const QString encore = home.Path() + "encore.pdf";
    ASSERT_TRUE(FusionnePdf({dest, b}, encore, false).ok);
    EXPECT_EQ(Images(encore), std::make_pair(6, 2));
    EXPECT_LT(QFileInfo(dest).size(), QFileInfo(a).size() + QFileInfo(b).size() + QFileInfo(c).size() + QFileInfo(d).size());
}

namespace {

// The document information of a PDF file, key (without "/") to text.
std::map<std::string, QString> InfoPdf(const QString& fichier)
{
    std::map<std::string, QString> r;
    QPDF pdf;
    pdf.processFile(QFile::encodeName(fichier).constData());
    QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
    if (info.isDictionary())
        for (const std::string& cle : info.getKeys())
            if (info.getKey(cle).isString())
                r[cle.substr(1)] = QString::fromStdString(info.getKey(cle).getUTF8Value());
    return r;
}

// The font programs a PDF file stores: the streams its font descriptors point at.
int ProgrammesPolices(const QString& fichier)
{
    QPDF pdf;
    pdf.processFile(QFile::encodeName(fichier).constData());
    std::set<QPDFObjGen> programmes;
    for (QPDFObjectHandle& o : pdf.getAllObjects())
        if (o.isDictionary() && o.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            for (const char* cle : {"/FontFile", "/FontFile2", "/FontFile3"})
                if (o.getKey(cle).isStream())
                    programmes.insert(o.getKey(cle).getObjGen());
    return int(programmes.size());
}

// What "qpdf --check" says of the file: its exit code and its words.
std::pair<int, std::string> VerifiePdf(const QString& fichier)
{
    std::ostringstream sortie;
    auto journal = QPDFLogger::create();
    journal->setOutputStreams(&sortie, &sortie);
    QPDFJob job;
    job.setLogger(journal);
    job.config()->inputFile(QFile::encodeName(fichier).toStdString())->check()->checkConfiguration();
    job.run();
    return {job.getExitCode(), sortie.str()};
}

} // namespace

TEST(PdfMerge, TheMergedFileKeepsTheDocumentInformationAndTakesTheTitle)
{
    TempHome home;
    const QString a = Piece(home.Path(), "alpha", 1);
    const QString b = Piece(home.Path(), "beta", 1);
    ASSERT_EQ(InfoPdf(a)["Creator"], "Quilmo 3D");
    const QString titre = QString::fromUtf8("Rapport de diffusion d'air - École Nord");
    const struct
    {
        const char* nom;
        QString titre;
        QString attendu;
    } cas[] = {
        {"with a title", titre, titre},
        {"without", {}, InfoPdf(a)["Title"]},
    };
    for (const auto& c : cas) {
        const QString dest = home.Path() + "rapport.pdf";
        ASSERT_TRUE(FusionnePdf({a, b}, dest, false, {}, c.titre).ok) << c.nom;
        const auto info = InfoPdf(dest);
        EXPECT_EQ(info.count("Creator") ? info.at("Creator") : QString(), "Quilmo 3D") << c.nom;
        EXPECT_EQ(info.count("Producer") ? info.at("Producer") : QString(), InfoPdf(a)["Producer"]) << c.nom;
        EXPECT_EQ(info.count("Title") ? info.at("Title") : QString(), c.attendu) << c.nom;
        // and it survives a second merge
        const QString encore = home.Path() + "encore.pdf";
        ASSERT_TRUE(FusionnePdf({dest, b}, encore, false).ok) << c.nom;
        EXPECT_EQ(InfoPdf(encore)["Creator"], "Quilmo 3D") << c.nom;
        EXPECT_EQ(InfoPdf(encore)["Title"], c.attendu) << c.nom;
    }
}

namespace {

// A page of a PDF file drawn at 50 dpi.
QImage RenduPage(const QString& fichier, int page)
{
    const QString sortie = fichier + QStringLiteral("-%1").arg(page);
    QProcess p;
    p.start("pdftoppm", {"-r", "50", "-png", "-singlefile", "-f", QString::number(page), "-l", QString::number(page),
                         fichier, sortie});
    p.waitForFinished(30000);
    QImage image(sortie + ".png");
    QFile::remove(sortie + ".png");
    return image;
}

// A page with a line in the regular face and one in bold.
QString PieceDeuxFaces(const QString& dossier, const QString& nom, const QString& gras)
{
    const QString fichier = dossier + nom + ".pdf";
    PdfDocument doc;
    EXPECT_TRUE(doc.BeginDocument(fichier));
    InitPageA4(doc, 1);
    DrawTextBoxCm(doc, 12, PdfCouleur::Noir, false, 2, 2, 19, 3, nom, AlignGauche);
    DrawTextBoxCm(doc, 14, PdfCouleur::Noir, true, 2, 4, 19, 5, gras, AlignGauche);
    EXPECT_TRUE(doc.EndDocument());
    return fichier;
}

} // namespace

// Each piece embeds its own cut of a face, with the glyphs it draws: alike when the texts are, apart
// otherwise. The merged file stores one program per face, and every page still looks as in its piece,
// also after a second merge of merged files (the report merges the rooms' merged pages).
TEST(PdfMerge, FontsAreStoredOncePerFaceAndPagesLookAsInTheirPiece)
{
    TempHome home;
    QDir().mkpath(home.Path() + "b/");
    const QString a = Piece(home.Path(), "piece", 1);
    const QString b = Piece(home.Path() + "b/", "piece", 1); // the same glyphs as a
    const QString c = PieceDeuxFaces(home.Path(), "autre texte", QString::fromUtf8("Débit 125 m³/h"));
    const QString d = PieceDeuxFaces(home.Path(), "Quatrième", QString::fromUtf8("Zone d'occupation: 0,25 m/s"));
    ASSERT_EQ(ProgrammesPolices(a), 1);
    ASSERT_EQ(ProgrammesPolices(c), 2);
    const QStringList sources{a, c, b, d};
    const QString dest = home.Path() + "rapport.pdf";
    const PdfMergeResultat r = FusionnePdf(sources, dest, false);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(ProgrammesPolices(dest), 2); // regular and bold
    const auto [code, mots] = VerifiePdf(dest);
    EXPECT_EQ(code, 0) << mots;
    for (int p = 0; p < sources.size(); ++p) {
        const QImage avant = RenduPage(sources[p], 1);
        ASSERT_FALSE(avant.isNull()) << p;
        EXPECT_TRUE(RenduPage(dest, p + 1) == avant) << "page " << p + 1;
        EXPECT_EQ(Texte(dest, p + 1), Texte(sources[p], 1)) << "page " << p + 1;
    }
    qint64 total = 0;
    for (const QString& f : sources)
        total += QFileInfo(f).size();
    EXPECT_LT(QFileInfo(dest).size(), total);

    const QString encore = home.Path() + "encore.pdf";
    ASSERT_TRUE(FusionnePdf({dest, PieceDeuxFaces(home.Path(), "cinq", "Gymnase")}, encore, false).ok);
    EXPECT_EQ(ProgrammesPolices(encore), 2);
    EXPECT_EQ(VerifiePdf(encore).first, 0);
    for (int p = 0; p < sources.size(); ++p)
        EXPECT_TRUE(RenduPage(encore, p + 1) == RenduPage(sources[p], 1)) << "second merge, page " << p + 1;
    EXPECT_TRUE(RenduPage(encore, 5) == RenduPage(home.Path() + "cinq.pdf", 1));
}

// A piece whose font program is no TrueType font merges like any other, its program kept as it is.
TEST(PdfMerge, AFontProgramThatDoesNotReadIsLeftAsItIs)
{
    TempHome home;
    const QString bon = Piece(home.Path(), "bon", 1);
    const QString abime = home.Path() + "abime.pdf";
    {
        QPDF pdf;
        pdf.processFile(QFile::encodeName(Piece(home.Path(), "abime texte", 1)).constData());
        for (QPDFObjectHandle& o : pdf.getAllObjects())
            if (o.isDictionary() && o.getKey("/Type").isNameAndEquals("/FontDescriptor"))
                o.getKey("/FontFile2").replaceStreamData("not a font", QPDFObjectHandle::newNull(),
                                                         QPDFObjectHandle::newNull());
        // the writer keeps the name's pointer until it writes
        const QByteArray nom = QFile::encodeName(abime);
        QPDFWriter w(pdf, nom.constData());
        w.write();
    }
    const QString dest = home.Path() + "rapport.pdf";
    const PdfMergeResultat r = FusionnePdf({bon, abime, Piece(home.Path(), "autre", 1)}, dest, false);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(NombrePagesPdf(dest), 3);
    EXPECT_EQ(ProgrammesPolices(dest), 2); // the union of the two good cuts, and the damaged one
    EXPECT_TRUE(RenduPage(dest, 3) == RenduPage(home.Path() + "autre.pdf", 1));
}

namespace {

// How far the process's peak resident size rose above its resident size at the start while f ran (MB).
double CroissancePicMo(const std::function<void()>& f)
{
    ::malloc_trim(0);
    {
        // "5" brings the peak back to the present resident size
        QFile effacer(QStringLiteral("/proc/self/clear_refs"));
        EXPECT_TRUE(effacer.open(QIODevice::WriteOnly) && effacer.write("5") == 1);
    }
    const double debut = ChampStatusMo("VmRSS");
    EXPECT_LT(ChampStatusMo("VmHWM") - debut, 20.0) << "the peak was not brought back";
    f();
    return ChampStatusMo("VmHWM") - debut;
}

#if defined(__SANITIZE_ADDRESS__)
// the sanitizer keeps freed blocks in its quarantine (256 MB) before it reuses them
constexpr double kQuarantaineMo = 256;
#else
constexpr double kQuarantaineMo = 0;
#endif

} // namespace

// A data sheet of the resource folder whose fonts unpack to gigabytes, whose fonts once joined would
// need a map each, or that holds too many objects (see FichesHostiles.h) costs the report at most 100 MB
// more than the shipped sheet: a program that cannot be read is refused before its tables are copied, a
// stream is decoded only up to its bound, the new maps of a face are charged before it is joined, and
// a sheet past the allowance of objects, or that does not read, is left out before any page is added.
// The sheets are merged first, then with the report's pieces, as the report does. The fonts of the
// report's own pieces are still joined, and every page looks as in its piece.
TEST(PdfMerge, AHostileDataSheetCostsTheMergeABoundedMemory)
{
    using namespace fiches_hostiles;
    TempHome home;
    const QString fiche = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf");
    const QString a = Piece(home.Path(), "Salle de classe", 1);
    const QString b = PieceDeuxFaces(home.Path(), "Gymnase", QString::fromUtf8("Débit 125 m³/h"));
    const int pagesFiche = NombrePagesPdf(fiche);
    ASSERT_GT(pagesFiche, 0);
    auto ajoute = [&](std::function<void(Fabrique&)> f) {
        return [&fiche, f](const QString& sortie) { return EcritFiche(fiche, sortie, f); };
    };
    const struct
    {
        const char* nom;
        std::function<bool(const QString&)> ecrit;
        bool ecartee = false; // left out of the report, and named
        int pages = 0;        // the sheet's pages when it is not the shipped one's
    } cas[] = {
        {"the shipped sheet", nullptr},
        {"2,000 tables of unknown tags, each nearly the whole program of 256 kB", ajoute(TablesRecouvrantes(2000, 256 << 10))},
        // Twelve known tables on the same bytes, each kept: the check of overlapping tables holds it. A
        // table met twice only replaces its earlier copy; that check keeps the union from choosing one.
        {"2 programs of 3.5 MB whose twelve tables all share their bytes", ajoute(TablesSuperposees(2, 7 << 19))},
        {"a font program of 128 MB of zeros", ajoute(ProgrammeDeZeros(qint64(128) << 20))},
        {"a program of 8 MB named by 600 descriptors", ajoute(ProgrammeDeZeros(8 << 20, 600))},
        {"a map of 8 MB named by 40 fonts", ajoute(CarteImmense(8 << 20, 40))},
        {"40 programs of one glyph of 3 MB", ajoute(PolicesNombreuses(40, 3 << 20))},
        {"70 one-glyph cuts of one face through 16 full maps", ajoute(CoupesSurDesCartes(70, 16))},
        // as many objects as the allowance lets in (a font and its four values: two objects): what the
        // allowance itself costs
        {"9,900 small fonts on the page", [](const QString& s) { return EcritFicheObjets(s, 9900, true); }, false, 1},
        {"100,000 small fonts on the page", [](const QString& s) { return EcritFicheObjets(s, 100000, true); }, true},
        {"a page tree that loops", [](const QString& s) { return EcritFicheObjets(s, 1, true, true); }, true},
    };
    double reference = 0;
    for (const auto& c : cas) {
        QString source = fiche;
        if (c.ecrit) {
            source = home.Path() + "hostile.pdf";
            ASSERT_TRUE(c.ecrit(source)) << c.nom;
        }
        const QString fiches = home.Path() + "fiches.pdf";
        QFile::remove(fiches);
        const QString dest = home.Path() + "rapport.pdf";
        PdfMergeResultat rf, r;
        const double croissance = CroissancePicMo([&] {
            rf = FusionnePdf({source}, fiches, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport, home.Path());
            QStringList pieces{a, b};
            if (rf.pages > 0)
                pieces << fiches;
            r = FusionnePdf(pieces, dest, false);
        });
        ASSERT_TRUE(rf.ok) << c.nom << ": " << rf.erreur.toStdString();
        ASSERT_TRUE(r.ok) << c.nom << ": " << r.erreur.toStdString();
        EXPECT_EQ(rf.ecartees, c.ecartee ? QStringList{source} : QStringList{}) << c.nom;
        EXPECT_EQ(r.pages, 2 + (c.ecartee ? 0 : c.pages > 0 ? c.pages : pagesFiche)) << c.nom;
        EXPECT_EQ(QFileInfo::exists(fiches), !c.ecartee) << c.nom;
        std::cout << c.nom << " (" << QFileInfo(source).size() / 1024 << " kB): peak +" << croissance << " MB\n";
        if (!c.ecrit)
            reference = croissance;
        else
            EXPECT_LE(croissance, reference + 100 + kQuarantaineMo) << c.nom;
        EXPECT_TRUE(RenduPage(dest, 1) == RenduPage(a, 1)) << c.nom;
        EXPECT_TRUE(RenduPage(dest, 2) == RenduPage(b, 1)) << c.nom;
        EXPECT_EQ(Texte(dest, 2), Texte(b, 1)) << c.nom;
    }
}

namespace {

// What this process writes on its standard error, and what it lets its children write there, while f runs.
QByteArray ErreurStandardPendant(const std::function<void()>& f)
{
    QTemporaryFile capture;
    EXPECT_TRUE(capture.open());
    std::fflush(stderr);
    const int garde = ::dup(STDERR_FILENO);
    ::dup2(capture.handle(), STDERR_FILENO);
    f();
    std::fflush(stderr);
    ::dup2(garde, STDERR_FILENO);
    ::close(garde);
    capture.seek(0);
    return capture.readAll();
}

// The copies the sheets' readers left in a folder.
QStringList CopiesLaissees(const QString& dossier)
{
    return QDir(dossier).entryList({QStringLiteral("~tempFiche*")}, QDir::Files | QDir::Hidden);
}

} // namespace

// Each data sheet is read apart, by a child process under limits (quilmo3d-fiche, found beside the test
// program), which copies its pages or refuses it. The shapes that crashed the report in qpdf's own copy
// (its recursion overflowed the stack) or ran its merge past every bound, at sizes a test affords: each
// is left out and named, the others kept; past what the allowance leaves, a sheet is left out. No
// reader passes 400 MB, the program's peak stays within 100 MB of the shipped sheet's merge, the
// readers write nothing on the program's standard error, and their copies are removed.
TEST(PdfMerge, EachDataSheetIsReadApartAndEveryHostileShapeIsLeftOutAndNamed)
{
    using namespace fiches_hostiles;
    TempHome home;
    const QString livree = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf");
    const int pagesLivree = NombrePagesPdf(livree);
    ASSERT_GT(pagesLivree, 0);
    int numero = 0;
    auto fiche = [&](const std::function<bool(const QString&)>& ecrit) {
        const QString f = home.Path() + QStringLiteral("fiche%1.pdf").arg(++numero);
        EXPECT_TRUE(ecrit(f)) << f.toStdString();
        return f;
    };
    const QString heritees1 = fiche([](const QString& f) { return EcritFichePolicesHeritees(f, 5500); });
    const QString heritees2 = fiche([](const QString& f) { return EcritFichePolicesHeritees(f, 5500); });
    const struct
    {
        const char* nom;
        QStringList sources;
        QList<int> pages; // each source's pages merged; 0: left out and named
    } cas[] = {
        {"the shipped sheet", {livree}, {pagesLivree}},
        {"20 objects, each 400 nested arrays around a reference to the next",
         {fiche([](const QString& f) { return EcritFicheImbriquee(f, 20, 400); })}, {0}},
        {"200 objects, each 100 nested arrays around a reference to the next",
         {fiche([](const QString& f) { return EcritFicheImbriquee(f, 200, 100); })}, {0}},
        {"a chain of 2,000 form pictures", {fiche([](const QString& f) { return EcritFicheChaineFormulaires(f, 2000); })}, {0}},
        {"a page tree 2,000 deep", {fiche([](const QString& f) { return EcritFicheArbreProfond(f, 2000); })}, {0}},
        {"5,500 fonts from the tree's node, twice: the second past what is left", {heritees1, heritees2, livree},
         {1, 0, pagesLivree}},
        {"5,000 objects in 5 generations", {fiche([](const QString& f) { return EcritFicheGenerations(f, 5000, 5); })}, {0}},
        {"100,000 empty arrays on the page", {fiche([](const QString& f) { return EcritFicheTableauxDirects(f, 100000); })}, {0}},
        {"a list of kids of 100,000 integers", {fiche([](const QString& f) { return EcritFicheKidsEntiers(f, 100000); })}, {0}},
        {"a sheet of 65 MB (one picture)", {fiche([](const QString& f) { return EcritFicheImage(f, qint64(65) << 20); })}, {0}},
    };
    double reference = 0;
    for (const auto& c : cas) {
        const QString dest = home.Path() + "fiches.pdf";
        QFile::remove(dest);
        PdfMergeResultat r;
        double croissance = 0;
        const QByteArray erreurs = ErreurStandardPendant([&] {
            croissance = CroissancePicMo([&] {
                r = FusionnePdf(c.sources, dest, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport, home.Path());
            });
        });
        ASSERT_TRUE(r.ok) << c.nom << ": " << r.erreur.toStdString();
        QStringList ecartees;
        int pages = 0;
        for (qsizetype i = 0; i < c.sources.size(); ++i) {
            if (c.pages[i] == 0)
                ecartees << c.sources[i];
            pages += c.pages[i];
        }
        EXPECT_EQ(r.ecartees, ecartees) << c.nom;
        EXPECT_EQ(r.pages, pages) << c.nom;
        EXPECT_EQ(NombrePagesPdf(dest), pages > 0 ? pages : -1) << c.nom;
        // as the readers tell it: one killed at its limits tells nothing
        EXPECT_LT(r.picLecteursKo, 400 * 1024) << c.nom;
        EXPECT_TRUE(erreurs.isEmpty()) << c.nom << ": " << erreurs.toStdString();
        EXPECT_TRUE(CopiesLaissees(home.Path()).isEmpty()) << c.nom;
        std::cout << c.nom << ": program's peak +" << croissance << " MB, readers' peak " << r.picLecteursKo / 1024 << " MB\n";
        if (&c == &cas[0])
            reference = croissance;
        else
            EXPECT_LE(croissance, reference + 100 + kQuarantaineMo) << c.nom;
    }
}

// A sheet whose reading takes more memory than the reader's limit (qpdf unpacks a stream of objects
// whole: 300 MB for one string, then as much again to read it) is left out and named; its reader never
// passed 400 MB. AddressSanitizer
// reserves terabytes of address space and cannot run under a memory limit: there the reader has none,
// and this test is skipped.
TEST(PdfMerge, ADataSheetPastItsReadersMemoryIsLeftOutAndNamed)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the reader runs without a memory limit under AddressSanitizer";
#endif
    TempHome home;
    const QString lourde = home.Path() + "lourde.pdf";
    ASSERT_TRUE(fiches_hostiles::EcritFicheObjetPaquete(lourde, qint64(300) << 20));
    const QString livree = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf");
    const PdfMergeResultat r = FusionnePdf({lourde, livree}, home.Path() + "fiches.pdf", false, {}, {},
                                           SaveFileLink::Follow, kObjetsFichesRapport, home.Path());
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    EXPECT_EQ(r.ecartees, QStringList{lourde});
    EXPECT_EQ(r.pages, NombrePagesPdf(livree));
    EXPECT_LT(r.picLecteursKo, 400 * 1024);
    EXPECT_TRUE(CopiesLaissees(home.Path()).isEmpty());
    // What ended it is its memory (code 3), not its time nor a refusal: without the limit, it would
    // take 600 MB before its processor time ran out.
    const QString copie = home.Path() + "copie.pdf";
    QFile(copie).open(QIODevice::WriteOnly);
    WatchedChild lecteur;
    ASSERT_TRUE(lecteur.Start(ProgramBeside(kProgrammeLecteurFiche), {"20000", QFile::encodeName(lourde), QFile::encodeName(copie)},
                              std::chrono::seconds(60), true));
    while (!lecteur.Poll(std::chrono::seconds(1))) {
    }
    EXPECT_EQ(lecteur.Report().end, ChildEnd::Exited);
    EXPECT_EQ(lecteur.Report().exitCode, 3);
    EXPECT_TRUE(lecteur.Report().output.isEmpty());
}

// The sheets' copies go into the folder the caller names, and nowhere without one.
TEST(PdfMerge, DataSheetsNeedAFolderForTheirCopies)
{
    TempHome home;
    const QString livree = QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf");
    const QString dest = home.Path() + "fiches.pdf";
    const PdfMergeResultat sans = FusionnePdf({livree}, dest, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport);
    EXPECT_FALSE(sans.ok);
    EXPECT_FALSE(QFileInfo::exists(dest));
    const PdfMergeResultat absent = FusionnePdf({livree}, dest, false, {}, {}, SaveFileLink::Follow, kObjetsFichesRapport,
                                                home.Path() + "absent");
    EXPECT_FALSE(absent.ok);
    EXPECT_FALSE(absent.erreur.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dest));
}

// A stream of a sheet already packed is written as it is stored: the merge never unpacks it to pack it
// again, as it would a picture packed twice over that holds 64 MB in a few kB.
TEST(PdfMerge, AStreamPackedTwiceIsWrittenAsItIsStored)
{
    TempHome home;
    const QString fiche = home.Path() + "fiche.pdf";
    ASSERT_TRUE(fiches_hostiles::EcritFiche(QStringLiteral(QUILMO_SOURCE_DIR "Ressource/Pdf/ASPFR.pdf"), fiche,
                                            fiches_hostiles::ImagePaqueteeDeuxFois(qint64(64) << 20)));
    // the picture's bytes as stored, in a file
    auto images = [](const QString& fichier) {
        std::vector<std::string> r;
        QPDF pdf;
        pdf.processFile(QFile::encodeName(fichier).constData());
        for (QPDFObjectHandle& o : pdf.getAllObjects())
            if (o.isStream() && o.getDict().getKey("/Subtype").isNameAndEquals("/Image")) {
                const std::shared_ptr<Buffer> b = o.getRawStreamData();
                r.emplace_back(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
            }
        return r;
    };
    const std::vector<std::string> avant = images(fiche);
    ASSERT_EQ(avant.size(), 1u);
    ASSERT_LT(avant[0].size(), 100000u);
    const QString dest = home.Path() + "rapport.pdf";
    const PdfMergeResultat r = FusionnePdf({Piece(home.Path(), "piece", 1), fiche}, dest, false);
    ASSERT_TRUE(r.ok) << r.erreur.toStdString();
    const std::vector<std::string> apres = images(dest);
    ASSERT_EQ(apres.size(), 1u);
    EXPECT_EQ(apres[0].size(), avant[0].size());
    EXPECT_TRUE(apres[0] == avant[0]);
}
