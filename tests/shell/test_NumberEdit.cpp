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
