#include "hierarchy/matrix4.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Velto {
namespace {

std::string BitsDiffer(const Matrix4& a, const Matrix4& b) {
    std::string report;
    for (int i = 0; i < 16; ++i)
        if (std::bit_cast<std::uint32_t>(a.m[i]) != std::bit_cast<std::uint32_t>(b.m[i]))
            report += " [" + std::to_string(i) + "] " + std::to_string(a.m[i]) + " vs " + std::to_string(b.m[i]);
    return report;
}

// The planar product against the whole one: local terms of every kind (signed zeros, tiny and
// huge values whose products vanish or overflow, infinities and NaNs), zeros of either sign in
// the local matrix's empty places, and finite parents of the same kinds of values.
TEST(Matrix4Test, ThePlanarProductHoldsTheBitsOfTheWholeProduct) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    const float least = std::numeric_limits<float>::min();
    const std::vector<float> finite = {0.0f,  -0.0f, 1.0f,   -1.0f,   tiny,   -tiny, least, 0.5f,
                                       12.25f, -7.5f, 1e-30f, -1e-30f, 3e38f, -3e38f, 1e30f, 0.70710677f};
    std::vector<float> terms = finite;
    terms.insert(terms.end(), {inf, -inf, nan});
    std::mt19937 random(283);
    const auto pick = [&](const std::vector<float>& values) {
        // Half from the table, half any finite bits.
        if (random() % 2 == 0)
            return values[random() % values.size()];
        float value;
        do
            value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
        while (!std::isfinite(value));
        return value;
    };
    const auto zero = [&] { return random() % 2 == 0 ? 0.0f : -0.0f; };
    for (int round = 0; round < 100000; ++round) {
        const float a00 = pick(terms), a01 = pick(terms), a10 = pick(terms), a11 = pick(terms);
        const float a30 = pick(terms), a31 = pick(terms);
        Matrix4 local;
        local.m[0] = a00;
        local.m[1] = a01;
        local.m[4] = a10;
        local.m[5] = a11;
        local.m[12] = a30;
        local.m[13] = a31;
        for (int index : {2, 3, 6, 7, 8, 9, 11, 14})
            local.m[index] = zero();
        ASSERT_TRUE(local.IsPlanar());
        Matrix4 parent;
        // Mostly planar parents as the 2D objects have, sometimes every entry set.
        const bool full = round % 4 == 0;
        for (int index = 0; index < 16; ++index) {
            const bool planarPlace = index == 0 || index == 1 || index == 4 || index == 5 || index == 12 || index == 13;
            if (full || planarPlace)
                parent.m[index] = pick(finite);
            else if (random() % 3 == 0)
                parent.m[index] = zero();
        }
        ASSERT_TRUE(parent.IsFinite());
        ASSERT_EQ(BitsDiffer(Matrix4::MultiplyPlanar(a00, a01, a10, a11, a30, a31, parent),
                             Matrix4::Multiply(local, parent)),
                  "")
            << "round " << round;
    }
    // A picture's size as a scale, as its draw forms it.
    for (float width : terms)
        for (float height : terms)
            for (int round = 0; round < 20; ++round) {
                Matrix4 parent;
                for (float& entry : parent.m)
                    entry = pick(finite);
                ASSERT_EQ(BitsDiffer(Matrix4::MultiplyPlanar(width, 0.0f, 0.0f, height, 0.0f, 0.0f, parent),
                                     Matrix4::Multiply(Matrix4::MakeScale(width, height, 1.0f), parent)),
                          "")
                    << width << " x " << height;
            }
}

TEST(Matrix4Test, TheFormChecksNameEachPlaceThatBreaksThem) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(Matrix4::Identity().IsPlanar());
    EXPECT_TRUE(Matrix4::Identity().IsFinite());
    for (int index = 0; index < 16; ++index) {
        SCOPED_TRACE(index);
        const bool free = index == 0 || index == 1 || index == 4 || index == 5 || index == 12 || index == 13;
        for (float value : {0.5f, -0.0f, inf, nan}) {
            Matrix4 matrix;
            matrix.m[index] = value;
            // A zero of either sign keeps a zero place zero; 1 and the free places take anything.
            const bool planar = free || ((index == 10 || index == 15) ? value == 1.0f : value == 0.0f);
            EXPECT_EQ(matrix.IsPlanar(), planar) << value;
            EXPECT_EQ(matrix.IsFinite(), std::isfinite(value)) << value;
        }
    }
}

} // namespace
} // namespace Velto
