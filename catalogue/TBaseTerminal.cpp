/*
 * Answers questions about an air terminal: which dimension line fits, which mounting applies, and
 * whether it suits a set of criteria. isTerminalOk first filters through isTerminalCompatible,
 * which looks at the article's own fields, then searches the lines for one whose comfort flow
 * range covers the request and leaves its number in currentligne.
 */
#include "catalogue/TBaseTerminal.h"

TBaseTerminalLigne* TBaseTerminal::GetLigneFromDim(int D, int L, int H) const
{
    TBaseTerminalLigne* result = nullptr;
    for (TBaseTerminalLigne* l : lignes)
        if (l->D_mm == D && l->L_mm == L && l->H_mm == H)
            result = l;
    return result;
}

bool TBaseTerminal::isGrilleCarree() const
{
    if (lignes.IsEmpty())
        return true;
    if (lignes.First()->D_mm >= 1)
        return false;
    // Lines with a length or height of 0 or less are passed over. A single 600 x 300 line is
    // enough to refuse the whole article, while 600 x 600 is not.
    for (const TBaseTerminalLigne* l : lignes)
        if (l->L_mm > 0 && l->H_mm > 0 && l->L_mm != l->H_mm)
            return false;
    return true;
}

QStringList TBaseTerminal::GetListePoseInt() const
{
    switch (Pose)
    {
    case 1: return {"1"};
    case 2: return {"2"};
    case 3: return {"3"};
    case 4: return {"4"};
    // In the two-item lists the first item is the one GetPoseDefault returns: Pose 6 gives 2 then
    // 1, and a default of 2.
    case 5: return {"1", "2"};
    case 6: return {"2", "1"};
    case 7: return {"4", "1"};
    case 8: return {"8"};
    default: return {"0"};
    }
}

int TBaseTerminal::GetPoseDefault() const
{
    switch (Pose)
    {
    case 5: return 1;
    case 6: return 2;
    case 7: return 4;
    default: return Pose;
    }
}

TBaseAccPlenum* TBaseTerminal::GetDefaultPlenum() const
{
    for (TBaseAccessoire* a : Accessoires)
        if (auto* p = dynamic_cast<TBaseAccPlenum*>(a))
            return p;
    return nullptr;
}

void TBaseTerminal::CopyFrom(const TBaseTerminal* aObject)
{
    if (aObject == nullptr || aObject == this)
        return;
    // The lines, accessories, type_terminal, currentligne and lbhierarchie of this object are left
    // as they are.
    Utilisation = aObject->Utilisation;
    Pose = aObject->Pose;
    connectable = aObject->connectable;
    modele = aObject->modele;
    regule = aObject->regule;
    NeedMR = aObject->NeedMR;
    NeedReglage = aObject->NeedReglage;
    commande = aObject->commande;
    tension = aObject->tension;
    hierarchie = aObject->hierarchie;
}

double TBaseTerminal::GetPlmin(int ind, bool isMi) const
{
    const TBaseTerminalLigne* l = lignes.Items(ind);
    return isMi ? l->plminAQmax : l->plminAQmin;
}

bool TBaseTerminal::isTerminalCompatible(int pmarche, bool pis_connecte, int psens_air, double, double) const
{
    if (!isactive)
        return false;
    if (pmarche < 1 || pmarche > NB_MARCHES_BASETECH || !is_marche[static_cast<size_t>(pmarche)])
        return false;
    if (pis_connecte != connectable)
        return false;
    const int u = Utilisation;
    switch (psens_air)
    {
    case 1:
        // A connected terminal has a narrower choice: for direction 1, Utilisation 6 and 7 pass
        // only when unconnected.
        return pis_connecte ? (u == 1 || u == 2) : (u == 1 || u == 2 || u == 6 || u == 7);
    case 3:
        return pis_connecte ? (u == 2 || u == 3) : (u == 2 || u == 3 || u == 5 || u == 7);
    case 5:
        return u == 5 || u == 7;
    case 6:
        return u == 6 || u == 7;
    default:
        return true;
    }
}

bool TBaseTerminal::isTerminalOk(int pmarche, bool pis_connecte, int pgamme, int psens_air, double pdebit_min,
                                 double pdebit_max)
{
    if (!isactive || !isTerminalCompatible(pmarche, pis_connecte, psens_air, pdebit_min, pdebit_max))
        return false;
    // Range 2 is decided without looking at flows or lines, so currentligne keeps its earlier
    // value.
    if (pgamme == 2)
        return type_terminal != 2;
    for (int i = 0; i < lignes.Count(); ++i)
    {
        const TBaseTerminalLigne* l = lignes.Items(i);
        // The requested range must lie wholly inside the line's: debit_confort 200 with
        // pourcent_DC 25 covers 150 to 250, so 160 to 240 passes and 140 to 240 does not.
        if (l->debit_confort * (100.0 - l->pourcent_DC) / 100.0 <= pdebit_min
            && l->debit_confort * (100.0 + l->pourcent_DC) / 100.0 >= pdebit_max)
        {
            currentligne = i + 1;
            return true;
        }
    }
    return false;
}
