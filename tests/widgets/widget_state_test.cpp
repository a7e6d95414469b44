// What a widget does over time and with its properties: fades, the highlight and its delayed
// end, "FitWidescreen", the tag, the input flags and the registered names.
#include "widget_test_support.h"

#include <climits>
#include <cmath>

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "reflection/class_field.h"
#include "reflection/guid_replacer.h"
#include "reflection/trigger_def.h"
#include "support/widget_highlighter_double.h"
#include "widgets/widgets_project_hook.h"

namespace Velto::Test {

// Records the notifications it gets and the properties it does not know; its fade-out hook
// may start a fade in.
class CNotedWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        // A notification without a field leaves no entry but still reaches the base class.
        if (field)
            notified.push_back(field->GetName());
        CWidget::OnNotification(field);
    }
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string&) override {
        // Stored as group.name. After a load, an empty list means that every property in the text
        // was recognised.
        unknown.push_back(group + "." + name);
        return false;
    }
    void FadeOutFinished() override {
        // Logged before the new fade starts, so the order of the entries stays the order of the
        // calls even when FadeIn is started from inside this hook.
        hooks.push_back("fade out hook");
        if (fadeInAfterFadeOut)
            FadeIn(0.5f);
    }
    void FadeInFinished() override { hooks.push_back("fade in hook"); }

    std::vector<std::string> notified;
    std::vector<std::string> unknown;
    std::vector<std::string> hooks;
    // Off by default, so that only the case which sets it gets a second fade.
    bool fadeInAfterFadeOut = false;
};
VELTO_RTTI_CLASS(CNotedWidget, CWidget, "CTestNotedWidget", 0);

namespace {

using Lines = std::vector<std::string>;

// Through the registered field, as a loader sets it.
template <class T>
bool SetField(CWidget& widget, const char* name, T value) {
    // Goes past the widget's setters. A name that is not registered gives false, which the tests
    // assert on, so a renamed field cannot go unnoticed.
    const auto field = widget.GetClassTypeInfo()->FindField(name);
    return field && field->SetValue(static_cast<CRttiClass*>(&widget), &value, 0);
}

class WidgetStateTest : public WidgetFixture {
protected:
    std::shared_ptr<CNotedWidget> Watched(const std::string& name) {
        auto widget = Make<CNotedWidget>(name);
        // From here on the widget's events land in the recorder's log, which TakeLog returns and
        // empties.
        recorder->Watch(widget);
        return widget;
    }
};

// The recording outlives the widgets: they detach their highlighters as the hierarchy clears.
class WidgetHighlightTest : public WidgetStateTest {
protected:
    // A member of the fixture is built before SetUp and destroyed after TearDown, which gives the
    // lifetime asked for above.
    HighlighterRecording highlights{0.15f};
};

// A fixed game resolution for the life of the object.
class ResolutionScope final : public IWidgetsProjectHook {
public:
    // The object registers its own address, so it must stay where it was made. The destructor sets
    // the hook to null and not to an earlier one, so two scopes must not overlap.
    ResolutionScope(std::int32_t width, std::int32_t height) : size_{width, height} { SetWidgetsProjectHook(this); }
    ~ResolutionScope() override { SetWidgetsProjectHook(nullptr); }
    SGameResolution GetGameResolution() override { return size_; }

private:
    SGameResolution size_;
};

}  // namespace

TEST_F(WidgetStateTest, FadeOutLastsItsTimeFromTheCurrentAlphaThenHidesAndGivesInputBack) {
    const auto widget = Watched("Door");
    // Starting below 1 shows that the fade scales the current alpha and does not jump to full
    // first.
    widget->SetAlpha(0.5f);
    widget->FadeOut(1.0f);
    EXPECT_FALSE(widget->IsEnabled()) << "a fading widget takes no input";
    EXPECT_TRUE(widget->IsFading());
    EXPECT_TRUE(widget->IsAnimating());
    // After 0.75 of 1 second a quarter of the starting alpha is left: 0.5 * 0.25 = 0.125. The
    // steps are exact in binary, so the last 0.25 ends the fade precisely on time.
    for (const float step : {0.5f, 0.25f}) {
        widget->Update(step);
        EXPECT_TRUE(widget->IsVisibleLocal());
        EXPECT_TRUE(widget->IsFading());
    }
    EXPECT_FLOAT_EQ(widget->GetColor().a, 0.125f);
    // Neither the start nor the steps of a fade out fire an event.
    EXPECT_EQ(TakeLog(), Lines{});
    widget->Update(0.25f);
    EXPECT_FLOAT_EQ(widget->GetColor().a, 0.0f);
    EXPECT_FALSE(widget->IsVisibleLocal());
    EXPECT_TRUE(widget->IsEnabled());
    EXPECT_FALSE(widget->IsFading());
    EXPECT_FALSE(widget->IsAnimating());
    // The widget is hidden first and the end is reported afterwards, so whoever handles
    // OnFadeOutFinished finds it already invisible.
    EXPECT_EQ(TakeLog(), (Lines{"OnHide", "OnFadeOutFinished"}));
    EXPECT_EQ(widget->hooks, Lines{"fade out hook"});
}

TEST_F(WidgetStateTest, FadeInStepsFromZeroAndFiresOnce) {
    const auto widget = Watched("Door");
    widget->Hide();
    widget->SetAlpha(0.0f);
    // Drops what Hide logged, so that the next check sees only the fade in.
    TakeLog();
    widget->FadeIn(0.5f);
    EXPECT_TRUE(widget->IsVisibleLocal()) << "shown at once";
    EXPECT_EQ(TakeLog(), Lines{"OnShow"});
    // Each step is a fifth of the 0.5 seconds and adds 0.2 to the alpha. The fifth step reaches 1
    // and ends the fade. The tolerance allows for the rounding of 0.1.
    for (int step = 1; step <= 5; ++step) {
        widget->Update(0.1f);
        EXPECT_NEAR(widget->GetColor().a, 0.2f * step, 1e-5f) << step;
        EXPECT_EQ(widget->IsFading(), step < 5) << step;
    }
    // One update past the end: the single entry checked next shows that the finished event is not
    // fired again.
    widget->Update(0.1f);
    EXPECT_EQ(TakeLog(), Lines{"OnFadeInFinished"});
    EXPECT_EQ(widget->hooks, Lines{"fade in hook"});
}

TEST_F(WidgetStateTest, FadeEdgeCases) {
    struct Case {
        const char* label;
        std::function<void(CNotedWidget&)> run;
        Lines events;
        bool enabledAfter;
    };
    // Each row runs on a new widget and names the events in their exact order, then whether the
    // widget is enabled at the end. That last value is the one from before the fade, not simply
    // true.
    const Case cases[] = {
        {"a disabled widget stays disabled",
         [](CNotedWidget& w) {
             // Disabled by the caller and not by the fade, so the end of the fade must not enable
             // it.
             w.SetEnabled(false);
             w.FadeOut(0.1f);
             w.Update(0.2f);
         },
         {"OnHide", "OnFadeOutFinished"},
         false},
        {"a fade in during a fade out ends the old one first",
         [](CNotedWidget& w) {
             w.FadeOut(1.0f);
             w.Update(0.5f);
             // Starting the opposite fade completes the running one: alpha goes from 0.5 to 0, and
             // OnHide and OnFadeOutFinished fire before OnShow.
             w.FadeIn(1.0f);
             EXPECT_FLOAT_EQ(w.GetColor().a, 0.0f) << "starts where the fade out left it";
             // The second fade holds the input back as well. The state from before the first fade
             // has to survive both, so that the last update can enable the widget again.
             EXPECT_FALSE(w.IsEnabled());
             w.Update(1.0f);
         },
         {"OnHide", "OnFadeOutFinished", "OnShow", "OnFadeInFinished"},
         true},
        {"a fade out during a fade in: the fade in completes at alpha 1",
         [](CNotedWidget& w) {
             w.SetAlpha(0.0f);
             w.FadeIn(1.0f);
             // Completing the fade in puts alpha at 1, and the fade out then runs from there: 0.5
             // after half a second. There is no OnShow in the list because the widget was visible
             // all along.
             w.FadeOut(1.0f);
             EXPECT_FLOAT_EQ(w.GetColor().a, 1.0f);
             w.Update(0.5f);
             EXPECT_FLOAT_EQ(w.GetColor().a, 0.5f);
             w.Update(0.5f);
         },
         {"OnFadeInFinished", "OnHide", "OnFadeOutFinished"},
         true},
        {"a duration of 0 ends at the next update",
         [](CNotedWidget& w) {
             w.FadeOut(0.0f);
             // Even a fade without length is not finished inside FadeOut; it needs one update,
             // however short.
             EXPECT_TRUE(w.IsFading());
             w.Update(0.001f);
         },
         {"OnHide", "OnFadeOutFinished"},
         true},
        {"a negative duration too; an opaque widget fades in at once",
         [](CNotedWidget& w) {
             // The widget is already visible and opaque, so the end of the fade is the only event.
             w.FadeIn(-3.0f);
             w.Update(0.001f);
         },
         {"OnFadeInFinished"},
         true},
        {"StopFade completes with the event",
         [](CNotedWidget& w) {
             w.FadeOut(5.0f);
             // Stopping does not freeze the fade halfway. It jumps to the end state and fires the
             // same events as a fade that ran its time.
             w.StopFade();
             EXPECT_FALSE(w.IsFading());
             EXPECT_FLOAT_EQ(w.GetColor().a, 0.0f);
         },
         {"OnHide", "OnFadeOutFinished"},
         true},
        {"finishing the animations completes the fade",
         [](CNotedWidget& w) {
             w.FadeOut(5.0f);
             w.StopAnimations();
             EXPECT_FALSE(w.IsAnimating());
         },
         {"OnHide", "OnFadeOutFinished"},
         true},
        {"the finished hook may start the next fade",
         [](CNotedWidget& w) {
             // The hook starts a fade in of 0.5 seconds while the fade out is ending. The update
             // of 0.2 leaves the new fade running, and one of 0.5 completes it.
             w.fadeInAfterFadeOut = true;
             w.FadeOut(0.1f);
             w.Update(0.2f);
             EXPECT_TRUE(w.IsFading());
             w.Update(0.5f);
             EXPECT_FALSE(w.IsFading());
         },
         {"OnHide", "OnFadeOutFinished", "OnShow", "OnFadeInFinished"},
         true},
    };
    for (const Case& each : cases) {
        const auto widget = Watched(each.label);
        TakeLog();
        each.run(*widget);
        EXPECT_EQ(TakeLog(), each.events) << each.label;
        EXPECT_EQ(widget->IsEnabled(), each.enabledAfter) << each.label;
    }
}

TEST_F(WidgetStateTest, DestroyingAFadingWidgetFiresNothing) {
    auto widget = Watched("Doomed");
    widget->FadeOut(0.1f);
    TakeLog();
    // The widget leaves the hierarchy and the test gives up its own reference before time moves
    // on. The update of 1 second is ten times the fade, so an end that was still pending would
    // show in the log.
    hierarchy->DeleteObject(widget);
    widget.reset();
    hierarchy->GetRoot()->Update(1.0f);
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(WidgetHighlightTest, HighlightSpreadsToVisibleDescendantWidgetsThroughOtherObjects) {
    const auto root = Make("Root");
    const auto first = Make("First", root);
    // An object that is no widget, placed between Root and Below: the highlight has to pass
    // through it without giving it a highlighter.
    const auto plain = Make<CHierarchyObject>("Plain", root);
    const auto below = Make("Below", plain);
    const auto hidden = Make("Hidden", root);
    hidden->Hide();
    // Visible by its own flag but below a hidden widget, so it shows that the spreading stops at
    // Hidden and does not merely skip it.
    const auto underHidden = Make("UnderHidden", hidden);

    // The argument asks for pulsing, which only the widget called directly gets; the linked ones
    // are made without it.
    root->SetHighlight(true);
    EXPECT_EQ(highlights.log, (Lines{"Root made pulsing", "First made", "Below made"}));
    EXPECT_FALSE(hidden->HasHighlighter());
    EXPECT_FALSE(underHidden->HasHighlighter());
    std::vector<std::string> linked;
    // The links are weak references. Locking them without a check is fine here because the test
    // holds every widget itself.
    for (const auto& each : root->GetHighlighter()->LinkedWidgets())
        linked.push_back(each.lock()->GetName());
    EXPECT_EQ(linked, (Lines{"First", "Below"}));

    // Each frame advances the highlighter.
    root->Update(0.016f);
    EXPECT_EQ(static_cast<CRecordingHighlighter*>(root->GetHighlighter())->updates, 1);

    std::vector<std::shared_ptr<CWidget>> collected;
    // Unlike the highlight, this collection also takes hidden widgets. The order is depth first,
    // parent before children: Below, reached through Plain, comes ahead of Hidden. Plain itself is
    // left out.
    CollectSelfAndDescendants(*root, collected);
    std::vector<std::string> names;
    for (const auto& each : collected)
        names.push_back(each->GetName());
    EXPECT_EQ(names, (Lines{"Root", "First", "Below", "Hidden", "UnderHidden"}));
}

TEST_F(WidgetHighlightTest, StoppingAtOnceEndsEveryLinkedHighlighterInOneCall) {
    const auto root = Make("Root");
    const auto a = Make("A", root);
    const auto b = Make("B", root);
    const auto c = Make("C", root);
    root->SetHighlight(false);
    // Leaves out the lines about making the highlighters, so the log below holds the ending alone.
    highlights.log.clear();
    root->StopHighlighter(true);
    for (const auto& each : {root, a, b, c})
        EXPECT_FALSE(each->HasHighlighter()) << each->GetName();
    // The linked highlighters end first, in child order, and the one that links them goes last.
    // Each is detached from its widget before it is freed.
    EXPECT_EQ(highlights.log, (Lines{"A detach", "A freed", "B detach", "B freed", "C detach", "C freed",
                                     "Root detach", "Root freed"}));
    // Both calls must accept a widget that has no highlighter left. The count stays at 8, two
    // lines for each of the four widgets.
    root->StopHighlighter(true);
    root->HighlighterEnded();
    EXPECT_EQ(highlights.log.size(), 8u) << "nothing more without a highlighter";
}

TEST_F(WidgetHighlightTest, ALaterStopEndsThroughTheNamedTimerAndAHighlightRestartsIt) {
    const auto widget = Make("Glow");
    widget->SetHighlight(false);
    // With false the highlighter is told to end but stays on the widget until the timer runs out.
    widget->StopHighlighter(false);
    EXPECT_EQ(highlights.log, (Lines{"Glow made", "Glow ending"}));
    // The timer is a child object whose name is "Timers_" and the constant, so it can be found by
    // name like any other child.
    EXPECT_TRUE(widget->FindChild(std::string("Timers_") + CWidget::kEndingHighlighterTimer));
    widget->Update(0.1f);
    EXPECT_TRUE(widget->HasHighlighter());
    widget->Update(0.1f);
    EXPECT_FALSE(widget->HasHighlighter()) << "gone within 0.2 s";

    highlights.log.clear();
    widget->SetHighlight(false);
    widget->StopHighlighter(false);
    widget->Update(0.1f);
    // Called while the end is pending: the existing highlighter is restarted, and no second one is
    // made.
    widget->SetHighlight(false);
    EXPECT_EQ(highlights.log, (Lines{"Glow made", "Glow ending", "Glow restart"}));
    // Half a second, far more than the 0.2 that ended the highlighter above, so a timer still
    // running would have removed it.
    for (int frame = 0; frame < 5; ++frame)
        widget->Update(0.1f);
    EXPECT_TRUE(widget->HasHighlighter()) << "the pending end was stopped";
}

TEST_F(WidgetStateTest, FitWidescreenStretchesOffTheDesktopOnly) {
    const auto editor = MakeEditorHierarchy();
    struct Case {
        const char* label;
        std::int32_t platform;
        std::int32_t width, height;
        vec2 scale;
        bool editorMode;
        vec2 expected;
    };
    // The factor is the aspect ratio divided by that of 4:3, with 1.2499999 as its upper limit.
    // 1280 / 800 = 1.6 gives 1.2, and 1600 / 900 gives 1.333 and is capped. The x scale becomes
    // the factor and y keeps its proportion: 2 by 1 turns into 1.2 by 0.6. An x scale of 0 has no
    // proportion to keep and stays.
    const Case cases[] = {
        {"16:9 is capped", 2, 1600, 900, {1.0f, 1.0f}, false, {1.2499999f, 1.2499999f}},
        {"16:10", 2, 1280, 800, {1.0f, 1.0f}, false, {1.2f, 1.2f}},
        {"4:3", 3, 1024, 768, {1.0f, 1.0f}, false, {1.0f, 1.0f}},
        {"proportions kept", 2, 1280, 800, {2.0f, 1.0f}, false, {1.2f, 0.6f}},
        {"x scale 0 changes nothing", 2, 1280, 800, {0.0f, 1.0f}, false, {0.0f, 1.0f}},
        {"platform 0", 0, 1600, 900, {1.0f, 1.0f}, false, {1.0f, 1.0f}},
        {"platform 1", 1, 1600, 900, {1.0f, 1.0f}, false, {1.0f, 1.0f}},
        {"platform 4", 4, 1600, 900, {1.0f, 1.0f}, false, {1.0f, 1.0f}},
        {"editor", 2, 1600, 900, {1.0f, 1.0f}, true, {1.0f, 1.0f}},
    };
    for (const Case& each : cases) {
        core.platformIndex = each.platform;
        // One scope for each row, so every widget is loaded under the resolution of its own case.
        ResolutionScope resolution(each.width, each.height);
        const auto widget = Make(each.label, nullptr, each.editorMode ? editor.get() : nullptr);
        // Flag and scale have to be set before OnLoaded, which is the call that applies the
        // stretch.
        ASSERT_TRUE(SetField(*widget, "FitWidescreen", true)) << each.label;
        widget->SetScale(each.scale);
        widget->OnLoaded();
        EXPECT_NEAR(widget->GetScale().x, each.expected.x, 1e-6f) << each.label;
        EXPECT_NEAR(widget->GetScale().y, each.expected.y, 1e-6f) << each.label;
    }
    // Confirms that the 16:9 row really lies above the limit and so tests the cap.
    EXPECT_EQ(static_cast<float>(1600.0f / 900.0f) / 1.3333334f > 1.2499999f, true);
    // Without the flag nothing changes.
    core.platformIndex = 2;
    // The platform is one that stretches, so only the missing flag can keep the scale at 1.
    const auto plain = Make("Plain");
    plain->OnLoaded();
    EXPECT_FLOAT_EQ(plain->GetScale().x, 1.0f);
}

TEST_F(WidgetStateTest, TagsReadAsSaturatedDecimalNumbers) {
    const auto widget = Make("Tagged");
    // Leading blanks and one sign are accepted, then digits up to the first other character: "
    // -7x" gives -7, and "a1" gives 0. Values beyond the 32-bit range stop at its ends, so
    // 2147483648 reads as 2147483647.
    const struct {
        const char* tag;
        std::int32_t value;
    } cases[] = {
        {"12ab", 12},         {"a1", 0},   {"", 0},      {" -7x", -7},   {"\t+42", 42}, {"-", 0},
        {"2147483647", INT_MAX}, {"2147483648", INT_MAX}, {"-2147483648", INT_MIN}, {"-2147483649", INT_MIN},
        {"123456789012345678901234567890", INT_MAX}, {"-123456789012345678901234567890", INT_MIN},
    };
    for (const auto& each : cases) {
        widget->SetTag(each.tag);
        EXPECT_EQ(widget->GetTagAsInt(), each.value) << '"' << each.tag << '"';
        // Reading the number does not change the tag; the text stays as it was set, blanks
        // included.
        EXPECT_EQ(widget->GetTag(), each.tag);
        EXPECT_EQ(widget->IsTagEmpty(), std::string(each.tag).empty());
    }
}

TEST_F(WidgetStateTest, SettersNotifyOnlyOnAChangeAndSetVisibleFiresNoShow) {
    const auto widget = Watched("Flags");
    // Clears what creating the widget may have recorded.
    widget->notified.clear();
    TakeLog();
    // The widget starts visible, so of these four calls only the second and the fourth change
    // anything, hence "Visible" twice in the list below.
    widget->SetVisible(true);
    widget->SetVisible(false);
    widget->SetVisible(false);
    widget->SetVisible(true);
    widget->SetEnabled(true);
    widget->SetEnabled(false);
    widget->SetNoInput(false);
    widget->SetNoInput(true);
    // The offset is zero to begin with, so setting zero again is no change.
    widget->SetActiveAreaOffset({});
    widget->SetActiveAreaOffset({2.0f, 0.0f});
    // A real change, yet the tag is the one setter here that sends no notification.
    widget->SetTag("no notification");
    EXPECT_EQ(widget->notified, (Lines{"Visible", "Visible", "Enabled", "No Input", "Active Area Offset"}));
    EXPECT_EQ(TakeLog(), Lines{}) << "no OnShow or OnHide";
    EXPECT_FALSE(widget->IsEnabled());
    EXPECT_TRUE(widget->IsNoInput());
}

TEST_F(WidgetStateTest, TheTextFormOfEveryFieldLoadsWithoutUnknownsAndSavesBackIdentical) {
    const auto classInfo = CWidget::StaticClassInfo();
    std::vector<std::string> fields;
    for (std::size_t index = 0; index < classInfo->GetFieldCount(); ++index) {
        const auto field = classInfo->GetField(index);
        // Inherited fields are left out, so the list covers just what CWidget itself registers, in
        // order. Adding, renaming or moving a field has to be followed here.
        if (field->GetOwnerClass() == classInfo)
            fields.push_back(field->GetQualifiedName());
    }
    EXPECT_EQ(fields, (Lines{"No Input", "Enabled", "FitWidescreen", "Tag", "Active Area Offset", "Hitmap file",
                             "WidgetComponents", "Events.OnClick"}));
    std::vector<std::string> events;
    for (std::size_t index = 0; index < classInfo->GetTriggerCount(); ++index) {
        const auto definition = classInfo->GetTriggerDef(index);
        if (definition->GetOwner() == classInfo)
            events.push_back(definition->GetName());
    }
    // The expected names come from the event table, so the registered triggers have to match it in
    // number and order.
    Lines expectedEvents;
    for (const SWidgetEvent& each : kWidgetEvents)
        expectedEvents.push_back(each.name);
    EXPECT_EQ(events, expectedEvents);
    for (const char* function : {"IsEnabled", "IsInputEnabled", "HighlighterEnded"})
        EXPECT_TRUE(classInfo->FindFunction(function, nullptr)) << function;

    // Every stored field away from its default, one event connected.
    const auto source = Make<CNotedWidget>("Source");
    ASSERT_TRUE(SetField(*source, "No Input", true));
    ASSERT_TRUE(SetField(*source, "Enabled", false));
    ASSERT_TRUE(SetField(*source, "FitWidescreen", true));
    source->SetTag("7 doors");
    source->SetActiveAreaOffset({2.5f, -1.0f});
    source->SetHitmapFile("maps/door_hitmap.bmp");
    // Connected by function name, because the connection has to go through the XML and be found
    // again on loading.
    ASSERT_TRUE(source->ConnectTrigger("OnMouseLeftClick", std::static_pointer_cast<CRttiClass>(recorder),
                                       CEventRecorder::FunctionName("OnMouseLeftClick"), false));
    CXMLNodeEx written;
    written.SetName("SCHEMA");
    source->WriteXml(written);

    const auto target = Make<CNotedWidget>("Target");
    target->ReadXml(written, CGuidReplacer());
    // The written names are the registered ones: none of them ended up as unknown in the target.
    EXPECT_EQ(target->unknown, Lines{});
    EXPECT_TRUE(target->IsNoInput());
    EXPECT_FALSE(target->IsEnabled());
    EXPECT_TRUE(target->IsFitWidescreen());
    EXPECT_EQ(target->GetTag(), "7 doors");
    EXPECT_FLOAT_EQ(target->GetActiveAreaOffset().x, 2.5f);
    EXPECT_FLOAT_EQ(target->GetActiveAreaOffset().y, -1.0f);
    EXPECT_EQ(target->GetHitmapFile(), "maps/door_hitmap.bmp");
    // Watched only after the load, so the recorder's own connections come behind the loaded one.
    recorder->Watch(target);
    TakeLog();
    target->MouseClick(0, {});
    EXPECT_EQ(TakeLog(), (Lines{"OnMouseClick", "OnMouseLeftClick", "OnMouseLeftClick", "OnClick(0:0)"}))
        << "the loaded connection, then the watch's";

        const auto text = [](IXMLNode& node) {
        CMemoryStreamWriter writer;
        node.WriteXML(&writer);
        return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
    };
    const std::string first = text(written);
    // Makes sure that there is real content, since two empty texts would also compare equal
    // further down.
    EXPECT_NE(first.find("Hitmap file"), std::string::npos) << first;
    EXPECT_NE(first.find("Active Area Offset"), std::string::npos) << first;
    CXMLNodeEx reloaded;
    reloaded.SetName("SCHEMA");
    const auto copy = Make<CNotedWidget>("Copy");
    // Loaded from the same tree into another widget and written again: equal text means that
    // nothing was lost, added or reordered on the way.
    copy->ReadXml(written, CGuidReplacer());
    copy->WriteXml(reloaded);
    EXPECT_EQ(text(reloaded), first);

    // The form written by hand from the property table reads and writes back as it stands.
    const std::string byHand =
        "<SCHEMA>\n"
        "\t<PROPERTY NAME=\"No Input\">1</PROPERTY>\n"
        "\t<PROPERTY NAME=\"Enabled\">0</PROPERTY>\n"
        "\t<PROPERTY NAME=\"FitWidescreen\">1</PROPERTY>\n"
        "\t<PROPERTY NAME=\"Tag\">-12 keys</PROPERTY>\n"
        "\t<PROPERTY NAME=\"Active Area Offset\">0.5:3</PROPERTY>\n"
        "\t<PROPERTY NAME=\"Hitmap file\">hit/a_hitmap.bmp</PROPERTY>\n"
        "</SCHEMA>\n";
    CMemoryStreamReader reader(byHand.data(), static_cast<std::uint32_t>(byHand.size()));
    const std::shared_ptr<IXMLNode> parsed = LoadXML(&reader);
    ASSERT_TRUE(parsed);
    const auto fromHand = Make<CNotedWidget>("FromHand");
    fromHand->ReadXml(*parsed, CGuidReplacer());
    EXPECT_EQ(fromHand->unknown, Lines{});
    // The tag keeps its text "-12 keys" while its number reads as -12. The offset "0.5:3" is x and
    // y with a colon between them.
    EXPECT_EQ(fromHand->GetTagAsInt(), -12);
    EXPECT_FLOAT_EQ(fromHand->GetActiveAreaOffset().y, 3.0f);
    CXMLNodeEx handBack;
    handBack.SetName("SCHEMA");
    fromHand->WriteXml(handBack);
    // Compared byte for byte, so property order, tabs, number format and the final line break are
    // all fixed by the text above.
    EXPECT_EQ(text(handBack), byHand);
}

}  // namespace Velto::Test
