/*
 * Each user change of a combo, an edit or the distribution first updates its own input, then goes
 * through one refill. The refill reads the inputs into the shared TSelection, refreshes them and
 * rebuilds the results grid from the proposed families. It also drops the chosen row and its slot
 * panel, so a row has to be chosen again afterwards. Choosing one rebuilds the panel first, then
 * copies the row into the selection.
 */
#include "selection/TSelectionEtendue.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "model/TSelection.h"

TSelectionEtendue::TSelectionEtendue(TSelection& pSel, TBaseTech& pBase, IDistributionSelection& pDistribution)
    : FSel(pSel), FBase(pBase), FDistribution(pDistribution)
{
}

void TSelectionEtendue::Ouvre(const ContexteEntrees& pContexte, const QString& pDossierSchemas)
{
    FContexte = pContexte;
    FDossierSchemas = pDossierSchemas;
    FLigneChoisie = QPersistentModelIndex();
    // Done before the model is emptied and before the return below, so the selection keeps no row
    // of the former grid even when no family is proposed.
    RetientLigne();
    FModele.SetUnites(pContexte.unites);
    FModele.Vide();
    FFentes = TReglageFentes();
    if (FSel.FListeIdFam.isEmpty())
        return;
    const auto* article = dynamic_cast<const TBaseDiffuseur*>(FBase.GetArticleByIdFam(FSel.FListeIdFam.first()));
    // The count passed here predates the layout of the next line; Remplit asks for it again once
    // that layout is in place.
    FEntrees.Init(FSel, article, FContexte, FDistribution.NombreTotalUnites());
    FDistribution.AfficheDistributionSpatiale(FSel.FHypotheses.ppose);
    // The slot setting of a terminal being changed stays for its row.
    Remplit();
    FEntrees.FinOuverture();
}

ResultatRemplissage TSelectionEtendue::RecalculeResultats()
{
    if (FSel.FListeIdFam.isEmpty())
        return ResultatRemplissage();
    // The setting number belongs to the row about to be dropped. Ouvre calls Remplit directly to
    // keep it.
    FSel.No_Config_Fentes_Reglables = 0;
    return Remplit();
}

ResultatRemplissage TSelectionEtendue::Remplit()
{
    ResultatRemplissage r;
    if (FSel.FListeIdFam.isEmpty())
        return r;
    const int n = FDistribution.NombreTotalUnites();
    FEntrees.Lit(FSel, FContexte, n);
    FEntrees.Actualise(FSel, FContexte, n);
    FLigneChoisie = QPersistentModelIndex();
    FFentes = TReglageFentes();
    RetientLigne();
    r = FModele.Remplit(FSel.FListeIdFam, FSel, FBase);
    FAucuneDimension = !r.trouve;
    if (r.trouve) {
        // The combo and the hypotheses both take the range the refill reports, so they agree; when
        // nothing is found, neither is touched.
        FEntrees.SelectionneParValeur(ComboEntree::cbGamme, r.gammeStandard);
        FSel.FHypotheses.pIsGammeStandard = r.gammeStandard;
    }
    return r;
}

void TSelectionEtendue::ChangeCombo(ComboEntree pCombo, int pPosition)
{
    FEntrees.Choisit(pCombo, pPosition);
    if (pCombo == ComboEntree::cbPose)
        FDistribution.AfficheDistributionSpatiale(FEntrees.IndexChoisi(ComboEntree::cbPose));
    RecalculeResultats();
}

void TSelectionEtendue::ChangeEdit(EditEntree pEdit, const QString& pTexte)
{
    FEntrees.Saisit(pEdit, pTexte, FContexte.unites);
    RecalculeResultats();
}

void TSelectionEtendue::ChangeDistribution()
{
    RecalculeResultats();
}

bool TSelectionEtendue::ChoisitLigne(int pRow)
{
    FLigneChoisie = FModele.Ligne(pRow) ? QPersistentModelIndex(FModele.index(pRow, 0)) : QPersistentModelIndex();
    const bool panneau = FFentes.AfficheConfigs(FSel, FBase, Ligne(), FContexte.unites, FDossierSchemas);
    // Comes after AfficheConfigs, because PanneauFentesVisible is read from the panel just
    // rebuilt.
    RetientLigne();
    return panneau;
}

void TSelectionEtendue::RetientLigne()
{
    const LigneGrille* l = Ligne();
    // Reset first, so that without a chosen row the selection holds the default values.
    FSel.FLigneGrille = TLigneGrilleChoisie();
    if (!l)
        return;
    FSel.FLigneGrille.Article = l->article;
    FSel.FLigneGrille.Ligne = l->ligne;
    FSel.FLigneGrille.PanneauFentesVisible = FFentes.PanneauVisible();
}

void TSelectionEtendue::ChoisitReglage(int pNoConfig)
{
    if (pNoConfig > 0)
        FFentes.AfficheReglage(FSel, FBase, Ligne(), pNoConfig, FContexte.unites, FDossierSchemas);
}

int TSelectionEtendue::ChoisitLigneDuTerminal(int pD_mm, int pL_mm, int pH_mm, bool pDimStandard)
{
    int trouvee = -1;
    for (int row = 0; row < FModele.rowCount() && trouvee < 0; ++row) {
        const LigneGrille* l = FModele.Ligne(row);
        // For a linear diffuser the length is ignored: a terminal 1000 long matches a row of 1200
        // if D, H and range agree.
        if (l->D_mm == pD_mm && l->H_mm == pH_mm && l->dimStandard == pDimStandard &&
            (FSel.IsFlagLineaire || l->L_mm == pL_mm))
            trouvee = row;
    }
    // Without its row the panel still shows for the family, with nothing chosen. With its row, the
    // terminal's own setting is chosen only when the row offers it; otherwise the row's first.
    FLigneChoisie = trouvee >= 0 ? QPersistentModelIndex(FModele.index(trouvee, 0)) : QPersistentModelIndex();
    FFentes.AfficheConfigs(FSel, FBase, Ligne(), FContexte.unites, FDossierSchemas);
    RetientLigne();
    return trouvee;
}
