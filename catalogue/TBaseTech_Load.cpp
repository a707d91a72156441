// Loading of the technical base from its ';'-separated files.

#include "catalogue/BaseTechColonnes.h"
#include "catalogue/BaseTechCsv.h"
#include "catalogue/TBaseTech.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <exception>
#include <memory>

using BaseTechCsv::Row;

namespace {

// Column counts handed to ReadFile for the files read cell by cell. Characteristic rows may run
// past theirs, which is why LoadBaseCaracOption tests r.Count() before reading cell 5 and beyond.
constexpr int COLONNES_CARAC_OPTION = 5;
constexpr int COLONNES_CARAC_LIB = 4;
constexpr int COLONNES_OPTION_LIB = 3;

// First article of each family, in list order: the same article GetArticleByIdFam finds, without a
// scan per row. Valid while the loader appends to the list.
class FamilyIndex
{
public:
    // Starts from the articles already in the list, so a file sees the families loaded by the
    // files before it. Results of Note are ignored here: this pass only rebuilds the index and
    // reports no duplicates.
    explicit FamilyIndex(const TObjectList<TBaseArticle>& articles)
    {
        for (TBaseArticle* a : articles)
            Note(a);
    }
    // Returns false when the family already had an article.
    bool Note(TBaseArticle* a)
    {
        // A family number below 1 is neither indexed nor counted as a duplicate, so several
        // articles may carry 0 and Find returns null for it.
        if (a->id_fam < 1)
            return true;
        // The first article keeps the entry; replacing it would make the index disagree with
        // GetArticleByIdFam.
        if (FIndex.contains(a->id_fam))
            return false;
        FIndex.insert(a->id_fam, a);
        return true;
    }
    TBaseArticle* Find(int id_fam) const { return id_fam < 1 ? nullptr : FIndex.value(id_fam, nullptr); }

private:
    QHash<int, TBaseArticle*> FIndex;
};

// Appends one article per row handed over by ReadFile. The list owns the articles, while the index
// holds plain pointers that serve only during this call.
template <typename TArticle>
void LoadAccessoires(TBaseTech& base, const QString& fichier, BaseTechLoadReport* report)
{
    FamilyIndex index(base.articles);
    const auto colonnes = BaseTechColonnes::ArticleAccessoire();
    const int n = static_cast<int>(colonnes.size());
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, n, report, [&](const Row& r) {
        auto a = std::make_unique<TArticle>();
        // One column table serves all the accessory types loaded here, so the row is written
        // through the base-class pointer.
        BaseTechCsv::LitColonnes(r, 0, colonnes, static_cast<TBaseArticle*>(a.get()));
        // Note has to run before the move below empties the pointer. A duplicate is reported but
        // still added: scans of the list meet it, while look-ups by family keep returning the
        // first article.
        if (!index.Note(a.get()))
            report->Add(BaseTechProblemKind::DuplicateFamily, QFileInfo(fichier).fileName(), r.Ligne(), 2,
                        r.T(2));
        base.articles.Add(std::move(a));
    });
}

// Attaches each row to an article loaded earlier, so the matching article file must come first.
// The index is const because lines add no families.
template <typename TArticle, typename TLigne>
void LoadLignesAccessoires(TBaseTech& base, const QString& fichier, BaseTechLoadReport* report)
{
    const FamilyIndex index(base.articles);
    const auto colonnes = BaseTechColonnes::LigneAccessoire();
    // Cell 0 holds the family number and the line's own columns start at cell 1, hence one more
    // than the table size.
    const int n = 1 + static_cast<int>(colonnes.size());
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, n, report, [&](const Row& r) {
        // The cast yields null both for an unknown family and for one that belongs to another kind
        // of article. A filter line naming a plenum's family is therefore reported and dropped,
        // not attached to the wrong type.
        auto* a = dynamic_cast<TArticle*>(index.Find(r.I(0)));
        if (a == nullptr)
        {
            report->Add(BaseTechProblemKind::UnknownFamily, QFileInfo(fichier).fileName(), r.Ligne(), 0, r.T(0));
            return;
        }
        auto l = std::make_unique<TLigne>();
        BaseTechCsv::LitColonnes(r, 1, colonnes, static_cast<AccessoryLineFields*>(l.get()));
        a->lignes.Add(std::move(l));
    });
}

// One file's load: a failure inside it is reported and the load goes on with the next file.
template <typename F>
void Protege(BaseTechLoadReport& report, const QString& fichier, F&& f)
{
    // Whatever the step added before throwing stays in the base; nothing is rolled back. Only
    // exceptions derived from std::exception are caught.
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
    // The full name is built only for the report entry of a failed load; the matrix loader itself
    // receives the folder.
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
    // The order matters. Each article file precedes the file of its lines, which look up their
    // family in the list. The accessories precede the terminals, because LoadTerminalFromCsv
    // chooses a reference type from the accessory article it finds.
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
        // Guarding each step separately lets the later files load after a failure. If an article
        // file fails, the rows of its line file then show up as unknown families, so one cause can
        // give many report entries.
        Protege(FLoadReport, fichier, [&] { (this->*e.load)(fichier); });
    }

    // Code pass: a diffuser or plenum box without a configurable code takes the first configurable
    // code of its lines that no article has yet.
    QSet<int> pris;
    // Collects the codes of all articles, including filters, registers and mountings, which the
    // pass below never assigns to but whose codes must not be given out twice.
    for (const TBaseArticle* a : articles)
        pris.insert(a->code_configurable);
    // With line codes 0, 120 and 130, and 120 already taken, the article gets 130. Recording the
    // code at once keeps the next article from taking it too, so list order decides who gets a
    // shared code. If no code is free, the article keeps the value it had.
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

    // Must follow the code pass: characteristics are attached by configurable code, and an article
    // that has just received its code would otherwise miss them.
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

// Besides filling the diffuser, each row names the accessory families that go with it. Those are
// resolved at once, against the articles already loaded.
void TBaseTech::LoadTerminalFromCsv(const QString& fichier)
{
    FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    const auto colonnes = BaseTechColonnes::Terminal();
    const int n = static_cast<int>(colonnes.size());
    // UTF-8 is imposed for this file, whereas the other loads pass TextEncoding::Auto.
    BaseTechCsv::ReadFile(fichier, TextEncoding::Utf8, n, &FLoadReport, [&](const Row& r) {
        auto d = std::make_unique<TBaseDiffuseur>();
        BaseTechCsv::LitColonnes(r, 0, colonnes, d.get());

        // Accessory families, up to the end of the row or the first empty cell.
        for (int k = n; k < r.Count(); ++k)
        {
            if (r.T(k).isEmpty())
                break;
            const int id = r.I(k);
            TBaseArticle* acc = index.Find(id);
            // The class of the article found decides the class of the reference: a filter's family
            // gives a TBaseAccFiltre. An unknown family, or one that belongs to a diffuser, leaves
            // the pointer empty.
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
                // Only this cell is given up; the accessories after it are still read, unlike an
                // empty cell, which ends the list.
                continue;
            }
            ref->id_fam = id;
            d->Accessoires.Add(std::move(ref));
        }
        // As for accessories, a repeated family is reported and the diffuser kept. Noting it comes
        // before the move, while the pointer is still valid.
        if (!index.Note(d.get()))
            FLoadReport.Add(BaseTechProblemKind::DuplicateFamily, nom, r.Ligne(), 2, r.T(2));
        articles.Add(std::move(d));
    });
}

void TBaseTech::LoadTerminalDimFromCsv(const QString& fichier)
{
    const FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    const auto colonnes = BaseTechColonnes::LigneTerminal();
    const int n = 1 + static_cast<int>(colonnes.size());
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, n, &FLoadReport, [&](const Row& r) {
        // A family that exists but is not a terminal, such as a plenum's, is reported in the same
        // way as a missing one.
        auto* t = dynamic_cast<TBaseTerminal*>(index.Find(r.I(0)));
        if (t == nullptr)
        {
            FLoadReport.Add(BaseTechProblemKind::UnknownFamily, nom, r.Ligne(), 0, r.T(0));
            return;
        }
        auto l = std::make_unique<TBaseTerminalLigne>();
        BaseTechCsv::LitColonnes(r, 1, colonnes, l.get());
        t->lignes.Add(std::move(l));
    });
}

// Adds acoustic equations to diffusers already loaded. A diffuser may have several, kept in file
// order in Kas.
void TBaseTech::LoadTerminalKaFromCsv(const QString& fichier)
{
    const FamilyIndex index(articles);
    const QString nom = QFileInfo(fichier).fileName();
    const auto colonnes = BaseTechColonnes::EquationAcoustique();
    const int n = 1 + static_cast<int>(colonnes.size());
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, n, &FLoadReport, [&](const Row& r) {
        auto* d = dynamic_cast<TBaseDiffuseur*>(index.Find(r.I(0)));
        if (d == nullptr)
        {
            FLoadReport.Add(BaseTechProblemKind::UnknownFamily, nom, r.Ligne(), 0, r.T(0));
            return;
        }
        auto ka = std::make_unique<TBaseTerminalKa>();
        BaseTechCsv::LitColonnes(r, 1, colonnes, ka.get());
        d->Kas.Add(std::move(ka));
    });
}

// Acoustic sets belong to no family, so there is no index and no duplicate check.
// GetSpectreTiersOctaveFromAbrege finds them by abbreviation, and a repeated one stays hidden
// behind the first.
void TBaseTech::LoadAcoustiqueFromCsv(const QString& fichier)
{
    const auto colonnes = BaseTechColonnes::JeuAcoustique();
    const int n = static_cast<int>(colonnes.size());
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, n, &FLoadReport, [&](const Row& r) {
        auto jeu = std::make_unique<TBaseJeuAc>();
        BaseTechCsv::LitColonnes(r, 0, colonnes, jeu.get());
        Acous.Add(std::move(jeu));
    });
}

// Attaches characteristics through the configurable code, not the family. Each article sharing a
// code gets its own TBaseCarac objects, since its list owns them.
void TBaseTech::LoadBaseCaracOption(const QString& path)
{
    const QString fichier = path + QStringLiteral("BaseTech_Carac_Option_Id.csv");
    // Tested before anything is cleared, so a missing file leaves the characteristics already in
    // place untouched.
    if (!QFileInfo::exists(fichier))
    {
        FLoadReport.Add(BaseTechProblemKind::MissingFile, QFileInfo(fichier).fileName());
        return;
    }
    QHash<int, QList<TBaseArticle*>> parCode;
    for (TBaseArticle* a : articles)
    {
        // The rows below only append; without this, a second load would double every article's
        // characteristics.
        a->caracs.Clear();
        parCode[a->code_configurable].append(a);
    }
    BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_CARAC_OPTION, &FLoadReport, [&](const Row& r) {
        const auto it = parCode.constFind(r.I(0));
        // A row whose code no article carries is passed over without a report entry.
        if (it == parCode.constEnd())
            return;
        for (TBaseArticle* a : *it)
        {
            auto carac = std::make_unique<TBaseCarac>();
            carac->visible_quilmo = r.B(1);
            carac->obligatoire = r.B(2);
            carac->is_carac_dans_fert = r.B(3);
            carac->id_carac = r.I(4);
            // Cells from 5 on are optional. A row of 9 cells gives the default option from cell 5,
            // the id_cond_option_fert value from cell 6 and two options from cells 7 and 8; a row
            // of 5 cells gives none of these.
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

// Merges the language files into one entry per characteristic, each file filling its own slot of
// the label arrays. The index starts from the existing entries, so loading again updates them
// instead of adding copies.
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
        // Each language has its own guard, so a file that throws costs only its remaining labels
        // and the next language is still read.
        Protege(FLoadReport, fichier, [&] {
            BaseTechCsv::ReadFile(fichier, TextEncoding::Auto, COLONNES_CARAC_LIB, &FLoadReport, [&](const Row& r) {
                const int id = r.I(0);
                TBaseCaracLib* lib = index.value(id, nullptr);
                if (lib == nullptr)
                {
                    auto nouveau = std::make_unique<TBaseCaracLib>();
                    nouveau->Id_carac = id;
                    // Set only on creation, so the designation comes from the first file that
                    // mentions the characteristic. An id present in both FR and EN keeps the FR
                    // one, because FR is read first.
                    nouveau->designation = r.T(1);
                    lib = nouveau.get();
                    CaracLibs.Add(std::move(nouveau));
                    index.insert(id, lib);
                }
                // These lines run for new and existing entries alike; if an id is repeated within
                // one file, its last row wins.
                lib->libelle_sap[langue] = r.T(2);
                lib->libelle[langue] = r.T(3);
            });
        });
    }
}

// Works as LoadbaseCaracLib does, but the key is text and there is no designation cell, so the
// labels sit one cell further left.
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
                    // The index keeps a plain pointer to the entry; moving the unique_ptr into the
                    // list transfers ownership without moving the object, so that pointer remains
                    // valid.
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
