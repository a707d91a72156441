// The browser's tree as its view shows it: the same rows, parents and order as the folder tree,
// whatever its shape, and a picture that outlives the nodes it was taken from.
#include "editing/FolderTreeModel.h"
#include "model/FolderTree.h"

#include <QAbstractItemModelTester>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

namespace {

QIcon Icone(Qt::GlobalColor couleur)
{
    QPixmap p(4, 4);
    p.fill(couleur);
    return QIcon(p);
}

// One line per node, depth first: its depth, its text, the node itself.
struct Ligne
{
    int profondeur;
    QString texte;
    const FolderNode* noeud;
    bool operator==(const Ligne&) const = default;
};

std::vector<Ligne> LignesDeLArbre(const FolderTree& arbre)
{
    std::vector<Ligne> lignes;
    std::function<void(const FolderNode*, int)> f = [&](const FolderNode* n, int p) {
        for (int i = 0; i < n->Count(); ++i) {
            lignes.push_back({p, n->Child(i)->Text, n->Child(i)});
            f(n->Child(i), p + 1);
        }
    };
    f(arbre.Root(), 0);
    return lignes;
}

std::vector<Ligne> LignesDuModele(const FolderTreeModel& m)
{
    std::vector<Ligne> lignes;
    std::function<void(const QModelIndex&, int)> f = [&](const QModelIndex& parent, int p) {
        for (int r = 0; r < m.rowCount(parent); ++r) {
            const QModelIndex i = m.index(r, 0, parent);
            EXPECT_EQ(i.row(), r);
            EXPECT_EQ(m.parent(i), parent);
            lignes.push_back({p, i.data().toString(), m.NoeudDe(i)});
            f(i, p + 1);
        }
    };
    f(QModelIndex(), 0);
    return lignes;
}

// Nested folders with projects at every level, an empty folder, a second top-level folder.
void Remplit(FolderTree& arbre)
{
    FolderNode* encours = arbre.AddNode(nullptr, TagDossierSpecial, "Projets en cours", 0);
    FolderNode* a = encours->AddChild(TagDossier, "A", 1);
    a->AddChild(TagProjet, "projet a1", 1);
    FolderNode* a2 = a->AddChild(TagDossier, "A2", 3);
    a2->AddChild(TagProjet, "projet a2", 3);
    FolderNode* a3 = a2->AddChild(TagDossier, "A3", 4);
    a3->AddChild(TagProjet, "projet a3", 4);
    a->AddChild(TagProjet, "projet a4", 1);
    encours->AddChild(TagDossier, "B vide", 2);
    encours->AddChild(TagProjet, "projet racine", 0);
    FolderNode* c = arbre.AddNode(nullptr, TagDossier, "C", 5);
    c->AddChild(TagProjet, "projet c", 5);
}

// What the model tester says, kept for the test to see: a warning alone fails nothing.
struct AvisDuTesteur
{
    static inline QStringList avis;
    QtMessageHandler ancien;
    AvisDuTesteur()
    {
        avis.clear();
        ancien = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& m) {
            if (type != QtDebugMsg && type != QtInfoMsg)
                avis << m;
        });
    }
    ~AvisDuTesteur() { qInstallMessageHandler(ancien); }
};

} // namespace

TEST(FolderTreeModel, ShowsEveryNodeUnderItsParentInTheTreesOrder)
{
    const QIcon dossier = Icone(Qt::red);
    const QIcon projet = Icone(Qt::blue);
    struct Cas
    {
        const char* nom;
        std::function<void(FolderTree&)> remplit;
    };
    const Cas cas[] = {
        {"empty", [](FolderTree&) {}},
        {"nested", Remplit},
        {"five thousand projects in one folder",
         [](FolderTree& a) {
             FolderNode* r = a.AddNode(nullptr, TagDossierSpecial, "Projets en cours", 0);
             for (int i = 0; i < 5000; ++i)
                 r->AddChild(TagProjet, QString::number(i), 0);
         }},
        {"a chain of folders",
         [](FolderTree& a) {
             FolderNode* n = nullptr;
             for (int i = 0; i < 200; ++i)
                 n = a.AddNode(n, TagDossier, "D" + QString::number(i), i);
         }},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.nom);
        FolderTree arbre;
        c.remplit(arbre);
        FolderTreeModel m;
        const AvisDuTesteur avis;
        QAbstractItemModelTester verif(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
        m.Remplit(arbre, dossier, projet);
        EXPECT_EQ(LignesDuModele(m), LignesDeLArbre(arbre));
        EXPECT_TRUE(avis.avis.isEmpty()) << avis.avis.join('\n').toStdString();

        // The icon of its kind, and the node as a number; every row with rows below it opened.
        int parents = 0;
        for (FolderNode* n = arbre.Next(nullptr); n; n = arbre.Next(n)) {
            const QModelIndex i = m.IndexDe(n);
            ASSERT_TRUE(i.isValid());
            EXPECT_EQ(m.NoeudDe(i), n);
            EXPECT_EQ(i.data(Qt::UserRole).value<quintptr>(), reinterpret_cast<quintptr>(n));
            EXPECT_EQ(i.data(Qt::DecorationRole).value<QIcon>().cacheKey(),
                      (n->IsFolder() ? dossier : projet).cacheKey());
            if (n->Count() > 0)
                ++parents;
        }
        const QList<QModelIndex> ouverts = m.RangsParents();
        EXPECT_EQ(ouverts.size(), parents);
        for (const QModelIndex& i : ouverts)
            EXPECT_GT(m.NoeudDe(i)->Count(), 0);
    }
}

TEST(FolderTreeModel, FilledAgainFollowsTheTreeAndNeverReadsTheNodesItWasTakenFrom)
{
    auto arbre = std::make_unique<FolderTree>();
    Remplit(*arbre);
    const QIcon dossier = Icone(Qt::red);
    const QIcon projet = Icone(Qt::blue);
    FolderTreeModel m;
    const AvisDuTesteur avis;
    QAbstractItemModelTester verif(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    m.Remplit(*arbre, dossier, projet);
    const std::vector<Ligne> avant = LignesDuModele(m);
    const FolderNode* a = arbre->Item(0)->Child(0);

    // The tree renamed, then freed: the rows still say what it held (the address sanitizer sees a
    // read of a freed node).
    for (FolderNode* n = arbre->Next(nullptr); n; n = arbre->Next(n))
        n->Text = QStringLiteral("renamed");
    EXPECT_EQ(LignesDuModele(m), avant);
    arbre.reset();
    EXPECT_EQ(LignesDuModele(m), avant);
    for (const QModelIndex& i : m.match(m.index(0, 0), Qt::DisplayRole, "projet", -1, Qt::MatchStartsWith | Qt::MatchCaseSensitive | Qt::MatchRecursive))
        EXPECT_EQ(i.data(Qt::DecorationRole).value<QIcon>().cacheKey(), projet.cacheKey());
    EXPECT_TRUE(m.IndexDe(a).isValid());

    // Another tree: its rows only; a node of the old picture, or none, has no row.
    FolderTree autre;
    FolderNode* seul = autre.AddNode(nullptr, TagDossier, "Seul", 7);
    m.Remplit(autre, {}, {});
    EXPECT_EQ(LignesDuModele(m), LignesDeLArbre(autre));
    EXPECT_FALSE(m.IndexDe(a).isValid());
    EXPECT_FALSE(m.IndexDe(nullptr).isValid());
    EXPECT_EQ(m.NoeudDe(m.IndexDe(seul)), seul);
    EXPECT_EQ(m.NoeudDe(QModelIndex()), nullptr);
    EXPECT_FALSE(m.index(1, 0).isValid());
    EXPECT_FALSE(m.index(0, 1).isValid());
    EXPECT_FALSE(m.index(0, 0, m.index(0, 0)).isValid());
    EXPECT_TRUE(avis.avis.isEmpty()) << avis.avis.join('\n').toStdString();
}
