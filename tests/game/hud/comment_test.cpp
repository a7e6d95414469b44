// Comment bubbles and their presets: how a text is styled from the captured defaults and a
// preset, which live comment a type finds, how a comment shows, counts down and closes, the
// text label reference, the saved captured defaults, and subtitles that speak their line.
#include "game/hud/comment.h"
#include "game/hud/subtitle.h"

#include "io/xml_node_ex.h"
#include "reflection/class_registration.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "support/game_audio_doubles.h"
#include "support/game_kit.h"
#include "support/object_round_trip.h"
#include "widgets/label.h"

#include <memory>
#include <string>

namespace Velto::Test {
namespace {

// Compares exactly, with no tolerance. The tests expect colours to arrive unchanged, so a tint
// that was blended or rounded on the way fails.
bool operator==(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

const color kLabelTint{0.1f, 0.2f, 0.3f, 1.0f};
const color kWarm{1.0f, 0.5f, 0.0f, 1.0f};
// As a preset's tint this means "no colour of its own": the label keeps its captured colour, as
// the "Big" and "Default" steps below expect.
const color kNoColor{0.0f, 0.0f, 0.0f, 0.0f};

} // namespace

// Logs the comment triggers it is connected to into the kit's log.
class CCommentTriggerProbe : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        using C = CCommentTriggerProbe;
        // The first result is kept in a variable and tested last, so "Hidden" is registered even
        // when "Shown" fails; "shown && AddFunction(...)" would skip the second call.
        const bool shown = classInfo->AddFunction(MakeFunctionDef("Shown", &C::Shown)) != nullptr;
        return classInfo->AddFunction(MakeFunctionDef("Hidden", &C::Hidden)) != nullptr && shown;
    }

    // Not owned, and used without a null check by both handlers, so it has to be set before a
    // connected trigger can fire.
    GameKitLog* log = nullptr;

private:
    void Shown() { log->push_back("trigger OnShowComment"); }
    void Hidden() { log->push_back("trigger OnHideComment"); }
};

VELTO_RTTI_CLASS(CCommentTriggerProbe, CHierarchyObject, "CCommentTriggerProbe", 0);

namespace {

class CommentTest : public GameKit {
protected:
    void SetUp() override {
        CCommentTriggerProbe::StaticClassInfo();
        GameKit::SetUp();
        presets = Make<CProject_CommentPresets>("Comment Presets");
        // The presets cover one case each: a font without a colour, a colour without a font, and a
        // name used twice. The second "Big" differs from the first in both font and colour, so
        // picking the wrong one shows up in either check.
        AddPreset("Default", "Small", kNoColor);
        AddPreset("Hint", "", kWarm);
        AddPreset("Big", "Large", kNoColor);
        AddPreset("Big", "Second", kWarm);
        comment = MakeComment("Bubble", "Minor");
    }

    // Creates the "Presets" group on the first call and reuses it afterwards, so children keep the
    // order of the calls. That order decides which "Big" is found.
    void AddPreset(const std::string& name, const std::string& font, const color& tint) {
        std::shared_ptr<CHierarchyObject> group = presets->FindChild("Presets");
        if (!group)
            group = presets->CreateChild("CGroup", "Presets");
        // The font is part of the object name so that the two "Big" presets get different names,
        // "Big Large" and "Big Second". Lookup goes by presetName, which is set separately below.
        auto preset = DynamicCast<CCommentPreset>(group->CreateChild("CCommentPreset", name + " " + font));
        // A failed assertion here leaves AddPreset but not SetUp, which goes on to its next call.
        ASSERT_TRUE(preset);
        preset->presetName = name;
        preset->fontName = font;
        preset->fontColor = tint;
    }

    // A loaded comment over a 50-high bubble and a 20-high label of its own font and colour.
    std::shared_ptr<CComment> MakeComment(const std::string& name, const std::string& type) {
        auto made = Make<CComment>(name);
        auto back = Make<CWidget>("Back", made);
        auto text = Make<CLabel>("Text", made);
        back->SetHeight(50.0f);
        text->SetVerticalAlign(1);
        text->SetHeight(20.0f);
        text->SetFontName("LabelFont");
        text->SetColor(kLabelTint);
        // Set by hand once both children exist, and before OnLoaded, so the comment is fully wired
        // when it loads.
        made->textLabel = text;
        made->background = back;
        made->commentType = type;
        // Puts the comment on the live list. Each call adds an entry, so the order of MakeComment
        // calls is the order of GetLiveComments.
        made->OnLoaded();
        return made;
    }

    // Null once the reference is cleared. Most callers dereference the result directly, so they
    // need a comment whose label is still set.
    std::shared_ptr<CLabel> Label(const CComment& of) const { return of.textLabel.Lock(); }
    std::shared_ptr<CWidget> Back(const CComment& of) const { return DynamicCast<CWidget>(of.background.Lock()); }

    std::shared_ptr<CProject_CommentPresets> presets;
    std::shared_ptr<CComment> comment;
};

TEST_F(CommentTest, ApplyTextStartsFromTheCapturedDefaultsEveryTime) {
    struct Step {
        const char* preset;
        float labelHeightBefore;  // the label's own height, changed before the call
        const char* font;
        color tint;
        float backHeight;
    };
    // The order matters: the first step makes the capture, and the rest check that nothing from
    // the step before leaks through. "Hint" has no font, so it must fall back to "LabelFont" and
    // not to the "Small" of the previous step.
    const Step steps[] = {
        // The first call captures "LabelFont", the tint and 50 - 20 = 30.
        {"Big", 20.0f, "Large", kLabelTint, 50.0f},
        {"Default", 20.0f, "Small", kLabelTint, 50.0f},
        {"Hint", 20.0f, "LabelFont", kWarm, 50.0f},
        {"Unknown", 20.0f, "LabelFont", kLabelTint, 50.0f},
        {"", 20.0f, "LabelFont", kLabelTint, 50.0f},
        {"hint", 20.0f, "LabelFont", kLabelTint, 50.0f},
        // The captured difference stays: a taller label makes a taller bubble.
        {"Default", 40.0f, "Small", kLabelTint, 70.0f},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.preset);
        // On the first pass this height goes into the captured difference; on later passes it is
        // only the input for the bubble's new height.
        Label(*comment)->SetHeight(step.labelHeightBefore);
        // A font the previous call left must not stick.
        if (!comment->firstLoad)
            Label(*comment)->SetFontName("Leftover");
        // The first call must still see the label's own font, because that is what gets captured;
        // this is why the leftover font is set only after firstLoad has dropped.
        comment->ApplyText("KEY", step.preset);
        EXPECT_EQ(Label(*comment)->GetFontName(), step.font);
        EXPECT_TRUE(Label(*comment)->GetColor() == step.tint);
        EXPECT_EQ(Label(*comment)->GetText(), "KEY");
        EXPECT_TRUE(Label(*comment)->IsTranslateText());
        // The height is label plus captured difference: 20 + 30 = 50, then 40 + 30 = 70. Capturing
        // again on the last step would give 50 - 40 = 10 and leave the bubble at 50.
        EXPECT_FLOAT_EQ(Back(*comment)->GetHeight(), step.backHeight);
        EXPECT_FALSE(comment->firstLoad);
        // Checked on each pass, since by now the label carries a preset's font and colour, which
        // must not find their way into the defaults.
        EXPECT_EQ(comment->defaultFont, "LabelFont");
        EXPECT_TRUE(comment->defaultFontColor == kLabelTint);
        EXPECT_FLOAT_EQ(comment->backgroundSizeAdd, 30.0f);
    }
    // "SetText" is the "Default" preset.
    comment->SetText("OTHER");
    EXPECT_EQ(Label(*comment)->GetFontName(), "Small");
    EXPECT_EQ(Label(*comment)->GetText(), "OTHER");
}

TEST_F(CommentTest, WithoutALabelTheTextIsIgnoredAndThePanelStillShows) {
    comment->textLabel = reference_ptr<CLabel>();
    comment->ApplyText("KEY", "Default");
    // Nothing was captured, so the flag stays up and a label set later can still supply the
    // defaults.
    EXPECT_TRUE(comment->firstLoad);
    // A marker value: a failed lookup must return false and also leave the caller's string alone.
    std::string font = "untouched";
    EXPECT_FALSE(comment->GetPresetFont("Default", font));
    EXPECT_EQ(font, "untouched");
    comment->ShowComment(2.0f);
    EXPECT_TRUE(comment->IsShown());
    EXPECT_TRUE(comment->IsVisibleLocal());
}

TEST_F(CommentTest, TypesAndPresetsMatchExactlyAndTheFirstWins) {
    const auto spaced = MakeComment("Spaced", "Minor ");
    const auto major = MakeComment("Major", "Major");
    // Set before any text is applied to this comment, so it counts as the label's own font and is
    // the answer for a preset that does not exist.
    Label(*major)->SetFontName("MajorFont");
    struct Case {
        const char* type;
        const char* preset;
        bool found;
        const char* font;
    };
    // The result depends on the type alone: an unknown preset still succeeds with the label's
    // font, while an unknown type fails whatever the preset. "Minor  " has two trailing spaces and
    // so matches neither "Minor" nor "Minor ", and "Hint" names a preset, not a type.
    const Case cases[] = {
        {"Minor", "Default", true, "Small"},
        {"Minor", "Hint", true, "LabelFont"},  // no font of its own: the label's
        {"Minor", "Big", true, "Large"},       // the first of two presets so named
        {"Major", "Nothing", true, "MajorFont"},
        {"Minor  ", "Default", false, "untouched"},
        {"minor", "Default", false, "untouched"},
        {"Hint", "Default", false, "untouched"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + "/" + c.preset);
        std::string font = "untouched";
        EXPECT_EQ(GetCommentFont(c.type, c.preset, font), c.found);
        EXPECT_EQ(font, c.font);
    }
    std::string minor;
    EXPECT_TRUE(GetMinorCommentFont(minor));
    EXPECT_EQ(minor, "Small");
    std::string spacedFont = "untouched";
    EXPECT_TRUE(GetCommentFont("Minor ", "Default", spacedFont));
    ASSERT_EQ(GetLiveComments().size(), 3u);
    // Load order: the fixture's comment is at 0, this one at 1 and "Major" at 2.
    EXPECT_EQ(GetLiveComments()[1], spaced);

    ASSERT_TRUE(FindCommentPreset("Big"));
    EXPECT_EQ(FindCommentPreset("Big")->fontName, "Large");
    EXPECT_FALSE(FindCommentPreset("big"));
    // The fixture still holds a pointer to the object, so the lookup has to notice the destruction
    // itself and cannot wait for the last owner to let go.
    presets->Destroy();
    EXPECT_FALSE(GetCommentPresets());
    for (const char* name : {"Default", "Hint", "Big"})
        EXPECT_FALSE(FindCommentPreset(name)) << name;
}

TEST_F(CommentTest, TheLiveListSkipsTheDeadAndListsAReloadTwice) {
    // The fixture has already loaded this comment once, so this second load adds a second entry
    // for the same object.
    comment->OnLoaded();
    auto other = MakeComment("Other", "Minor");
    ASSERT_EQ(GetLiveComments().size(), 3u);
    hierarchy->DeleteObject(other);
    // Drops the test's own pointer as well, so that it does not keep the deleted comment alive.
    other.reset();
    EXPECT_EQ(GetLiveComments(), (std::vector<std::shared_ptr<CComment>>{comment, comment}));
    comment->ShowComment(5.0f);
    // Attached after the show, and to the hide event alone, so the log holds nothing but hides.
    // Two list entries then give one event.
    LogEvent(comment, "OnHideComment");
    CComment::HideAllComments();
    EXPECT_EQ(TakeLog(), GameKitLog{"OnHideComment"}) << "the second hide finds it hidden";
}

TEST_F(CommentTest, ShowCountdownAndClose) {
    const auto probe = Make<CCommentTriggerProbe>("Probe");
    // Has to come before the triggers are connected and fired, because the handlers write through
    // this pointer.
    probe->log = &log;
    const auto self = std::static_pointer_cast<CRttiClass>(probe);
    ASSERT_TRUE(comment->ConnectTrigger("OnShowComment", self, "Shown", false));
    ASSERT_TRUE(comment->ConnectTrigger("OnHideComment", self, "Hidden", false));
    // The separate labels tell the event's actions from its triggers, so the log checks below also
    // fix the order: triggers first, then actions.
    LogEvent(comment, "OnShowComment")->label = "actions OnShowComment";
    LogEvent(comment, "OnHideComment")->label = "actions OnHideComment";

    comment->CloseComment(true);
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "closing a hidden comment fires nothing";

    // A low alpha to start from, so the check for 1 below proves that showing restores it.
    comment->SetAlpha(0.2f);
    // The preset comes first here and the text second, the reverse of ApplyText.
    comment->ShowCommentText("Hint", "KEY", 0.5f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnShowComment", "actions OnShowComment"}));
    EXPECT_TRUE(comment->IsShown());
    EXPECT_TRUE(comment->IsVisibleLocal());
    EXPECT_FLOAT_EQ(comment->GetColor().a, 1.0f);
    EXPECT_TRUE(Label(*comment)->GetColor() == kWarm);
    float remaining = 0.0f;
    // The countdown counts as a running animation, and the time left is handed back through the
    // argument.
    EXPECT_TRUE(comment->IsAnimating(remaining));
    EXPECT_FLOAT_EQ(remaining, 0.5f);

    // 0.5 s is 32 frames of 1/64 s: the 32nd hides it with a fade.
    RunFrames(31);
    // 31 frames are 31/64 = 0.484 s, which leaves one frame of 1/64 s. That step is exact in
    // binary, so the countdown reaches zero on frame 32 without rounding drift.
    EXPECT_TRUE(comment->IsShown());
    EXPECT_EQ(TakeLog(), GameKitLog{});
    RunFrames(1);
    EXPECT_FALSE(comment->IsShown());
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnHideComment", "actions OnHideComment"}));
    // The comment stops counting as shown, and its events fire, when the fade starts; it stays
    // visible until the fade is over. The 64 frames that follow give it one second.
    EXPECT_TRUE(comment->IsFading());
    RunFrames(64);
    EXPECT_FALSE(comment->IsVisibleLocal());

    // A duration of 0 or less hides on the next update.
    for (const float duration : {0.0f, -1.0f}) {
        SCOPED_TRACE(duration);
        comment->ShowComment(duration);
        // Throws away the entries of the show, so the next check sees the hide alone.
        TakeLog();
        RunFrames(1);
        EXPECT_FALSE(comment->IsShown());
        EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnHideComment", "actions OnHideComment"}));
    }

    // Finishing the animations while time is left closes at once, without a fade.
    comment->ShowComment(3.0f);
    TakeLog();
    // Unlike the countdown running out, this leaves the panel invisible at once, yet the hide
    // triggers and actions still fire.
    comment->StopAnimations();
    EXPECT_FALSE(comment->IsShown());
    EXPECT_FALSE(comment->IsVisibleLocal());
    EXPECT_FALSE(comment->IsFading());
    EXPECT_FLOAT_EQ(comment->GetTimeLeft(), 0.0f);
    EXPECT_EQ(TakeLog(), (GameKitLog{"trigger OnHideComment", "actions OnHideComment"}));

    // Leaving the scene hides it silently.
    comment->ShowComment(3.0f);
    TakeLog();
    // This path skips both triggers and actions. The comment then counts as hidden, so the close
    // below has nothing to report either.
    comment->OnLeave();
    EXPECT_FALSE(comment->IsShown());
    EXPECT_FLOAT_EQ(comment->GetColor().a, 0.0f);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    comment->CloseComment(false);
    EXPECT_EQ(TakeLog(), GameKitLog{});
    EXPECT_FALSE(comment->CanGlimmer());
}

TEST_F(CommentTest, TheLabelReferenceFollowsRemovalAndNewLabels) {
    const std::shared_ptr<CLabel> first = Label(*comment);
    // While the reference resolves, a new label child takes it over; a widget does not.
    Make<CWidget>("Plain", comment);
    EXPECT_EQ(Label(*comment), first);
    const auto second = Make<CLabel>("Second", comment);
    EXPECT_EQ(Label(*comment), second);
    // Removing the referenced label clears the reference; a later label does not take it.
    comment->RemoveChildAt(comment->GetChildIndex(second.get()));
    EXPECT_TRUE(comment->textLabel.IsNull());
    Make<CLabel>("Third", comment);
    EXPECT_TRUE(comment->textLabel.IsNull());
    // Removing another child leaves the reference alone.
    comment->textLabel = first;
    comment->RemoveChildAt(comment->GetChildIndex(comment->FindChild("Plain").get()));
    EXPECT_EQ(Label(*comment), first);
}

TEST_F(CommentTest, TheCapturedDefaultsComeBackWithTheSavedGame) {
    // The round trip needs a source of XML nodes; the test installs one here and takes it out
    // again at the end.
    core.createXml = [] { return std::shared_ptr<IXMLNode>(std::make_shared<CXMLNodeEx>()); };
    const std::shared_ptr<CHierarchy> saved = MakeSecondHierarchy();
    auto bubble = DynamicCast<CComment>(saved->NewObjectOfClass("Saved bubble", CComment::StaticClassInfo(), nullptr));
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->firstLoad);
    EXPECT_EQ(bubble->commentType, "Minor");
    // Differs from the fresh value checked above, so a flag lost in saving would come back as
    // true. The next text would then capture from a label already styled by a preset and take the
    // preset's font for the default.
    bubble->firstLoad = false;
    bubble->defaultFont = "LabelFont";
    bubble->defaultFontColor = kLabelTint;
    bubble->backgroundSizeAdd = 30.0f;
    // The comment is read back into a new hierarchy from the factory, so values cannot survive
    // merely by sitting in the old object.
    ExpectObjectFormsRoundTrip(*saved, bubble->GetFullPath(),
                               {"First Load", "Default Font", "Default Font Color", "Background Size Add"},
                               [this] { return MakeSecondHierarchy(); });
    EXPECT_EQ(bubble->FindProperty("First Load", "")->GetText(), "0");
    core.createXml = nullptr;
}

class SubtitleTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        core.soundManager = sounds;
        subtitle = Make<CSubtitle>("Caption");
        subtitle->SetText("HALL_PAINTING_CAPTION");
    }

    // Must stay declared before the sound manager, whose initialiser takes it; members are
    // initialised in the order of declaration.
    AudioLog audio;
    std::shared_ptr<RecordingSoundManager> sounds = std::make_shared<RecordingSoundManager>(audio);
    std::shared_ptr<CSubtitle> subtitle;
};

TEST_F(SubtitleTest, ShowingAtOnceSpeaksTheLineEveryTime) {
    subtitle->Hide();
    subtitle->ShowNow();
    EXPECT_TRUE(subtitle->IsVisibleLocal());
    // The subtitle is already visible at this point, so speaking depends on the call and not on a
    // change from hidden to shown. The sound's name is the text key with ".snd" added.
    subtitle->ShowNow();
    EXPECT_EQ(audio, (AudioLog{"play script HALL_PAINTING_CAPTION.snd", "play script HALL_PAINTING_CAPTION.snd"}));
    // Each show starts an instance of its own instead of restarting the first.
    ASSERT_EQ(sounds->instances.size(), 2u);
    // A hide leaves the sound playing.
    subtitle->Hide();
    EXPECT_TRUE(sounds->instances[1]->playing);
}

TEST_F(SubtitleTest, TheScriptShowAnEmptyKeyOrNoSoundManagerStaySilent) {
    subtitle->Hide();
    // The script entry point takes call info and makes no sound, unlike ShowNow.
    subtitle->Show(SEventCallInfo{});
    EXPECT_TRUE(audio.empty()) << "the script's Show";
    subtitle->SetText("");
    subtitle->ShowNow();
    EXPECT_TRUE(audio.empty()) << "an empty key";
    // A usable key again, so that the null sound manager is the one reason left for silence. The
    // log is not cleared between the three cases, so a sound from an earlier one would fail here
    // too.
    subtitle->SetText("LINE");
    core.soundManager = nullptr;
    subtitle->ShowNow();
    EXPECT_TRUE(audio.empty()) << "no sound manager";
}

} // namespace
} // namespace Velto::Test
