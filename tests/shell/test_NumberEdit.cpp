// The number field every page uses: what it marks, and that only the user's edits are reported.
#include "model/MessagesTraduits.h"
#include "shell/CouleursQuilmo.h"
#include "shell/NumberEdit.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

namespace {

bool Marque(const NumberEdit& e)
{
    return e.property("refuse").toBool() && e.styleSheet().contains(CouleursQuilmo::Invalide.name());
}

void Tape(NumberEdit& e, const QString& texte)
{
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Delete);
    QTest::keyClicks(&e, texte);
}

} // namespace

TEST(NumberEdit, TypedTextsAreMarkedByTheRuleAndReported)
{
    NumberEdit e(nullptr, NumberRule{true, NumberBound::None, 0});
    e.setText(QStringLiteral("20"));
    QSignalSpy edite(&e, &NumberEdit::numberEdited);
    Tape(e, "28.5");
    EXPECT_TRUE(Marque(e));
    EXPECT_TRUE(e.Refused());
    EXPECT_EQ(e.toolTip(), NumberVerdictText(NumberVerdict::NotInteger));
    EXPECT_EQ(edite.count(), 5) << "the delete and each of the four keys";
    Tape(e, "28");
    EXPECT_FALSE(Marque(e));
    EXPECT_FALSE(e.Refused());
    EXPECT_EQ(e.Reading().value, 28);
    EXPECT_FALSE(e.toolTip().isEmpty()) << "a whole-number field says so";
}

TEST(NumberEdit, CodeSettingTheTextIsNoEdit)
{
    NumberEdit e(nullptr, NumberRule{false, NumberBound::Positive, 2});
    QSignalSpy edite(&e, &NumberEdit::numberEdited);
    e.setText(QStringLiteral("6,00"));
    e.setText(QStringLiteral("abc"));
    EXPECT_EQ(edite.count(), 0);
    // What code shows is marked all the same: a stored 0 m room is seen for what it is.
    e.setText(QStringLiteral("0,00"));
    EXPECT_TRUE(Marque(e));
    EXPECT_EQ(e.Reason(), NumberVerdictText(NumberVerdict::NotPositive));
    e.setText(QStringLiteral("6,00"));
    EXPECT_FALSE(Marque(e));
    EXPECT_TRUE(e.toolTip().isEmpty());
}

TEST(NumberEdit, APageRefusalHoldsUntilTheTextChanges)
{
    NumberEdit e(nullptr, NumberRule{false, NumberBound::NonNegative, 2});
    Tape(e, "5,5");
    ASSERT_FALSE(e.Refused());
    e.SetRefusal(QStringLiteral("no comfort zone"));
    EXPECT_TRUE(Marque(e));
    EXPECT_EQ(e.toolTip(), "no comfort zone");
    QTest::keyClick(&e, Qt::Key_Backspace);
    EXPECT_FALSE(e.Refused()) << "the page judges the new text";
    EXPECT_FALSE(Marque(e));
    e.SetRefusal(QStringLiteral("no comfort zone"));
    e.SetRefusal(QString());
    EXPECT_FALSE(Marque(e));
}

TEST(NumberEdit, ReasonsComeFromTheTranslationTables)
{
    const QString avant = MessagesTraduits::lb_nombreentierattendu;
    MessagesTraduits::lb_nombreentierattendu = QStringLiteral("Nombre entier attendu");
    EXPECT_EQ(NumberVerdictText(NumberVerdict::NotInteger), "Nombre entier attendu");
    MessagesTraduits::lb_nombreentierattendu = avant;
    for (NumberVerdict v : {NumberVerdict::Unreadable, NumberVerdict::ThousandsSeparator, NumberVerdict::NotInteger,
                            NumberVerdict::NotPositive, NumberVerdict::Negative})
        EXPECT_FALSE(NumberVerdictText(v).isEmpty());
    EXPECT_TRUE(NumberVerdictText(NumberVerdict::Accepted).isEmpty());
}

// Beyond its range a field names the range, in its own unit, with the tables' words.
TEST(NumberEdit, ARangeIsNamedInTheFieldsUnitWithTheTablesWords)
{
    using namespace MessagesTraduits;
    const QString avant[] = {lb_nombreentre, lb_nombrenulouentre, lb_nombrepositifauplus};
    lb_nombreentre = QStringLiteral("entre %s et %s");
    lb_nombrenulouentre = QStringLiteral("0 ou entre %s et %s");
    lb_nombrepositifauplus = QStringLiteral("plus de 0 et au plus %s");
    const struct
    {
        NumberRule regle;
        const char* tape;
        const char* raison;
    } cas[] = {
        {{true, NumberBound::None, 0, -58.0, 212.0, false, QStringLiteral("°F")}, "213", "entre -58 °F et 212 °F"},
        {{true, NumberBound::None, 0, 0.0, 120.0, false, QStringLiteral("dB(A)")}, "-40", "entre 0 dB(A) et 120 dB(A)"},
        {{false, NumberBound::None, 3, 0.164, 9.842, true, QStringLiteral("ft/s")}, "-0,2", "0 ou entre 0,164 ft/s et 9,842 ft/s"},
        {{false, NumberBound::Positive, 2, std::nullopt, 328.08, false, QStringLiteral("ft")}, "0", "plus de 0 et au plus 328,08 ft"},
        {{false, NumberBound::Positive, 2, std::nullopt, 328.08, false, QStringLiteral("ft")}, "330", "plus de 0 et au plus 328,08 ft"},
        {{false, NumberBound::NonNegative, 0, std::nullopt, 1000000.0, false, QStringLiteral("m³/h")}, "-1", "entre 0 m³/h et 1000000 m³/h"},
    };
    for (const auto& c : cas) {
        NumberEdit e(nullptr, c.regle);
        e.setText(QStringLiteral("1"));
        Tape(e, QString::fromUtf8(c.tape));
        EXPECT_TRUE(Marque(e)) << c.tape;
        EXPECT_EQ(e.toolTip(), QString::fromUtf8(c.raison)) << c.tape;
    }
    lb_nombreentre = avant[0];
    lb_nombrenulouentre = avant[1];
    lb_nombrepositifauplus = avant[2];
}

// Left with an accepted text, the field shows the value its page stored, which may be coarser than
// typed; a refused text, by the rule or by the page, stays as typed.
TEST(NumberEdit, LeftFieldShowsTheStoredValueUnlessRefused)
{
    struct Cas
    {
        const char* tape;
        const char* stocke; // what the page holds after the keys, as it shows it
        bool refusPage;
        const char* montre; // after Return
    };
    const Cas cas[] = {
        {"150", "151", false, "151"},   // a whole °C typed in °F
        {"151", "151", false, "151"},
        {"-58", "-58", false, "-58"},
        {"28.5", "28", false, "28.5"},  // not a whole number: refused, nothing stored
        {"abc", "20", false, "abc"},
        {"30", "20", true, "30"},       // refused by the page
        {"12", "", false, "12"},        // a field stored as typed
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.tape);
        NumberEdit e(nullptr, NumberRule{true, NumberBound::None, 0});
        e.setText(QStringLiteral("20"));
        const QString stocke = QString::fromUtf8(c.stocke);
        e.SetTexteStocke([&] { return stocke; });
        QSignalSpy edite(&e, &NumberEdit::numberEdited);
        Tape(e, QString::fromUtf8(c.tape));
        if (c.refusPage)
            e.SetRefusal(QStringLiteral("no"));
        const int cles = edite.count();
        QTest::keyClick(&e, Qt::Key_Return);
        EXPECT_EQ(e.text(), QString::fromUtf8(c.montre));
        EXPECT_EQ(edite.count(), cles) << "showing the stored value is no edit";
        EXPECT_EQ(e.Refused(), QString::fromUtf8(c.montre) != stocke && !stocke.isEmpty());
    }
}
