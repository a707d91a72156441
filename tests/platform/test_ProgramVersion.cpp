/*
 * Checks the version text cut to a given number of parts, using the four-part text as reference.
 */
#include "platform/ProgramVersion.h"

#include <gtest/gtest.h>

#include <QStringList>

TEST(GetVersionLogiciel, NumbersOfTheFileVersion)
{
    const QString four = GetVersionLogiciel(4);
    const QStringList parts = four.split('.');
    // Fatal on mismatch, since parts[0] and parts[1] are indexed below.
    ASSERT_EQ(parts.size(), 4);
    EXPECT_EQ(GetVersionLogiciel(2), parts[0] + "." + parts[1]);
    EXPECT_EQ(GetVersionLogiciel(1), parts[0]);
    EXPECT_EQ(GetVersionLogiciel(0), "");
    EXPECT_EQ(GetVersionLogiciel(-1), "");
    EXPECT_EQ(GetVersionLogiciel(9), four);
}
