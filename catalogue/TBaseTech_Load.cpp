// Loading of the technical base from its ';'-separated files.

#include "catalogue/BaseTechCsv.h"
#include "catalogue/TBaseTech.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <exception>
#include <memory>

using BaseTechCsv::Row;

namespace {

constexpr int COLONNES_ARTICLE_ACCESSOIRE = 28;
constexpr int COLONNES_LIGNE_ACCESSOIRE = 9;
constexpr int COLONNES_TERMINAL = 183;
constexpr int COLONNES_LIGNE_TERMINAL = 30;
constexpr int COLONNES_EQUATION_ACOUSTIQUE = 8;
constexpr int COLONNES_JEU_ACOUSTIQUE = 26;
constexpr int COLONNES_CARAC_OPTION = 5;
constexpr int COLONNES_CARAC_LIB = 4;
constexpr int COLONNES_OPTION_LIB = 3;

// First article of each family, in list order: the same article GetArticleByIdFam finds, without a
// scan per row. Valid while the loader appends to the list.
class FamilyIndex
{
public:
    explicit FamilyIndex(const TObjectList<TBaseArticle>& articles)
    {
        for (TBaseArticle* a : articles)
            Note(a);
    }
    // Returns false when the family already had an article.
    bool Note(TBaseArticle* a)
    {
        if (a->id_fam < 1)
            return true;
        if (FIndex.contains(a->id_fam))
            return false;
        FIndex.insert(a->id_fam, a);
        return true;
    }
    TBaseArticle* Find(int id_fam) const { return id_fam < 1 ? nullptr : FIndex.value(id_fam, nullptr); }

private:
    QHash<int, TBaseArticle*> FIndex;
};

void ReadArticleCommun(const Row& r, TBaseArticle& a)
{
    a.isactive = r.B(0);
    a.isdebugonly = r.B(1);
    a.id_fam = r.I(2);
    a.id_nk = r.I(3);
    a.nom = r.T(4);
    a.code_configurable = r.I(5);
    a.Id_Carac_X = r.T(6);
    a.Id_Carac_Y = r.T(7);
    a.id_photo_nk = r.I(8);
    for (int p = 1; p <= NB_PAYS_BASETECH; ++p)
        a.is_pays[static_cast<size_t>(p)] = r.B(8 + p);
    for (int m = 1; m <= NB_MARCHES_BASETECH; ++m)
        a.is_marche[static_cast<size_t>(m)] = r.B(24 + m);
}

template <typename TArticle>
void LoadAccessoires(TBaseTech& base, const QString& fichier, BaseTechLoadReport* report)
{
    FamilyIndex index(base.articles);
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_ARTICLE_ACCESSOIRE, report, [&](const Row& r) {
        auto a = std::make_unique<TArticle>();
        ReadArticleCommun(r, *a);
        if (!index.Note(a.get()))
            report->Add(BaseTechProblemKind::DuplicateFamily, QFileInfo(fichier).fileName(), r.Ligne(), 2,
                        r.T(2));
        base.articles.Add(std::move(a));
    });
}

template <typename TArticle, typename TLigne>
void LoadLignesAccessoires(TBaseTech& base, const QString& fichier, BaseTechLoadReport* report)
{
    const FamilyIndex index(base.articles);
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_LIGNE_ACCESSOIRE, report, [&](const Row& r) {
        auto* a = dynamic_cast<TArticle*>(index.Find(r.I(0)));
        if (a == nullptr)
        {
            report->Add(BaseTechProblemKind::UnknownFamily, QFileInfo(fichier).fileName(), r.Ligne(), 0, r.T(0));
            return;
        }
        auto l = std::make_unique<TLigne>();
        l->DGrille_mm = r.I(1);
        l->LGrille_mm = r.I(2);
        l->HGrille_mm = r.I(3);
        l->DPiquage1_mm = r.I(4);
        l->DPiquage2_mm = r.I(5);
        l->DPiquage3_mm = r.I(6);
        l->code_FERT = r.I(7);
        l->code_KAMAT = r.I(8);
        a->lignes.Add(std::move(l));
    });
}

// One file's load: a failure inside it is reported and the load goes on with the next file.
template <typename F>
void Protege(BaseTechLoadReport& report, const QString& fichier, F&& f)
{
    try
    {
        f();
    }
    catch (const std::exception& e)
    {
        report.Add(BaseTechProblemKind::UnreadableFile, QFileInfo(fichier).fileName(), 0, -1,
                   QString::fromUtf8(e.what()));
    }
}

} // namespace

void TBaseTech::LoadBaseTech(const QString& pathBaseTech, const QString& pathRessource, int currentCountry,
                             bool isVersionClient)
{
    // Country and client flag play no role here: articles are filtered when offered (isOkForPays).
    Q_UNUSED(currentCountry);
    Q_UNUSED(isVersionClient);
    LoadBaseArticles(pathBaseTech);
    LoadbaseCaracLib(pathBaseTech);
    LoadbaseOptionLib(pathBaseTech);
    const QString fichierMatrice = pathRessource + QStringLiteral("matrice_diffuseurs_reglables.csv");
    Protege(FLoadReport, fichierMatrice,
            [&] { Matrice->LoadMatriceDiffuseursFentesReglables(pathRessource, &FLoadReport); });
}

void TBaseTech::LoadBaseArticles(const QString& path)
{
    struct Etape
    {
        const char* nom;
        void (TBaseTech::*load)(const QString&);
    };
    static const Etape etapes[] = {
        {"BaseTech_Plenums.csv", &TBaseTech::LoadPlenumFromCsv},
        {"BaseTech_Plenums_Dim.csv", &TBaseTech::LoadPlenumDimFromCsv},
        {"BaseTech_Filtres.csv", &TBaseTech::LoadFiltreFromCsv},
        {"BaseTech_Filtres_Dim.csv", &TBaseTech::LoadFiltreDimFromCsv},
        {"BaseTech_Registres.csv", &TBaseTech::LoadRegistreFromCsv},
        {"BaseTech_Registres_Dim.csv", &TBaseTech::LoadRegistreDimFromCsv},
        {"BaseTech_Montages.csv", &TBaseTech::LoadMontageFromCsv},
        {"BaseTech_Montages_Dim.csv", &TBaseTech::LoadMontageDimFromCsv},
        {"BaseTech_Terminaux.csv", &TBaseTech::LoadTerminalFromCsv},
        {"BaseTech_Terminaux_Dim.csv", &TBaseTech::LoadTerminalDimFromCsv},
        {"BaseTech_Terminaux_Acoustique_Eq.csv", &TBaseTech::LoadTerminalKaFromCsv},
        {"BaseTech_Acoustique.csv", &TBaseTech::LoadAcoustiqueFromCsv},
    };
    for (const Etape& e : etapes)
    {
        const QString fichier = path + QString::fromLatin1(e.nom);
        Protege(FLoadReport, fichier, [&] { (this->*e.load)(fichier); });
    }

    // Code pass: a diffuser or plenum box without a configurable code takes the first configurable
    // code of its lines that no article has yet.
    QSet<int> pris;
    for (const TBaseArticle* a : articles)
        pris.insert(a->code_configurable);
    auto attribue = [&](TBaseArticle* a, auto& lignes) {
        if (a->code_configurable > 0)
            return;
        for (const auto* l : lignes)
            if (l->code_KAMAT > 0 && !pris.contains(l->code_KAMAT))
            {
                a->code_configurable = l->code_KAMAT;
                pris.insert(l->code_KAMAT);
                return;
            }
    };
    for (TBaseArticle* a : articles)
    {
        if (auto* d = dynamic_cast<TBaseDiffuseur*>(a))
            attribue(d, d->lignes);
        else if (auto* p = dynamic_cast<TBasePlenum*>(a))
            attribue(p, p->lignes);
    }

    Protege(FLoadReport, path + QStringLiteral("BaseTech_Carac_Option_Id.csv"), [&] { LoadBaseCaracOption(path); });
}

void TBaseTech::LoadPlenumFromCsv(const QString& fichier)
{
    LoadAccessoires<TBasePlenum>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadPlenumDimFromCsv(const QString& fichier)
{
    LoadLignesAccessoires<TBasePlenum, TBasePlenumLigne>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadFiltreFromCsv(const QString& fichier)
{
    LoadAccessoires<TBaseFiltre>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadFiltreDimFromCsv(const QString& fichier)
{
    LoadLignesAccessoires<TBaseFiltre, TBaseFiltreLigne>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadRegistreFromCsv(const QString& fichier)
{
    LoadAccessoires<TBaseRegistre>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadRegistreDimFromCsv(const QString& fichier)
{
    LoadLignesAccessoires<TBaseRegistre, TBaseRegistreLigne>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadMontageFromCsv(const QString& fichier)
{
    LoadAccessoires<TBaseMontage>(*this, fichier, &FLoadReport);
}
void TBaseTech::LoadMontageDimFromCsv(const QString& fichier)
{
    LoadLignesAccessoires<TBaseMontage, TBaseMontageLigne>(*this, fichier, &FLoadReport);
}

void TBaseTech::LoadTerminalFromCsv(const QString& fichier)
{
    FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    BaseTechCsv::ReadFile(fichier, TextEncoding::Utf8, COLONNES_TERMINAL, &FLoadReport, [&](const Row& r) {
        auto d = std::make_unique<TBaseDiffuseur>();
        d->isactive = r.B(0);
        d->isdebugonly = r.B(1);
        d->id_fam = r.I(2);
        d->AbregeLogiciel = r.T(3);
        d->id_nk = r.I(4);
        d->id_photo_nk = r.I(5);
        d->IdNextPage = r.I(6);
        d->nom = r.T(7);
        d->code_configurable = r.I(8);
        d->Id_Carac_X = r.T(9);
        d->Id_Carac_Y = r.T(10);
        d->can_calcul_acoustic_in_QM3D = r.B(11);
        d->is_deflexion_ailettes_verticales = r.B(12);
        d->is_deflexion_horizontale_fixe = r.B(13);
        d->is_deflexion_horizontale_reglable = r.B(14);
        d->is_registre_disponible = r.B(15);
        d->is_diffuseur_fentes_reglables = r.B(16);
        d->is_diffuseur_fentes_fixes = r.B(17);
        d->is_nD = r.B(18);
        d->Utilisation = r.I(19);
        d->Pose = r.I(20);
        QString* hints[] = {&d->Hint_FR, &d->Hint_NL, &d->Hint_IT, &d->Hint_ES, &d->Hint_GB, &d->Hint_DE,
                            &d->Hint_QU, &d->Hint_BE, &d->Hint_RU, &d->Hint_DK, &d->Hint_NO, &d->Hint_SE,
                            &d->Hint_FI, &d->Hint_PL, &d->Hint_PT, &d->Hint_CS, &d->Hint_RO};
        int c = 21;
        for (QString* h : hints)
            *h = r.T(c++);
        d->vignette_specifique = r.T(38);
        d->schema_fiche_dim = r.T(39);
        d->schema_portee_pour_impression = r.T(40);
        d->is_jet_air_1d = r.B(41);
        d->fichier_prescription = r.T(42);
        d->connectable = r.B(43);
        d->can_jet_vertical = r.B(44);
        d->must_jet_vertical = r.B(45);
        d->is_flag_lineaire = r.B(46);
        d->is_correction_autre_angle = r.B(47);
        for (int p = 1; p <= NB_PAYS_BASETECH; ++p)
            d->is_pays[static_cast<size_t>(p)] = r.B(47 + p);
        for (int m = 1; m <= NB_MARCHES_BASETECH; ++m)
            d->is_marche[static_cast<size_t>(m)] = r.B(63 + m);

        double* reels[] = {
            &d->K_S_pdc_B, &d->K_S_pdc_C, &d->K_S_pdc_B1, &d->K_S_pdc_B2, &d->K_R_pdc_B, &d->K_R_pdc_C,
            &d->K_R_pdc_B1, &d->K_R_pdc_B2, &d->K_Vr, &d->K_VrEte, &d->K_VrHiver, &d->K_Lt,
            &d->K_LtD_T_M20, &d->K_LtD_T_M15, &d->K_LtD_T_M10, &d->K_LtD_T_M5, &d->K_LtD_T0, &d->K_LtD_T_P5,
            &d->K_LtD_T_P10, &d->K_LtD_T_P15, &d->K_LtD_T_P20,
            &d->K_LtM_T_M20, &d->K_LtM_T_M15, &d->K_LtM_T_M10, &d->K_LtM_T_M5, &d->K_LtM_T0, &d->K_LtM_T_P5,
            &d->K_LtM_T_P10, &d->K_LtM_T_P15, &d->K_LtM_T_P20,
            &d->K_Vk_T_M20, &d->K_Vk_T_M15, &d->K_Vk_T_M10, &d->K_Vk_T_M5, &d->K_Vk_T0, &d->K_Vk_T_P5,
            &d->K_Vk_T_P10, &d->K_Vk_T_P15, &d->K_Vk_T_P20,
            &d->K_Pdc_T_M20, &d->K_Pdc_T_M15, &d->K_Pdc_T_M10, &d->K_Pdc_T_M5, &d->K_Pdc_T0, &d->K_Pdc_T_P5,
            &d->K_Pdc_T_P10, &d->K_Pdc_T_P15, &d->K_Pdc_T_P20,
            &d->K_Lw_T_M20, &d->K_Lw_T_M15, &d->K_Lw_T_M10, &d->K_Lw_T_M5, &d->K_Lw_T0, &d->K_Lw_T_P5,
            &d->K_Lw_T_P10, &d->K_Lw_T_P15, &d->K_Lw_T_P20,
            &d->K_Pdc_S, &d->K_Nr_S, &d->K_Pdc_R, &d->K_Nr_R,
            &d->K_Pdc_Ouv_0, &d->K_Pdc_Ouv_100, &d->K_Pdc_Ouv_50, &d->K_Pdc_Ouv_25,
            &d->K_Lw_Ouv_0, &d->K_Lw_Ouv_100, &d->K_Lw_Ouv_50, &d->K_Lw_Ouv_25};
        c = 67;
        for (double* v : reels)
            *v = r.R(c++);
        // c == 136
        d->is_filtre_disponible = r.B(136);
        d->must_add_filtre_reprise = r.B(137);
        double* filtres[] = {&d->KFG2_grille,   &d->KFG2_plafonnier,   &d->KBG2,   &d->KCG2,
                             &d->KFG3_grille,   &d->KFG3_plafonnier,   &d->KBG3,   &d->KCG3,
                             &d->KFGX_grille,   &d->KFGX_plafonnier,   &d->KBGX,   &d->KCGX,
                             &d->KFGALF_grille, &d->KFGALF_plafonnier, &d->KBGALF, &d->KCGALF,
                             &d->KFG4_grille,   &d->KFG4_plafonnier,   &d->KBG4,   &d->KCG4};
        c = 138;
        for (double* v : filtres)
            *v = r.R(c++);
        d->LongueurMIn = r.I(158);
        d->LongueurMax = r.I(159);
        double* angles[] = {&d->K_45_LtM, &d->K_45_Vk, &d->K_45_DPt, &d->K_45_Lw, &d->K_45_Ak,
                            &d->K_60_LtM, &d->K_60_Vk, &d->K_60_DPt, &d->K_60_Lw, &d->K_60_Ak};
        c = 160;
        for (double* v : angles)
            *v = r.R(c++);
        d->AngleDeflexionHorizontalDeg = r.I(170);
        d->K_TMA = r.R(171);
        d->K_TMB = r.R(172);
        d->K_TMC = r.R(173);
        d->IsOrientable = r.B(174);
        d->OrientableAngleMinDeg = r.I(175);
        d->OrientableAngleMaxDeg = r.I(176);
        d->OrientableAnglePasDeg = r.I(177);
        d->IsCombined = r.B(178);
        d->FormeJetDair = r.I(179);
        d->CanVmc = r.B(180);
        d->CanCTA = r.B(181);
        d->CanVC = r.B(182);

        // Accessory families, up to the end of the row or the first empty cell.
        for (int k = COLONNES_TERMINAL; k < r.Count(); ++k)
        {
            if (r.T(k).isEmpty())
                break;
            const int id = r.I(k);
            TBaseArticle* acc = index.Find(id);
            std::unique_ptr<TBaseAccessoire> ref;
            if (dynamic_cast<TBasePlenum*>(acc) != nullptr)
                ref = std::make_unique<TBaseAccPlenum>();
            else if (dynamic_cast<TBaseRegistre*>(acc) != nullptr)
                ref = std::make_unique<TBaseAccRegistre>();
            else if (dynamic_cast<TBaseMontage*>(acc) != nullptr)
                ref = std::make_unique<TBaseAccMontage>();
            else if (dynamic_cast<TBaseFiltre*>(acc) != nullptr)
                ref = std::make_unique<TBaseAccFiltre>();
            if (!ref)
            {
                FLoadReport.Add(BaseTechProblemKind::UnknownFamily, nom, r.Ligne(), k, r.T(k));
                continue;
            }
            ref->id_fam = id;
            d->Accessoires.Add(std::move(ref));
        }
        if (!index.Note(d.get()))
            FLoadReport.Add(BaseTechProblemKind::DuplicateFamily, nom, r.Ligne(), 2, r.T(2));
        articles.Add(std::move(d));
    });
}

void TBaseTech::LoadTerminalDimFromCsv(const QString& fichier)
{
    const FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_LIGNE_TERMINAL, &FLoadReport, [&](const Row& r) {
        auto* t = dynamic_cast<TBaseTerminal*>(index.Find(r.I(0)));
        if (t == nullptr)
        {
            FLoadReport.Add(BaseTechProblemKind::UnknownFamily, nom, r.Ligne(), 0, r.T(0));
            return;
        }
        auto l = std::make_unique<TBaseTerminalLigne>();
        l->D_mm = r.I(1);
        l->L_mm = r.I(2);
        l->H_mm = r.I(3);
        l->DExt_mm = r.I(4);
        l->LExt_mm = r.I(5);
        l->HExt_mm = r.I(6);
        l->nG = r.I(7);
        l->nD = r.I(8);
        l->debit_confort = r.R(9);
        l->pourcent_DC = r.R(10);
        l->Qmin = r.R(11);
        l->Qmax = r.R(12);
        l->plminAQmin = r.R(13);
        l->Plmax = r.R(14);
        l->Ak_S = r.R(15);
        l->Ak_R = r.R(16);
        l->Ak1 = r.R(17);
        l->Ak2 = r.R(18);
        l->Ak3 = r.R(19);
        l->Ak4 = r.R(20);
        l->AkV = r.R(21);
        l->code_FERT = r.I(22);
        l->code_KAMAT = r.I(23);
        l->diffusion_a_voir = r.I(24);
        l->AbregeKoctReprise = r.T(25);
        l->AbregeKoctSoufflage = r.T(26);
        l->AbregeKoctApport = r.T(27);
        l->AbregeKoctRejet = r.T(28);
        l->AbregeAttOct = r.T(29);
        t->lignes.Add(std::move(l));
    });
}

void TBaseTech::LoadTerminalKaFromCsv(const QString& fichier)
{
    const FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_EQUATION_ACOUSTIQUE, &FLoadReport,
                          [&](const Row& r) {
                              auto* d = dynamic_cast<TBaseDiffuseur*>(index.Find(r.I(0)));
                              if (d == nullptr)
                              {
                                  FLoadReport.Add(BaseTechProblemKind::UnknownFamily, nom, r.Ligne(), 0, r.T(0));
                                  return;
                              }
                              auto ka = std::make_unique<TBaseTerminalKa>();
                              ka->sens_air = r.I(1);
                              ka->CoefA = r.R(2);
                              ka->CoefB = r.R(3);
                              ka->CoefC = r.R(4);
                              ka->CoefD = r.R(5);
                              ka->CoefE = r.R(6);
                              ka->VtRef = r.R(7);
                              d->Kas.Add(std::move(ka));
                          });
}

void TBaseTech::LoadAcoustiqueFromCsv(const QString& fichier)
{
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_JEU_ACOUSTIQUE, &FLoadReport, [&](const Row& r) {
        auto jeu = std::make_unique<TBaseJeuAc>();
        jeu->abrege = r.T(0);
        jeu->typeAcous = TypeAcousStrtoInt(r.T(1));
        for (int i = 1; i <= 24; ++i)
            jeu->TabAc[static_cast<size_t>(i)] = r.R(1 + i);
        Acous.Add(std::move(jeu));
    });
}

void TBaseTech::LoadBaseCaracOption(const QString& path)
{
    const QString fichier = path + QStringLiteral("BaseTech_Carac_Option_Id.csv");
    if (!QFileInfo::exists(fichier))
    {
        FLoadReport.Add(BaseTechProblemKind::MissingFile, QFileInfo(fichier).fileName());
        return;
    }
    QHash<int, QList<TBaseArticle*>> parCode;
    for (TBaseArticle* a : articles)
    {
        a->caracs.Clear();
        parCode[a->code_configurable].append(a);
    }
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_CARAC_OPTION, &FLoadReport, [&](const Row& r) {
        const auto it = parCode.constFind(r.I(0));
        if (it == parCode.constEnd())
            return;
        for (TBaseArticle* a : *it)
        {
            auto carac = std::make_unique<TBaseCarac>();
            carac->visible_quilmo = r.B(1);
            carac->obligatoire = r.B(2);
            carac->is_carac_dans_fert = r.B(3);
            carac->id_carac = r.I(4);
            if (r.Count() > 5)
            {
                carac->id_cond_option_par_defaut = r.T(5);
                if (r.Count() > 6)
                    carac->id_cond_option_fert = r.T(6);
                for (int c = 7; c < r.Count(); ++c)
                {
                    auto option = std::make_unique<TBaseOption>();
                    option->id_cond = r.T(c);
                    carac->options.Add(std::move(option));
                }
            }
            a->caracs.Add(std::move(carac));
        }
    });
}

void TBaseTech::LoadbaseCaracLib(const QString& path)
{
    QHash<int, TBaseCaracLib*> index;
    for (TBaseCaracLib* lib : CaracLibs)
        if (!index.contains(lib->Id_carac))
            index.insert(lib->Id_carac, lib);
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier = path + QStringLiteral("BaseTech_Carac_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        const auto langue = static_cast<size_t>(n);
        if (!QFileInfo::exists(fichier))
        {
            // A language shipped without its labels falls back to another language: a note only.
            FLoadReport.Add(BaseTechProblemKind::MissingLabelFile, QFileInfo(fichier).fileName());
            continue;
        }
        Protege(FLoadReport, fichier, [&] {
            BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_CARAC_LIB, &FLoadReport, [&](const Row& r) {
                const int id = r.I(0);
                TBaseCaracLib* lib = index.value(id, nullptr);
                if (lib == nullptr)
                {
                    auto nouveau = std::make_unique<TBaseCaracLib>();
                    nouveau->Id_carac = id;
                    nouveau->designation = r.T(1);
                    lib = nouveau.get();
                    CaracLibs.Add(std::move(nouveau));
                    index.insert(id, lib);
                }
                lib->libelle_sap[langue] = r.T(2);
                lib->libelle[langue] = r.T(3);
            });
        });
    }
}

void TBaseTech::LoadbaseOptionLib(const QString& path)
{
    QHash<QString, TBaseOptionLib*> index;
    for (TBaseOptionLib* lib : OptionLibs)
        if (!index.contains(lib->Id_Cond))
            index.insert(lib->Id_Cond, lib);
    for (int n = 1; n <= NB_LANGUES_BASETECH; ++n)
    {
        const QString fichier =
            path + QStringLiteral("BaseTech_Option_Lib_%1.csv").arg(QLatin1String(CodesLanguesBaseTech[n]));
        const auto langue = static_cast<size_t>(n);
        if (!QFileInfo::exists(fichier))
        {
            // A language shipped without its labels falls back to another language: a note only.
            FLoadReport.Add(BaseTechProblemKind::MissingLabelFile, QFileInfo(fichier).fileName());
            continue;
        }
        Protege(FLoadReport, fichier, [&] {
            BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_OPTION_LIB, &FLoadReport, [&](const Row& r) {
                const QString id = r.T(0);
                TBaseOptionLib* lib = index.value(id, nullptr);
                if (lib == nullptr)
                {
                    auto nouveau = std::make_unique<TBaseOptionLib>();
                    nouveau->Id_Cond = id;
                    lib = nouveau.get();
                    OptionLibs.Add(std::move(nouveau));
                    index.insert(id, lib);
                }
                lib->libelle_sap[langue] = r.T(1);
                lib->libelle[langue] = r.T(2);
            });
        });
    }
}
