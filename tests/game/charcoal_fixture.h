/*
 * Supplies test fixtures that build charcoal targets, pieces and grids over recording doubles, and
 * a second fixture that drives them with mouse events through a window. There, a pushed event
 * travels through the message pump to the window procedure, on to the input source held in a
 * static slot, and reaches the hierarchy when the input is processed just before its update. The
 * renderer, the sound hook, the input target hook and the slot are shared by the whole process.
 * Each is therefore put in place before it is needed and withdrawn while the object behind it
 * still exists.
 */
#pragma once
// The charcoal suites' kit: the game kit with a recording renderer (its custom shapes record
// their arrays), a sound hook handing out instances that count their stops, and a target of
// 320 x 160 over a 32 x 16 grid (cells of 10 x 10). The road kit adds SDL mouse events on
// SDL's offscreen driver through the window procedure, the input service and the widgets
// input manager.
#include "game/charcoal.h"
#include "game/charcoal_sub_region.h"
#include "game/charcoal_target.h"
#include "game/charcoal_target_hint_hook.h"
#include "audio/sound/sound_tree.h"
#include "hierarchy/input_target_hook.h"
#include "hierarchy/sound_hook.h"
#include "input/gesture_event_info.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "io/memory_stream_reader.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Stop and ForceEnd raise the same count, and a call on an instance that has already stopped
// raises it again, so stops counts calls and not changes of state.
class CountingSoundInstance final : public CSoundInstance {
public:
    bool IsPlaying() override { return playing; }
    void Stop() override {
        playing = false;
        ++stops;
    }
    void ForceEnd() override {
        playing = false;
        ++stops;
    }

    bool playing = true;
    int stops = 0;
};

// Registers its own address for as long as it lives, which is why it cannot be copied. The
// destructor sets the hook to null and not to an earlier one, so two of these do not nest.
class CountingSoundHook final : public ISoundHook {
public:
    CountingSoundHook() { SetSoundHook(this); }
    ~CountingSoundHook() override { SetSoundHook(nullptr); }
    CountingSoundHook(const CountingSoundHook&) = delete;
    CountingSoundHook& operator=(const CountingSoundHook&) = delete;

    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        instances.push_back(std::make_shared<CountingSoundInstance>());
        // The caller gets a weak pointer, and the vector holds the strong one, so the instance
        // outlives the call. Entry k of played belongs to entry k of instances.
        return instances.back();
    }

    std::vector<std::string> played;
    std::vector<std::shared_ptr<CountingSoundInstance>> instances;
};

class CharcoalKit : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
    }
    // The base kit goes first so that whatever it releases still runs with the renderer installed.
    void TearDown() override {
        GameKit::TearDown();
        installed_.reset();
    }

    std::shared_ptr<CCharcoalTarget> MakeTarget(const std::string& name = "Plate",
                                                const std::shared_ptr<CCharcoal>& piece = nullptr) {
        auto target = Make<CCharcoalTarget>(name);
        // EXPECT with an early return stands in for ASSERT, which needs a function returning void.
        EXPECT_TRUE(target);
        if (!target)
            return nullptr;
        target->SetWidth(320.0f);
        target->SetHeight(160.0f);
        // Sixteen rows over the height of 160 give cells 10 high.
        target->FindProperty("Grid Height", "")->SetText("16");
        target->SetCharcoal(piece);
        return target;
    }
    std::shared_ptr<CCharcoal> MakePiece(const std::string& name = "Stick") {
        auto piece = Make<CCharcoal>(name);
        EXPECT_TRUE(piece);
        if (!piece)
            return nullptr;
        piece->SetWidth(20.0f);
        piece->SetHeight(20.0f);
        // The load step is run by hand once the size is set. MakeTarget makes no such call.
        piece->OnLoaded();
        return piece;
    }
    // The grid as a save brings it: a 32-bit count, then the bytes.
    static void LoadGrid(CCharcoalTarget& target, const std::vector<std::uint8_t>& grid) {
        std::vector<std::uint8_t> saved(4);
        const auto count = static_cast<std::uint32_t>(grid.size());
        // Lowest byte first: a full grid of 32 x 16 = 512 cells is 0x200, stored as 00 02 00 00.
        for (int k = 0; k < 4; ++k)
            saved[k] = static_cast<std::uint8_t>(count >> (8 * k));
        saved.insert(saved.end(), grid.begin(), grid.end());
        CMemoryStreamReader reader(saved);
        const std::shared_ptr<CClassField> field = target.GetClassTypeInfo()->FindField("GridData");
        ASSERT_TRUE(field);
        // The field must consume the prefix and every cell, 4 + 512 = 516 bytes for a full grid. A
        // failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(field->ReadBinary(static_cast<CRttiClass*>(&target), reader), saved.size());
    }
    static SDragGestureEventInfo DragAt(const vec2& position) {
        SDragGestureEventInfo info;
        info.position = position;
        return info;
    }

    // Declared before installed_, so it is destroyed after it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    CountingSoundHook sounds;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

// The static inside an inline function gives one slot for all translation units. It does not own
// the source.
inline Win32LowLevelInputSource*& CharcoalRoadSource() {
    static Win32LowLevelInputSource* source = nullptr;
    return source;
}

// Windows sends messages while the window is still being created and again while it is destroyed;
// the slot is null at both times, and they fall through to the default handling.
inline LRESULT CharcoalRoadProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Win32LowLevelInputSource* source = CharcoalRoadSource();
    if (source && source->HandleMessage(window, message, wParam, lParam))
        return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

class CharcoalRoadKit : public CharcoalKit {
protected:
    static constexpr const char16_t* kWindowClass = u"CharcoalRoadKit";

    void SetUp() override {
        CharcoalKit::SetUp();
        // Must come before the first window, since SDL reads the variable when its video starts.
        // The last argument overwrites a value already set.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof(windowClass);
        windowClass.lpfnWndProc = CharcoalRoadProc;
        windowClass.lpszClassName = kWindowClass;
        ASSERT_NE(RegisterClassExW(&windowClass), 0);
        window_ = CreateWindowExW(0, kWindowClass, u"charcoal", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 0, 0, 800,
                                  600, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        core.input = input_;
        source_ = Win32LowLevelInputSource::Create(window_);
        input_->SetSource(source_);
        CharcoalRoadSource() = source_.get();
        SetInputTargetHook(&input_->GetTargetHook());
        input_->GetWidgetsInputManager()->SetRoot(hierarchy);
        // Drains what creating the window queued, so a test's first frame starts with its own
        // events.
        Pump();
    }
    // The hook belongs to input_ and the slot points into source_, so both are cleared before
    // those are released. The window goes after them, and its class last, because a class cannot
    // be unregistered while one of its windows exists.
    void TearDown() override {
        SetInputTargetHook(nullptr);
        CharcoalRoadSource() = nullptr;
        if (hierarchy)
            hierarchy->Clear();
        core.input.reset();
        input_.reset();
        source_.reset();
        if (IsWindow(window_))
            DestroyWindow(window_);
        UnregisterClassW(kWindowClass, nullptr);
        CharcoalKit::TearDown();
    }
    static void Pump() {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
    }
    // Pumping comes first so that an event pushed just before the call takes effect in this same
    // frame.
    void Frame() {
        Pump();
        input_->ProcessInput(hierarchy);
        hierarchy->Update(kFrameTime);
    }
    void Move(int x, int y) {
        ASSERT_TRUE(PushMouseMotionEvent(window_, x, y, false));
        Frame();
    }
    // Handles one half of a click; a press and its release are two calls and so span two frames.
    void Press(int x, int y, bool down) {
        ASSERT_TRUE(PushMouseButtonEvent(window_, 1, down, 1, x, y));
        Frame();
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
};

} // namespace Velto::Test
