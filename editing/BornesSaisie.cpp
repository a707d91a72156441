#include "editing/BornesSaisie.h"

#include "model/TSession.h"
#include "model/u_units.h"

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
    // The bounds as the field shows numbers: the maximum shown is one that can be typed.
    const double echelle = std::pow(10.0, pRegle.decimalsShown);
    auto affichee = [&](double natif) { return std::round(VersUniteAffichage(pGrandeur, natif, pUnite) * echelle) / echelle; };
    pRegle.minimum = b.minimum ? std::optional<double>(affichee(*b.minimum)) : std::nullopt;
    pRegle.maximum = affichee(b.maximum);
    pRegle.zeroAllowed = b.zeroAccepte;
    pRegle.unit = LibelleUniteBornee(pGrandeur, pUnite);
    return pRegle;
}

NumberRule AvecBornes(NumberRule pRegle, GrandeurBornee pGrandeur)
{
    return AvecBornes(pRegle, pGrandeur, UniteAffichageSession(pGrandeur));
}
