// An open talk holds its place, played by SDL input through the real path: the gardener's
// list in the garden and the carpenter's chat in the workshop. While either is open, a click
// on the place beside its answers reaches nothing, whether the object there lies before the
// talk in the scene (the drawer, the workbench) or after it (the garden's arrows to the shed
// and to the main menu): the frame stays as it was and the talk stays open. Escape
// closes the talk, as its goodbye does, and opens no menu over it: the place is drawn again
// as it was before the talk.
#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "game/diary/chat_panel.h"
#include "game/objects/m2_dialog_list.h"
#include "platform/win32/window_hooks.h"
#include "support/demo_game.h"
#include "support/golden_frames.h"

namespace Velto {
namespace {

struct SBeside {
    const char* what;
    int x, y;
};

struct STalkCase {
    const char* name;
    // The place's road, where the talk opens and where the place lies beside its answers.
    bool (*road)(Velto::Test::DemoGame&);
    int openX, openY;
    // Objects of the place beside the answers, clicked in turn (the pointer stays on the last
    // while the place is drawn again); the unused end has no name.
    std::array<SBeside, 3> beside;
    const char* place;
    // A part of the place that nothing animates (the tree, the pond, the cable and the fire
    // lie outside it), where a close-up, another place or a menu would show.
    Velto::Test::SBox still;
    friend void PrintTo(const STalkCase& talk, std::ostream* out) { *out << talk.name; }
};

class DemoTalkHoldTest : public Velto::Test::DemoGame, public testing::WithParamInterface<STalkCase> {
public:
    static bool Garden(DemoGame& game) { return static_cast<DemoTalkHoldTest&>(game).IntoTheGarden(); }
    static bool Workshop(DemoGame& game) { return static_cast<DemoTalkHoldTest&>(game).IntoTheWorkshop(); }

protected:
    // The still part of the two frames: the largest channel difference there.
    static Velto::Test::SDifference CompareStill(const Velto::Test::SFrame& a, const Velto::Test::SFrame& b,
                                                 const Velto::Test::SBox& box) {
        const auto crop = [&](const Velto::Test::SFrame& frame) {
            std::vector<std::uint8_t> part;
            for (int y = box.top; y < box.bottom; ++y) {
                const auto row = frame.rgba.begin() + (static_cast<std::ptrdiff_t>(y) * frame.width + box.left) * 4;
                part.insert(part.end(), row, row + (box.right - box.left) * 4);
            }
            return part;
        };
        Velto::Test::SDifference difference = Velto::Test::Compare(crop(a), crop(b), box.right - box.left);
        difference.worstX += box.left;
        difference.worstY += box.top;
        return difference;
    }
};

// The garden's talk button and drawer; the workshop's carpenter and workbench.
const STalkCase kTalks[] = {
    {"Gardener",
     &DemoTalkHoldTest::Garden,
     80,
     618,
     {{{"the arrow to the shed, after the talk", 952, 458},
       {"the arrow to the main menu, after the talk", 864, 84},
       {"the drawer, before the talk", 920, 680}}},
     "Garden",
     // Above the torn note at the path's foot, whose picture changes as time passes.
     {0, 512, 1024, 690}},
    {"Carpenter", &DemoTalkHoldTest::Workshop, 110, 415, {{{"the workbench", 500, 520}}}, "Workshop", {0, 448, 896, 768}},
};

TEST_P(DemoTalkHoldTest, TakesTheClicksBesideItsAnswersAndEscapeClosesIt) {
    const STalkCase& c = GetParam();
    if (!Start())
        GTEST_SKIP() << NoDevice();
    ASSERT_TRUE(c.road(*this)) << Current();
    const auto list = Find<CM2DialogList>("Scene.Gardener talk");
    const auto open = [&] {
        if (list)
            return list->opened && list->IsVisible();
        const auto panel = GetChatPanel();
        return panel && panel->GetCurrentChat() != nullptr;
    };
    const auto gone = [&] {
        if (list)
            return !list->IsVisible();
        const auto panel = GetChatPanel();
        return panel && !panel->IsVisible();
    };
    Settle();
    const Velto::Test::SFrame place = ReadBack();
    ASSERT_EQ(place.width, 1024);

    Click(c.openX, c.openY);
    ASSERT_TRUE(FramesUntil(open));
    // Past the chat panel's fade-in.
    Frames(16);
    const Velto::Test::SFrame talking = ReadBack();

    for (const SBeside& beside : c.beside) {
        if (beside.what == nullptr)
            break;
        SCOPED_TRACE(beside.what);
        Click(beside.x, beside.y);
        Frames(16);
        ASSERT_EQ(Current(), c.place);
        EXPECT_TRUE(open()) << "the talk stays open";
        const Velto::Test::SDifference held = CompareStill(ReadBack(), talking, c.still);
        EXPECT_LE(held.worst, 2) << "the click beside the talk changed the frame at (" << held.worstX << ", "
                                 << held.worstY << ")";
    }

    Key(VK_ESCAPE);
    EXPECT_FALSE(TopDialog()) << "no menu over the talk";
    EXPECT_FALSE(open()) << "Escape closes the talk";
    ASSERT_TRUE(FramesUntil(gone));
    Frames(4);
    const Velto::Test::SDifference back = CompareStill(ReadBack(), place, c.still);
    EXPECT_LE(back.worst, 2) << "the place after the talk differs at (" << back.worstX << ", " << back.worstY << ")";
}

INSTANTIATE_TEST_SUITE_P(Talks, DemoTalkHoldTest, testing::ValuesIn(kTalks),
                         [](const testing::TestParamInfo<STalkCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace Velto
