// The drawing layer tells a watcher which texts it shrank to hold on their box's one line.
#include "RapportFixture.h"
#include "platform/PdfCm.h"

#include <gtest/gtest.h>

namespace
{

TEST(TemoinTexte, SeesTheSizeEachTextIsDrawnAt)
{
    struct Trace
    {
        QString texte;
        double demandee;
        double tracee;
    };
    QList<Trace> traces;
    SetTemoinTexte([&traces](const QString& t, double d, double tr) { traces.append({t, d, tr}); });
    TempHome home;
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(home.Path() + "t.pdf"));
    InitPageA4(doc, 1);
    // one line each: a short text holds, a long one is shrunk; a tall box wraps instead
    DrawTextBoxCm(doc, 10, PdfCouleur::Noir, false, 2, 2, 6, 2.5, QStringLiteral("Débit"), AlignGauche);
    DrawTextBoxCm(doc, 10, PdfCouleur::Noir, false, 2, 3, 4, 3.5,
                  QStringLiteral("Vitesse résiduelle dans la zone d'occupation"), AlignGauche);
    DrawTextBoxCm(doc, 10, PdfCouleur::Noir, false, 2, 4, 4, 9,
                  QStringLiteral("Vitesse résiduelle dans la zone d'occupation"), AlignGauche);
    SetTemoinTexte({});
    DrawTextBoxCm(doc, 10, PdfCouleur::Noir, false, 2, 10, 6, 10.5, QStringLiteral("plus vu"), AlignGauche);
    ASSERT_TRUE(doc.EndDocument());

    ASSERT_EQ(traces.size(), 3);
    EXPECT_EQ(traces[0].demandee, 10);
    EXPECT_EQ(traces[0].tracee, 10);
    EXPECT_EQ(traces[1].demandee, 10);
    EXPECT_LT(traces[1].tracee, 10);
    EXPECT_EQ(traces[2].tracee, 10);
}

} // namespace

namespace
{

// A header cell of the positions page: 1.5 cm wide, 0.8 cm high (room for two lines of 9 points).
TEST(TemoinTexte, AWordWiderThanItsBoxOfSeveralLinesIsDrawnSmallerNeverCut)
{
    QList<double> tracees;
    SetTemoinTexte([&tracees](const QString&, double, double tr) { tracees.append(tr); });
    TempHome home;
    const QString fichier = home.Path() + "mot.pdf";
    PdfDocument doc;
    ASSERT_TRUE(doc.BeginDocument(fichier));
    InitPageA4(doc, 1);
    DrawTextBoxCm(doc, 9, PdfCouleur::Noir, false, 1.0, 3.7, 2.5, 4.5, QStringLiteral("Kennzeichen"), AlignCentre);
    // words that fit their box keep their size and wrap
    DrawTextBoxCm(doc, 9, PdfCouleur::Noir, false, 1.0, 6, 3.0, 7, QStringLiteral("Nom du produit"), AlignCentre);
    SetTemoinTexte({});
    ASSERT_TRUE(doc.EndDocument());
    ASSERT_EQ(tracees.size(), 2);
    EXPECT_LT(tracees[0], 9);
    EXPECT_GE(tracees[0], 5);
    EXPECT_EQ(tracees[1], 9);
    // the whole word is on the page, inside its cell
    const QList<MotPdf> mots = MotsPdf(fichier);
    const QRectF b = BoiteMot(mots, QStringLiteral("Kennzeichen"));
    ASSERT_FALSE(b.isNull());
    EXPECT_GE(b.left(), 1.0 - 0.02);
    EXPECT_LE(b.right(), 2.5 + 0.02);
}

} // namespace
