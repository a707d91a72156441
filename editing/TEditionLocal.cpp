#include "editing/TEditionLocal.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "catalogue/TBaseTerminalLigneIndicateurs.h"
#include "model/TUnite.h"
#include "platform/NumberRoutines.h"
#include "model/TLocal_Unites.h"

#include <QList>

#include <cmath>

namespace {

constexpr ControleLocal kControles[] = {
    ControleLocal::edNomLocal,
    ControleLocal::edLongueur,
    ControleLocal::edLargeur,
    ControleLocal::edHauteur,
    ControleLocal::edTypeLocal,
    ControleLocal::edSabine,
    ControleLocal::edVt,
    ControleLocal::edNr,
    ControleLocal::edDebitExtraction,
    ControleLocal::edDebitSoufflage,
    ControleLocal::edDebitTransfert,
    ControleLocal::edTemperatureInterieureHiver,
    ControleLocal::edTemperatureInterieureEte,
    ControleLocal::edTemperatureSoufflageHiver,
    ControleLocal::edTemperatureSoufflageEte,
};

} // namespace

void TEditionLocal::Memorise(const TLocal* pLocal, const IPageLocal* pPage)
{
    FTextes.clear();
    if (!pPage || !pLocal)
        return;
    for (ControleLocal c : kControles) {
        if ((c == ControleLocal::edVt && !(pLocal->Vt() > 0)) || (c == ControleLocal::edNr && pLocal->NrdbA() <= 0))
            continue;
        FTextes[c] = pPage->Text(c);
    }
    FIndexSabine = pPage->IndexEtValeurSabine(FValeurSabine);
}

void TEditionLocal::Enregistre(TLocal* pLocal, IPageLocal* pPage)
{
    if (!pLocal || !pPage)
        return;
    struct Avant
    {
        double L, l, H, vt, qe, qs, qt, tih, tie, tsh, tse, sabine;
    } const a{pLocal->Longueur_Native(),        pLocal->Largeur_Native(),         pLocal->Hauteur_Native(),
              pLocal->Vt_Native(),              pLocal->DebitExtraction_Native(), pLocal->DebitSoufflage_Native(),
              pLocal->DebitTransfert_Native(),  pLocal->TemperatureInterieureHiver_Native(),
              pLocal->TemperatureInterieureEte_Native(), pLocal->TemperatureSoufflageHiver_Native(),
              pLocal->TemperatureSoufflageEte_Native(),  pLocal->CoefSabine()};
    const QString nom = pLocal->NomLocal();
    QList<double> vtUnites;
    for (TUnite* u : pLocal->ListeUnites())
        vtUnites << u->Hypotheses().pVT;

    pLocal->SaveLocal(pPage);

    auto inchange = [&](ControleLocal c) {
        auto it = FTextes.find(c);
        return it != FTextes.end() && it->second == pPage->Text(c);
    };
    using C = ControleLocal;
    // The name too: renamed elsewhere while the page was shown, the room keeps its new name.
    if (inchange(C::edNomLocal))
        pLocal->SetNomLocal(nom);
    if (inchange(C::edLongueur))
        pLocal->SetLongueur_Native(a.L);
    if (inchange(C::edLargeur))
        pLocal->SetLargeur_Native(a.l);
    if (inchange(C::edHauteur))
        pLocal->SetHauteur_Native(a.H);
    if (pLocal->ListeUnites().IsEmpty() && pLocal->ListeInterdits().IsEmpty())
        pLocal->ReplaceOrigine(pLocal->Longueur_Native(), pLocal->Largeur_Native(), pLocal->Hauteur_Native());
    // The listening point follows the height the room really has.
    TPoint3DQuilmo oreille = pLocal->Oreille();
    oreille.Z = -pLocal->Hauteur_Native() / 2.0 + 1.5;
    pLocal->SetOreille(oreille);

    if (inchange(C::edVt))
        pLocal->SetVt_Native(a.vt);
    if (inchange(C::edDebitExtraction))
        pLocal->SetDebitExtraction_Native(a.qe);
    if (inchange(C::edDebitSoufflage))
        pLocal->SetDebitSoufflage_Native(a.qs);
    if (inchange(C::edDebitTransfert))
        pLocal->SetDebitTransfert_Native(a.qt);
    if (inchange(C::edTemperatureInterieureHiver))
        pLocal->SetTemperatureInterieureHiver_Native(a.tih);
    if (inchange(C::edTemperatureInterieureEte))
        pLocal->SetTemperatureInterieureEte_Native(a.tie);
    if (inchange(C::edTemperatureSoufflageHiver))
        pLocal->SetTemperatureSoufflageHiver_Native(a.tsh);
    if (inchange(C::edTemperatureSoufflageEte))
        pLocal->SetTemperatureSoufflageEte_Native(a.tse);
    double valeur = 0;
    if (inchange(C::edSabine) && pPage->IndexEtValeurSabine(valeur) == FIndexSabine && valeur == FValeurSabine)
        pLocal->SetCoefSabine(a.sabine);

    if (pLocal->Vt_Native() != a.vt) {
        for (TUnite* u : pLocal->ListeUnites())
            u->Hypotheses().pVT = pLocal->Vt_Native();
        RecalculeUnitesPourVt(pLocal);
    } else {
        // Terminals keep the Vt they had: SaveLocal may have copied a rounded one into them.
        for (int i = 0; i < pLocal->ListeUnites().Count() && i < vtUnites.size(); ++i)
            pLocal->ListeUnites()[i]->Hypotheses().pVT = vtUnites[i];
    }
}

bool TEditionLocal::DimensionsEnAttente(TLocal* pLocal, const IPageLocal* pPage) const
{
    if (!pLocal || !pPage)
        return false;
    auto lue = [&](ControleLocal c, double actuelle) {
        auto it = FTextes.find(c);
        if (it != FTextes.end() && it->second == pPage->Text(c))
            return actuelle;
        return UnitesAffichage::LongueurNative(StrToFloatSecurise(pPage->Text(c)));
    };
    pLocal->NewLongueur = lue(ControleLocal::edLongueur, pLocal->Longueur_Native());
    pLocal->NewLargeur = lue(ControleLocal::edLargeur, pLocal->Largeur_Native());
    pLocal->NewHauteur = lue(ControleLocal::edHauteur, pLocal->Hauteur_Native());
    return pLocal->NewLongueur != pLocal->Longueur_Native() || pLocal->NewLargeur != pLocal->Largeur_Native() ||
           pLocal->NewHauteur != pLocal->Hauteur_Native();
}

void RecalculeUnitesPourVt(TLocal* pLocal)
{
    if (!pLocal)
        return;
    for (TUnite* u : pLocal->ListeUnites()) {
        THypotheseCalcul& hyp = u->Hypotheses();
        hyp.pVT = pLocal->Vt_Native();
        auto* d = BaseTechCourante ? dynamic_cast<TBaseDiffuseur*>(BaseTechCourante->GetArticleByIdFam(u->IdFam()))
                                   : nullptr;
        TBaseTerminalLigne* propre = u->TerminalLigne();
        if (!d || !propre)
            continue;
        d->CalculeIndicateurs(hyp, true);
        const int longueur = static_cast<int>(std::trunc(hyp.pLongueur_mm));
        bool trouve = false;
        for (TBaseTerminalLigne* ligne : d->lignes) {
            const int L = d->is_flag_lineaire ? longueur : ligne->L_mm;
            if (!ligne->indicateurs || !ligne->indicateurs->calculok || ligne->D_mm != propre->D_mm ||
                L != propre->L_mm || ligne->H_mm != propre->H_mm)
                continue;
            propre->CopyFrom(ligne);
            if (d->is_flag_lineaire) {
                propre->L_mm = longueur;
                propre->LExt_mm = longueur;
            }
            trouve = true;
            break;
        }
        if (!trouve && propre->indicateurs)
            propre->indicateurs->calculok = false;
    }
}
