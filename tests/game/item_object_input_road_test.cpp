// An item object picked up by SDL mouse events on SDL's offscreen driver, through the window
// procedure, the input service and the widgets input manager: hovering shows "Pick Up" on
// its cursor layer, a click collects the item, and the faded object takes no further clicks.
#include "game/item_object.h"

#include "game/item.h"
#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/game_kit.h"
#include "support/item_doubles.h"

#include <cstdlib>

namespace Velto::Test {
namespace {

using Log = std::vector<std::string>;

// The window procedure is a plain function with no object behind it, so the fixture lends it the
// input source through this pointer. It is null while the window is being created and again before
// the source is released, and messages arriving then take the default path.
Win32LowLevelInputSource* g_source = nullptr;

LRESULT SourceFirstProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_source && g_source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

const char16_t* kClass = u"ItemObjectInputRoadTest";

class ItemObjectInputRoadTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        RegisterItemDoubles();
        ASSERT_TRUE(InitAllTypes());
        // SDL picks its video driver when its video subsystem starts, so the variable has to be
        // set before the window is made. The last argument overwrites a value already in the
        // environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = SourceFirstProc;
        windowClass.lpszClassName = kClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kClass, u"items", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800, 600,
                                  nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        core.input = input_;
        // The source is tied to the window handle, so it can only be made once the window exists.
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        g_source = source_.get();
        SetInputTargetHook(&input_->GetTargetHook());
        input_->GetWidgetsInputManager()->SetRoot(hierarchy);
        Pump();
    }
    void TearDown() override {
        // The hook points into the input service and the window procedure uses the source, so both
        // pointers are cleared before the objects behind them go.
        SetInputTargetHook(nullptr);
        g_source = nullptr;
        core.input.reset();
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kClass, nullptr);
        GameKit::TearDown();
    }
    // Empties the message queue without waiting: PeekMessageW returns false as soon as nothing is
    // left.
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // One frame in a fixed order: queued messages reach the source first, then the input service
    // hands them to the hierarchy, then the hierarchy advances. An event pushed before the call
    // therefore shows its effect in the log this call returns.
    Log Frame() {
        Pump();
        input_->ProcessInput(hierarchy);
        hierarchy->Update(kFrameTime);
        return TakeLog();
    }
    void Move(int x, int y) { ASSERT_TRUE(PushMouseMotionEvent(window_, x, y, false)); }
    // Press and release are both queued before the next frame, so a single Frame() sees the whole
    // click.
    void Click(int x, int y) {
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, true, 1, x, y));
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, false, 1, x, y));
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

TEST_F(ItemObjectInputRoadTest, HoverShowsPickUpAndAClickCollectsTheItem) {
    const auto inventory = Make<CRecordingInventory>("Inventory");
    const auto key = Make<CItem>("Key");
    const auto object = Make<CItemObject>("Key object");
    ASSERT_TRUE(inventory && key && object);
    object->InsertItem(key);
    object->SetPosition({100.0f, 100.0f});
    object->SetWidth(80.0f);
    object->SetHeight(60.0f);
    LogEvent(object, "OnPickup");
    Frame();

    // The point is the object's position plus half its size: 100 + 80 / 2 and 100 + 60 / 2.
    Move(140, 130);
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(cursor->NameOnLayer(CItemObject::kCursorLayer), "Pick Up");

    Click(140, 130);
    EXPECT_EQ(Frame(), (Log{"collected Key at 0", "flight Key from Key object texture ''", "OnPickup"}));
    EXPECT_TRUE(object->IsNoInput());
    // The fade advances with the updates. The logs of these frames are dropped, so the next check
    // sees only what the second click causes.
    for (int frame = 0; frame < 32; ++frame)
        Frame();
    EXPECT_FLOAT_EQ(object->GetColor().a, 0.0f) << "faded out";

    Click(140, 130);
    EXPECT_TRUE(Frame().empty()) << "the picked-up object takes no click";
    Move(500, 500);
    Frame();
    // The layer's entry must be gone altogether, not merely left with an empty name.
    EXPECT_EQ(cursor->layers.count(CItemObject::kCursorLayer), 0u);
}

} // namespace
} // namespace Velto::Test
