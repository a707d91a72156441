#include "model/MessagesTraduits.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSet>

namespace
{

TEST(MessagesTraduits, ListHoldsEveryIdOnceWithItsOwnVariable)
{
    const auto liste = MessagesTraduits::Liste();
    ASSERT_EQ(static_cast<int>(liste.size()), MessagesTraduits::Nombre);
    // As many as the id list declares (a fixed figure would break with every new message).
    QFile def(QStringLiteral(QUILMO_SOURCE_DIR) + QStringLiteral("model/MessagesTraduits.def"));
    ASSERT_TRUE(def.open(QIODevice::ReadOnly | QIODevice::Text));
    int declares = 0;
    while (!def.atEnd())
        declares += def.readLine().trimmed().startsWith("QUILMO_MESSAGE(");
    EXPECT_EQ(MessagesTraduits::Nombre, declares);

    QSet<QString> ids;
    QSet<const QString*> variables;
    QStringList doubles;
    for (const auto& e : liste) {
        if (ids.contains(e.id))
            doubles << e.id;
        ids.insert(e.id);
        variables.insert(e.texte);
        EXPECT_TRUE(e.id.startsWith(QLatin1String("lb_"))) << e.id.toStdString();
    }
    EXPECT_TRUE(doubles.isEmpty()) << doubles.join(' ').toStdString();
    EXPECT_EQ(variables.size(), static_cast<qsizetype>(liste.size()));
}

// The table entry of a few ids points at the variable of the same name, including an id with
// accented letters and one that differs from another only by case of letters elsewhere.
TEST(MessagesTraduits, EntriesPointAtTheVariableOfTheirName)
{
    struct Cas
    {
        const char* id;
        QString* variable;
    };
    const Cas cas[] = {
        {"lb_xmlerror", &MessagesTraduits::lb_xmlerror},
        {"lb_supprimerUnitésSelectionnées", &MessagesTraduits::lb_supprimerUnitésSelectionnées},
        {"lb_TempSoufflage", &MessagesTraduits::lb_TempSoufflage},
        {"lb_tempsoufflageabrege", &MessagesTraduits::lb_tempsoufflageabrege},
        {"lb_caDepasseCourt", &MessagesTraduits::lb_caDepasseCourt},
        {"lb_mailenvoyeavecsucces", &MessagesTraduits::lb_mailenvoyeavecsucces},
    };
    const auto liste = MessagesTraduits::Liste();
    for (const auto& c : cas) {
        const QString id = QString::fromUtf8(c.id);
        auto it = std::find_if(liste.begin(), liste.end(), [&](const auto& e) { return e.id == id; });
        ASSERT_NE(it, liste.end()) << c.id;
        EXPECT_EQ(it->texte, c.variable) << c.id;
    }
}

// The label-value join follows the language's pattern; a missing or damaged pattern never hides
// the texts nor lets a stray directive through.
TEST(MessagesTraduits, LabelAndValueJoinedByTheLanguagesPattern)
{
    const QString avant = MessagesTraduits::lb_libellevaleur;
    const struct
    {
        const char* motif;
        const char* attendu;
    } cas[] = {
        {"%s : %s", "Pose : plafond"},  {"%s: %s", "Pose: plafond"},  {"« %s » %s", "« Pose » plafond"},
        {"", "Pose : plafond"},         {"%s", "Pose : plafond"},     {"%s %d %s", "Pose : plafond"},
        {"%s : %s %s", "Pose : plafond"}, {"%d%s : %s", "Pose : plafond"},
    };
    for (const auto& c : cas) {
        MessagesTraduits::lb_libellevaleur = QString::fromUtf8(c.motif);
        EXPECT_EQ(MessagesTraduits::LibelleValeur(QStringLiteral("Pose"), QStringLiteral("plafond")),
                  QString::fromUtf8(c.attendu))
            << c.motif;
    }
    MessagesTraduits::lb_libellevaleur = avant;
}

// A label whose translation already ends with a colon (German and Dutch prompts) gets one colon,
// never "::"; a pattern that adds no colon keeps the label as it stands.
TEST(MessagesTraduits, ALabelEndingWithAColonGetsOneColon)
{
    const QString avant = MessagesTraduits::lb_libellevaleur;
    const struct
    {
        const char* motif;
        const char* libelle;
        const char* attendu;
    } cas[] = {
        {"%s: %s", "Sie können auswählen:", "Sie können auswählen: X"},
        {"%s: %s", "U kunt selecteren :", "U kunt selecteren: X"},
        {"%s : %s", "Vous pouvez sélectionner :", "Vous pouvez sélectionner : X"},
        {"%s : %s", "Vous pouvez sélectionner", "Vous pouvez sélectionner : X"},
        {"", "Sie können auswählen:", "Sie können auswählen : X"},
        {"« %s » %s", "Sie können auswählen:", "« Sie können auswählen: » X"},
        {"%s: %s", "Verhältnis 1:2", "Verhältnis 1:2: X"},
    };
    for (const auto& c : cas) {
        MessagesTraduits::lb_libellevaleur = QString::fromUtf8(c.motif);
        EXPECT_EQ(MessagesTraduits::LibelleValeur(QString::fromUtf8(c.libelle), QStringLiteral("X")),
                  QString::fromUtf8(c.attendu))
            << c.motif << " | " << c.libelle;
    }
    MessagesTraduits::lb_libellevaleur = avant;
}

} // namespace
