// Links between the shipped demo tables: the catalogue index of every language, the technical
// base, the product tree they build together and the accessories the terminals name.

#include "catalogue/TBaseTech.h"
#include "catalogue/u_nextPage.h"
#include "catalogue/u_selectionSimple.h"
#include "model/TSelection.h"
#include "model/TSysteme.h"
#include "translation/TTranslation.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

#include <memory>

namespace {

QString Ressource() { return QStringLiteral(QUILMO_SOURCE_DIR) + "Ressource/"; }

class DonneesDemo : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        FBase = new TBaseTech();
        FBase->LoadBaseTech(Ressource() + "BaseTech/", Ressource(), 1, true);
    }
    static void TearDownTestSuite()
    {
        delete FBase;
        FBase = nullptr;
    }

    void SetUp() override
    {
        FSys.SetPathImageCatalogueQuilmo(Ressource() + "Photo/CatalogueQuilmo/");
        FAncienSysteme = SystemeCourant;
        SystemeCourant = &FSys;
        FAncienMapping = MappingTableNextPageCourante;
        MappingTableNextPageCourante = &FMapping;
        FAncienneTraduction = TranslationCourante;
        TranslationCourante = nullptr;
    }
    void TearDown() override
    {
        SystemeCourant = FAncienSysteme;
        MappingTableNextPageCourante = FAncienMapping;
        TranslationCourante = FAncienneTraduction;
    }

    static QList<const TBaseDiffuseur*> Diffuseurs()
    {
        QList<const TBaseDiffuseur*> r;
        for (const TBaseArticle* a : FBase->articles)
            if (const auto* d = dynamic_cast<const TBaseDiffuseur*>(a))
                r << d;
        return r;
    }

    static TBaseTech* FBase;
    TSysteme FSys;
    TNextPageNewMappingTable FMapping;

private:
    TSysteme* FAncienSysteme = nullptr;
    TNextPageNewMappingTable* FAncienMapping = nullptr;
    TTranslation* FAncienneTraduction = nullptr;
};
TBaseTech* DonneesDemo::FBase = nullptr;

// The ids and names of one index entry that must not depend on the language.
QString Structure(const TProduitNextPage& p)
{
    return QStringLiteral("%1/%2/%3/%4/%5").arg(p.FMID).arg(p.FID).arg(p.PID).arg(p.abregeLogiciel, p.DicoID_132);
}

void CollecteProduits(const INoeudArbreProduits* n, QList<const INoeudArbreProduits*>& produits)
{
    if (n->Tag() == 2)
        produits << n;
    for (int i = 0; i < n->NbEnfants(); ++i)
        CollecteProduits(n->Enfant(i), produits);
}

} // namespace

// Each entry of each language names a diffuser of the base by its short name, with the base's
// product id, and each diffuser of the base is found in each language with a photo on disk.
TEST_F(DonneesDemo, EveryIndexEntryNamesADiffuserWithItsProductId)
{
    ASSERT_FALSE(Diffuseurs().isEmpty());
    QStringList reference;
    for (int langue = 1; langue <= NbLangues; ++langue) {
        const TProduitsNextPage index(langue, Ressource());
        EXPECT_TRUE(index.ErreurChargement().isEmpty()) << langue;
        QStringList structure;
        QMap<int, int> groupeDeFamille;
        for (const TProduitNextPage* p : index.ListeProduits) {
            EXPECT_EQ(p->CodeLang, QLatin1String(CodesLangues[static_cast<size_t>(langue)])) << langue;
            structure << Structure(*p);
            const auto* d = dynamic_cast<const TBaseDiffuseur*>(FBase->GetArticleByIdNextPage(p->PID));
            ASSERT_NE(d, nullptr) << "product " << p->PID << " has no diffuser";
            EXPECT_EQ(d->AbregeLogiciel, p->abregeLogiciel) << p->PID;
            EXPECT_EQ(index.findFmidWithPid(p->PID), p->FMID);
            EXPECT_EQ(index.GetNomFamilleWithFMID(p->FMID), p->FMName) << "one name per family group";
            // a family sits under one family group only
            if (groupeDeFamille.contains(p->FID)) {
                EXPECT_EQ(groupeDeFamille.value(p->FID), p->FMID) << p->FID;
            }
            groupeDeFamille.insert(p->FID, p->FMID);
        }
        for (const TBaseDiffuseur* d : Diffuseurs()) {
            const QString photo = index.findPhoto(d->AbregeLogiciel);
            EXPECT_FALSE(photo.isEmpty()) << "family " << d->id_fam << " missing from language " << langue;
            EXPECT_FALSE(CheminPhotoCatalogue(photo).isEmpty()) << photo.toStdString();
        }
        if (langue == 1)
            reference = structure;
        else
            EXPECT_EQ(structure, reference) << "the index of language " << langue << " differs in its ids";
    }
}

// With every criterion open, the tree of each country shows one product node per family of the
// demo base, numbered by its product id and carrying the index photo.
TEST_F(DonneesDemo, TheProductTreeWithAllCriteriaOpenShowsEveryFamily)
{
    const TProduitsNextPage index(2, Ressource());
    TSelection tout;
    tout.FPositionnement = 5;
    tout.FSysteme = 4;
    tout.FMode = 3;
    QSet<int> familles;
    for (const TBaseDiffuseur* d : Diffuseurs())
        familles.insert(d->id_fam);
    for (int pays = 1; pays <= 16; ++pays) {
        TArbreProduitsMemoire arbre;
        AfficheProduitsDansTree(arbre, tout, &index, FBase, pays, true);
        QList<const INoeudArbreProduits*> produits;
        for (int i = 0; i < arbre.NbRacines(); ++i)
            CollecteProduits(arbre.Racine(i), produits);
        QSet<int> vues;
        for (const INoeudArbreProduits* n : produits) {
            const TNodeData* data = n->DataObject();
            ASSERT_NE(data, nullptr);
            EXPECT_FALSE(vues.contains(data->id_nk)) << "family " << data->id_nk << " shown twice";
            vues.insert(data->id_nk);
            const TBaseArticle* a = FBase->GetArticleByIdFam(data->id_nk);
            ASSERT_NE(a, nullptr);
            EXPECT_EQ(n->DataInteger(), a->IdNextPage);
            EXPECT_EQ(data->photos[0], index.findPhoto(a->AbregeLogiciel));
        }
        EXPECT_EQ(vues, familles) << "country " << pays;
    }
}

// The first family of each proposal of a scenario is the one whose card the page shows: its
// photo must be found.
TEST_F(DonneesDemo, TheFirstFamilyOfEveryProposalHasAPhoto)
{
    TSelectionSimple selection;
    ASSERT_TRUE(selection.LoadFromCsvSelectionSimple(Ressource()));
    ASSERT_GT(selection.ListeScenarii().Count(), 0);
    const TProduitsNextPage index(1, Ressource());
    for (const TScenario* s : selection.ListeScenarii())
        for (const QList<int>* liste : {&s->IdFam01(), &s->IdFam02(), &s->IdFam03()}) {
            if (liste->isEmpty())
                continue;
            const TBaseArticle* a = FBase->GetArticleByIdFam(liste->first());
            ASSERT_NE(a, nullptr) << liste->first();
            EXPECT_FALSE(CheminPhotoCatalogue(index.findPhoto(a->AbregeLogiciel)).isEmpty()) << a->id_fam;
        }
}

// A damper or a filter offered as an accessory is one the calculation can account for.
TEST_F(DonneesDemo, DamperAndFilterAccessoriesGoWithTheirCalculationFlags)
{
    int references = 0;
    for (const TBaseDiffuseur* d : Diffuseurs())
        for (const TBaseAccessoire* ref : d->Accessoires) {
            ++references;
            if (dynamic_cast<const TBaseAccRegistre*>(ref)) {
                EXPECT_TRUE(d->is_registre_disponible) << "damper " << ref->id_fam << " on family " << d->id_fam;
            }
            if (dynamic_cast<const TBaseAccFiltre*>(ref)) {
                EXPECT_TRUE(d->is_filtre_disponible) << "filter " << ref->id_fam << " on family " << d->id_fam;
            }
        }
    EXPECT_GT(references, 0);
}

// Every accessory has lines, each fitting one kind of terminal line (a diameter, or a length and a
// height) and each with a code to order it by.
TEST_F(DonneesDemo, AccessoryLinesAreEitherRoundOrRectangular)
{
    int lignes = 0;
    for (const TBaseArticle* a : FBase->articles) {
        if (dynamic_cast<const TBaseTerminal*>(a))
            continue;
        EXPECT_GT(a->GetNbLigne(), 0) << "accessory " << a->id_fam << " has no line";
        for (int k = 1; k <= a->GetNbLigne(); ++k) {
            int D = -1, L = -1, H = -1, fert = -1, kamat = -1, configurable = -1;
            QString nom;
            a->GetInfoLigneAccessoire(k, D, L, H, fert, kamat, configurable, nom);
            ++lignes;
            EXPECT_EQ(nom, a->nom);
            EXPECT_TRUE((D > 0 && L == 0 && H == 0) || (D == 0 && L > 0 && H > 0))
                << a->id_fam << " line " << k << ": " << D << " " << L << " " << H;
            EXPECT_TRUE(fert > 0 || kamat > 0 || configurable > 0) << a->id_fam << " line " << k << " cannot be ordered";
        }
    }
    EXPECT_GT(lignes, 0);
}
