// Look-ups of the technical base: plain scans in list order, the first match wins.

#include "catalogue/TBaseTech.h"

// Numbers below 1 stand for no family, the same rule as FamilyIndex, so articles left at 0 are not
// returned by accident.
TBaseArticle* TBaseTech::GetArticleByIdFam(int id_fam) const
{
    if (id_fam < 1)
        return nullptr;
    for (TBaseArticle* a : articles)
        if (a->id_fam == id_fam)
            return a;
    return nullptr;
}

TBaseArticle* TBaseTech::GetArticleByIdNextPage(int id_nextPage) const
{
    if (id_nextPage < 1)
        return nullptr;
    for (TBaseArticle* a : articles)
        if (a->IdNextPage == id_nextPage)
            return a;
    return nullptr;
}

// There is no lower bound here, unlike the two look-ups above: asking for 0 returns the first
// article whose code is 0.
TBaseArticle* TBaseTech::GetArticleByCodeConfigurable(int code_configurable) const
{
    for (TBaseArticle* a : articles)
        if (a->code_configurable == code_configurable)
            return a;
    return nullptr;
}

TBaseArticle* TBaseTech::GetArticleByNom(const QString& nom) const
{
    for (TBaseArticle* a : articles)
        if (a->nom == nom)
            return a;
    return nullptr;
}

// An empty result can mean either an unknown name or an article without an abbreviation.
QString TBaseTech::GetAbregeByNom(const QString& nom) const
{
    const TBaseArticle* a = GetArticleByNom(nom);
    return a != nullptr ? a->abrege : QString();
}

// pindice is both the starting position and the result. To walk through all matches, the caller
// adds 1 before calling again: after a match at 4, restart from 5. A negative start counts as 0,
// and pindice is left unchanged when nothing is found.
TBaseArticle* TBaseTech::GetArticleByAbg(int& pindice, const QString& abg) const
{
    for (int i = qMax(pindice, 0); i < articles.Count(); ++i)
        if (articles.Items(i)->abrege == abg)
        {
            pindice = i;
            return articles.Items(i);
        }
    return nullptr;
}

// The rank is 1-based and counts only articles of the given class, because ++n runs only when the
// name matches. A rank of 0 or less finds nothing.
TBaseArticle* TBaseTech::GetArticleByOrder(int no, const QString& classename) const
{
    int n = 0;
    for (TBaseArticle* a : articles)
        if (a->ClassName() == classename && ++n == no)
            return a;
    return nullptr;
}

TBaseCaracLib* TBaseTech::GetCaracById(int id_carac) const
{
    for (TBaseCaracLib* lib : CaracLibs)
        if (lib->Id_carac == id_carac)
            return lib;
    return nullptr;
}

TBaseOptionLib* TBaseTech::GetOptionById(const QString& id_cond) const
{
    for (TBaseOptionLib* lib : OptionLibs)
        if (lib->Id_Cond == id_cond)
            return lib;
    return nullptr;
}

bool TBaseTech::GetDiamPlenum(int id_plenum, int D, int L, int H, int& D1, int& D2, int& D1Alt1, int& D1Alt2) const
{
    // Cleared before any test, so a false return leaves zeros and not the caller's old values.
    D1 = D2 = D1Alt1 = D1Alt2 = 0;
    const auto* plenum = dynamic_cast<const TBasePlenum*>(GetArticleByIdFam(id_plenum));
    if (plenum == nullptr)
        return false;
    bool trouve = false;
    for (const TBasePlenumLigne* l : plenum->lignes)
    {
        // D selects the shape. With D at 0 both L and H must match; with D at 200 only the grille
        // diameter is compared, and L and H are ignored.
        const bool ok = D == 0 ? (l->LGrille_mm == L && l->HGrille_mm == H) : l->DGrille_mm == D;
        if (!ok)
            continue;
        // The last matching line gives the outputs.
        D1 = l->DPiquage1_mm;
        D2 = l->DPiquage2_mm;
        D1Alt1 = l->tabPlenumAlt[1][1];
        D1Alt2 = l->tabPlenumAlt[2][1];
        trouve = true;
    }
    return trouve;
}

// ---- Slot matrix and acoustic sets ----

QStringList TBaseTech::GetListeConfigsDiffuseurReglable(const TBaseDiffuseur* terminal,
                                                        const TBaseTerminalLigne* terminalLigne,
                                                        bool pIsJetVertical) const
{
    QStringList result;
    if (terminal == nullptr || terminalLigne == nullptr || !Matrice)
        return result;
    for (int i = 0; i < Matrice->lignes.Count(); ++i)
    {
        const TLigneMatriceDiffuseurReglable* row = Matrice->lignes.Items(i);
        // Here the line's H_mm is compared with a number of slots, not with a height.
        if (row->nb_fente != terminalLigne->H_mm)
            continue;
        // pIsJetVertical counts only for a diffuser able to blow vertically. For the others it is
        // ignored, and rows with a vertical slot are left out.
        if (terminal->can_jet_vertical)
        {
            if (row->is_au_moins_une_fente_verticale != pIsJetVertical)
                continue;
        }
        else if (row->is_au_moins_une_fente_verticale)
            continue;
        if (terminal->is_diffuseur_fentes_fixes)
        {
            if (row->isnD != terminal->is_nD)
                continue;
            if (!terminal->is_nD)
            {
                // A fixed-slot diffuser that is not is_nD needs exactly one split into two groups,
                // compared by letter below.
                if (row->config_count != 2)
                    continue;
                // The groups may come in either order: D with 2 slots and G with 1 fits a line
                // with nD 2 and nG 1. A missing letter counts as 0.
                int nD = 0;
                int nG = 0;
                for (int g = 1; g <= row->config_count; ++g)
                {
                    const TConfigLigneMatriceDiffuseurReglable& c = row->config[static_cast<size_t>(g)];
                    if (c.lettre == QLatin1String("D"))
                        nD = c.nb_fente;
                    else if (c.lettre == QLatin1String("G"))
                        nG = c.nb_fente;
                }
                if (nD != terminalLigne->nD || nG != terminalLigne->nG)
                    continue;
            }
        }
        // The row number is 1-based, as CalculePorteeEtLwDiffuseurReglable expects in
        // noconfigFente.
        result.append(QString::number(i + 1));
    }
    return result;
}

// Case is ignored. Any unlisted text gives 3, which TypeAcousIntToStr turns into "ATTENUATION", so
// misspelt types end up there too.
int TBaseTech::TypeAcousStrtoInt(const QString& pTypeAcous)
{
    const QString t = pTypeAcous.toUpper();
    if (t == QLatin1String("SOUFFLAGE"))
        return 1;
    if (t == QLatin1String("REPRISE"))
        return 2;
    if (t == QLatin1String("REJET"))
        return 4;
    if (t == QLatin1String("AIRNEUF"))
        return 5;
    return 3;
}

QString TBaseTech::TypeAcousIntToStr(int pTypeAcous)
{
    switch (pTypeAcous)
    {
    case 1: return QStringLiteral("SOUFFLAGE");
    case 2: return QStringLiteral("REPRISE");
    case 4: return QStringLiteral("REJET");
    case 5: return QStringLiteral("AIRNEUF");
    default: return QStringLiteral("ATTENUATION");
    }
}

// An unknown abbreviation gives a value-initialised spectrum, with no sign to the caller that
// nothing matched.
TBaseSpectreTiersOctave TBaseTech::GetSpectreTiersOctaveFromAbrege(const QString& vAbrege) const
{
    for (const TBaseJeuAc* jeu : Acous)
        if (jeu->abrege == vAbrege)
            return jeu->TabAc;
    return TBaseSpectreTiersOctave{};
}
