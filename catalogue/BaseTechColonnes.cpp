/*
 * Describes the columns of the catalogue's CSV tables: each function returns a list of rows that
 * tie a column name and a value format to a member of one catalogue class. The code here neither
 * reads nor writes a table; a caller takes the list and applies it to objects of the matching
 * class. The lists are static arrays, built on the first call and then shared, so the returned
 * spans stay valid until the program ends. Two short macros, redefined for each class, keep the
 * rows readable. Terminals, their lines, acoustic equations and acoustic sets have their own
 * lists, while the accessory kinds share two.
 */
#include "catalogue/BaseTechColonnes.h"

#include "catalogue/AccessoryArticle.h"
#include "catalogue/TBaseDiffuseur.h"
#include "catalogue/TBaseJeuAc.h"
#include "catalogue/TBaseTerminalKa.h"
#include "catalogue/TBaseTerminalLigne.h"

namespace BaseTechColonnes {

// The widest table, with 183 columns numbered 0 to 182 by their place in the array. The numbers
// noted every ten rows have to be moved along when a row is inserted or removed.
std::span<const BaseTechCsv::Champ> Terminal()
{
// C is for a column that bears the name of its member.
#define C(fmt, membre) BASETECH_COLONNE(TBaseDiffuseur, fmt, membre)
// N gives the column name apart, which an array element needs: the text is_pays[1] is not the
// column name is_pays_1.
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(TBaseDiffuseur, nom, fmt, membre)
    // Several blocks repeat a pattern, which helps to check an edit. is_pays_n stands in column 47
    // + n, so is_pays_16 is column 63, and its index starts at 1, leaving element 0 without a
    // column. The five families with a T suffix run from M20 to P20 in nine rows each: K_LtD from
    // 79, K_LtM from 88, K_Vk from 97, K_Pdc from 106, K_Lw from 115. The Ouv rows do not rise:
    // they go 0, 100, 50, 25, for K_Pdc from 128 and for K_Lw from 132.
    static const BaseTechCsv::Champ colonnes[] = {
        C(Booleen, isactive), // column 0
        C(Booleen, isdebugonly),
        C(Entier, id_fam),
        C(Texte, AbregeLogiciel),
        C(Entier, id_nk),
        C(Entier, id_photo_nk),
        C(Entier, IdNextPage),
        C(Texte, nom),
        C(Entier, code_configurable),
        C(Texte, Id_Carac_X),
        C(Texte, Id_Carac_Y), // column 10
        C(Booleen, can_calcul_acoustic_in_QM3D),
        C(Booleen, is_deflexion_ailettes_verticales),
        C(Booleen, is_deflexion_horizontale_fixe),
        C(Booleen, is_deflexion_horizontale_reglable),
        C(Booleen, is_registre_disponible),
        C(Booleen, is_diffuseur_fentes_reglables),
        C(Booleen, is_diffuseur_fentes_fixes),
        C(Booleen, is_nD),
        C(Entier, Utilisation),
        C(Entier, Pose), // column 20
        C(Texte, Hint_FR),
        C(Texte, Hint_NL),
        C(Texte, Hint_IT),
        C(Texte, Hint_ES),
        C(Texte, Hint_GB),
        C(Texte, Hint_DE),
        C(Texte, Hint_QU),
        C(Texte, Hint_BE),
        C(Texte, Hint_RU),
        C(Texte, Hint_DK), // column 30
        C(Texte, Hint_NO),
        C(Texte, Hint_SE),
        C(Texte, Hint_FI),
        C(Texte, Hint_PL),
        C(Texte, Hint_PT),
        C(Texte, Hint_CS),
        C(Texte, Hint_RO),
        C(Texte, vignette_specifique),
        C(Texte, schema_fiche_dim),
        C(Texte, schema_portee_pour_impression), // column 40
        C(Booleen, is_jet_air_1d),
        C(Texte, fichier_prescription),
        C(Booleen, connectable),
        C(Booleen, can_jet_vertical),
        C(Booleen, must_jet_vertical),
        C(Booleen, is_flag_lineaire),
        C(Booleen, is_correction_autre_angle),
        N("is_pays_1", Booleen, is_pays[1]),
        N("is_pays_2", Booleen, is_pays[2]),
        N("is_pays_3", Booleen, is_pays[3]), // column 50
        N("is_pays_4", Booleen, is_pays[4]),
        N("is_pays_5", Booleen, is_pays[5]),
        N("is_pays_6", Booleen, is_pays[6]),
        N("is_pays_7", Booleen, is_pays[7]),
        N("is_pays_8", Booleen, is_pays[8]),
        N("is_pays_9", Booleen, is_pays[9]),
        N("is_pays_10", Booleen, is_pays[10]),
        N("is_pays_11", Booleen, is_pays[11]),
        N("is_pays_12", Booleen, is_pays[12]),
        N("is_pays_13", Booleen, is_pays[13]), // column 60
        N("is_pays_14", Booleen, is_pays[14]),
        N("is_pays_15", Booleen, is_pays[15]),
        N("is_pays_16", Booleen, is_pays[16]),
        N("is_marche_1", Booleen, is_marche[1]),
        N("is_marche_2", Booleen, is_marche[2]),
        N("is_marche_3", Booleen, is_marche[3]),
        C(Reel, K_S_pdc_B),
        C(Reel, K_S_pdc_C),
        C(Reel, K_S_pdc_B1),
        C(Reel, K_S_pdc_B2), // column 70
        C(Reel, K_R_pdc_B),
        C(Reel, K_R_pdc_C),
        C(Reel, K_R_pdc_B1),
        C(Reel, K_R_pdc_B2),
        C(Reel, K_Vr),
        C(Reel, K_VrEte),
        C(Reel, K_VrHiver),
        C(Reel, K_Lt),
        C(Reel, K_LtD_T_M20),
        C(Reel, K_LtD_T_M15), // column 80
        C(Reel, K_LtD_T_M10),
        C(Reel, K_LtD_T_M5),
        C(Reel, K_LtD_T0),
        C(Reel, K_LtD_T_P5),
        C(Reel, K_LtD_T_P10),
        C(Reel, K_LtD_T_P15),
        C(Reel, K_LtD_T_P20),
        C(Reel, K_LtM_T_M20),
        C(Reel, K_LtM_T_M15),
        C(Reel, K_LtM_T_M10), // column 90
        C(Reel, K_LtM_T_M5),
        C(Reel, K_LtM_T0),
        C(Reel, K_LtM_T_P5),
        C(Reel, K_LtM_T_P10),
        C(Reel, K_LtM_T_P15),
        C(Reel, K_LtM_T_P20),
        C(Reel, K_Vk_T_M20),
        C(Reel, K_Vk_T_M15),
        C(Reel, K_Vk_T_M10),
        C(Reel, K_Vk_T_M5), // column 100
        C(Reel, K_Vk_T0),
        C(Reel, K_Vk_T_P5),
        C(Reel, K_Vk_T_P10),
        C(Reel, K_Vk_T_P15),
        C(Reel, K_Vk_T_P20),
        C(Reel, K_Pdc_T_M20),
        C(Reel, K_Pdc_T_M15),
        C(Reel, K_Pdc_T_M10),
        C(Reel, K_Pdc_T_M5),
        C(Reel, K_Pdc_T0), // column 110
        C(Reel, K_Pdc_T_P5),
        C(Reel, K_Pdc_T_P10),
        C(Reel, K_Pdc_T_P15),
        C(Reel, K_Pdc_T_P20),
        C(Reel, K_Lw_T_M20),
        C(Reel, K_Lw_T_M15),
        C(Reel, K_Lw_T_M10),
        C(Reel, K_Lw_T_M5),
        C(Reel, K_Lw_T0),
        C(Reel, K_Lw_T_P5), // column 120
        C(Reel, K_Lw_T_P10),
        C(Reel, K_Lw_T_P15),
        C(Reel, K_Lw_T_P20),
        C(Reel, K_Pdc_S),
        C(Reel, K_Nr_S),
        C(Reel, K_Pdc_R),
        C(Reel, K_Nr_R),
        C(Reel, K_Pdc_Ouv_0),
        C(Reel, K_Pdc_Ouv_100),
        C(Reel, K_Pdc_Ouv_50), // column 130
        C(Reel, K_Pdc_Ouv_25),
        C(Reel, K_Lw_Ouv_0),
        C(Reel, K_Lw_Ouv_100),
        C(Reel, K_Lw_Ouv_50),
        C(Reel, K_Lw_Ouv_25),
        C(Booleen, is_filtre_disponible),
        C(Booleen, must_add_filtre_reprise),
        C(Reel, KFG2_grille),
        C(Reel, KFG2_plafonnier),
        C(Reel, KBG2), // column 140
        C(Reel, KCG2),
        C(Reel, KFG3_grille),
        C(Reel, KFG3_plafonnier),
        C(Reel, KBG3),
        C(Reel, KCG3),
        C(Reel, KFGX_grille),
        C(Reel, KFGX_plafonnier),
        C(Reel, KBGX),
        C(Reel, KCGX),
        C(Reel, KFGALF_grille), // column 150
        C(Reel, KFGALF_plafonnier),
        C(Reel, KBGALF),
        C(Reel, KCGALF),
        C(Reel, KFG4_grille),
        C(Reel, KFG4_plafonnier),
        C(Reel, KBG4),
        C(Reel, KCG4),
        C(Entier, LongueurMIn),
        C(Entier, LongueurMax),
        C(Reel, K_45_LtM), // column 160
        C(Reel, K_45_Vk),
        C(Reel, K_45_DPt),
        C(Reel, K_45_Lw),
        C(Reel, K_45_Ak),
        C(Reel, K_60_LtM),
        C(Reel, K_60_Vk),
        C(Reel, K_60_DPt),
        C(Reel, K_60_Lw),
        C(Reel, K_60_Ak),
        C(Entier, AngleDeflexionHorizontalDeg), // column 170
        C(Reel, K_TMA),
        C(Reel, K_TMB),
        C(Reel, K_TMC),
        C(Booleen, IsOrientable),
        C(Entier, OrientableAngleMinDeg),
        C(Entier, OrientableAngleMaxDeg),
        C(Entier, OrientableAnglePasDeg),
        C(Booleen, IsCombined),
        C(Entier, FormeJetDair),
        C(Booleen, CanVmc), // column 180
        C(Booleen, CanCTA),
        C(Booleen, CanVC),
    };
#undef C
#undef N
    // The span takes its length from the array, so a new row needs no count to be changed. It
    // refers to the static array without copying it, and its rows are const for the caller.
    return colonnes;
}

// Columns of one dimension line of a terminal, 29 in number: sizes and counts as integers first,
// then flows, pressures and areas as reals, then codes, and last the five text columns. The texts
// are short names, not the acoustic values themselves.
std::span<const BaseTechCsv::Champ> LigneTerminal()
{
// The class is written into the macro, so C and N must be undefined after each table: defining
// them again with another class would otherwise be an error.
#define C(fmt, membre) BASETECH_COLONNE(TBaseTerminalLigne, fmt, membre)
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(TBaseTerminalLigne, nom, fmt, membre)
    static const BaseTechCsv::Champ colonnes[] = {
        C(Entier, D_mm),
        C(Entier, L_mm),
        C(Entier, H_mm),
        C(Entier, DExt_mm),
        C(Entier, LExt_mm),
        C(Entier, HExt_mm),
        C(Entier, nG),
        C(Entier, nD),
        C(Reel, debit_confort),
        C(Reel, pourcent_DC),
        C(Reel, Qmin),
        C(Reel, Qmax),
        C(Reel, plminAQmin),
        C(Reel, Plmax),
        C(Reel, Ak_S),
        C(Reel, Ak_R),
        C(Reel, Ak1),
        C(Reel, Ak2),
        C(Reel, Ak3),
        C(Reel, Ak4),
        C(Reel, AkV),
        C(Entier, code_FERT),
        C(Entier, code_KAMAT),
        C(Entier, diffusion_a_voir),
        C(Texte, AbregeKoctReprise),
        C(Texte, AbregeKoctSoufflage),
        C(Texte, AbregeKoctApport),
        C(Texte, AbregeKoctRejet),
        C(Texte, AbregeAttOct),
    };
#undef C
#undef N
    return colonnes;
}

// Seven columns: an integer air direction, the five coefficients CoefA to CoefE and the reference
// VtRef. The direction is part of the row, so equations for different directions can stand in the
// same table.
std::span<const BaseTechCsv::Champ> EquationAcoustique()
{
#define C(fmt, membre) BASETECH_COLONNE(TBaseTerminalKa, fmt, membre)
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(TBaseTerminalKa, nom, fmt, membre)
    static const BaseTechCsv::Champ colonnes[] = {
        C(Entier, sens_air),
        C(Reel, CoefA),
        C(Reel, CoefB),
        C(Reel, CoefC),
        C(Reel, CoefD),
        C(Reel, CoefE),
        C(Reel, VtRef),
    };
#undef C
#undef N
    return colonnes;
}

// A short name, a type and 24 third-octave bands from 50 Hz to 10 kHz. The short name comes first,
// in column 0.
std::span<const BaseTechCsv::Champ> JeuAcoustique()
{
#define C(fmt, membre) BASETECH_COLONNE(TBaseJeuAc, fmt, membre)
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(TBaseJeuAc, nom, fmt, membre)
    // TabAc is filled from index 1, so it needs at least 25 elements, and element 0 has no column.
    // Band k stands in column k + 1: f1000 is TabAc[14] in column 15, and f10000 is TabAc[24] in
    // column 25. Three rows further on the frequency doubles, as from f500 at 11 to f1000 at 14,
    // which shows up a skipped or doubled band. The type row is the only one in these tables with
    // the TypeAcoustique format.
    static const BaseTechCsv::Champ colonnes[] = {
        C(Texte, abrege),
        N("type", TypeAcoustique, typeAcous),
        N("f50", Reel, TabAc[1]),
        N("f63", Reel, TabAc[2]),
        N("f80", Reel, TabAc[3]),
        N("f100", Reel, TabAc[4]),
        N("f125", Reel, TabAc[5]),
        N("f160", Reel, TabAc[6]),
        N("f200", Reel, TabAc[7]),
        N("f250", Reel, TabAc[8]),
        N("f315", Reel, TabAc[9]),
        N("f400", Reel, TabAc[10]),
        N("f500", Reel, TabAc[11]),
        N("f630", Reel, TabAc[12]),
        N("f800", Reel, TabAc[13]),
        N("f1000", Reel, TabAc[14]),
        N("f1250", Reel, TabAc[15]),
        N("f1600", Reel, TabAc[16]),
        N("f2000", Reel, TabAc[17]),
        N("f2500", Reel, TabAc[18]),
        N("f3150", Reel, TabAc[19]),
        N("f4000", Reel, TabAc[20]),
        N("f5000", Reel, TabAc[21]),
        N("f6300", Reel, TabAc[22]),
        N("f8000", Reel, TabAc[23]),
        N("f10000", Reel, TabAc[24]),
    };
#undef C
#undef N
    return colonnes;
}

// Written against TBaseArticle, the base of the AccessoryArticle template, so one list serves
// accessory articles whatever their line class. Only members of the base class can be listed here.
std::span<const BaseTechCsv::Champ> ArticleAccessoire()
{
#define C(fmt, membre) BASETECH_COLONNE(TBaseArticle, fmt, membre)
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(TBaseArticle, nom, fmt, membre)
    // The 28 columns are not a shortened copy of the terminal's order: nom comes straight after
    // id_nk, and id_photo_nk only after Id_Carac_Y. is_pays_n stands in column 8 + n here, against
    // 47 + n for terminals, so column numbers cannot be carried over from one table to the other.
    static const BaseTechCsv::Champ colonnes[] = {
        C(Booleen, isactive),
        C(Booleen, isdebugonly),
        C(Entier, id_fam),
        C(Entier, id_nk),
        C(Texte, nom),
        C(Entier, code_configurable),
        C(Texte, Id_Carac_X),
        C(Texte, Id_Carac_Y),
        C(Entier, id_photo_nk),
        N("is_pays_1", Booleen, is_pays[1]),
        N("is_pays_2", Booleen, is_pays[2]),
        N("is_pays_3", Booleen, is_pays[3]),
        N("is_pays_4", Booleen, is_pays[4]),
        N("is_pays_5", Booleen, is_pays[5]),
        N("is_pays_6", Booleen, is_pays[6]),
        N("is_pays_7", Booleen, is_pays[7]),
        N("is_pays_8", Booleen, is_pays[8]),
        N("is_pays_9", Booleen, is_pays[9]),
        N("is_pays_10", Booleen, is_pays[10]),
        N("is_pays_11", Booleen, is_pays[11]),
        N("is_pays_12", Booleen, is_pays[12]),
        N("is_pays_13", Booleen, is_pays[13]),
        N("is_pays_14", Booleen, is_pays[14]),
        N("is_pays_15", Booleen, is_pays[15]),
        N("is_pays_16", Booleen, is_pays[16]),
        N("is_marche_1", Booleen, is_marche[1]),
        N("is_marche_2", Booleen, is_marche[2]),
        N("is_marche_3", Booleen, is_marche[3]),
    };
#undef C
#undef N
    return colonnes;
}

// Written against the plain structure holding the fields common to the accessory lines, so the
// list is not tied to one accessory kind. A field that only one kind has would need a list of its
// own.
std::span<const BaseTechCsv::Champ> LigneAccessoire()
{
#define C(fmt, membre) BASETECH_COLONNE(AccessoryLineFields, fmt, membre)
#define N(nom, fmt, membre) BASETECH_COLONNE_NOMMEE(AccessoryLineFields, nom, fmt, membre)
    // Eight integer columns in the order the structure declares them. The three grille sizes and
    // the two codes are what GetInfoLigneAccessoire hands out; the three DPiquage diameters are
    // read from the line itself.
    static const BaseTechCsv::Champ colonnes[] = {
        C(Entier, DGrille_mm),
        C(Entier, LGrille_mm),
        C(Entier, HGrille_mm),
        C(Entier, DPiquage1_mm),
        C(Entier, DPiquage2_mm),
        C(Entier, DPiquage3_mm),
        C(Entier, code_FERT),
        C(Entier, code_KAMAT),
    };
#undef C
#undef N
    return colonnes;
}

} // namespace BaseTechColonnes
