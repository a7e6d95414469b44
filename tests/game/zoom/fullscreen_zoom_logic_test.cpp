// The full-screen zoom logic's counter and its expiry (the "OnExpired" actions, the opener
// switched off, the first back switcher in depth-first order), and the zoom group's field.
#include "game/zoom/fullscreen_zoom_logic.h"

#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_group.h"
#include "reflection/class_field.h"
#include "support/game_kit.h"
#include "widgets/panel.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

class FullscreenZoomLogicTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Depth first, root first: the back switcher inside "Deep" comes before "Outer back".
        auto deep = Make<CPanel>("Deep");
        innerBack = Make<CBackSwitcher>("Inner back", deep);
        outerBack = Make<CBackSwitcher>("Outer back");
        opener = Make<CFullscreenZoomSwitcher>("Opener");
        logic = Make<CFullscreenZoomLogic>("Uses");
        ASSERT_TRUE(innerBack && outerBack && opener && logic);
        logic->SetSwitcher(opener);
        LogEvent(logic, "OnExpired");
    }

    std::shared_ptr<CBackSwitcher> innerBack;
    std::shared_ptr<CBackSwitcher> outerBack;
    std::shared_ptr<CFullscreenZoomSwitcher> opener;
    std::shared_ptr<CFullscreenZoomLogic> logic;
};

TEST_F(FullscreenZoomLogicTest, TheCounterExpiresOnceAtZeroAndLeavesThroughTheFirstBackSwitcher) {
    const struct {
        const char* what;
        std::int32_t counter;
        // The calls in order: 'd' decrement, 'f' the last-use check.
        const char* calls;
        std::vector<std::int32_t> counters;
        GameKitLog expiredAfter;
        bool expires;
    } cases[] = {
        {"no counting", -1, "dd", {-1, -1}, {}, false},
        {"one use", 1, "dd", {0, 0}, {"OnExpired"}, true},
        {"three uses", 3, "fddfd", {3, 2, 1, 1, 0}, {"OnExpired", "OnExpired"}, true},
    };
    bool first = true;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case on a tree of its own.
        if (!std::exchange(first, false)) {
            TearDown();
            SetUp();
        }
        logic->SetExpiredCounter(c.counter);
        std::vector<std::int32_t> counters;
        for (const char* call = c.calls; *call != '\0'; ++call) {
            if (*call == 'd')
                logic->DecrementCounter();
            else
                logic->FireExpiredIfLast();
            counters.push_back(logic->GetExpiredCounter());
        }
        EXPECT_EQ(counters, c.counters);
        EXPECT_EQ(TakeLog(), c.expiredAfter);
        EXPECT_EQ(opener->IsInputEnabled(), !c.expires);
        EXPECT_EQ(innerBack->IsActiveSwitcher(), c.expires);
        EXPECT_FALSE(outerBack->IsActiveSwitcher()) << "only the first back switcher";
    }
}

TEST_F(FullscreenZoomLogicTest, WithoutSwitcherOrBackSwitcherTheExpiryOnlyRunsItsActions) {
    auto alone = Make<CFullscreenZoomLogic>("Alone");
    LogEvent(alone, "OnExpired");
    hierarchy->DeleteObject(innerBack);
    hierarchy->DeleteObject(outerBack);
    alone->SetExpiredCounter(1);
    alone->DecrementCounter();
    EXPECT_EQ(TakeLog(), GameKitLog{"OnExpired"});
    EXPECT_EQ(alone->GetExpiredCounter(), 0);
}

// The kit registers every class, so the fields are there also when this test runs alone.
TEST_F(FullscreenZoomLogicTest, TheZoomGroupNamesItsHierarchyFile) {
    const auto field = CZoomGroup::StaticClassInfo()->FindField("Filename");
    ASSERT_TRUE(field);
    EXPECT_EQ(field->GetDescription(), "Hierarchy filename.");
    EXPECT_EQ(field->GetSecondText(), "KYVE map (*.kyvemap)");
    EXPECT_NE(field->GetFlags() & kFieldFlagFileName, 0u);
    const auto counter = CFullscreenZoomLogic::StaticClassInfo()->FindField("Expired Counter");
    ASSERT_TRUE(counter);
}

} // namespace
} // namespace Velto::Test
