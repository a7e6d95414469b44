// The show and hide tool box actions: no target, no effect; "Instant" at once with the
// event, otherwise a slide, and nothing for a box already at that end.
#include "scripting/tool_box_actions.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

class ToolBoxActionsTest : public ScriptingFixture {
protected:
    void SetUp() override {
        ScriptingFixture::SetUp();
        box = MakeOf<CToolBox>("Box");
        ASSERT_TRUE(box);
        box->SetPosition({0.0f, 100.0f});
        // The height is also the length of the slide: shown, the box stands at y 100 where it was
        // placed, and hidden at y 0, one height further up.
        box->SetHeight(100.0f);
        MakeOf<CLoggingAction>("OnToolBoxShow_Shown", box);
        MakeOf<CLoggingAction>("OnToolBoxHide_Hidden", box);
        // Called by hand once the place, the height and the event actions are set; the tests then
        // begin with the box at its hidden end.
        box->OnLoaded();
        // Drops whatever the loading may have logged, so each test sees its own entries alone.
        ScriptCallLog().clear();
    }
    void TearDown() override {
        // Let go before the base tears down, so the fixture does not hold the box beyond that.
        box.reset();
        ScriptingFixture::TearDown();
    }
    template <class Action>
    std::shared_ptr<Action> MakeAction(const std::string& name, bool instant, bool targeted = true) {
        auto action = MakeOf<Action>(name);
        if (targeted)
            action->targetToolBox = box;
        action->instant = instant;
        return action;
    }
    // Hands over the log and leaves it empty, so each expectation covers only what happened since
    // the last take.
    static Log TakeLog() { return std::exchange(ScriptCallLog(), {}); }

    std::shared_ptr<CToolBox> box;
};

TEST_F(ToolBoxActionsTest, WithoutATargetTheyAnswerFalseAndDoNothing) {
    EXPECT_FALSE(MakeAction<CShowToolBoxAction>("Show", true, false)->Run());
    EXPECT_FALSE(MakeAction<CHideToolBoxAction>("Hide", true, false)->Run());
    auto gone = MakeAction<CShowToolBoxAction>("Gone", true);
    const auto other = MakeOf<CWidget>("NotABox");
    // The target accepts any widget, so the class is settled only when the action runs.
    gone->targetToolBox = other;
    EXPECT_FALSE(gone->Run()) << "a target of another class";
    // The last action pointed at this box before it was given the other target, and the box has
    // still not moved.
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(TakeLog(), Log{});
}

TEST_F(ToolBoxActionsTest, InstantActsAtOnceWithTheEventAndASlideWaitsForTheUpdates) {
    EXPECT_TRUE(MakeAction<CShowToolBoxAction>("ShowNow", true)->Run());
    EXPECT_EQ(box->GetShowRatio(), 1.0f);
    EXPECT_FLOAT_EQ(box->GetPosition().y, 100.0f);
    EXPECT_EQ(TakeLog(), Log{"execute OnToolBoxShow_Shown"});

    EXPECT_TRUE(MakeAction<CHideToolBoxAction>("Slide", false)->Run());
    EXPECT_EQ(box->GetMotion(), CToolBox::kHiding);
    EXPECT_EQ(TakeLog(), Log{}) << "it answers while the box slides";
    // One update long enough for the whole slide; the event comes at its end.
    box->Update(1.5f);
    EXPECT_EQ(box->GetShowRatio(), 0.0f);
    EXPECT_EQ(TakeLog(), Log{"execute OnToolBoxHide_Hidden"});

    EXPECT_TRUE(MakeAction<CHideToolBoxAction>("AgainSliding", false)->Run());
    EXPECT_EQ(box->GetMotion(), CToolBox::kIdle);
    EXPECT_EQ(TakeLog(), Log{}) << "already hidden: no slide, no event";
    EXPECT_TRUE(MakeAction<CHideToolBoxAction>("AgainInstant", true)->Run());
    EXPECT_FLOAT_EQ(box->GetPosition().y, 0.0f);
    EXPECT_EQ(TakeLog(), Log{"execute OnToolBoxHide_Hidden"}) << "instant fires even so";
}

} // namespace
} // namespace Velto::Test
