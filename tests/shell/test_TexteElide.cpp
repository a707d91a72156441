// Names cut to their room keep the product's own name: labels and tree items.
#include "shell/TexteElide.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QHelpEvent>
#include <QToolTip>
#include <QTreeWidget>

namespace
{

const QString kPoints = QStringLiteral("\u2026");

// A tree of one column with the delegate, shown at this size.
struct ArbreNomme
{
    QTreeWidget arbre;
    TDelegueNomGarde* delegue = new TDelegueNomGarde(&arbre);

    explicit ArbreNomme(QSize taille)
    {
        arbre.setItemDelegate(delegue);
        arbre.setHeaderHidden(true);
        arbre.resize(taille);
        arbre.show();
    }
    // The style option the tree gives an item.
    QStyleOptionViewItem Option(QTreeWidgetItem* item)
    {
        QStyleOptionViewItem option;
        option.initFrom(&arbre);
        option.widget = &arbre;
        option.rect = arbre.visualItemRect(item);
        return option;
    }
};

TEST(TexteElide, ATreeItemKeepsItsProductsNameAndOthersAreLeftToTheStyle)
{
    ArbreNomme a(QSize(160, 200));
    QTreeWidget& arbre = a.arbre;
    TDelegueNomGarde* delegue = a.delegue;
    const QString nom = QStringLiteral("Diffuseur plafonnier 4 voies Quadra");
    auto* avecNom = new QTreeWidgetItem(&arbre, {nom});
    avecNom->setData(0, RoleNomGarde, QStringLiteral("Quadra"));
    auto* sansNom = new QTreeWidgetItem(&arbre, {nom});

    QStyleOptionViewItem option = a.Option(avecNom);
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

// A tree item cut by the view (a project's name) is known as cut, so that its whole text shows as
// its tool tip; a short item, or the same item with room enough, is not.
TEST(TexteElide, ATreeKnowsWhichItemItCuts)
{
    QTreeWidget arbre;
    auto* delegue = new TDelegueNomGarde(&arbre);
    arbre.setItemDelegate(delegue);
    arbre.setHeaderHidden(true);
    auto* long_ = new QTreeWidgetItem(&arbre, {QStringLiteral("Groupe scolaire des Tilleuls, extension 2027")});
    auto* court = new QTreeWidgetItem(&arbre, {QStringLiteral("Salle 1")});
    arbre.resize(160, 200);
    arbre.show();
    QCoreApplication::processEvents();
    auto coupe = [&](QTreeWidgetItem* item) {
        QStyleOptionViewItem option;
        option.initFrom(arbre.viewport());
        option.widget = &arbre;
        option.font = arbre.font();
        option.fontMetrics = arbre.fontMetrics();
        option.rect = arbre.visualItemRect(item);
        return delegue->EstCoupe(option, arbre.indexFromItem(item));
    };
    EXPECT_TRUE(coupe(long_));
    EXPECT_FALSE(coupe(court));
    arbre.resize(1000, 200);
    QCoreApplication::processEvents();
    EXPECT_FALSE(coupe(long_));
}

// A read-only field that names a product, as the placement page's selected terminal.
TEST(TexteElide, AReadOnlyFieldKeepsItsProductsNameWithinItsRoom)
{
    QLineEdit e;
    e.setReadOnly(true);
    e.setStyleSheet(QStringLiteral("font-weight: bold; border: none; background: transparent;"));
    e.resize(200, 24);
    e.show();
    const QString nom = QStringLiteral("Nawiewnik szczelinowy z regulacją szczelin Fentor");
    AfficheTexteElide(&e, nom, QStringLiteral("Fentor"));
    EXPECT_TRUE(e.text().endsWith(QStringLiteral(" Fentor")) && e.text().contains(kPoints)) << e.text().toStdString();
    EXPECT_LE(e.fontMetrics().horizontalAdvance(e.text()), PlaceTexteChamp(&e)) << e.text().toStdString();
    EXPECT_EQ(e.toolTip(), nom);
    EXPECT_EQ(e.cursorPosition(), 0);
    e.resize(1000, 24);
    EXPECT_EQ(e.text(), nom);
    EXPECT_TRUE(e.toolTip().isEmpty());
}

// A name on one line asks its row for its own width: whole wherever the row has it (never cut by
// its last pixel), else cut at a character with the whole name in its tool tip, and a name of
// 16,000 characters makes its row no wider. A click on it is heard.
TEST(TexteElide, ANameOnOneLineIsWholeWhereItFitsAndNeverWidensItsRow)
{
    QWidget rangee;
    auto* h = new QHBoxLayout(&rangee);
    h->setContentsMargins(0, 0, 0, 0);
    auto* nom = new TNomSurUneLigne(&rangee);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(14);
    f.setBold(true);
    nom->setFont(f);
    h->addWidget(nom);
    h->addStretch(1);
    rangee.resize(1000, 40);
    rangee.show();
    for (const char* texte : {"Plateau de bureaux", "Salle de réunion 2", "Hall d'accueil", "Bureau 12", "Atelier",
                              "Rehabilitación integral del Hospital Universitario La Paz"}) {
        SCOPED_TRACE(texte);
        nom->SetNom(QString::fromUtf8(texte));
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(nom->text(), QString::fromUtf8(texte));
        EXPECT_TRUE(nom->toolTip().isEmpty());
    }

    QString long16k;
    while (long16k.size() < 16000)
        long16k += QStringLiteral("Rehabilitación integral del Hospital Universitario La Paz ");
    nom->SetNom(long16k);
    QCoreApplication::sendPostedEvents();
    EXPECT_LE(rangee.minimumSizeHint().width(), nom->fontMetrics().horizontalAdvance(kPoints));
    EXPECT_LE(nom->sizeHint().width(), nom->screen()->availableGeometry().width());
    EXPECT_EQ(rangee.width(), 1000);
    EXPECT_TRUE(nom->text().endsWith(kPoints)) << nom->text().toStdString();
    EXPECT_LE(nom->fontMetrics().horizontalAdvance(nom->text()), nom->contentsRect().width());
    EXPECT_EQ(nom->toolTip(), long16k);

    QSignalSpy clics(nom, &TNomSurUneLigne::clicked);
    QTest::mouseClick(nom, Qt::LeftButton);
    EXPECT_EQ(clics.count(), 1);
}

// An item of a million characters (a pasted name) is cut at a character to its row, its tool tip
// whole, and it asks the tree for no more than a row of the widest screen.
TEST(TexteElide, ATreeItemOfAMillionCharactersIsCutToItsRow)
{
    ArbreNomme a(QSize(240, 200));
    QTreeWidget& arbre = a.arbre;
    TDelegueNomGarde* delegue = a.delegue;
    QString nom;
    while (nom.size() < 1000000)
        nom += QStringLiteral("Rehabilitación integral del Hospital Universitario La Paz ");
    auto* item = new QTreeWidgetItem(&arbre, {nom});

    const QStyleOptionViewItem option = a.Option(item);
    const QModelIndex index = arbre.indexFromItem(item);
    const QString vu = delegue->TexteVu(option, index);
    EXPECT_TRUE(vu.endsWith(kPoints)) << vu.left(80).toStdString();
    EXPECT_TRUE(nom.startsWith(vu.chopped(1))) << vu.toStdString();
    EXPECT_LE(arbre.fontMetrics().horizontalAdvance(vu), option.rect.width());
    EXPECT_TRUE(delegue->EstCoupe(option, index));
    EXPECT_LE(delegue->sizeHint(option, index).width(), arbre.fontMetrics().horizontalAdvance(nom.left(1000)) + 100);
}

} // namespace
