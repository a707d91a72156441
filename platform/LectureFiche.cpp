// qpdf: no PointerHolder, std::shared_ptr only.
#define POINTERHOLDER_TRANSITION 4

#include "platform/LectureFiche.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>
#include <map>
#include <memory>
#include <new>
#include <set>
#include <utility>
#include <vector>

#include <sys/stat.h>

namespace {

// The attributes a page takes from the nodes above it when it has none of its own; qpdf sets them on
// the page before copying it.
const char* const kAttributsHerites[] = {"/Resources", "/MediaBox", "/CropBox", "/Rotate"};

using Herites = std::vector<std::pair<std::string, QPDFObjectHandle>>;

// What a copy costs, in numbered objects: a value inside one (an array entry, a dictionary's entry)
// costs the merge about a quarter of a small numbered object with its few values.
long long Unites(long long numerotes, long long valeurs)
{
    return numerotes + (valeurs + 3) / 4;
}

struct Refus
{
    IssueFiche issue;
    std::string raison;
};

// The objects of the file past pLimite: the trailer's /Size first, which costs nothing, then, as it may
// lie, the highest object number of the cross-reference table, as qpdf's own count gives it without
// reading every object (that count costs 3.2 GB for a million).
bool ObjetsDuFichierAuDela(QPDF& pdf, long long pLimite)
{
    QPDFObjectHandle taille = pdf.getTrailer().getKey("/Size");
    if (taille.isInteger() && taille.getIntValue() - 1 > pLimite)
        return true;
    const std::map<QPDFObjGen, QPDFXRefEntry> table = pdf.getXRefTable();
    return !table.empty() && (long long)table.rbegin()->first.getObj() > pLimite;
}

// The page tree listed without recursion, each page with what it inherits. Refused: a tree that
// loops or names a kid twice, a kid that is no numbered page or node, a node without a list of kids,
// a tree deeper than kProfondeurArbreMax. Each entry of a list of kids is counted.
class ArbrePages
{
public:
    ArbrePages(QPDF& fiche, long long objetsMax) : FFiche(fiche), FObjetsMax(objetsMax) {}

    void Liste()
    {
        QPDFObjectHandle racine = FFiche.getTrailer().getKey("/Root").getKey("/Pages");
        if (!racine.isIndirect() || !EstNoeud(racine))
            throw Refus{IssueFiche::Illisible, "no page tree"};
        struct Element
        {
            QPDFObjectHandle objet;
            int profondeur;
            std::shared_ptr<const Herites> herites;
        };
        FMembres.insert(racine.getObjGen());
        std::vector<Element> aVoir{{racine, 1, std::make_shared<Herites>()}};
        while (!aVoir.empty()) {
            Element e = std::move(aVoir.back());
            aVoir.pop_back();
            if (!EstNoeud(e.objet)) {
                FPages.emplace_back(e.objet, *e.herites);
                continue;
            }
            if (e.profondeur > kProfondeurArbreMax)
                throw Refus{IssueFiche::TropProfonde, "page tree too deep"};
            auto herites = std::make_shared<Herites>(*e.herites);
            for (const char* cle : kAttributsHerites) {
                if (!e.objet.hasKey(cle))
                    continue;
                auto deja = std::find_if(herites->begin(), herites->end(), [cle](const auto& h) { return h.first == cle; });
                if (deja != herites->end())
                    deja->second = e.objet.getKey(cle);
                else
                    herites->emplace_back(cle, e.objet.getKey(cle));
            }
            QPDFObjectHandle enfants = e.objet.getKey("/Kids");
            if (!enfants.isArray())
                throw Refus{IssueFiche::Illisible, "a page tree node without kids"};
            const int n = enfants.getArrayNItems();
            FValeurs += n;
            if (Unites(0, FValeurs) > FObjetsMax)
                throw Refus{IssueFiche::TropObjets, "too many entries in the page tree"};
            // in reverse: the pages come off the stack in the document's order
            for (int i = n - 1; i >= 0; --i) {
                QPDFObjectHandle enfant = enfants.getArrayItem(i);
                if (!enfant.isIndirect() || !enfant.isDictionary())
                    throw Refus{IssueFiche::Illisible, "a kid that is no numbered dictionary"};
                if (!FMembres.insert(enfant.getObjGen()).second)
                    throw Refus{IssueFiche::Illisible, "a page tree that loops or names a kid twice"};
                if (!EstNoeud(enfant) && !enfant.getKey("/Type").isNameAndEquals("/Page"))
                    throw Refus{IssueFiche::Illisible, "a kid that is no page"};
                aVoir.push_back({enfant, e.profondeur + 1, herites});
            }
        }
        if (FPages.empty())
            throw Refus{IssueFiche::Illisible, "no page"};
    }

    // A node as qpdf takes it: typed so, with its list of kids (a page has none).
    static bool EstNoeud(QPDFObjectHandle o)
    {
        return o.isDictionary() && o.getKey("/Type").isNameAndEquals("/Pages") && o.hasKey("/Kids");
    }

    const std::vector<std::pair<QPDFObjectHandle, Herites>>& Pages() const { return FPages; }
    bool EstMembre(const QPDFObjGen& og) const { return FMembres.count(og) > 0; }
    long long Valeurs() const { return FValeurs; }

private:
    QPDF& FFiche;
    long long FObjetsMax;
    long long FValeurs = 0;
    std::set<QPDFObjGen> FMembres;
    std::vector<std::pair<QPDFObjectHandle, Herites>> FPages;
};

// What copying the pages reaches, as qpdf copies it: from each page, every value and every numbered
// object it names, but the page tree's pages and nodes (qpdf copies no other page with a page, nor a
// node). Each numbered object is counted once, each value inside once for each time it is copied.
// qpdf copies by recursion, one call for each object and each array or dictionary inside: the
// longest chain it can make is bounded whatever the order it goes in, by the objects' own depths
// along the longest path between the groups of objects that name one another.
class Copie
{
public:
    Copie(const ArbrePages& arbre, long long objetsMax) : FArbre(arbre), FObjetsMax(objetsMax), FValeurs(arbre.Valeurs()) {}

    void Parcourt()
    {
        for (const auto& [page, herites] : FArbre.Pages()) {
            // a page is never reached from another (the tree's members are not followed): new, and read
            // here with what it inherits
            const int n = Noeud(page);
            FALire.pop_back();
            Lit(n, page, &herites);
            while (!FALire.empty()) {
                const auto [m, objet] = FALire.back();
                FALire.pop_back();
                Lit(m, objet, nullptr);
            }
            FPagesNoeuds.push_back(n);
        }
        FProfondeur = ProfondeurMax();
        if (FProfondeur > kProfondeurCopieMax)
            throw Refus{IssueFiche::TropProfonde, "the copy would nest too deep"};
    }

    long long Objets() const { return Unites(FNumerotes, FValeurs); }
    long long Numerotes() const { return FNumerotes; }
    long long Valeurs() const { return FValeurs; }
    int Profondeur() const { return int(std::min<long long>(FProfondeur, 1 << 30)); }

private:
    struct NoeudCopie
    {
        std::vector<int> suivants;
        int profondeur = 0;
    };

    void Compte(long long numerotes, long long valeurs)
    {
        FNumerotes += numerotes;
        FValeurs += valeurs;
        if (Unites(FNumerotes, FValeurs) > FObjetsMax)
            throw Refus{IssueFiche::TropObjets, "too many objects"};
    }

    int Noeud(QPDFObjectHandle objet)
    {
        const auto [it, nouveau] = FIndex.emplace(objet.getObjGen(), int(FNoeuds.size()));
        if (nouveau) {
            Compte(1, 0);
            FNoeuds.emplace_back();
            FALire.emplace_back(it->second, objet);
        }
        return it->second;
    }

    // One object's values, without recursion: their count, its depth, the objects it names.
    void Lit(int n, QPDFObjectHandle objet, const Herites* herites)
    {
        std::vector<std::pair<QPDFObjectHandle, int>> aVoir;
        int profondeur = 1;
        auto contenu = [&](QPDFObjectHandle o, int niveau) {
            if (o.isArray()) {
                Compte(0, o.getArrayNItems());
                for (const QPDFObjectHandle& v : o.aitems())
                    aVoir.emplace_back(v, niveau + 1);
            } else if (o.isDictionary()) {
                for (const auto& [cle, v] : o.ditems()) {
                    Compte(0, 1);
                    aVoir.emplace_back(v, niveau + 1);
                }
            }
        };
        if (objet.isStream()) {
            Compte(0, 1);
            aVoir.emplace_back(objet.getDict(), 2);
        } else {
            contenu(objet, 1);
        }
        if (herites)
            for (const auto& [cle, v] : *herites)
                if (!objet.hasKey(cle)) {
                    Compte(0, 1);
                    aVoir.emplace_back(v, 2);
                }
        while (!aVoir.empty()) {
            auto [o, niveau] = std::move(aVoir.back());
            aVoir.pop_back();
            profondeur = std::max(profondeur, niveau);
            if (niveau > kProfondeurCopieMax)
                throw Refus{IssueFiche::TropProfonde, "an object nested too deep"};
            if (o.isIndirect()) {
                if (!FArbre.EstMembre(o.getObjGen())) {
                    const int suivant = Noeud(o); // may grow FNoeuds
                    FNoeuds[size_t(n)].suivants.push_back(suivant);
                }
                continue;
            }
            contenu(o, niveau);
        }
        FNoeuds[size_t(n)].profondeur = profondeur;
    }

    // The longest chain from a page: the groups of objects that name one another (Tarjan's strongly
    // connected components, without recursion), each group costing the depths of all its objects,
    // from the groups named last to the pages.
    long long ProfondeurMax()
    {
        const int total = int(FNoeuds.size());
        std::vector<int> ordre(size_t(total), -1), bas(size_t(total), 0), groupe(size_t(total), -1);
        std::vector<char> empile(size_t(total), 0);
        std::vector<int> pile;
        std::vector<long long> borne;
        int compteur = 0;
        long long pire = 0;
        for (int depart : FPagesNoeuds) {
            if (ordre[size_t(depart)] >= 0)
                continue;
            std::vector<std::pair<int, size_t>> appels{{depart, 0}};
            ordre[size_t(depart)] = bas[size_t(depart)] = compteur++;
            pile.push_back(depart);
            empile[size_t(depart)] = 1;
            while (!appels.empty()) {
                const int v = appels.back().first;
                const std::vector<int>& suivants = FNoeuds[size_t(v)].suivants;
                if (appels.back().second < suivants.size()) {
                    const int w = suivants[appels.back().second++];
                    if (ordre[size_t(w)] < 0) {
                        ordre[size_t(w)] = bas[size_t(w)] = compteur++;
                        pile.push_back(w);
                        empile[size_t(w)] = 1;
                        appels.emplace_back(w, 0);
                    } else if (empile[size_t(w)]) {
                        bas[size_t(v)] = std::min(bas[size_t(v)], ordre[size_t(w)]);
                    }
                    continue;
                }
                appels.pop_back();
                if (!appels.empty())
                    bas[size_t(appels.back().first)] = std::min(bas[size_t(appels.back().first)], bas[size_t(v)]);
                if (bas[size_t(v)] != ordre[size_t(v)])
                    continue;
                const int g = int(borne.size());
                std::vector<int> membres;
                int m;
                do {
                    m = pile.back();
                    pile.pop_back();
                    empile[size_t(m)] = 0;
                    groupe[size_t(m)] = g;
                    membres.push_back(m);
                } while (m != v);
                long long somme = 0;
                long long apres = 0;
                for (int x : membres) {
                    somme += FNoeuds[size_t(x)].profondeur;
                    for (int y : FNoeuds[size_t(x)].suivants)
                        if (groupe[size_t(y)] != g)
                            apres = std::max(apres, borne[size_t(groupe[size_t(y)])]);
                }
                borne.push_back(somme + apres);
                pire = std::max(pire, borne.back());
            }
        }
        return pire;
    }

    const ArbrePages& FArbre;
    long long FObjetsMax;
    long long FNumerotes = 0;
    long long FValeurs;
    long long FProfondeur = 0;
    std::map<QPDFObjGen, int> FIndex;
    std::vector<NoeudCopie> FNoeuds;
    std::vector<std::pair<int, QPDFObjectHandle>> FALire;
    std::vector<int> FPagesNoeuds;
};

} // namespace

FicheLue CopieFiche(QPDF& fiche, long long objetsMax, FILE* sortie)
{
    FicheLue r;
    try {
        if (ObjetsDuFichierAuDela(fiche, objetsMax))
            throw Refus{IssueFiche::TropObjets, "too many objects in the file"};
        ArbrePages arbre(fiche, objetsMax);
        arbre.Liste();
        Copie copie(arbre, objetsMax);
        copie.Parcourt();
        r.objets = copie.Objets();
        r.profondeur = copie.Profondeur();
        r.pages = int(arbre.Pages().size());

        // Only now does qpdf list and copy the pages: the tree is known to be sound and shallow, the
        // copy bounded.
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.emptyPDF();
        QPDFPageDocumentHelper pages(pdf);
        std::vector<QPDFPageObjectHelper> source = QPDFPageDocumentHelper(fiche).getAllPages();
        if (source.size() != arbre.Pages().size())
            throw Refus{IssueFiche::Illisible, "qpdf lists other pages"};
        for (QPDFPageObjectHelper& page : source)
            pages.addPage(page, false);
        // the empty document's catalogue and page tree, and what was counted
        if ((long long)pdf.getObjectCount() > copie.Numerotes() + copie.Valeurs() + 2)
            throw Refus{IssueFiche::TropObjets, "qpdf copied more than was counted"};
        QPDFWriter w(pdf);
        if (sortie)
            w.setOutputFile("copy", sortie, false);
        else
            w.setOutputMemory();
        // the streams as they are stored: never unpacked here
        w.setDecodeLevel(qpdf_dl_none);
        w.setCompressStreams(false);
        w.setObjectStreamMode(qpdf_o_disable);
        w.write();
        if (!sortie) {
            const std::shared_ptr<Buffer> b = w.getBufferSharedPointer();
            r.pdf.assign(reinterpret_cast<const char*>(b->getBuffer()), b->getSize());
        }
        r.issue = IssueFiche::Copiee;
    } catch (const Refus& refus) {
        r.issue = refus.issue;
        r.raison = refus.raison;
    } catch (const std::bad_alloc&) {
        r.issue = IssueFiche::Memoire;
        r.raison = "out of memory";
    } catch (const std::exception& e) {
        r.issue = IssueFiche::Illisible;
        r.raison = e.what();
    }
    if (r.issue != IssueFiche::Copiee)
        r.pdf.clear();
    return r;
}

namespace {

// A sheet of `taille` bytes, refused past kOctetsFicheMax, else opened by `ouvre` and copied.
template <class Ouvre>
FicheLue LitFiche(long long taille, const Ouvre& ouvre, long long objetsMax, FILE* sortie)
{
    FicheLue r;
    if (taille > kOctetsFicheMax) {
        r.issue = IssueFiche::TropGrande;
        return r;
    }
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        ouvre(pdf);
        return CopieFiche(pdf, objetsMax, sortie);
    } catch (const std::bad_alloc&) {
        r.issue = IssueFiche::Memoire;
    } catch (const std::exception& e) {
        r.raison = e.what();
    }
    return r;
}

} // namespace

FicheLue LitFicheMemoire(const char* octets, size_t taille, long long objetsMax)
{
    return LitFiche((long long)taille, [&](QPDF& pdf) { pdf.processMemoryFile("sheet", octets, taille); }, objetsMax, nullptr);
}

FicheLue LitFicheFichier(FILE* fiche, const char* nom, long long objetsMax, FILE* sortie)
{
    struct stat etat {};
    if (::fstat(::fileno(fiche), &etat) != 0 || !S_ISREG(etat.st_mode)) {
        FicheLue r;
        r.raison = "not a file";
        return r;
    }
    return LitFiche((long long)etat.st_size, [&](QPDF& pdf) { pdf.processFile(nom, fiche, false); }, objetsMax, sortie);
}
