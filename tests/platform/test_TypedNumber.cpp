/*
 * Runs a table of typed texts through ReadTypedNumber, each under one of the shared rules, and
 * checks both the verdict and the value. A refused text must give the value 0, so the verdict
 * alone tells it apart from a typed zero. The rules differ in whole or real numbers, sign bound,
 * decimals shown, range and whether zero passes outside that range.
 */
#include "platform/TypedNumber.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using V = NumberVerdict;
const NumberRule Reel{};
const NumberRule Entier{true, NumberBound::None, 0};
const NumberRule Positif{false, NumberBound::Positive, 2};
// The decimals given here do not limit what may be typed: "-0,5" is refused for its sign, not for
// its decimal.
const NumberRule NonNegatif{false, NumberBound::NonNegative, 0};
const NumberRule TroisDecimales{false, NumberBound::None, 3};
const NumberRule Temperature{false, NumberBound::None, 2, -50.0, 100.0};
// The last flag lets zero through although it lies below 0.05: "0" is accepted while "0,04" is out
// of range.
const NumberRule VitesseOuRien{false, NumberBound::None, 3, 0.05, 3.0, true};
// Only the upper end is set; the lower one comes from the Positive bound, so "0" gives NotPositive
// and not OutOfRange.
const NumberRule LongueurMax{false, NumberBound::Positive, 2, std::nullopt, 1000.0};

} // namespace

TEST(TypedNumber, TableOfTypedTexts)
{
    struct Case
    {
        const char* texte;
        NumberRule regle;
        V verdict;
        double valeur;
    };
    // The thousands check needs exactly three digits after a single separator and a whole part
    // other than 0: "1,000" is held back, while "0,125" and "2,1250" are read as decimals. It
    // comes before the whole number check, so "1,000" under Entier gives ThousandsSeparator where
    // "28,5" gives NotInteger. "99999999999" is whole but exceeds the 2147483647 of a 32-bit int,
    // and also gives NotInteger.
    const Case cases[] = {
        // Both decimal separators, spaces around, a sign.
        {"12,5", Reel, V::Accepted, 12.5},
        {"12.5", Reel, V::Accepted, 12.5},
        {"  7 ", Reel, V::Accepted, 7},
        {"-40", Reel, V::Accepted, -40},
        {"+3", Reel, V::Accepted, 3},
        {",5", Reel, V::Accepted, 0.5},
        {"5,", Reel, V::Accepted, 5},
        {"0,125", Reel, V::Accepted, 0.125},
        {"12,50", Reel, V::Accepted, 12.5},
        {"1000", Reel, V::Accepted, 1000},
        {"2,1250", Reel, V::Accepted, 2.125},
        // Anything else is no number: never 0 in disguise.
        {"", Reel, V::Unreadable, 0},
        {"abc", Reel, V::Unreadable, 0},
        {"12a", Reel, V::Unreadable, 0},
        {"1e3", Reel, V::Unreadable, 0},
        {"1 500", Reel, V::Unreadable, 0},
        {"1,500.5", Reel, V::Unreadable, 0},
        {"1.500.000", Reel, V::Unreadable, 0},
        {"-", Reel, V::Unreadable, 0},
        {",", Reel, V::Unreadable, 0},
        {"--2", Reel, V::Unreadable, 0},
        {"nan", Reel, V::Unreadable, 0},
        {"inf", Reel, V::Unreadable, 0},
        // Three digits after one separator: a thousands separator as often as decimals.
        {"1,000", Reel, V::ThousandsSeparator, 0},
        {"1.000", Reel, V::ThousandsSeparator, 0},
        {"-2,500", Reel, V::ThousandsSeparator, 0},
        {"999.999", Reel, V::ThousandsSeparator, 0},
        {"1,000", NonNegatif, V::ThousandsSeparator, 0},
        // ... unless the field shows three decimals itself.
        {"1,250", TroisDecimales, V::Accepted, 1.25},
        // Whole numbers.
        {"28", Entier, V::Accepted, 28},
        {"-5", Entier, V::Accepted, -5},
        {"28.5", Entier, V::NotInteger, 0},
        {"28,5", Entier, V::NotInteger, 0},
        {"28,0", Entier, V::NotInteger, 0},
        {"1,000", Entier, V::ThousandsSeparator, 0},
        {"99999999999", Entier, V::NotInteger, 0},
        {"abc", Entier, V::Unreadable, 0},
        // Bounds physics sets.
        {"0", Positif, V::NotPositive, 0},
        {"-0", Positif, V::NotPositive, 0},
        {"-3", Positif, V::NotPositive, 0},
        {"0,01", Positif, V::Accepted, 0.01},
        {"0", NonNegatif, V::Accepted, 0},
        {"-0", NonNegatif, V::Accepted, 0},
        {"-2", NonNegatif, V::Negative, 0},
        {"-0,5", NonNegatif, V::Negative, 0},
        {"99999999", NonNegatif, V::Accepted, 99999999},
        // The range physics allows, both ends included.
        {"-50", Temperature, V::Accepted, -50},
        {"100", Temperature, V::Accepted, 100},
        {"-50,01", Temperature, V::OutOfRange, 0},
        {"999", Temperature, V::OutOfRange, 0},
        {"0", VitesseOuRien, V::Accepted, 0},
        {"-0", VitesseOuRien, V::Accepted, 0},
        {"0,05", VitesseOuRien, V::Accepted, 0.05},
        {"0,04", VitesseOuRien, V::OutOfRange, 0},
        {"-0,2", VitesseOuRien, V::OutOfRange, 0},
        {"3,001", VitesseOuRien, V::OutOfRange, 0},
        {"1000", LongueurMax, V::Accepted, 1000},
        {"1000,01", LongueurMax, V::OutOfRange, 0},
        {"0", LongueurMax, V::NotPositive, 0},
        {"abc", LongueurMax, V::Unreadable, 0},
    };
    for (const Case& c : cases) {
        const NumberReading r = ReadTypedNumber(QString::fromUtf8(c.texte), c.regle);
        EXPECT_EQ(r.verdict, c.verdict) << '"' << c.texte << '"';
        // Exact equality is meant: the value read must be the same double as the literal in the
        // table.
        EXPECT_EQ(r.value, c.valeur) << '"' << c.texte << '"';
        // -0.0 == 0.0 holds, so the comparison above cannot see a negative zero; only the sign bit
        // shows it, as for "-0" under NonNegatif.
        if (r.value == 0) {
            EXPECT_FALSE(std::signbit(r.value)) << '"' << c.texte << "\" gives -0";
        }
    }
}
