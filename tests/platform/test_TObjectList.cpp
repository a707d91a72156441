/*
 * Checks that TObjectList owns its elements, by counting live Counted objects, and that day
 * numbers convert to QDateTime and back. The count separates removal that destroys (Delete) from
 * removal that hands the object over (Extract).
 */
#include "platform/TObjectList.h"
#include "platform/TDateTime.h"

#include <gtest/gtest.h>

namespace {
struct Counted
{
    explicit Counted(int v, int* alive) : value(v), alive(alive) { ++*alive; }
    ~Counted() { --*alive; }
    int value;
    int* alive;
};
} // namespace

TEST(TObjectList, OwnsDeletesExtractsAndChecksIndices)
{
    int alive = 0;
    {
        TObjectList<Counted> list;
        for (int i = 0; i < 4; ++i)
            list.Add(new Counted(i, &alive));
        EXPECT_EQ(alive, 4);
        list.Delete(1);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list[1]->value, 2);
        Counted* last = list.Last();
        // The values are now 0, 2, 3. Extract shortens the list but alive stays 3, because owned
        // holds the object until the block ends.
        auto owned = list.Extract(last);
        EXPECT_EQ(alive, 3);
        EXPECT_EQ(list.Count(), 2);
        EXPECT_EQ(list.IndexOf(last), -1);
        list.Move(0, 1);
        EXPECT_EQ(list[0]->value, 2);
        list.Sort([](const Counted& a, const Counted& b) { return a.value < b.value; });
        EXPECT_EQ(list[0]->value, 0);
        EXPECT_THROW(list.Items(2), std::out_of_range);
        EXPECT_THROW(list.Items(-1), std::out_of_range);
        EXPECT_THROW(list.Delete(5), std::out_of_range);
        int sum = 0;
        for (Counted* c : list)
            sum += c->value;
        EXPECT_EQ(sum, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(TDateTime, DaysSince1899WithTimeAsFraction)
{
    const QDateTime noon(QDate(2000, 1, 1), QTime(12, 0));
    EXPECT_DOUBLE_EQ(DateTimeFromQt(noon), 36526.5);
    EXPECT_EQ(DateTimeToQt(36526.5), noon);
    // Day 0 is 30 December 1899; noon on 1 January 2000 is 36526 whole days later plus half a day.
    EXPECT_EQ(DateTimeToQt(0.0), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_FALSE(DateTimeToQt(std::nan("")).isValid());
    const QDateTime t(QDate(2026, 12, 12), QTime(6, 23, 45, 120));
    EXPECT_EQ(DateTimeToQt(DateTimeFromQt(t)), t);
}
