// Writing the technical base back to its files, in the columns the loader reads.

#include "catalogue/TBaseTech.h"
#include "platform/SaveFile.h"
#include "platform/TableCells.h"
#include "platform/TextFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString B(bool b)
{
    return BoolToCsv(b);
}

// Negative numbers are written too: an empty cell would read back as 0 (a -30° nozzle angle, an
// unset -1).
QString I(int i)
{
    return i < 0 ? QString::number(i) : IntToCsv(i);
}

QString R(double x)
{
    return FloatToCsv(6, x);
}

// First line of the file at that path, empty when there is none.
QString Entete(const QString& fichier, TextEncoding enc)
{
    QStringList lignes;
    if (!QFileInfo::exists(fichier) || !ReadTextLines(fichier, lignes, enc) || lignes.isEmpty())
        return QString();
    return lignes.first();
}

// Windows-1252 when the text fits in it, else UTF-8 with its mark, which the readers recognise.
QByteArray Encode(const QString& text, bool utf8)
{
    if (!utf8)
    {
        const QByteArray ansi = EncodeWindows1252(text);
        if (DecodeWindows1252(ansi) == text)
            return ansi;
    }
    return QByteArrayLiteral("\xEF\xBB\xBF") + text.toUtf8();
}

bool Ecrit(const QString& fichier, const QList<QStringList>& rows, bool utf8, TextEncoding lecture)
{
    QString text = Entete(fichier, lecture) + QStringLiteral("\r\n");
    for (const QStringList& r : rows)
        text += r.join(QLatin1Char(';')) + QStringLiteral("\r\n");
    return SaveFileWhole(fichier, Encode(text, utf8));
}

QStringList ArticleCommun(const TBaseArticle& a)
{
    QStringList c = {B(a.isactive), B(a.isdebugonly), I(a.id_fam), I(a.id_nk), a.nom, I(a.code_configurable),
                     a.Id_Carac_X, a.Id_Carac_Y, I(a.id_photo_nk)};
    for (int p = 1; p <= NB_PAYS_BASETECH; ++p)
        c << B(a.is_pays[static_cast<size_t>(p)]);
    for (int m = 1; m <= NB_MARCHES_BASETECH; ++m)
        c << B(a.is_marche[static_cast<size_t>(m)]);
    return c;
}

template <typename TArticle>
bool EcritAccessoires(const TBaseTech& base, const QString& path, const QString& nom)
{
    QList<QStringList> articles, lignes;
    for (const TBaseArticle* a : base.articles)
        if (const auto* acc = dynamic_cast<const TArticle*>(a))
        {
            articles << ArticleCommun(*acc);
            for (const auto* l : acc->lignes)
                lignes << QStringList{I(acc->id_fam),    I(l->DGrille_mm),   I(l->LGrille_mm),
                                      I(l->HGrille_mm),  I(l->DPiquage1_mm), I(l->DPiquage2_mm),
                                      I(l->DPiquage3_mm), I(l->code_FERT),    I(l->code_KAMAT)};
        }
    const bool ok1 = Ecrit(path + "BaseTech_" + nom + ".csv", articles, false, TextEncoding::Auto);
    const bool ok2 = Ecrit(path + "BaseTech_" + nom + "_Dim.csv", lignes, false, TextEncoding::Auto);
    return ok1 && ok2;
}

QStringList Terminal(const TBaseDiffuseur& d)
{
    QStringList c = {B(d.isactive), B(d.isdebugonly), I(d.id_fam), d.AbregeLogiciel, I(d.id_nk), I(d.id_photo_nk),
                     I(d.IdNextPage), d.nom, I(d.code_configurable), d.Id_Carac_X, d.Id_Carac_Y,
                     B(d.can_calcul_acoustic_in_QM3D), B(d.is_deflexion_ailettes_verticales),
                     B(d.is_deflexion_horizontale_fixe), B(d.is_deflexion_horizontale_reglable),
                     B(d.is_registre_disponible), B(d.is_diffuseur_fentes_reglables), B(d.is_diffuseur_fentes_fixes),
                     B(d.is_nD), I(d.Utilisation), I(d.Pose), d.Hint_FR, d.Hint_NL, d.Hint_IT, d.Hint_ES, d.Hint_GB,
                     d.Hint_DE, d.Hint_QU, d.Hint_BE, d.Hint_RU, d.Hint_DK, d.Hint_NO, d.Hint_SE, d.Hint_FI,
                     d.Hint_PL, d.Hint_PT, d.Hint_CS, d.Hint_RO, d.vignette_specifique, d.schema_fiche_dim,
                     d.schema_portee_pour_impression, B(d.is_jet_air_1d), d.fichier_prescription, B(d.connectable),
                     B(d.can_jet_vertical), B(d.must_jet_vertical), B(d.is_flag_lineaire),
                     B(d.is_correction_autre_angle)};
    for (int p = 1; p <= NB_PAYS_BASETECH; ++p)
        c << B(d.is_pays[static_cast<size_t>(p)]);
    for (int m = 1; m <= NB_MARCHES_BASETECH; ++m)
        c << B(d.is_marche[static_cast<size_t>(m)]);
    for (double x : {d.K_S_pdc_B,   d.K_S_pdc_C,   d.K_S_pdc_B1,  d.K_S_pdc_B2,  d.K_R_pdc_B,   d.K_R_pdc_C,
                     d.K_R_pdc_B1,  d.K_R_pdc_B2,  d.K_Vr,        d.K_VrEte,     d.K_VrHiver,   d.K_Lt,
                     d.K_LtD_T_M20, d.K_LtD_T_M15, d.K_LtD_T_M10, d.K_LtD_T_M5,  d.K_LtD_T0,    d.K_LtD_T_P5,
                     d.K_LtD_T_P10, d.K_LtD_T_P15, d.K_LtD_T_P20, d.K_LtM_T_M20, d.K_LtM_T_M15, d.K_LtM_T_M10,
                     d.K_LtM_T_M5,  d.K_LtM_T0,    d.K_LtM_T_P5,  d.K_LtM_T_P10, d.K_LtM_T_P15, d.K_LtM_T_P20,
                     d.K_Vk_T_M20,  d.K_Vk_T_M15,  d.K_Vk_T_M10,  d.K_Vk_T_M5,   d.K_Vk_T0,     d.K_Vk_T_P5,
                     d.K_Vk_T_P10,  d.K_Vk_T_P15,  d.K_Vk_T_P20,  d.K_Pdc_T_M20, d.K_Pdc_T_M15, d.K_Pdc_T_M10,
                     d.K_Pdc_T_M5,  d.K_Pdc_T0,    d.K_Pdc_T_P5,  d.K_Pdc_T_P10, d.K_Pdc_T_P15, d.K_Pdc_T_P20,
                     d.K_Lw_T_M20,  d.K_Lw_T_M15,  d.K_Lw_T_M10,  d.K_Lw_T_M5,   d.K_Lw_T0,     d.K_Lw_T_P5,
                     d.K_Lw_T_P10,  d.K_Lw_T_P15,  d.K_Lw_T_P20,  d.K_Pdc_S,     d.K_Nr_S,      d.K_Pdc_R,
                     d.K_Nr_R,      d.K_Pdc_Ouv_0, d.K_Pdc_Ouv_100, d.K_Pdc_Ouv_50, d.K_Pdc_Ouv_25, d.K_Lw_Ouv_0,
                     d.K_Lw_Ouv_100, d.K_Lw_Ouv_50, d.K_Lw_Ouv_25})
        c << R(x);
    c << B(d.is_filtre_disponible) << B(d.must_add_filtre_reprise);
    for (double x : {d.KFG2_grille, d.KFG2_plafonnier, d.KBG2, d.KCG2, d.KFG3_grille, d.KFG3_plafonnier, d.KBG3,
                     d.KCG3, d.KFGX_grille, d.KFGX_plafonnier, d.KBGX, d.KCGX, d.KFGALF_grille, d.KFGALF_plafonnier,
                     d.KBGALF, d.KCGALF, d.KFG4_grille, d.KFG4_plafonnier, d.KBG4, d.KCG4})
        c << R(x);
    c << I(d.LongueurMIn) << I(d.LongueurMax);
    for (double x : {d.K_45_LtM, d.K_45_Vk, d.K_45_DPt, d.K_45_Lw, d.K_45_Ak, d.K_60_LtM, d.K_60_Vk, d.K_60_DPt,
                     d.K_60_Lw, d.K_60_Ak})
        c << R(x);
    c << I(d.AngleDeflexionHorizontalDeg) << R(d.K_TMA) << R(d.K_TMB) << R(d.K_TMC) << B(d.IsOrientable)
      << I(d.OrientableAngleMinDeg) << I(d.OrientableAngleMaxDeg) << I(d.OrientableAnglePasDeg) << B(d.IsCombined)
      << I(d.FormeJetDair) << B(d.CanVmc) << B(d.CanCTA) << B(d.CanVC);
    for (const TBaseAccessoire* a : d.Accessoires)
        c << I(a->id_fam);
    return c;
}

} // namespace

bool TBaseTech::WriteBaseArticles(const QString& path) const
{
    bool ok = EcritAccessoires<TBasePlenum>(*this, path, "Plenums");
    ok = EcritAccessoires<TBaseFiltre>(*this, path, "Filtres") && ok;
    ok = EcritAccessoires<TBaseRegistre>(*this, path, "Registres") && ok;
    ok = EcritAccessoires<TBaseMontage>(*this, path, "Montages") && ok;

    QList<QStringList> terminaux, lignes, kas, jeux;
    for (const TBaseArticle* a : articles)
    {
        const auto* d = dynamic_cast<const TBaseDiffuseur*>(a);
        if (d == nullptr)
            continue;
        terminaux << Terminal(*d);
        for (const TBaseTerminalLigne* l : d->lignes)
            lignes << QStringList{I(d->id_fam), I(l->D_mm), I(l->L_mm), I(l->H_mm), I(l->DExt_mm), I(l->LExt_mm),
                                  I(l->HExt_mm), I(l->nG), I(l->nD), R(l->debit_confort), R(l->pourcent_DC),
                                  R(l->Qmin), R(l->Qmax), R(l->plminAQmin), R(l->Plmax), R(l->Ak_S), R(l->Ak_R),
                                  R(l->Ak1), R(l->Ak2), R(l->Ak3), R(l->Ak4), R(l->AkV), I(l->code_FERT),
                                  I(l->code_KAMAT), I(l->diffusion_a_voir), l->AbregeKoctReprise,
                                  l->AbregeKoctSoufflage, l->AbregeKoctApport, l->AbregeKoctRejet, l->AbregeAttOct};
        for (const TBaseTerminalKa* k : d->Kas)
            kas << QStringList{I(d->id_fam), I(k->sens_air), R(k->CoefA), R(k->CoefB), R(k->CoefC),
                               R(k->CoefD), R(k->CoefE), R(k->VtRef)};
    }
    for (const TBaseJeuAc* j : Acous)
    {
        QStringList c = {j->abrege, TypeAcousIntToStr(j->typeAcous)};
        for (int i = 1; i <= 24; ++i)
            c << R(j->TabAc[static_cast<size_t>(i)]);
        jeux << c;
    }
    ok = Ecrit(path + "BaseTech_Terminaux.csv", terminaux, true, TextEncoding::Utf8) && ok;
    ok = Ecrit(path + "BaseTech_Terminaux_Dim.csv", lignes, false, TextEncoding::Auto) && ok;
    ok = Ecrit(path + "BaseTech_Terminaux_Acoustique_Eq.csv", kas, false, TextEncoding::Auto) && ok;
    ok = Ecrit(path + "BaseTech_Acoustique.csv", jeux, false, TextEncoding::Auto) && ok;
    return ok;
}

bool TBaseTech::WritebaseCaracLib(const QString& path) const
{
    bool ok = true;
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier =
            path + QStringLiteral("BaseTech_Carac_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        if (!QFileInfo::exists(fichier))
            continue;
        QList<QStringList> rows;
        for (const TBaseCaracLib* lib : CaracLibs)
            rows << QStringList{I(lib->Id_carac), lib->designation, lib->libelle_sap[static_cast<size_t>(n)],
                                lib->libelle[static_cast<size_t>(n)]};
        ok = Ecrit(fichier, rows, false, TextEncoding::Auto) && ok;
    }
    return ok;
}

bool TBaseTech::WritebaseOptionLib(const QString& path) const
{
    bool ok = true;
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier =
            path + QStringLiteral("BaseTech_Option_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        if (!QFileInfo::exists(fichier))
            continue;
        QList<QStringList> rows;
        for (const TBaseOptionLib* lib : OptionLibs)
            rows << QStringList{lib->Id_Cond, lib->libelle_sap[static_cast<size_t>(n)],
                                lib->libelle[static_cast<size_t>(n)]};
        ok = Ecrit(fichier, rows, false, TextEncoding::Auto) && ok;
    }
    return ok;
}
