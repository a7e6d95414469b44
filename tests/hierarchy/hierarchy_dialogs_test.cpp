// Entering and leaving, the hit test and the stack of open dialogs.
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/open_dialog.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "support/hierarchy_doubles.h"
#include "support/widget_double.h"
#include "tests/hierarchy/hierarchy_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Logs "name call" for the dialog calls and the passes.
class CLoggingDialog : public CHierarchyObject2D, public IOpenDialog {
public:
    // The cast cuts the time to whole seconds for the log, so 2.0 reads "FadeIn 2" and any time
    // below one second reads 0.
    void FadeIn(float seconds) override { Log("FadeIn " + std::to_string(static_cast<int>(seconds))); }
    void FadeOut(float seconds) override { Log("FadeOut " + std::to_string(static_cast<int>(seconds))); }
    // Set by the test, never by FadeIn or FadeOut, so a fade lasts as long as the test wants.
    bool IsFading() const override { return fading; }
    void OnCancelHook() override { Log("cancel"); }
    void OnAcceptHook() override { Log("accept"); }
    void OnEnter() override { Log("enter"); }
    void OnLeave() override { Log("leave"); }
    // Claims every point and answers with itself, so the result of a hit test names the dialog
    // that was searched and the log shows how often.
    std::shared_ptr<CHierarchyObject> FindInputTarget(const vec2&, bool, bool& found) override {
        Log("search");
        found = true;
        return GetSelf();
    }

    void Log(const std::string& call) { log->push_back(GetName() + " " + call); }
    // Borrowed from the fixture; it must be set before any logged call, and Dialog does so before
    // handing the object out.
    std::vector<std::string>* log = nullptr;
    bool fading = false;
};

class HierarchyDialogsTest : public HierarchyFixture {
protected:
    // Makes a dialog as a child of the root but does not open it. The order of making is also the
    // child order, in which enter and leave reach the dialogs.
    std::shared_ptr<CLoggingDialog> Dialog(const std::string& name) {
        auto dialog = std::make_shared<CLoggingDialog>();
        dialog->AttachSelf(dialog, CreateGuid());
        dialog->SetName(name);
        dialog->SetHierarchy(hierarchy);
        const auto root = hierarchy->GetRoot();
        root->AddChild(dialog);
        dialog->SetParent(root);
        dialog->log = &log;
        kept.push_back(dialog);
        return dialog;
    }

    std::vector<std::string> log;
    std::vector<std::shared_ptr<CHierarchyObject>> kept;
};

TEST_F(HierarchyDialogsTest, EnterAndLeaveRunOnceEachAndRestartTheEnteredClock) {
    Dialog("A");
    hierarchy->Leave();
    EXPECT_TRUE(log.empty()) << "leave without enter";
    // One second passes before entering, so the total time and the time since entering drift
    // apart: after the next step of 0.5 they read 1.5 and 0.5.
    hierarchy->Update(1.0f);
    hierarchy->Enter();
    hierarchy->Enter();
    EXPECT_EQ(log, std::vector<std::string>({"A enter"}));
    EXPECT_EQ(hierarchy->GetTimeSinceEntered(), 0.0f);
    hierarchy->Update(0.5f);
    EXPECT_EQ(hierarchy->GetTimeSinceEntered(), 0.5f);
    EXPECT_EQ(hierarchy->GetTotalTime(), 1.5f);
    // A step of zero is still recorded as the last step but adds no time.
    hierarchy->Update(0.0f);
    EXPECT_EQ(hierarchy->GetLastStep(), 0.0f);
    EXPECT_EQ(hierarchy->GetTotalTime(), 1.5f);
    log.clear();
    hierarchy->Leave();
    hierarchy->Leave();
    EXPECT_EQ(log, std::vector<std::string>({"A leave"}));
}

TEST_F(HierarchyDialogsTest, OpeningTwiceKeepsOneEntryAndLeaveCancelsEveryDialogTopFirst) {
    const auto a = Dialog("A");
    const auto b = Dialog("B");
    hierarchy->Enter();
    hierarchy->OpenDialog(a, 2.0f);
    // The repeated opening must not add a second entry, so the count below is 2 and not 3.
    hierarchy->OpenDialog(a, 2.0f);
    hierarchy->OpenDialog(b, 0.0f);
    EXPECT_EQ(hierarchy->GetOpenDialogCount(), 2u);
    EXPECT_EQ(hierarchy->GetTopDialog(), b);
    EXPECT_TRUE(b->IsVisible());
    log.clear();
    hierarchy->Leave();
    // Dialogs are closed from the top of the stack down, B then A; only after that does leaving
    // reach the objects, in child order, A then B.
    EXPECT_EQ(log, std::vector<std::string>({"B FadeOut 0", "B cancel", "A FadeOut 0", "A cancel", "A leave",
                                             "B leave"}));
    // This double does not remove itself when faded out, so both dialogs are still on the stack;
    // removing B uncovers A.
    hierarchy->RemoveOpenDialog(b);
    EXPECT_EQ(hierarchy->GetTopDialog(), a);
}

TEST_F(HierarchyDialogsTest, CloseOpenDialogsStopsAtTheTargetAndFadesOnlyTheTop) {
    const auto a = Dialog("A");
    const auto b = Dialog("B");
    const auto c = Dialog("C");
    for (const auto& each : {a, b, c})
        hierarchy->OpenDialog(each, 0.0f);

    struct Case {
        const char* name;
        std::shared_ptr<CHierarchyObject> target;
        bool cFading;
        std::vector<std::string> expected;
    };
    // The target itself is closed too, and A below it is never touched. The 3 seconds apply only
    // when the target is the top dialog; with B as target, C and B both close with 0. The cases
    // can share one stack because nothing leaves it.
    const std::vector<Case> cases = {
        {"target in the middle", b, false, {"C FadeOut 0", "C accept", "B FadeOut 0", "B accept"}},
        {"target on top", c, false, {"C FadeOut 3", "C accept"}},
        {"fading top is left alone", b, true, {"B FadeOut 0", "B accept"}},
    };
    for (const Case& each : cases) {
        log.clear();
        c->fading = each.cFading;
        hierarchy->CloseOpenDialogs(each.target, false, 3.0f);
        EXPECT_EQ(log, each.expected) << each.name;
    }
    EXPECT_EQ(hierarchy->GetOpenDialogCount(), 3u) << "dialogs remove themselves when hidden";
}

TEST_F(HierarchyDialogsTest, HitTestSearchesOnlyTheTopDialog) {
    const auto a = Dialog("A");
    const auto b = Dialog("B");
    // With no dialog open there is nothing to search, and the answer is empty.
    EXPECT_EQ(hierarchy->HitTest({0.5f, 10.0f}, false), nullptr);
    hierarchy->OpenDialog(a, 0.0f);
    hierarchy->OpenDialog(b, 0.0f);
    log.clear();
    EXPECT_EQ(hierarchy->HitTest({0.5f, 10.0f}, true), b);
    EXPECT_EQ(hierarchy->HitTest({1.0f, 1.0f}, false), b);
    EXPECT_EQ(log, std::vector<std::string>({"B search", "B search"}));

    // A gone top dialog blocks the input.
    auto gone = Dialog("Gone");
    // The stack does not own its dialogs: once the root, the kept list and the local let go, the
    // object dies while its entry stays. The hit test then answers empty instead of falling
    // through to B.
    hierarchy->OpenDialog(gone, 0.0f);
    hierarchy->GetRoot()->RemoveChild(gone);
    std::erase(kept, gone);
    std::weak_ptr<CHierarchyObject> watch = gone;
    gone.reset();
    ASSERT_TRUE(watch.expired());
    EXPECT_EQ(hierarchy->HitTest({10.0f, 10.0f}, false), nullptr);
}

TEST_F(HierarchyDialogsTest, HitTestIsEmptyForAPointerOutsideTheGameAreaUnlessTheCursorIsOfTypeTwo) {
    RecordingInputServiceHook input;
    const auto a = Dialog("A");
    hierarchy->OpenDialog(a, 0.0f);
    struct Case {
        bool inside;
        bool typeNotTwo;
        bool searched;
    };
    // Only one of the four combinations stops the search: pointer outside and cursor type not two.
    const Case cases[] = {{true, true, true}, {true, false, true}, {false, false, true}, {false, true, false}};
    for (const Case& each : cases) {
        input.pointerInside = each.inside;
        input.cursorTypeNotTwo = each.typeNotTwo;
        EXPECT_EQ(hierarchy->HitTest({10.0f, 10.0f}, true) == a, each.searched)
            << "inside " << each.inside << ", type not two " << each.typeNotTwo;
    }
}

TEST_F(HierarchyDialogsTest, LeaveSendsTheMouseLeaveForgetsThePointedWidgetAndEndsTheCommentVoice) {
    RecordingCommentVoice voice(log);
    Dialog("A");
    const auto widget = DynamicCast<CRecordingWidget>(hierarchy->NewObject("Button", "CRecordingWidget", nullptr));
    ASSERT_TRUE(widget);
    hierarchy->SetObjectUnderPointer(widget);
    // Leaving without having entered does nothing and also keeps the pointed widget, which is why
    // the later Leave can still send it the mouse leave.
    hierarchy->Leave();
    EXPECT_TRUE(log.empty() && widget->broadcasts.empty()) << "never entered";

    hierarchy->Enter();
    log.clear();
    hierarchy->Leave();
    EXPECT_EQ(widget->broadcasts, std::vector<std::string>({"mouse leave"}));
    EXPECT_EQ(hierarchy->GetObjectUnderPointer(), nullptr);
    // The objects are told first and the voice plays last.
    EXPECT_EQ(log, std::vector<std::string>({"A leave", "voice play"}));
}

} // namespace
} // namespace Velto::Test
