/*
 * Tests the hidden-object survey from both ends: the static helpers that build a log name and a
 * log line, and a live survey that asks about an item, logs the answer and picks the item. A live
 * session runs MakeSurvey, OnLoaded and OnEnter, then opens a question through ShowPanel or an
 * item's click and answers it with a button or LogSurvey. The log goes to the working directory,
 * so the fixture moves the process into a temporary folder first and back at the end. Python's csv
 * module reads the log back, which keeps the reader independent of the writer.
 */
#include "game/hidden_objects/ho_survey.h"
#include "game/objects/game_services.h"
#include "ho_fixture.h"
#include "support/fake_input.h"
#include "widgets/button.h"
#include "widgets/label.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

namespace Velto::Test {
namespace {

namespace fs = std::filesystem;

// A HUD whose calls do nothing, apart from GetHudObject: the survey moves under the object
// returned there, which is null until a test sets it.
class SurveyHud final : public InstalledService<IGameHud, &GetGameHud, &SetGameHud> {
public:
    using InstalledService::InstalledService;
    void ShowCursorTextEx(const std::string&, bool, const color&) override {}
    void HideCursorTextEx(bool) override {}
    void ShowCursorText(const std::string&, const color&, const std::string&) override {}
    void HideCursorText() override {}
    void SetContextObject(const std::shared_ptr<CHierarchyObject>&) override {}
    std::shared_ptr<CHierarchyObject> GetBadUseItemAction() override { return nullptr; }
    bool GetCursorLabelFont(std::string&) override { return false; }
    bool GetHelpLabelFont(std::string&) override { return false; }
    std::shared_ptr<CHierarchyObject> GetHudObject() override { return hudObject; }
    std::shared_ptr<CHierarchyObject> hudObject;
};

// Two digits per byte, so quotes, separators and line breaks inside a name cannot disturb a
// one-line comparison. The letter a, a line feed and b give 610a62; an empty text gives an empty
// string.
std::string Hex(const std::string& text) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    // Unsigned, because a plain char above 0x7f may be negative and would index before the digits.
    for (const unsigned char c : text) {
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

// Python's csv reader over the file: per row "ok" or what is wrong, then fields 4 to 7 in hex.
std::vector<std::string> ReadWithPython(const fs::path& file) {
    // The empty newline argument hands line breaks inside quoted fields to the csv reader
    // untouched, so a CR LF in a name survives. The first field may differ from Python's clock by
    // two seconds at most, and both floats need exactly six decimals.
    const std::string script =
        "import csv, re, sys, time\n"
        "rows = list(csv.reader(open(sys.argv[1], newline=''), delimiter=';'))\n"
        "for row in rows:\n"
        "    bad = []\n"
        "    if len(row) != 7: bad.append('fields %d' % len(row))\n"
        "    else:\n"
        "        if abs(int(row[0]) - time.time()) > 2: bad.append('time')\n"
        "        for f in row[1:3]:\n"
        "            if not re.fullmatch(r'-?\\d+\\.\\d{6}', f): bad.append('float ' + f)\n"
        "    print(('ok' if not bad else ','.join(bad)) + ' ' + ' '.join(f.encode().hex() for f in row[3:]))\n";
    const fs::path scriptFile = file.parent_path() / "read_log.py";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before Python starts.
    std::ofstream(scriptFile) << script;
    const std::string command = "python3 '" + scriptFile.string() + "' '" + file.string() + "'";
    std::vector<std::string> lines;
    // If the pipe cannot be opened the result stays empty, and the caller's comparison reports it.
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        // A printed row has to fit in 4095 characters; a longer one would come back as two
        // entries.
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
            std::string line = buffer;
            if (!line.empty() && line.back() == '\n')
                line.pop_back();
            lines.push_back(line);
        }
        pclose(pipe);
    }
    return lines;
}

// Mirrors the script's print format, so the two have to change together: scene S, item I, answer A
// and 2 clicks give "ok 53 49 41 32".
std::string Expected(const std::string& scene, const std::string& item, const std::string& answer, int clicks) {
    return "ok " + Hex(scene) + " " + Hex(item) + " " + Hex(answer) + " " + Hex(std::to_string(clicks));
}

// Runs the test in a fresh working directory of its own.
class SurveyTest : public HOFixture {
protected:
    void SetUp() override {
        CHOSurvey::StaticClassInfo();
        HOFixture::SetUp();
        // Saved before the assertion below, since TearDown also runs after a failed SetUp and goes
        // back to this path.
        previous_ = fs::current_path();
        std::string pattern = (fs::temp_directory_path() / "velto_survey_XXXXXX").string();
        // mkdtemp creates the folder and overwrites the X characters in place, so pattern holds
        // the real path from here on.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        outer_ = pattern;
        // One level below the temporary folder, so that a file written one step up still lands
        // where a test can count it and TearDown can delete it.
        directory_ = outer_ / "work";
        fs::create_directories(directory_);
        fs::current_path(directory_);
    }
    void TearDown() override {
        // The process leaves the folder before it is deleted; otherwise its working directory
        // would no longer exist.
        fs::current_path(previous_);
        std::error_code ignored;
        fs::remove_all(outer_, ignored);
        core.input.reset();
        hierarchy->Clear();
        HOFixture::TearDown();
    }
    // The panel with its three references, two answer buttons, a running game and items.
    void MakeSurvey() {
        // OnLoaded is left to the test, which may first empty a reference.
        survey = Make<CHOSurvey>("Survey");
        auto frame = Make<CPanel>("Frame", survey);
        // The frame around the image is the box that items are fitted into, here 100 x 50.
        frame->SetWidth(100.0f);
        frame->SetHeight(50.0f);
        image = Make<CPanel>("Image", frame);
        label = Make<CLabel>("Name", survey);
        auto dialog = Make<CPanel>("Dialog", survey);
        easy = Make<CButton>("Easy", dialog);
        // The log stores the button's name as the answer, so this one carries a separator and
        // quotes.
        hard = Make<CButton>("Too; \"hard\"", dialog);
        for (const auto& [field, target] : {std::pair<const char*, std::shared_ptr<CHierarchyObject>>{"HO Image Panel", image},
                                            {"HO Label", label},
                                            {"HO Dialog", dialog}})
            survey->FindProperty(field, "")->SetGuid(target->GetGuid());
        inventory = MakeInventory<CTestActiveHOInventory>("List");
        inventory->accepts = true;
        game = MakeInstance("Game");
        game->StartHoGame();
        // A failure here ends this helper but not the test that called it.
        ASSERT_TRUE(game->IsActive());
    }
    // The default 40 x 20 fits the frame unscaled. The owning game comes from MakeSurvey, which
    // has to run first.
    std::shared_ptr<CHOItem> MakeItem(const std::string& name, float width = 40.0f, float height = 20.0f) {
        auto item = Make<CHOItem>(name);
        item->SetInstanceOwner(game);
        item->SetWidth(width);
        item->SetHeight(height);
        item->Activate();
        return item;
    }
    // The HUD object is handed over first because the survey takes it as its parent on entry; the
    // test creates hudObject beforehand.
    void Enter() {
        hud.hudObject = hudObject;
        survey->OnEnter();
    }
    // Needs a survey that has its log name; with an empty name this is the working directory
    // itself.
    fs::path LogFile() const { return directory_ / survey->GetLogFileName(); }

    SurveyHud hud{log};
    std::shared_ptr<CWidget> hudObject;
    std::shared_ptr<CHOSurvey> survey;
    std::shared_ptr<CPanel> image;
    std::shared_ptr<CLabel> label;
    std::shared_ptr<CButton> easy;
    std::shared_ptr<CButton> hard;
    std::shared_ptr<CTestActiveHOInventory> inventory;
    std::shared_ptr<CHOInstance> game;
    fs::path directory_;
    fs::path outer_;

private:
    fs::path previous_;
};

TEST_F(SurveyTest, TheLogNameStaysOneFileNameInTheWorkingDirectory) {
    // Up to 25 characters of the owner, then the seconds, which may be negative; an empty owner
    // fits as SL__1700000000.csv.
    const std::regex shape(R"(^SL_.{0,25}_-?\d+\.csv$)");
    for (const std::string& owner : {std::string("Tour"), std::string("../../x"), std::string("/tmp/y"),
                                    std::string(40, 'n'), std::string(".."), std::string()}) {
        SCOPED_TRACE(owner);
        const std::string name = CHOSurvey::MakeLogFileName(owner, 1700000000);
        EXPECT_TRUE(std::regex_match(name, shape)) << name;
        EXPECT_EQ(name.find('/'), std::string::npos) << name;
        EXPECT_EQ(fs::path(name).filename().string(), name);
    }
    // Slashes become underscores while the dots stay, since dots without a slash make no step up
    // the path.
    EXPECT_EQ(CHOSurvey::MakeLogFileName("../../x", 12), "SL_.._.._x_12.csv");
    EXPECT_EQ(CHOSurvey::MakeLogFileName(std::string(30, 'a'), 7), "SL_" + std::string(25, 'a') + "_7.csv");
    // 0x80000005 is 2147483653; less 2^32 that is -2147483643.
    EXPECT_EQ(CHOSurvey::MakeLogFileName("T", static_cast<std::time_t>(0x80000005LL)), "SL_T_-2147483643.csv")
        << "the seconds as a 32-bit signed number";

    // An owner that names a way out of the folder writes only inside it.
    clockOwner->SetName("../../x");
    MakeSurvey();
    // The owner already carries the odd name here, so it is in place whenever the survey builds
    // its log name.
    survey->OnLoaded();
    auto cup = MakeItem("Cup");
    hudObject = Make<CWidget>("HUD");
    Enter();
    survey->ShowPanel(cup);
    survey->LogSurvey(easy);
    EXPECT_TRUE(fs::exists(LogFile()));
    EXPECT_EQ(LogFile().parent_path(), directory_);
    std::size_t outside = 0;
    // The work folder is the one entry expected here; anything beside it counts as an escape.
    for (const auto& entry : fs::directory_iterator(outer_))
        outside += entry.path() != directory_ ? 1 : 0;
    EXPECT_EQ(outside, 0u) << "nothing is written beside the working directory";
}

TEST_F(SurveyTest, NamesHoldingQuotesSemicolonsAndLineBreaksReadBackWhole) {
    // From plain names to the hard cases: a lone quote, a field of separators alone, an empty
    // field, and line breaks of both kinds.
    const std::vector<std::array<std::string, 3>> names{{"Attic", "Cup", "Easy"},
                                                        {"Hall; east", "Cup \"blue\"", "Too; \"hard\""},
                                                        {"\"", "a\nb", ";;"},
                                                        {"", "\"\"", "line\r\nend"}};
    std::vector<std::string> expected;
    {
        // Binary mode keeps the line breaks as written, and the enclosing block closes the file
        // before Python opens it.
        std::ofstream file(directory_ / "lines.csv", std::ios::binary);
        const auto now = static_cast<std::int64_t>(std::time(nullptr));
        for (const auto& [scene, item, answer] : names) {
            file << CHOSurvey::FormatLogLine(now, 12.5, 0.25, scene, item, answer, 3);
            expected.push_back(Expected(scene, item, answer, 3));
        }
    }
    EXPECT_EQ(ReadWithPython(directory_ / "lines.csv"), expected);
    // The exact bytes: the names are quoted even when they need no quotes, the numbers are not,
    // and the line ends in a bare line feed.
    EXPECT_EQ(CHOSurvey::FormatLogLine(5, 1.0, 0.5, "S", "I", "A", 2), "5;1.000000;0.500000;\"S\";\"I\";\"A\";2\n");
}

TEST_F(SurveyTest, EachAnswerAppendsOneLineAndPicksTheItem) {
    auto input = std::make_shared<FakeInput>();
    core.input = input;
    MakeSurvey();
    survey->OnLoaded();
    ASSERT_EQ(CHOSurvey::GetActiveSurvey(), survey);
    // 300 x 40 against a frame of 100 x 50 gives factors 1/3 and 1.25; the smaller one makes the
    // picture 100 x 13.33.
    auto cup = MakeItem("Cup \"blue\"; big", 300.0f, 40.0f);
    auto key = MakeItem("Key");
    hudObject = Make<CWidget>("HUD");
    EXPECT_FALSE(survey->IsSurveyMode());
    Enter();
    EXPECT_TRUE(survey->IsSurveyMode());
    EXPECT_EQ(survey->GetParent(), hudObject) << "the survey lives under the HUD";
    survey->HookSceneItems();

    // The item's click asks the question instead of picking.
    TakeLog();
    // The release stays set for three frames, so it is counted three times.
    input->released = {1};
    for (int frame = 0; frame < 3; ++frame)
        survey->Update(kFrameTime);
    input->released.clear();
    cup->MouseClick(0, cup->GetPositionAbsolute());
    EXPECT_FALSE(cup->IsItemFound());
    EXPECT_EQ(survey->GetCurrentItem(), cup);
    EXPECT_TRUE(survey->IsVisible());
    EXPECT_EQ(label->GetText(), cup->GetName());
    EXPECT_FLOAT_EQ(image->GetWidth(), 100.0f) << "the wider item is fitted by the smaller factor";
    EXPECT_FLOAT_EQ(image->GetHeight(), 40.0f * 100.0f / 300.0f);

    // The release is seen by Update before the button gets its click, so the answer's own click is
    // already in the count when the line is written.
    input->released = {1};
    survey->Update(kFrameTime);
    input->released.clear();
    hard->MouseClick(0, vec2{});
    EXPECT_TRUE(cup->IsItemFound()) << "the answer picks the item";
    EXPECT_FALSE(survey->IsVisible());
    // The count starts again for the next question, which is why the second line below holds 0:
    // one release, less the answer's own.
    EXPECT_EQ(survey->GetClickCount(), 0);

    // A second answer in the same second joins the file; one primary release, the answer's.
    survey->ShowPanel(key);
    EXPECT_FLOAT_EQ(image->GetWidth(), 40.0f) << "a smaller item keeps its size";
    input->released = {1};
    survey->Update(kFrameTime);
    input->released.clear();
    easy->MouseClick(0, vec2{});
    EXPECT_TRUE(key->IsItemFound());

    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(directory_))
        files += entry.path().extension() == ".csv" ? 1 : 0;
    EXPECT_EQ(files, 1u);
    EXPECT_EQ(ReadWithPython(LogFile()),
              (std::vector<std::string>{Expected("", cup->GetName(), hard->GetName(), 4), Expected("", "Key", "Easy", 0)}))
        << "clicks: the entry's 1, three releases and the answer's own left out";
}

TEST_F(SurveyTest, WithoutItsReferencesOrAFileTheItemIsStillPicked) {
    MakeSurvey();
    // Emptied before OnLoaded, which wants all three references.
    survey->FindProperty("HO Dialog", "")->SetGuid(KYVE_GUID{});
    survey->OnLoaded();
    EXPECT_NE(CHOSurvey::GetActiveSurvey(), survey) << "an unconfigured survey does not load";
    EXPECT_TRUE(survey->GetLogFileName().empty());

    auto configured = Make<CHOSurvey>("Configured");
    // The three references name the same image panel, so this survey counts as configured without
    // a label or dialog of its own.
    for (const char* field : {"HO Image Panel", "HO Label", "HO Dialog"})
        configured->FindProperty(field, "")->SetGuid(image->GetGuid());
    configured->OnLoaded();
    hudObject = Make<CWidget>("HUD");
    // Set by hand because Enter would enter the other survey.
    hud.hudObject = hudObject;
    configured->OnEnter();
    // MakeItem activates its item, so it has to be put to sleep again for this case.
    auto inactive = MakeItem("Asleep");
    inactive->Deactivate();
    configured->ShowPanel(inactive);
    EXPECT_EQ(configured->GetCurrentItem(), nullptr) << "an inactive item opens no panel";
    auto cup = MakeItem("Cup");
    configured->ShowPanel(cup);
    // The log's name taken by a folder: the file cannot be opened.
    fs::create_directory(directory_ / configured->GetLogFileName());
    // The button belongs to the other survey and merely supplies an answer. The failed write must
    // not keep the item from being picked.
    configured->LogSurvey(easy);
    EXPECT_TRUE(cup->IsItemFound());
    configured->ShowPanel(cup);
    EXPECT_EQ(configured->GetCurrentItem(), cup) << "a found item opens no new question";
}

TEST_F(SurveyTest, SurveyGamesAskForAtMostThreeRowsOfTheList) {
    MakeSurvey();
    inventory->FindProperty("Max label columns count", "")->SetUInt(4);
    struct Case {
        int items;
        int found;
        int required;
    };
    // Four columns by three rows allow 12. Twenty open items are cut to 12, five stay 5, six with
    // three found leave 3, and -1 marks the scene that gets no game.
    for (const Case& c : {Case{20, 0, 12}, Case{5, 0, 5}, Case{6, 3, 3}, Case{4, 4, -1}}) {
        SCOPED_TRACE(c.items);
        auto sceneRoot = Make<CWidget>("Scene " + std::to_string(c.items));
        auto games = Make<CWidget>("Games", sceneRoot);
        // Order number 7, so the added game is expected at 8. Its real items are set to 0 next,
        // which leaves the scene in need of another game.
        auto used = MakeInstance("Used", 7, games);
        used->SetRealItemsToFound(0);
        for (int index = 0; index < c.items; ++index) {
            auto item = Make<CHOItem>("Item", sceneRoot);
            if (index < c.found)
                item->MarkCollected();
        }
        EXPECT_EQ(survey->EnsureSurveyRound(sceneRoot, false, nullptr), c.required >= 0);
        std::shared_ptr<CHierarchyObject> added;
        // The added game is recognised by its name's prefix: rfind with position 0 matches at the
        // start or not at all.
        for (std::size_t index = 0; index < sceneRoot->GetChildCount(); ++index)
            if (sceneRoot->GetChild(index)->GetName().rfind("Survey_", 0) == 0)
                added = sceneRoot->GetChild(index);
        if (c.required < 0) {
            EXPECT_EQ(added, nullptr) << "a scene with every item found gets no game";
            continue;
        }
        ASSERT_TRUE(added);
        EXPECT_EQ(added->FindProperty("HO Required Items count", "")->GetIntValue(), c.required);
        EXPECT_EQ(added->FindProperty("Order Number", "")->GetIntValue(), 8);
        EXPECT_TRUE(survey->EnsureSurveyRound(sceneRoot, true, nullptr)) << "the new game is playable";
    }
}

} // namespace
} // namespace Velto::Test
