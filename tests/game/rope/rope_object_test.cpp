// The rope object: its cord (clamps, particles, links in their order, the damped step, the
// strip's triangles and its in-place rewrite, settling that stays finite, coincident
// particles), the object around it (the strip's owner and space, the frame update, drags and
// grabs with their drops and fly-backs, the cursor, the gestures it offers), its hint hook
// made once even across a binary save and load, the hints, the editor-only rebuild and
// marker, and its registration.
#include "game/rope/rope_object.h"

#include "core/device_type_info_interface.h"
#include "core/porting_manager_interface.h"
#include "game/rope/rope_hint_hook.h"
#include "game/rope/rope_object_cord.h"
#include "game/rope/rope_particle.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/object_2d_flight.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_system.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Pairs = std::vector<std::pair<int, int>>;

// Links hold pointers into the cord's particle vector, so subtracting the first element's address
// gives the index. This works for links and particles of the same cord, as the vector is one block
// of memory.
Pairs LinkPairs(const CRopeObjectCord& cord) {
    const SRopeParticle* first = cord.GetParticles().data();
    Pairs pairs;
    for (const SRopeLink& link : cord.GetLinks())
        pairs.emplace_back(static_cast<int>(link.a - first), static_cast<int>(link.b - first));
    return pairs;
}

// The strip's edge points are checked along with the positions, since they are computed separately
// and go to the vertices: a rope can have finite positions and still be undrawable.
bool AllFinite(const CRopeObjectCord& cord) {
    for (const SRopeParticle& p : cord.GetParticles()) {
        for (const float v : {p.position.x, p.position.y, p.previous.x, p.previous.y, p.edgeA.x, p.edgeA.y, p.edgeB.x,
                              p.edgeB.y})
            if (!std::isfinite(v))
                return false;
    }
    return true;
}

// 15 particles make 14 gaps of 500 / 14, about 35.71, so the last one lies at x = 600. Gravity
// (30, 20) over mass 3 gives the acceleration (10, 6.67).
TEST(RopeObjectCordTest, DefaultsLieOnALineToTheRightWithGravityOverMass) {
    const CRopeObjectCord cord({100.0f, 50.0f}, 500.0f, 20.0f, 15, 8, 1, 30.0f, 20.0f);
    ASSERT_EQ(cord.GetParticles().size(), 15u);
    EXPECT_EQ(cord.GetCount(), 15);
    EXPECT_EQ(cord.GetPasses(), 8);
    EXPECT_EQ(cord.GetReach(), 1);
    for (std::size_t j = 0; j < 15; ++j) {
        const SRopeParticle& p = cord.GetParticles()[j];
        EXPECT_FLOAT_EQ(p.position.x, 100.0f + static_cast<float>(j) * (500.0f / 14.0f)) << j;
        EXPECT_EQ(p.position.y, 50.0f);
        // Equal current and previous positions mean no starting speed, as the step takes its speed
        // from their difference.
        EXPECT_EQ(p.previous.x, p.position.x);
        EXPECT_EQ(p.previous.y, p.position.y);
        EXPECT_EQ(p.mass, 3.0f);
        EXPECT_FLOAT_EQ(p.acceleration.x, 10.0f);
        EXPECT_FLOAT_EQ(p.acceleration.y, 20.0f / 3.0f);
        EXPECT_EQ(p.pinned, j == 0 || j == 14) << j;
    }
    ASSERT_EQ(cord.GetLinks().size(), 14u);
    for (const SRopeLink& link : cord.GetLinks())
        EXPECT_NEAR(link.rest, 500.0f / 14.0f, 1e-4f);
}

// The ranges shown by the table are 4 to 500 joints, 3 to 50 passes, reach 1 to 4, width 0 to
// 10000 and length 0.01 to 10000. A value outside is moved to the nearer end.
TEST(RopeObjectCordTest, OutOfRangeSettingsAreClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float length, width;
        std::int32_t count, passes, reach;
        std::size_t particles;
        std::int32_t wantPasses, wantReach;
        float wantWidth, wantLength;
        const char* label;
    };
    const Case cases[] = {
        {500, 20, 2, 8, 1, 4, 8, 1, 20, 500, "2 joints build 4"},
        {500, 20, 1000, 8, 1, 500, 8, 1, 20, 500, "1000 joints build 500"},
        {500, 20, -7, 1, 0, 4, 3, 1, 20, 500, "negative count, too few passes, reach 0"},
        {500, 20, 15, 99, 9, 15, 50, 4, 20, 500, "too many passes, reach above 4"},
        {0.0f, -5, 15, 8, 1, 15, 8, 1, 0, 0.01f, "length and width below their ranges"},
        {20000, 20000, 15, 8, 1, 15, 8, 1, 10000, 10000, "length and width above their ranges"},
        {nan, 20, 15, 8, 1, 15, 8, 1, 20, 0.01f, "a NaN length takes the shortest rope"},
        {500, nan, 15, 8, 1, 15, 8, 1, 0, 500, "a NaN width draws nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CRopeObjectCord cord({0, 0}, c.length, c.width, c.count, c.passes, c.reach, 3, 6);
        ASSERT_EQ(cord.GetParticles().size(), c.particles);
        EXPECT_EQ(cord.GetCount(), static_cast<std::int32_t>(c.particles));
        EXPECT_EQ(cord.GetPasses(), c.wantPasses);
        EXPECT_EQ(cord.GetReach(), c.wantReach);
        EXPECT_EQ(cord.GetWidth(), c.wantWidth);
        // The tolerance grows with the length, because the same test covers ropes from 0.01 to
        // 10000 and float error grows with the value.
        EXPECT_NEAR(cord.GetParticles().back().position.x, c.wantLength, c.wantLength * 1e-5f);
        EXPECT_EQ(cord.GetGravity().y, 6.0f) << "gravity unchanged";
    }
}

// Reach 4 links particles 6, 4, 2 and 1 apart, reach 2 those 2 and 1 apart. The pairs are compared
// as a sequence, so the order of the links is part of what is checked.
TEST(RopeObjectCordTest, LinksComeLongestFirstThenEachShorterReach) {
    const CRopeObjectCord cord({0, 0}, 90.0f, 10.0f, 10, 8, 4, 0, 0);
    // With ten particles the spans give 4, 6, 8 and 9 links. The gaps are 90 / 9 = 10 wide, so a
    // link of span 6 rests at 60 and one of span 1 at 10.
    Pairs expected = {{0, 6}, {1, 7}, {2, 8}, {3, 9}};
    for (int j = 0; j <= 5; ++j)
        expected.emplace_back(j, j + 4);
    for (int j = 0; j <= 7; ++j)
        expected.emplace_back(j, j + 2);
    for (int j = 0; j <= 8; ++j)
        expected.emplace_back(j, j + 1);
    EXPECT_EQ(LinkPairs(cord), expected);
    EXPECT_FLOAT_EQ(cord.GetLinks().front().rest, 60.0f);
    EXPECT_FLOAT_EQ(cord.GetLinks().back().rest, 10.0f);

    const CRopeObjectCord two({0, 0}, 30.0f, 10.0f, 4, 8, 2, 0, 0);
    EXPECT_EQ(LinkPairs(two), (Pairs{{0, 2}, {1, 3}, {0, 1}, {1, 2}, {2, 3}}));
}

// The new position is position + 0.8 * (position - previous) + acceleration * dt. For x that is 10
// + 0.8 * 10 + 1 * 0.5 = 18.5, for y 4 + 0.8 * 2 - 2 * 0.5 = 4.6. The time step enters once, not
// squared.
TEST(RopeObjectCordTest, TheParticleStepIsDampedVerletWithAccelerationTimesDt) {
    // The damping is 0.8 rounded to float and held as a double, hence the odd digits in an exact
    // comparison.
    EXPECT_EQ(SRopeParticle::kDamping, 0.800000011920929);
    SRopeParticle p;
    p.position = {10.0f, 4.0f};
    p.previous = {0.0f, 2.0f};
    p.acceleration = {1.0f, -2.0f};
    p.Step(0.5f);
    EXPECT_EQ(p.previous.x, 10.0f);
    EXPECT_EQ(p.previous.y, 4.0f);
    EXPECT_FLOAT_EQ(p.position.x, 10.0f + 8.0f + 0.5f);
    EXPECT_FLOAT_EQ(p.position.y, 4.0f + 1.6f - 1.0f);
    SRopeParticle pinned = p;
    pinned.pinned = true;
    // A pinned particle skips the whole step; its previous position stays as well, so it gathers
    // no speed while it is held.
    pinned.Step(0.5f);
    EXPECT_EQ(pinned.position.x, p.position.x);
    EXPECT_EQ(pinned.previous.x, p.previous.x);
}

TEST(RopeObjectCordTest, AStepPinsBothEndsAndSkipsBadTimeSteps) {
    CRopeObjectCord cord({0, 0}, 300.0f, 20.0f, 4, 8, 1, 0, 30);
    // A copy, because Step changes the cord's own particles.
    const std::vector<SRopeParticle> before = cord.GetParticles();
    // A zero, negative or NaN time step must leave the rope as it was. NaN needs care here: a
    // guard written as dt <= 0 is false for it.
    for (const float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // The ends asked for differ from the present ones, so pinning them before the time step is
        // checked would show up as a moved first or last particle.
        cord.Step({5, 5}, 200.0f, 40.0f, dt);
        for (std::size_t i = 0; i < before.size(); ++i) {
            EXPECT_EQ(cord.GetParticles()[i].position.x, before[i].position.x) << "dt " << dt;
            EXPECT_EQ(cord.GetParticles()[i].position.y, before[i].position.y) << "dt " << dt;
        }
    }
    cord.Step({5, 5}, 200.0f, 40.0f, 0.5f);
    EXPECT_EQ(cord.GetParticles().front().position.x, 5.0f);
    EXPECT_EQ(cord.GetParticles().back().position.x, 200.0f);
    EXPECT_EQ(cord.GetParticles().back().position.y, 40.0f);
    // The rope is 300 long and its ends are 200 apart, so it has slack to hang. A hundred steps
    // let it settle; y grows in the direction of gravity.
    for (int i = 0; i < 100; ++i)
        cord.Step({0, 0}, 200.0f, 0.0f, 0.5f);
    EXPECT_GT(cord.GetParticles()[1].position.y, 10.0f) << "the middle sags under gravity";
    EXPECT_GT(cord.GetParticles()[2].position.y, 10.0f);

    // A straight rope without gravity: the edges lie half the width above and below.
    CRopeObjectCord flat({0, 0}, 300.0f, 20.0f, 4, 8, 1, 0, 0);
    // The edges are worked out during a step, so one is needed even though nothing moves. Width 20
    // puts edgeA at y = 10 and edgeB at y = -10.
    flat.Step({0, 0}, 300.0f, 0.0f, 0.5f);
    for (const SRopeParticle& p : flat.GetParticles()) {
        EXPECT_NEAR(p.edgeA.y, 10.0f, 1e-4f);
        EXPECT_NEAR(p.edgeB.y, -10.0f, 1e-4f);
        EXPECT_NEAR(p.edgeA.x, p.position.x, 1e-4f);
    }
}

// The second argument of BuildStrip chooses the path: true creates vertices and indices, false
// rewrites the positions of the vertices already there.
TEST(RopeObjectCordTest, TheStripIsBuiltOnceThenRewrittenInPlace) {
    CRopeObjectCord cord({0, 0}, 300.0f, 20.0f, 4, 8, 1, 0, 30);
    cord.Step({0, 0}, 300.0f, 0.0f, 0.5f);
    RecordingGfxObject strip("custom");
    cord.BuildStrip(strip, true);
    EXPECT_EQ(strip.shapeType, kGfxShapeTriangles);
    // Two vertices for each of the four particles, one on either edge.
    ASSERT_EQ(strip.positions.size(), 8u);
    ASSERT_EQ(strip.texCoords.size(), 8u);
    std::vector<std::uint16_t> triangles;
    // Each of the three gaps is a quad of two triangles that share the diagonal from v + 1 to v +
    // 2. For the first gap the indices are 1, 0, 2 and 1, 2, 3.
    for (std::uint16_t i = 0; i < 3; ++i) {
        const std::uint16_t v = 2 * i;
        triangles.insert(triangles.end(), {std::uint16_t(v + 1), v, std::uint16_t(v + 2), std::uint16_t(v + 1),
                                           std::uint16_t(v + 2), std::uint16_t(v + 3)});
    }
    EXPECT_EQ(strip.indices, triangles);
    // Even vertices lie on edgeB with texture y 0, odd ones on edgeA with texture y 1. Along the
    // rope the texture x runs 0, 1/3, 2/3, 1, so the image is stretched once over the whole
    // length.
    for (std::size_t i = 0; i < 4; ++i) {
        const SRopeParticle& p = cord.GetParticles()[i];
        EXPECT_EQ(strip.positions[2 * i].x, p.edgeB.x);
        EXPECT_EQ(strip.positions[2 * i].y, p.edgeB.y);
        EXPECT_EQ(strip.positions[2 * i + 1].y, p.edgeA.y);
        EXPECT_FLOAT_EQ(strip.texCoords[2 * i].x, static_cast<float>(i) / 3.0f);
        EXPECT_EQ(strip.texCoords[2 * i].y, 0.0f);
        EXPECT_EQ(strip.texCoords[2 * i + 1].y, 1.0f);
    }

    cord.Step({0, 0}, 250.0f, 50.0f, 0.5f);
    cord.BuildStrip(strip, false);
    EXPECT_EQ(strip.builds, 1);
    EXPECT_EQ(strip.shapeUpdates, 1);
    EXPECT_EQ(strip.outOfMode, 0) << "an update writes the existing vertices only";
    EXPECT_EQ(strip.positions.size(), 8u);
    // The triangles depend on the number of particles alone, so moving the rope must not touch
    // them.
    EXPECT_EQ(strip.indices, triangles);
    // Vertex 7 is the edgeA point of the last particle, which the second step has moved; it shows
    // that the rewrite reaches the end of the strip.
    EXPECT_EQ(strip.positions[7].y, cord.GetParticles()[3].edgeA.y);
}

TEST(RopeObjectCordTest, SettlingLeavesEveryPositionFinite) {
    struct Case {
        vec2 start;
        vec2 end;
        std::int32_t count, passes, reach;
        const char* label;
    };
    // Rows with both ends on one point press particles together, where a distance can become zero
    // and a division by it would give NaN. Such a value would spread along the links, so one bad
    // pair would spoil the rope.
    const Case cases[] = {
        {{0, 0}, {400, 100}, 15, 8, 1, "defaults"},
        {{120, 80}, {120, 80}, 15, 8, 1, "anchor on the end point"},
        {{0, 0}, {0, 0}, 500, 50, 4, "maximum settings, both ends together"},
        {{0, 0}, {3000, -2000}, 500, 50, 4, "maximum settings stretched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CRopeObjectCord cord(c.start, 500.0f, 20.0f, c.count, c.passes, c.reach, 30, 20);
        for (int i = 0; i < 100; ++i)
            cord.Step(c.start, c.end.x, c.end.y, 0.5f);
        EXPECT_TRUE(AllFinite(cord));
    }
}

// Relax divides the length error among the two ends along the line between them. That line has no
// direction when the points coincide, so the link has to leave them alone.
TEST(RopeObjectCordTest, ALinkBetweenCoincidentParticlesSkipsItsCorrection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        vec2 a, b;
        const char* label;
    };
    const Case cases[] = {
        {{5, 5}, {5, 5}, "the same point"},
        {{5, 5}, {5.0f, 5.0000001f}, "closer than the epsilon"},
        {{5, 5}, {nan, 5}, "a NaN distance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SRopeParticle a;
        SRopeParticle b;
        a.position = c.a;
        b.position = c.b;
        const SRopeLink link{&a, &b, 10.0f};
        link.Relax();
        // The first particle is the one checked, since in the NaN row the second is not finite to
        // begin with.
        EXPECT_EQ(a.position.x, 5.0f);
        EXPECT_EQ(a.position.y, 5.0f);
    }
    // A link that can correct does: both free ends move half the error each.
    SRopeParticle a;
    SRopeParticle b;
    b.position = {20.0f, 0.0f};
    // The distance is 20 and the rest length 10, so the error is 10: a moves from 0 to 5 and b
    // from 20 to 15, which leaves them exactly 10 apart.
    SRopeLink{&a, &b, 10.0f}.Relax();
    EXPECT_FLOAT_EQ(a.position.x, 5.0f);
    EXPECT_FLOAT_EQ(b.position.x, 15.0f);
}

// Answers the engine's porting questions with neutral values. The offset is the member the rope
// tests set, to see it reach a drag.
class FixedPorting final : public IPortingManager {
public:
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeById(std::int32_t) override { return nullptr; }
    std::shared_ptr<IDeviceTypeInfo> FindDeviceTypeByName(const char*) override { return nullptr; }
    std::int32_t SelectGroupIndex(const std::vector<const char*>&) override { return -1; }
    DeviceTypeList GetDeviceTypes() override { return {}; }
    void SetStoredText(const std::string& text) override { stored_ = text; }
    const std::string& GetStoredText() override { return stored_; }
    vec2 GetDragOffset() override { return offset; }
    bool IsSceneZoomEnabled() override { return false; }
    std::string GetDictionaries() override { return {}; }
    void SetGroupNames(const std::vector<std::string>&) override {}
    void ClearStoredFlag() override {}
    bool GetStoredFlag() override { return false; }

    vec2 offset{};

private:
    std::string stored_;
};

// Each test runs once in a play hierarchy and once in an editor one, and asks IsEditor where the
// two must differ.
class RopeObjectTest : public GameKitByKind {
protected:
    void SetUp() override {
        GameKitByKind::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        // The base takes its objects down first, while the recording renderer is still installed;
        // the installation goes last, in the reverse order of SetUp.
        GameKitByKind::TearDown();
        installed_.reset();
    }

    // A tap at (100, 100), a bucket target and the hose end 80 x 40 at (400, 300).
    std::shared_ptr<CRopeObject> MakeHose(bool withAnchor = true, const std::string& suffix = "") {
        // The suffix keeps the names apart when one test makes several hoses in the same
        // hierarchy. Each call also replaces the tap and bucket members, so they belong to the
        // latest hose.
        tap = Make<CPanel>("Tap" + suffix);
        bucket = Make<CPanel>("Bucket" + suffix);
        auto hose = Make<CRopeObject>("Hose" + suffix);
        if (!tap || !bucket || !hose)
            return nullptr;
        tap->SetPosition({100.0f, 100.0f});
        bucket->SetPosition({600.0f, 500.0f});
        hose->SetPosition({400.0f, 300.0f});
        hose->SetWidth(80.0f);
        hose->SetHeight(40.0f);
        hose->ropeTexture = "hose.png";
        if (withAnchor)
            hose->SetStartWidget(tap);
        hose->SetTarget(bucket);
        // The editor builds a rope at the first property change; a loaded rope has none yet.
        hose->DestroyStrip();
        // Positions, sizes, texture and anchor have to be in place by now: loading builds the
        // strip from them and takes (400, 300) as the rest position the end later returns to.
        hose->OnLoaded();
        return hose;
    }
    // The result is a plain pointer that the hose's strip keeps alive. It is null when there is no
    // strip, as dynamic_cast passes null through.
    static RecordingGfxObject* Strip(const CRopeObject& hose) {
        return dynamic_cast<RecordingGfxObject*>(hose.GetStrip().get());
    }
    static SGrabGestureEventInfo Grab(const vec2& at, std::shared_ptr<CHierarchyObject> under = nullptr) {
        SGrabGestureEventInfo info;
        info.kind = kGestureGrab;
        info.position = at;
        info.dropTarget = std::move(under);
        return info;
    }
    static SDragGestureEventInfo Drag(const vec2& at, std::shared_ptr<CHierarchyObject> under = nullptr) {
        SDragGestureEventInfo info;
        info.kind = kGestureDrag;
        info.position = at;
        info.dropTarget = std::move(under);
        return info;
    }
    // Long enough for any flight of the rope.
    void FinishFlights() { RunFrames(40); }

    // Created with the fixture and not in SetUp, so it exists when the installation is made from
    // it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CPanel> tap;
    std::shared_ptr<CPanel> bucket;

private:
    std::unique_ptr<RendererInstallation> installed_;
};


TEST_P(RopeObjectTest, LoadBuildsTheStripOnTheAnchorAndSettlesBetweenTheEnds) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    ASSERT_TRUE(hose->GetCord());
    EXPECT_EQ(hose->GetCord()->GetCount(), 15);
    EXPECT_TRUE(hose->IsInAnchorSpace());
    EXPECT_TRUE(hose->IsStripBuilt());
    EXPECT_EQ(hose->GetAnchor(), tap);
    // The strip is drawn as part of the anchor, so it has to be among the anchor's graphics
    // objects and its points are in the anchor's space.
    const auto& owned = tap->GetGfxObjects();
    EXPECT_NE(std::find(owned.begin(), owned.end(), std::dynamic_pointer_cast<IGfxObject2D>(hose->GetStrip())),
              owned.end())
        << "the anchor owns the strip";
    const RecordingGfxObject* strip = Strip(*hose);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->builds, 1);
    // 15 particles give 30 vertices, and the 14 gaps between them take six indices each.
    EXPECT_EQ(strip->positions.size(), 30u);
    EXPECT_EQ(strip->indices.size(), 14u * 6u);
    EXPECT_EQ(strip->imageName, "hose.png");
    EXPECT_EQ(hose->GetRestPosition().x, 400.0f);
    // The ends in the anchor's space, measured from its corner.
    const vec2 start = tap->WorldToLocal(tap->GetPositionAbsolute(), true);
    const vec2 end = tap->WorldToLocal(hose->GetPositionAbsolute(), true);
    const auto& particles = hose->GetCord()->GetParticles();
    EXPECT_FLOAT_EQ(particles.front().position.x, start.x);
    EXPECT_FLOAT_EQ(particles.back().position.x, end.x);
    EXPECT_FLOAT_EQ(particles.back().position.y, end.y);
    EXPECT_TRUE(AllFinite(*hose->GetCord()));

    // Each frame writes the vertices in place.
    RunFrames(3);
    EXPECT_EQ(strip->builds, 1);
    // One rewrite for each of the three frames, with the single build from loading still the only
    // one.
    EXPECT_EQ(strip->shapeUpdates, 3);
    EXPECT_EQ(strip->outOfMode, 0);
}

TEST_P(RopeObjectTest, WithoutAnAnchorTheObjectOwnsTheStripFromTheWorldOrigin) {
    auto hose = MakeHose(false);
    ASSERT_TRUE(hose);
    EXPECT_FALSE(hose->IsInAnchorSpace());
    const auto& owned = hose->GetGfxObjects();
    EXPECT_NE(std::find(owned.begin(), owned.end(), std::dynamic_pointer_cast<IGfxObject2D>(hose->GetStrip())),
              owned.end());
    // With no start widget the rope begins where the world origin falls in the hose's own space,
    // as the hose itself now owns the strip.
    const vec2 origin = hose->WorldToLocal({0.0f, 0.0f}, false);
    EXPECT_FLOAT_EQ(hose->GetCord()->GetParticles().front().position.x, origin.x);
    EXPECT_FLOAT_EQ(hose->GetCord()->GetParticles().front().position.y, origin.y);
}

// A drop on the target attaches for both gestures. Off the target a drag flies home from any
// distance, while a grab with button 0 flies home from nearby and otherwise stays in hand where it
// was put. Button 1 sends a grab home even from far away.
TEST_P(RopeObjectTest, GrabsAndDragsAttachStayOrFlyBack) {
    enum class Gesture { Drag, Grab, RightGrab };
    enum class Outcome { Attached, StaysPut, FliesBack };
    struct Case {
        Gesture gesture;
        vec2 to;
        bool onTarget;
        Outcome outcome;
        const char* label;
    };
    // Half the 80 x 40 diagonal is about 44.7.
    const Case cases[] = {
        {Gesture::Grab, {700, 600}, false, Outcome::StaysPut, "a far grab stays where it was dropped"},
        {Gesture::Grab, {420, 310}, false, Outcome::FliesBack, "a near grab flies back"},
        {Gesture::RightGrab, {700, 600}, false, Outcome::FliesBack, "mode 1 sends it home"},
        {Gesture::Grab, {600, 500}, true, Outcome::Attached, "a grab dropped on the target"},
        {Gesture::Drag, {700, 600}, false, Outcome::FliesBack, "a far drag off target flies back"},
        {Gesture::Drag, {410, 300}, false, Outcome::FliesBack, "a near drag off target flies back"},
        {Gesture::Drag, {600, 500}, true, Outcome::Attached, "a drag dropped on the target"},
    };
    // The near grab ends at (420, 310), about 22.4 from home and inside the limit of 44.7. The far
    // one at (700, 600) is about 424 away.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The address difference is the row's index, which gives each hose a name of its own.
        auto hose = MakeHose(true, " " + std::to_string(&c - cases));
        ASSERT_TRUE(hose);
        LogEvent(hose, "OnRopeAttached");
        // Throws away what was logged while the hose was made, so a later entry must come from the
        // gesture.
        TakeLog();
        RecordingGfxObject* strip = Strip(*hose);
        const std::shared_ptr<CHierarchyObject> under = c.onTarget ? bucket : nullptr;
        bool handled = false;
        if (c.gesture == Gesture::Drag) {
            SDragGestureEventInfo info = Drag({400, 300});
            hose->DragStart(info);
            // The start writes render group 7 into the gesture info and moves the strip itself to
            // 14. The strip's group is used below to tell whether the rope is still held.
            EXPECT_EQ(info.renderGroup, 7);
            EXPECT_EQ(strip->group, 14);
            info.position = c.to;
            hose->DragUpdate(info);
            // The drop target is filled in just before the end, because it is the end of the
            // gesture that decides on attaching.
            info.dropTarget = under;
            hose->DragEnd(info);
        } else {
            SGrabGestureEventInfo info = Grab({400, 300});
            info.button = c.gesture == Gesture::RightGrab ? 1 : 0;
            hose->GrabStart(info);
            EXPECT_EQ(info.renderGroup, 7);
            EXPECT_EQ(strip->group, 14);
            EXPECT_TRUE(hose->IsHovered());
            EXPECT_EQ(cursor->NameOnLayer(CRopeObject::kCursorLayer), "Use");
            info.position = c.to;
            hose->GrabUpdate(info);
            info.dropTarget = under;
            hose->GrabEnd(info);
            // A grab that stays put asks to go on by setting keepGrabbing. Drags have no such
            // answer, so handled stays false for them.
            handled = info.keepGrabbing;
        }
        // Checked before any frame runs, so even an end that is about to fly home is still at the
        // drop point.
        EXPECT_FLOAT_EQ(hose->GetPosition().x, c.to.x) << "the end follows the pointer";
        switch (c.outcome) {
        case Outcome::Attached:
            EXPECT_EQ(TakeLog(), GameKitLog{"OnRopeAttached"});
            EXPECT_FALSE(hose->IsFlightActive());
            EXPECT_EQ(strip->group, 7);
            break;
        case Outcome::StaysPut:
            EXPECT_TRUE(handled);
            EXPECT_FALSE(hose->IsFlightActive());
            // The strip is still in the group it has while held, as the grab has not finished.
            EXPECT_EQ(strip->group, 14);
            // Enough frames for a flight are run all the same, to show that none starts late.
            FinishFlights();
            EXPECT_EQ(hose->GetPosition().x, c.to.x);
            EXPECT_TRUE(TakeLog().empty());
            break;
        case Outcome::FliesBack:
            EXPECT_FALSE(handled);
            // A fatal check, because the next line uses the flight.
            ASSERT_TRUE(hose->IsFlightActive());
            EXPECT_FLOAT_EQ(hose->GetFlight()->GetTotalDuration(), 0.5f);
            EXPECT_EQ(strip->group, 7);
            FinishFlights();
            EXPECT_FLOAT_EQ(hose->GetPosition().x, 400.0f);
            EXPECT_FLOAT_EQ(hose->GetPosition().y, 300.0f);
            // Coming home is not an attachment, so the event must stay silent.
            EXPECT_TRUE(TakeLog().empty());
            break;
        }
        EXPECT_TRUE(AllFinite(*hose->GetCord()));
    }
}

// A cancel differs from a failed drop: the end is set back directly, with no flight and no frame
// needed, and the strip returns to group 7.
TEST_P(RopeObjectTest, ACancelPutsTheEndHomeAtOnceAndAStartStopsAFlight) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    for (const bool grab : {false, true}) {
        SCOPED_TRACE(grab ? "grab" : "drag");
        if (grab) {
            SGrabGestureEventInfo info = Grab({400, 300});
            hose->GrabStart(info);
            info.position = {650, 120};
            hose->GrabUpdate(info);
            hose->GrabCancel(info);
        } else {
            SDragGestureEventInfo info = Drag({400, 300});
            hose->DragStart(info);
            info.position = {650, 120};
            hose->DragUpdate(info);
            hose->DragCancel(info);
        }
        EXPECT_EQ(hose->GetPosition().x, 400.0f);
        EXPECT_EQ(hose->GetPosition().y, 300.0f);
        EXPECT_FALSE(hose->IsFlightActive());
        EXPECT_EQ(Strip(*hose)->group, 7);
    }
    // A new drag takes the device's drag offset and ends a flight under way at its end.
    auto porting = std::make_shared<FixedPorting>();
    porting->offset = {3.0f, -4.0f};
    // The rope gets the drag offset from the engine core's porting manager, so it is put there
    // before the next drag starts.
    core.porting = porting;
    SDragGestureEventInfo info = Drag({500, 300});
    hose->DragStart(info);
    info.position = {700, 600};
    hose->DragUpdate(info);
    // The end is the pointer plus the offset, 700 + 3 and 600 - 4. The drag began at x = 500 while
    // the hose was at 400, so the distance between pointer and hose at the start is not kept.
    EXPECT_FLOAT_EQ(hose->GetPosition().x, 703.0f);
    EXPECT_FLOAT_EQ(hose->GetPosition().y, 596.0f);
    hose->DragEnd(info);
    ASSERT_TRUE(hose->IsFlightActive());
    SDragGestureEventInfo again = Drag({500, 300});
    // No frame has run since the drop, so the flight is still at its beginning. Starting a drag
    // finishes it at its destination, which puts the end at 400 and not at 703 or the new
    // pointer's 500.
    hose->DragStart(again);
    EXPECT_FALSE(hose->IsFlightActive());
    EXPECT_EQ(hose->GetPosition().x, 400.0f) << "the flight completed at home";
    // DragStart writes the device's offset into the gesture info it is given.
    EXPECT_EQ(again.offset.x, 3.0f);
    core.porting.reset();
}

TEST_P(RopeObjectTest, GrabIsNotOfferedOnAMobilePlatform) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    std::set<std::int32_t> kinds;
    hose->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag, kGestureGrab}));
    core.platformIndex = kPlatformIOS;
    // Cleared because the hose is asked again with the same set, and a grab left over from the
    // first call would hide the difference.
    kinds.clear();
    hose->GetExpectedGestures(kinds);
    EXPECT_EQ(kinds, (std::set<std::int32_t>{kGestureDrag}));
    // Back to the index the engine core has outside this check.
    core.platformIndex = -1;
}

TEST_P(RopeObjectTest, TheCursorFollowsTheHover) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    hose->MouseEnter(nullptr, {400, 300});
    EXPECT_EQ(cursor->NameOnLayer(5), "Use");
    hose->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(5), "");
    // NameOnLayer gives an empty text for a missing layer, so the count is what proves that the
    // layer is gone and not just blank.
    EXPECT_EQ(cursor->layers.count(5), 0u) << "the empty name removes the layer";
    // With no cursor type set, hovering must not create a layer with an empty name.
    hose->cursorType.clear();
    hose->MouseEnter(nullptr, {400, 300});
    EXPECT_EQ(cursor->layers.count(5), 0u);
}

TEST_P(RopeObjectTest, VisibilityReachesTheStrip) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    hose->SetVisible(false);
    EXPECT_FALSE(Strip(*hose)->visible);
    hose->SetVisible(true);
    EXPECT_TRUE(Strip(*hose)->visible);
}

TEST_P(RopeObjectTest, TheHookIsMadeOnceAndOnlyOutsideTheEditor) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    // Counts children that have both the name and the class of the hook, so another object called
    // "HintHook" would not be counted.
    const auto countHooks = [](const CHierarchyObject& object) {
        int n = 0;
        for (const CHierarchyObject* child : object.GetChildren())
            n += child->GetName() == "HintHook" && DynamicCast<CRopeHintHook>(child->GetSelf()) ? 1 : 0;
        return n;
    };
    if (IsEditor()) {
        EXPECT_FALSE(hose->GetHintHook());
        EXPECT_EQ(countHooks(*hose), 0);
        return;
    }
    ASSERT_TRUE(hose->GetHintHook());
    EXPECT_EQ(hose->GetHintHook()->GetTarget(), hose);
    // Loading a second time stands for a rope whose hook already exists: it must be found among
    // the children and used again.
    hose->OnLoaded();
    EXPECT_EQ(countHooks(*hose), 1) << "a second load finds the hook";

    // The raw save covers the whole tree from the root, hook included. In the copy the hook is
    // therefore present before the rope's own loading looks for one.
    CMemoryStreamWriter binary;
    hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
    const auto copy = CreateHierarchy(false, false);
    copy->SetOwner(owner);
    CMemoryStreamReader reader(binary.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    const auto loaded = DynamicCast<CRopeObject>(copy->FindObjectByPath("Hose"));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(countHooks(*loaded), 1) << "the saved hook, and no new one";
    ASSERT_TRUE(loaded->GetHintHook());
    // The reference has to point at the rope in the copy, not at the one it was saved from.
    EXPECT_EQ(loaded->GetHintHook()->GetTarget(), loaded);
    // OnLoaded is not called by hand for the copy, so the cord shows that LoadRaw brings the rope
    // to its loaded state.
    EXPECT_TRUE(loaded->GetCord());
    EXPECT_EQ(loaded->GetStartWidget()->GetName(), "Tap");
    copy->Clear();
}

// A hint needs the setting on, a target that is visible and takes input, and a rope that takes
// input itself. Each row breaks one of these conditions.
TEST_P(RopeObjectTest, HintsFollowTheObjectAndItsTarget) {
    RecordingHintService hints(log);
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    struct Case {
        const char* label;
        std::function<void()> change;
        bool hasHint;
    };
    const Case cases[] = {
        {"target there, visible and taking input", [] {}, true},
        {"\"Hint\" off", [&] { hose->hintEnabled = false; }, false},
        {"no target", [&] { hose->SetTarget(nullptr); }, false},
        {"target hidden", [&] { bucket->SetVisible(false); }, false},
        {"target takes no input", [&] { bucket->SetNoInput(true); }, false},
        {"rope takes no input", [&] { hose->SetNoInput(true); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // All conditions are restored before each row makes its change, so a row fails for its own
        // reason and not because of the one before.
        hose->hintEnabled = true;
        hose->SetTarget(bucket);
        bucket->SetVisible(true);
        bucket->SetNoInput(false);
        hose->SetNoInput(false);
        c.change();
        EXPECT_EQ(hose->HasHint(), c.hasHint);
    }
    hose->SetNoInput(false);
    hose->SetTarget(bucket);
    TakeLog();
    EXPECT_TRUE(hose->ShowHint());
    // ShowHint is less strict than HasHint: without a target it still succeeds and shows the
    // rope's own point alone, one instead of two.
    hose->SetTarget(nullptr);
    EXPECT_TRUE(hose->ShowHint());
    EXPECT_EQ(TakeLog(), (GameKitLog{"hint at 2 points", "hint at 1 points"}));

    hose->SetTarget(bucket);
    LogEvent(hose, "OnRopeAttached");
    // Completing raises the same event as a drop on the target and turns input off. That makes the
    // rope inactive, so a second call returns false and the event is not raised twice.
    EXPECT_TRUE(hose->Complete());
    EXPECT_EQ(TakeLog(), GameKitLog{"OnRopeAttached"});
    EXPECT_FALSE(hose->IsInputEnabled());
    EXPECT_FALSE(hose->Complete()) << "no longer active";
    EXPECT_TRUE(TakeLog().empty());
    RunFrames(2);
    EXPECT_TRUE(AllFinite(*hose->GetCord())) << "the rope keeps simulating";
}

TEST_P(RopeObjectTest, TheHookAnswersThroughAnActiveTarget) {
    RecordingHintService hints(log);
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    // Made by hand and without a target, unlike the hook a rope creates for itself.
    auto hook = Make<CRopeHintHook>("Loose hook");
    ASSERT_TRUE(hook);
    // With no target the hook reports its own name and path, so callers have something to show,
    // while the hint calls all answer false.
    EXPECT_EQ(hook->GetTargetName(), "Loose hook");
    EXPECT_EQ(hook->GetTargetPath(), hook->GetFullPath());
    EXPECT_FALSE(hook->HasHint());
    EXPECT_FALSE(hook->ShowHint());
    EXPECT_FALSE(hook->Complete());

    hook->SetTarget(hose);
    EXPECT_EQ(hook->GetTargetName(), "Hose");
    EXPECT_EQ(hook->GetTargetPath(), hose->GetFullPath());
    EXPECT_TRUE(hook->HasHint());
    TakeLog();
    EXPECT_TRUE(hook->ShowHint());
    EXPECT_EQ(TakeLog(), GameKitLog{"hint at 2 points"});
    // A target that takes no input counts as inactive, and the hook then answers as if it had
    // none.
    hose->SetNoInput(true);
    EXPECT_FALSE(hook->HasHint());
    EXPECT_FALSE(hook->ShowHint());
    EXPECT_FALSE(hook->Complete());
    hose->SetNoInput(false);
    LogEvent(hose, "OnRopeAttached");
    TakeLog();
    EXPECT_TRUE(hook->PerformHint()) << "auto-play attaches the rope";
    EXPECT_EQ(TakeLog(), GameKitLog{"OnRopeAttached"});
}

// A play hierarchy keeps the rope it built when loading, even though the properties change. In the
// editor each change makes a new cord and builds the strip again.
TEST_P(RopeObjectTest, GeometryChangesRebuildTheRopeOnlyInTheEditor) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    struct Case {
        const char* property;
        const char* text;
    };
    const Case cases[] = {{"Rope Width", "30"}, {"Rope Length", "250"}, {"Rope Joints Count", "9"},
                          {"Gravity Vector", "0 40"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Holding the old cord keeps its address in use, so a new cord cannot get the same one and
        // the comparison of pointers stays meaningful.
        const std::shared_ptr<CRopeObjectCord> before = hose->GetCord();
        const int builds = Strip(*hose)->builds;
        const std::shared_ptr<IProperty> property = hose->FindProperty(c.property, "");
        ASSERT_TRUE(property);
        ASSERT_TRUE(property->SetText(c.text));
        if (IsEditor()) {
            EXPECT_NE(hose->GetCord(), before) << "a new cord";
            EXPECT_EQ(Strip(*hose)->builds, builds + 1) << "the strip built anew";
            EXPECT_TRUE(hose->IsStripBuilt());
        } else {
            EXPECT_EQ(hose->GetCord(), before);
            EXPECT_EQ(Strip(*hose)->builds, builds);
        }
    }
    if (IsEditor()) {
        // Checked after the whole table, so the changes add up: the last rebuild still has the
        // width and the joint count of the earlier rows.
        EXPECT_EQ(hose->GetCord()->GetWidth(), 30.0f);
        EXPECT_EQ(hose->GetCord()->GetCount(), 9);
    }
    // A new texture goes to the strip in the editor only.
    hose->FindProperty("Rope Texture", "")->SetText("green.png");
    EXPECT_EQ(Strip(*hose)->imageName, IsEditor() ? "green.png" : "hose.png");
    // A new anchor moves the strip in the editor.
    auto other = Make<CPanel>("Other tap");
    ASSERT_TRUE(other);
    hose->SetStartWidget(other);
    const std::shared_ptr<CClassField> field = CRopeObject::StaticClassInfo()->FindField("Start Pos Widget");
    ASSERT_TRUE(field);
    // The setter is called directly and not through the property, so the notification for the
    // field is sent by hand.
    hose->OnNotification(field);
    // In play the anchor stays the tap it had at loading, although the start widget is now another
    // one.
    EXPECT_EQ(hose->GetAnchor(), IsEditor() ? std::shared_ptr<CWidget>(other) : std::shared_ptr<CWidget>(tap));
    // The strip is handed to the new anchor, whose list of graphics objects was empty before.
    EXPECT_EQ(other->GetGfxObjects().size(), IsEditor() ? 1u : 0u);
}

TEST_P(RopeObjectTest, TheEditorDrawsACrossOnThePivot) {
    auto hose = MakeHose();
    ASSERT_TRUE(hose);
    // Lines from earlier drawing are dropped, so the count below belongs to this one Render call.
    renderer->debugLines.clear();
    hose->Render();
    if (!IsEditor()) {
        EXPECT_TRUE(renderer->debugLines.empty());
        return;
    }
    ASSERT_EQ(renderer->debugLines.size(), 2u);
    const vec2 pivot = hose->GetPositionAbsolute();
    // The two lines are the diagonals of a cross that reaches 5 units from the pivot in each
    // direction, drawn in green. The pivot is taken as an absolute position, not one relative to
    // the parent.
    EXPECT_FLOAT_EQ(renderer->debugLines[0].from.x, pivot.x + 5.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[0].to.y, pivot.y - 5.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[1].from.x, pivot.x - 5.0f);
    EXPECT_FLOAT_EQ(renderer->debugLines[1].from.y, pivot.y + 5.0f);
    EXPECT_EQ(renderer->debugLines[0].colour.g, 1.0f);
    EXPECT_EQ(renderer->debugLines[0].colour.r, 0.0f);
}

// Runs the tests above for both kinds of hierarchy, with the kind as part of the test name.
INSTANTIATE_TEST_SUITE_P(Kinds, RopeObjectTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

class RopeObjectRegistrationTest : public GameKit {};

TEST_F(RopeObjectRegistrationTest, FieldsInOrderWithTheImageFilterAndCountedInstances) {
    EXPECT_STREQ(kImageFileFilter, "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                   "image formats (*.dds *.jpg *.jpeg *.png)");
    const std::shared_ptr<CClassTypeInfo> info = FindClass("CRopeObject");
    ASSERT_TRUE(info);
    EXPECT_EQ(info->GetBaseClass(), FindClass("CGameObject"));
    std::vector<std::string> own;
    // A class lists its inherited fields first, so its own are the last GetOwnFieldCount of them.
    // Their order is compared too.
    for (std::size_t i = info->GetFieldCount() - info->GetOwnFieldCount(); i < info->GetFieldCount(); ++i)
        own.push_back(info->GetField(i)->GetName());
    EXPECT_EQ(own, (std::vector<std::string>{"Start Pos Widget", "Target Widget", "Rope Length", "Rope Width",
                                             "Rope Joints Count", "Gravity Vector", "Update Time Multiplier",
                                             "Rope Texture", "Hint", "CursorType", "HintHook", "OnRopeAttached"}));
    EXPECT_EQ(info->FindField("Rope Texture")->GetSecondText(), kImageFileFilter);
    EXPECT_EQ(info->FindField("Start Pos Widget")->GetDescription(), "Widget defining position of hose start");
    EXPECT_EQ(info->FindField("Gravity Vector")->GetDescription(), "Force dragging all joints of hose.");
    // The image fields of the other game classes carry the same text.
    for (const auto& [className, field] : {std::pair<const char*, const char*>{"CCharcoalTarget", "Front Texture Name"}}) {
        const std::shared_ptr<CClassTypeInfo> other = FindClass(className);
        ASSERT_TRUE(other);
        EXPECT_EQ(other->FindField(field)->GetSecondText(), kImageFileFilter) << className;
    }
    const std::shared_ptr<CClassTypeInfo> hook = FindClass("CRopeHintHook");
    ASSERT_TRUE(hook);
    EXPECT_EQ(hook->GetBaseClass(), FindClass("CHintLogicObjectHook"));
    // The hook's own field comes after those of its base class, so it is found at the end.
    EXPECT_EQ(hook->GetField(hook->GetFieldCount() - 1)->GetName(), "Target");

    for (const auto& counted : {info, hook}) {
        // The counters are compared with their values from before, since other objects of the
        // class may have been made already.
        const std::int32_t live = counted->GetLiveCount();
        const std::int32_t created = counted->GetCreatedCount();
        std::shared_ptr<CRttiClass> object = counted->CreateInstance(KYVE_GUID{}, "Counted");
        ASSERT_TRUE(object);
        EXPECT_EQ(counted->GetLiveCount(), live + 1);
        // This pointer is the sole owner, so the object dies here: the live count falls back,
        // while the created count keeps the instance.
        object.reset();
        EXPECT_EQ(counted->GetLiveCount(), live);
        EXPECT_EQ(counted->GetCreatedCount(), created + 1);
    }
}

// The defaults straight from a new object.
TEST_F(RopeObjectRegistrationTest, ANewRopeHasTheDefaultsAndNoRopeYet) {
    auto hose = Make<CRopeObject>("Fresh");
    ASSERT_TRUE(hose);
    // Cord and strip come with loading or with a change in the editor, so an object fresh from its
    // class has neither. Code that uses them must be ready for null.
    EXPECT_FALSE(hose->GetCord());
    EXPECT_FALSE(hose->GetStrip());
    // These are the values the first cord test passes by hand: length 500, width 20, 15 joints, 8
    // passes, reach 1 and gravity (30, 20).
    EXPECT_EQ(hose->ropeLength, 500.0f);
    EXPECT_EQ(hose->ropeWidth, 20.0f);
    EXPECT_EQ(hose->jointCount, 15u);
    EXPECT_EQ(hose->relaxationPasses, 8);
    EXPECT_EQ(hose->linkReach, 1);
    EXPECT_EQ(hose->gravity.x, 30.0f);
    EXPECT_EQ(hose->gravity.y, 20.0f);
    EXPECT_EQ(hose->updateTimeMultiplier, 7.0f);
    EXPECT_TRUE(hose->hintEnabled);
    EXPECT_EQ(hose->cursorType, "Use");
    EXPECT_FALSE(hose->IsHovered());
}

} // namespace
} // namespace Velto::Test
