// The extras pages and their container: the events of every switch in their order (the
// trigger, then the event's actions), the first enter, the page on show asked again, a
// container with nothing to show, parent references that name each other or the page itself,
// and the way back that the project's back request and Escape take.
#include "game/dialogs/dialog_fixture.h"

#include "game/dialogs/extras_page.h"
#include "game/dialogs/extras_page_container.h"
#include "core/value_text.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function_def_impl.h"

#include <functional>

namespace Velto::Test {

// Logs "<page> <trigger>" for the three page triggers of the pages it watches.
class CExtrasPageLog : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The handlers are registered under the strings that Page hands to ConnectTrigger, so a name
    // changed here has to change there too.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        classInfo->AddFunction(MakeFunctionDef("Shown", &CExtrasPageLog::Shown));
        classInfo->AddFunction(MakeFunctionDef("ChildShown", &CExtrasPageLog::ChildShown));
        classInfo->AddFunction(MakeFunctionDef("Hidden", &CExtrasPageLog::Hidden));
        return true;
    }

private:
    // The event word comes from the handler and not from the call, so a trigger connected to the
    // wrong handler would log the wrong word. A call without a sender logs "?" in place of the
    // page's name.
    static void Note(const SEventCallInfo& info, const char* event) {
        StandInLog().push_back((info.sender ? info.sender->GetName() : std::string("?")) + " " + event);
    }
    void Shown(const SEventCallInfo& info) { Note(info, "OnShowPage"); }
    void ChildShown(const SEventCallInfo& info) { Note(info, "OnShowChildPage"); }
    void Hidden(const SEventCallInfo& info) { Note(info, "OnHidePage"); }
};

VELTO_RTTI_CLASS(CExtrasPageLog, CHierarchyObject, "CTestExtrasPageLog", 0);

namespace {

using Lines = std::vector<std::string>;

// Nothing is built in a SetUp here: each test calls Build itself and decides when, or whether, the
// container enters, so it can change the default page or the parents first.
class ExtrasPageTest : public DialogFixture {
protected:
    // A page under the parent object, naming the parent page; each event's actions log
    // "<page> <event> actions".
    std::shared_ptr<CExtrasPage> Page(const std::string& name, const std::shared_ptr<CHierarchyObject>& under,
                                      const std::shared_ptr<CExtrasPage>& parent = nullptr) {
        const auto page = Add<CExtrasPage>(scene, name, "CExtrasPage", under);
        // The place in the tree and the parent page are two separate links. Root lies under the
        // container and names no parent, which makes it the top of the chains that Build sets up.
        if (parent)
            page->parentPage = parent;
        // The child named after an event holds that event's actions. Its log action is named for
        // the whole line, so page A yields "A OnShowPage actions" next to the trigger's own "A
        // OnShowPage".
        for (const char* event : {"OnShowPage", "OnShowChildPage", "OnHidePage"}) {
            const auto actions = Add(scene, event, "CHierarchyObject", page);
            Add(scene, name + " " + event + " actions", "CTestNamedLogAction", actions);
        }
        EXPECT_TRUE(page->ConnectTrigger("OnShowPage", pageLog, "Shown", false));
        EXPECT_TRUE(page->ConnectTrigger("OnShowChildPage", pageLog, "ChildShown", false));
        EXPECT_TRUE(page->ConnectTrigger("OnHidePage", pageLog, "Hidden", false));
        return page;
    }
    // Root, its children A and B, and A's child A1, in a container that shows Root first.
    void Build() {
        // The log comes first because Page connects its triggers to it, and the container comes
        // before Root, which is placed under it.
        pageLog = Add<CExtrasPageLog>(scene, "Log", "CTestExtrasPageLog", scene2D);
        container = Add<CExtrasPageContainer>(scene, "Extras", "CExtrasPageContainer", scene2D);
        root = Page("Root", container);
        a = Page("A", root, root);
        b = Page("B", root, root);
        a1 = Page("A1", a, a);
        a11 = Page("A11", a1, a1);
        container->defaultPage = root;
    }
    // One "name=state" per page, in the order given. The cases show the numbers at work: 0 for a
    // hidden page, 1 for the page on show, 2 for a page whose child is shown. With A on show, Root
    // reads 2 and A reads 1.
    static Lines States(std::initializer_list<std::shared_ptr<CExtrasPage>> pages) {
        Lines states;
        for (const auto& page : pages)
            states.push_back(page->GetName() + "=" + std::to_string(page->GetPageState()));
        return states;
    }

    std::shared_ptr<CExtrasPageLog> pageLog;
    std::shared_ptr<CExtrasPageContainer> container;
    std::shared_ptr<CExtrasPage> root, a, b, a1, a11;
};

// The cases are one walk, not separate set-ups: each starts on the page where the one before it
// ended. Moving, adding or dropping one changes the events expected of the next.
TEST_F(ExtrasPageTest, EachSwitchFiresItsEventsInOrderTriggerBeforeActions) {
    Build();
    container->OnEnter();
    StandInLog().clear();
    struct Case {
        const char* name;
        std::function<bool()> step;
        Lines events;
        Lines states;
    };
    // Reading the sibling case: A hides, Root is shown again, Root is marked as having a child
    // shown, then B is shown. That is four events, and each gives two lines, the trigger's and
    // then the action's, so eight in all.
    const Case cases[] = {
        {"into a child of the root", [&] { return container->ShowPage(a, false); },
         {"Root OnShowChildPage", "Root OnShowChildPage actions", "A OnShowPage", "A OnShowPage actions"},
         {"Root=2", "A=1", "B=0", "A1=0"}},
        {"to the sibling",
         [&] { return container->ShowPage(b, false); },
         {"A OnHidePage", "A OnHidePage actions", "Root OnShowPage", "Root OnShowPage actions", "Root OnShowChildPage",
          "Root OnShowChildPage actions", "B OnShowPage", "B OnShowPage actions"},
         {"Root=2", "A=0", "B=1", "A1=0"}},
        {"the page on show again, animated", [&] { return container->ShowPage(b, false); }, {}, {"Root=2", "A=0", "B=1", "A1=0"}},
        // Instantly the new chain's steps run again: the page on show fires nothing, its
        // parent is shown and marked again.
        {"the page on show again, instantly", [&] { return container->ShowPage(b, true); },
         {"Root OnShowPage", "Root OnShowPage actions", "Root OnShowChildPage", "Root OnShowChildPage actions"},
         {"Root=2", "A=0", "B=1", "A1=0"}},
        {"back from a child of the root", [&] { return container->GoBack(); },
         {"B OnHidePage", "B OnHidePage actions", "Root OnShowPage", "Root OnShowPage actions"},
         {"Root=1", "A=0", "B=0", "A1=0"}},
        {"two levels down", [&] { return container->ShowPage(a1, false); },
         {"Root OnShowChildPage", "Root OnShowChildPage actions", "A OnShowPage", "A OnShowPage actions",
          "A OnShowChildPage", "A OnShowChildPage actions", "A1 OnShowPage", "A1 OnShowPage actions"},
         {"Root=2", "A=2", "B=0", "A1=1"}},
        {"across the branches: the old branch hides from its end, the common ancestor shows again",
         [&] { return container->ShowPage(b, false); },
         {"A1 OnHidePage", "A1 OnHidePage actions", "A OnHidePage", "A OnHidePage actions", "Root OnShowPage",
          "Root OnShowPage actions", "Root OnShowChildPage", "Root OnShowChildPage actions", "B OnShowPage",
          "B OnShowPage actions"},
         {"Root=2", "A=0", "B=1", "A1=0"}},
        {"three levels down", [&] { return container->ShowPage(a11, false); },
         {"B OnHidePage", "B OnHidePage actions", "Root OnShowPage", "Root OnShowPage actions", "Root OnShowChildPage",
          "Root OnShowChildPage actions", "A OnShowPage", "A OnShowPage actions", "A OnShowChildPage",
          "A OnShowChildPage actions", "A1 OnShowPage", "A1 OnShowPage actions", "A1 OnShowChildPage",
          "A1 OnShowChildPage actions", "A11 OnShowPage", "A11 OnShowPage actions"},
         {"Root=2", "A=2", "B=0", "A1=2"}},
        {"a page in the middle of the old branch is shown again just before it hides",
         [&] { return container->ShowPage(b, false); },
         {"A11 OnHidePage", "A11 OnHidePage actions", "A1 OnShowPage", "A1 OnShowPage actions", "A1 OnHidePage",
          "A1 OnHidePage actions", "A OnHidePage", "A OnHidePage actions", "Root OnShowPage", "Root OnShowPage actions",
          "Root OnShowChildPage", "Root OnShowChildPage actions", "B OnShowPage", "B OnShowPage actions"},
         {"Root=2", "A=0", "B=1", "A1=0"}},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.name);
        StandInLog().clear();
        // The step reports success even where nothing was left to do: asking for B again with
        // animation returns true and logs no line.
        EXPECT_TRUE(entry.step());
        EXPECT_EQ(StandInLog(), entry.events);
        EXPECT_EQ(States({root, a, b, a1}), entry.states);
    }
}

TEST_F(ExtrasPageTest, TheFirstEnterShowsTheDefaultPageAtOnceWithItsAncestorsMarked) {
    Build();
    container->defaultPage = a1;
    // The pages begin with a stale shown state, so the result can't pass by default. B is the
    // telling one: it is off the chain Root, A, A1, and the enter has to bring it back to 0.
    for (const auto& page : {root, a, b, a1})
        page->SetPageState(CExtrasPage::kShown);
    container->OnEnter();
    EXPECT_TRUE(container->IsInitialized());
    // Five counts A11 and the other nested pages, so the collection goes down the whole tree and
    // not just to the container's direct children.
    EXPECT_EQ(container->GetPages().size(), 5u);
    EXPECT_EQ(container->GetActivePage(), a1);
    EXPECT_EQ(States({root, a, b, a1}), (Lines{"Root=2", "A=2", "B=0", "A1=1"}));
    // At once: its fade of no time is over with the next update.
    Step(scene, 0.05f);
    EXPECT_FALSE(a1->IsFading());
    EXPECT_TRUE(a1->IsVisibleLocal());
    EXPECT_TRUE(a1->ShowPageInContainer()) << "its container collected it";
    // A later enter does nothing.
    StandInLog().clear();
    container->OnEnter();
    EXPECT_EQ(StandInLog(), Lines{});
}

TEST_F(ExtrasPageTest, WithoutDefaultAndActivePageNothingShowsAndAPageWithoutContainerDoesNothing) {
    Build();
    // OnEnter is not called, so no page is active and none has been collected. With the default
    // taken away as well, a null request has no page to fall back on.
    container->defaultPage = std::shared_ptr<CExtrasPage>();
    StandInLog().clear();
    EXPECT_FALSE(container->ShowPage(nullptr, false));
    EXPECT_FALSE(container->GoBack());
    EXPECT_FALSE(container->CanGoBack());
    EXPECT_FALSE(a->ShowPageInContainer()) << "no container has collected it";
    EXPECT_EQ(StandInLog(), Lines{});
}

TEST_F(ExtrasPageTest, ParentsNamingEachOtherEndTheChainAndAPageLosesItselfAsParent) {
    Build();
    // A and B name each other: the chain holds each once and showing ends.
    a->parentPage = b;
    b->parentPage = a;
    // Walked from A: A, then its parent B, whose parent A is already in the chain, so it stops at
    // two. The result runs from the top down, with the asked page last.
    const auto chain = CExtrasPageContainer::PageChain(a);
    ASSERT_EQ(chain.size(), 2u);
    EXPECT_EQ(chain.front(), b);
    EXPECT_EQ(chain.back(), a);
    EXPECT_TRUE(container->ShowPage(a, false));
    EXPECT_EQ(States({a, b}), (Lines{"A=1", "B=2"}));
    EXPECT_TRUE(container->ShowPage(b, false));
    // From B the way back leads to its parent A. These calls check that showing and going back
    // come to an end even though neither page is a root.
    EXPECT_TRUE(container->GoBack());
    // Set through the property, the page's own reference is dropped at once.
    const std::shared_ptr<IProperty> parent = a1->FindProperty("Parent Page", "");
    ASSERT_TRUE(parent);
    // The reference is set as GUID text here, unlike the direct assignments above. It replaces A,
    // the parent from Build, and leaves A1 with no parent, so its chain is A1 alone.
    ASSERT_TRUE(parent->SetString(FormatGuid(a1->GetGuid())));
    EXPECT_FALSE(a1->GetParentPage());
    EXPECT_EQ(CExtrasPageContainer::PageChain(a1).size(), 1u);
}

TEST_F(ExtrasPageTest, TheBackTargetIsTheSceneContainerThatCanGoBack) {
    Build();
    container->OnEnter();
    // Root names no parent page, so the container can't go back and is not offered as a target.
    EXPECT_FALSE(FindBackTarget(scene)) << "at the root";
    EXPECT_FALSE(container->GetCurrentParentPage());
    container->ShowPage(a1, false);
    EXPECT_EQ(FindBackTarget(scene), container);
    EXPECT_EQ(container->GetCurrentParentPage(), a);
    // The project's peer road shows the parent.
    static_cast<IExtrasPageContainerPeer&>(*container).ShowPage(container->GetCurrentParentPage());
    // One step back from A1: A is now the page on show, Root keeps its mark and A1 is hidden, so
    // the states read 2, 1, 0.
    EXPECT_EQ(container->GetActivePage(), a);
    EXPECT_EQ(States({root, a, a1}), (Lines{"Root=2", "A=1", "A1=0"}));
}

} // namespace
} // namespace Velto::Test
