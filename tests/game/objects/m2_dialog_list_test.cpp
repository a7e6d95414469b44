// Dialog lists: which options a list offers, the events of opening, closing and clicking,
// what the hint system learns through the list's hook, how the hook plays the talk forward,
// and the hook made once across saves.
#include "game/objects/m2_dialog_list.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "reflection/class_registration.h"
#include "scripting/action_probe.h"
#include "scripting/condition.h"
#include "support/game_kit.h"

namespace Velto::Test {
namespace m2_dialog_list {

// An event action that counts as progress in a probe when `progress` is set.
class CTestDialogStep : public CGameKitEventAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Read at the moment of the probe, so a test can change `progress` after the option is built
    // and the next probe sees it.
    bool IsGameProgress() override { return progress; }

    // AddOption overwrites this with its own argument, which defaults to false, so an option
    // counts as progress only where a test asks for it.
    bool progress = true;
};
VELTO_RTTI_CLASS(CTestDialogStep, CGameKitEventAction, "CTestDialogStep", 0);

// A condition that holds while `holds` is set.
class CTestDialogSwitch : public CCondition {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // Changing `holds` alone does not alter an option's availability: the tests call
    // RefreshOptions or open the list afterwards.
    bool Check() override { return holds; }

    bool holds = true;
};
VELTO_RTTI_CLASS(CTestDialogSwitch, CCondition, "CTestDialogSwitch", 0);

namespace {

using Names = std::vector<std::string>;

// Keeps the points of each hint.
class PointHints final : public InstalledService<IHintService, &GetHintService, &SetHintService> {
public:
    using InstalledService::InstalledService;
    void CancelHint() override {}
    // One call makes one entry, with several points joined by spaces, so the number of entries
    // equals the number of hints shown. A single point {300, 200} is kept as "300:200". The second
    // argument is ignored.
    void ShowHintAtPoints(const std::vector<vec2>& shown, const vec2&) override {
        std::string text;
        for (const vec2& point : shown)
            text += (text.empty() ? "" : " ") + Vec2ToString(point);
        points.push_back(text);
    }

    // Each hint's points as text.
    Names points;
};

class DialogListTest : public GameKit {
protected:
    // A loaded list with its events logged and the options, in order, under it.
    std::shared_ptr<CM2DialogList> MakeList(int options, const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        // Stored in the member before any option is made, because AddOption uses it both as the
        // default parent and for the child count.
        list = Make<CM2DialogList>("Talk", parent);
        for (const char* event :
             {"OnOpenNoAvailable", "OnCloseNoAvailable", "OnOpenAvailable", "OnCloseAvaiable", "OnOpen", "OnClose"})
            LogEvent(list, event);
        for (int index = 0; index < options; ++index)
            AddOption("Option " + std::to_string(index + 1));
        // Loading comes after the options, so that they are already in place for it. Tests that
        // add options later call CollectOptions themselves.
        list->OnLoaded();
        return list;
    }
    // An option whose two click events log "<name> first" and "<name> other"; progress says
    // whether they count as progress in a probe.
    std::shared_ptr<CM2DialogOption> AddOption(const std::string& name, bool progress = false,
                                               const std::shared_ptr<CHierarchyObject>& parent = nullptr) {
        auto option = Make<CM2DialogOption>(name, parent ? parent : list);
        // X follows the number of the list's direct children, so options added one after another
        // directly under the list get different points and a hint can be told from its neighbours.
        // A nested option does not raise that count and can share an x with another.
        option->SetPosition(vec2{10.0f * static_cast<float>(list->GetChildCount()), 5.0f});
        for (const auto& [event, label] : {std::pair{"OnFirstClick", " first"}, std::pair{"OnOtherClick", " other"}}) {
            // The name is all that ties the step to its event here: the part before the underscore
            // is the event's name.
            auto step = Make<CTestDialogStep>(std::string(event) + "_step", option);
            step->label = name + label;
            step->progress = progress;
        }
        return option;
    }
    std::shared_ptr<CTestDialogSwitch> AddCondition(const std::shared_ptr<CM2DialogOption>& option, bool holds) {
        // Tied to the option in the same way, by the "Conditions" part of its name.
        auto condition = Make<CTestDialogSwitch>("Conditions_switch", option);
        condition->holds = holds;
        return condition;
    }
    std::shared_ptr<CWidget> MakeWidget(const std::string& name, const vec2& position) {
        auto widget = Make<CWidget>(name);
        widget->SetPosition(position);
        return widget;
    }

    std::shared_ptr<CM2DialogList> list;
};

TEST_F(DialogListTest, OpeningAndClosingTellWhetherOptionsAreLeft) {
    const struct {
        // Exactly one available option is the middle case, in which only OnOpen and OnClose run.
        // The NoAvailable events need zero options and the other pair needs at least two.
        int available;
        Names opening, closing;
    } cases[] = {
        {0, {"OnOpen", "OnOpenNoAvailable"}, {"OnClose", "OnCloseNoAvailable"}},
        {1, {"OnOpen"}, {"OnClose"}},
        {2, {"OnOpen", "OnOpenAvailable"}, {"OnClose", "OnCloseAvaiable"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.available);
        MakeList(c.available);
        // One more whose conditions fail: it is neither shown nor counted.
        const auto hidden = AddOption("Hidden");
        AddCondition(hidden, false);
        // The hidden option came after the load, so the list has to collect again to know it.
        list->CollectOptions();
        EXPECT_FALSE(list->IsVisibleLocal()) << "the first load hides the list";

        list->OpenDialog();
        EXPECT_EQ(TakeLog(), c.opening);
        EXPECT_TRUE(list->opened);
        EXPECT_TRUE(list->IsVisibleLocal());
        EXPECT_EQ(list->GetAvailableCount(), c.available);
        EXPECT_FALSE(hidden->IsVisibleLocal());
        EXPECT_FALSE(hidden->available);
        list->CloseDialog();
        EXPECT_EQ(TakeLog(), c.closing);
        EXPECT_FALSE(list->opened);
        EXPECT_FALSE(list->IsVisibleLocal());
        // Removed so that the next row's list, which has the same name, starts alone.
        list->Destroy();
    }
}

TEST_F(DialogListTest, AutostartOneClicksTheOnlyOptionAtOnce) {
    for (const int count : {1, 2}) {
        SCOPED_TRACE(count);
        MakeList(count);
        list->autostartOne = true;
        list->OpenDialog();
        // With one option the click follows OnOpen within the same OpenDialog call. With two there
        // is a real choice, so nothing is clicked and the usual opening events run.
        EXPECT_EQ(TakeLog(), (count == 1 ? Names{"OnOpen", "Option 1 first"} : Names{"OnOpen", "OnOpenAvailable"}));
        list->Destroy();
    }
}

TEST_F(DialogListTest, AClickedOptionStaysAndLaterClicksRunOnlyOnOtherClick) {
    MakeList(0);
    const auto option = AddOption("Fountain");
    const auto condition = AddCondition(option, true);
    list->CollectOptions();
    list->OpenDialog();
    TakeLog();

    option->MouseClick(3, vec2{});
    EXPECT_TRUE(TakeLog().empty()) << "a touch click does nothing";
    EXPECT_FALSE(option->hasBeenClicked);
    // The first click runs OnFirstClick alone; OnOtherClick is left for the clicks after it.
    option->MouseClick(0, vec2{});
    EXPECT_EQ(TakeLog(), Names{"Fountain first"});
    EXPECT_TRUE(option->hasBeenClicked);

    // The condition now fails, which would hide an option that was never clicked. The refresh is
    // needed for the change to be seen.
    condition->holds = false;
    list->RefreshOptions();
    EXPECT_TRUE(option->available) << "clicked once, it stays";
    EXPECT_TRUE(option->IsVisibleLocal());
    EXPECT_EQ(list->GetAvailableCount(), 0) << "but is no longer counted";
    for (const int button : {0, 1, 2}) {
        option->MouseClick(button, vec2{});
        EXPECT_EQ(TakeLog(), Names{"Fountain other"}) << button;
    }
}

TEST_F(DialogListTest, OptionsAreFoundAtAnyDepthInTreeOrder) {
    MakeList(0);
    const auto first = AddOption("First");
    auto box = Make<CWidget>("Box", list);
    auto inner = Make<CWidget>("Inner", box);
    const auto deep = AddOption("Deep", false, inner);
    const auto nested = AddOption("Nested", false, first);
    const auto last = AddOption("Last");
    list->CollectOptions();
    // Depth first, a parent before its children. "Nested" was made after "Deep" but comes ahead of
    // it because its parent "First" precedes "Box", so creation order would fail here.
    EXPECT_EQ(list->GetOptions(), (std::vector<std::shared_ptr<CM2DialogOption>>{first, nested, deep, last}));
}

TEST_F(DialogListTest, HasHintWhenOpenOrWhenAnOptionPromisesProgress) {
    const auto opener = MakeWidget("Talk button", vec2{300.0f, 200.0f});
    // An open list has a hint whatever the other columns say. A closed one needs an open widget
    // that is visible and takes input, and besides that an option that is marked isGpa or whose
    // click is progress.
    const struct {
        const char* label;
        bool opened, withOpener, noInput, hidden, gpa, progress;
        bool hint;
    } cases[] = {
        {"open", true, false, false, false, false, false, true},
        {"no open widget", false, false, false, false, true, true, false},
        {"open widget takes no input", false, true, true, false, true, true, false},
        {"open widget hidden", false, true, false, true, true, true, false},
        {"single option counts as progress", false, true, false, false, true, false, true},
        {"an option's click is progress", false, true, false, false, false, true, true},
        {"nothing to gain", false, true, false, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        MakeList(0);
        const auto option = AddOption("Ask", c.progress);
        list->CollectOptions();
        option->isGpa = c.gpa;
        list->opened = c.opened;
        // Each row has a new list, so without this assignment its open widget stays empty.
        if (c.withOpener)
            list->openWidget = opener;
        // The opener is shared by all rows, so both of its states are set again each time and
        // nothing carries over from the row before.
        opener->SetNoInput(c.noInput);
        opener->SetVisible(!c.hidden);
        EXPECT_EQ(list->HasHint(), c.hint);
        EXPECT_FALSE(IsActionProbeMode());
        EXPECT_TRUE(TakeLog().empty()) << "probes run no effect";
        list->Destroy();
    }
}

TEST_F(DialogListTest, ShowHintPointsAtTheFirstProgressingOptionElseAtTheWidgets) {
    PointHints hints(log);
    const auto opener = MakeWidget("Talk button", vec2{300.0f, 200.0f});
    const auto closer = MakeWidget("Goodbye", vec2{400.0f, 500.0f});
    MakeList(0);
    AddOption("Idle");
    const auto ask = AddOption("Ask", true);
    AddOption("Later", true);
    list->CollectOptions();
    // Works out which options are available without opening the list, so no opening event reaches
    // the log.
    list->RefreshOptions();

    EXPECT_FALSE(list->ShowHint()) << "closed without an open widget";
    list->openWidget = opener;
    EXPECT_TRUE(list->ShowHint());
    list->opened = true;
    // "Idle" is passed over because it promises nothing, and "Ask" wins over "Later" because it
    // comes first.
    EXPECT_TRUE(list->ShowHint());
    ask->SetVisible(false);
    ask->available = false;
    // Index 2 is "Later". With both progressing options out, only "Idle" is left to ask.
    list->GetOptions()[2]->available = false;
    EXPECT_FALSE(list->ShowHint()) << "open, nothing promises progress and no close widget";
    list->closeWidget = closer;
    EXPECT_TRUE(list->ShowHint());
    // Three entries for the three calls that returned true, in order: the open widget, "Ask", the
    // close widget. The two that returned false showed no hint.
    EXPECT_EQ(hints.points, (Names{"300:200", Vec2ToString(ask->GetPositionAbsolute()), "400:500"}));
    EXPECT_FALSE(IsActionProbeMode());
    EXPECT_TRUE(TakeLog().empty());
    {
        // Probe mode stays on while this scope lives. "Later" is available again and the close
        // widget is gone, so a true result could come only from probing that option.
        ActionProbeScope outer;
        list->GetOptions()[2]->available = true;
        list->closeWidget = reference_ptr<CWidget>();
        EXPECT_FALSE(list->ShowHint()) << "no option is probed inside another probe";
    }
}

TEST_F(DialogListTest, CompleteOpensThenPlaysTheProgressingOptionThenCloses) {
    MakeList(0);
    AddOption("Idle");
    const auto ask = AddOption("Ask", true);
    list->CollectOptions();

    // A call makes one step of the talk: this one opens the list and leaves the option for the
    // next.
    EXPECT_TRUE(list->Complete());
    EXPECT_TRUE(list->opened);
    EXPECT_EQ(TakeLog(), (Names{"OnOpen", "OnOpenAvailable"}));

    EXPECT_TRUE(list->Complete());
    // A mouse click would run only "Ask first" at this point.
    EXPECT_EQ(TakeLog(), (Names{"Ask first", "Ask other"})) << "played forward, both events run";
    EXPECT_TRUE(ask->hasBeenClicked);
    EXPECT_TRUE(list->opened);
    EXPECT_FALSE(IsActionProbeMode());

    // Its events no longer promise progress: nothing is left, so the list closes.
    for (std::size_t index = 0; index < ask->GetChildCount(); ++index)
        if (auto step = DynamicCast<CTestDialogStep>(ask->GetChild(index)))
            step->progress = false;
    EXPECT_TRUE(list->Complete());
    // "Ask" has been clicked and no longer counts, so one available option remains and OnClose
    // runs without either of its variants.
    EXPECT_EQ(TakeLog(), (Names{"OnClose"})) << "the idle option is left";
    EXPECT_FALSE(list->opened);

    list->Destroy();
    MakeList(0);
    // Set directly instead of through OpenDialog, so no opening event appears in the log.
    list->opened = true;
    EXPECT_TRUE(list->Complete()) << "a list without options closes";
    EXPECT_EQ(TakeLog(), (Names{"OnClose", "OnCloseNoAvailable"}));
}

TEST_F(DialogListTest, WouldProgressInsideAnOuterProbeLeavesTheProbeOn) {
    MakeList(0);
    const auto ask = AddOption("Ask", true);
    const auto idle = AddOption("Idle");
    list->CollectOptions();
    list->RefreshOptions();
    EXPECT_TRUE(ask->WouldProgress());
    // The call turns probe mode on for itself and has to leave it off again when it was off
    // before.
    EXPECT_FALSE(IsActionProbeMode());
    EXPECT_FALSE(idle->WouldProgress());
    {
        ActionProbeScope outer;
        EXPECT_TRUE(ask->WouldProgress());
        // Here the mode was on before the call, so the call must put back the earlier state and
        // not simply switch it off.
        EXPECT_TRUE(IsActionProbeMode());
    }
    ask->available = false;
    EXPECT_FALSE(ask->WouldProgress()) << "an unavailable option promises nothing";
    EXPECT_TRUE(TakeLog().empty());
}

// A talk saved open (the game closed during it) is over at the later load, as a chat is: it is
// closed as its close does, while what it keeps (its hook, the answers asked) stays.
TEST_F(DialogListTest, TheHookIsMadeOnceAndASavedOpenListComesBackClosed) {
    // The holder is the object handed to SaveRaw, which is why the copy is looked up as
    // "Holder.Talk".
    auto holder = Make<CWidget>("Holder");
    MakeList(2, holder);
    auto hooks = list->CollectDescendantsOfClass(CM2DialogListHintHook::StaticClassInfo());
    // Fatal, because front() on an empty collection is undefined.
    ASSERT_EQ(hooks->GetCount(), 1u);
    const auto hook = DynamicCast<CM2DialogListHintHook>(hooks->GetObjects().front());
    EXPECT_EQ(hook->GetName(), "__Hook");
    EXPECT_EQ(hook->GetDialogList(), list);
    EXPECT_EQ(hook->GetTargetName(), "Talk");
    EXPECT_EQ(hook->GetTargetPath(), list->GetFullPath());
    list->OpenDialog();
    // Saved with the list open and one option clicked: the load has to undo the first and keep the
    // second.
    list->GetOptions().front()->MouseClick(0, vec2{});
    TakeLog();

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *holder);
    const std::shared_ptr<CHierarchy> loaded = CreateHierarchy(false, false);
    loaded->SetOwner(owner);
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(loaded->LoadRaw(reader));
    const auto copy = DynamicCast<CM2DialogList>(loaded->FindObjectByPath("Holder.Talk"));
    ASSERT_TRUE(copy);
    // The hook came back with the saved children. A load that made one again would give two.
    EXPECT_EQ(copy->CollectDescendantsOfClass(CM2DialogListHintHook::StaticClassInfo())->GetCount(), 1u);
    // The first load had already cleared this before the save, so the copy does not go through the
    // first-load work again.
    EXPECT_FALSE(copy->firstLoad);
    EXPECT_FALSE(copy->opened);
    EXPECT_FALSE(copy->IsVisibleLocal());
    ASSERT_EQ(copy->GetOptions().size(), 2u);
    EXPECT_TRUE(copy->GetOptions().front()->hasBeenClicked);
    // This hierarchy is local to the test, so the fixture does not clear it.
    loaded->Clear();
}

TEST_F(DialogListTest, AHookWithoutItsListAnswersForItself) {
    PointHints hints(log);
    auto hook = Make<CM2DialogListHintHook>("Loose hook");
    // With no list to speak for, the hook gives its own name and path, and the four hint calls
    // below return false.
    EXPECT_EQ(hook->GetTargetName(), "Loose hook");
    EXPECT_EQ(hook->GetTargetPath(), hook->GetFullPath());
    EXPECT_FALSE(hook->HasHint());
    EXPECT_FALSE(hook->ShowHint());
    EXPECT_FALSE(hook->Complete());
    EXPECT_FALSE(hook->PerformHint());

    MakeList(1);
    // Linked by hand. The list has a hook of its own from its load, but the one under test is the
    // loose one.
    hook->dialogList = list;
    EXPECT_TRUE(hook->PerformHint()) << "auto-play plays the talk forward through the hook";
    EXPECT_TRUE(list->opened);
}

class DialogListEditorTest : public GameKit {
protected:
    DialogListEditorTest() : GameKit(HierarchyKind::Editor) {}
};

TEST_F(DialogListEditorTest, AnEditorLoadMakesNoHookAndKeepsTheListShown) {
    auto list = Make<CM2DialogList>("Talk");
    Make<CM2DialogOption>("Option", list);
    // In an editor hierarchy the load skips the first-load work: `firstLoad` stays true, the list
    // is not hidden, and the options stay uncollected although one lies under it.
    list->OnLoaded();
    EXPECT_TRUE(list->firstLoad);
    EXPECT_TRUE(list->IsVisibleLocal());
    EXPECT_TRUE(list->GetOptions().empty());
    EXPECT_EQ(list->CollectDescendantsOfClass(CM2DialogListHintHook::StaticClassInfo())->GetCount(), 0u);
}

} // namespace
} // namespace m2_dialog_list
} // namespace Velto::Test
