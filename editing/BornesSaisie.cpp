#include "editing/BornesSaisie.h"

#include "model/TSession.h"
#include "model/u_units.h"

#include <QVariant>

#include <cmath>

namespace {

constexpr TBornesGrandeur kBornes[] = {
    {GrandeurBornee::Vt, 0.05, 3.0, true},
    {GrandeurBornee::NiveauSonore, 0.0, 120.0, false},
    {GrandeurBornee::LongueurLocal, std::nullopt, 1000.0, false},
    {GrandeurBornee::HauteurLocal, std::nullopt, 100.0, false},
    {GrandeurBornee::Temperature, -50.0, 100.0, false},
    {GrandeurBornee::Debit, std::nullopt, 1000000.0, false},
};

double VersUniteAffichage(GrandeurBornee pGrandeur, double pNatif, int pUnite)
{
    switch (pGrandeur) {
    case GrandeurBornee::Vt: return ConvertVitesse(pNatif, 1, pUnite);
    case GrandeurBornee::LongueurLocal:
    case GrandeurBornee::HauteurLocal: return ConvertLongueur(pNatif, 1, pUnite);
    case GrandeurBornee::Temperature: return ConvertTemperature(pNatif, 1, pUnite);
    case GrandeurBornee::Debit: return ConvertDebit(pNatif, UNITE_DEBIT_NATIVE, pUnite);
    case GrandeurBornee::NiveauSonore: break;
    }
    return pNatif;
}

// The value the model stores for pValeur typed in display unit pUnite: the model's own conversion,
// with the rounding of its four-decimal factors, and whole degrees where the field takes whole
// numbers (the project's temperatures are kept so).
double Stockee(GrandeurBornee pGrandeur, double pValeur, int pUnite, bool pEntier)
{
    switch (pGrandeur) {
    case GrandeurBornee::Vt: return ConvertVitesse(pValeur, pUnite, 1);
    case GrandeurBornee::LongueurLocal:
    case GrandeurBornee::HauteurLocal: return ConvertLongueur(pValeur, pUnite, 1);
    case GrandeurBornee::Temperature: {
        const double c = ConvertTemperature(pValeur, pUnite, 1);
        return pEntier ? VariantVersEntierArrondi(QVariant(c)) : c;
    }
    case GrandeurBornee::Debit: return ConvertDebit(pValeur, pUnite, UNITE_DEBIT_NATIVE);
    case GrandeurBornee::NiveauSonore: break;
    }
    return pValeur;
}

QString LibelleUniteBornee(GrandeurBornee pGrandeur, int pUnite)
{
    switch (pGrandeur) {
    case GrandeurBornee::Vt: return LibelleVitesse(pUnite);
    case GrandeurBornee::LongueurLocal:
    case GrandeurBornee::HauteurLocal: return LibelleLongueur(pUnite);
    case GrandeurBornee::Temperature: return LibelleTemperature(pUnite);
    case GrandeurBornee::Debit: return LibelleDebit(pUnite);
    case GrandeurBornee::NiveauSonore: break;
    }
    return QStringLiteral("dB(A)");
}

int UniteAffichageSession(GrandeurBornee pGrandeur)
{
    const TSession* s = SessionCourante;
    switch (pGrandeur) {
    case GrandeurBornee::Vt: return s ? s->UniteVitesse() : 1;
    case GrandeurBornee::LongueurLocal:
    case GrandeurBornee::HauteurLocal: return s ? s->UniteLongueur() : 1;
    case GrandeurBornee::Temperature: return s ? s->UniteTemperature() : 1;
    case GrandeurBornee::Debit: return s ? s->UniteDebit() : UNITE_DEBIT_NATIVE;
    case GrandeurBornee::NiveauSonore: break;
    }
    return 1;
}

} // namespace

const TBornesGrandeur& BornesNatives(GrandeurBornee pGrandeur)
{
    for (const TBornesGrandeur& b : kBornes)
        if (b.grandeur == pGrandeur)
            return b;
    return kBornes[0];
}

NumberRule AvecBornes(NumberRule pRegle, GrandeurBornee pGrandeur, int pUnite)
{
    const TBornesGrandeur& b = BornesNatives(pGrandeur);
    const double echelle = std::pow(10.0, pRegle.decimalsShown);
    const bool entier = pRegle.integer;
    // A bound as the field shows it: step k of the field's last decimal.
    auto pas = [&](double natif) { return std::llround(VersUniteAffichage(pGrandeur, natif, pUnite) * echelle); };
    auto valeur = [&](long long k) { return static_cast<double>(k) / echelle; };
    auto stockee = [&](long long k) { return Stockee(pGrandeur, valeur(k), pUnite, entier); };
    // The bound offered for typing is the furthest step whose stored value stays in the range: the
    // factors there and back are not inverses, so the nearest step can store beyond it (277778 l/s
    // stores 1000000,8 m³/h) or a further one still within. A few steps settle it either way.
    constexpr int kPasMax = 1000;
    pRegle.shownMaximum = valeur(pas(b.maximum));
    long long haut = pas(b.maximum);
    for (int i = 0; i < kPasMax && stockee(haut + 1) <= b.maximum; ++i)
        ++haut;
    for (int i = 0; i < kPasMax && stockee(haut) > b.maximum; ++i)
        --haut;
    pRegle.maximum = valeur(haut);
    pRegle.minimum = std::nullopt;
    pRegle.shownMinimum = std::nullopt;
    if (b.minimum) {
        long long bas = pas(*b.minimum);
        pRegle.shownMinimum = valeur(bas);
        for (int i = 0; i < kPasMax && stockee(bas - 1) >= *b.minimum; ++i)
            --bas;
        for (int i = 0; i < kPasMax && stockee(bas) < *b.minimum; ++i)
            ++bas;
        pRegle.minimum = valeur(bas);
    }
    pRegle.zeroAllowed = b.zeroAccepte;
    pRegle.unit = LibelleUniteBornee(pGrandeur, pUnite);
    return pRegle;
}

NumberRule AvecBornes(NumberRule pRegle, GrandeurBornee pGrandeur)
{
    return AvecBornes(pRegle, pGrandeur, UniteAffichageSession(pGrandeur));
}
