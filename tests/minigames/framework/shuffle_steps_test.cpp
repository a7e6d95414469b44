// The bound of stored shuffle counts, of the saturating conversion stored floats take to
// become cells and pixels, and of the wrap that brings a stored int onto a wheel.
#include "minigames/framework/shuffle_steps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/saturating_cast.h"

namespace Velto {
namespace {

// The expected steps follow the smallest of three limits: the stored count, 100 steps per piece,
// and 10000 in total. With 9 pieces 901 is cut to 900, and with 100 pieces or a million the total
// of 10000 decides. A negative count or a board without pieces gives 0.
TEST(ShuffleSteps, StoredCountsAreCutToWhatTheBoardCanUse) {
    struct Case {
        std::int64_t stored;
        std::size_t pieces;
        std::uint32_t steps;
    } const cases[] = {
        {40, 9, 40},          {900, 9, 900},     {901, 9, 900},          {200000, 8, 800},
        {2000000000, 9, 900}, {-5, 9, 0},        {0, 9, 0},              {7, 0, 0},
        {200000, 100, 10000}, {4294967295, 1000000, 10000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BoundShuffleSteps(c.stored, c.pieces), c.steps) << c.stored << " on " << c.pieces;
}

// The limits themselves are tried and the first values past them: 2147483648.0 is one above the
// int range and gives kMax, while -2147483648.0 still fits exactly. NaN has no nearest int and
// gives 0.
TEST(SaturatingFloatToInt, TruncatesTowardZeroAndSaturatesAtTheIntRange) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        double value;
        std::int32_t result;
    } const cases[] = {
        {0.0, 0},       {2.9, 2},       {-2.9, -2},     {34.5 + 0.5, 35},
        {3e30, kMax},   {-3e30, kMin},  {2147483647.0, kMax}, {2147483648.0, kMax},
        {-2147483648.0, kMin}, {-2147483649.0, kMin},
        {std::numeric_limits<double>::infinity(), kMax}, {-std::numeric_limits<double>::infinity(), kMin},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaturatingFloatToInt(c.value), c.result) << c.value;
    // A float argument beyond the int range saturates like the doubles in the table.
    EXPECT_EQ(SaturatingFloatToInt(3e34f), kMax);
}

// The result lies in 0 to count - 1 for negative values too, where the plain % of C++ would give a
// negative remainder: -6 on 5 is 4. The value is 64 bits wide, so kMin - kMax, -4294967295, can be
// passed whole and gives 105 on 360.
TEST(WrapIntoRange, CountsRoundFromAnyIntWithoutOverflow) {
    constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int64_t value;
        std::int32_t count;
        std::int32_t result;
    } const cases[] = {
        {0, 5, 0},     {4, 5, 4},       {5, 5, 0},     {-1, 5, 4},    {-5, 5, 0},  {-6, 5, 4},
        {kMax, 5, 2},  {kMin, 5, 2},    {kMax, 360, 127}, {kMin, 360, 232}, {kMin - kMax, 360, 105},
        {7, 1, 0},     {kMin, 1, 0},    {kMax, static_cast<std::int32_t>(kMax), 0},
        {kMin, static_cast<std::int32_t>(kMax), static_cast<std::int32_t>(kMax - 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WrapIntoRange(c.value, c.count), c.result) << c.value << " on " << c.count;
}

} // namespace
} // namespace Velto
