// The workshop's carpenter, talked to by SDL clicks through the real input path: his click
// opens the HUD's chat panel on his greeting; the first answer moves to his line about the
// board; the answer about the solved lamps is offered only once the workbench's board is
// finished, and leads to his thanks, after which goodbye ends the chat. The panel with its
// three answers equals a reviewed golden in tests/data/demo (VELTO_WRITE_GOLDENS=1 writes
// it), and its picture, as ImageMagick decodes it, lies over the wall where the panel is.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/achievements/achievement_container.h"
#include "game/diary/chat.h"
#include "game/diary/chat_panel.h"
#include "hierarchy/hierarchy.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "minigames/framework/base_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/function_def_impl.h"
#include "support/demo_game.h"
#include "support/golden_checks.h"
#include "support/golden_frames.h"
#include "support/test_support.h"
#include "widgets/label.h"

namespace Velto {
namespace {

std::vector<std::string>& ChatLog() {
    static std::vector<std::string> log;
    return log;
}

// Writes the chat's and the panel's end triggers into the log.
class CChatLogRecorder : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        const bool ended = classInfo->AddFunction(MakeFunctionDef("Ended", &CChatLogRecorder::Ended)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Closed", &CChatLogRecorder::Closed)) != nullptr && ended;
    }

private:
    void Ended() { ChatLog().push_back("OnEnd"); }
    void Closed() { ChatLog().push_back("OnEndChat"); }
};
VELTO_RTTI_CLASS(CChatLogRecorder, CHierarchyObject, "CChatLogRecorder", 0);

// The carpenter's centre, the workbench's, the board's lamps and back arrow.
constexpr int kCarpenterX = 110, kCarpenterY = 415;
constexpr int kBenchX = 500, kBenchY = 520;
constexpr int kLampX[] = {344, 512, 680};
constexpr int kLampY = 310;
constexpr int kBackX = 64, kBackY = 704;
// The HUD's chat panel at (292, 60), 440 x 230; its answers 400 x 40 from (20, 76), 48 apart.
constexpr int kPanelLeft = 292, kPanelTop = 60, kPanelWidth = 440, kPanelHeight = 230;
constexpr int kAnswerX = kPanelLeft + 20 + 200;
constexpr int AnswerY(int index) { return kPanelTop + 76 + 48 * index + 20; }

class DemoCarpenterChatTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CChatLogRecorder::StaticClassInfo(); }

    std::shared_ptr<CLabel> Answer(std::size_t index) const {
        const auto panel = GetChatPanel();
        return panel && index < panel->optionLabels.size() ? panel->optionLabels[index].Lock() : nullptr;
    }
    std::vector<std::string> Answers() const {
        std::vector<std::string> texts;
        for (std::size_t index = 0; index < 3; ++index) {
            const auto label = Answer(index);
            if (label && label->IsVisible())
                texts.push_back(label->GetText());
        }
        return texts;
    }
    std::string Header() const {
        const auto panel = GetChatPanel();
        const auto header = panel ? panel->headerLabel.Lock() : nullptr;
        return header ? header->GetText() : "no header";
    }
    // Until the first answer takes input: the cross-fade or the opening is over.
    bool AwaitAnswers() {
        return FramesUntil([&] {
            const auto first = Answer(0);
            return first && !first->IsNoInput();
        });
    }
    bool Talk() {
        Click(kCarpenterX, kCarpenterY);
        const auto panel = GetChatPanel();
        return panel && panel->IsVisible() && AwaitAnswers();
    }
    void Watch() {
        const auto chat = Find<CChat>("Carpenter chat");
        const auto panel = GetChatPanel();
        ASSERT_TRUE(chat && panel);
        const auto recorder = project_->GetCurrentScene()->NewObject("Chat log", "CChatLogRecorder", nullptr);
        ASSERT_TRUE(recorder);
        ASSERT_TRUE(chat->ConnectTrigger("OnEnd", recorder, "Ended", false));
        ASSERT_TRUE(panel->ConnectTrigger("OnEndChat", recorder, "Closed", false));
        ChatLog().clear();
    }
    bool SolveTheWorkbench() {
        Click(kBenchX, kBenchY);
        if (!FramesUntil([&] { return Current() == "Workbench"; }, 80))
            return false;
        Settle();
        const auto board = Find<CBaseMinigame>("Scene.Lamps");
        if (!board || !FramesUntil([&] { return board->IsActive(); }))
            return false;
        for (const int x : kLampX)
            Click(x, kLampY);
        if (!board->IsFinished())
            return false;
        Click(kBackX, kBackY);
        if (!FramesUntil([&] { return Current() == "Workshop"; }))
            return false;
        Settle();
        // The board's "Green thumb" banner, which followed into the workshop, goes before the talk.
        const auto store = project_->GetAchievements();
        const auto achievements =
            store ? std::dynamic_pointer_cast<CAchievementContainer>(store->GetContainer()) : nullptr;
        return achievements && FramesUntil([&] { return !achievements->GetPlayingPresentation(); }, 600);
    }
};

using Texts = std::vector<std::string>;

TEST_F(DemoCarpenterChatTest, TheCarpenterThanksForTheLampsOnlyOnceTheWorkbenchIsSolved) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheWorkshop()) << Current();
    Watch();
    const auto panel = GetChatPanel();
    EXPECT_FALSE(panel->IsVisible()) << "hidden until someone talks";

    // The greeting: the board and goodbye, not the lamps.
    ASSERT_TRUE(Talk());
    EXPECT_EQ(Header(), "CARPENTER_HELLO");
    EXPECT_EQ(Answers(), (Texts{"CARPENTER_ASK_BOARD", "CARPENTER_GOODBYE"}));
    const auto third = Answer(2);
    ASSERT_TRUE(third);
    EXPECT_TRUE(third->IsNoInput()) << "the spare label takes no click";
    Click(kAnswerX, AnswerY(2));
    EXPECT_EQ(Header(), "CARPENTER_HELLO") << "a click on the empty place does nothing";

    // The board: his line about it once the cross-fade is over.
    Click(kAnswerX, AnswerY(0));
    ASSERT_TRUE(AwaitAnswers());
    EXPECT_EQ(Header(), "CARPENTER_BOARD");
    EXPECT_EQ(Answers(), (Texts{"CARPENTER_ASK_TOOLS", "CARPENTER_GOODBYE"}));
    Click(kAnswerX, AnswerY(1));
    EXPECT_EQ(ChatLog(), (Texts{"OnEnd", "OnEndChat"}));
    ASSERT_TRUE(FramesUntil([&] { return !panel->IsVisible(); }));
    ChatLog().clear();

    // Solved, the board opens the lamps' answer, which leads to his thanks.
    ASSERT_TRUE(SolveTheWorkbench()) << Current();
    ASSERT_TRUE(Talk());
    EXPECT_EQ(Answers(), (Texts{"CARPENTER_ASK_BOARD", "CARPENTER_GOODBYE", "CARPENTER_SOLVED"}));
    Frames(2);
    const Velto::Test::SFrame frame = ReadBack();
    ASSERT_EQ(frame.width, 1024);
    Velto::Test::ExpectGoldenFrame(frame, Velto::Test::DataFile("demo/workshop_carpenter_chat_1024x768.png"),
                                   dir_.File("chat.rgba"), "the carpenter's three answers", 3);
    // The panel's picture over the wall below its last answer, and ink in each answer's row.
    const std::string pictures = VELTO_DEMO_DIR "/Game/pictures/";
    const Velto::Test::SPicture wall = Velto::Test::ReadPicture(pictures + "workshop/workshop.png", dir_.File("wall"));
    const Velto::Test::SPicture picture = Velto::Test::ReadPicture(pictures + "dialog_panel.png", dir_.File("panel"));
    ASSERT_EQ(wall.width, 1024);
    ASSERT_EQ(picture.width, kPanelWidth);
    const Velto::Test::SFrame background{wall.width, wall.height, wall.rgba};
    Velto::Test::SPicturePlacement placement;
    placement.left = kPanelLeft;
    placement.top = kPanelTop;
    placement.right = kPanelLeft + kPanelWidth;
    placement.bottom = kPanelTop + kPanelHeight;
    placement.clip = {kPanelLeft, AnswerY(2) + 20, kPanelLeft + kPanelWidth, kPanelTop + kPanelHeight};
    const auto blend = Velto::Test::Blended(Velto::Test::EBlend::Normal);
    EXPECT_GT(Velto::Test::ExpectPictureBlended(frame, background, picture, placement, blend, 3, "the chat panel"),
              2000);
    for (int answer = 0; answer < 3; ++answer) {
        int ink = 0;
        for (int y = AnswerY(answer) - 20; y < AnswerY(answer) + 20; ++y) {
            for (int x = kPanelLeft + 20; x < kPanelLeft + 420; ++x) {
                const std::array<int, 3> plain =
                    blend(picture.At(x - kPanelLeft, y - kPanelTop), Velto::Test::PixelOf(background, x, y));
                const std::uint8_t* seen = Velto::Test::PixelOf(frame, x, y);
                int difference = 0;
                for (int c = 0; c < 3; ++c)
                    difference = std::max(difference, std::abs(seen[c] - plain[static_cast<std::size_t>(c)]));
                ink += difference > 60 ? 1 : 0;
            }
        }
        EXPECT_GT(ink, 40) << "answer " << answer << " is written";
    }

    Click(kAnswerX, AnswerY(2));
    ASSERT_TRUE(AwaitAnswers());
    EXPECT_EQ(Header(), "CARPENTER_THANKS");
    EXPECT_TRUE(ChatLog().empty());
    Click(kAnswerX, AnswerY(0));
    EXPECT_EQ(ChatLog(), (Texts{"OnEnd", "OnEndChat"}));
    ASSERT_TRUE(FramesUntil([&] { return !panel->IsVisible(); }));
    EXPECT_EQ(Answers(), Texts{}) << "the labels are emptied when the panel has faded out";
}

} // namespace
} // namespace Velto
