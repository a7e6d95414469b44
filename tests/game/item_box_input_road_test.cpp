// An item carried out of the bar into a box by SDL mouse events on SDL's offscreen driver,
// through the window procedure, the input service and the widgets input manager: a click on
// the slot takes the coin onto the cursor, a click on the box puts it in.
#include "game/inventory.h"

#include "game/inventory_slot.h"
#include "game/item.h"
#include "game/item_box.h"
#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/game_kit.h"

#include <algorithm>
#include <cstdlib>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// A window procedure is a plain function without an object, so it reaches the source through this
// pointer. It does not own the source and is cleared before the source is released.
Win32LowLevelInputSource* g_source = nullptr;

// The source sees each message first, and one it handles ends here. While no source is set, as
// during window creation, everything goes to the default procedure.
LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"ItemBoxInputRoadTest";

class ItemBoxInputRoadTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // Has to come before the window is made, because SDL picks its video driver when video
        // starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"boxes", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        core.input = input_;
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
        // The hook points into input_, so TearDown clears it before that object is released.
        SetInputTargetHook(&input_->GetTargetHook());
        input_->GetWidgetsInputManager()->SetRoot(hierarchy);
        // Drains the messages left by window creation, so the test starts with an empty queue.
        Pump();
    }
    void TearDown() override {
        SetInputTargetHook(nullptr);
        g_source = nullptr;
        // SetUp can stop at a failed assertion, so the hierarchy and the window are checked before
        // use.
        if (hierarchy)
            hierarchy->Clear();
        core.input.reset();
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        // Windows refuses to unregister a class that still has a window, so the window is
        // destroyed first.
        UnregisterClassW(kClass, nullptr);
        GameKit::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    void Frame() {
        // Pumping comes first so that the input service finds this frame's events, and the update
        // then runs on their result.
        Pump();
        input_->ProcessInput(hierarchy);
        hierarchy->Update(kFrameTime);
    }
    void Move(int x, int y) {
        ASSERT_TRUE(PushMouseMotionEvent(window_, x, y, false));
        Frame();
    }
    // The pointer moves onto the target before the press, and press and release fall in separate
    // frames. The extra frame at the end lets whatever the release began settle before the test
    // looks.
    void Click(int x, int y) {
        Move(x, y);
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, x, y));
        Frame();
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, x, y));
        Frame();
        Frame();
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(ItemBoxInputRoadTest, ATapOnTheSlotTakesTheCoinAndATapOnTheBoxPutsItIn) {
    const auto bar = Make<CInventory>("Inventory");
    const auto slot = Make<CInventorySlot>("Slot", bar);
    const auto coin = Make<CItem>("Coin");
    const auto box = Make<CItemBox>("Pedestal");
    ASSERT_TRUE(bar && slot && coin && box);
    // Position plus half the size gives the click points used below: 100 + 32 and 500 + 32 for the
    // slot, 400 + 40 and 200 + 30 for the box.
    slot->SetPosition({100.0f, 500.0f});
    slot->SetWidth(64.0f);
    slot->SetHeight(64.0f);
    ASSERT_TRUE(slot->PutItem(coin));
    box->SetPosition({400.0f, 200.0f});
    box->SetWidth(80.0f);
    box->SetHeight(60.0f);
    box->itemPattern = "Coin";
    // Called by hand once size and pattern are set, since this box is built in code and not
    // loaded.
    box->OnLoaded();
    LogEvent(box, "Item Inserted");
    // Logged so that a refusal would show up: the exact match on "Item Inserted" below also proves
    // that the box did not reject the coin.
    LogEvent(box, "Unfit Item Clicked");
    hierarchy->Enter();
    Frame();

    Click(132, 532);
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(coin->GetObjectState(), CItem::kCarried);
    EXPECT_EQ(bar->GetState(), 1) << "a tap by the mouse shows the coin as the cursor";
    EXPECT_EQ(cursor->NameOnLayer(CInventory::kCarriedCursorLayer), coin->GetIcon());
    const Log sounds = owner->playedSounds;
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), "Item_Pick_from_Inventory"), sounds.end());
    // Empties the log, so the next check sees just what the click on the box causes.
    TakeLog();

    Click(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Inserted"});
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr) << "the coin left the bar";
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(coin->GetOwnerSlot(), box);
    EXPECT_FALSE(coin->IsCollectable());
    EXPECT_EQ(cursor->layers.count(CInventory::kCarriedCursorLayer), 0u);
    // Putting the coin away must also leave no input filter of the carry active, or later clicks
    // could be held back.
    EXPECT_EQ(input_->GetWidgetsInputManager()->GetFilter().GetActiveFilterName(), "NO FILTER");

    // A click on the full box gives the coin back onto the cursor; let go over the empty slot,
    // it cannot go into the bar any more and returns to the box.
    LogEvent(box, "Item Removed");
    Click(440, 230);
    EXPECT_EQ(TakeLog(), Log{"Item Removed"});
    EXPECT_EQ(bar->GetSelectedItem(), coin);
    EXPECT_EQ(box->GetInsertedItem(), nullptr);
    Click(132, 532);
    EXPECT_EQ(bar->GetSelectedItem(), nullptr);
    EXPECT_EQ(box->GetInsertedItem(), coin);
    EXPECT_EQ(slot->GetItem(), nullptr);
}

} // namespace
} // namespace Velto::Test
