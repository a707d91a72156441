/*
 * Checks the conversions between display units, their labels and the rounding to an integer,
 * mostly through tables of cases run by one loop per test. A unit is a small number starting at 1
 * whose meaning depends on the quantity, and the same numbers select the labels. The conversion
 * functions exist for QVariant and for double; the tables go through the QVariant form, and a
 * later test holds the double form to the same results. The tests share no state, so their order
 * does not matter.
 */
#include "model/u_units.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using Conversion = QVariant (*)(const QVariant&, int, int);

// One row: the function, the two unit numbers, the input and the result wanted. The text only
// labels a failure.
struct Case
{
    const char* quantity;
    Conversion convert;
    int from;
    int to;
    double value;
    double expected;
};

// The Convert functions are overloaded for double and QVariant. These wrappers pin the QVariant
// form, so that one pointer type fits all the quantities in the tables.
QVariant Temperature(const QVariant& v, int a, int b) { return ConvertTemperature(v, a, b); }
QVariant Longueur(const QVariant& v, int a, int b) { return ConvertLongueur(v, a, b); }
QVariant PetiteLongueur(const QVariant& v, int a, int b) { return ConvertPetiteLongueur(v, a, b); }
QVariant Debit(const QVariant& v, int a, int b) { return ConvertDebit(v, a, b); }
QVariant Pression(const QVariant& v, int a, int b) { return ConvertPression(v, a, b); }
QVariant Surface(const QVariant& v, int a, int b) { return ConvertSurface(v, a, b); }
QVariant Vitesse(const QVariant& v, int a, int b) { return ConvertVitesse(v, a, b); }

} // namespace

TEST(ConvertUnits, EveryPairOfEveryQuantity)
{
    // Some pairs round their result to 4 decimals and others do not, and the table fixes which.
    // From l/s to m3/h, 0.277778 * 3.6 = 1.0000008 comes back as 1.0, while 3.6 m3/h to l/s keeps
    // 1.0000008. For the ties, 0.25 / 1000 = 0.00025 is 2.5 ten-thousandths and goes to 2, and
    // 0.75 gives 7.5 and goes to 8.
    const Case cases[] = {
        {"temperature C->F", Temperature, 1, 2, 20, 68},
        {"temperature F->C", Temperature, 2, 1, 68, 20},
        {"temperature F->C", Temperature, 2, 1, 32, 0},
        {"temperature C->F", Temperature, 1, 2, -40, -40},
        {"length m->ft", Longueur, 1, 2, 1, 3.2808399},
        {"length ft->m", Longueur, 2, 1, 1, 0.3048},
        {"length ft->m 4 decimals", Longueur, 2, 1, 0.00001, 0.0},
        {"length ft->m 4 decimals", Longueur, 2, 1, 0.001, 0.0003},
        {"small length mm->inch", PetiteLongueur, 1, 2, 100, 3.937007874},
        {"small length inch->mm", PetiteLongueur, 2, 1, 1, 25.4},
        {"small length inch->mm 4 decimals", PetiteLongueur, 2, 1, 0.00001, 0.0003},
        {"flow l/s->m3/h", Debit, 1, 2, 1, 3.6},
        {"flow l/s->m3/h", Debit, 1, 2, 0.277778, 1.0},
        {"flow l/s->m3/s", Debit, 1, 3, 100, 0.1},
        {"flow l/s->m3/s", Debit, 1, 3, 0.12345, 0.0001},
        {"flow l/s->m3/s", Debit, 1, 3, 0.00004, 0.0},
        // Exact ties of the fixed-point product go to the even neighbour.
        {"flow l/s->m3/s tie", Debit, 1, 3, 0.25, 0.0002},
        {"flow l/s->m3/s tie", Debit, 1, 3, 0.75, 0.0008},
        {"flow l/s->CFM", Debit, 1, 4, 10, 21.1887997276},
        {"flow m3/h->l/s", Debit, 2, 1, 1, 0.277778},
        {"flow m3/h->l/s", Debit, 2, 1, 3.6, 1.0000008},
        {"flow m3/h->m3/s", Debit, 2, 3, 1000, 0.277778},
        {"flow m3/h->CFM", Debit, 2, 4, 100, 58.857777021102},
        {"flow m3/s->l/s", Debit, 3, 1, 0.5, 500},
        {"flow m3/s->m3/h", Debit, 3, 2, 0.5, 1800},
        {"flow m3/s->CFM", Debit, 3, 4, 1, 2118.8799727596793},
        {"flow CFM->l/s", Debit, 4, 1, 100, 47.19474499999953},
        {"flow CFM->m3/h", Debit, 4, 2, 100, 169.90108200000058},
        {"flow CFM->m3/s", Debit, 4, 3, 1000, 0.4719474499999953},
        {"pressure Pa->mBar", Pression, 1, 2, 1, 0.01},
        {"pressure Pa->mBar 4 decimals", Pression, 1, 2, 0.123456, 0.0012},
        {"pressure Pa->mmH2O", Pression, 1, 3, 100, 10.197162129779283},
        {"pressure mBar->Pa", Pression, 2, 1, 1, 100},
        {"pressure mBar->mmH2O", Pression, 2, 3, 1, 10.1971621298},
        {"pressure mmH2O->Pa", Pression, 3, 1, 1, 9.80665},
        {"pressure mmH2O->mBar", Pression, 3, 2, 100, 9.806649999980076},
        {"area m2->sqft", Surface, 1, 2, 1, 10.7639104167},
        {"area sqft->m2", Surface, 2, 1, 100, 9.290304000008391},
        {"velocity m/s->ft/s", Vitesse, 1, 2, 1, 3.280839895013123},
        {"velocity ft/s->m/s", Vitesse, 2, 1, 1, 0.3048},
        {"velocity ft/s->m/s 4 decimals", Vitesse, 2, 1, 3.28084, 1.0},
    };
    for (const auto& c : cases) {
        const QVariant r = c.convert(QVariant(c.value), c.from, c.to);
        // The tolerance is relative above 1 and absolute below it. Without the max, an expected 0
        // would allow no error at all.
        EXPECT_NEAR(r.toDouble(), c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected)))
            << c.quantity << " " << c.value;
    }
}

TEST(ConvertUnits, EqualOrUnknownUnitsReturnTheValue)
{
    const Conversion all[] = {Temperature, Longueur, PetiteLongueur, Debit, Pression, Surface, Vitesse};
    // Besides equal units, the pairs cover an unknown source, an unknown target and both at once.
    // Seven and nine exist for no quantity, so none of these pairs may reach a factor.
    const int units[][2] = {{1, 1}, {2, 2}, {4, 4}, {-1, -1}, {7, 7}, {-1, 1}, {1, -1}, {0, 2}, {1, 5}, {9, 3}};
    for (Conversion conv : all) {
        for (const auto& u : units) {
            EXPECT_EQ(conv(QVariant(12.345), u[0], u[1]), QVariant(12.345)) << u[0] << "->" << u[1];
            EXPECT_EQ(conv(QVariant(7), u[0], u[1]), QVariant(7)) << u[0] << "->" << u[1];
        }
    }
    // Pairs that only exist for quantities with more units.
    EXPECT_EQ(ConvertLongueur(QVariant(2.0), 1, 3), QVariant(2.0));
    EXPECT_EQ(ConvertPression(QVariant(2.0), 3, 4), QVariant(2.0));
    EXPECT_EQ(ConvertTemperature(QVariant(2.0), 3, 1), QVariant(2.0));
}

TEST(ConvertUnits, IntegerFactorsKeepIntegers)
{
    // 3 m3/s * 1000 = 3000 l/s without passing through a real. Either integer type will do, since
    // the product may be widened.
    const QVariant lps = ConvertDebit(QVariant(3), 3, 1);
    EXPECT_TRUE(lps.typeId() == QMetaType::LongLong || lps.typeId() == QMetaType::Int);
    EXPECT_EQ(lps.toLongLong(), 3000);
    EXPECT_EQ(ConvertDebit(QVariant(2), 3, 2).toLongLong(), 7200);
    EXPECT_EQ(ConvertPression(QVariant(5), 2, 1).toLongLong(), 500);
    // A real factor turns the integer into a real.
    const QVariant ft = ConvertLongueur(QVariant(2), 1, 2);
    // Here the type matters as much as the value: cutting the result back to an integer would turn
    // 6.5616798 ft into 6.
    EXPECT_EQ(ft.typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(ft.toDouble(), 2 * 3.2808399);
}

TEST(ConvertUnits, TextIsNoNumberAndComesBackUnchanged)
{
    const QVariant text(QStringLiteral("abc"));
    EXPECT_EQ(ConvertLongueur(text, 1, 2), text);
    EXPECT_EQ(ConvertTemperature(text, 1, 2), text);
    // An invalid variant must stay invalid; turning it into 0 would make a missing value look like
    // a measured one.
    EXPECT_FALSE(ConvertDebit(QVariant(), 1, 2).isValid());
}

TEST(ConvertUnits, RoundTripsStayWithinTheFactorsPrecision)
{
    struct Trip { const char* name; Conversion convert; int native; int shown; double value; double tol; };
    // The tolerances follow the factors, which are rounded, and the 4-decimal results. For the
    // flow in l/s, 360 * 0.277778 = 100.00008, and times 3.6 this gives 360.000288, well inside
    // 360 * 1e-3 = 0.36.
    const Trip trips[] = {
        {"temperature", Temperature, 1, 2, 21.5, 1e-12},
        {"length", Longueur, 1, 2, 12.5, 1e-4},
        {"small length", PetiteLongueur, 1, 2, 250, 1e-4},
        {"flow l/s", Debit, 2, 1, 360, 1e-3},
        {"flow m3/s", Debit, 2, 3, 3600, 1e-2},
        {"flow CFM", Debit, 2, 4, 500, 1e-6},
        {"pressure mBar", Pression, 1, 2, 150, 1e-9},
        {"pressure mmH2O", Pression, 1, 3, 150, 1e-9},
        {"area", Surface, 1, 2, 42, 1e-9},
        {"velocity", Vitesse, 1, 2, 2.5, 1e-4},
    };
    for (const auto& t : trips) {
        const QVariant shown = t.convert(QVariant(t.value), t.native, t.shown);
        // A conversion that returned its input unchanged would pass the round trip below, so the
        // shown value must first differ from the native one.
        EXPECT_NE(shown.toDouble(), t.value) << t.name;
        const double back = t.convert(shown, t.shown, t.native).toDouble();
        EXPECT_NEAR(back, t.value, t.tol * std::max(1.0, t.value)) << t.name;
    }
    // The factors are not inverses: 1 l/s stores as 3.6 m3/h and shows again as 1.0000008 l/s.
    const double stored = ConvertDebit(1.0, 1, 2);
    EXPECT_DOUBLE_EQ(stored, 3.6);
    EXPECT_DOUBLE_EQ(ConvertDebit(stored, 2, 1), 3.6 * 0.277778);
}

TEST(ConvertUnits, LengthAndVelocityFactorsDiffer)
{
    // The two factors part near the ninth decimal, 3.2808399 against 3.280839895013123. Merging
    // them into one constant would change stored or displayed values, and this test would fail.
    EXPECT_DOUBLE_EQ(ConvertLongueur(1.0, 1, 2), 3.2808399);
    EXPECT_DOUBLE_EQ(ConvertVitesse(1.0, 1, 2), 3.280839895013123);
    EXPECT_NE(ConvertLongueur(1.0, 1, 2), ConvertVitesse(1.0, 1, 2));
}

TEST(ConvertUnits, RealOverloadsMatchTheVariantOnes)
{
    for (double v : {0.0, 1.0, -3.25, 0.12345, 1234.5}) {
        // Running to 4 for each quantity also sends pairs that only the flow knows to the others,
        // so both forms must agree on returning the value unchanged. The comparison is exact, so
        // they must do the same arithmetic in the same order.
        for (int a = 1; a <= 4; ++a) {
            for (int b = 1; b <= 4; ++b) {
                EXPECT_EQ(ConvertDebit(v, a, b), ConvertDebit(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertPression(v, a, b), ConvertPression(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertLongueur(v, a, b), ConvertLongueur(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertPetiteLongueur(v, a, b), ConvertPetiteLongueur(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertSurface(v, a, b), ConvertSurface(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertVitesse(v, a, b), ConvertVitesse(QVariant(v), a, b).toDouble());
                EXPECT_EQ(ConvertTemperature(v, a, b), ConvertTemperature(QVariant(v), a, b).toDouble());
            }
        }
    }
}

TEST(VariantVersEntierArrondi, HalvesToEven)
{
    struct Case { QVariant v; int expected; };
    // A half goes to the even neighbour: 20.5 gives 20 and 21.5 gives 22. Text gives 0, and so
    // does 1e12, which does not fit a 32-bit int.
    const Case cases[] = {{QVariant(20.5), 20}, {QVariant(21.5), 22}, {QVariant(-0.5), 0},
                          {QVariant(67.9999), 68}, {QVariant(7), 7}, {QVariant(QStringLiteral("x")), 0},
                          {QVariant(1e12), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(VariantVersEntierArrondi(c.v), c.expected) << c.v.toString().toStdString();
    // 68 F shown, stored back as an integer temperature.
    EXPECT_EQ(VariantVersEntierArrondi(ConvertTemperature(QVariant(68), 2, 1)), 20);
}

TEST(LibellesUnites, EveryUnitAndOutOfRange)
{
    struct Case { QString (*label)(int); int unit; QString expected; };
    // The degree literals are split because C and F are hex digits and would be swallowed by the
    // escape before them. An unknown unit gives an empty label, not that of a neighbour.
    const Case cases[] = {
        {LibelleTemperature, 1, QString::fromUtf8("\xC2\xB0" "C")},
        {LibelleTemperature, 2, QString::fromUtf8("\xC2\xB0" "F")},
        {LibelleTemperature, 0, ""},   {LibelleTemperature, 3, ""},
        {LibelleLongueur, 1, "m"},     {LibelleLongueur, 2, "ft"},     {LibelleLongueur, 3, ""},
        {LibellePetiteLongueur, 1, "mm"}, {LibellePetiteLongueur, 2, "inch"}, {LibellePetiteLongueur, -1, ""},
        {LibelleDebit, 1, "l/s"},      {LibelleDebit, 2, QString::fromUtf8("m\xC2\xB3/h")},
        {LibelleDebit, 3, QString::fromUtf8("m\xC2\xB3/s")}, {LibelleDebit, 4, "CFM"}, {LibelleDebit, 5, ""},
        {LibellePression, 1, "Pa"},    {LibellePression, 2, "mBar"},   {LibellePression, 3, "mmH2O"},
        {LibellePression, 4, ""},
        {LibelleSurface, 1, QString::fromUtf8("m\xC2\xB2")}, {LibelleSurface, 2, "sq ft"}, {LibelleSurface, 0, ""},
        {LibelleVitesse, 1, "m/s"},    {LibelleVitesse, 2, "ft/s"},    {LibelleVitesse, 3, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label(c.unit), c.expected) << c.unit;
    // Checks for a single UTF-16 unit: had the UTF-8 bytes been read one by one, 0x00C2 would
    // stand here instead.
    EXPECT_EQ(LibelleTemperature(1).at(0).unicode(), 0x00B0);
    EXPECT_EQ(LibelleDebit(2).at(1).unicode(), 0x00B3);
    EXPECT_EQ(LibelleSurface(1).at(1).unicode(), 0x00B2);
}
