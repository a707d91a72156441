/*
 * Checks the search for a QObject by name below a given parent, which returns the object and sets
 * a flag. The tree holds two objects named cible, one nested under the first child and one that is
 * the second child, so the result shows the search order.
 */
#include "platform/ObjectTree.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QVariant>

TEST(LookUps, ChercheItemParNomDepthFirst)
{
    QObject racine;
    auto* a = new QObject(&racine);
    a->setObjectName("a");
    auto* a1 = new QObject(a);
    a1->setObjectName("cible");
    a1->setProperty("quel", QStringLiteral("profond"));
    auto* b = new QObject(&racine);
    b->setObjectName("cible");
    b->setProperty("quel", QStringLiteral("second enfant"));
    auto* b1 = new QObject(b);
    b1->setObjectName("feuille");

    bool trouve = false;
    QObject* r = ChercheItemParNom(&racine, "cible", trouve);
    ASSERT_TRUE(r);
    EXPECT_TRUE(trouve);
    EXPECT_EQ(r->property("quel").toString(), "profond") << "the first child's branch is searched first";

    // The flag is cleared before the next search, so a true value can only come from that call.
    trouve = false;
    EXPECT_EQ(ChercheItemParNom(&racine, "feuille", trouve), b1);
    EXPECT_TRUE(trouve);

    trouve = false;
    EXPECT_EQ(ChercheItemParNom(&racine, "Cible", trouve), nullptr) << "names compare exactly";
    EXPECT_FALSE(trouve);
    racine.setObjectName("racine");
    EXPECT_EQ(ChercheItemParNom(&racine, "racine", trouve), nullptr) << "only objects below the parent";
    EXPECT_EQ(ChercheItemParNom(nullptr, "a", trouve), nullptr);
    EXPECT_FALSE(trouve);
}
