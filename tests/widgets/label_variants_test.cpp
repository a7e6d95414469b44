// The label variants: loading, version, dynamic, comment and background labels, and the
// typing effect.
#include "label_test_support.h"

#include "core/host_project.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/comment_label.h"
#include "widgets/dynamic_label.h"
#include "widgets/label_typing_effect.h"
#include "widgets/label_with_background.h"
#include "widgets/loading_label.h"
#include "widgets/version_label.h"

#include <cstdio>
#include <sstream>

namespace Velto::Test {

// A project root as the version label reads it: the edition flag and "Version".
class CVersionProjectDouble : public CHierarchyObject, public IHostProject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        // The field is bound to the offset of the version member, so a test assigns
        // project->version and a reader going through "Version" sees it.
        classInfo->AddField(CreateStringField("", "Version", VELTO_FIELD_OFFSET(CVersionProjectDouble, version)));
        return true;
    }
    void SetApplication(IVeltoApp*) override {}
    std::string GetName() override { return "Project"; }
    SWindowSize GetWindowSize() override { return {}; }
    bool IsFullscreen() override { return false; }
    bool CanRunWindowed() override { return true; }
    // Picks the edition mark in the version text: "SE" while false, "CE" once a test sets it.
    bool IsCE() override { return collectorsEdition; }
    void Start() override {}
    void ShowFirstScene() override {}
    bool IsSwitchPending() override { return false; }
    void Update(double) override {}
    void Render() override {}
    void RepaintWindow() override {}
    void SetActive(bool) override {}
    void ShowInGameMenu(bool) override {}
    void ShowBadScreenSizeDialog() override {}
    bool SwitchRendererFullscreen() override { return false; }
    void CommitFullscreenToggle(bool) override {}
    int GetFullscreenWidth() override { return 0; }
    int GetFullscreenHeight() override { return 0; }
    void Shutdown(bool) override {}

    std::string version;
    bool collectorsEdition = false;
};

VELTO_RTTI_CLASS(CVersionProjectDouble, CHierarchyObject, "CTestVersionProject", 0);

namespace {

// Gives the command's standard output without its closing line breaks, ready to compare. A pipe
// that can't be opened gives an empty string. The exit status is not looked at, so callers check
// the text itself.
std::string RunCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[256];
    // A line longer than the buffer arrives in pieces, and appending joins them again.
    while (fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

class LabelVariantsTest : public LabelFixture {};

TEST_F(LabelVariantsTest, LoadingLabelCyclesThroughThePrefixAndProgressCharacters) {
    auto label = Make<CLoadingLabel>("Loading");
    ASSERT_TRUE(label);
    label->SetWidth(200.0f);
    std::vector<std::string> shown;
    // Frames of 0.3 s step the label at 0.6 s, past the 0.5 s limit, and each step starts the
    // timer from zero. So it steps on each even frame. If the 0.1 s left over were carried on, a
    // step would fall on frame 5, at 1.5 s.
    for (int frame = 1; frame <= 12; ++frame) {
        label->Update(0.3f);
        shown.push_back(LineTexts(*label).at(0));
        if (frame == 1) {
            EXPECT_TRUE(label->IsTranslateText()) << "no step before 0.5 s";
        }
        if (frame == 2) {
            EXPECT_FALSE(label->IsTranslateText()) << "the first step at 0.6 s shows the text plainly";
        }
    }
    // The first step shows the bare prefix, as before it, so "Loading" stands for three frames at
    // the start and for two when the cycle returns to it.
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading", "Loading", "Loading.", "Loading.", "Loading..",
                                               "Loading..", "Loading...", "Loading...", "Loading", "Loading",
                                               "Loading."}));
}

TEST_F(LabelVariantsTest, LoadingLabelStepsWholeCharactersAndRestartsOnChange) {
    // Two characters of three bytes each. A label that stepped by bytes would show a broken
    // sequence after the second update.
    dictionary->texts["DOTS"] = "\xe2\x80\xa6\xe2\x80\xa6";
    auto label = Make<CLoadingLabel>("Loading");
    ASSERT_TRUE(SetProperty(*label, "Progress text", std::string("DOTS")));
    std::vector<std::string> shown;
    for (int step = 0; step < 4; ++step) {
        // Each frame of 0.6 s is over the 0.5 s limit, so one update is one step.
        label->Update(0.6f);
        shown.push_back(label->GetShownText());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Loading", "Loading\xe2\x80\xa6", "Loading\xe2\x80\xa6\xe2\x80\xa6",
                                               "Loading"}));
    label->Update(0.6f);
    // The fourth update began a new cycle with the prefix; the fifth adds one character and leaves
    // the step at 2.
    EXPECT_EQ(label->GetStep(), 2);
    // A shorter progress text in another language: the cycle starts again, never past its end.
    dictionary->texts["DOTS"] = ".";
    // The change of language makes the label read its texts again. With one progress character the
    // cycle is now two steps long: the prefix, then the prefix and a dot.
    core.language = "de";
    label->Update(0.6f);
    EXPECT_EQ(label->GetShownText(), "Loading");
    label->Update(0.6f);
    EXPECT_EQ(label->GetShownText(), "Loading.");
    label->Update(0.6f);
    EXPECT_EQ(label->GetShownText(), "Loading");
    // Moves on to a dotted text first, so the bare "Wait" below can't come from the cycle having
    // reached its start anyway.
    label->Update(0.6f);
    // Another prefix shows as its key at once and starts the cycle again.
    ASSERT_TRUE(SetProperty(*label, "Prefix text", std::string("Wait")));
    EXPECT_TRUE(label->IsTranslateText());
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"Wait"}));
    label->Update(0.6f);
    EXPECT_EQ(label->GetShownText(), "Wait");
}

TEST_F(LabelVariantsTest, LoadingLabelIsPlacedByThePrefixAlone) {
    auto label = Make<CLoadingLabel>("Loading");
    label->SetWidth(200.0f);
    label->SetHorizontalAlign(1);
    // Three steps: the bare prefix, one dot, two dots.
    for (int frame = 0; frame < 3; ++frame)
        label->Update(0.6f);
    ASSERT_EQ(label->GetShownText(), "Loading..");
    // The shown text is nine characters and 90 px wide, but the place comes from the seven of
    // "Loading", 70 px. The word stays still while dots come and go. Centred, it starts at (200 -
    // 70) / 2 = 65.
    EXPECT_FLOAT_EQ(Line(*label, 0)->Position().x, 200.0f - 70.0f);
    label->SetHorizontalAlign(2);
    label->Update(0.0f);
    EXPECT_FLOAT_EQ(Line(*label, 0)->Position().x, 65.0f);
}

TEST_F(LabelVariantsTest, BuildDateReadsTheCompilersForm) {
    EXPECT_EQ(FormatBuildDate("Sep 25 2013"), "20130925");
    // The compiler pads a day below ten with a space and not a zero, so there are two spaces here,
    // and the result must still hold "01".
    EXPECT_EQ(FormatBuildDate("Jan  1 2000"), "20000101");
    EXPECT_EQ(FormatBuildDate("Dec 31 1999"), "19991231");
#ifdef VELTO_SOURCE_DATE_EPOCH
    // The epoch is in seconds and is read as UTC. Without -u the expected day would depend on the
    // time zone of the machine.
    const std::string expected =
        RunCommand("date -u -d @" + std::to_string(static_cast<long long>(VELTO_SOURCE_DATE_EPOCH)) + " +%Y%m%d");
    // Catches a date command that failed, since RunCommand then gives an empty string.
    ASSERT_EQ(expected.size(), 8u);
    EXPECT_EQ(GetBuildDateText(), expected);
#else
    // The library's own compile date, which this file's need not be: a build that runs past
    // midnight, or a later one that compiles only the tests, dates the two apart. So the text
    // must be a real day (the calendar gives it back unchanged) and not after today, with a
    // day more for the compiler's local time.
    const std::string date = GetBuildDateText();
    ASSERT_EQ(date.size(), 8u) << date;
    EXPECT_EQ(RunCommand("date -u -d '" + date + "' +%Y%m%d"), date);
    // Both are eight digits with the year first, so comparing them as strings orders them by day.
    EXPECT_LE(date, RunCommand("date -u -d tomorrow +%Y%m%d"));
    EXPECT_GE(date, FormatBuildDate("Jan  1 2000"));
#endif
}

TEST_F(LabelVariantsTest, VersionLabelComposesEditionVersionAndDate) {
    const std::string date = GetBuildDateText();
    auto noProject = Make<CVersionLabel>("Version");
    ASSERT_TRUE(SetProperty(*noProject, "Version label prefix", std::string("v")));
    ASSERT_TRUE(SetProperty(*noProject, "Append build date", false));
    std::string text;
    noProject->BuildVersionText(text);
    // With no project the date is part of the message even though appending it is switched off.
    EXPECT_EQ(text, "v (error: no project) " + date);

    auto project = DynamicCast<CVersionProjectDouble>(
        hierarchy->NewObjectOfClass("Project", ClassInfoOf<CVersionProjectDouble>(), nullptr));
    ASSERT_TRUE(project);
    project->version = "1.2";
    // The label finds its project as the owner of the hierarchy, so this has to come before the
    // label's text is composed.
    hierarchy->SetOwner(project);
    auto label = Make<CVersionLabel>("Version");
    ASSERT_TRUE(SetProperty(*label, "Version label prefix", std::string("v")));
    label->SetWidth(1000.0f);
    // Prefix, edition, version and date in turn: "v", "SE", "_1.2_" and the date. Without the date
    // the second underscore stays, as the next check shows.
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"vSE_1.2_" + date}));
    ASSERT_TRUE(SetProperty(*label, "Append build date", false));
    label->RefreshTexts();
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"vSE_1.2_"}));
    project->collectorsEdition = true;
    // Composes from the project as it is at the call, so the edition changed just above counts
    // without a refresh.
    label->BuildVersionText(text);
    EXPECT_EQ(text, "vCE_1.2_");

    core.editorModeListeners = true;
    label->BuildVersionText(text);
    // In editor mode the fixed text replaces the whole composition, prefix included, although a
    // project is present.
    EXPECT_EQ(text, "(Runtime generated value)");
    // Unlinks the project before the fixture takes the hierarchy down.
    hierarchy->SetOwner(nullptr);
}

TEST_F(LabelVariantsTest, DynamicLabelShowsItsPlaceholderOnlyInTheEditor) {
    auto game = Make<CDynamicLabel>("Dynamic");
    game->SetText("ROTOR_ITEM");
    game->OnLoaded();
    // Outside the editor, loading leaves a text set by code alone.
    EXPECT_EQ(game->GetText(), "ROTOR_ITEM");
    EXPECT_EQ(game->GetClassTypeInfo()->FindField("Caption"), nullptr) << "no caption of its own";

    const std::shared_ptr<CHierarchy> editor = MakeEditorHierarchy();
    auto edited = Make<CDynamicLabel>("Dynamic", nullptr, editor.get());
    ASSERT_TRUE(edited);
    // The placeholder is there as soon as the label is made, without a call to OnLoaded.
    EXPECT_EQ(edited->GetText(), "dynamic");
    edited->SetWidth(1000.0f);
    EXPECT_EQ(LineTexts(*edited), (std::vector<std::string>{"dynamic"}));
}

TEST_F(LabelVariantsTest, CommentLabelKeepsItsLoadedFontAndColour) {
    renderer->fonts["Comment"] = font;
    auto label = Make<CCommentLabel>("Comment");
    label->SetFontName("Comment");
    label->SetColor({1.0f, 0.5f, 0.25f, 1.0f});
    // Loading is the moment at which font and colour are kept as the defaults. The setters below
    // change the label and not what was kept, so GetDefaultFont still answers "Comment".
    label->OnLoaded();
    label->SetFontName("Default");
    label->SetColor({0.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(label->GetDefaultFont(), "Comment");
    EXPECT_FLOAT_EQ(label->GetDefaultColor().g, 0.5f);
    EXPECT_FLOAT_EQ(label->GetDefaultColor().b, 0.25f);
}

TEST_F(LabelVariantsTest, BackgroundLabelSizesOneBackgroundOrOnePerLine) {
    auto label = MakeLabel<CLabelWithBackground>("", 100.0f, 1);
    label->SetHeight(40.0f);
    label->SetBackgroundTexture("bubble.png");
    ASSERT_EQ(label->GetBackgroundObjects().size(), 1u);
    auto* block = Recorded(std::dynamic_pointer_cast<IGfxObject2D>(label->GetBackgroundObjects()[0]));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->imageName, "bubble.png");
    // The offsets are 30 at each side and 10 above and below: no text gives 2 * 30 = 60 of width,
    // and the height is 40 + 2 * 10 = 60.
    EXPECT_FLOAT_EQ(block->width, 60.0f) << "no lines: twice the offset";
    EXPECT_FLOAT_EQ(block->height, 40.0f + 20.0f);
    EXPECT_FLOAT_EQ(block->tint.a, 0.6f);

    label->SetPlainText("ab\nabcd\nabc");
    ASSERT_TRUE(SetProperty(*label, "Background per text line", true));
    // The change to one background per line is carried out by the frame, so the objects are
    // counted after it.
    label->Update(0.0f);
    ASSERT_EQ(label->GetBackgroundObjects().size(), 3u);
    const float widths[] = {20.0f, 40.0f, 30.0f};
    for (std::size_t i = 0; i < 3; ++i) {
        auto* background = Recorded(std::dynamic_pointer_cast<IGfxObject2D>(label->GetBackgroundObjects()[i]));
        EXPECT_FLOAT_EQ(background->height, 12.0f + 20.0f) << i;
        EXPECT_FLOAT_EQ(background->width, widths[i] + 60.0f) << i;
        EXPECT_FLOAT_EQ(background->matrix(3, 1), 12.0f * static_cast<float>(i) - 10.0f) << i;
    }
    // The orders compared below are read after Render, because that is the point at which the
    // label has put its objects in drawing order.
    label->Render();
    const std::uint32_t firstLine = Line(*label, 0)->order;
    for (const auto& background : label->GetBackgroundObjects())
        EXPECT_LT(background->GetOrder(), firstLine) << "drawn before the lines";

    label->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    label->Render();
    // The background's own 0.6 is multiplied by the label's alpha: 0.6 * 0.5 = 0.3. The lines take
    // the 0.5 as it is.
    EXPECT_FLOAT_EQ(Recorded(std::dynamic_pointer_cast<IGfxObject2D>(label->GetBackgroundObjects()[0]))->tint.a, 0.3f);
    EXPECT_FLOAT_EQ(Line(*label, 0)->tint.a, 0.5f);

    // An empty name takes the backgrounds away altogether; none is kept with no image.
    label->SetBackgroundTexture("");
    EXPECT_TRUE(label->GetBackgroundObjects().empty());
}

TEST_F(LabelVariantsTest, TypingRevealsCodePointsOverTime) {
    struct Case {
        const char* text;
        float typingTime;
        float frame;
        std::vector<std::size_t> shown;
    };
    // The number shown is the code points times the share of the time gone by, rounded down.
    // "hello" over 2 s reaches 1.25, 2.5, 3.75 and 5 in frames of 0.5 s, which shows 1, 2, 3 and
    // 5. A typing time of 0 shows the whole text from the start.
    const Case cases[] = {
        {"abcdefghij", 2.0f, 1.0f, {0, 5, 10}},
        {"hello", 2.0f, 0.5f, {0, 1, 2, 3, 5}},
        {"hello", 0.0f, 0.5f, {5, 5}},
    };
    for (const Case& c : cases) {
        auto label = MakeLabel("", 1000.0f);
        label->StartTypingEffect(c.text, c.typingTime, 0.0f);
        // Read before any Update: starting the effect has already laid out the line and blanked
        // it, so text doesn't flash up whole for a frame.
        std::vector<std::size_t> shown{Utf8Length(Line(*label, 0)->text)};
        // Runs one frame fewer than the counts expected, since the first count is the state before
        // any frame.
        while (shown.size() < c.shown.size()) {
            label->Update(c.frame);
            shown.push_back(Utf8Length(Line(*label, 0)->text));
        }
        EXPECT_EQ(shown, c.shown) << c.text;
        EXPECT_EQ(label->GetEffect(), nullptr) << "typing done with no delay ends the effect";
        label->Destroy();
    }
}

TEST_F(LabelVariantsTest, TypingSpendsTheBudgetOverTheLines) {
    dictionary->texts["TWO"] = "ab\\ncd";
    auto label = MakeLabel("", 1000.0f);
    // The rate comes from the stored text, six code points in 6 s, but the break itself uses up
    // nothing when the lines are filled. All four letters are out after 4 s, and the second line
    // begins once the first is full.
    label->StartTypingEffect("TWO", 6.0f, 0.0f);
    std::vector<std::vector<std::string>> seen;
    for (int frame = 0; frame < 4; ++frame) {
        label->Update(1.0f);
        seen.push_back(LineTexts(*label));
    }
    // Six code points as stored ("\n" counts two), one a second.
    EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{{"a", ""}, {"ab", ""}, {"ab", "c"}, {"ab", "cd"}}));
}

TEST_F(LabelVariantsTest, TypingDelayHidesTheLabelWithItsLinesRestored) {
    auto label = MakeLabel("", 1000.0f);
    label->StartTypingEffect("hello world", 5.0f, 2.0f);
    // Watching starts after the effect does, so the log holds just what the two updates cause.
    recorder->Watch(label);
    label->Update(1.0f);
    EXPECT_TRUE(label->IsVisible());
    EXPECT_TRUE(label->IsAnimating());
    label->Update(1.0f);
    // The delay of 2 s ends the effect although typing was given 5 s and would have reached 4 of
    // the 11 characters. The lines get their full text back as the label is hidden, so it is whole
    // when shown again.
    EXPECT_FALSE(label->IsVisible());
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"OnHide"}));
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"hello world"}));
}

TEST_F(LabelVariantsTest, NewTypingEffectFinishesTheOldOne) {
    auto label = MakeLabel("", 30.0f);
    label->StartTypingEffect("aa bb", 10.0f, 0.0f);
    label->Update(1.0f);
    auto* first = dynamic_cast<CLabelTypingEffect*>(label->GetEffect());
    ASSERT_NE(first, nullptr);
    // The effect keeps the lines as wrapped in the 30 px box, ending space included, while the
    // drawables show less of them.
    EXPECT_EQ(first->GetFullLineTexts(), (std::vector<std::string>{"aa ", "bb"}));
    // Replaces the first effect, so the pointer to it must not be used from here on.
    label->StartTypingEffect("cc", 10.0f, 0.0f);
    EXPECT_NE(label->GetEffect(), nullptr);
    // The new text is laid out in one line and starts blank; nothing of the old one is left.
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{""}));
    // Ends the typing at once and shows the full text, with no time having passed.
    label->FinishAnimations();
    EXPECT_EQ(label->GetEffect(), nullptr);
    EXPECT_EQ(LineTexts(*label), (std::vector<std::string>{"cc"}));
}

// Code points as python3's len() counts them, over 1- to 4-byte sequences.
TEST_F(LabelVariantsTest, TypingCountsCodePointsAsPythonDoes) {
    const std::string samples[] = {"plain", "caf\xc3\xa9", "\xe2\x80\xa6\xe4\xb8\xad", "\xf0\x9f\x98\x80x",
                                   "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80"};
    // One interpreter for every sample: its lengths, one a line.
    std::string script = "import sys\nfor h in sys.argv[1:]: print(len(bytes.fromhex(h).decode('utf-8')))";
    // The script sits in double quotes for the shell, so it must hold no double quote, dollar sign
    // or backquote. The line break in it is a real one, which Python needs before the for.
    std::string command = "python3 -c \"" + script + "\"";
    for (const std::string& sample : samples) {
        command += ' ';
        // Read as unsigned, so a byte above 0x7f prints as two digits; a negative value would
        // print as eight. Sent as hex, the samples reach Python whatever the shell's locale is.
        for (const unsigned char byte : sample) {
            char pair[4];
            std::snprintf(pair, sizeof pair, "%02x", byte);
            command += pair;
        }
    }
    std::istringstream counted(RunCommand(command));
    for (const std::string& sample : samples) {
        std::size_t length = 0;
        // Lengths are read in the order the samples were passed. Empty output, as when python3
        // can't be run, stops the test here.
        ASSERT_TRUE(counted >> length) << "python3 is missing";
        auto label = MakeLabel("", 1000.0f);
        label->StartTypingEffect(sample, 1.0f, 0.0f);
        // Half the time shows half the code points, whole ones only.
        label->Update(0.5f);
        // The half is rounded down on both sides: "plain" has 5 code points, 2.5 are due after 0.5
        // s, and 2 are shown.
        EXPECT_EQ(Utf8Length(Line(*label, 0)->text), length / 2) << sample;
        EXPECT_EQ(Line(*label, 0)->text, Utf8Substring(sample, 0, length / 2)) << sample;
        // 0.5 + 0.5 is exactly 1 in floating point, so this frame ends the typing with no last
        // character missing.
        label->Update(0.5f);
        EXPECT_EQ(Line(*label, 0)->text, sample);
        label->Destroy();
    }
}

} // namespace
} // namespace Velto::Test
