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
