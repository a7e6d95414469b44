/*
 * Builds the charcoal targets and pieces that the suites share, and puts a recording renderer and
 * a counting sound hook in place for the length of each test. A test makes a piece, hands it to a
 * target, adds what else the target should own and only then loads and starts it. Grid contents
 * can also be written straight into the target through its reflected field, without any rubbing.
 * The road kit drives the same objects with mouse events, running a frame after each so that the
 * event has been handled when the call returns.
 */
#pragma once
// The charcoal suites' kit: the game kit with a recording renderer (its custom shapes record
// their arrays), a sound hook handing out instances that count their stops, and a target of
// 320 x 160 over a 32 x 16 grid (cells of 10 x 10). The road kit adds SDL mouse events on
// SDL's offscreen driver through the window procedure, the input service and the widgets
// input manager.
#include "audio/sound/sound_tree.h"
#include "game/charcoal/charcoal.h"
#include "game/charcoal/charcoal_sub_region.h"
#include "game/charcoal/charcoal_target.h"
#include "game/charcoal/charcoal_target_hint_hook.h"
#include "hierarchy/sound_hook.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "support/game_kit.h"
#include "support/gfx_doubles.h"
#include "support/input_road.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// Both ways of ending a sound raise the same counter, also when it has already stopped, so a sound
// ended twice shows 2.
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

class CountingSoundHook final : public ISoundHook {
public:
    // Registers itself as the one global hook, and the destructor clears the hook instead of
    // restoring an earlier one. Only one may live at a time.
    CountingSoundHook() { SetSoundHook(this); }
    ~CountingSoundHook() override { SetSoundHook(nullptr); }
    // A copy would clear the global hook when it is destroyed, while the first object is still in
    // use.
    CountingSoundHook(const CountingSoundHook&) = delete;
    CountingSoundHook& operator=(const CountingSoundHook&) = delete;

    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        played.push_back(name);
        // The list owns the instance and the caller gets only a weak handle, so the handle stays
        // good, and the stop count readable, for as long as the hook lives.
        instances.push_back(std::make_shared<CountingSoundInstance>());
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
    void TearDown() override {
        // The base goes first, so whatever it frees still finds the renderer installed.
        GameKit::TearDown();
        installed_.reset();
    }

    // Returns the target unloaded, so that the caller can add regions or change fields before
    // calling OnLoaded.
    std::shared_ptr<CCharcoalTarget> MakeTarget(const std::string& name = "Plate",
                                                const std::shared_ptr<CCharcoal>& piece = nullptr) {
        auto target = Make<CCharcoalTarget>(name);
        // The fatal assertions of the test library work only in functions returning void, so a
        // failure is recorded here and null is returned.
        EXPECT_TRUE(target);
        if (!target)
            return nullptr;
        target->SetWidth(320.0f);
        target->SetHeight(160.0f);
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
        // Unlike the target, the piece comes back already loaded.
        piece->OnLoaded();
        return piece;
    }
    // The grid as a save brings it: a 32-bit count, then the bytes.
    static void LoadGrid(CCharcoalTarget& target, const std::vector<std::uint8_t>& grid) {
        std::vector<std::uint8_t> saved;
        saved.reserve(4 + grid.size());
        const auto count = static_cast<std::uint32_t>(grid.size());
        // The count goes low byte first: 561 bytes give 49, 2, 0, 0, as 2 x 256 + 49 = 561.
        for (int k = 0; k < 4; ++k)
            saved.push_back(static_cast<std::uint8_t>(count >> (8 * k)));
        saved.insert(saved.end(), grid.begin(), grid.end());
        CMemoryStreamReader reader(saved);
        const std::shared_ptr<CClassField> field = target.GetClassTypeInfo()->FindField("GridData");
        ASSERT_TRUE(field);
        // The read must use up everything: 565 bytes for a full grid of 33 x 17 vertices, 4 for
        // the count and 561 for the values.
        ASSERT_EQ(field->ReadBinary(static_cast<CRttiClass*>(&target), reader), saved.size());
    }
    static SDragGestureEventInfo DragAt(const vec2& position) {
        SDragGestureEventInfo info;
        info.position = position;
        return info;
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    CountingSoundHook sounds;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

class CharcoalRoadKit : public CharcoalKit {
protected:
    void SetUp() override {
        CharcoalKit::SetUp();
        // A fatal failure inside Open leaves only Open itself. The wrapper makes it end this
        // set-up too.
        ASSERT_NO_FATAL_FAILURE(road.Open(&core, hierarchy));
    }
    void TearDown() override {
        // Closed before the base tear-down, while the hierarchy it was opened on is still there.
        road.Close(hierarchy.get());
        CharcoalKit::TearDown();
    }
    void Frame() { road.Frame(hierarchy, kFrameTime); }
    void Move(int x, int y) {
        // The event only waits until a frame runs, hence the frame right after it.
        ASSERT_TRUE(road.Move(x, y));
        Frame();
    }
    void Press(int x, int y, bool down) {
        ASSERT_TRUE(down ? road.Press(x, y) : road.Release(x, y));
        Frame();
    }

    InputRoad road;
};

} // namespace Velto::Test
