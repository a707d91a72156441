/*
 * Works out which slot settings suit a result row and the figures of the setting chosen.
 * AfficheConfigs rebuilds the buttons from the catalogue's list, then passes the held or first
 * setting to AfficheReglage, which records it in the selection, recomputes the line and formats
 * one text row per slot group. AfficheReglage may also be called alone for another setting, but it
 * marks a button from the list the last AfficheConfigs left.
 */
#include "selection/TReglageFentes.h"

#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseTech.h"
#include "catalogue/TBaseTerminalLigne.h"
#include "model/TSelection.h"
#include "model/u_units.h"
#include "model/uf_utilit_jets.h"
#include "platform/FileRoutines.h"
#include "platform/NumberFormat.h"
#include "platform/NumberRoutines.h"
#include "selection/TGrilleResultats.h"
#include "translation/TTranslation.h"

#include <QFileInfo>

#include <exception>

namespace {

const TLigneMatriceDiffuseurReglable* Reglage(const TBaseTech& base, int no)
{
    // Setting numbers start at 1 and list positions at 0, so setting 3 reads item 2. Callers must
    // test for null, the answer for 0 or a number past the end.
    if (!base.Matrice || no < 1 || no > base.Matrice->lignes.Count())
        return nullptr;
    return base.Matrice->lignes.Items(no - 1);
}

} // namespace

bool TReglageFentes::AfficheConfigs(TSelection& pSel, TBaseTech& pBase, LigneGrille* pLigne,
                                    const UnitesSelection& pUnites, const QString& pDossierSchemas)
{
    // Cleared before any test, so that no early return leaves the buttons, scheme or figures of
    // the previous row.
    FBoutons.clear();
    FChoisi = 0;
    FSchema.clear();
    FLignes.clear();
    FGrilleVisible = false;
    if (pSel.IsAkPartiels && !pSel.IsDiffuseurFentesReglables) {
        FPanneau = false;
        return false;
    }
    FPanneau = pSel.IsAkPartiels || pSel.IsDiffuseurFentesReglables || pSel.IsDiffuseurFentesFixes;
    // Without a row, a slot terminal still shows its panel, but with no buttons.
    if (!FPanneau || !pLigne || !pLigne->article || !pLigne->ligne)
        return FPanneau;

    const QStringList configs =
        pBase.GetListeConfigsDiffuseurReglable(pLigne->article, pLigne->ligne.get(), pSel.FHypotheses.pIsJetVertical);
    int premier = 0;
    bool trouve = false;
    for (const QString& c : configs) {
        const int n = StrToIntSecurise(c);
        const TLigneMatriceDiffuseurReglable* r = Reglage(pBase, n);
        if (!r)
            continue;
        // 0 can stand for "none found" because Reglage has already turned away numbers below 1.
        if (premier == 0)
            premier = n;
        // The buttons stop at six but the loop goes on, so a held setting further down the list is
        // still found. It is then computed with no button marked.
        if (FBoutons.size() < NB_BOUTONS_FENTES)
            FBoutons.append(BoutonFente{n, LettresFentes(r->libelle)});
        trouve = trouve || n == pSel.No_Config_Fentes_Reglables;
    }
    // Nothing to choose from: no panel rather than a panel without buttons.
    if (premier == 0) {
        FPanneau = false;
        return false;
    }
    // The setting held (chosen on another row of the same slots) is computed again for this row:
    // the panel and the row's copy must hold this line's groups.
    AfficheReglage(pSel, pBase, pLigne, trouve ? pSel.No_Config_Fentes_Reglables : premier, pUnites, pDossierSchemas);
    return true;
}

void TReglageFentes::AfficheReglage(TSelection& pSel, TBaseTech& pBase, LigneGrille* pLigne, int pNoConfig,
                                    const UnitesSelection& pUnites, const QString& pDossierSchemas)
{
    FChoisi = 0;
    FSchema.clear();
    FLignes.clear();
    // Set before the setting is checked, so the captions follow the current units even when no
    // figures come. Their order must match the texts appended at the end.
    FEntetes = {QString(), QStringLiteral("Ak (%1)").arg(LibelleSurface(pUnites.surface)),
                QStringLiteral("Vk (%1)").arg(LibelleVitesse(pUnites.vitesse)),
                QStringLiteral("Lt (%1)").arg(LibelleLongueur(pUnites.longueur))};
    const int sens = pSel.FHypotheses.psens_air;
    FGrilleVisible = sens == 1 || sens == 8;
    const TLigneMatriceDiffuseurReglable* reglage = Reglage(pBase, pNoConfig);
    if (!reglage)
        return;
    for (const BoutonFente& b : FBoutons)
        if (b.tag == pNoConfig)
            FChoisi = pNoConfig;
    if (!reglage->nom_schema.isEmpty() && !pDossierSchemas.isEmpty()) {
        const QString schema = FichierDansDossier(pDossierSchemas, reglage->nom_schema);
        if (QFileInfo(schema).isFile())
            FSchema = schema;
    }
    // Recorded even without a row, so that AfficheConfigs can find it again once a row is chosen.
    // A number outside the matrix has returned above and leaves the held one unchanged.
    pSel.No_Config_Fentes_Reglables = pNoConfig;
    if (!pLigne || !pLigne->article || !pLigne->ligne)
        return;

    // The computation works on the catalogue's line: it gets the row's figures for the time of the
    // computation, its results go to the row's copy and the catalogue's line is given back.
    TBaseDiffuseur* article = pLigne->article;
    if (pLigne->noLigne < 1 || pLigne->noLigne > article->lignes.Count())
        return;
    TBaseTerminalLigne* partagee = article->lignes.Items(pLigne->noLigne - 1);
    // The order matters: save the shared figures, lend it the row's, compute, take the results,
    // then restore. Restoring before the results are copied would lose them.
    TBaseTerminalLigneIndicateurs avant;
    avant.CopyFrom(partagee->indicateurs.get());
    partagee->indicateurs->CopyFrom(pLigne->ligne->indicateurs.get());
    // A copy, so that computing air direction 8 as 1 does not change the selection's own
    // hypotheses.
    THypotheseCalcul hyp = pSel.FHypotheses;
    if (hyp.psens_air == 8)
        hyp.psens_air = 1;
    bool ok = true;
    try {
        pBase.CalculePorteeEtLwDiffuseurReglable(article, pLigne->noLigne, pNoConfig, hyp);
    } catch (const std::exception&) {
        // After a failure the row's copy keeps its earlier figures and no group texts are made.
        ok = false;
    }
    if (ok)
        pLigne->ligne->indicateurs->CopyFrom(partagee->indicateurs.get());
    // Runs after success and failure alike, so it must stay ahead of the return below.
    partagee->indicateurs->CopyFrom(&avant);
    if (!ok)
        return;

    // Groups are numbered from 1, and the same number indexes config directly, so its element 0 is
    // not read here.
    for (int i = 1; i <= reglage->config_count && i <= NB_MAX_GROUPES_FENTES; ++i) {
        double ak = 0, vk = 0, lt = 0;
        GetLtAkVkDeLigne(pLigne->ligne.get(), i, ak, vk, lt);
        ak = DimensionMmVersMetres(article->IsCombined, ak, pSel.FHypotheses.pLongueur_mm);
        const TConfigLigneMatriceDiffuseurReglable& g = reglage->config[static_cast<size_t>(i)];
        FLignes.append({FormatInt(g.nb_fente) + LettresFentes(g.lettre), FormatFixed(ConvertSurface(ak, 1, pUnites.surface), 3),
                        FormatFixed(ConvertVitesse(vk, 1, pUnites.vitesse), 1),
                        FormatFixed(ConvertLongueur(lt, 1, pUnites.longueur), 2)});
    }
}
