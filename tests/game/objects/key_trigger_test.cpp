// Key triggers: "OnKeyPressed" on the release of the configured key through the widgets input
// manager, and the cases that keep it quiet (defaults, debug mode only, console open, another key).
#include "game/objects/key_trigger.h"

#include "core/in_game_console.h"
#include "input/key_codes.h"
#include "input/widgets_input_manager.h"
#include "support/game_kit.h"

#include <memory>

namespace Velto::Test {
namespace {

class OpenConsole final : public IInGameConsole {
public:
    bool IsAvailable() override { return true; }
    void Shutdown() override {}
    void Update(float) override {}
    void SetCurrentHierarchy(std::shared_ptr<IHierarchy>) override {}
    bool IsOpen() override { return true; }
    const std::string& GetOutputText() override { return text_; }
    std::string GetCommandText(std::uint32_t) override { return {}; }
    bool HandleChar(std::int32_t) override { return false; }
    bool HandleKey(std::int32_t, std::int32_t) override { return false; }

private:
    std::string text_;
};

class KeyTriggerTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        trigger = Make<CKeyTrigger>("KeyTrigger");
        ASSERT_TRUE(trigger);
        LogEvent(trigger, "OnKeyPressed");
        manager.SetRoot(hierarchy);
    }
    void TearDown() override {
        manager.SetRoot(nullptr);
        GameKit::TearDown();
    }

    // Press and release through the manager; the log after each.
    GameKitLog Stroke(std::int32_t key) {
        manager.OnKeyDown(key, 0);
        GameKitLog afterPress = TakeLog();
        EXPECT_TRUE(afterPress.empty()) << "the press fires nothing";
        manager.OnKeyUp(key, 0);
        return TakeLog();
    }

    const std::int32_t keyI = CharacterToKeyCode('I');
    CWidgetsInputManager manager;
    std::shared_ptr<CKeyTrigger> trigger;
};

TEST_F(KeyTriggerTest, FiresOnTheReleaseOfItsKeyOnly) {
    ASSERT_NE(keyI, 136);
    const struct {
        const char* name;
        std::int32_t character;
        bool debugModeOnly;
        std::int32_t key;
        bool fires;
    } cases[] = {
        {"defaults: unmapped code, debug mode only", 136, true, 136, false},
        {"its key, debug mode only", keyI, true, keyI, false},
        {"its key, debug mode only cleared", keyI, false, keyI, true},
        {"another key", keyI, false, CharacterToKeyCode('J'), false},
        {"unmapped code set and cleared flag", 136, false, 136, true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        trigger->character = row.character;
        trigger->debugModeOnly = row.debugModeOnly;
        EXPECT_EQ(trigger->KeyUp(row.key), row.fires) << "answer";
        EXPECT_EQ(TakeLog(), row.fires ? GameKitLog{"OnKeyPressed"} : GameKitLog{});
        EXPECT_EQ(Stroke(row.key), row.fires ? GameKitLog{"OnKeyPressed"} : GameKitLog{});
    }
}

TEST_F(KeyTriggerTest, AHiddenTriggerKeepsQuiet) {
    trigger->character = keyI;
    trigger->debugModeOnly = false;
    trigger->Hide();
    EXPECT_FALSE(trigger->KeyUp(keyI));
    EXPECT_TRUE(Stroke(keyI).empty());
    trigger->ShowNow();
    EXPECT_EQ(Stroke(keyI), GameKitLog{"OnKeyPressed"});
}

TEST_F(KeyTriggerTest, ConsoleOpenPassesTheKeyOn) {
    trigger->character = keyI;
    trigger->debugModeOnly = false;
    const std::shared_ptr<IInGameConsole> previous = ReplaceInGameConsole(std::make_shared<OpenConsole>());
    EXPECT_FALSE(trigger->KeyUp(keyI));
    EXPECT_TRUE(Stroke(keyI).empty());
    ReplaceInGameConsole(previous);
    EXPECT_EQ(Stroke(keyI), GameKitLog{"OnKeyPressed"});
}

TEST_F(KeyTriggerTest, RegisteredSurface) {
    const auto& info = CKeyTrigger::StaticClassInfo();
    EXPECT_EQ(info->GetBaseClass(), CWidget::StaticClassInfo());
    for (const char* field : {"Character", "Debug mode only", "Events.OnKeyPressed"})
        EXPECT_TRUE(info->FindField(field)) << field;
    EXPECT_FALSE(trigger->Char('I'));
}

} // namespace
} // namespace Velto::Test
