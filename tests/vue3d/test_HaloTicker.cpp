/*
 * Drives the ticker through a tag and frame count held by the caller: nine calls make one degree,
 * so 3240 calls give angles 1 to 360, then 1 again.
 */
#include "vue3d/HaloTicker.h"

#include <gtest/gtest.h>

TEST(HaloTicker, OneDegreeEveryNinthFrameAndAFullTurnIn3240Frames)
{
    int tag = 0;
    float frames = 0;
    int steps = 0;
    for (int f = 1; f <= 3240; ++f) {
        const auto angle = HaloTicker::Frame(tag, frames);
        EXPECT_EQ(angle.has_value(), f % 9 == 0) << f;
        if (angle) {
            ++steps;
            EXPECT_EQ(*angle, steps);
        }
    }
    EXPECT_EQ(tag, 360);
    for (int f = 0; f < 8; ++f)
        EXPECT_FALSE(HaloTicker::Frame(tag, frames));
    EXPECT_EQ(HaloTicker::Frame(tag, frames), 1);  // past 360 it starts again at 1
}
