// The union of the font cuts that PDF documents embed: every glyph of every cut found again under its
// new number with its metrics, a font whose checksums hold, and damaged or unknown programs refused.

// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "common/TestEnv.h"
#include "platform/PdfCm.h"
#include "platform/TrueTypeUnion.h"

#include <QFile>

#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>

namespace {

// The font program of the regular face that a page with this text embeds.
QByteArray CoupeDuTexte(const QString& dossier, const QString& texte)
{
    const QString fichier = dossier + "coupe.pdf";
    PdfDocument doc;
    EXPECT_TRUE(doc.BeginDocument(fichier));
    InitPageA4(doc, 1);
    DrawTextBoxCm(doc, 12, PdfCouleur::Noir, false, 2, 2, 19, 3, texte, AlignGauche);
    EXPECT_TRUE(doc.EndDocument());
    QPDF pdf;
    pdf.processFile(QFile::encodeName(fichier).constData());
    for (QPDFObjectHandle& o : pdf.getAllObjects()) {
        if (!o.isDictionary() || !o.getKey("/Type").isNameAndEquals("/FontDescriptor"))
            continue;
        const std::shared_ptr<Buffer> b = o.getKey("/FontFile2").getStreamData();
        return QByteArray(reinterpret_cast<const char*>(b->getBuffer()), qsizetype(b->getSize()));
    }
    return {};
}

quint32 Mot(const QByteArray& b, qsizetype i)
{
    return (quint32(quint8(b[i])) << 24) | (quint32(quint8(b[i + 1])) << 16) | (quint32(quint8(b[i + 2])) << 8) |
           quint8(b[i + 3]);
}

// Where the table with this tag starts in the font, and its record; -1 when absent.
qsizetype Enregistrement(const QByteArray& police, const char* tag)
{
    const int n = (quint8(police[4]) << 8) | quint8(police[5]);
    for (int i = 0; i < n; ++i)
        if (police.mid(12 + 16 * i, 4) == tag)
            return 12 + 16 * i;
    return -1;
}

} // namespace

TEST(TrueTypeUnion, EveryGlyphOfEveryCutIsFoundUnderItsNewNumber)
{
    TempHome home;
    const QByteArray a = CoupeDuTexte(home.Path(), "Salle de classe 1");
    const QByteArray b = CoupeDuTexte(home.Path(), QString::fromUtf8("Débit 125 m³/h, zone Ø"));
    TSousEnsembleTrueType ca, cb;
    ASSERT_TRUE(LitSousEnsembleTrueType(a, ca));
    ASSERT_TRUE(LitSousEnsembleTrueType(b, cb));
    ASSERT_EQ(ca.FCleFace, cb.FCleFace);
    ASSERT_GT(ca.FGlyphes.size(), 5);

    QList<QList<int>> numeros;
    const QByteArray police = ReunitSousEnsemblesTrueType({&ca, &cb}, numeros);
    TSousEnsembleTrueType uni;
    ASSERT_TRUE(LitSousEnsembleTrueType(police, uni));
    EXPECT_EQ(uni.FCleFace, ca.FCleFace);
    // shared glyphs ("e", " ", "1", ...) once
    EXPECT_LT(uni.FGlyphes.size(), ca.FGlyphes.size() + cb.FGlyphes.size());
    ASSERT_EQ(numeros.size(), 2);
    const TSousEnsembleTrueType* coupes[] = {&ca, &cb};
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(numeros[k].size(), coupes[k]->FGlyphes.size());
        for (int g = 0; g < numeros[k].size(); ++g) {
            const QByteArray avant = coupes[k]->FGlyphes[g];
            const QByteArray apres = uni.FGlyphes.value(numeros[k][g]);
            // the same metrics and outline; the union only pads outlines to whole words
            EXPECT_EQ(apres.right(4), avant.right(4)) << k << " " << g;
            const QByteArray contour = apres.left(apres.size() - 4);
            EXPECT_TRUE(contour.startsWith(avant.left(avant.size() - 4))) << k << " " << g;
            EXPECT_EQ(contour.mid(avant.size() - 4).count('\0'), contour.size() - (avant.size() - 4)) << k << " " << g;
        }
    }
    EXPECT_EQ(numeros[0][0], 0);
    // the whole font sums to the magic number, each table to its recorded checksum
    quint32 somme = 0;
    for (qsizetype i = 0; i < police.size(); i += 4)
        somme += Mot(police + QByteArray(4, '\0'), i);
    EXPECT_EQ(somme, 0xB1B0AFBAu);
    for (const char* tag : {"glyf", "loca", "hmtx", "maxp"}) {
        const qsizetype r = Enregistrement(police, tag);
        ASSERT_GE(r, 0) << tag;
        QByteArray table = police.mid(Mot(police, r + 8), Mot(police, r + 12));
        table += QByteArray((4 - table.size() % 4) % 4, '\0');
        quint32 s = 0;
        for (qsizetype i = 0; i < table.size(); i += 4)
            s += Mot(table, i);
        EXPECT_EQ(s, Mot(police, r + 4)) << tag;
    }
}

TEST(TrueTypeUnion, DamagedOrUnknownProgramsAreRefused)
{
    TempHome home;
    const QByteArray bon = CoupeDuTexte(home.Path(), "Gymnase");
    TSousEnsembleTrueType c;
    ASSERT_TRUE(LitSousEnsembleTrueType(bon, c));
    auto change = [&](const char* tag, qsizetype decalage, const QByteArray& octets) {
        QByteArray b = bon;
        const qsizetype r = Enregistrement(b, tag);
        EXPECT_GE(r, 0) << tag;
        b.replace(r < 0 ? 0 : r + decalage, octets.size(), octets);
        return b;
    };
    auto dansTable = [&](const char* tag, qsizetype position, const QByteArray& octets) {
        QByteArray b = bon;
        const qsizetype r = Enregistrement(b, tag);
        EXPECT_GE(r, 0) << tag;
        b.replace(qsizetype(Mot(b, r + 8)) + position, octets.size(), octets);
        return b;
    };
    const struct
    {
        const char* nom;
        QByteArray octets;
    } cas[] = {
        {"empty", {}},
        {"header cut", bon.left(11)},
        {"table records cut", bon.left(20)},
        {"half the file", bon.left(bon.size() / 2)},
        {"not TrueType", QByteArray("OTTO") + bon.mid(4)},
        {"a table past the end", change("glyf", 12, QByteArray("\x7f\xff\xff\xff", 4))},
        {"a table numbered by glyph", change("name", 0, "cmap")},
        {"more glyphs than loca holds", dansTable("maxp", 4, QByteArray("\x7f\xff", 2))},
        {"no metrics", dansTable("hhea", 34, QByteArray("\0\0", 2))},
        {"a composite glyph", dansTable("glyf", 0, QByteArray("\xff\xff", 2))},
        // records that would copy more than the program holds
        {"a table named twice", change("OS/2", 0, "name")},
        {"a table over another's bytes", change("name", 8, bon.mid(Enregistrement(bon, "glyf") + 8, 8))},
        {"a table of an unknown tag", change("OS/2", 0, "zzzz")},
    };
    for (const auto& k : cas) {
        TSousEnsembleTrueType lu;
        EXPECT_FALSE(LitSousEnsembleTrueType(k.octets, lu)) << k.nom;
    }
}

// head, hhea and maxp of the union hold the widest of its cuts: the bounding box and the side
// bearings and extents of every glyph, and the largest of each count that maxp gives, in whichever
// order the cuts come.
TEST(TrueTypeUnion, TheUnionTakesTheWidestBoxExtremesAndCounts)
{
    TempHome home;
    const QByteArray bon = CoupeDuTexte(home.Path(), "Bouche de soufflage");
    const qsizetype head = Mot(bon, Enregistrement(bon, "head") + 8);
    const qsizetype hhea = Mot(bon, Enregistrement(bon, "hhea") + 8);
    const qsizetype maxp = Mot(bon, Enregistrement(bon, "maxp") + 8);
    auto lit16 = [](const QByteArray& b, qsizetype i) { return qint16((quint8(b[i]) << 8) | quint8(b[i + 1])); };
    auto ecrit16 = [](QByteArray& b, qsizetype i, int v) {
        b[i] = char((v >> 8) & 0xFF);
        b[i + 1] = char(v & 0xFF);
    };
    // (table, offset, change): xMin, yMin, xMax, yMax; advanceWidthMax, minLeftSideBearing,
    // minRightSideBearing, xMaxExtent; every maximum of maxp
    std::vector<std::tuple<qsizetype, qsizetype, int>> champs{
        {head, 36, -37}, {head, 38, -41}, {head, 40, 43}, {head, 42, 47},
        {hhea, 10, 53}, {hhea, 12, -59}, {hhea, 14, -61}, {hhea, 16, 67}};
    for (qsizetype i = 6; i < 32; i += 2)
        champs.emplace_back(maxp, i, 3 + int(i));
    QByteArray large = bon;
    for (const auto& [table, decalage, ecart] : champs)
        ecrit16(large, table + decalage, lit16(bon, table + decalage) + ecart);
    TSousEnsembleTrueType cb, cl;
    ASSERT_TRUE(LitSousEnsembleTrueType(bon, cb));
    ASSERT_TRUE(LitSousEnsembleTrueType(large, cl));
    ASSERT_EQ(cb.FCleFace, cl.FCleFace);

    for (const bool largeDAbord : {false, true}) {
        QList<QList<int>> numeros;
        const QByteArray police = ReunitSousEnsemblesTrueType(
            largeDAbord ? QList<const TSousEnsembleTrueType*>{&cl, &cb} : QList<const TSousEnsembleTrueType*>{&cb, &cl},
            numeros);
        ASSERT_FALSE(police.isEmpty());
        const qsizetype debut[] = {Mot(police, Enregistrement(police, "head") + 8),
                                   Mot(police, Enregistrement(police, "hhea") + 8),
                                   Mot(police, Enregistrement(police, "maxp") + 8)};
        for (const auto& [table, decalage, ecart] : champs) {
            const qsizetype t = table == head ? debut[0] : table == hhea ? debut[1] : debut[2];
            const char* nom = table == head ? "head" : table == hhea ? "hhea" : "maxp";
            EXPECT_EQ(lit16(police, t + decalage), lit16(large, table + decalage))
                << nom << " at " << decalage << (largeDAbord ? ", wide cut first" : ", wide cut last");
        }
    }
}
