/*
 * Checks the helpers that attach a code and a value to combo box items, read them back from the
 * selection and select an item by either one. Remplit gives the tests the same five items, at
 * positions 0 to 4, and the expected numbers in the case tables rest on that order. A failed read
 * gives code -1 and value 0, while a failed search on a filled list falls back to item 0.
 */
#include "platform/ComboObjets.h"

#include <gtest/gtest.h>

#include <QComboBox>

namespace {

// Items: "sans objet" (plain), "deux" (2, 20), "trois" (3, "texte"), "quatre" (4, 2.5), "deux bis" (2, 99).
void Remplit(QComboBox& combo)
{
    combo.addItem(QStringLiteral("sans objet"));
    AddComboItem(&combo, QStringLiteral("deux"), TObjetCombo(2, 20));
    AddComboItem(&combo, QStringLiteral("trois"), TObjetCombo(3, QStringLiteral("texte")));
    AddComboItem(&combo, QStringLiteral("quatre"), TObjetCombo(4, 2.5));
    AddComboItem(&combo, QStringLiteral("deux bis"), TObjetCombo(2, 99));
}

} // namespace

TEST(ComboObjets, ReadTheSelectedObject)
{
    QComboBox combo;
    // The variable starts at 42 so that the 0 found afterwards proves the call wrote it.
    QVariant valeur(42);
    EXPECT_EQ(GetIndexComboObjet(&combo), -1) << "empty list";
    EXPECT_EQ(GetIndexEtValeurComboObjet(&combo, valeur), -1);
    EXPECT_EQ(valeur, QVariant(0));

    Remplit(combo);
    combo.setCurrentIndex(-1);
    valeur = 42;
    EXPECT_EQ(GetIndexComboObjet(&combo), -1) << "nothing selected";
    EXPECT_EQ(GetIndexEtValeurComboObjet(&combo, valeur), -1);
    EXPECT_EQ(valeur, QVariant(0));

    combo.setCurrentIndex(0);
    EXPECT_EQ(GetIndexComboObjet(&combo), -1) << "item without an object";
    valeur = 42;
    EXPECT_EQ(GetIndexEtValeurComboObjet(&combo, valeur), -1);
    EXPECT_EQ(valeur, QVariant(0));

    struct Case { int item; int index; QVariant value; };
    const Case cases[] = {{1, 2, QVariant(20)}, {2, 3, QVariant(QStringLiteral("texte"))}, {3, 4, QVariant(2.5)}};
    for (const auto& c : cases) {
        combo.setCurrentIndex(c.item);
        EXPECT_EQ(GetIndexComboObjet(&combo), c.index);
        EXPECT_EQ(GetIndexEtValeurComboObjet(&combo, valeur), c.index);
        EXPECT_EQ(valeur, c.value);
    }
    // An object created with its code only has an empty value.
    AddComboItem(&combo, QStringLiteral("code seul"), TObjetCombo(7));
    combo.setCurrentIndex(combo.count() - 1);
    EXPECT_EQ(GetIndexEtValeurComboObjet(&combo, valeur), 7);
    // An item whose object has no value gives an invalid QVariant, which differs from the 0 given
    // when there is no object at all.
    EXPECT_FALSE(valeur.isValid());

    EXPECT_EQ(GetIndexComboObjet(nullptr), -1);
}

TEST(ComboObjets, SelectByIndex)
{
    QComboBox combo;
    Remplit(combo);
    struct Case { int index; int item; };
    // Codes and positions differ on purpose: code 3 sits at item 2. Code 2 occurs at items 1 and
    // 4, and the first one wins.
    const Case cases[] = {{3, 2}, {4, 3}, {2, 1}, {0, 0}, {99, 0}, {-1, 0}};
    for (const auto& c : cases) {
        // Starting from the last item makes a call that changes nothing fail, including where item
        // 0 is expected.
        combo.setCurrentIndex(combo.count() - 1);
        SelectionneComboParIndex(&combo, c.index);
        EXPECT_EQ(combo.currentIndex(), c.item) << c.index;
    }
    // An empty combo box stays without selection.
    QComboBox vide;
    SelectionneComboParIndex(&vide, 2);
    EXPECT_EQ(vide.currentIndex(), -1);
    SelectionneComboParIndex(nullptr, 2);
}

TEST(ComboObjets, SelectByValue)
{
    QComboBox combo;
    Remplit(combo);
    struct Case { const char* what; QVariant value; int item; };
    // The search compares values, not codes: 99 reaches item 4 although its code 2 already occurs
    // at item 1. Numbers match across types, so 20.0 finds 20 and the text 2.5 finds the real, but
    // text must agree in case.
    const Case cases[] = {
        {"integer", QVariant(20), 1},
        {"integer as a real", QVariant(20.0), 1},
        {"real", QVariant(2.5), 3},
        {"real as text", QVariant(QStringLiteral("2.5")), 3},
        {"text", QVariant(QStringLiteral("texte")), 2},
        {"text differs in case", QVariant(QStringLiteral("Texte")), 0},
        {"later duplicate code, own value", QVariant(99), 4},
        {"no such value", QVariant(12345), 0},
        {"invalid", QVariant(), 0},
    };
    for (const auto& c : cases) {
        combo.setCurrentIndex(combo.count() - 1);
        SelectionneComboParValeur(&combo, c.value);
        EXPECT_EQ(combo.currentIndex(), c.item) << c.what;
    }
}

TEST(ComboObjets, EmptyingFreesEverything)
{
    QComboBox combo;
    Remplit(combo);
    combo.setCurrentIndex(2);
    ViderComboObjets(&combo);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_EQ(GetIndexComboObjet(&combo), -1);
    ViderComboObjets(nullptr);
}
