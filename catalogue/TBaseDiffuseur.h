/*
 * Declares the diffuser article as a terminal joined with a plain block of flags and coefficients.
 * The block is filled from a file row through the column table for TBaseDiffuseur, and the
 * calculation methods work from a THypotheseCalcul given by the caller. Equation rows are kept
 * apart in a list. A member's type must suit its column's format (int, double, bool or QString),
 * or the table does not compile.
 */
#pragma once

#include "catalogue/THypotheseCalcul.h"
#include "catalogue/TBaseTerminal.h"
#include "catalogue/TBaseTerminalKa.h"
#include "platform/TObjectList.h"

#include <QString>

#include <array>

// The coefficients and flags of a diffuser: plain values, copied as one.
struct DiffuserFields
{
    // TBaseArticle deletes its copy operations, so a diffuser cannot be assigned whole, but this
    // base can: a member added here is covered by its implicit assignment. Every member starts
    // with a defined value, before any row is read.
    bool is_registre_disponible = false;
    // The Hint texts are separate members, unlike the indexed label arrays, so a language number
    // cannot select one without a mapping.
    QString Hint_FR;
    QString Hint_NL;
    QString Hint_IT;
    QString Hint_ES;
    QString Hint_GB;
    QString Hint_DE;
    QString Hint_QU;
    QString Hint_BE;
    QString Hint_RU;
    QString Hint_DK;
    QString Hint_NO;
    QString Hint_SE;
    QString Hint_FI;
    QString Hint_PL;
    QString Hint_PT;
    QString Hint_CS;
    QString Hint_RO;
    QString vignette_specifique;
    QString schema_fiche_dim;
    QString schema_portee_pour_impression;
    QString fichier_prescription;
    bool is_jet_air_1d = false;
    bool can_jet_vertical = false;
    bool must_jet_vertical = false;
    bool can_calcul_acoustic_in_QM3D = false;
    bool is_deflexion_ailettes_verticales = false;
    bool is_deflexion_horizontale_fixe = false;
    bool is_diffuseur_fentes_reglables = false;
    bool is_diffuseur_fentes_fixes = false;
    bool is_nD = false;
    bool is_deflexion_horizontale_reglable = false;
    // Enables the fallback of GetLigneFromDim. If the inherited look-up finds nothing for L = 1200
    // and H = 100, the last line whose H_mm is 100 is returned.
    bool is_flag_lineaire = false;
    bool is_correction_autre_angle = false;
    double K_S_pdc_B = 0.0;
    double K_S_pdc_C = 0.0;
    double K_S_pdc_B1 = 0.0;
    double K_S_pdc_B2 = 0.0;
    double K_R_pdc_B = 0.0;
    double K_R_pdc_C = 0.0;
    double K_R_pdc_B1 = 0.0;
    double K_R_pdc_B2 = 0.0;
    double K_Vr = 0.0;
    double K_VrEte = 0.0;
    double K_VrHiver = 0.0;
    int AngleDeflexionHorizontalDeg = 0;
    double K_TMA = 0.0;
    double K_TMB = 0.0;
    double K_TMC = 0.0;
    double K_Lt = 0.0;
    // Five series, K_LtD, K_LtM, K_Vk, K_Pdc and K_Lw, repeat the same nine suffixes from M20 to
    // P20 in steps of 5. A change to the steps has to be made in all five.
    double K_LtD_T_M20 = 0.0;
    double K_LtD_T_M15 = 0.0;
    double K_LtD_T_M10 = 0.0;
    double K_LtD_T_M5 = 0.0;
    double K_LtD_T0 = 0.0;
    double K_LtD_T_P5 = 0.0;
    double K_LtD_T_P10 = 0.0;
    double K_LtD_T_P15 = 0.0;
    double K_LtD_T_P20 = 0.0;
    double K_LtM_T_M20 = 0.0;
    double K_LtM_T_M15 = 0.0;
    double K_LtM_T_M10 = 0.0;
    double K_LtM_T_M5 = 0.0;
    double K_LtM_T0 = 0.0;
    double K_LtM_T_P5 = 0.0;
    double K_LtM_T_P10 = 0.0;
    double K_LtM_T_P15 = 0.0;
    double K_LtM_T_P20 = 0.0;
    double K_Vk_T_M20 = 0.0;
    double K_Vk_T_M15 = 0.0;
    double K_Vk_T_M10 = 0.0;
    double K_Vk_T_M5 = 0.0;
    double K_Vk_T0 = 0.0;
    double K_Vk_T_P5 = 0.0;
    double K_Vk_T_P10 = 0.0;
    double K_Vk_T_P15 = 0.0;
    double K_Vk_T_P20 = 0.0;
    double K_Pdc_T_M20 = 0.0;
    double K_Pdc_T_M15 = 0.0;
    double K_Pdc_T_M10 = 0.0;
    double K_Pdc_T_M5 = 0.0;
    double K_Pdc_T0 = 0.0;
    double K_Pdc_T_P5 = 0.0;
    double K_Pdc_T_P10 = 0.0;
    double K_Pdc_T_P15 = 0.0;
    double K_Pdc_T_P20 = 0.0;
    double K_Lw_T_M20 = 0.0;
    double K_Lw_T_M15 = 0.0;
    double K_Lw_T_M10 = 0.0;
    double K_Lw_T_M5 = 0.0;
    double K_Lw_T0 = 0.0;
    double K_Lw_T_P5 = 0.0;
    double K_Lw_T_P10 = 0.0;
    double K_Lw_T_P15 = 0.0;
    double K_Lw_T_P20 = 0.0;
    double K_Pdc_S = 0.0;
    double K_Nr_S = 0.0;
    double K_Pdc_R = 0.0;
    double K_Nr_R = 0.0;
    double K_Pdc_Ouv_0 = 0.0;
    // These three start at 1.0, while K_Pdc_Ouv_0 and the K_Lw_Ouv values start at 0.0. The
    // default does not replace a blank: LitColonnes stores 0 for an empty cell in a column it
    // reads.
    double K_Pdc_Ouv_100 = 1.0;
    double K_Pdc_Ouv_50 = 1.0;
    double K_Pdc_Ouv_25 = 1.0;
    double K_Lw_Ouv_0 = 0.0;
    double K_Lw_Ouv_100 = 0.0;
    double K_Lw_Ouv_50 = 0.0;
    double K_Lw_Ouv_25 = 0.0;
    bool is_filtre_disponible = false;
    bool must_add_filtre_reprise = false;
    // The same four members repeat for G2, G3, GX, GALF and G4, with only the _grille one starting
    // at 1.0.
    double KFG2_grille = 1.0;
    double KFG2_plafonnier = 0.0;
    double KBG2 = 0.0;
    double KCG2 = 0.0;
    double KFG3_grille = 1.0;
    double KFG3_plafonnier = 0.0;
    double KBG3 = 0.0;
    double KCG3 = 0.0;
    double KFGX_grille = 1.0;
    double KFGX_plafonnier = 0.0;
    double KBGX = 0.0;
    double KCGX = 0.0;
    double KFGALF_grille = 1.0;
    double KFGALF_plafonnier = 0.0;
    double KBGALF = 0.0;
    double KCGALF = 0.0;
    double KFG4_grille = 1.0;
    double KFG4_plafonnier = 0.0;
    double KBG4 = 0.0;
    double KCG4 = 0.0;
    int LongueurMIn = 0;
    int LongueurMax = 0;
    // The 45 and 60 sets have the same five suffixes and must be kept parallel.
    double K_45_LtM = 0.0;
    double K_45_Vk = 0.0;
    double K_45_DPt = 0.0;
    double K_45_Lw = 0.0;
    double K_45_Ak = 0.0;
    double K_60_LtM = 0.0;
    double K_60_Vk = 0.0;
    double K_60_DPt = 0.0;
    double K_60_Lw = 0.0;
    double K_60_Ak = 0.0;
    bool IsOrientable = false;
    // Being int, these suit a column read by its integer part, so "22,5" would become 22. A
    // negative value survives a write and reload, as CelluleEntier writes it in full.
    int OrientableAngleMinDeg = 0;
    int OrientableAngleMaxDeg = 0;
    int OrientableAnglePasDeg = 0;
    bool IsCombined = false;
    // This and CanVmc start with a non-zero value, so a diffuser built in code differs from one
    // whose cells were read as blank, which gives 0 and false.
    int FormeJetDair = 1;
    bool CanVmc = true;
    bool CanCTA = false;
    bool CanVC = false;
};

// Air diffuser: a terminal with every coefficient of the performance calculation.
class TBaseDiffuseur : public TBaseTerminal, public DiffuserFields
{
public:
    // A class derived from this one must override the name again, or GetArticleByOrder will
    // compare it as a TBaseDiffuseur.
    QString ClassName() const override { return QStringLiteral("TBaseDiffuseur"); }

    // The inherited look-up; for a linear diffuser without such a line, the last line of height H.
    TBaseTerminalLigne* GetLigneFromDim(int D, int L, int H) const override;

    // Returns nothing: the results go to the shared result blocks of the lines, to be read before
    // another computation starts. The hypotheses are taken by value, so changes made to them
    // inside do not reach the caller.
    void CalculeIndicateurs(THypotheseCalcul pHyp, bool DoFiltreSurCriteresUtilisateur);
    void CalculeLigneIndicateurs(int nolig, THypotheseCalcul pHyp, bool DoFiltreSurCriteresUtilisateur);
    // The methods from here to GetListeFrequenceTiersOctave are const: they hand back their
    // results by return value or reference argument and leave the coefficients as loaded.
    double CalculeVk(double Q, double Ak) const;
    double CalculeVkCorrige(double Q, double Ak, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const;
    double CalculePortee(double Q, double Ak, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const;
    double CalculeCorrectionDeChute(double lt, const THypotheseCalcul& phyp) const;
    // Gives two results through its last arguments, `ak` as well as `pdc`.
    void CalculePdc(double Q, int L_mm, int H_mm, double Ak_S, double Ak_R, const THypotheseCalcul& phyp,
                    double& ak, double& pdc) const;
    double CalculeLwdBA(double Ak, double Q, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const;
    double CalculeLwNR(double Ak, double Q, bool pIsJetVerticalReel, const THypotheseCalcul& phyp) const;
    double AppliqueCorrectionSurAk(double Ak, const THypotheseCalcul& phyp) const;
    double GetQParM(double pQtot, double pLongueur_mm) const;
    // The coefficient comes back through pK_Lt, apart from the bool. The _Ex form accepts a
    // fractional temperature but has no bool for the caller to test.
    bool Get_Coefficient_Lt_DeltaT(int pose, int temperature, double& pK_Lt) const;
    void Get_Coefficient_Lt_DeltaT_Ex(int pose, double temperature, double& pK_Lt) const;
    bool Get_Coefficient_Vk_DeltaT(int temperature, double& coefficient) const;
    bool Get_Coefficient_Pdc_DeltaT(int temperature, double& coefficient) const;
    bool Get_Coefficient_Lw_DeltaT(int temperature, double& coefficient) const;
    bool Get_Coefficients_Pour_Autre_Vt(double vitesse, double& coef_avec_effet_plafond,
                                        double& coef_sans_effet_plafond) const;
    bool Get_Coefficients_Acoustique_Eq(int sens_air, double& coef_a, double& coef_B, double& Coef_C,
                                        double& Coef_D, double& Coef_E) const;
    bool Get_Coefficients_Pdc(int sens_air, double& coefficient) const;
    bool Get_Coefficients_Nr(int sens_air, double& coefficient) const;
    bool IsAkPartiels() const;
    bool ExisteEnConfigurable(int i) const;
    bool IsCodeConfigurableAutomatique() const;
    // The array type fixes the size at 21 entries; an array of another size does not compile.
    void GetListeFrequenceTiersOctave(std::array<double, 21>& tabfreq) const;
    // Copies the diffuser's own values and its equation rows, lines and accessory references; the
    // article's and terminal's fields stay.
    void CopyFrom(const TBaseDiffuseur* aObject);

    // These rows lie outside DiffuserFields, so assigning that block does not copy them; CopyFrom
    // has to handle them separately.
    TObjectList<TBaseTerminalKa> Kas;
};
