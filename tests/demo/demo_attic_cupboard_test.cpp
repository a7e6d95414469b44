// The attic's cupboard frames a small minigame inside the hidden-object room. No minigame
// ships with the demo, so the test registers one that is won by three clicks on its panel and
// attaches it to the attic's game at run time. Started, the cupboard's doors slide apart (the
// game's items wait meanwhile); the items are found, the last one waits for the minigame; three
// clicks win it, the doors close and the win finishes the attic. The achievements store gets
// the minigame's records of category 9 in order. A play-test survey is added to the hall at
// run time: each item click in the attic asks a question in its panel, each answer appends a
// line to its log in the working directory, read back with python's csv module.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/hidden_objects/ho_survey.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_achievements.h"
#include "game/project/project_peers.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "scene/scenario.h"
#include "widgets/button.h"
#include "widgets/label.h"
#include "widgets/panel.h"
#include "support/demo_game.h"
#include "support/test_support.h"

namespace Velto {

// Won by three clicks on its panel while it runs.
class CTestCupboardGame : public CHoMinigameBase {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool CanActivate() override { return true; }
    bool CheckCompletion() override { return clicks >= 3; }
    void MouseClick(std::int32_t button, const vec2& position) override {
        CHoMinigameBase::MouseClick(button, position);
        if (button != 0 || !IsMinigameActive() || IsPaused())
            return;
        ++clicks;
        if (CheckCompletion())
            OnWin();
    }
    int clicks = 0;
};
VELTO_RTTI_CLASS_INLINE(CTestCupboardGame, CHoMinigameBase, "CTestCupboardGame", 0);

namespace {

// The store's container for the test: it keeps (category, type, attribute) of each record.
class RecordingContainer final : public IAchievementContainerPeer {
public:
    std::int32_t HandleEvent(const AchievementEvent& event) override {
        if (event.eventId == 9)
            records.push_back(std::to_string(event.eventId) + "/" + std::to_string(event.eventKind) + "/" +
                              std::to_string(event.value));
        return kAchievementEventFinished;
    }
    void PublishCompletion() override {}
    void ResetUnfinished() override {}
    void ApplyGlobalCompletion() override {}
    std::vector<std::string> records;
};

class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::filesystem::path& path) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(path);
    }
    ~WorkingDirectory() { std::filesystem::current_path(previous_); }
    WorkingDirectory(const WorkingDirectory&) = delete;
    WorkingDirectory& operator=(const WorkingDirectory&) = delete;

private:
    std::filesystem::path previous_;
};

std::vector<std::string> PythonRows(const std::filesystem::path& file) {
    const std::filesystem::path script = file.parent_path() / "rows.py";
    std::ofstream(script) << "import csv, re, sys, time\n"
                             "for row in csv.reader(open(sys.argv[1], newline=''), delimiter=';'):\n"
                             "    ok = len(row) == 7 and abs(int(row[0]) - time.time()) <= 60 and all(\n"
                             "        re.fullmatch(r'\\d+\\.\\d{6}', f) for f in row[1:3])\n"
                             "    print(('ok' if ok else 'bad') + '|' + '|'.join(row[3:]))\n";
    std::vector<std::string> rows;
    const std::string command = "python3 '" + script.string() + "' '" + file.string() + "'";
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[1024];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            rows.push_back(line);
        }
        pclose(pipe);
    }
    return rows;
}

class DemoAtticCupboardTest : public Velto::Test::DemoGame {
protected:
    void RegisterTestClasses() override { CTestCupboardGame::StaticClassInfo(); }

    template <class T>
    std::shared_ptr<T> Add(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent, float x, float y,
                           float width, float height) {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        auto object = DynamicCast<T>(scene->NewObject(name, ClassInfoOf<T>()->GetName(), parent));
        if (object) {
            object->SetPosition(vec2{x, y});
            object->SetWidth(width);
            object->SetHeight(height);
        }
        return object;
    }
    static void Refer(const std::shared_ptr<CHierarchyObject>& object, const std::string& field,
                      const std::shared_ptr<CHierarchyObject>& target) {
        ASSERT_TRUE(object->FindProperty(field, "")) << field;
        object->FindProperty(field, "")->SetGuid(target->GetGuid());
    }
};

TEST_F(DemoAtticCupboardTest, ACupboardMinigameIsPlayedInTheAtticAndASurveyLogsTheItems) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    const WorkingDirectory working(dir_.Path());
    ASSERT_TRUE(IntoTheHall()) << Current();
    IGameHud* hudService = GetGameHud();
    ASSERT_TRUE(hudService && hudService->GetHudObject());

    // The survey panel, added to the hall with its picture frame, name label and dialog of two
    // answers; loaded and entered, it moves under the HUD.
    const auto hallRoot = Find<CHierarchyObject>("Scene");
    ASSERT_TRUE(hallRoot);
    const auto survey = Add<CHOSurvey>("Survey", hallRoot, 400.0f, 60.0f, 300.0f, 160.0f);
    ASSERT_TRUE(survey);
    const auto frame = Add<CPanel>("Picture frame", survey, 10.0f, 10.0f, 96.0f, 96.0f);
    const auto picture = Add<CPanel>("Picture", frame, 0.0f, 0.0f, 10.0f, 10.0f);
    const auto name = Add<CLabel>("Name", survey, 120.0f, 10.0f, 170.0f, 30.0f);
    const auto dialog = Add<CPanel>("Dialog", survey, 0.0f, 110.0f, 300.0f, 50.0f);
    const auto easy = Add<CButton>("Easy", dialog, 10.0f, 5.0f, 130.0f, 40.0f);
    const auto hard = Add<CButton>("Too hard", dialog, 160.0f, 5.0f, 130.0f, 40.0f);
    ASSERT_TRUE(frame && picture && name && dialog && easy && hard);
    Refer(survey, "HO Image Panel", picture);
    Refer(survey, "HO Label", name);
    Refer(survey, "HO Dialog", dialog);
    survey->SetVisible(false);
    survey->OnLoaded();
    ASSERT_EQ(CHOSurvey::GetActiveSurvey(), survey);
    ASSERT_FALSE(survey->GetLogFileName().empty());
    survey->OnEnter();
    EXPECT_TRUE(survey->IsSurveyMode());
    EXPECT_EQ(survey->GetParent(), hudService->GetHudObject());

    // Up the hatch into the attic.
    Click(656, 44);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Attic"; })) << Current();
    Settle();
    EXPECT_EQ(survey->GetSceneName(), "attic.kyvemap") << "entered with the scene under the HUD";
    const auto game = Find<CHOInstance>("Scene.Attic game");
    const auto cupboard = Find<CHoMinigameBackground>("Scene.Cupboard");
    const auto leftDoor = Find<CPanel>("Scene.Cupboard.Left door");
    const auto rightDoor = Find<CPanel>("Scene.Cupboard.Right door");
    const auto shelf = Find<CWidget>("Scene.Cupboard.Shelf");
    ASSERT_TRUE(game && cupboard && leftDoor && rightDoor && shelf);
    ASSERT_TRUE(game->IsActive());
    EXPECT_FALSE(cupboard->GetMinigame()) << "no minigame ships with the demo";

    const auto achievements = project_->GetAchievements();
    ASSERT_TRUE(achievements);
    const std::shared_ptr<IAchievementContainerPeer> realContainer = achievements->GetContainer();
    const auto recorder = std::make_shared<RecordingContainer>();
    achievements->SetContainer(recorder);

    // The minigame, attached at run time; the cupboard hides it at once behind closed doors.
    const auto minigame = Add<CTestCupboardGame>("Doors game", Find<CHierarchyObject>("Scene"), 0.0f, 0.0f, 112.0f, 144.0f);
    ASSERT_TRUE(minigame);
    Refer(minigame, "HO Instance", game);
    Refer(minigame, "Background Object", cupboard);
    Refer(minigame, "Config Object", Find<CHierarchyObject>("Scene.Cupboard.Settings"));
    Refer(game, "Ho Minigame", minigame);
    ASSERT_TRUE(cupboard->AttachMinigame(minigame));
    EXPECT_EQ(minigame->GetParent(), shelf);
    EXPECT_TRUE(cupboard->IsHidden());
    EXPECT_EQ(leftDoor->GetPosition().x, 0.0f) << "the doors stand closed";

    // Started: the doors slide apart over half a second while the items wait.
    ASSERT_TRUE(game->StartHoMinigame());
    EXPECT_TRUE(game->IsMinigameInProgress());
    EXPECT_FALSE(cupboard->IsEnabled());
    ASSERT_TRUE(FramesUntil([&] { return !game->IsMinigameInProgress(); }, 120));
    EXPECT_TRUE(cupboard->IsEnabled());
    EXPECT_EQ(leftDoor->GetPosition().x, -56.0f);
    EXPECT_EQ(rightDoor->GetPosition().x, 120.0f);
    EXPECT_TRUE(minigame->IsMinigameActive());
    Frames(2);
    project_->Render();
    const Velto::Test::SFrame open = ReadBack();
    // Worked out apart from the renderer: between the open doors the cupboard's dark inside
    // shows its picture's colour at (872 + 64, 60 + 40).
    int width = 0;
    int height = 0;
    const std::vector<std::uint8_t> body = Velto::Test::DecodePng(dir_.File("Game/pictures/attic_cupboard.png"), width, height);
    ASSERT_EQ(width, 128);
    const std::size_t inBody = (40u * 128u + 64u) * 4u;
    const std::size_t shown = (100u * 1024u + 936u) * 4u;
    for (int channel = 0; channel < 3; ++channel)
        EXPECT_NEAR(open.rgba[shown + channel], body[inBody + channel], 3) << "channel " << channel;

    // Each listed item asks its question first; the answer picks it.
    // The items the game chose, in its list's order; each is clicked in its middle.
    std::vector<std::weak_ptr<CHOItemBase>> entries;
    game->GetItemsToCollect(entries);
    std::vector<std::shared_ptr<CHOItem>> listed;
    for (const auto& entry : entries)
        if (auto chosen = DynamicCast<CHOItem>(entry.lock()))
            listed.push_back(chosen);
    ASSERT_GE(listed.size(), 2u);
    std::vector<std::string> expected;
    const std::string scene = survey->GetSceneName();
    for (std::size_t index = 0; index < listed.size(); ++index) {
        const std::shared_ptr<CHOItem>& item = listed[index];
        SCOPED_TRACE(item->GetName());
        const vec2 middle = item->GetPositionAbsolute();
        Click(static_cast<int>(middle.x + item->GetWidth() / 2.0f), static_cast<int>(middle.y + item->GetHeight() / 2.0f));
        ASSERT_TRUE(FramesUntil([&] { return survey->IsVisible(); }, 20));
        EXPECT_FALSE(item->IsItemFound()) << "the question comes first";
        EXPECT_EQ(survey->GetCurrentItem(), item);
        const bool tooHard = index == 1;
        const auto& answer = tooHard ? hard : easy;
        const vec2 at = answer->GetPositionAbsolute();
        Click(static_cast<int>(at.x) + 60, static_cast<int>(at.y) + 20);
        ASSERT_TRUE(FramesUntil([&] { return item->IsItemFound() && !survey->IsVisible(); }, 20));
        // One click since the last answer, the item's: the answer's own release is counted in
        // the frame's update after the answer was written, and taken off from the next line
        // (the entry's count of one stands for it before the first answer).
        expected.push_back("ok|" + scene + "|" + item->GetName() + "|" + answer->GetName() + "|1");
        ASSERT_TRUE(FramesUntil([&] { return item->IsItemInInventory(); }, 120));
        Frames(30);
    }
    EXPECT_TRUE(game->IsActive()) << "the last item waits for the minigame";

    // Three clicks win the minigame; the doors close and the win finishes the attic.
    for (int click = 0; click < 3; ++click) {
        Click(936, 140);
        Frames(2);
    }
    EXPECT_TRUE(minigame->IsFinished());
    ASSERT_TRUE(FramesUntil([&] { return Current() != "Attic"; }, 200)) << Current();
    EXPECT_EQ(recorder->records, (std::vector<std::string>{"9/1/0", "9/3/0", "9/4/0", "9/2/0"}));
    achievements->SetContainer(realContainer);

    EXPECT_EQ(PythonRows(dir_.Path() / survey->GetLogFileName()), expected);
}

}  // namespace
}  // namespace Velto
