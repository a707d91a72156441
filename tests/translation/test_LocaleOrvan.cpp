/*
 * Checks how system locales and names turn into the program's own language and country numbers.
 * The first test wraps a QLocale in a TPlatformLocaleOrvan, hands it to TLocaleOrvan and reads
 * both numbers. The second calls the free lookup functions directly, with English language names
 * and numeric country codes. In both, an unmatched language falls back to 2 and an unmatched
 * country to 12.
 */
#include "translation/LocaleOrvan.h"

#include <gtest/gtest.h>

// The two numberings are independent: 12 is Swedish as langue but the fallback as pays.
struct LocaleCase { QLocale::Language language; QLocale::Territory territory; int langue; int pays; };

TEST(LocaleOrvan, SystemLocalesMapToProgramIndices)
{
    // Territory changes the language number for French: Canada gives 7, Belgium 8, while France
    // and Switzerland give 1. Dutch stays 4 in Belgium, and Swedish stays 12 in Finland. Arabic,
    // Chinese, Greek and Hungarian have no number of their own and give 2, though the Emirates and
    // China keep their own country numbers, 7 and 10.
    const LocaleCase cases[] = {
        {QLocale::French, QLocale::Canada, 7, 9},
        {QLocale::French, QLocale::Belgium, 8, 11},
        {QLocale::Dutch, QLocale::Belgium, 4, 11},
        {QLocale::French, QLocale::Switzerland, 1, 12},
        {QLocale::French, QLocale::France, 1, 1},
        {QLocale::English, QLocale::UnitedStates, 2, 8},
        {QLocale::English, QLocale::UnitedKingdom, 2, 2},
        {QLocale::Portuguese, QLocale::Portugal, 15, 12},
        {QLocale::Portuguese, QLocale::Brazil, 15, 12},
        {QLocale::Polish, QLocale::Poland, 14, 12},
        {QLocale::Arabic, QLocale::UnitedArabEmirates, 2, 7},
        {QLocale::German, QLocale::Germany, 3, 3},
        {QLocale::Spanish, QLocale::Spain, 5, 5},
        {QLocale::Italian, QLocale::Italy, 6, 6},
        {QLocale::Russian, QLocale::Russia, 9, 12},
        {QLocale::Chinese, QLocale::China, 2, 10},
        {QLocale::Dutch, QLocale::Netherlands, 4, 4},
        {QLocale::Danish, QLocale::Denmark, 10, 12},
        {QLocale::NorwegianBokmal, QLocale::Norway, 11, 12},
        {QLocale::NorwegianNynorsk, QLocale::Norway, 11, 12},
        {QLocale::Swedish, QLocale::Sweden, 12, 12},
        {QLocale::Swedish, QLocale::Finland, 12, 12},
        {QLocale::Finnish, QLocale::Finland, 13, 12},
        {QLocale::Czech, QLocale::CzechRepublic, 16, 12},
        {QLocale::Romanian, QLocale::Romania, 17, 12},
        {QLocale::Romanian, QLocale::Moldova, 17, 12},
        {QLocale::Greek, QLocale::Greece, 2, 12},
        {QLocale::Hungarian, QLocale::Hungary, 2, 12},
        {QLocale::C, QLocale::AnyTerritory, 2, 12},
    };
    for (const auto& c : cases) {
        // The locale is passed in explicitly, so the result does not depend on the machine running
        // the test. TLocaleOrvan takes ownership of the platform object.
        TLocaleOrvan locale(std::make_unique<TPlatformLocaleOrvan>(QLocale(c.language, c.territory)));
        EXPECT_EQ(locale.GetLangueOrvan(), c.langue) << QLocale(c.language, c.territory).name().toStdString();
        EXPECT_EQ(locale.GetPaysOrvan(), c.pays) << QLocale(c.language, c.territory).name().toStdString();
    }
}

TEST(LocaleOrvan, NameAndCodeTables)
{
    // Case is ignored but spaces are not trimmed: "FRENCH " with its trailing space is unknown and
    // gives 2, as the empty name does.
    EXPECT_EQ(LangueOrvanDepuisNomAnglais("french"), 1);
    EXPECT_EQ(LangueOrvanDepuisNomAnglais("Russian"), 9);
    EXPECT_EQ(LangueOrvanDepuisNomAnglais(""), 2);
    EXPECT_EQ(LangueOrvanDepuisNomAnglais("FRENCH "), 2);
    // Names as the system reports them for every column after Russian.
    const std::pair<const char*, int> noms[] = {{"Danish", 10}, {"Norwegian", 11}, {"Norwegian Bokm\u00e5l", 11},
                                                {"Swedish", 12}, {"Finnish", 13}, {"Polish", 14},
                                                {"Portuguese", 15}, {"czech", 16}, {"Romanian", 17},
                                                {"Norwegianx", 2}, {"Greek", 2}};
    // "Norwegian" matches alone or with its Bokmål suffix, but "Norwegianx" must give 2, so a bare
    // prefix match would be too loose.
    for (const auto& [nom, langue] : noms)
        EXPECT_EQ(LangueOrvanDepuisNomAnglais(QString::fromUtf8(nom)), langue) << nom;
    // These agree with the locale table above: 971 gives the Emirates' 7, 2 gives Canada's 9, and
    // 41 falls back to 12 as Switzerland does. Zero is treated as an unknown code.
    EXPECT_EQ(PaysOrvanDepuisIndicatif(971), 7);
    EXPECT_EQ(PaysOrvanDepuisIndicatif(2), 9);
    EXPECT_EQ(PaysOrvanDepuisIndicatif(41), 12);
    EXPECT_EQ(PaysOrvanDepuisIndicatif(0), 12);
}
