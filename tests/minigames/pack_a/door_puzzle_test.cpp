// The door puzzle: the opening sequence's completed fades in their order and the four left
// running, the pair table at the four quarter positions, four turns in a row, a call during
// a turn, the guard on the five references, and the skip that finishes at once.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/pack_a/door_puzzle_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "support/test_support.h"
#include "widgets/panel.h"

#include <array>
#include <cmath>
#include <string>

namespace Velto::Test {


// Logs which panel finished which fade.
class CDoorFadeProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CDoorFadeProbe;
        bool ok = true;
        ok = classInfo->AddFunction(MakeFunctionDef("TLIn", &C::TLIn)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("TLOut", &C::TLOut)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("TRIn", &C::TRIn)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("TROut", &C::TROut)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("BLIn", &C::BLIn)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("BLOut", &C::BLOut)) != nullptr && ok;
        ok = classInfo->AddFunction(MakeFunctionDef("BRIn", &C::BRIn)) != nullptr && ok;
        return classInfo->AddFunction(MakeFunctionDef("BROut", &C::BROut)) != nullptr && ok;
    }
    void TLIn() { Record("TL in"); }
    void TLOut() { Record("TL out"); }
    void TRIn() { Record("TR in"); }
    void TROut() { Record("TR out"); }
    void BLIn() { Record("BL in"); }
    void BLOut() { Record("BL out"); }
    void BRIn() { Record("BR in"); }
    void BROut() { Record("BR out"); }

private:
    static void Record(const std::string& line) {
        if (GameKitLog* log = ActiveGameKitLog())
            log->push_back(line);
    }
};

VELTO_RTTI_CLASS(CDoorFadeProbe, CHierarchyObject, "CDoorFadeProbe", 0);

namespace {

constexpr float kDoorPi = 3.1415927f;
constexpr const char* kPanelNames[] = {"Top Left panel", "Top Right panel", "Bottom Left panel", "Bottom Right panel"};
constexpr const char* kShort[] = {"TL", "TR", "BL", "BR"};

class DoorPuzzleTest : public MinigameKit {
protected:
    void SetUp() override {
        CDoorPuzzleMinigame::StaticClassInfo();
        CDoorFadeProbe::StaticClassInfo();
        MinigameKit::SetUp();
        door = Make<CDoorPuzzleMinigame>("Door");
        LogEvent(door, "OnFinished");
        handle = Make<CPanel>("Handle", door);
        probe = Make<CDoorFadeProbe>("Probe");
        Link("Handle image", handle);
        for (std::size_t i = 0; i < 4; ++i) {
            panels[i] = Make<CPanel>(kShort[i], door);
            Link(kPanelNames[i], panels[i]);
            ASSERT_TRUE(panels[i]->ConnectTriggerOnce("OnFadeInFinished", probe, std::string(kShort[i]) + "In", false));
            ASSERT_TRUE(panels[i]->ConnectTriggerOnce("OnFadeOutFinished", probe, std::string(kShort[i]) + "Out", false));
        }
    }
    void Link(const char* name, const std::shared_ptr<CHierarchyObject>& to) {
        ASSERT_TRUE(door->FindProperty(name, "")->SetGuid(to ? to->GetGuid() : KYVE_GUID{})) << name;
    }
    void Click() {
        Function<void()> function;
        ASSERT_TRUE(door->BindFunction("HandleClicked", function));
        function(nullptr);
    }
    // The four panels' visibility, lit (v) or dark (.), in the order TL, TR, BL, BR.
    std::string Lit() const {
        std::string text;
        for (const auto& panel : panels)
            text += panel->IsVisible() ? 'v' : '.';
        return text;
    }
    std::string Fading() const {
        std::string text;
        for (const auto& panel : panels)
            text += panel->IsFading() ? 'f' : '-';
        return text;
    }
    // Each panel's fade direction, taken from what finishes when it is completed.
    GameKitLog FinishFades() {
        TakeLog();
        for (const auto& panel : panels)
            panel->StopFade();
        return TakeLog();
    }

    std::shared_ptr<CDoorPuzzleMinigame> door;
    std::shared_ptr<CPanel> handle;
    std::array<std::shared_ptr<CPanel>, 4> panels;
    std::shared_ptr<CDoorFadeProbe> probe;
};

TEST_F(DoorPuzzleTest, TheOpeningSequenceCompletesSixFadesInOrderAndLeavesFourRunning) {
    door->OnLoaded();
    TakeLog();
    door->Activate();
    GameKitLog during;
    for (const std::string& line : TakeLog())
        if (line.find(" in") != std::string::npos || line.find(" out") != std::string::npos)
            during.push_back(line);
    // Each start completes the fade running on its panel: steps 2, 3, 5, 4, 7, 6.
    EXPECT_EQ(during, (GameKitLog{"TR in", "BR in", "TR out", "BL in", "BR out", "TL in"}));
    EXPECT_EQ(Fading(), "ffff");
    // Top right in over 1.25 s, bottom right in over 1.5 s, bottom left out over 1.25 s, top
    // left out over 1.5 s: after 1.25 s and a frame the first two have ended.
    RunFrames(81);
    EXPECT_EQ(Fading(), "f--f");
    EXPECT_EQ(TakeLog(), (GameKitLog{"TR in", "BL out"}));
    RunFrames(16);
    EXPECT_EQ(Fading(), "----");
    EXPECT_EQ(TakeLog(), (GameKitLog{"TL out", "BR in"}));
    EXPECT_EQ(Lit(), ".v.v");
    // The handle spun three half turns.
    EXPECT_NEAR(handle->GetRotationAbsolute(), 3.0f * kDoorPi, 1e-4f);
}

TEST_F(DoorPuzzleTest, TheHandlesPositionChoosesThePairThatCrossFades) {
    struct Case {
        float rotation;
        const char* expected;
    };
    for (const Case& c : {Case{0.0f, "TR in|BL out"}, Case{kDoorPi / 2.0f, "BR in|TL out"}, Case{kDoorPi, "BL in|TR out"},
                          Case{3.0f * kDoorPi / 2.0f, "TL in|BR out"}}) {
        SCOPED_TRACE(c.rotation);
        handle->SetRotationAbsolute(c.rotation);
        Click();
        EXPECT_EQ(Fading().find('f') != std::string::npos, true);
        GameKitLog done = FinishFades();
        std::string text;
        for (const std::string& line : done)
            text += (text.empty() ? "" : "|") + line;
        // The fade-in was started first; both finish when completed in panel order.
        const std::string expected = c.expected;
        const std::string in = expected.substr(0, expected.find('|'));
        const std::string out = expected.substr(expected.find('|') + 1);
        EXPECT_NE(text.find(in), std::string::npos) << text;
        EXPECT_NE(text.find(out), std::string::npos) << text;
        EXPECT_EQ(done.size(), 2u) << text;
        door->StopAnimations();
    }
}

TEST_F(DoorPuzzleTest, FourTurnsFromZeroLightTheQuartersInTurn) {
    for (const auto& panel : panels)
        panel->SetVisible(false);
    // Lit in turn: top right, bottom right, bottom left, top left, each dimming its opposite.
    const char* lit[] = {".v..", ".v.v", "..vv", "v.v."};
    for (int turn = 0; turn < 4; ++turn) {
        SCOPED_TRACE(turn);
        Click();
        // Two seconds and a frame: the turn and both fades have ended.
        RunFrames(129);
        EXPECT_EQ(Fading(), "----");
        EXPECT_NEAR(handle->GetRotationAbsolute(), static_cast<float>(turn + 1) * kDoorPi / 2.0f, 1e-3f);
        EXPECT_EQ(Lit(), lit[turn]);
    }
}

TEST_F(DoorPuzzleTest, ACallDuringATurnReadsTheRotationReachedSoFar) {
    Click();
    EXPECT_EQ(Fading(), "-ff-");
    // Three quarters of the first turn: 67.5 degrees, past the sine's threshold, so the
    // second pair is the right and left diagonal of bottom right and top left.
    RunFrames(96);
    EXPECT_NEAR(handle->GetRotationAbsolute(), 3.0f * kDoorPi / 8.0f, 1e-4f);
    Click();
    EXPECT_TRUE(panels[0]->IsFading());
    EXPECT_TRUE(panels[3]->IsFading());
    RunFrames(300);
    EXPECT_EQ(Lit(), ".v.v");
    // A quarter on from where the second call found it.
    EXPECT_NEAR(handle->GetRotationAbsolute(), 3.0f * kDoorPi / 8.0f + kDoorPi / 2.0f, 1e-3f);
}

TEST_F(DoorPuzzleTest, AnyMissingReferenceMakesBothOperationsDoNothing) {
    for (const char* name : {"Handle image", "Top Left panel", "Top Right panel", "Bottom Left panel", "Bottom Right panel"}) {
        SCOPED_TRACE(name);
        Link(name, nullptr);
        door->BuildBoard();
        Click();
        RunFrames(5);
        EXPECT_EQ(Fading(), "----");
        EXPECT_FLOAT_EQ(handle->GetRotationAbsolute(), 0.0f);
        if (std::string(name) == "Handle image")
            Link(name, handle);
        else
            for (std::size_t i = 0; i < 4; ++i)
                if (std::string(kPanelNames[i]) == name)
                    Link(name, panels[i]);
    }
}

TEST_F(DoorPuzzleTest, ASkipFinishesAtOnceAndLeavesTheDoorAlone) {
    door->OnLoaded();
    door->Activate();
    RunFrames(200);
    const std::string before = Lit();
    const float rotation = handle->GetRotationAbsolute();
    TakeLog();
    door->Skip();
    EXPECT_TRUE(door->IsFinished());
    EXPECT_EQ(Lit(), before);
    EXPECT_FLOAT_EQ(handle->GetRotationAbsolute(), rotation);
    bool finished = false;
    for (const std::string& line : TakeLog())
        finished = finished || line == "OnFinished";
    EXPECT_TRUE(finished);
}

} // namespace
} // namespace Velto::Test
