// Passive elements: a plain click fires "OnCloseUp" and plays "Close_up", items are ignored,
// the cursor type shows only with "Close up cursor", the context text always.
#include "game/objects/passive_element.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace passive_element {
namespace {

using Names = std::vector<std::string>;

// These tests click, hover and use items on freshly made elements, then read back what happened
// through text logs. The comment service, the HUD and the watched triggers all write into one
// shared log, so a single list comparison checks both which events came and in what order. Sounds
// are collected apart from that log and the cursor layers are inspected directly. Reading the log
// or the sounds empties them, so each check sees only what came since the previous read.
class PassiveElementTest : public GameKit {
protected:
    Names Sounds() { return std::exchange(owner->playedSounds, {}); }
};

TEST_F(PassiveElementTest, APlainClickClosesUpAndPlaysItsSound) {
    struct Case {
        const char* label;
        std::int32_t button;
        bool actions;
        Names events;
        Names sounds;
    };
    // The close-up action runs before the plain click trigger. A touch (button 3) closes up
    // without OnMouseClick, and buttons 1 and 2 do the reverse.
    const Case cases[] = {
        {"a left click", 0, true, {"hide all comments", "hide all comments", "OnCloseUp", "OnMouseClick"}, {"Close_up"}},
        {"a touch", 3, true, {"hide all comments", "hide all comments", "OnCloseUp"}, {"Close_up"}},
        {"no actions: the sound still plays", 0, false, {"hide all comments", "hide all comments", "OnMouseClick"},
         {"Close_up"}},
        {"a right click is only a click", 1, true, {"OnMouseClick"}, {}},
        {"a middle click is only a click", 2, true, {"OnMouseClick"}, {}},
    };
    RecordingCommentService comments(log);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto painting = Make<CPassiveElement>("Painting");
        if (c.actions)
            LogEvent(painting, "OnCloseUp");
        WatchTriggers(painting, {"OnMouseClick"});
        // Drops whatever the set-up logged, so the comparison below covers the click alone.
        TakeLog();
        painting->MouseClick(c.button, vec2{});
        EXPECT_EQ(TakeLog(), c.events);
        EXPECT_EQ(Sounds(), c.sounds);
        hierarchy->DeleteObject(painting);
    }
    // An item used on it only hides the comments.
    const auto painting = Make<CPassiveElement>("Painting");
    LogEvent(painting, "OnCloseUp");
    TakeLog();
    // One "hide all comments" is expected here, against two for a click that closes up.
    painting->UseOnObject(Make<CPanel>("Key"));
    EXPECT_EQ(TakeLog(), Names{"hide all comments"});
    EXPECT_EQ(Sounds(), Names{});
}

TEST_F(PassiveElementTest, TheCursorTypeShowsOnlyWithCloseUpCursor) {
    struct Case {
        const char* label;
        bool closeUpCursor;
        std::int32_t type;
        const char* context;
        const char* cursor;
        Names hud;
    };
    const Case cases[] = {
        {"flag clear: no cursor", false, 34, "", "", {}},
        {"flag clear: the context text still shows", false, 34, "A painting",
         "", {"hud show cursor text A painting", "hud hide cursor text"}},
        {"flag set: the type on layer 4", true, 34, "", "type 34", {}},
        {"flag set, another type", true, 7, "Look", "type 7", {"hud show cursor text Look", "hud hide cursor text"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        RecordingGameHud hud(log);
        const auto painting = Make<CPassiveElement>("Painting");
        // Checked before the property is written, since two of the cases write 34 themselves.
        EXPECT_EQ(painting->GetCursorType(), 34) << "\"Comment\" by default";
        ASSERT_TRUE(painting->FindProperty("Close up cursor", "")->SetBool(c.closeUpCursor));
        ASSERT_TRUE(painting->FindProperty("Cursor type", "")->SetInt(c.type));
        ASSERT_TRUE(painting->FindProperty("Cursor Context", "")->SetString(c.context));
        // Emptied so that the size check below counts only the layers this one enter has set.
        cursor->layers.clear();
        TakeLog();
        painting->MouseEnter(nullptr, vec2{});
        EXPECT_EQ(cursor->NameOnLayer(CPassiveElement::kCursorLayer), c.cursor);
        EXPECT_EQ(cursor->layers.size(), c.closeUpCursor ? 1u : 0u) << "no other layer";
        painting->MouseLeave(nullptr);
        EXPECT_EQ(cursor->NameOnLayer(CPassiveElement::kCursorLayer), "");
        // Read after both enter and leave, so a context text gives a show followed by a hide, and
        // an empty text gives neither.
        EXPECT_EQ(TakeLog(), c.hud);
        hierarchy->DeleteObject(painting);
    }
}

} // namespace
} // namespace passive_element
} // namespace Velto::Test
