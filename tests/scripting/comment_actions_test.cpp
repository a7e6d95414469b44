// The comment actions over the recording comment services and stand-ins of the live
// comments and presets, real labels and comment labels, and the real lip sync over a game
// folder: which text shows where, the voice it starts, the label's style, the font reports,
// the build-time lip data, and the saved form of each class.
#include "audio/sound/sound_tree.h"
#include "game/hud/comment.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/optimize_hooks.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "scripting/comment_actions.h"
#include "script_targets_fixture.h"
#include "support/action_surface.h"
#include "widgets/label_test_support.h"
#include "widgets/comment_label.h"
#include "widgets/label.h"
#include "widgets/label_typing_effect.h"
#include "widgets/lipsync.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// The phonemes used by the two lines below, AI, M and E, each have a row here.
constexpr const char* kCharacter = "#bitmaps\nAI 1 ai.png 0\nM 1 m.png 0\nE 1 e.png 0\nx 1 x.png 0\n";
// The tests tell the two lines apart by the length of the timeline: this one, with a single
// phoneme, gives 2 entries, and the expert line, with two, gives 3.
constexpr const char* kHelloLine = R"(<lipsync><phn msStart="0" msSEnd="120">AI</phn></lipsync>)";
constexpr const char* kExpertLine =
    R"(<lipsync><phn msStart="0" msSEnd="100">M</phn><phn msStart="100" msSEnd="200">E</phn></lipsync>)";

// Exact comparison is enough, as the tests compare colours that were copied and never computed.
bool operator==(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// What the label's lines show now.
std::string VisibleText(const CLabel& label) {
    // Joins the lines without a separator, and gives an empty string for a label with no lines.
    // This is how the tests follow the typing effect, because GetText already returns the whole
    // comment while the letters are still appearing.
    std::string text;
    for (const auto& line : label.GetLineObjects())
        text += line->GetText();
    return text;
}

class CommentActionsTest : public ScriptTargetsFixture {
protected:
    void SetUp() override {
        ScriptTargetsFixture::SetUp();
        // The folder is filled before the file system is made over it. A test that adds a file
        // later makes the file system again.
        folder.Put("Game/Characters/hero.lipchar", kCharacter);
        folder.Put("Game/Lines/HELLO.liptext", kHelloLine);
        folder.Put("Game/Lines/HELLO_EXPERT.liptext", kExpertLine);
        files = MakeFileSystem(Roots("Game"));
        core.fileSystem = files;
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        core.createXml = [] { return CreateXMLNode(); };
    }

    // The order of calls matters: comments are appended to the live list, and an action uses the
    // first one whose type matches.
    std::shared_ptr<CRecordingComment> MakeLiveComment(const std::string& name, const std::string& type) {
        auto comment = Make<CRecordingComment>(name);
        comment->commentType = type;
        services.liveComments.push_back(comment);
        return comment;
    }
    // The object's own name gets a prefix and differs from presetName, so a preset can be found by
    // presetName but not by mistake through the object name.
    std::shared_ptr<CCommentPreset> MakePreset(const std::string& name, const std::string& font, color tint) {
        auto preset = Make<CCommentPreset>("Preset " + name);
        preset->presetName = name;
        preset->fontName = font;
        preset->fontColor = tint;
        services.presets.push_back(preset);
        return preset;
    }

    GameFolder folder;
    std::shared_ptr<IFileSystem> files;
    // Tests that point CommentServicesTargetSlot elsewhere set it back to this object before they
    // end.
    RecordingCommentServices services;
};

TEST_F(CommentActionsTest, MinorCommentShowsTheTextForTheDifficultyInTheFirstLiveCommentOfItsType) {
    const auto minor = MakeLiveComment("Minor bubble", "Minor");
    const auto second = MakeLiveComment("Second minor bubble", "Minor");
    const auto major = MakeLiveComment("Major bubble", "Major");
    struct Case {
        const char* label;
        const char* type;
        const char* expert;
        // The expert text is used at difficulties 1 to 3, and only if it is not empty. Difficulty
        // 0, difficulty 4 and a missing profile fall back to the plain comment.
        int difficulty;  // negative: no active profile
        bool play;
        bool stop;
        bool answer;
        // Run writes to the action's own type: "DEFAULT" is replaced by "Minor" and stays so
        // afterwards. The match is case-sensitive, so "default" is kept, finds no comment and
        // makes Run return false.
        const char* typeAfter;
        Names shownMinor;
        Names shownMajor;
        Names voices;
    };
    // The recording comment logs preset, text and delay joined by bars. "Default" and 10 are the
    // values of a new action that the table does not touch.
    const Names plain{"Default|HELLO|10"};
    const Names expert{"Default|HELLO_EXPERT|10"};
    // The recorded voice has this suffix when the action asks for it to stop on leaving the
    // location; without that switch the bare key is logged.
    const Names held{"HELLO (stop on leave)"};
    const Names helloVoice{"HELLO"};
    const Names expertVoice{"HELLO_EXPERT"};
    const char* const ex = "HELLO_EXPERT";
    const Case cases[] = {
        {"default switches", "Minor", "", 0, true, true, true, "Minor", plain, {}, held},
        {"DEFAULT is Minor", "DEFAULT", "", 0, true, true, true, "Minor", plain, {}, held},
        {"default in lower case is no type", "default", "", 0, true, true, false, "default", {}, {}, {}},
        {"another type", "Major", "", 0, true, false, true, "Major", {}, plain, helloVoice},
        {"no live comment of the type", "Hint", "", 0, true, true, false, "Hint", {}, {}, {}},
        {"voice off", "Minor", "", 0, false, true, true, "Minor", plain, {}, {}},
        {"expert at difficulty 0", "Minor", ex, 0, true, false, true, "Minor", plain, {}, helloVoice},
        {"expert at difficulty 1", "Minor", ex, 1, true, false, true, "Minor", expert, {}, expertVoice},
        {"expert at difficulty 2", "Minor", ex, 2, true, false, true, "Minor", expert, {}, expertVoice},
        {"expert at difficulty 3", "Minor", ex, 3, true, false, true, "Minor", expert, {}, expertVoice},
        {"expert at difficulty 4", "Minor", ex, 4, true, false, true, "Minor", plain, {}, helloVoice},
        {"expert without a profile", "Minor", ex, -1, true, false, true, "Minor", plain, {}, helloVoice},
        {"no expert text at difficulty 2", "Minor", "", 2, true, false, true, "Minor", plain, {}, helloVoice},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        SetDifficulty(c.difficulty);
        // The three comments and the services are shared by all the cases, so what they recorded
        // has to be emptied each time.
        minor->shown.clear();
        second->shown.clear();
        major->shown.clear();
        services.voices.clear();
        const auto action = Make<CInvokeCommentAction>("Say");
        action->comment = "HELLO";
        action->expertComment = c.expert;
        action->type = c.type;
        action->SetVoiceFlags(c.play, c.stop);
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(action->type, c.typeAfter);
        EXPECT_EQ(minor->shown, c.shownMinor);
        // The second comment has the same type and is live too, yet it must stay empty in each
        // case.
        EXPECT_EQ(second->shown, Names{}) << "only the first live comment of the type";
        EXPECT_EQ(major->shown, c.shownMajor);
        // No voice is recorded when no comment showed, even with voice switched on, as the "Hint"
        // case has it. The voice follows the text chosen, so the expert text brings the expert
        // voice.
        EXPECT_EQ(services.voices, c.voices);
        EXPECT_FALSE(action->IsGameProgress());
    }

    // The preset and the delay reach the comment.
    minor->shown.clear();
    // Type and voice switches keep their defaults here, so the text goes to the first "Minor"
    // comment.
    const auto styled = Make<CInvokeCommentAction>("Styled");
    styled->comment = "HELLO";
    styled->minorCommentType = "Whisper";
    styled->fadeOutDelay = 2.5f;
    EXPECT_TRUE(styled->Run());
    EXPECT_EQ(minor->shown, Names{"Whisper|HELLO|2.5"});

    // Without comment services nothing shows.
    CommentServicesTargetSlot() = nullptr;
    EXPECT_FALSE(styled->Run());
    CommentServicesTargetSlot() = &services;
}

TEST_F(CommentActionsTest, MinorCommentStylesAndShowsARealCommentThroughTheGamesServices) {
    // The recording services are taken out first, so that what follows can come only from the
    // game's own services and real objects.
    CommentServicesTargetSlot() = nullptr;
    InstallCommentServices();
    const auto presets = Make<CProject_CommentPresets>("Comment Presets");
    const auto group = presets->CreateChild("CGroup", "Presets");
    ASSERT_TRUE(group);
    const auto whisper = DynamicCast<CCommentPreset>(group->CreateChild("CCommentPreset", "Whisper"));
    ASSERT_TRUE(whisper);
    // The preset is looked up by this name, which the action gives as its minorCommentType.
    whisper->presetName = "Whisper";
    whisper->fontName = "WhisperFont";
    const auto bubble = Make<CComment>("Real bubble");
    const auto text = Make<CLabel>("Text", bubble);
    // A font other than the preset's, so that the change to "WhisperFont" can be seen.
    text->SetFontName("BubbleFont");
    bubble->textLabel = text;
    // Called by hand, and after textLabel is set, so that the comment is loaded with its label
    // already in place.
    bubble->OnLoaded();

    const auto action = Make<CInvokeCommentAction>("Say");
    action->comment = "HELLO";
    action->minorCommentType = "Whisper";
    action->fadeOutDelay = 2.5f;
    action->SetVoiceFlags(false, false);
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(bubble->IsShown());
    // No Update has run yet, so the whole delay is still left.
    EXPECT_FLOAT_EQ(bubble->GetTimeLeft(), 2.5f);
    EXPECT_EQ(text->GetText(), "HELLO");
    EXPECT_EQ(text->GetFontName(), "WhisperFont");
    // The font report asks the same comment and preset.
    Pairs pairs;
    action->CollectPropertyPairs(pairs);
    // The expert comment was left empty but is still reported, as a pair with an empty text.
    EXPECT_EQ(pairs, (Pairs{{"WhisperFont", "HELLO"}, {"WhisperFont", ""}}));
    bubble->Destroy();
    presets->Destroy();
    CommentServicesTargetSlot() = &services;
}

TEST_F(CommentActionsTest, SubtitleIsSkippedForItsIgnoredLanguagesOnly) {
    const auto bubble = MakeLiveComment("Bubble", "Minor");
    const auto action = Make<CInvokeSubtitleCommentAction>("Subtitle");
    action->comment = "HELLO";
    action->ignoredLanguages = {"de", "fr"};
    struct Case {
        const char* language;
        bool answer;
    };
    // The language is compared as written: "FR" does not match the "fr" in the list, and an empty
    // language matches nothing. A skipped subtitle returns false and starts neither comment nor
    // voice.
    const Case cases[] = {{"fr", false}, {"de", false}, {"FR", true}, {"en", true}, {"", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        core.language = c.language;
        bubble->shown.clear();
        services.voices.clear();
        EXPECT_EQ(action->Run(), c.answer);
        EXPECT_EQ(bubble->shown.size(), c.answer ? 1u : 0u);
        EXPECT_EQ(services.voices.size(), c.answer ? 1u : 0u);
    }
}

TEST_F(CommentActionsTest, LipsyncSpeaksTheCommentKeyOnlyWhenTheCommentShowed) {
    MakeLiveComment("Bubble", "Minor");
    const auto mouth = Make<CLipsync>("Mouth");
    const auto action = Make<CInvokeLipsyncCommentAction>("Speak");
    action->comment = "HELLO";
    action->expertComment = "HELLO_EXPERT";
    // At this difficulty the comment shows the expert text, which makes it possible to see that
    // the mouth still speaks the line of the plain key.
    SetDifficulty(2);

    EXPECT_TRUE(action->Run()) << "no lip sync: skipped";
    action->lipsync = mouth;
    EXPECT_TRUE(action->Run());
    EXPECT_TRUE(mouth->IsPlaying());
    EXPECT_EQ(mouth->GetTimeline().size(), 2u) << "the line of \"Comment\", not of the expert text shown";
    // The line lasts 120 ms and this step is 10 ms, so the mouth must still be moving.
    mouth->Update(0.01f);
    EXPECT_TRUE(mouth->IsPlaying()) << "no voice: the frame clock";

    // The current comment voice drives the line: once it is gone the line ends.
    auto voice = std::make_shared<CSoundInstance>();
    services.voice = voice;
    EXPECT_TRUE(action->Run());
    mouth->Update(0.01f);
    EXPECT_TRUE(mouth->IsPlaying());
    voice.reset();
    mouth->Update(0.01f);
    EXPECT_FALSE(mouth->IsPlaying());

    // A new lip sync has an empty timeline, so any start would leave a trace in it. With type
    // "Hint" no live comment matches, Run returns false and the mouth must stay untouched.
    const auto silent = Make<CLipsync>("Silent mouth");
    action->lipsync = silent;
    action->type = "Hint";
    EXPECT_FALSE(action->Run());
    EXPECT_FALSE(silent->IsPlaying());
    EXPECT_TRUE(silent->GetTimeline().empty()) << "never started";

    // The major comment's lip sync follows only a typed comment.
    const auto label = Make<CLabel>("Label");
    const auto major = Make<CInvokeLipsyncMajorCommentAction>("Speak major");
    major->comment = "HELLO_EXPERT";
    major->lipsync = silent;
    EXPECT_FALSE(major->Run()) << "no label";
    EXPECT_TRUE(silent->GetTimeline().empty());
    major->label = label;
    EXPECT_TRUE(major->Run());
    EXPECT_TRUE(silent->IsPlaying());
    // Three entries: the major action speaks the line of its own comment key, HELLO_EXPERT.
    EXPECT_EQ(silent->GetTimeline().size(), 3u);
}

TEST_F(CommentActionsTest, MajorCommentStylesTheLabelAndTypesItsText) {
    // Three different colours, so the result shows where it came from: the label's current one,
    // the one it had at OnLoaded, or the preset's.
    const color own{0.1f, 0.2f, 0.3f, 1.0f};
    const color loaded{0.9f, 0.8f, 0.7f, 1.0f};
    const color tint{1.0f, 0.0f, 0.0f, 1.0f};
    const color none{0.0f, 0.0f, 0.0f, 0.0f};
    MakePreset("Full", "PresetFont", tint);
    // An empty font name and an all-zero colour count as not set, so this preset styles nothing
    // and the label's own fallback decides.
    MakePreset("Blank", "", none);
    // Text drawables for the label's lines, which the typing effect fills, in every font used.
    const auto renderer = std::make_shared<LabelRenderer>();
    for (const char* name : {"Default", "PresetFont", "LoadedFont", "OwnFont"})
        renderer->fonts[name] = std::make_shared<FixedAdvanceFont>();
    // A named local, so that it lives until the end of the test and covers each label made below.
    const RendererInstallation installed(renderer);
    struct Case {
        const char* label;
        bool commentLabel;
        const char* preset;
        const char* font;
        color tinted;
    };
    // Without a usable preset the two kinds of label differ: a comment label goes back to the font
    // and colour it had at OnLoaded, while a plain label keeps what it has now. A missing preset
    // is treated like none at all.
    const Case cases[] = {
        {"comment label, full preset", true, "Full", "PresetFont", tint},
        {"comment label, blank preset", true, "Blank", "LoadedFont", loaded},
        {"comment label, no preset", true, "", "LoadedFont", loaded},
        {"comment label, unknown preset", true, "Missing", "LoadedFont", loaded},
        {"plain label, full preset", false, "Full", "PresetFont", tint},
        {"plain label, blank preset", false, "Blank", "OwnFont", own},
        {"plain label, no preset", false, "", "OwnFont", own},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        std::shared_ptr<CLabel> label;
        if (c.commentLabel) {
            label = Make<CCommentLabel>("Comment label");
            label->SetFontName("LoadedFont");
            label->SetColor(loaded);
            // The font and colour must be set before this call, which is when the comment label
            // notes them as its defaults.
            label->OnLoaded();
        } else {
            label = Make<CLabel>("Plain label");
        }
        // Overwrites the loaded style, so a comment label showing "LoadedFont" after Run must have
        // gone back to it and not merely kept it.
        label->SetFontName("OwnFont");
        label->SetColor(own);
        label->SetPlainText("old text");
        // Hidden beforehand, so that the visibility check proves Run shows the label.
        label->SetVisible(false);
        services.voices.clear();

        const auto action = Make<CInvokeMajorCommentAction>("Major");
        action->label = label;
        action->comment = "HELLO";
        action->majorCommentType = c.preset;
        action->typingTime = 2.0f;
        action->fadeOutDelay = 3.0f;
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(label->GetFontName(), c.font);
        EXPECT_TRUE(label->GetColor() == c.tinted);
        EXPECT_EQ(label->GetText(), "HELLO");
        EXPECT_TRUE(label->IsVisible());
        EXPECT_EQ(services.voices, Names{"HELLO (stop on leave)"});
        const auto* typing = dynamic_cast<CLabelTypingEffect*>(label->GetEffect());
        ASSERT_NE(typing, nullptr);
        EXPECT_FLOAT_EQ(typing->GetRemainingDelay(), 3.0f);
        // Five code points over the two seconds of "Typing time".
        EXPECT_EQ(VisibleText(*label), "");
        // The count of letters is rounded down: 5 * 1.0 / 2.0 = 2.5 gives 2, then 5 * 1.5 / 2.0 =
        // 3.75 gives 3, and at 2.0 seconds all 5 are there.
        label->Update(1.0f);
        EXPECT_EQ(VisibleText(*label), "HE");
        label->Update(0.5f);
        EXPECT_EQ(VisibleText(*label), "HEL");
        label->Update(0.5f);
        EXPECT_EQ(VisibleText(*label), "HELLO");
        label->Update(0.5f);
        EXPECT_EQ(VisibleText(*label), "HELLO");
        EXPECT_TRUE(label->IsVisible()) << "shown until the fade-out delay";
        // The delay of 3 seconds runs from the start and not from the last letter: the label is
        // still visible at 2.5 seconds and hidden at 3.5. Counted from the end of typing it would
        // stay until 5.
        label->Update(1.0f);
        EXPECT_FALSE(label->IsVisible()) << "hidden after it";
        label->Destroy();
    }

    // Voice off, and a label that does not resolve.
    const auto label = Make<CLabel>("Label");
    const auto action = Make<CInvokeMajorCommentAction>("Quiet");
    action->comment = "HELLO";
    action->SetVoiceFlags(false, true);
    services.voices.clear();
    EXPECT_FALSE(action->Run());
    // A reference can hold a widget of another class. Run then returns false, as it does for an
    // empty one.
    action->label = Make<CWidget>("Not a label");
    EXPECT_FALSE(action->Run());
    action->label = label;
    EXPECT_TRUE(action->Run());
    // Covers the two failed runs as well as the successful one, since the list was cleared before
    // all three.
    EXPECT_EQ(services.voices, Names{});
    // Play without stop: the key is recorded without the suffix.
    action->SetVoiceFlags(true, false);
    EXPECT_TRUE(action->Run());
    EXPECT_EQ(services.voices, Names{"HELLO"});
}

TEST_F(CommentActionsTest, FontReportsNameThePresetsOrTheCommentsFonts) {
    const auto minor = Make<CInvokeCommentAction>("Minor");
    minor->comment = "HELLO";
    minor->expertComment = "HELLO_EXPERT";
    minor->minorCommentType = "Whisper";
    // No preset: "BlackBar" and the content's suffix.
    const std::pair<int, const char*> suffixes[] = {
        {0, "BlackBar_SE"}, {1, "BlackBar_CE"}, {2, "BlackBar_Extras"}, {3, "BlackBar"}, {-1, "BlackBar"}};
    for (const auto& [index, font] : suffixes) {
        Names values;
        EXPECT_TRUE(minor->CollectPropertyValues("Comment", index, values, ""));
        EXPECT_TRUE(minor->CollectPropertyValues("Expert Comment", index, values, ""));
        EXPECT_EQ(values, (Names{font, font})) << index;
    }
    Names values;
    EXPECT_FALSE(minor->CollectPropertyValues("type", 0, values, "")) << "the base's: no \"Font Name\"";
    MakePreset("Whisper", "WhisperFont", color{});
    // Index 1 would give "BlackBar_CE" without a preset. Now that one named "Whisper" exists, its
    // font is reported and the index no longer matters.
    EXPECT_TRUE(minor->CollectPropertyValues("Comment", 1, values, ""));
    EXPECT_EQ(values, Names{"WhisperFont"});

    // Pairs: the live comment's font for the preset, once a comment of the type is live.
    Pairs pairs;
    // Collecting pairs replaces "DEFAULT" by "Minor" in the action, just as Run does, and does so
    // even when no comment is live and no pair comes out.
    minor->type = "DEFAULT";
    minor->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{});
    EXPECT_EQ(minor->type, "Minor");
    const auto bubble = MakeLiveComment("Bubble", "Minor");
    // Differs from the preset's own "WhisperFont", so the pairs can be seen to ask the live
    // comment for its font and not the preset.
    bubble->presetFonts["Whisper"] = "BubbleWhisperFont";
    minor->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, (Pairs{{"BubbleWhisperFont", "HELLO"}, {"BubbleWhisperFont", "HELLO_EXPERT"}}));
    bubble->hasLabel = false;
    pairs.clear();
    minor->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{}) << "a comment without a text label names no font";

    // Major comments: the label's font now, and the one Execute would give it.
    const auto major = Make<CInvokeMajorCommentAction>("Major");
    major->comment = "HELLO";
    values.clear();
    EXPECT_FALSE(major->CollectPropertyValues("Comment", 0, values, ""));
    pairs.clear();
    major->CollectPropertyPairs(pairs);
    EXPECT_EQ(pairs, Pairs{});
    const auto plain = Make<CLabel>("Plain");
    plain->SetFontName("PlainFont");
    const auto commentLabel = Make<CCommentLabel>("Comment label");
    commentLabel->SetFontName("DefaultFont");
    commentLabel->OnLoaded();
    // Changed after OnLoaded, so the label's current font and its default differ and the two
    // reports can be told apart.
    commentLabel->SetFontName("CurrentFont");
    MakePreset("Loud", "LoudFont", color{});
    MakePreset("Fontless", "", color{});
    struct Case {
        std::shared_ptr<CLabel> label;
        const char* preset;
        const char* value;
        const char* pairFont;
    };
    // The value report gives the font the label has at the moment, whatever the preset. The pair
    // report gives the one Run would set: the preset's if it names one, else the default of a
    // comment label or the current font of a plain one.
    const Case cases[] = {
        {plain, "", "PlainFont", "PlainFont"},
        {plain, "Loud", "PlainFont", "LoudFont"},
        {commentLabel, "", "CurrentFont", "DefaultFont"},
        {commentLabel, "Fontless", "CurrentFont", "DefaultFont"},
        {commentLabel, "Loud", "CurrentFont", "LoudFont"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label->GetName() + " " + c.preset);
        major->label = c.label;
        major->majorCommentType = c.preset;
        values.clear();
        EXPECT_TRUE(major->CollectPropertyValues("Comment", 0, values, ""));
        EXPECT_EQ(values, Names{c.value});
        pairs.clear();
        major->CollectPropertyPairs(pairs);
        EXPECT_EQ(pairs, (Pairs{{c.pairFont, "HELLO"}}));
    }
}

TEST_F(CommentActionsTest, TheOptimisationPassConvertsTheLipDataOfEachLipsyncAction) {
    // An ASSERT, because the rest of the test relies on the scripting hooks being the ones the
    // optimisation pass calls.
    ASSERT_EQ(GetOptimizeHooks(), &GetScriptingOptimizeHooks());
    const auto mouth = Make<CLipsync>("Mouth");
    ASSERT_TRUE(mouth->FindProperty("Character File", "")->SetText("hero.lipchar"));
    const auto minor = Make<CInvokeLipsyncCommentAction>("Minor");
    minor->comment = "HELLO";
    minor->lipsync = mouth;
    const auto major = Make<CInvokeLipsyncMajorCommentAction>("Major");
    major->comment = "HELLO_EXPERT";
    major->lipsync = mouth;
    const auto unbound = Make<CInvokeLipsyncCommentAction>("Unbound");
    unbound->comment = "UNBOUND";
    // The source line does exist for this key, so the missing output can be put down to the
    // missing lip sync alone. The file system is made again below to take in the new file.
    folder.Put("Game/Lines/UNBOUND.liptext", kHelloLine);
    files = MakeFileSystem(Roots("Game"));
    core.fileSystem = files;

    hierarchy->OptimizeAndReport(nullptr);
    EXPECT_TRUE(folder.Has("Game/Lines/HELLO.lipbtex"));
    EXPECT_TRUE(folder.Has("Game/Lines/HELLO_EXPERT.lipbtex"));
    EXPECT_FALSE(folder.Has("Game/Lines/UNBOUND.lipbtex")) << "no lip sync to convert with";
    // The converted file opens with this four-character mark.
    EXPECT_EQ(folder.Read("Game/Lines/HELLO.lipbtex").substr(0, 4), "LS01");
}

TEST_F(CommentActionsTest, EachClassRoundTripsThroughBothObjectForms) {
    constexpr std::uint32_t kBit = kFieldFlagBitField;
    // The space before the closing quote is part of the expected text.
    const char* const play = "Defines whether voiceover will be played when this comment is invoked ";
    const char* const stop = "Defines whether voiceover will be stopped when location is changed";
    // Each row gives name, description, flags, bit mask, the text of a new object and a different
    // text to save and load. The two voice switches are bits of one value, 0x1000 and 0x2000, and
    // so need the bit-field flag and a mask.
    const std::vector<ActionSurface::Field> minorFields = {
        {"Comment", "", 0, 0, "", "HELLO"},
        {"Minor Comment Type", "", 0, 0, "Default", "Whisper"},
        {"Expert Comment", "", 0, 0, "", "HELLO_EXPERT"},
        {"Fade out delay", "", 0, 0, "10", "2.5"},
        {"type", "", 0, 0, "Minor", "Major"},
        {"Play voiceover", play, kBit, 0x1000, "1", "0"},
        {"Stop VO on location leave", stop, kBit, 0x2000, "1", "0"},
    };
    const std::vector<ActionSurface::Field> majorFields = {
        {"Label", "", 0, 0, "", ""},
        {"Comment", "", 0, 0, "", "HELLO"},
        {"Typing time", "", 0, 0, "1", "0.5"},
        {"Fade out delay", "", 0, 0, "10", "4"},
        {"Major Comment Type", "", 0, 0, "", "Loud"},
        {"Play voiceover", play, kBit, 0x1000, "1", "0"},
        {"Stop VO on location leave", stop, kBit, 0x2000, "1", "0"},
    };
    // A derived class lists just the fields it adds. Those it inherits are covered by the row of
    // the base class named beside it.
    const ActionSurface surfaces[] = {
        {"CInvokeCommentAction", "CActionLogic", minorFields},
        {"CInvokeSubtitleCommentAction", "CInvokeCommentAction",
         {{"Ignored Languages", "Defines list of languages for which this comment will NOT be invoked", 0, 0, "",
           "de"}}},
        {"CInvokeLipsyncCommentAction", "CInvokeCommentAction", {{"Lipsync", "", 0, 0, "", ""}}},
        {"CInvokeMajorCommentAction", "CActionLogic", majorFields},
        {"CInvokeLipsyncMajorCommentAction", "CInvokeMajorCommentAction", {{"Lipsync", "", 0, 0, "", ""}}},
    };
    for (const ActionSurface& surface : surfaces)
        ExpectActionSurface(surface, [this] { return MakeHierarchy(); });

    // A new action has both voice switches on.
    for (const char* name : {"CInvokeSubtitleCommentAction", "CInvokeLipsyncMajorCommentAction"}) {
        const auto action = hierarchy->NewObject(name, name, nullptr);
        ASSERT_TRUE(action);
        EXPECT_EQ(action->FindProperty("Play voiceover", "")->GetText(), "1") << name;
        EXPECT_EQ(action->FindProperty("Stop VO on location leave", "")->GetText(), "1") << name;
    }
}

} // namespace
} // namespace Velto::Test
