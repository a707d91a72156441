/*
 * Converts quantities between numbered units and gives the label of a unit, keeping no state
 * between calls. Every conversion except temperature hands Convertit a table that turns a pair of
 * units into a Paire, and Applique then multiplies the value according to the kind of factor.
 * Temperature stands apart because it needs an offset as well as a factor. The overloads on double
 * go through the QVariant ones, so both forms share the same factors and rounding.
 */
#include "model/u_units.h"

#include "platform/NumberRoutines.h"

#include <cmath>
#include <limits>

namespace {

// The kind decides the result's type as well as its precision: Reel and Fixe4 give a real even
// from an integer, Entier can keep an integer, Aucun hands the value back.
enum class Facteur { Aucun, Reel, Entier, Fixe4 };

// One factor of a pair of units. Fixe4 factors are stored in ten-thousandths so that the product
// can be rounded on the exact decimal factor.
struct Paire
{
    Facteur genre = Facteur::Aucun;
    double reel = 0.0;
    qint64 entier = 0; // integer factor, or the fixed-point factor in ten-thousandths
};

constexpr Paire Reel(double f) { return {Facteur::Reel, f, 0}; }
constexpr Paire Entier(qint64 f) { return {Facteur::Entier, 0.0, f}; }
constexpr Paire Fixe4(qint64 dixMilliemes) { return {Facteur::Fixe4, 0.0, dixMilliemes}; }
constexpr Paire Aucun() { return {}; }

// Product by an exact four-decimal factor, rounded to four decimals with ties to even. The
// product is formed in extended precision on the integer factor, so 0.25 l/s * 0.001 is an exact
// tie (2.5 ten-thousandths) and goes to 0.0002.
double ProduitFixe4(double v, qint64 dixMilliemes)
{
    const long double p = static_cast<long double>(v) * static_cast<long double>(dixMilliemes);
    // NaN, infinity and products near or past the 64-bit integer range take the plain product,
    // without the four-decimal rounding.
    if (!std::isfinite(static_cast<double>(p)) || std::fabs(p) >= 9.2e18L)
        return v * (static_cast<double>(dixMilliemes) / 10000.0);
    // nearbyint follows the current rounding mode; ties go to even under the default one.
    return static_cast<double>(std::nearbyint(p)) / 10000.0;
}

QVariant Applique(const QVariant& pValeur, const Paire& paire)
{
    switch (paire.genre) {
    case Facteur::Aucun:
        return pValeur;
    case Facteur::Reel:
        return QVariant(pValeur.toDouble() * paire.reel);
    case Facteur::Fixe4:
        return QVariant(ProduitFixe4(pValeur.toDouble(), paire.entier));
    case Facteur::Entier:
        // An integer stays one only while the product fits in 64 bits: 2 by 3600 gives the integer
        // 7200. On overflow, or for a real, control leaves this block and the product is formed as
        // a double.
        if (IsVariantEntier(pValeur)) {
            qint64 r = 0;
            bool ok = false;
            const qint64 v = pValeur.toLongLong(&ok);
            if (ok && !__builtin_mul_overflow(v, paire.entier, &r))
                return QVariant(r);
        }
        return QVariant(pValeur.toDouble() * static_cast<double>(paire.entier));
    }
    return pValeur;
}

// Common frame of every conversion: equal units and values that are no number come back as given.
template <typename TablePaires>
QVariant Convertit(const QVariant& pValeur, int de, int vers, TablePaires table)
{
    if (de == vers)
        return pValeur;
    if (!IsVariantEntier(pValeur) && !IsVariantReel(pValeur))
        return pValeur;
    // The tables key a pair as de * 10 + vers: a unit number no unit has (a damaged settings file
    // reads as any int) pairs with nothing, and never overflows the key.
    if (de < 1 || de > 9 || vers < 1 || vers > 9)
        return Applique(pValeur, table(0, 0));
    // Single-digit units keep the keys distinct: 1 to 14 would otherwise build 24, the key of 2 to
    // 4.
    return Applique(pValeur, table(de, vers));
}

QString Libelle(int pUnite, std::initializer_list<const char16_t*> libelles)
{
    if (pUnite < 1 || pUnite > static_cast<int>(libelles.size()))
        return QString();
    // Units count from 1, so each label list must follow the numbering used by the conversion of
    // the same quantity.
    return QString::fromUtf16(*(libelles.begin() + (pUnite - 1)));
}

} // namespace

QVariant ConvertTemperature(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    // Repeats the guards of Convertit, which this function does not use. Unknown unit numbers
    // match neither test below and leave the value unchanged.
    if (pUniteDepart == pUniteArrivee || (!IsVariantEntier(pValeur) && !IsVariantReel(pValeur)))
        return pValeur;
    const double v = pValeur.toDouble();
    // The result is real even for an integer: 20 gives 68.0.
    if (pUniteDepart == 1 && pUniteArrivee == 2)
        return QVariant(v * 1.8 + 32.0);
    if (pUniteDepart == 2 && pUniteArrivee == 1)
        return QVariant((v - 32.0) * 0.5555555555555556);
    return pValeur;
}

QVariant ConvertLongueur(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        if (de == 1 && vers == 2)
            return Reel(3.2808399);
        // Rounding to four decimals absorbs the short factor above: 2 m gives 6.5616798 ft, which
        // comes back as 2.0. It also turns a tiny length such as 0.0001 ft into 0.
        if (de == 2 && vers == 1)
            return Fixe4(3048);
        return Aucun();
    });
}

QVariant ConvertPetiteLongueur(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        if (de == 1 && vers == 2)
            return Reel(0.03937007874);
        // 25.4 in ten-thousandths: 0.5 inch gives 127000, hence 12.7 mm.
        if (de == 2 && vers == 1)
            return Fixe4(254000);
        return Aucun();
    });
}

QVariant ConvertDebit(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        // 1 l/s, 2 m³/h, 3 m³/s, 4 CFM
        switch (de * 10 + vers) {
        case 12: return Fixe4(36000);
        // A very small flow vanishes here: 0.04 l/s gives 0.4 ten-thousandths, rounded to 0.
        case 13: return Fixe4(10);
        case 14: return Reel(2.11887997276);
        case 21: return Reel(0.277778);
        // Not rounded, so 3600 m³/h gives 1.0000008 m³/s rather than exactly 1.
        case 23: return Reel(0.000277778);
        case 24: return Reel(0.58857777021102);
        case 31: return Entier(1000);
        case 32: return Entier(3600);
        case 34: return Reel(2118.8799727596793);
        case 41: return Reel(0.4719474499999953);
        case 42: return Reel(1.6990108200000058);
        case 43: return Reel(0.0004719474499999953);
        default: return Aucun();
        }
    });
}

QVariant ConvertPression(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        // 1 Pa, 2 mBar, 3 mmH2O
        switch (de * 10 + vers) {
        // 30 Pa gives 3000 ten-thousandths, hence 0.3 mBar.
        case 12: return Fixe4(100);
        case 13: return Reel(0.10197162129779283);
        case 21: return Entier(100);
        case 23: return Reel(10.1971621298);
        case 31: return Reel(9.80665);
        case 32: return Reel(0.09806649999980076);
        default: return Aucun();
        }
    });
}

QVariant ConvertSurface(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    // Neither direction is rounded, unlike lengths.
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        if (de == 1 && vers == 2)
            return Reel(10.7639104167);
        if (de == 2 && vers == 1)
            return Reel(0.09290304000008391);
        return Aucun();
    });
}

QVariant ConvertVitesse(const QVariant& pValeur, int pUniteDepart, int pUniteArrivee)
{
    return Convertit(pValeur, pUniteDepart, pUniteArrivee, [](int de, int vers) {
        // Carries more digits than the metre to foot factor of ConvertLongueur, so the same number
        // can differ slightly between the two.
        if (de == 1 && vers == 2)
            return Reel(3.280839895013123);
        if (de == 2 && vers == 1)
            return Fixe4(3048);
        return Aucun();
    });
}

double ConvertTemperature(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    // The explicit QVariant selects the other overload; passing the double itself would call this
    // function again without end. The overloads below rely on the same wrapping.
    return ConvertTemperature(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertLongueur(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertLongueur(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertPetiteLongueur(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertPetiteLongueur(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertDebit(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertDebit(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertPression(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertPression(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertSurface(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertSurface(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

double ConvertVitesse(double pValeur, int pUniteDepart, int pUniteArrivee)
{
    return ConvertVitesse(QVariant(pValeur), pUniteDepart, pUniteArrivee).toDouble();
}

// A result of 0 can mean a true zero, a value that is no number, or one outside the int range.
int VariantVersEntierArrondi(const QVariant& pValeur)
{
    bool ok = false;
    const double v = pValeur.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return 0;
    const double r = std::nearbyint(v);
    // Checked after rounding, so 2147483647.4 is still accepted. Casting an out-of-range double to
    // int would be undefined.
    if (r < static_cast<double>(std::numeric_limits<int>::min()) ||
        r > static_cast<double>(std::numeric_limits<int>::max()))
        return 0;
    return static_cast<int>(r);
}

QString LibelleTemperature(int pUnite)
{
    return Libelle(pUnite, {u"\u00B0C", u"\u00B0F"});
}

QString LibelleLongueur(int pUnite)
{
    return Libelle(pUnite, {u"m", u"ft"});
}

QString LibellePetiteLongueur(int pUnite)
{
    return Libelle(pUnite, {u"mm", u"inch"});
}

QString LibelleDebit(int pUnite)
{
    // Same order as the unit numbers in the keys of ConvertDebit: the fourth label belongs to unit
    // 4.
    return Libelle(pUnite, {u"l/s", u"m\u00B3/h", u"m\u00B3/s", u"CFM"});
}

QString LibellePression(int pUnite)
{
    return Libelle(pUnite, {u"Pa", u"mBar", u"mmH2O"});
}

QString LibelleSurface(int pUnite)
{
    return Libelle(pUnite, {u"m\u00B2", u"sq ft"});
}

QString LibelleVitesse(int pUnite)
{
    return Libelle(pUnite, {u"m/s", u"ft/s"});
}
