/*
 * Checks the rules that decide whether a catalogue product fits a selection, and the lookup of
 * room-type labels. The rules are tables of codes in which the order of the two arguments matters,
 * so rows test pairs both ways round. The label test swaps the application's shared texts for
 * numbered ones while it runs.
 */
#include "catalogue/TBaseDiffuseur.h"
#include "model/MessagesTraduits.h"
#include "model/TSelection.h"
#include "model/uf_utilit_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

TEST(ReglesProduit, SensAirCompatible)
{
    struct Case { int a, b; bool expected; };
    // The relation is not symmetric: (1, 2) fits but (2, 1) does not.
    const Case cases[] = {
        {1, 1, true},  {3, 3, true},  {8, 8, true},  {1, 2, true},  {1, 8, true},  {3, 2, true},
        {3, 8, true},  {5, 7, true},  {6, 7, true},  {2, 1, false}, {8, 1, false}, {7, 5, false},
        {4, 2, false}, {4, 8, false}, {1, 3, false}, {5, 6, false}, {5, 2, false}, {0, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsSensAirCompatible(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(ReglesProduit, PositionnementCompatible)
{
    struct Case { int a, b; bool expected; };
    // Codes 5 and 6 are accepted as the second value for 1 and 2, not as the first.
    const Case cases[] = {{1, 1, true}, {4, 4, true}, {1, 5, true},  {1, 6, true},  {2, 5, true},
                          {2, 6, true}, {5, 1, false}, {6, 2, false}, {3, 5, false}, {4, 6, false},
                          {1, 2, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsPositionnementCompatible(c.a, c.b), c.expected) << c.a << "," << c.b;
}

TEST(ReglesProduit, SystemeCompatible)
{
    TBaseDiffuseur d;
    d.CanCTA = true;
    d.CanVC = false;
    d.CanVmc = true;
    struct Case { int systeme; bool expected; };
    // System 1 follows CanCTA, 2 follows CanVC, and both 3 and 4 follow CanVmc. Other numbers are
    // refused whatever the flags say.
    const Case cases[] = {{1, true}, {2, false}, {3, true}, {4, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& c : cases) {
        TSelection s;
        s.FSysteme = c.systeme;
        EXPECT_EQ(IsSystemeCompatible(&d, s), c.expected) << c.systeme;
    }
    TBaseDiffuseur autre;
    // The flags are the reverse of the first product's, so reading a wrong one fails here.
    autre.CanCTA = false;
    autre.CanVC = true;
    autre.CanVmc = false;
    TSelection s;
    for (int systeme : {1, 2, 3}) {
        s.FSysteme = systeme;
        EXPECT_EQ(IsSystemeCompatible(&autre, s), systeme == 2) << systeme;
        EXPECT_FALSE(IsSystemeCompatible(nullptr, s));
    }
}

TEST(ReglesProduit, PositionnementEtModeSelection)
{
    // Expected set of codes 1..8 accepted by each criterion.
    struct Case { int critere; std::initializer_list<int> acceptes; };
    // Criteria 3 and 4 are crossed: 3 accepts code 4, and 4 accepts code 3. Criterion 5 accepts
    // every code tried, 0 included.
    const Case positionnements[] = {{1, {1, 5, 6}}, {2, {2, 5, 6}}, {3, {4}}, {4, {3}},
                                    {5, {0, 1, 2, 3, 4, 5, 6, 7, 8}}, {0, {}}, {6, {}}};
    for (const auto& c : positionnements) {
        TSelection s;
        s.FPositionnement = c.critere;
        for (int code = 0; code <= 8; ++code) {
            const bool attendu = std::find(c.acceptes.begin(), c.acceptes.end(), code) != c.acceptes.end();
            EXPECT_EQ(IsPositionnementSelection(code, s), attendu) << c.critere << ":" << code;
        }
    }
    const Case modes[] = {{1, {2, 3, 8}}, {2, {1, 2, 8}}, {3, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
                          {4, {4, 5, 6, 7, 8}}, {0, {}}, {5, {}}};
    for (const auto& c : modes) {
        TSelection s;
        s.FMode = c.critere;
        for (int code = 0; code <= 8; ++code) {
            const bool attendu = std::find(c.acceptes.begin(), c.acceptes.end(), code) != c.acceptes.end();
            EXPECT_EQ(IsModeSelection(code, s), attendu) << c.critere << ":" << code;
        }
    }
}

namespace {

// Gives every room-type message a recognisable text and restores the old ones afterwards.
class MessagesTypesLocaux
{
public:
    // The old text is kept before it is overwritten, since the messages are static and shared with
    // other tests.
    MessagesTypesLocaux()
    {
        for (size_t i = 0; i < FTextes.size(); ++i) {
            FAnciens[i] = *FTextes[i];
            *FTextes[i] = QStringLiteral("type %1").arg(i + 1);
        }
    }
    ~MessagesTypesLocaux()
    {
        for (size_t i = 0; i < FTextes.size(); ++i)
            *FTextes[i] = FAnciens[i];
    }

private:
    // The order is the mapping under test: the entry at index i must be the label of room type i +
    // 1.
    std::array<QString*, 13> FTextes = {
        &MessagesTraduits::lb_aeroportgare,   &MessagesTraduits::lb_amphiteatre,
        &MessagesTraduits::lb_bureaux,        &MessagesTraduits::lb_chambredhopital,
        &MessagesTraduits::lb_chambredhotes,  &MessagesTraduits::lb_commercesdeproximites,
        &MessagesTraduits::lb_grandessurfaces, &MessagesTraduits::lb_piscines,
        &MessagesTraduits::lb_restaurant,     &MessagesTraduits::lb_salledattente,
        &MessagesTraduits::lb_salledeclasse,  &MessagesTraduits::lb_salledereunion,
        &MessagesTraduits::lb_salledesport};
    std::array<QString, 13> FAnciens;
};

} // namespace

TEST(LookUps, LibelleTypeLocal)
{
    // Must stay alive until the last lookup; its end puts the real texts back.
    MessagesTypesLocaux messages;
    for (int type = 1; type <= 13; ++type)
        EXPECT_EQ(GetLibelleTypeLocal(type), QStringLiteral("type %1").arg(type));
    for (int type : {0, 14, -1})
        EXPECT_EQ(GetLibelleTypeLocal(type), QString()) << type;
}
