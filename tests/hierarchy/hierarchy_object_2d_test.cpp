/*
 * Checks 2D objects in a hierarchy: their world matrices, absolute positions and colours, hit
 * tests, intersections and the conversions between world, parent and local space. Setters mark
 * cached values and a later read makes them again, so many tests read everything once, change
 * something, then compare the next read with a result worked out afresh. Several comparisons are
 * made on the bits of the floats, because equality would hide a changed sign of zero and would
 * fail for equal NaNs. CCounting2D records the notifications and matrix updates that reach a class
 * overriding these hooks, and serves as the counterpart of the plain class. CSceneStandIn supplies
 * a matrix above the topmost 2D object.
 */
#include "hierarchy/hierarchy_object_2d.h"

#include "hierarchy_test_support.h"
#include "reflection/class_field.h"
#include "reflection/hit_data_stamp.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "support/scene_double.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Counts what reaches it.
class CCounting2D : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        notifications.push_back(field ? field->GetName() : "<none>");
        if (passOn)
            CHierarchyObject2D::OnNotification(field);
    }
    // Counts matrix updates; tests compare the count before and after a read to tell a rebuilt
    // matrix from a kept one.
    void OnTransformUpdated() override { ++matrixUpdates; }

    std::vector<std::string> notifications;
    int matrixUpdates = 0;
    // Off: the fields are heard here only, never handed to the base.
    bool passOn = true;
};

VELTO_RTTI_CLASS(CCounting2D, CHierarchyObject2D, "CCounting2D", 4);

constexpr float kPi = 3.14159265358979f;

::testing::AssertionResult Near(const vec2& actual, const vec2& expected, float tolerance = 1e-4f) {
    // A NaN in either value makes the comparison false, so Near fails for it rather than letting
    // it through.
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ") is not (" << expected.x
                                         << ", " << expected.y << ")";
}

// Exact comparison without a tolerance: +0 and -0 count as the same, and a NaN channel makes two
// colours differ.
bool Same(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

class Object2DTest : public HierarchyFixture {
protected:
    // The class is chosen by its registered name, and the cast gives null if Make returned nothing
    // or an object of another class.
    std::shared_ptr<CCounting2D> Make2D(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        return DynamicCast<CCounting2D>(Make(name, parent, "CCounting2D"));
    }
};

TEST_F(Object2DTest, TransformEdgeCases) {
    struct Case {
        const char* label;
        std::function<void()> check;
    };
    // The cases run one after another in the same hierarchy, so objects made by an earlier case
    // are still there. Top-level objects therefore carry different names, while Child can be used
    // again under each new parent.
    const Case cases[] = {
        {"identity defaults and strict bounds",
         [this] {
             const auto o = Make2D("Fresh");
             const Matrix4 w = o->GetWorldMatrix();
             for (int i = 0; i < 16; ++i)
                 EXPECT_EQ(w.m[i], Matrix4::Identity().m[i]) << i;
             EXPECT_TRUE(Near(o->GetPositionAbsolute(), {0, 0}));
             // White is the neutral colour: multiplying by it changes no channel.
             EXPECT_TRUE(Same(o->GetColorAbsolute(), {1, 1, 1, 1}));
             // A new object measures 100 by 100 with its pivot at the origin. The bounds are
             // strict, so both the corner (0, 0) and the corner (100, 100) are outside.
             EXPECT_TRUE(o->ContainsPoint({50, 50}));
             EXPECT_FALSE(o->ContainsPoint({0, 0}));
             EXPECT_FALSE(o->ContainsPoint({100, 100}));
             // The hit test tells more than ContainsPoint: the middle of the box gives 10, and the
             // point (100, 50) on the right edge gives a code of its own, 12.
             EXPECT_EQ(o->HitTestCode({50, 50}), 10);
             EXPECT_EQ(o->HitTestCode({100, 50}), 12);
         }},
        {"child on the parent's pivot",
         [this] {
             // Pivots first: setting one moves the position to keep the picture.
             const auto parent = Make2D("Parent");
             parent->SetPivot({5, 5});
             parent->SetPosition({10, 20});
             const auto child = Make2D("Child", parent);
             child->SetPivot({3, 4});
             child->SetPosition({0, 0});
             // A child's position is measured from its parent's pivot, not from the parent's
             // corner. At (0, 0) the child's pivot lies on the parent's, at (10, 20), and its
             // first corner is that point less its own pivot: (10 - 3, 20 - 4) = (7, 16).
             EXPECT_TRUE(Near(child->GetPositionAbsolute(), {10, 20}));
             EXPECT_TRUE(Near(child->GetWorldCorners()[0], {7, 16}));
         }},
        {"a quarter-turned parent",
         [this] {
             const auto parent = Make2D("Turned");
             parent->SetPosition({30, 40});
             parent->SetRotation(kPi / 2);
             const auto child = Make2D("Child", parent);
             child->SetPosition({10, 0});
             // A positive quarter turn takes x to y, so the child's offset (10, 0) becomes (0, 10)
             // and the sum is (30, 40 + 10).
             EXPECT_TRUE(Near(child->GetPositionAbsolute(), {30, 50}));
             EXPECT_NEAR(child->GetRotationAbsolute(), kPi / 2, 1e-6);
         }},
        {"pivot moved at scale 2 keeps the corners",
         [this] {
             const auto o = Make2D("Scaled");
             o->SetPosition({7, 9});
             o->SetScale({2, 2});
             const auto before = o->GetWorldCorners();
             o->SetPivot({50, 50});
             // The new pivot lies 50 local units from the old one on each axis, which scale 2
             // makes 100 in the parent's space: 7 + 100 = 107 and 9 + 100 = 109.
             EXPECT_TRUE(Near(o->GetPosition(), {107, 109}));
             const auto after = o->GetWorldCorners();
             for (int i = 0; i < 4; ++i)
                 EXPECT_TRUE(Near(after[i], before[i])) << i;
         }},
        {"pivot in center: width then pivot",
         [this] {
             const auto o = Make2D("Centred");
             o->SetPivot({50, 50});
             // Both values are read after SetPivot, which has already shifted the position; the
             // expectations below are relative to this state.
             const vec2 start = o->GetPosition();
             const vec2 corner = o->GetWorldCorners()[0];
             o->SetPivotInCenter(true);
             o->SetWidth(200);
             // With the centring on, a width of 200 puts the pivot at 200 / 2 = 100. The position
             // follows by the same 50 units, so the left corner stays where it was.
             EXPECT_TRUE(Near(o->GetPivot(), {100, 50}));
             EXPECT_TRUE(Near(o->GetPosition(), {start.x + 50, start.y}));
             EXPECT_TRUE(Near(o->GetWorldCorners()[0], corner));
             // With the centring on, a pivot set by hand does not stick but still shifts the
             // position. From (100, 50) to (0, 0) is a shift of (-100, -50), so x goes from
             // start.x + 50 to start.x - 50, while the pivot reads as the centre again.
             o->SetPivot({0, 0});
             EXPECT_TRUE(Near(o->GetPosition(), {start.x - 50, start.y - 50}));
             EXPECT_TRUE(Near(o->GetPivot(), {100, 50}));
         }},
        {"force color reaches the children",
         [this] {
             const auto parent = Make2D("Tinted");
             parent->SetColor({1, 0, 0, 0.5f});
             const auto child = Make2D("Child", parent);
             child->SetColor({0.5f, 1, 1, 1});
             EXPECT_TRUE(Same(child->GetColorAbsolute(), {0.5f, 1, 1, 1}));
             // The flag makes the parent's colour multiply into its children channel by channel:
             // (1, 0, 0, 0.5) times (0.5, 1, 1, 1) gives (0.5, 0, 0, 0.5). The parent's own
             // absolute colour is unaffected by its flag.
             parent->SetForceColor(true);
             EXPECT_TRUE(Same(child->GetColorAbsolute(), {0.5f, 0, 0, 0.5f}));
             EXPECT_TRUE(Same(parent->GetColorAbsolute(), {1, 0, 0, 0.5f}));
             // The child's absolute colour has just been read, so this also shows that an alpha
             // change on the parent reaches a value the child has already worked out.
             parent->SetAlpha(1.0f);
             EXPECT_TRUE(Same(child->GetColorAbsolute(), {0.5f, 0, 0, 1}));
         }},
        {"an unchanged setter posts and marks nothing",
         [this] {
             const auto o = Make2D("Still");
             o->SetPosition({4, 5});
             // Brings the matrix up to date first; otherwise the later read would rebuild it for
             // the position set above and the count would move without any further change.
             o->GetWorldMatrix();
             o->notifications.clear();
             const int updates = o->matrixUpdates;
             EXPECT_FALSE(o->SetPosition({4, 5}));
             EXPECT_FALSE(o->SetScale({1, 1}));
             EXPECT_FALSE(o->SetColor({1, 1, 1, 1}));
             o->SetForceColor(false);
             o->GetWorldMatrix();
             EXPECT_TRUE(o->notifications.empty());
             EXPECT_EQ(o->matrixUpdates, updates);
             // One changed component is enough: y goes from 5 to 6 and the field is posted once.
             EXPECT_TRUE(o->SetPosition({4, 6}));
             EXPECT_EQ(o->notifications, (std::vector<std::string>{"Position"}));
             // The update is counted once this read has asked for the matrix again.
             o->GetWorldMatrix();
             EXPECT_EQ(o->matrixUpdates, updates + 1);
         }},
        {"resize by the left and the right handle",
         [this] {
             const auto o = Make2D("Resized");
             // Handle 1 drags the left edge: 10 units to the left widen the box from 100 to 110,
             // and the position follows to -10 so that the right edge stays.
             o->ResizeByHandle({-10, 0}, 1);
             EXPECT_EQ(o->GetWidth(), 110.0f);
             EXPECT_TRUE(Near(o->GetPosition(), {-10, 0}));
             // Handle 5 drags the right edge, so the width grows to 120 and the position stays.
             o->ResizeByHandle({10, 0}, 5);
             EXPECT_EQ(o->GetWidth(), 120.0f);
             EXPECT_TRUE(Near(o->GetPosition(), {-10, 0}));
             // Dragging by -500 would take the height of 100 below zero; it stops at 0.
             o->ResizeByHandle({0, -500}, 3);
             EXPECT_EQ(o->GetHeight(), 0.0f);
             // A handle number of 8 leaves the width as it is.
             o->ResizeByHandle({5, 5}, 8);
             EXPECT_EQ(o->GetWidth(), 120.0f);
             // Scaling by a handle changes the scale and not the size: a drag of 120 on a width of
             // 120 doubles it, (120 + 120) / 120 = 2.
             o->ScaleByHandle({120, 0}, 5);
             EXPECT_TRUE(Near(o->GetScale(), {2, 1}));
         }},
        {"intersections",
         [this] {
             const auto wide = Make2D("Wide");
             wide->SetWidth(300);
             wide->SetHeight(20);
             wide->SetPosition({0, 40});
             const auto tall = Make2D("Tall");
             tall->SetWidth(20);
             tall->SetHeight(300);
             tall->SetPosition({140, -100});
             // The boxes form a cross: wide covers x 0 to 300 and y 40 to 60, tall covers x 140 to
             // 160 and y -100 to 200. No corner of one lies in the other, so a test of corners
             // alone would miss the meeting.
             EXPECT_TRUE(wide->Intersects(tall, false));
             EXPECT_FALSE(wide->Intersects(tall, true));
             const auto big = Make2D("Big");
             big->SetWidth(1000);
             big->SetHeight(1000);
             big->SetPosition({-500, -500});
             const auto small = Make2D("Small", nullptr);
             small->SetWidth(10);
             small->SetHeight(10);
             // Here no edges cross, because small lies inside big; containment has to count as
             // meeting in both directions.
             EXPECT_TRUE(big->Intersects(small, false));
             EXPECT_TRUE(big->Intersects(small, true));
             EXPECT_TRUE(small->Intersects(big, false));
             // The second argument asks whether the object passed in lies wholly inside the one
             // called, so swapping the two changes the answer.
             EXPECT_FALSE(small->Intersects(big, true));
             small->SetPosition({5000, 0});
             EXPECT_FALSE(big->Intersects(small, false));
             // A null object is answered with false.
             EXPECT_FALSE(big->Intersects(nullptr, false));
         }},
        {"sign of zeros and NaN",
         [] {
             EXPECT_EQ(SignOf(0.0f), 0.0f);
             // Both zeros and NaN give 0, and there is no tolerance around zero: 1e-30 already
             // counts as positive.
             EXPECT_EQ(SignOf(-0.0f), 0.0f);
             EXPECT_EQ(SignOf(std::numeric_limits<float>::quiet_NaN()), 0.0f);
             EXPECT_EQ(SignOf(-3.0f), -1.0f);
             EXPECT_EQ(SignOf(1e-30f), 1.0f);
         }},
        {"a zero scale makes every local point the origin",
         [this] {
             const auto o = Make2D("Flat");
             o->SetPivot({2, 3});
             o->SetScale({0, 1});
             // The zero scale makes the matrix singular, and the inverse of a singular matrix is
             // all zeros, so every point lands on (0, 0). Measured from the pivot (2, 3), that is
             // (-2, -3).
             EXPECT_TRUE(Near(o->WorldToLocal({40, 40}, true), {0, 0}));
             EXPECT_TRUE(Near(o->WorldToLocal({40, 40}, false), {-2, -3}));
             // The local point is (0, 0), which lies on the edge, and the strict bounds reject it.
             // A flat object therefore contains no point.
             EXPECT_FALSE(o->ContainsPoint({1, 1}));
         }},
        {"the scene's matrix above the topmost 2D object",
         [this] {
             const auto scene = std::static_pointer_cast<CSceneStandIn>(Make("Scene", nullptr, "CSceneStandIn"));
             // The matrix is set before the object is created, so the first values read already
             // include the scene's offset.
             scene->matrix = Matrix4::MakeTranslation({100.0f, 50.0f, 0.0f});
             const auto o = Make2D("InScene", scene);
             o->SetPosition({1, 2});
             EXPECT_TRUE(Near(o->GetPositionAbsolute(), {101, 52}));
             // The box starts at (101, 52), so (150, 100) is the local point (49, 48), inside 100
             // by 100. The point (50, 50) would be inside without the scene and is now to the
             // upper left of the box.
             EXPECT_TRUE(o->ContainsPoint({150, 100}));
             EXPECT_FALSE(o->ContainsPoint({50, 50}));
             const auto child = Make2D("Child", o);
             EXPECT_TRUE(Near(child->GetPositionAbsolute(), {101, 52}));
             const Matrix4 uncached = child->ComputeWorldMatrixUncached();
             // The uncached matrix stops at the topmost 2D object and leaves the scene out:
             // element 12, the x translation, is 1 from the parent and not 101. The scene's 100
             // has to be asked for separately.
             EXPECT_EQ(uncached.m[12], 1.0f);
             EXPECT_EQ(child->GetSceneMatrix().m[12], 100.0f);
         }},
        {"moving under another 2D parent refreshes the caches",
         [this] {
             const auto a = Make2D("A");
             const auto b = Make2D("B");
             b->SetPosition({500, 0});
             const auto moved = Make2D("Moved", a);
             // This read fills the caches under A, so a value left over from there would show
             // after the move.
             EXPECT_TRUE(Near(moved->GetPositionAbsolute(), {0, 0}));
             ASSERT_TRUE(hierarchy->MoveObject(moved, b));
             EXPECT_EQ(moved->GetParent2D(), b.get());
             EXPECT_TRUE(Near(moved->GetPositionAbsolute(), {500, 0}));
             // Keeping the absolute position rewrites the relative one.
             const auto c = Make2D("C");
             c->SetPosition({0, 100});
             c->SetRotation(kPi / 2);
             ASSERT_TRUE(moved->Reparent(c, true));
             EXPECT_TRUE(Near(moved->GetPositionAbsolute(), {500, 0}, 1e-3f));
             // The offset from C to the kept point is (500, 0) - (0, 100) = (500, -100). Taking
             // C's quarter turn off maps (x, y) to (y, -x), which gives (-100, -500).
             EXPECT_TRUE(Near(moved->GetPosition(), {-100, -500}, 1e-3f));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        c.check();
    }
}

TEST_F(Object2DTest, WorldAndLocalRoundTripForRandomTransforms) {
    // A fixed seed makes the engine give the same numbers on each run, so a failing round can be
    // repeated.
    std::mt19937 random(20261216);
    std::uniform_real_distribution<float> offset(-100.0f, 100.0f);
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    std::uniform_real_distribution<float> factor(0.5f, 2.0f);
    std::bernoulli_distribution flip(0.2);
    for (int round = 0; round < 200; ++round) {
        const auto parent = Make2D("P" + std::to_string(round));
        const auto child = Make2D("C", parent);
        for (const auto& o : {parent, child}) {
            // Adding 100 to an offset between -100 and 100 gives pivots from 0 to about 200, so
            // some lie outside the box.
            o->SetPivot({offset(random) + 100.0f, offset(random) + 100.0f});
            o->SetPosition({offset(random), offset(random)});
            o->SetRotation(angle(random));
            // Factors stay between 0.5 and 2 in size, which keeps every matrix invertible; without
            // that a round trip could not return the point. About one object in five is mirrored
            // in x.
            o->SetScale({factor(random) * (flip(random) ? -1.0f : 1.0f), factor(random)});
        }
        for (int point = 0; point < 5; ++point) {
            const vec2 p{offset(random) * 2.0f, offset(random) * 2.0f};
            // With keepOrigin, local points are measured from the object's own origin, otherwise
            // from its pivot. Both directions must be given the same choice.
            for (bool keepOrigin : {false, true}) {
                const vec2 back = child->LocalToWorld(child->WorldToLocal(p, keepOrigin), keepOrigin);
                EXPECT_TRUE(Near(back, p)) << round << " keep origin " << keepOrigin;
                const vec2 viaParent = child->ParentToWorld(child->WorldToParent(p, keepOrigin), keepOrigin);
                EXPECT_TRUE(Near(viaParent, p)) << round;
                // Through the parent's kept inverse, bit for bit the sums through a fresh one.
                const Matrix4 inverse = Matrix4::Inverse(parent->GetWorldMatrix());
                // The product with 0.0f is written out although it looks empty: adding it can turn
                // -0 into +0, and the comparison below is made on bits.
                vec2 fresh{p.x * inverse(0, 0) + p.y * inverse(1, 0) + 0.0f * inverse(2, 0) + inverse(3, 0),
                           p.x * inverse(0, 1) + p.y * inverse(1, 1) + 0.0f * inverse(2, 1) + inverse(3, 1)};
                if (!keepOrigin)
                    fresh = {fresh.x - parent->GetPivot().x, fresh.y - parent->GetPivot().y};
                const vec2 toParent = child->WorldToParent(p, keepOrigin);
                // Comparing the patterns tells -0 from +0, which comparing the floats would not.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(toParent.x), std::bit_cast<std::uint32_t>(fresh.x)) << round;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(toParent.y), std::bit_cast<std::uint32_t>(fresh.y)) << round;
            }
        }
        // The absolute position is where the object's own pivot ends up in the world, not where
        // its first corner is.
        const vec3 pivot = TransformPoint({child->GetPivot().x, child->GetPivot().y, 0}, child->GetWorldMatrix());
        EXPECT_TRUE(Near(child->GetPositionAbsolute(), {pivot.x, pivot.y}, 1e-3f)) << round;
    }
}

// A search tests one moving object against shapes taken once: each answer must be the one
// Intersects gives for the objects as they stand, for turned, flipped, flat and touching boxes,
// and a shape answers for where its object stood when it was taken.
TEST_F(Object2DTest, ATakenShapeAnswersAsIntersectsDoes) {
    std::mt19937 random(20261230);
    std::uniform_real_distribution<float> offset(-60.0f, 60.0f);
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    std::uniform_real_distribution<float> factor(0.25f, 2.0f);
    // The values 4 and 5 both fall to the default branch, so about a third of the draws give a
    // straight, unscaled box.
    std::uniform_int_distribution<int> kind(0, 5);
    const auto parent = Make2D("P");
    const auto mover = Make2D("Mover", parent);
    const auto other = Make2D("Other");
    int meetings = 0;
    int misses = 0;
    for (int round = 0; round < 400; ++round) {
        // Rotation and scale stay from round to round unless a branch sets them, so a box may be
        // turned and mirrored together. The default branch is the one that resets both.
        for (const auto& o : {mover, other}) {
            // An offset between -60 and 60 divided by 3 gives sizes from 0 to 40.
            o->SetWidth(20.0f + offset(random) / 3.0f);
            o->SetHeight(20.0f + offset(random) / 3.0f);
            o->SetPosition({offset(random), offset(random)});
            // Straight boxes on whole numbers meet edge to edge; some turned, flipped or flat.
            switch (kind(random)) {
            case 0:
                o->SetRotation(angle(random));
                break;
            case 1:
                o->SetScale({-factor(random), factor(random)});
                break;
            case 2:
                // A scale of 0 in x squeezes the box to a line, for which the matrix has no
                // inverse.
                o->SetScale({0.0f, 1.0f});
                break;
            case 3:
                // Rounds x to a multiple of 20: 47 becomes 40, for example. With both boxes 20
                // wide and y at 0, neighbours at 20 and 40 share the edge x = 40 exactly.
                o->SetPosition({std::round(o->GetPosition().x / 20.0f) * 20.0f, 0.0f});
                o->SetWidth(20.0f);
                o->SetHeight(20.0f);
                break;
            default:
                o->SetRotation(0.0f);
                o->SetScale({1.0f, 1.0f});
                break;
            }
        }
        // Every third round turns the parent, so the mover's shape also changes through an
        // ancestor and not by its own setters alone.
        parent->SetRotation(round % 3 == 0 ? angle(random) : 0.0f);
        const bool expected = mover->Intersects(other, false);
        // The shape is taken in the same state as the direct call, so the two answers may not
        // differ, whichever they are.
        EXPECT_EQ(mover->IntersectsShape(other->GetWorldShape()), expected) << "round " << round;
        (expected ? meetings : misses) += 1;
    }
    // Guards against a run in which nearly all answers are the same; agreement would then say
    // little.
    EXPECT_GT(meetings, 20);
    EXPECT_GT(misses, 40);

    other->SetRotation(0.0f);
    other->SetScale({1.0f, 1.0f});
    other->SetWidth(50.0f);
    other->SetHeight(50.0f);
    other->SetPosition({0.0f, 0.0f});
    parent->SetRotation(0.0f);
    mover->SetRotation(0.0f);
    mover->SetScale({1.0f, 1.0f});
    mover->SetWidth(10.0f);
    mover->SetHeight(10.0f);
    mover->SetPosition({20.0f, 20.0f});
    // The mover covers 20 to 30 on both axes and the other box 0 to 50. The copy taken here has to
    // go on answering for that place after its object has gone to x = 400.
    const CHierarchyObject2D::SWorldShape before = other->GetWorldShape();
    other->SetPosition({400.0f, 0.0f});
    EXPECT_TRUE(mover->IntersectsShape(before)) << "inside the box where it stood";
    EXPECT_FALSE(mover->Intersects(other, false));
    EXPECT_FALSE(mover->IntersectsShape(other->GetWorldShape()));
}

// A view tests many objects against its own shape taken once: an object's test against the
// view's shape, and the shape holding all of the object's corners, must answer as the view's
// Intersects does, partly and wholly, for turned, flipped, flat, touching, nested and
// NaN-placed objects.
TEST_F(Object2DTest, AViewsShapeAnswersAsTheViewsIntersectsDoes) {
    std::mt19937 random(20261231);
    std::uniform_real_distribution<float> offset(-60.0f, 60.0f);
    std::uniform_real_distribution<float> angle(-kPi, kPi);
    std::uniform_real_distribution<float> factor(0.25f, 2.0f);
    std::uniform_int_distribution<int> kind(0, 6);
    const auto view = Make2D("View");
    // The tested object sits two levels below the view, so moving or turning the view carries both
    // along and makes all caches below it out of date in each round.
    const auto holder = Make2D("Holder", view);
    const auto slot = Make2D("Slot", holder);
    // Indexed by the question, partly or wholly, and then by the answer, using the bools as 0 and
    // 1.
    int answers[2][2] = {};
    for (int round = 0; round < 600; ++round) {
        view->SetWidth(60.0f + offset(random));
        view->SetHeight(60.0f + offset(random));
        view->SetPosition({offset(random), offset(random)});
        view->SetRotation(round % 4 == 0 ? angle(random) : 0.0f);
        holder->SetPosition({offset(random) / 4.0f, offset(random) / 4.0f});
        slot->SetWidth(20.0f + offset(random) / 3.0f);
        slot->SetHeight(20.0f + offset(random) / 3.0f);
        // Replaces a NaN position left by case 4 of an earlier round; the added 30 moves the range
        // to -30 to 90, around the view's box.
        slot->SetPosition({offset(random) + 30.0f, offset(random) + 30.0f});
        switch (kind(random)) {
        case 0:
            slot->SetRotation(angle(random));
            break;
        case 1:
            slot->SetScale({-factor(random), factor(random)});
            break;
        case 2:
            slot->SetScale({0.0f, 1.0f});
            break;
        case 3:
            // Edge to edge with the view.
            slot->SetPosition({std::round(slot->GetPosition().x / 20.0f) * 20.0f, 0.0f});
            slot->SetWidth(20.0f);
            slot->SetHeight(20.0f);
            break;
        case 4:
            // With a NaN every ordered comparison is false, so the order in which conditions are
            // written could change an answer. The two routes still have to agree.
            slot->SetPosition({std::numeric_limits<float>::quiet_NaN(), 10.0f});
            break;
        default:
            slot->SetRotation(0.0f);
            slot->SetScale({1.0f, 1.0f});
            break;
        }
        // Taken after the view has its new size, place and turn, since the shape does not follow
        // later changes.
        const CHierarchyObject2D::SWorldShape shape = view->GetWorldShape();
        for (const bool fully : {false, true}) {
            const bool expected = view->Intersects(slot, fully);
            const std::array<vec2, 4> corners = slot->GetWorldCorners();
            // The wholly question needs all four corners held by the view's shape. The partly
            // question is asked the other way round, from the slot against the view, and has to
            // match although the roles are swapped.
            const bool fromShape =
                fully ? std::all_of(corners.begin(), corners.end(), [&](const vec2& c) { return shape.Holds(c); })
                      : slot->IntersectsShape(shape);
            EXPECT_EQ(fromShape, expected)
                << "round " << round << (fully ? " wholly" : " partly");
            ++answers[fully][expected];
        }
    }
    // All four combinations of question and answer must have come up more than 30 times, so that
    // no branch is compared on a handful of rounds.
    for (const bool fully : {false, true}) {
        EXPECT_GT(answers[fully][true], 30) << fully;
        EXPECT_GT(answers[fully][false], 30) << fully;
    }
}

// The cached inverse behind the conversions towards local: every answer equals the one
// worked out through Matrix4::Inverse of the current world matrix, also right after an
// ancestor moved and for a singular matrix.
TEST_F(Object2DTest, LocalConversionsMatchTheInverseOfTheCurrentWorldMatrix) {
    const auto parent = Make2D("P");
    const auto child = Make2D("C", parent);
    child->SetWidth(30.0f);
    child->SetHeight(20.0f);
    // Checks every conversion of the child against an inverse made on the spot. The comparisons
    // are exact, so the kept inverse must lead to the same sums and not just to close ones.
    const auto expectLikeInverse = [&](const std::string& label) {
        const Matrix4 inverse = Matrix4::Inverse(child->GetWorldMatrix());
        for (const vec2& p : {vec2{0, 0}, vec2{12.5f, -3.25f}, vec2{-40, 77}, vec2{1e4f, -1e4f}}) {
            const vec3 local = TransformPoint({p.x, p.y, 0.0f}, inverse);
            const vec2 kept = child->WorldToLocal(p, true);
            EXPECT_EQ(kept.x, local.x) << label;
            EXPECT_EQ(kept.y, local.y) << label;
            const vec2 fromPivot = child->WorldToLocal(p, false);
            // The result measured from the pivot is the other one less the pivot, subtracted last.
            EXPECT_EQ(fromPivot.x, local.x - child->GetPivot().x) << label;
            EXPECT_EQ(fromPivot.y, local.y - child->GetPivot().y) << label;
            const vec2 vector = child->WorldVectorToLocal(p);
            // A vector has no place, so the translation row of the inverse is left out.
            EXPECT_EQ(vector.x, p.x * inverse(0, 0) + p.y * inverse(1, 0)) << label;
            EXPECT_EQ(vector.y, p.x * inverse(0, 1) + p.y * inverse(1, 1)) << label;
            // The limits 30 and 20 repeat the child's width and height set at the top of the test
            // and must be changed together with them.
            const bool inside = local.x > 0.0f && local.x < 30.0f && local.y > 0.0f && local.y < 20.0f;
            EXPECT_EQ(child->ContainsPoint(p), inside) << label;
        }
    };
    struct Step {
        const char* label;
        std::function<void()> change;
    };
    // The steps build on each other: each changes the state the former one left, after the
    // conversions have been asked for. That way every step meets a filled cache.
    const std::vector<Step> steps = {
        {"untouched", [] {}},
        {"child turned and scaled",
         [&] {
             child->SetRotation(0.9f);
             child->SetScale({1.5f, -0.75f});
             child->SetPosition({3.0f, 4.0f});
         }},
        {"parent moved after the child was asked", [&] { parent->SetPosition({-25.0f, 60.0f}); }},
        {"parent turned", [&] { parent->SetRotation(-2.1f); }},
        {"parent pivot", [&] { parent->SetPivot({7.0f, 9.0f}); }},
        {"zero scale: singular", [&] { parent->SetScale({0.0f, 1.0f}); }},
        {"scale back", [&] { parent->SetScale({2.0f, 0.5f}); }},
    };
    // The check runs after every step, so the label in a failure names the change whose marking
    // was missed.
    for (const Step& step : steps) {
        step.change();
        expectLikeInverse(step.label);
    }
    // A point inside only by the current matrix: a stale inverse would miss it.
    parent->SetPosition({500.0f, 500.0f});
    // The point (15, 10) is the middle of the 30 by 20 box and (-1, 10) lies one unit to its left.
    // Both go out through the current world matrix and come back through the kept inverse.
    EXPECT_TRUE(child->ContainsPoint(child->LocalToWorld({15.0f, 10.0f}, true)));
    EXPECT_FALSE(child->ContainsPoint(child->LocalToWorld({-1.0f, 10.0f}, true)));
}

// Each transform or colour setter leaves the subtree's caches right and the updates woken,
// whether the class hears the field, hands it to the base or keeps it to itself; a transform
// change moves the hit-data stamp once, a colour change not at all.
TEST_F(Object2DTest, EverySetterMarksTheSubtreeOnceWhoeverHearsTheField) {
    struct Change {
        const char* label;
        std::function<void(CHierarchyObject2D&)> apply;
        const char* field;
        std::uint64_t stampSteps;
    };
    // Each row gives a setter, the field it must report and how far the hit-data stamp must move.
    // Three different calls end in the same Position field. The new values differ from those set
    // up below, since an unchanged value would report nothing.
    const std::vector<Change> changes = {
        {"position", [](CHierarchyObject2D& o) { o.SetPosition({40.0f, -12.0f}); }, "Position", 1},
        {"move", [](CHierarchyObject2D& o) { o.Move({-3.0f, 5.5f}); }, "Position", 1},
        {"absolute position", [](CHierarchyObject2D& o) { o.SetPositionAbsolute({70.0f, 20.0f}); }, "Position", 1},
        {"rotation", [](CHierarchyObject2D& o) { o.SetRotation(0.75f); }, "Rotation", 1},
        {"turn", [](CHierarchyObject2D& o) { o.RotateBy(-0.5f); }, "Rotation", 1},
        {"scale", [](CHierarchyObject2D& o) { o.SetScale({2.0f, 0.5f}); }, "Scale", 1},
        {"colour", [](CHierarchyObject2D& o) { o.SetColor({0.5f, 0.25f, 1.0f, 0.5f}); }, "Color", 0},
    };
    struct Parent {
        const char* className;
        bool passOn;
    };
    // The third kind keeps the notification from the base class, which proves that the marking
    // does not depend on the base hearing the field.
    const std::vector<Parent> parents = {{"CHierarchyObject2D", true}, {"CCounting2D", true}, {"CCounting2D", false}};
    int round = 0;
    for (const Parent& kind : parents)
        for (const Change& change : changes) {
            const std::string label = std::string(kind.className) + (kind.passOn ? "" : " keeping it") + ": " +
                                      change.label;
            const auto parent = DynamicCast<CHierarchyObject2D>(Make("P" + std::to_string(round++), nullptr,
                                                                     kind.className));
            ASSERT_TRUE(parent) << label;
            // Null for the plain class; the checks below use this to choose between counting
            // notifications and looking at the idle state.
            const auto counting = DynamicCast<CCounting2D>(parent);
            if (counting)
                counting->passOn = kind.passOn;
            parent->SetPosition({10.0f, 20.0f});
            parent->SetPivot({5.0f, 5.0f});
            // Without the flag the parent's colour would not reach the children, and the colour
            // row would have nothing to check below the parent.
            parent->SetForceColor(true);
            const auto child = DynamicCast<CHierarchyObject2D>(Make("Child", parent, "CHierarchyObject2D"));
            // Group stands between two 2D objects and adds nothing to the transform, so the
            // marking has to pass through it to reach the grandchild.
            const auto group = Make("Group", child);
            const auto grandchild = DynamicCast<CHierarchyObject2D>(Make("Grandchild", group, "CHierarchyObject2D"));
            child->SetPosition({3.0f, 4.0f});
            grandchild->SetPosition({-6.0f, 2.0f});
            grandchild->SetRotation(0.25f);
            // Fills the caches of all three objects, so a value the setter failed to mark would be
            // returned unchanged below.
            for (const auto& o : {parent, child, grandchild}) {
                o->GetWorldMatrix();
                o->GetPositionAbsolute();
                o->GetRotationAbsolute();
                o->GetColorAbsolute();
            }
            for (int frame = 0; frame < 3; ++frame)
                hierarchy->Update(0.1f);
            // Only a class that declares its idle updates rests; the woken one must be walked again.
            const bool rests = counting == nullptr;
            if (rests)
                ASSERT_TRUE(parent->IsUpdateIdle()) << label;
            if (counting)
                counting->notifications.clear();
            // Read after the setup, which moves objects itself; the difference then belongs to the
            // one change applied next.
            const std::uint64_t stamp = GetHitDataStamp();
            change.apply(*parent);
            EXPECT_EQ(GetHitDataStamp() - stamp, change.stampSteps) << label;
            if (rests)
                EXPECT_FALSE(parent->IsUpdateIdle()) << label;
            if (counting)
                EXPECT_EQ(counting->notifications, (std::vector<std::string>{change.field})) << label;
            for (const auto& o : {child, grandchild}) {
                const Matrix4 world = o->ComputeWorldMatrixUncached();
                // Compares the cached matrix bit for bit with one built without caches, which a
                // stale matrix could not match.
                EXPECT_EQ(std::memcmp(o->GetWorldMatrix().m, world.m, sizeof world.m), 0) << label;
                const vec3 pivot = TransformPoint({o->GetPivot().x, o->GetPivot().y, 0.0f}, world);
                EXPECT_TRUE(Near(o->GetPositionAbsolute(), {pivot.x, pivot.y}, 1e-3f)) << label;
                // The sum runs from the top down and is compared exactly, since adding floats in
                // another order could change the last bit.
                EXPECT_EQ(o->GetRotationAbsolute(), parent->GetRotation() + child->GetRotation() +
                                                        (o == grandchild ? grandchild->GetRotation() : 0.0f))
                    << label;
                // The parent's colour has to reach the grandchild too. The child in between is
                // still white, so the expected product can leave it out.
                EXPECT_TRUE(Same(o->GetColorAbsolute(), parent->GetColor().Multiply(o->GetColor()))) << label;
            }
        }
}

// The world matrix of an object, whatever shortcut builds it, holds the bits of the plain
// product: its pivot taken off, scaled, turned, moved to its place from the parent's pivot,
// then the parent's world matrix; signed zeros, infinities and NaNs included.
TEST_F(Object2DTest, TheWorldMatrixHoldsTheBitsOfTheProductOfTheTransforms) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Builds the reference matrix step by step. Points are row vectors, so the leftmost factor
    // acts first: pivot off, scale, turn, then the move.
    const auto local = [](const vec2& pivot, const vec2& scale, float rotation, const vec2& position,
                          const vec2& parentPivot) {
        Matrix4 m = Matrix4::Multiply(Matrix4::MakeTranslation({-pivot.x, -pivot.y, 0.0f}),
                                      Matrix4::MakeScale(scale.x, scale.y, 1.0f));
        m = Matrix4::Multiply(m, Matrix4::MakeRotationZ(rotation));
        // The position counts from the parent's pivot while the parent's matrix counts from its
        // origin, so the pivot is added here.
        return Matrix4::Multiply(m, Matrix4::MakeTranslation(
                                        {position.x + parentPivot.x, position.y + parentPivot.y, 0.0f}));
    };
    // Gives an empty text when all 16 patterns are the same, otherwise the elements that differ,
    // so a failure shows which part of the matrix is wrong.
    const auto bitsDiffer = [](const Matrix4& a, const Matrix4& b) {
        std::string report;
        for (int i = 0; i < 16; ++i)
            if (std::bit_cast<std::uint32_t>(a.m[i]) != std::bit_cast<std::uint32_t>(b.m[i]))
                report += " [" + std::to_string(i) + "] " + std::to_string(a.m[i]) + " vs " + std::to_string(b.m[i]);
        return report;
    };
    // A setter stores nothing equal to what is held (-0 == +0): another value goes first.
    const auto put = [](auto set, auto value, auto other) {
        set(other);
        set(value);
    };
    const auto parent = Make2D("Parent");
    const auto child = Make2D("Child", parent);
    // The values near 3e38 are close to the largest float, so a scale or a sum can overflow to
    // infinity. The smallest denormal and 1e-30 cover the other end.
    const std::vector<vec2> positions = {{0.0f, 0.0f},    {-0.0f, -0.0f},     {-0.0f, 5.0f},    {3.5f, -0.0f},
                                         {12.25f, -7.5f}, {tiny, -1e30f},     {-1e-30f, 1e-30f}, {inf, 2.0f},
                                         {1.0f, -inf},    {nan, 0.0f},        {3e38f, -3e38f}};
    const std::vector<vec2> pivots = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {10.0f, 20.0f}, {-0.0f, 3.0f}, {-12.5f, 0.0f},
                                      {inf, 0.0f}, {0.0f, nan}};
    const std::vector<float> rotations = {0.0f, -0.0f, 0.5f, 1.7f, -2.25f, 3.14159274f, 1e6f};
    const std::vector<vec2> scales = {{1.0f, 1.0f}, {-1.0f, 1.0f}, {1.0f, 2.0f},      {1.0f, -0.0f},
                                      {0.5f, 3.0f}, {-2.5f, -0.125f}, {tiny, 1e30f}};
    struct ParentPose {
        vec2 pivot;
        vec2 position;
        float rotation;
    };
    const std::vector<ParentPose> parents = {{{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f},
                                             {{-0.0f, -0.0f}, {-0.0f, 0.0f}, -0.0f},
                                             {{4.0f, -0.0f}, {30.0f, -20.0f}, 0.0f},
                                             {{50.0f, 50.0f}, {-0.0f, 7.0f}, 0.3f},
                                             {{0.0f, 0.0f}, {inf, 1.0f}, 0.0f},
                                             {{0.0f, 0.0f}, {2.0f, nan}, 0.0f}};
    int checked = 0;
    for (const ParentPose& pose : parents) {
        // The order matters: setting the pivot shifts the position, so the position goes in last
        // and overwrites the shift. The same holds for the child below.
        put([&](const vec2& v) { parent->SetPivot(v); }, pose.pivot, vec2{1.0f, 1.0f});
        put([&](float r) { parent->SetRotation(r); }, pose.rotation, 1.0f);
        put([&](const vec2& v) { parent->SetPosition(v); }, pose.position, vec2{1.0f, 1.0f});
        // The product with the identity is kept because it can change bits: adding its zeros turns
        // -0 into +0, and an infinity times 0 gives NaN.
        const Matrix4 parentWorld = Matrix4::Multiply(
            local(pose.pivot, {1.0f, 1.0f}, pose.rotation, pose.position, {0.0f, 0.0f}), Matrix4::Identity());
        // Ends the test at once when the parent is wrong, as every child matrix below would then
        // fail for the same reason.
        ASSERT_EQ(bitsDiffer(parent->GetWorldMatrix(), parentWorld), "");
        for (const vec2& pivot : pivots)
            for (float rotation : rotations)
                for (const vec2& scale : scales)
                    for (const vec2& position : positions) {
                        put([&](const vec2& v) { child->SetPivot(v); }, pivot, vec2{1.0f, 1.0f});
                        put([&](float r) { child->SetRotation(r); }, rotation, 1.0f);
                        put([&](const vec2& v) { child->SetScale(v); }, scale, vec2{3.0f, 3.0f});
                        put([&](const vec2& v) { child->SetPosition(v); }, position, vec2{1.0f, 1.0f});
                        const Matrix4 expected =
                            Matrix4::Multiply(local(pivot, scale, rotation, position, pose.pivot), parentWorld);
                        const std::string label = "pivot (" + std::to_string(pivot.x) + ", " +
                                                  std::to_string(pivot.y) + ") rotation " + std::to_string(rotation) +
                                                  " scale (" + std::to_string(scale.x) + ", " +
                                                  std::to_string(scale.y) + ") position (" +
                                                  std::to_string(position.x) + ", " + std::to_string(position.y) +
                                                  ") parent pivot (" + std::to_string(pose.pivot.x) + ")";
                        EXPECT_EQ(bitsDiffer(child->GetWorldMatrix(), expected), "") << label;
                        // The route without caches is compared with the reference too, with the
                        // parent's uncached matrix above it, so both routes are held to the same
                        // bits.
                        EXPECT_EQ(bitsDiffer(child->ComputeWorldMatrixUncached(),
                                             Matrix4::Multiply(local(pivot, scale, rotation, position, pose.pivot),
                                                               parent->ComputeWorldMatrixUncached())),
                                  "")
                            << label;
                        ++checked;
                    }
    }
    // Parent poses, pivots, rotations, scales and positions make 22638 combinations. Adding a
    // value to one of the lists above means changing its factor here.
    EXPECT_EQ(checked, 6 * 7 * 7 * 7 * 11);
}

// A move that keeps the pivot, scale and rotation reuses their part of the local matrix: after
// every step of each run the matrix must hold the bits of the whole product made afresh, so a
// kept part that outlived a change of its inputs shows.
TEST_F(Object2DTest, AMoveAfterAnyChangeKeepsTheBitsOfTheWholeProduct) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    using Step = std::function<void(CHierarchyObject2D& object, CHierarchyObject2D& parent)>;
    const auto move = [](float x, float y) -> Step {
        return [x, y](CHierarchyObject2D& o, CHierarchyObject2D&) { o.SetPosition({x, y}); };
    };
    const auto turn = [](float r) -> Step { return [r](CHierarchyObject2D& o, CHierarchyObject2D&) { o.SetRotation(r); }; };
    const auto scale = [](float x, float y) -> Step {
        return [x, y](CHierarchyObject2D& o, CHierarchyObject2D&) { o.SetScale({x, y}); };
    };
    // The expected matrix reads pivot and position back from the object, so it holds whatever this
    // setter does to the position.
    const auto pivot = [](float x, float y) -> Step {
        return [x, y](CHierarchyObject2D& o, CHierarchyObject2D&) { o.SetPivotValue({x, y}); };
    };
    const auto parentPivot = [](float x, float y) -> Step {
        return [x, y](CHierarchyObject2D&, CHierarchyObject2D& p) { p.SetPivotValue({x, y}); };
    };
    struct Run {
        const char* label;
        std::vector<Step> steps;
    };
    // Each run aims at one input of the kept part. In the scale run just y changes, from 0.5 to
    // 0.25, so comparing x alone would miss it. The turn back to 0.5 after 0.25 would show a part
    // kept under the wrong angle.
    const Run runs[] = {
        {"moves of a turned object", {turn(0.4f), move(1, 2), move(-3.5f, 8), move(1e6f, -1e-6f), move(-0.0f, 0)}},
        {"a turn between moves", {turn(0.4f), move(1, 2), turn(-1.2f), move(5, 5), move(6, 5)}},
        {"a scale between moves", {scale(2, 0.5f), move(3, 4), scale(2, 0.25f), move(3, 5), scale(-1, 1), move(0, 0)}},
        {"a pivot between moves", {turn(0.3f), pivot(10, 20), move(1, 1), pivot(10, 21), move(2, 1), pivot(-0.0f, 0)}},
        {"the parent's pivot between moves", {turn(0.3f), move(4, 4), parentPivot(7, 9), move(5, 4), parentPivot(7, 8)}},
        {"back to a plain move and turned again", {turn(0.5f), move(1, 1), turn(0.0f), move(2, 2), turn(0.5f), move(3, 3)}},
        {"a turn back to the kept one", {turn(0.5f), move(1, 1), turn(0.25f), move(1, 2), turn(0.5f), move(1, 3)}},
        {"not finite parts", {turn(nan), move(1, 1), move(2, 1), scale(inf, 1), move(3, 1), turn(0.5f), move(inf, 0)}},
        {"signed zeros", {scale(1, -0.0f), move(-0.0f, -0.0f), move(0.0f, -0.0f), turn(-0.0f), move(1, -0.0f)}},
        {"a turn and a scale every frame", {turn(0.1f), scale(1.1f, 0.9f), move(2, 3), turn(0.2f), scale(1.2f, 0.8f),
                                            move(2, 4), turn(-0.0f), scale(-0.0f, 2), pivot(-3, 0.5f), turn(7.5f)}},
        {"finite again after infinities", {scale(2, 2), move(inf, 1), move(1, 1), pivot(nan, 0), pivot(1, 1), move(2, 2)}},
    };
    int round = 0;
    for (const Run& run : runs) {
        SCOPED_TRACE(run.label);
        const auto parent = Make2D("Parent" + std::to_string(round++));
        const auto object = Make2D("Object", parent);
        // The matrix is read after every step, so each step starts with whatever the former one
        // left in the cache.
        for (std::size_t index = 0; index < run.steps.size(); ++index) {
            run.steps[index](*object, *parent);
            const vec2 p = object->GetPivot();
            const vec2 s = object->GetScale();
            // The parent's pivot belongs to the translation, so changing it must alter the matrix
            // although no setter of the object itself was called.
            const vec2 t{object->GetPosition().x + parent->GetPivot().x, object->GetPosition().y + parent->GetPivot().y};
            Matrix4 whole = Matrix4::Multiply(Matrix4::MakeTranslation({-p.x, -p.y, 0.0f}), Matrix4::MakeScale(s.x, s.y, 1.0f));
            whole = Matrix4::Multiply(whole, Matrix4::MakeRotationZ(object->GetRotation()));
            whole = Matrix4::Multiply(whole, Matrix4::MakeTranslation({t.x, t.y, 0.0f}));
            const Matrix4 expected = Matrix4::Multiply(whole, parent->GetWorldMatrix());
            const Matrix4 actual = object->GetWorldMatrix();
            // Comparing memory lets equal NaN patterns pass and makes -0 and +0 differ, which
            // float equality would do the other way round.
            EXPECT_EQ(std::memcmp(&actual, &expected, sizeof actual), 0) << "step " << index;
        }
    }
}

// A top-level object keeps the scene above it: whatever moves it, an ancestor or the scenes
// themselves, its absolute position and world matrix must answer for the scene it is in now.
TEST_F(Object2DTest, TheSceneAboveATopLevelObjectFollowsTheTree) {
    struct Rig {
        std::shared_ptr<CSceneStandIn> first;
        std::shared_ptr<CSceneStandIn> second;
        std::shared_ptr<CHierarchyObject> holder;
        std::shared_ptr<CHierarchyObject2D> object;
    };
    struct Case {
        const char* label;
        // Changes the tree; answers the object to check and the scene's offset expected above it.
        std::function<std::shared_ptr<CHierarchyObject2D>(Rig&, vec2& outScene)> change;
    };
    // Puts a scene under the root whose matrix only translates, so the offset expected above an
    // object is simply the point given here.
    const auto scene = [this](const std::string& name, const vec2& at) {
        auto made = std::static_pointer_cast<CSceneStandIn>(Make(name, hierarchy->GetRoot(), "CSceneStandIn"));
        made->matrix = Matrix4::MakeTranslation({at.x, at.y, 0.0f});
        return made;
    };
    const Case cases[] = {
        {"its holder moves to another scene",
         [this](Rig& rig, vec2& out) {
             // The holder is moved and the object merely goes along, so the object has to notice a
             // change made one level above it.
             EXPECT_TRUE(hierarchy->MoveObject(rig.holder, rig.second));
             out = {-20.0f, 400.0f};
             return rig.object;
         }},
        {"it moves to another scene",
         [this](Rig& rig, vec2& out) {
             EXPECT_TRUE(hierarchy->MoveObject(rig.object, rig.second));
             out = {-20.0f, 400.0f};
             return rig.object;
         }},
        {"it leaves every scene",
         [this](Rig& rig, vec2& out) {
             // Under the root there is no scene, so the offset falls back to zero.
             EXPECT_TRUE(hierarchy->MoveObject(rig.object, hierarchy->GetRoot()));
             out = {0.0f, 0.0f};
             return rig.object;
         }},
        {"its scene goes and a new one may take its place",
         [this, scene](Rig& rig, vec2& out) {
             EXPECT_TRUE(hierarchy->MoveObject(rig.object, hierarchy->GetRoot()));
             // Read while no scene is above, so the absence of a scene is what the object last saw
             // before the new one comes.
             EXPECT_TRUE(Near(rig.object->GetParentPositionAbsolute(), {0.0f, 0.0f}));
             hierarchy->DeleteObject(rig.first);
             // Drops the rig's own pointer so that the scene can be destroyed. A scene created
             // later could get the same address, and the object must still answer with the new
             // offset (7, 9).
             rig.first.reset();
             const auto next = scene("Next", {7.0f, 9.0f});
             EXPECT_TRUE(hierarchy->MoveObject(rig.object, next));
             out = {7.0f, 9.0f};
             return rig.object;
         }},
        {"a raw copy in another scene",
         [this](Rig& rig, vec2& out) {
             // The copy brings its own object, found by name below the copied holder. A failed
             // copy gives null, which the assertion after the call reports.
             const auto copy = hierarchy->CloneObject(rig.holder, rig.second);
             out = {-20.0f, 400.0f};
             return copy ? DynamicCast<CHierarchyObject2D>(copy->FindChild(rig.object->GetName())) : nullptr;
         }},
        {"a copy loaded from XML in another scene",
         [this](Rig& rig, vec2& out) {
             // The same check for an object whose fields come from XML: it must take its offset
             // from the scene it is loaded into, not from the one its source is in.
             const auto copy = hierarchy->CloneObjectViaXml(rig.holder, rig.second);
             out = {-20.0f, 400.0f};
             return copy ? DynamicCast<CHierarchyObject2D>(copy->FindChild(rig.object->GetName())) : nullptr;
         }},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string suffix = std::to_string(round++);
        Rig rig;
        rig.first = scene("First" + suffix, {100.0f, 50.0f});
        rig.second = scene("Second" + suffix, {-20.0f, 400.0f});
        rig.holder = Make("Holder", rig.first);
        // Names of their own: objects moved to the root stay there.
        rig.object = Make2D("Object" + suffix, rig.holder);
        rig.object->SetPosition({1.0f, 2.0f});
        // Read once, so every cache holds the first scene.
        EXPECT_TRUE(Near(rig.object->GetPositionAbsolute(), {101.0f, 52.0f}));
        EXPECT_EQ(rig.object->GetWorldMatrix().m[12], 101.0f);
        vec2 at{};
        const std::shared_ptr<CHierarchyObject2D> checked = c.change(rig, at);
        ASSERT_TRUE(checked);
        // The parent's position and matrix must be right straight after the change, before the
        // object's own caches are marked.
        EXPECT_TRUE(Near(checked->GetParentPositionAbsolute(), at));
        EXPECT_EQ(checked->GetParentMatrix().m[12], at.x);
        EXPECT_EQ(checked->GetParentMatrix().m[13], at.y);
        EXPECT_EQ(checked->GetSceneMatrix().m[12], at.x);
        // A move between scenes marks nothing of a top-level object: its own caches are made
        // again once marked, and then read through the scene it is in now.
        checked->RefreshSubtree();
        // In the second scene, for example, the result is (-20 + 1, 400 + 2) = (-19, 402).
        EXPECT_TRUE(Near(checked->GetPositionAbsolute(), {at.x + 1.0f, at.y + 2.0f}));
        EXPECT_EQ(checked->GetWorldMatrix().m[12], at.x + 1.0f);
        EXPECT_EQ(checked->GetWorldMatrix().m[13], at.y + 2.0f);
        // A move through the absolute position converts through the same scene.
        checked->SetPositionAbsolute({at.x + 30.0f, at.y + 40.0f});
        // Taking the same scene's offset off leaves (30, 40) in every case; converting through the
        // old scene would leave the distance between the two scenes in the result.
        EXPECT_TRUE(Near(checked->GetPosition(), {30.0f, 40.0f}));
    }
}

// The absolute position and a move through it read the parent's matrix once: they must keep
// the bits of the sums made from the parent's position and matrix asked for one by one, below
// no scene, a scene of any matrix and a 2D parent, for signed zeros, infinities and NaNs.
TEST_F(Object2DTest, TheAbsolutePositionAndAMoveKeepTheBitsOfTheParentsSums) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float tiny = std::numeric_limits<float>::denorm_min();
    // Turns the patterns into text, so equal NaNs compare equal, the two zeros differ, and the
    // same text can label a failure.
    const auto bits = [](const vec2& v) {
        return std::to_string(std::bit_cast<std::uint32_t>(v.x)) + " " + std::to_string(std::bit_cast<std::uint32_t>(v.y));
    };
    // Above the object: nothing, a scene with the matrix given, or a 2D parent.
    struct Above {
        const char* label;
        bool scene;
        Matrix4 matrix;
        bool parent2D;
    };
    // Uneven scale, a mirrored y, a turn and an offset together, so swapped elements of the matrix
    // or its inverse would change the result.
    Matrix4 turned = Matrix4::Multiply(Matrix4::MakeScale(2.0f, -0.5f, 1.0f), Matrix4::MakeRotationZ(0.7f));
    turned = Matrix4::Multiply(turned, Matrix4::MakeTranslation({-30.0f, 12.5f, 0.0f}));
    Matrix4 notFinite = Matrix4::MakeTranslation({inf, 3.0f, 0.0f});
    // Element 1 feeds x into y, so even an x of 0 makes y a NaN, because 0 times NaN is NaN.
    notFinite.m[1] = nan;
    const Above aboves[] = {
        {"no scene", false, Matrix4::Identity(), false},
        {"a translating scene", true, Matrix4::MakeTranslation({100.0f, -0.0f, 0.0f}), false},
        {"a turned and scaled scene", true, turned, false},
        {"a scene with an infinity and a NaN", true, notFinite, false},
        {"a turned 2D parent in a translating scene", true, Matrix4::MakeTranslation({5.0f, 6.0f, 0.0f}), true},
    };
    const std::vector<vec2> positions = {{0.0f, 0.0f}, {-0.0f, -0.0f}, {12.25f, -7.5f}, {tiny, -1e30f},
                                         {inf, 2.0f},  {1.0f, -inf},   {nan, 0.0f},     {3e38f, -3e38f}};
    const std::vector<vec2> targets = {{0.0f, 0.0f}, {-0.0f, 40.0f}, {250.5f, -17.0f}, {1e-30f, inf}, {nan, 1.0f}};
    int round = 0;
    for (const Above& above : aboves) {
        SCOPED_TRACE(above.label);
        const std::string suffix = std::to_string(round++);
        // Ends up as the direct parent of the object: the root, the scene, or the 2D parent placed
        // inside the scene.
        std::shared_ptr<CHierarchyObject> holder = hierarchy->GetRoot();
        if (above.scene) {
            const auto scene = std::static_pointer_cast<CSceneStandIn>(Make("Scene" + suffix, holder, "CSceneStandIn"));
            scene->matrix = above.matrix;
            holder = scene;
        }
        std::shared_ptr<CCounting2D> parent;
        if (above.parent2D) {
            parent = Make2D("Parent" + suffix, holder);
            // The pivot goes first, because setting it would shift a position set earlier.
            parent->SetPivot({4.0f, -2.0f});
            parent->SetPosition({-8.0f, 3.0f});
            parent->SetRotation(0.4f);
            parent->SetScale({1.5f, 0.75f});
            holder = parent;
        }
        const auto object = Make2D("Object" + suffix, holder);
        // The parent's position and matrix as asked for apart, and its vector into the parent.
        const auto parentPosition = [&]() -> vec2 {
            // A 2D parent answers with the place of its pivot, a scene with the translation in
            // elements 12 and 13, and with neither of them the position is zero.
            if (parent)
                return parent->GetPositionAbsolute();
            return above.scene ? vec2{above.matrix.m[12], above.matrix.m[13]} : vec2{};
        };
        // Taken once, since nothing above the object changes while the positions and targets are
        // gone through.
        const Matrix4 parentMatrix = parent ? parent->GetWorldMatrix() : above.matrix;
        const auto intoParent = [&](const vec2& v) -> vec2 {
            const float* m = parentMatrix.m;
            const Matrix4 inverse = Matrix4::Inverse(parentMatrix);
            const bool translates = m[0] == 1.0f && m[1] == 0.0f && m[2] == 0.0f && m[3] == 0.0f && m[4] == 0.0f &&
                                    m[5] == 1.0f && m[6] == 0.0f && m[7] == 0.0f && m[8] == 0.0f && m[9] == 0.0f &&
                                    m[10] == 1.0f && m[11] == 0.0f && m[15] == 1.0f;
            // For a matrix that only translates, the expected sums use plain 1 and 0 in place of
            // the inverse. The products with 0.0f stay: for the vector (1, inf) the term inf * 0
            // makes the result NaN, as the full product would.
            if (translates && !parent)
                return {v.x + v.y * 0.0f, v.x * 0.0f + v.y};
            return {v.x * inverse(0, 0) + v.y * inverse(1, 0), v.x * inverse(0, 1) + v.y * inverse(1, 1)};
        };
        for (const vec2& position : positions)
            for (const vec2& target : targets) {
                SCOPED_TRACE("position " + bits(position) + ", target " + bits(target));
                // Moves the object to a value not in the list first, so that -0 is really stored
                // after a +0.
                object->SetPosition({1.0f, 1.0f});
                object->SetPosition(position);
                // The position is turned as a vector, without the translation, and then added to
                // the parent's absolute position.
                const vec3 turnedBy = TransformVector({position.x, position.y, 0.0f}, parentMatrix);
                const vec2 from = parentPosition();
                const vec2 absolute{from.x + turnedBy.x, from.y + turnedBy.y};
                // Stops here on a mismatch, because the move checked next is worked out from this
                // absolute position.
                ASSERT_EQ(bits(object->GetPositionAbsolute()), bits(absolute));
                const vec2 delta = intoParent({target.x - absolute.x, target.y - absolute.y});
                // The move adds a converted difference to the old position. Under the scene at x =
                // 100, position 12.25 stands at 112.25; a target of 250.5 gives a difference of
                // 138.25 and a new position of 150.5.
                vec2 moved{position.x + delta.x, position.y + delta.y};
                // A setter keeps what it holds when the value compares equal.
                if (moved.x == position.x && moved.y == position.y)
                    moved = position;
                object->SetPositionAbsolute(target);
                EXPECT_EQ(bits(object->GetPosition()), bits(moved));
            }
    }
}

TEST(Matrix4Test, InverseAndProducts) {
    const Matrix4 m = Matrix4::Multiply(
        Matrix4::Multiply(Matrix4::MakeScale(2, 3, 1), Matrix4::MakeRotationZ(0.7f)),
        Matrix4::MakeTranslation({5, -4, 0}));
    float determinant = 0;
    const Matrix4 product = Matrix4::Multiply(m, Matrix4::Inverse(m, &determinant));
    // The determinant is the product of the scales, 2 * 3 * 1 = 6; turning and moving leave it
    // alone.
    EXPECT_NEAR(determinant, 6.0f, 1e-5);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], Matrix4::Identity().m[i], 1e-5) << i;
    // Starts at 1, so the 0 expected afterwards shows that Inverse writes the determinant for a
    // singular matrix as well.
    float zero = 1;
    const Matrix4 singular = Matrix4::Inverse(Matrix4::MakeScale(0, 1, 1), &zero);
    EXPECT_EQ(zero, 0.0f);
    // A singular matrix gives an inverse of zeros instead of infinities or NaNs, which the
    // zero-scale cases of the 2D tests rely on.
    for (float each : singular.m)
        EXPECT_EQ(each, 0.0f);
    // Row vectors: the translation row moves points, not vectors.
    const vec3 point = TransformPoint({1, 0, 0}, Matrix4::MakeTranslation({5, 6, 7}));
    const vec3 vector = TransformVector({1, 0, 0}, Matrix4::MakeTranslation({5, 6, 7}));
    EXPECT_EQ(point.x, 6.0f);
    EXPECT_EQ(point.z, 7.0f);
    EXPECT_EQ(vector.x, 1.0f);
    EXPECT_EQ(vector.y, 0.0f);
    // A positive angle turns x towards y.
    const vec3 turned = TransformVector({1, 0, 0}, Matrix4::MakeRotationZ(kPi / 2));
    EXPECT_NEAR(turned.y, 1.0f, 1e-6);
    // Segments that share just the end point (1, 0) count as meeting; parallel ones a unit apart
    // do not.
    EXPECT_TRUE(SegmentsIntersect({0, 0}, {1, 0}, {1, 0}, {1, 1}));
    EXPECT_FALSE(SegmentsIntersect({0, 0}, {1, 0}, {0, 1}, {1, 1}));
}

// A class whose colour calls are the 2D object's sets an alpha by SetAlpha's own steps; they
// answer, store, mark and combine as SetColor of the colour with that alpha does, which the
// counting class still takes, for every kind of float in the colour and the alpha.
TEST_F(Object2DTest, SetAlphaAnswersAsSetColorOfTheColourWithThatAlphaDoes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A NaN is unequal even to itself, so a colour holding one may count as changed although the
    // alpha is the one it has. The two zero alphas are the opposite trap: equal values with
    // different bits.
    const std::vector<color> starts = {
        {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 0.25f, 0.75f, 0.0f}, {0.5f, 0.25f, 0.75f, -0.0f},
        {nan, 1.0f, 1.0f, 0.5f},   {1.0f, nan, 1.0f, 0.5f},    {1.0f, 1.0f, nan, 0.5f},
        {1.0f, 1.0f, 1.0f, nan},   {-inf, 2.0f, -0.0f, 0.25f},
    };
    // The last value is so small that it is stored as a denormal.
    const std::vector<float> alphas = {1.0f, 0.5f, 0.0f, -0.0f, 0.25f, nan, inf, -1.0f, 1e-45f};
    const auto bits = [](const color& c) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(c.r), std::bit_cast<std::uint32_t>(c.g),
                                            std::bit_cast<std::uint32_t>(c.b), std::bit_cast<std::uint32_t>(c.a)};
    };
    constexpr color kChildColour{0.5f, 1.0f, 0.25f, 0.5f};
    int round = 0;
    for (const bool forced : {false, true})
        for (const color& start : starts)
            for (const float alpha : alphas) {
                const std::string label = std::string(forced ? "forced " : "") + "start " + std::to_string(start.r) +
                                          "," + std::to_string(start.g) + "," + std::to_string(start.b) + "," +
                                          std::to_string(start.a) + ", alpha " + std::to_string(alpha);
                // The number goes up in the next statement, so both objects of a round share it
                // and every round gets new top-level names.
                const auto plain = DynamicCast<CHierarchyObject2D>(
                    Make("Plain" + std::to_string(round), nullptr, "CHierarchyObject2D"));
                const auto counting = Make2D("Counting" + std::to_string(round++));
                ASSERT_TRUE(plain && counting) << label;
                // The comparison has a point only if the two objects take different routes, so
                // this is settled before anything is set.
                ASSERT_TRUE(plain->HasPlainColorCalls()) << label;
                ASSERT_FALSE(counting->HasPlainColorCalls()) << label;
                // Each child takes its parent's path: the counting one SetColor's and GetParentColor's.
                std::vector<std::shared_ptr<CHierarchyObject2D>> children;
                // A braced list needs elements of one type, so the counting pointer is converted
                // by hand.
                for (const std::shared_ptr<CHierarchyObject2D>& o : {plain, std::shared_ptr<CHierarchyObject2D>(counting)}) {
                    o->SetForceColor(forced);
                    o->SetColor(start);
                    children.push_back(DynamicCast<CHierarchyObject2D>(
                        Make("Child", o, o == plain ? "CHierarchyObject2D" : "CCounting2D")));
                    children.back()->SetColor(kChildColour);
                    // Fills the colour cache, so the values compared at the end show whether
                    // SetAlpha marked it.
                    o->GetColorAbsolute();
                }
                // After these updates the plain object must rest, so that being woken by SetAlpha
                // can be told from having been awake all along.
                for (int frame = 0; frame < 3; ++frame)
                    hierarchy->Update(0.1f);
                ASSERT_TRUE(plain->IsUpdateIdle()) << label;
                counting->notifications.clear();
                const bool plainChanged = plain->SetAlpha(alpha);
                const bool countingChanged = counting->SetAlpha(alpha);
                EXPECT_EQ(plainChanged, countingChanged) << label;
                EXPECT_EQ(bits(plain->GetColor()), bits(counting->GetColor())) << label;
                // A change wakes the object and an unchanged alpha lets it rest, so the idle state
                // is the opposite of the returned value.
                EXPECT_EQ(plain->IsUpdateIdle(), !plainChanged) << label;
                EXPECT_EQ(counting->notifications,
                          countingChanged ? std::vector<std::string>{"Color"} : std::vector<std::string>{})
                    << label;
                hierarchy->Update(0.1f);
                EXPECT_EQ(bits(plain->GetColorAbsolute()), bits(counting->GetColorAbsolute())) << label;
                // With the flag set, a child combines its parent's colour with its own: a parent
                // alpha of 0.5 gives 0.5 * 0.5 = 0.25. Without it, both children keep the colour
                // they were given.
                EXPECT_EQ(bits(children[0]->GetColorAbsolute()), bits(children[1]->GetColorAbsolute())) << label;
            }
}

} // namespace
} // namespace Velto::Test
