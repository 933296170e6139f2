/*
 * Holds NearestWhole and RoundHalfAwayFromZero against std::nearbyint and std::llround, which
 * serve as the reference. One check runs both comparisons on a value; it is fed a table of edge
 * values with their neighbours, then random values from a fixed seed.
 */
#include "base/whole_numbers.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace purs {
namespace {

// Unlike ==, this tells -0.0 from 0.0: NearestWhole(-0.3) must give -0.0. Not-a-number may differ
// in its bits, so the check accepts it separately.
bool SameBits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

const double Inf = std::numeric_limits<double>::infinity();
const double Cases[] = {0.0,
                        -0.0,
                        0.3,
                        -0.3,
                        0.5,
                        -0.5,
                        1.5,
                        -1.5,
                        2.5,
                        -2.5,
                        0.49999999999999994,
                        -0.49999999999999994,
                        0.5000000000000001,
                        32766.5,
                        32767.5,
                        -32768.5,
                        123456.785,
                        4503599627370495.5,
                        -4503599627370495.5,
                        4503599627370496.0,
                        9007199254740993.0,
                        9e15,
                        -9e15,
                        9223372036854774784.0,
                        9223372036854775808.0,
                        -9223372036854775808.0,
                        1e300,
                        -1e300,
                        Inf,
                        -Inf,
                        std::numeric_limits<double>::denorm_min(),
                        std::numeric_limits<double>::quiet_NaN()};

TEST(WholeNumbers, AgreeWithTheMathsLibraryOnEdgesAndRandomValues) {
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> cents(-1e10, 1e10);
    std::uniform_int_distribution<long long> halves(-40000000, 40000000);
    auto check = [](double v) {
        const double nearest = NearestWhole(v);
        EXPECT_TRUE(SameBits(nearest, std::nearbyint(v)) || (std::isnan(nearest) && std::isnan(v)))
            << v;
        EXPECT_EQ(RoundHalfAwayFromZero(v), std::llround(v)) << v;
    };
    for (double v : Cases) {
        check(v);
        // The neighbours catch a limit that is off by one step: just below 0.5 must give 0, while
        // 0.5 itself gives 0 to even but 1 away from zero.
        check(std::nextafter(v, Inf));
        check(std::nextafter(v, -Inf));
    }
    for (int i = 0; i < 200000; ++i) {
        check(cents(random));
        // Dividing by two is exact here, so every odd number lands on a halfway value: 5 gives
        // 2.5, which becomes 2 to even and 3 away from zero.
        check(static_cast<double>(halves(random)) / 2.0);  // every kind of halfway value
        check(static_cast<double>(static_cast<float>(cents(random) / 1e4)) * 1e6);
    }
}

}  // namespace
}  // namespace purs
