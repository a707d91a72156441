/*
 * Checks how buildings behave inside a project: copying one building into another, copying a whole
 * project, counting rooms and terminals, and writing a building to XML and reading it back. Locaux
 * flattens a building into "name:count" strings, so a single list comparison covers room order,
 * names and terminal counts at once. The two levels of copy differ: a building keeps its own name
 * and number when another is assigned to it, while a project copy renumbers its buildings and
 * names them from the message prefix and the new number.
 */
#include "common/Construit.h"
#include "model/TBatiment.h"
#include "model/TLocal.h"
#include "model/TProjet.h"
#include "model/TUnite.h"
#include "platform/XmlDocument.h"

#include "test_SessionEnv.h"

#include <gtest/gtest.h>

namespace {

TLocal* AjouteLocal(TBatiment& b, const QString& nom, int terminaux)
{
    TLocal* l = Construit::Local(b, nom);
    for (int i = 0; i < terminaux; ++i)
        Construit::Unite(*l);
    return l;
}

// "room name:terminals" for each room of the building.
QStringList Locaux(const TBatiment& b)
{
    QStringList out;
    for (const TLocal* l : b.ListeLocaux())
        out << QStringLiteral("%1:%2").arg(l->NomLocal()).arg(l->ListeUnites().Count());
    return out;
}

} // namespace

TEST(ProjetBatiments, BuildingAssignCopiesRoomsAsAsked)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QStringLiteral("Bat"));
    TProjet p;
    TBatiment* source = Construit::Batiment(p, QStringLiteral("Source"));
    AjouteLocal(*source, QStringLiteral("Salle A"), 2);
    AjouteLocal(*source, QStringLiteral("Salle B"), 1);
    struct Case
    {
        bool avecLocaux;
        bool avecUnites;
        QStringList expected;
    };
    const Case cases[] = {
        {true, true, {QStringLiteral("Salle A:2"), QStringLiteral("Salle B:1")}},
        {true, false, {QStringLiteral("Salle A:0"), QStringLiteral("Salle B:0")}},
        {false, false, {}},
    };
    for (const Case& c : cases) {
        TBatiment* copie = Construit::Batiment(p, QStringLiteral("Copie"));
        // This room shows that Assign empties the target first: if the copied rooms were appended
        // instead, "left over:3" would turn up in all three results, even where no rooms are asked
        // for.
        AjouteLocal(*copie, QStringLiteral("left over"), 3);
        const int num = copie->NumBatiment();
        copie->Assign(source, c.avecLocaux, c.avecUnites);
        EXPECT_EQ(Locaux(*copie), c.expected) << c.avecLocaux << c.avecUnites;
        // Name and number stay the copy's own; the rooms belong to the copy.
        EXPECT_EQ(copie->NomBatiment(), QStringLiteral("Copie"));
        EXPECT_EQ(copie->NumBatiment(), num);
        for (const TLocal* l : copie->ListeLocaux())
            EXPECT_EQ(l->Pere(), copie);
        // Checked on every turn, because moving rooms instead of copying them would empty the
        // source and spoil the cases that follow.
        EXPECT_EQ(Locaux(*source), (QStringList{QStringLiteral("Salle A:2"), QStringLiteral("Salle B:1")}));
    }
}

TEST(ProjetBatiments, CountsOverBuildingsAndRooms)
{
    TProjet p;
    TBatiment* a = Construit::Batiment(p, QStringLiteral("A"));
    TBatiment* b = Construit::Batiment(p, QStringLiteral("B"));
    AjouteLocal(*a, QString::fromUtf8("Réfectoire"), 3);
    AjouteLocal(*a, QString::fromUtf8("RÉFECTOIRE"), 0);
    AjouteLocal(*b, QString::fromUtf8("refectoire"), 2);
    // Rooms are 2 + 1 = 3 and terminals 3 + 0 + 2 = 5, so a room without terminals still counts as
    // a room.
    EXPECT_EQ(p.CombienDeLocauxDansLeProjet(), 3);
    EXPECT_EQ(p.CombienDeTerminauxDansLeProjet(), 5);
    // The name comparison ignores case, for accented letters too, but not the accents themselves:
    // "réfectoire" matches both rooms of A, whereas "Refectoire" matches neither. Each count stays
    // within its own building.
    EXPECT_EQ(a->CombienDeLocauxAvecLeMemeNom(QString::fromUtf8("réfectoire")), 2);
    EXPECT_EQ(a->CombienDeLocauxAvecLeMemeNom(QStringLiteral("Refectoire")), 0);
    EXPECT_EQ(b->CombienDeLocauxAvecLeMemeNom(QStringLiteral("REFECTOIRE")), 1);
}

TEST(ProjetBatiments, ProjectAssignCopiesBuildingsWithRoomsAndTerminals)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QStringLiteral("Bat"));
    TProjet source;
    TBatiment* a = Construit::Batiment(source, QStringLiteral("Nord"));
    AjouteLocal(*a, QStringLiteral("Salle 1"), 2);
    Construit::Batiment(source, QStringLiteral("Sud"));
    // Removes "Nord" and its two terminals, so "Sud" and "Est" move to positions 0 and 1. The copy
    // must number by position, giving 1 and 2.
    source.ListeBatiments().Delete(0);
    TBatiment* c = Construit::Batiment(source, QStringLiteral("Est"));
    AjouteLocal(*c, QStringLiteral("Salle 2"), 1);
    AjouteLocal(*c, QStringLiteral("Salle 3"), 0);

    TProjet copie;
    copie.Assign(&source);
    ASSERT_EQ(copie.ListeBatiments().Count(), 2);
    EXPECT_EQ(copie.ListeBatiments()[0]->NumBatiment(), 1);
    EXPECT_EQ(copie.ListeBatiments()[1]->NumBatiment(), 2);
    EXPECT_EQ(copie.ListeBatiments()[0]->NomBatiment(), QStringLiteral("Bat 1"));
    EXPECT_EQ(copie.ListeBatiments()[1]->NomBatiment(), QStringLiteral("Bat 2"));
    EXPECT_TRUE(Locaux(*copie.ListeBatiments()[0]).isEmpty());
    EXPECT_EQ(Locaux(*copie.ListeBatiments()[1]),
              (QStringList{QStringLiteral("Salle 2:1"), QStringLiteral("Salle 3:0")}));
    // Different addresses show that the rooms are new objects, so editing the copy cannot change
    // the source.
    EXPECT_NE(copie.ListeBatiments()[1]->ListeLocaux()[0], c->ListeLocaux()[0]);
    EXPECT_EQ(copie.CombienDeTerminauxDansLeProjet(), 1);
}

TEST(ProjetBatiments, BuildingElementRoundTripWithRooms)
{
    ScopedMessage nom(MessagesTraduits::lb_nouveaubatiment, QStringLiteral("Bat"));
    TProjet p;
    TBatiment* b = Construit::Batiment(p, QStringLiteral("Aile <est> & co"));
    AjouteLocal(*b, QStringLiteral("Salle 1"), 0);
    AjouteLocal(*b, QStringLiteral("Salle 2"), 0);
    XmlDocument doc(XmlIndent::TwoSpaces);
    pugi::xml_node e = doc.CreateRoot("projet");
    b->SaveToXml(e);
    QStringList noms;
    for (pugi::xml_node c : e.children())
        noms << QString::fromUtf8(c.name());
    // The building writes straight into the node it is given, without an element of its own around
    // it, and the order of the two children is fixed.
    EXPECT_EQ(noms, (QStringList{QStringLiteral("nombatiment"), QStringLiteral("locaux")}));
    int locaux = 0;
    for (pugi::xml_node c : e.child("locaux").children()) {
        EXPECT_STREQ(c.name(), "local");
        ++locaux;
    }
    EXPECT_EQ(locaux, 2);

    XmlDocument relu;
    ASSERT_TRUE(relu.LoadFromData(doc.SaveToData()));
    TProjet q;
    // No name is given here, so the one checked below can only have come from the document, with
    // its markup characters unescaped.
    TBatiment* back = Construit::Batiment(q);
    back->ReadXml(relu.DocumentElement());
    EXPECT_EQ(back->NomBatiment(), QStringLiteral("Aile <est> & co"));
    EXPECT_EQ(Locaux(*back), (QStringList{QStringLiteral("Salle 1:0"), QStringLiteral("Salle 2:0")}));
    EXPECT_EQ(back->ListeLocaux()[1]->Pere(), back);
    // Reading appends: a second read doubles the rooms (the caller empties before opening).
    back->ReadXml(relu.DocumentElement());
    EXPECT_EQ(back->ListeLocaux().Count(), 4);
    // Nothing from a null node.
    back->ReadXml(pugi::xml_node());
    EXPECT_EQ(back->ListeLocaux().Count(), 4);
}
