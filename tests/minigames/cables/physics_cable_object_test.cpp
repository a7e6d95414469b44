// The cable widget on the recording renderer: measuring and building its cord, what rebuilds
// it and what does not, the editor's stillness, the additive pulse and refill, Simulate, and
// the strip width inside a moved scene.
#include "support/game_kit.h"

#include "hierarchy/hierarchy.h"
#include "minigames/cables/cable_cord.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/field_property.h"
#include "scene/base_scene_2d.h"
#include "support/gfx_doubles.h"
#include "support/object_round_trip.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"

#include <cmath>

namespace Velto::Test {
namespace {

// Drives one cable widget against a renderer that records strips instead of drawing them, once per
// hierarchy kind. MakeCable gives most tests the same geometry: left edge at x 100, centre line at
// y 206 and right edge at x 700. Tests change the widget by setter or by property text, then read
// the result back from its cord, its fade clock and the recorded strips. The renderer goes in
// after the kit is set up and comes out after the kit is torn down, so the kit's own teardown
// still runs with it installed.
class PhysicsCableTest : public GameKitByKind {
protected:
    void SetUp() override {
        CPhysicsCableObject::StaticClassInfo();
        GameKitByKind::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    void TearDown() override {
        GameKitByKind::TearDown();
        installed_.reset();
    }
    // The numbers recur in the expectations: the cord starts at x 100, its y is 200 + 12 / 2 =
    // 206, and it ends at x 100 + 600 = 700.
    std::shared_ptr<CPhysicsCableObject> MakeCable(const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto cable = Make<CPhysicsCableObject>("Cable", parent);
        cable->SetPosition({100.0f, 200.0f});
        Text(cable, "Height", "12");
        Text(cable, "Width", "600");
        return cable;
    }
    // ASSERT_TRUE needs a void function and leaves only this helper. With a misspelt field the
    // test is marked failed but goes on with the old value.
    static void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetText(value);
    }
    // Yields null when the strip is missing or is not the recording double. The cable keeps
    // ownership, so the raw pointer is good only while the cable holds that strip.
    static RecordingGfxObject* Strip(const std::shared_ptr<IGfxCustom2D>& strip) {
        return dynamic_cast<RecordingGfxObject*>(strip.get());
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();

private:
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_P(PhysicsCableTest, ANewCableMeasuresItselfAndOnlyShapingChangesRebuildItsCord) {
    const auto cable = MakeCable();
    ASSERT_TRUE(cable->GetCord());
    EXPECT_TRUE(cable->IsNoInput()) << "a new cable lets input through";
    EXPECT_EQ(cable->GetUsedWidth(), 12.0f);
    EXPECT_EQ(cable->GetUsedLength(), 600.0f);
    EXPECT_EQ(cable->GetCord()->GetParticles().front().position.x, 100.0f);
    EXPECT_EQ(cable->GetCord()->GetParticles().front().position.y, 206.0f);
    EXPECT_NEAR(cable->GetCord()->GetParticles().back().position.x, 700.0f, 1e-3f);
    ASSERT_TRUE(Strip(cable->GetMainStrip()));
    ASSERT_TRUE(Strip(cable->GetAdditiveStrip()));
    EXPECT_FALSE(Strip(cable->GetAdditiveStrip())->visible) << "off until asked";

    // Force, the fade and an unchanged count leave the cord alone.
    const CCableCord* cord = cable->GetCord().get();
    // Neither the setter nor the property text reaches the living cord. It keeps the force of 20
    // it was built with until something else causes a rebuild.
    cable->SetForce(80.0f);
    Text(cable, "Force", "90");
    // 50 is already the default count, so this is the unchanged case.
    cable->SetSegmentsCount(50);
    // Typing a used width does not rebuild either, and the 3 is lost at the next rebuild, which
    // measures the widget again and gets 12.
    Text(cable, "Used Width", "3");
    EXPECT_EQ(cable->GetCord().get(), cord);
    EXPECT_EQ(cord->GetForce(), 20.0f);
    // A count rebuilds with the new force; a size change rebuilds and measures again.
    cable->SetSegmentsCount(20);
    EXPECT_NE(cable->GetCord().get(), cord);
    EXPECT_EQ(cable->GetCord()->GetParticleCount(), 20);
    // The rebuild picks up 90, the last force written, and not the 80 set before it.
    EXPECT_EQ(cable->GetCord()->GetForce(), 90.0f);
    EXPECT_EQ(cable->GetUsedWidth(), 12.0f);
    Text(cable, "Height", "16");
    EXPECT_EQ(cable->GetUsedWidth(), 16.0f);

    // Locked: a size change keeps the cord and its width; the levels still rebuild.
    cable->LockCordChanges();
    cord = cable->GetCord().get();
    Text(cable, "Height", "30");
    EXPECT_EQ(cable->GetCord().get(), cord);
    EXPECT_EQ(cable->GetUsedWidth(), 16.0f);
    // Levels rebuild even under the lock, and that rebuild measures afresh: the height of 30 typed
    // while locked shows up only now.
    cable->SetCorrectLevels(3);
    EXPECT_NE(cable->GetCord().get(), cord);
    EXPECT_EQ(cable->GetUsedWidth(), 30.0f);
    EXPECT_EQ(cable->GetCord()->GetLevels(), 3);
    cord = cable->GetCord().get();
    cable->SetUseNewPhysics(true);
    EXPECT_NE(cable->GetCord().get(), cord);
    EXPECT_TRUE(cable->GetCord()->UsesNewPhysics());
}

TEST_P(PhysicsCableTest, ALoadedCableUsesItsSavedMeasuresAndTheEditorOnlyAdvancesTheClock) {
    const auto cable = MakeCable();
    // These two measures differ on purpose from the widget's 12 x 600, so the checks after
    // OnLoaded can tell a cord built from saved values from a measured one.
    Text(cable, "Used Width", "5");
    Text(cable, "Used Length", "300");
    Text(cable, "Texture", "cord.png");
    cable->OnLoaded();
    EXPECT_EQ(cable->GetCord()->GetWidth(), 5.0f);
    // 100 + 300 = 400; measuring the widget would have given 700.
    EXPECT_NEAR(cable->GetCord()->GetParticles().back().position.x, 400.0f, 1e-3f) << "laid out from the saved length";
    EXPECT_EQ(Strip(cable->GetMainStrip())->imageName, "cord.png");
    RunFrames(8);
    EXPECT_EQ(cable->GetFadeClock(), 8.0f * kFrameTime);
    RecordingGfxObject* strip = Strip(cable->GetMainStrip());
    // The clock has advanced by eight frames in both kinds, but in the editor no strip has been
    // built or filled.
    if (IsEditor()) {
        EXPECT_EQ(strip->builds, 0);
        EXPECT_TRUE(strip->positions.empty());
    } else {
        // Eight frames are one build and seven shape updates: after the first fill only the shape
        // is sent again.
        EXPECT_EQ(strip->builds, 1);
        EXPECT_EQ(strip->shapeUpdates, 7);
        // Two edge points for each of the 50 particles of the default count.
        EXPECT_EQ(strip->positions.size(), 100u);
        EXPECT_NEAR(cable->GetCord()->GetParticles().back().position.x, 700.0f, 1e-3f) << "the end follows the widget";
    }
}

TEST_P(PhysicsCableTest, TheAdditiveStripPulsesOncePerSecondAndIsRefilledWhenShown) {
    const auto cable = MakeCable();
    struct Sample {
        float at;
        float factor;
    };
    // With fade limits of 0 and 1 and a frequency of two pi, the factor is 0.5 + 0.5 * sin(2 * pi
    // * t): 0.5 at the start, 1 at a quarter second, 0 at three quarters, and 1 again a full
    // period after the first peak.
    for (const Sample& s : {Sample{0.0f, 0.5f}, Sample{0.25f, 1.0f}, Sample{0.75f, 0.0f}, Sample{1.25f, 1.0f}}) {
        // Update takes a time step, so each absolute sample time is turned into the distance from
        // the clock. The first sample gives 0 and is read without any update.
        const float step = s.at - cable->GetFadeClock();
        if (step > 0.0f)
            cable->Update(step);
        EXPECT_NEAR(cable->GetAdditiveFactor(), s.factor, 1e-4f) << s.at;
    }
    // The rest looks at strip contents, which the editor kind does not fill.
    if (IsEditor())
        return;
    const auto fresh = Make<CPhysicsCableObject>("Fresh");
    Text(fresh, "Width", "90");
    // Showing the strip fills it at once, before any Update, so it already has its 100 points when
    // it first becomes visible.
    fresh->SetAdditiveVisible(true);
    RecordingGfxObject* additive = Strip(fresh->GetAdditiveStrip());
    EXPECT_TRUE(additive->visible);
    ASSERT_EQ(additive->positions.size(), 100u);
    for (const vec2& p : additive->positions)
        EXPECT_TRUE(p.x == 0.0f && p.y == 0.0f) << "no step yet: the initial edges";
    fresh->Update(kFrameTime);
    EXPECT_NE(additive->positions[10].x, 0.0f);
    // The pulse reaches the strip as the alpha of its tint.
    EXPECT_NEAR(additive->tint.a, fresh->GetAdditiveFactor(), 1e-5f);
    fresh->SetAdditiveVisible(false);
    EXPECT_FALSE(additive->visible);
}

TEST_P(PhysicsCableTest, SimulateRunsExactlyItsStepsBetweenEndsMeasuredOnce) {
    const auto cable = MakeCable();
    // A bare cord with the cable's own start, length, width and default settings, stepped by hand
    // between the same fixed ends. Simulate has to match it exactly.
    CCableCord reference({100.0f, 206.0f}, 600.0f, 12.0f, 50, 5, 2, 20.0f, false);
    for (int i = 0; i < 7; ++i)
        reference.Step({100.0f, 206.0f}, 700.0f, 206.0f, 0.05f);
    const int builds = Strip(cable->GetMainStrip())->builds;
    cable->Simulate(7, 0.05f);
    // A zero or negative count runs no step. If either did, the cord would be ahead of the
    // seven-step reference.
    cable->Simulate(0, 0.05f);
    cable->Simulate(-3, 0.05f);
    for (std::size_t i = 0; i < reference.GetParticles().size(); ++i)
        EXPECT_EQ(cable->GetCord()->GetParticles()[i].position.y, reference.GetParticles()[i].position.y) << i;
    EXPECT_EQ(Strip(cable->GetMainStrip())->builds, builds) << "the strips are not refilled";
}

TEST_P(PhysicsCableTest, TheStripWidthIsTheHeightInSceneUnitsWhereverTheSceneStands) {
    const auto alone = MakeCable();
    float width = 0.0f;
    vec2 start;
    vec2 end;
    alone->GetEndPoints(start, end, width);
    EXPECT_EQ(width, 12.0f) << "outside a scene: its own height";
    const auto origin = Make<CBaseScene2D>("Origin");
    const auto moved = Make<CBaseScene2D>("Moved");
    // Only the camera differs between the two scenes. The strip width is a size, so shifting the
    // scene must not change it.
    moved->SetCameraPosition({300.0f, 200.0f});
    float widths[2] = {};
    int n = 0;
    for (const auto& scene : {origin, moved}) {
        const auto cable = Make<CPhysicsCableObject>("Cable in " + scene->GetName(), scene);
        Text(cable, "Height", "12");
        Text(cable, "Width", "600");
        cable->GetEndPoints(start, end, widths[n++]);
    }
    EXPECT_EQ(widths[0], widths[1]);
    // Both entries start at zero, so equality alone would also pass if no width were ever written.
    EXPECT_GT(widths[1], 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsCableTest, ::testing::Values(HierarchyKind::Play, HierarchyKind::Editor),
                         HierarchyKindName);

} // namespace
} // namespace Velto::Test

namespace Velto::Test {
namespace {

// A suite of its own, so that it can be instantiated for the play kind alone while reusing the
// cable helpers.
class PhysicsCableFormsTest : public PhysicsCableTest {};

TEST_P(PhysicsCableFormsTest, TheCableSurvivesBothObjectFormsWithItsLastSevenFieldsMarked) {
    if (IsEditor())
        GTEST_SKIP() << "the forms are the same in both kinds";
    // The XML form needs a node factory, which has to be in place before the round trip starts.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    const auto cable = MakeCable();
    // Some fields are moved off their defaults first; a field dropped on the way would otherwise
    // come back with the same value and go unnoticed.
    cable->SetTexture("cord.png");
    cable->SetAdditiveTexture("glow.png");
    cable->SetMinFade(0.25f);
    cable->LockCordChanges();
    ExpectObjectFormsRoundTrip(*hierarchy, "Cable",
                               {"Texture", "Additive Texture", "Segments Count", "Correct Iterations", "Correct Levels",
                                "Force", "Used Width", "Used Length", "Min Fade", "Max Fade", "Fade Freq",
                                "Use New Physics", "Cord Changes Locked"},
                               [this] { return MakeSecondHierarchy(); });
    const auto& info = CPhysicsCableObject::StaticClassInfo();
    const char* names[] = {"Texture", "Additive Texture", "Segments Count", "Correct Iterations", "Correct Levels",
                           "Force", "Used Width", "Used Length", "Min Fade", "Max Fade", "Fade Freq",
                           "Use New Physics", "Cord Changes Locked"};
    for (int i = 0; i < 13; ++i) {
        const auto field = info->FindField(names[i]);
        ASSERT_TRUE(field) << names[i];
        // The order of names matters here: indices 0 to 5 must lack the reported flag, and 6 to
        // 12, from Used Width on, must carry it, which makes seven.
        EXPECT_EQ((field->GetFlags() & kFieldFlagReported) != 0, i >= 6) << names[i];
    }
    EXPECT_NE(info->FindField("Texture")->GetSecondText().find("PNG (*.png)"), std::string::npos);
    const auto fresh = Make<CPhysicsCableObject>("Fresh");
    EXPECT_EQ(fresh->FindProperty("Segments Count", "")->GetText(), "50");
    EXPECT_NEAR(fresh->FindProperty("Fade Freq", "")->GetFloatValue(), 6.2831855f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PhysicsCableFormsTest, ::testing::Values(HierarchyKind::Play), HierarchyKindName);

} // namespace
} // namespace Velto::Test
