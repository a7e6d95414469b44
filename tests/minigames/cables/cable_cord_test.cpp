// The cable's cord without a widget: the clamps, both constraint layouts, the step's guards,
// end placement and strip edges, coincident particles, and the strip fill's build and update.
#include <gtest/gtest.h>

#include "minigames/cables/cable_cord.h"
#include "support/gfx_doubles.h"

#include <cmath>
#include <utility>

namespace Velto::Test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Constraints hold pointers to their particles, so subtracting the address of the first particle
// turns them into indices. The result holds plain ints, so it may be taken from a temporary cord
// that is gone by the time the pairs are compared.
Pairs PairsOf(const CCableCord& cord) {
    Pairs pairs;
    const SCordParticle* base = cord.GetParticles().data();
    for (const SCordConstraint& c : cord.GetConstraints())
        pairs.emplace_back(static_cast<int>(c.first - base), static_cast<int>(c.second - base));
    return pairs;
}

TEST(CableCordTest, SettingsAreClampedIntoTheirRanges) {
    struct Case {
        int count, iterations, levels;
        float force, width, length;
        int wantCount, wantIterations, wantLevels;
        float wantForce, wantWidth, wantSpacing;
    };
    // Each row pairs raw settings with what the cord must keep. Row one: a count of 2 rises to 4
    // and a length of 0 to 0.01, so the spacing is 0.01 over three gaps. The last row shows that
    // NaN falls to the lower bound of force, width and length instead of spreading into the
    // particles.
    const Case cases[] = {
        {2, 0, 0, 0.0f, -1.0f, 0.0f, 4, 3, 1, 2.0f, 0.0f, 0.01f / 3.0f},
        {1000, 60, 7, 3000.0f, 20000.0f, 20000.0f, 500, 50, 4, 2500.0f, 10000.0f, 10000.0f / 499.0f},
        {50, 5, -3, 20.0f, 10.0f, 100.0f, 50, 5, 1, 20.0f, 10.0f, 100.0f / 49.0f},
        {10, 3, 2, NAN, NAN, NAN, 10, 3, 2, 2.0f, 0.0f, 0.01f / 9.0f},
    };
    for (const Case& c : cases) {
        const CCableCord cord({10.0f, 20.0f}, c.length, c.width, c.count, c.iterations, c.levels, c.force, false);
        EXPECT_EQ(cord.GetParticleCount(), c.wantCount);
        EXPECT_EQ(cord.GetParticles().size(), static_cast<std::size_t>(c.wantCount));
        EXPECT_EQ(cord.GetIterations(), c.wantIterations);
        EXPECT_EQ(cord.GetLevels(), c.wantLevels);
        EXPECT_EQ(cord.GetForce(), c.wantForce);
        EXPECT_EQ(cord.GetWidth(), c.wantWidth);
        EXPECT_NEAR(cord.GetParticles()[1].position.x - 10.0f, c.wantSpacing, 1e-4f);
        // The expected value multiplies by the reciprocal of the mass, 3, rather than dividing by
        // 3, because the comparison is exact and the two can round differently.
        EXPECT_EQ(cord.GetParticles()[1].acceleration.y, c.wantForce * (1.0f / 3.0f));
        EXPECT_EQ(cord.GetParticles()[1].mass, 3.0f);
        EXPECT_TRUE(cord.GetParticles().front().pinned && cord.GetParticles().back().pinned);
        EXPECT_FALSE(cord.GetParticles()[1].pinned);
    }
}

TEST(CableCordTest, TheOldLayoutReachesFarthestFirstAndTheNewOneStiffensByLevel) {
    // Five particles get reaches 4, 2 and 1 in that order, and each reach runs along the whole
    // chain before the next begins. The order of the list is compared as well as its contents.
    EXPECT_EQ(PairsOf(CCableCord({}, 100.0f, 1.0f, 5, 3, 4, 20.0f, false)),
              (Pairs{{0, 4}, {0, 2}, {1, 3}, {2, 4}, {0, 1}, {1, 2}, {2, 3}, {3, 4}}));
    EXPECT_EQ(PairsOf(CCableCord({}, 100.0f, 1.0f, 4, 3, 2, 20.0f, false)), (Pairs{{0, 2}, {1, 3}, {0, 1}, {1, 2}, {2, 3}}));
    const CCableCord twelve({}, 110.0f, 1.0f, 12, 3, 4, 20.0f, false);
    // Twelve particles over 110 leave 11 gaps of 10, so a rest length of 60 identifies a first
    // constraint that spans six gaps.
    EXPECT_EQ(twelve.GetConstraints().front().restLength, 60.0f) << "reach 6 at spacing 10";

    const CCableCord level1({}, 100.0f, 1.0f, 6, 3, 1, 20.0f, true);
    const Pairs pairs = PairsOf(level1);
    // Six particles have five neighbouring pairs, and the new layout lists each pair twice, hence
    // ten.
    EXPECT_EQ(pairs.size(), 10u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::make_pair(i, i + 1)), 2) << i;
    const CCableCord level3({}, 100.0f, 1.0f, 8, 3, 3, 20.0f, true);
    std::vector<float> stiffness;
    // Only changes of stiffness are recorded, so a level whose constraints were mixed with
    // another's would add extra entries and fail the comparison.
    for (const SCordConstraint& c : level3.GetConstraints())
        if (stiffness.empty() || stiffness.back() != c.stiffness)
            stiffness.push_back(c.stiffness);
    EXPECT_EQ(stiffness, (std::vector<float>{1.0f, 1.0f / 3.0f, 1.0f / 9.0f}));
    // Level 2 from particle 0: (0, 2); from particle 1: (0, 3), (0, 1), (1, 3).
    const Pairs deep = PairsOf(CCableCord({}, 100.0f, 1.0f, 8, 3, 2, 20.0f, true));
    // Level 1 on eight particles fills the first 14 entries, seven neighbouring pairs twice each,
    // so level 2 starts at index 14.
    const Pairs levelTwo(deep.begin() + 14, deep.begin() + 18);
    EXPECT_EQ(levelTwo, (Pairs{{0, 2}, {0, 3}, {0, 1}, {1, 3}}));
}

TEST(CableCordTest, AStepPlacesTheEndsExactlyAndLaysTheEdgesHalfTheWidthAside) {
    CCableCord cord({0.0f, 0.0f}, 90.0f, 8.0f, 10, 5, 2, 20.0f, false);
    const std::vector<SCordParticle> before = cord.GetParticles();
    for (float dt : {0.0f, -1.0f, NAN}) {
        // The ends passed here differ from where the cord lies, so a step that was not refused
        // would show in the positions. The edges staying at zero shows that they were not laid
        // either.
        cord.Step({50.0f, 50.0f}, 300.0f, 80.0f, dt);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(cord.GetParticles()[i].position.x, before[i].position.x);
            EXPECT_EQ(cord.GetParticles()[i].edgeA.x, 0.0f);
        }
    }
    // Taut and horizontal: a step with the ends where they lie keeps the chain straight.
    CCableCord straight({0.0f, 100.0f}, 90.0f, 8.0f, 10, 5, 1, 2.0f, false);
    // The tiny time step keeps the pull of the force far below the tolerance, so the chain stays
    // level and the edges must lie straight above and below it, half of the width 8 on each side.
    straight.Step({0.0f, 100.0f}, 90.0f, 100.0f, 1e-6f);
    for (const SCordParticle& p : straight.GetParticles()) {
        EXPECT_NEAR(p.edgeA.y, p.position.y - 4.0f, 1e-3f) << "edge A above";
        EXPECT_NEAR(p.edgeB.y, p.position.y + 4.0f, 1e-3f);
        EXPECT_NEAR(p.edgeA.x, p.position.x, 1e-3f);
    }
    for (int step = 0; step < 30; ++step) {
        cord.Step({5.0f, 7.0f}, 80.0f, 30.0f, 1.0f / 60.0f);
        // Exact equality holds because the ends are placed on the given points, not drawn towards
        // them by the constraints.
        EXPECT_EQ(cord.GetParticles().front().position.x, 5.0f);
        EXPECT_EQ(cord.GetParticles().front().position.y, 7.0f);
        EXPECT_EQ(cord.GetParticles().back().position.x, 80.0f);
        EXPECT_EQ(cord.GetParticles().back().position.y, 30.0f);
    }
    EXPECT_GT(cord.GetParticles()[5].position.y, 7.0f) << "the middle sags below both ends";
}

TEST(CableCordTest, NewPhysicsStepsAFixedTimeAndCoincidentParticlesStayFinite) {
    CCableCord slow({}, 30.0f, 2.0f, 4, 3, 1, 30.0f, true);
    CCableCord fast({}, 30.0f, 2.0f, 4, 3, 1, 30.0f, true);
    slow.Step({}, 30.0f, 0.0f, 0.001f);
    fast.Step({}, 30.0f, 0.0f, 5.0f);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ(slow.GetParticles()[i].position.y, fast.GetParticles()[i].position.y) << i;
    // Without this check two cords that never moved would also pass the comparison above.
    EXPECT_GT(slow.GetParticles()[1].position.y, 0.0f);

    // Both ends on one spot and no room: every particle falls onto the same point.
    CCableCord knot({}, 0.0f, 6.0f, 6, 10, 3, 2.0f, false);
    for (int step = 0; step < 50; ++step)
        knot.Step({}, 0.0f, 0.0f, 1.0f / 60.0f);
    for (const SCordParticle& p : knot.GetParticles()) {
        EXPECT_TRUE(std::isfinite(p.position.x) && std::isfinite(p.position.y));
        EXPECT_TRUE(std::isfinite(p.edgeA.x) && std::isfinite(p.edgeB.y));
    }
}

TEST(CableCordTest, TheFirstFillBuildsTheStripAndLaterFillsRewriteItInPlace) {
    CCableCord cord({0.0f, 0.0f}, 60.0f, 4.0f, 4, 3, 1, 20.0f, false);
    cord.Step({0.0f, 0.0f}, 60.0f, 0.0f, 1.0f / 60.0f);
    auto strip = std::make_shared<RecordingGfxObject>("custom");
    cord.FillStrip(strip);
    EXPECT_EQ(strip->builds, 1);
    EXPECT_EQ(strip->shapeType, 1);
    ASSERT_EQ(strip->positions.size(), 8u);
    ASSERT_EQ(strip->texCoords.size(), 8u);
    // Particle i owns vertices 2i on edge A and 2i + 1 on edge B. The texture runs from 0 to 1
    // along the cord, in steps of a third here, and from 0 to 1 across it.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(strip->positions[2 * i].y, cord.GetParticles()[i].edgeA.y);
        EXPECT_EQ(strip->positions[2 * i + 1].y, cord.GetParticles()[i].edgeB.y);
        EXPECT_FLOAT_EQ(strip->texCoords[2 * i].x, static_cast<float>(i) / 3.0f);
        EXPECT_EQ(strip->texCoords[2 * i].y, 0.0f);
        EXPECT_EQ(strip->texCoords[2 * i + 1].y, 1.0f);
    }
    // Each of the three gaps adds two triangles, (2i+1, 2i, 2i+2) and (2i+1, 2i+2, 2i+3). For i =
    // 1 that is 3, 2, 4 and 3, 4, 5.
    EXPECT_EQ(strip->indices,
              (std::vector<std::uint16_t>{1, 0, 2, 1, 2, 3, 3, 2, 4, 3, 4, 5, 5, 4, 6, 5, 6, 7}));
    cord.Step({0.0f, 0.0f}, 50.0f, 10.0f, 1.0f / 60.0f);
    cord.FillStrip(strip);
    EXPECT_EQ(strip->builds, 1) << "no second build";
    EXPECT_EQ(strip->shapeUpdates, 1);
    EXPECT_EQ(strip->outOfMode, 0);
    EXPECT_EQ(strip->positions.size(), 8u);
    EXPECT_EQ(strip->positions[7].y, cord.GetParticles()[3].edgeB.y);
    // A null strip must be accepted quietly; reaching the end of the test is the check.
    cord.FillStrip(nullptr);
}

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// The catenary through two points D apart with arc length L: y = a cosh(x / a), with a from
// L = 2 a sinh(D / 2a), found by bisection; the sag is a (cosh(D / 2a) - 1).
double CatenarySag(double gap, double length) {
    double low = 1e-3;
    double high = 1e6;
    for (int i = 0; i < 200; ++i) {
        const double a = 0.5 * (low + high);
        // The arc length shrinks as a grows, so a curve that is too long means a is too small. The
        // length must exceed the gap, or no a fits and the search runs to its upper bound.
        if (2.0 * a * std::sinh(gap / (2.0 * a)) > length)
            low = a;
        else
            high = a;
    }
    const double a = 0.5 * (low + high);
    return a * (std::cosh(gap / (2.0 * a)) - 1.0);
}

double MidSagError(int iterations) {
    CCableCord cord({0.0f, 0.0f}, 300.0f, 4.0f, 50, iterations, 1, 20.0f, false);
    for (int step = 0; step < 4000; ++step)
        cord.Step({0.0f, 0.0f}, 200.0f, 0.0f, 1.0f / 60.0f);
    const auto& p = cord.GetParticles();
    // Fifty particles have no middle one, so the lowest point is taken as the mean of the two
    // around the centre.
    const double sag = 0.5 * (p[24].position.y + p[25].position.y);
    return std::abs(sag - CatenarySag(200.0, 300.0)) / CatenarySag(200.0, 300.0);
}

TEST(CableCordTest, AHangingChainAtRestFollowsTheCatenaryAndMorePassesBringItCloser) {
    CCableCord cord({0.0f, 0.0f}, 300.0f, 4.0f, 50, 50, 1, 20.0f, false);
    for (int step = 0; step < 4000; ++step)
        cord.Step({0.0f, 0.0f}, 200.0f, 0.0f, 1.0f / 60.0f);
    const auto& p = cord.GetParticles();
    // Particle i mirrors particle 49 - i about x = 100: equal heights, and x values that add up to
    // the gap of 200.
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_NEAR(p[i].position.y, p[p.size() - 1 - i].position.y, 0.05f) << "symmetric at " << i;
        EXPECT_NEAR(p[i].position.x + p[p.size() - 1 - i].position.x, 200.0f, 0.05f) << i;
    }
    // The pass counts 50, 20 and 5 all lie inside the clamp range of 3 to 50, so each cord runs
    // with the count it was given and the errors can be ranked.
    const double e50 = MidSagError(50);
    EXPECT_LT(e50, 0.02) << "sag " << CatenarySag(200.0, 300.0);
    const double e20 = MidSagError(20);
    const double e5 = MidSagError(5);
    EXPECT_LT(e50, e20);
    EXPECT_LT(e20, e5);
}

} // namespace
} // namespace Velto::Test
