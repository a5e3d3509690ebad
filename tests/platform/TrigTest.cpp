/*
 * Checks engine::Sin and engine::Cos against a short table of stored values, then against the C++
 * library on a dense sweep over both signs. The table needs no other sine to be right, while the
 * sweep reaches the arguments between its rows. An infinite or NaN argument must give NaN.
 */
#include "platform/core/Trig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

namespace {

struct Known {
    double x, sin, cos;
};

// Values to 16 digits; the large arguments are the ones a climb's ledges reach.
const Known kKnown[] = {
    {0.0, 0.0, 1.0},
    {std::numbers::pi / 6, 0.5, 0.86602540378443865},
    {-std::numbers::pi / 4, -0.70710678118654752, 0.70710678118654752},
    {1.0, 0.84147098480789651, 0.54030230586813972},
    {3.0, 0.14112000805986722, -0.98999249660044546},
    {-10.0, 0.54402111088936981, -0.83907152907645245},
    {1000.0, 0.8268795405320025, 0.5623790762907029},
    {12345.678, -0.7040813137533816, 0.7101193587160628},
};

TEST(Trig, MatchesKnownValues) {
    for (const Known& k : kKnown) {
        SCOPED_TRACE(k.x);
        EXPECT_NEAR(engine::Sin(k.x), k.sin, 2e-15);
        EXPECT_NEAR(engine::Cos(k.x), k.cos, 2e-15);
    }
}

TEST(Trig, FollowsTheLibraryAcrossQuadrantsAndNaNStaysNaN) {
    // About 10,800 samples; the wider bound leaves room for the library's own rounding.
    for (double x = -2000.0; x < 2000.0; x += 0.37) {
        ASSERT_NEAR(engine::Sin(x), std::sin(x), 4e-15) << x;
        ASSERT_NEAR(engine::Cos(x), std::cos(x), 4e-15) << x;
    }
    EXPECT_TRUE(std::isnan(engine::Sin(std::numeric_limits<double>::infinity())));
    EXPECT_TRUE(std::isnan(engine::Cos(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
