// Names cut to their room keep the product's own name: labels and tree items.
#include "shell/TexteElide.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

namespace
{

const QString kPoints = QStringLiteral("\u2026");

TEST(TexteElide, ATreeItemKeepsItsProductsNameAndOthersAreLeftToTheStyle)
{
    QTreeWidget arbre;
    auto* delegue = new TDelegueNomGarde(&arbre);
    arbre.setItemDelegate(delegue);
    arbre.setHeaderHidden(true);
    const QString nom = QStringLiteral("Diffuseur plafonnier 4 voies Quadra");
    auto* avecNom = new QTreeWidgetItem(&arbre, {nom});
    avecNom->setData(0, RoleNomGarde, QStringLiteral("Quadra"));
    auto* sansNom = new QTreeWidgetItem(&arbre, {nom});
    arbre.resize(160, 200);
    arbre.show();

    QStyleOptionViewItem option;
    option.initFrom(&arbre);
    option.widget = &arbre;
    option.rect = arbre.visualItemRect(avecNom);
    const QString vu = delegue->TexteVu(option, arbre.indexFromItem(avecNom));
    EXPECT_TRUE(vu.endsWith(QStringLiteral(" Quadra")) && vu.contains(kPoints)) << vu.toStdString();
    EXPECT_LT(arbre.fontMetrics().horizontalAdvance(vu), option.rect.width());
    EXPECT_EQ(delegue->TexteVu(option, arbre.indexFromItem(sansNom)), nom);

    // Room enough: the whole name.
    option.rect.setWidth(1000);
    EXPECT_EQ(delegue->TexteVu(option, arbre.indexFromItem(avecNom)), nom);
}

TEST(TexteElide, ALabelKeepsItsProductsNameAndShowsTheWholeNameInItsTip)
{
    QLabel l;
    l.show();
    const QString nom = QStringLiteral("Четырёхсторонний потолочный диффузор Quadra");
    l.resize(l.fontMetrics().horizontalAdvance(QStringLiteral("Четырёхсторонний… Quadra")) + 8, 20);
    AfficheTexteElide(&l, nom, QStringLiteral("Quadra"));
    EXPECT_TRUE(l.text().endsWith(QStringLiteral(" Quadra")) && l.text().contains(kPoints)) << l.text().toStdString();
    EXPECT_EQ(l.toolTip(), nom);
    // Without the name to keep: cut at its end.
    AfficheTexteElide(&l, nom);
    EXPECT_TRUE(l.text().endsWith(kPoints)) << l.text().toStdString();
    l.resize(2000, 20);
    EXPECT_EQ(l.text(), nom);
    EXPECT_TRUE(l.toolTip().isEmpty());
}

} // namespace
