#include "CatalogueSimpleEssai.h"

#include <QFileInfo>

namespace {

// "titre|photo|description|pdf file|families" of a card, "-" for a hidden one.
std::string Decrit(const TCarteSelection& c)
{
    if (!c.visible)
        return c.familles.isEmpty() ? "-" : "hidden card with families";
    QStringList f;
    for (int id : c.familles)
        f << QString::number(id);
    return QString("%1|%2|%3|%4|%5")
        .arg(c.titre, c.photo, c.description, QFileInfo(c.pdf).fileName(), f.join(','))
        .toStdString();
}

} // namespace

TEST_F(SelectionSimpleFixture, CriteriaToProposalCards)
{
    struct Cas
    {
        int position, systeme, mode, typeLocal;
        bool sansLocal;
        const char* cartes[3];
        bool pasDeResultats, panneau;
    };
    const Cas cas[] = {
        // The first matching row: two families on card 1 (the first one shown), card 3's family
        // has no article and stays hidden without counting as "no result".
        {2, 3, 2, 3, false, {"lb_idFam_1|DP.AAA.JPG|carré|AAAFR.pdf|1,2", "-", "-"}, false, false},
        // Three empty lists.
        {1, 3, 2, 3, false, {"-", "-", "-"}, true, false},
        // A family without product page: no photo although the index has one; no French sheet.
        {1, 3, 1, 3, false, {"lb_idFam_2||mural||2", "-", "-"}, false, false},
        // Only unknown families: nothing shown, yet something was proposed.
        {2, 3, 2, 5, false, {"-", "-", "-"}, false, false},
        // No row for this room type.
        {2, 3, 2, 7, false, {"-", "-", "-"}, true, false},
        // No room.
        {2, 3, 2, 3, true, {"-", "-", "-"}, true, false},
        // Any criterion on "all": no lookup, the catalogue panel opens.
        {5, 3, 2, 3, false, {"-", "-", "-"}, true, true},
        {2, 4, 2, 3, false, {"-", "-", "-"}, true, true},
        {2, 3, 3, 3, false, {"-", "-", "-"}, true, true},
    };
    const TSelectionSimpleModele m(sources);
    for (const Cas& c : cas) {
        selection.FPositionnement = c.position;
        selection.FSysteme = c.systeme;
        selection.FMode = c.mode;
        local.SetTypeLocal(c.typeLocal);
        const auto p = m.AfficheScenario(selection, c.sansLocal ? nullptr : &local);
        const std::string quoi = std::to_string(c.position) + std::to_string(c.systeme) + std::to_string(c.mode) + " type " +
                                 std::to_string(c.typeLocal);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Decrit(p.cartes[k]), c.cartes[k]) << quoi << " card " << k + 1;
        EXPECT_EQ(p.pasDeResultats, c.pasDeResultats) << quoi;
        EXPECT_EQ(p.ouvrePanneau, c.panneau) << quoi;
    }
}

TEST_F(SelectionSimpleFixture, ProposalOfAFamilyThatIsNoDiffuserHasNoDescription)
{
    sources.langue = 2;
    const TSelectionSimpleModele m(sources);
    const TCarteSelection plenum = m.AfficheResultat({4});
    EXPECT_TRUE(plenum.visible);
    EXPECT_EQ(plenum.description, QString());
    // English: the English description, and no English sheet of AAA.
    EXPECT_EQ(Decrit(m.AfficheResultat({1, 3})), "lb_idFam_1|DP.AAA.JPG|carré (en)||1,3");
    EXPECT_EQ(Decrit(m.AfficheResultat({3})), "lb_idFam_3||rond (en)|CCCEN.pdf|3") << "photo file missing";
    EXPECT_EQ(Decrit(m.AfficheResultat({0, 1})), "-") << "the first id decides";
    EXPECT_EQ(Decrit(m.AfficheResultat({})), "-");
}

TEST_F(SelectionSimpleFixture, ChoosingACriterion)
{
    TSelection s;
    TSelectionSimpleModele::InitCriteres(s);
    EXPECT_EQ(s.FPositionnement, 1);
    EXPECT_EQ(s.FSysteme, 3);
    EXPECT_EQ(s.FMode, 2);
    struct Cas
    {
        TGroupeCritere groupe;
        int code;
        bool change;
        int position, systeme, mode;
    };
    const Cas cas[] = {
        {TGroupeCritere::Positionnement, 1, false, 1, 3, 2}, // already chosen: no new lookup
        {TGroupeCritere::Positionnement, 4, true, 4, 3, 2},
        {TGroupeCritere::Positionnement, 6, false, 4, 3, 2}, // not a value of the group
        {TGroupeCritere::Systeme, 4, true, 4, 4, 2},
        {TGroupeCritere::Systeme, 5, false, 4, 4, 2},
        {TGroupeCritere::Mode, 4, true, 4, 4, 4},
        {TGroupeCritere::Mode, 3, true, 4, 4, 3},
        {TGroupeCritere::Mode, 0, false, 4, 4, 3},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(TSelectionSimpleModele::ChoisitCritere(s, c.groupe, c.code), c.change) << c.code;
        EXPECT_EQ(s.FPositionnement, c.position);
        EXPECT_EQ(s.FSysteme, c.systeme);
        EXPECT_EQ(s.FMode, c.mode);
    }
    // Every group offers its "all" value, and a value per code only once.
    for (TGroupeCritere g : {TGroupeCritere::Positionnement, TGroupeCritere::Systeme, TGroupeCritere::Mode}) {
        QList<int> codes;
        for (const TValeurCritere& v : TSelectionSimpleModele::Valeurs(g)) {
            EXPECT_FALSE(codes.contains(v.code));
            codes << v.code;
        }
        TSelection t;
        TSelectionSimpleModele::InitCriteres(t);
        EXPECT_FALSE(TSelectionSimpleModele::UnCritereATous(t));
        const int tous = g == TGroupeCritere::Positionnement ? 5 : g == TGroupeCritere::Systeme ? 4 : 3;
        EXPECT_TRUE(codes.contains(tous));
        EXPECT_TRUE(TSelectionSimpleModele::ChoisitCritere(t, g, tous));
        EXPECT_TRUE(TSelectionSimpleModele::UnCritereATous(t));
    }
}

TEST_F(SelectionSimpleFixture, EntryResetsInputsButKeepsCriteria)
{
    selection.FMode = 4;
    selection.FHypotheses.pDebit = 1234;
    selection.No_Config_Fentes_Reglables = 3;
    selection.NumUniteEnCours = 7; // left by the change of a terminal
    TSelectionSimpleModele::Entree(selection);
    EXPECT_EQ(selection.FPositionnement, 2);
    EXPECT_EQ(selection.FMode, 4);
    EXPECT_EQ(selection.FHypotheses.pDebit, THypotheseCalcul().pDebit);
    EXPECT_EQ(selection.No_Config_Fentes_Reglables, 0);
    EXPECT_EQ(selection.NumUniteEnCours, 0) << "terminals added from here are new ones";
}

TEST_F(SelectionSimpleFixture, ChoosingACardHandsItsFamiliesAndPhoto)
{
    const TSelectionSimpleModele m(sources);
    const auto p = m.AfficheScenario(selection, &local);
    selection.FPhoto = "ancienne.jpg";
    EXPECT_TRUE(TSelectionSimpleModele::ChoisitCarte(selection, p.cartes[0]));
    EXPECT_EQ(selection.FListeIdFam, QList<int>({1, 2}));
    EXPECT_EQ(selection.FPhoto, "DP.AAA.JPG");
    // A hidden card clears the families and opens nothing.
    EXPECT_FALSE(TSelectionSimpleModele::ChoisitCarte(selection, p.cartes[2]));
    EXPECT_TRUE(selection.FListeIdFam.isEmpty());
}

TEST_F(SelectionSimpleFixture, CatalogueTreeAndProductCards)
{
    const TSelectionSimpleModele m(sources);
    TArbreProduitsMemoire arbre;
    selection.FPositionnement = TSelectionSimpleModele::PositionTous;
    m.RemplitArbre(arbre, selection);
    ASSERT_EQ(arbre.NbRacines(), 2);

    auto Titres = [](const QList<TCarteSelection>& cartes) {
        QStringList t;
        for (const TCarteSelection& c : cartes)
            t << QString("%1@%2").arg(c.titre).arg(c.indexArticle);
        return t.join(' ').toStdString();
    };
    // Every product, in tree order: the family group 100 holds AAA then CCC; the country and
    // debug-only articles of family 1 give no card.
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, nullptr, selection)), "lb_idFam_1@0 lb_idFam_3@2 lb_idFam_2@1");
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, arbre.Racine(0), selection)), "lb_idFam_1@0 lb_idFam_3@2");
    // A sub-family node: its products only.
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, arbre.Racine(0)->Enfant(1), selection)), "lb_idFam_3@2");
    // A product node itself.
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, arbre.Racine(1)->Enfant(0)->Enfant(0), selection)), "lb_idFam_2@1");

    const QList<TCarteSelection> tous = m.ProduitsDuNoeud(arbre, nullptr, selection);
    EXPECT_EQ(Decrit(tous[0]), "lb_idFam_1|DP.AAA.JPG|carré|AAAFR.pdf|1");
    // A product card takes its photo whatever its product page.
    EXPECT_EQ(tous[2].photo, QString()) << "BBB has no photo file";

    // Ceiling only: the wall product leaves the tree and the cards.
    selection.FPositionnement = 2;
    m.RemplitArbre(arbre, selection);
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, nullptr, selection)), "lb_idFam_1@0 lb_idFam_3@2");
    // Cards of a family are filtered by the criteria of the moment, not those of the tree.
    TNodeData famille2;
    famille2.id_nk = 2;
    EXPECT_EQ(Titres(m.ProduitsFamille(famille2, selection)), "");
    selection.FPositionnement = 1;
    EXPECT_EQ(Titres(m.ProduitsFamille(famille2, selection)), "lb_idFam_2@1");
    // Another country sees the other article of family 1.
    sources.pays = 2;
    TNodeData famille1;
    famille1.id_nk = 1;
    selection.FPositionnement = 2;
    EXPECT_EQ(Titres(TSelectionSimpleModele(sources).ProduitsFamille(famille1, selection)), "lb_idFam_1@0 lb_idFam_1@3");
}

// Family 1 has two articles the second country allows: the tree holds a product node for each, yet
// the family's cards (one per article) come once, wherever the walk starts.
TEST_F(SelectionSimpleFixture, AFamilyWithSeveralArticlesGivesItsCardsOnce)
{
    sources.pays = 2;
    const TSelectionSimpleModele m(sources);
    TArbreProduitsMemoire arbre;
    selection.FPositionnement = TSelectionSimpleModele::PositionTous;
    m.RemplitArbre(arbre, selection);
    auto Titres = [](const QList<TCarteSelection>& cartes) {
        QStringList t;
        for (const TCarteSelection& c : cartes)
            t << QString("%1@%2").arg(c.titre).arg(c.indexArticle);
        return t.join(' ').toStdString();
    };
    const INoeudArbreProduits* carres = arbre.Racine(0)->Enfant(0);
    ASSERT_GE(carres->NbEnfants(), 1);
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, nullptr, selection)), "lb_idFam_1@0 lb_idFam_1@3 lb_idFam_3@2 lb_idFam_2@1");
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, arbre.Racine(0), selection)), "lb_idFam_1@0 lb_idFam_1@3 lb_idFam_3@2");
    EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, carres, selection)), "lb_idFam_1@0 lb_idFam_1@3");
    for (int i = 0; i < carres->NbEnfants(); ++i)
        EXPECT_EQ(Titres(m.ProduitsDuNoeud(arbre, carres->Enfant(i), selection)), "lb_idFam_1@0 lb_idFam_1@3") << i;
}

TEST(SelectionSimple, GridHeight)
{
    const std::pair<int, int> cas[] = {{0, 0}, {1, 100}, {2, 100}, {3, 200}, {9, 500}, {10, 500}, {11, 600}};
    for (auto [n, h] : cas)
        EXPECT_EQ(TSelectionSimpleModele::HauteurGrille(n), h) << n;
}
