// The toggle-linked-buttons board without the demo: small layouts of links (a self-link, a
// one-way link, a duplicate entry, a board toggled from the start), which input toggles, the
// auto-solve and the buttons' look.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/standalone/toggle_linked_buttons_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"

#include <map>

namespace Velto::Test {


namespace {

using Button = std::shared_ptr<CLinkedToggleButton>;
using Names = std::vector<std::string>;

// Fixture for boards built in code. Each test starts with an empty board in the board member and a
// renderer double installed, and then fills the board through Layout.
class ToggleLinkedButtonsTest : public MinigameKit {
protected:
    void SetUp() override {
        CLinkedToggleButton::StaticClassInfo();
        CToggleLinkedButtonsMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        // Installed after the base set-up and, in TearDown, released only after the base
        // tear-down, so the renderer double stays in place while the base class cleans up.
        installed_ = std::make_unique<RendererInstallation>(renderer);
        board = Make<CToggleLinkedButtonsMinigame>("Board");
        LogEvent(board, "OnFinished");
    }
    void TearDown() override {
        MinigameKit::TearDown();
        installed_.reset();
    }

    // Buttons "A", "B", ... below the board; links as "AB" (A lists B), in list order.
    std::map<char, Button> Layout(const std::string& names, const std::vector<std::string>& links,
                                  const std::string& toggled = "") {
        // Buttons are parented to whatever the board member holds at the time of the call, so a
        // test that replaces the board must do so before calling Layout.
        std::map<char, Button> buttons;
        for (const char name : names) {
            Button button = Make<CLinkedToggleButton>(std::string(1, name), board);
            button->SetWidth(40.0f);
            button->SetHeight(40.0f);
            // Gives each state its own picture, for example "Texture Name (up)" gets "up.png", so
            // that Shown can tell the states apart by image name.
            for (const char* state : {"up", "down", "over"}) {
                const std::shared_ptr<IProperty> property =
                    button->FindProperty(std::string("Texture Name (") + state + ")", "");
                EXPECT_TRUE(property && property->SetText(std::string(state) + ".png"));
            }
            button->SetToggled(toggled.find(name) != std::string::npos);
            buttons[name] = button;
        }
        // Links need a second pass because an entry may name a button made later: "AB" is listed
        // under A before B would exist. A letter missing from names makes at() throw.
        for (const std::string& link : links)
            buttons.at(link[0])->ConnectedButtons().emplace_back(buttons.at(link[1]));
        return buttons;
    }
    static std::string ToggledOnes(const std::map<char, Button>& buttons) {
        std::string on;
        // The map iterates in key order, so the result is alphabetical whatever the order of
        // presses, and can be compared with a literal such as "AB".
        for (const auto& [name, button] : buttons)
            if (button->IsToggled())
                on += name;
        return on;
    }
    // The one state image shown.
    static std::string Shown(const CLinkedToggleButton& button) {
        std::string shown;
        // Visible names are joined with "+", so two pictures shown at once give "up.png+down.png"
        // and none gives an empty string. Either fails a comparison with a single name.
        for (const auto& image : {button.GetUpImage(), button.GetDownImage(), button.GetOverImage()})
            if (image && Recorded(image)->visible)
                shown += (shown.empty() ? "" : "+") + image->GetImageName();
        return shown;
    }

    // Created with the fixture, so it is ready when SetUp installs it. Declared before installed_,
    // it is also destroyed after it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CToggleLinkedButtonsMinigame> board;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

// The expected strings come from flipping the pressed button once, then each entry of its list
// once. With links AA and AB, pressing A turns A on, its self-link turns it off and B goes on,
// giving "B"; a second press returns to "".
TEST_F(ToggleLinkedButtonsTest, PressesFlipTheButtonAndItsListOneStepDeep) {
    struct Case {
        const char* label;
        std::string names;
        std::vector<std::string> links;
        std::string toggledAtStart;
        // One letter per press. The after list needs an entry for each, since it is indexed
        // without a bounds check.
        std::string presses;
        // Toggled after each press.
        std::vector<std::string> after;
        // Presses after which the board is finished (the rest change nothing).
        std::size_t finishedAfter;
    };
    const Case cases[] = {
        {"a self-link inverts twice; the other link still flips", "AB", {"AA", "AB"}, "", "AA", {"B", ""}, 0},
        {"a one-way link", "AB", {"AB"}, "", "BA", {"B", "A"}, 0},
        {"the other way the links are not followed on", "ABC", {"AB", "BC"}, "", "A", {"AB"}, 0},
        {"a duplicate entry flips twice", "AB", {"AB", "AB"}, "", "AB", {"A", "AB"}, 2},
        {"all toggled at the start is not yet solved", "AB", {}, "AB", "AA", {"B", "AB"}, 2},
        {"the completing press finishes; later ones change nothing", "ABC", {"AB"}, "", "ACAB", {"AB", "ABC", "ABC", "ABC"}, 2},
    };
    for (const Case& c : cases) {
        // Every case plays on a fresh board, and the event has to be logged again because SetUp's
        // call covered only the earlier board.
        board = Make<CToggleLinkedButtonsMinigame>("Board");
        LogEvent(board, "OnFinished");
        const std::map<char, Button> buttons = Layout(c.names, c.links, c.toggledAtStart);
        board->Activate();
        EXPECT_FALSE(board->IsFinished()) << c.label;
        for (std::size_t i = 0; i < c.presses.size(); ++i) {
            buttons.at(c.presses[i])->MouseButtonDown(1);
            EXPECT_EQ(ToggledOnes(buttons), c.after[i]) << c.label << ", press " << i + 1;
            // Zero means the board never finishes; otherwise the value is a press number counted
            // from 1. With 2, the first press gives 1 >= 2, false, and the second gives true.
            EXPECT_EQ(board->IsFinished(), c.finishedAfter != 0 && i + 1 >= c.finishedAfter) << c.label << ", press " << i + 1;
        }
        const Names log = TakeLog();
        // This relies on TakeLog emptying the log: three cases finish, and leftovers would push a
        // later count above 1. In the last case two presses follow the finish and must not raise
        // the event again.
        EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), c.finishedAfter != 0 ? 1 : 0) << c.label;
        hierarchy->DeleteObject(board);
    }
}

TEST_F(ToggleLinkedButtonsTest, OnlyALeftButtonDownOrAFinishedPressGestureToggles) {
    // B is never pressed and stays off, which keeps the board unfinished. With A alone, the first
    // toggle would complete it and the later inputs would change nothing.
    const std::map<char, Button> buttons = Layout("AB", {});
    const Button a = buttons.at('A');
    // Before the start nothing toggles.
    a->MouseButtonDown(1);
    EXPECT_FALSE(a->IsToggled());
    board->Activate();
    struct Case {
        const char* label;
        std::function<void(CLinkedToggleButton&)> input;
        bool toggles;
    };
    const Case cases[] = {
        {"left button down", [](CLinkedToggleButton& b) { b.MouseButtonDown(1); }, true},
        {"right button down", [](CLinkedToggleButton& b) { b.MouseButtonDown(2); }, false},
        {"left button up", [](CLinkedToggleButton& b) { b.MouseButtonUp(1); }, false},
        {"a click", [](CLinkedToggleButton& b) { b.MouseClick(1, {20.0f, 20.0f}); }, false},
        {"a touch press ending (8/8)",
         [](CLinkedToggleButton& b) {
             SGestureEventInfo info;
             info.source = 8;
             info.kind = kGesturePress;
             b.SimpleTouchEnd(info);
         },
         true},
        {"another touch gesture ending (8/1)",
         [](CLinkedToggleButton& b) {
             // Differs from the previous case in kind only, as the next one differs from it in
             // source only, so a match on just one of the two fields is caught.
             SGestureEventInfo info;
             info.source = 8;
             info.kind = 1;
             b.SimpleTouchEnd(info);
         },
         false},
        {"a mouse sequence ending as a press (1/8)",
         [](CLinkedToggleButton& b) {
             SGestureEventInfo info;
             info.source = 1;
             info.kind = kGesturePress;
             b.SimpleTouchEnd(info);
         },
         false},
    };
    for (const Case& c : cases) {
        // The cases share A and its state carries over, so a change is checked rather than a
        // value: the left button turns A on, and the touch press later turns it off.
        const bool before = a->IsToggled();
        c.input(*a);
        EXPECT_EQ(a->IsToggled() != before, c.toggles) << c.label;
    }
    // A button outside any board flips nothing.
    const Button stray = Make<CLinkedToggleButton>("Stray");
    // The entry points into the active board, so a flip passed on by the stray button would show
    // on B, which has been off since the start.
    stray->ConnectedButtons().emplace_back(buttons.at('B'));
    stray->MouseButtonDown(1);
    EXPECT_FALSE(stray->IsToggled());
    EXPECT_FALSE(buttons.at('B')->IsToggled());
}

TEST_F(ToggleLinkedButtonsTest, TheLookIsTheDownPictureWhileToggledAndNeverTheOverPicture) {
    const std::map<char, Button> buttons = Layout("A", {});
    const Button a = buttons.at('A');
    board->Activate();
    EXPECT_EQ(Shown(*a), "up.png");
    // The over picture has a texture from Layout, so it could appear here if the button reacted to
    // the pointer as a plain one with three looks.
    a->MouseEnter(nullptr, {20.0f, 20.0f});
    EXPECT_EQ(Shown(*a), "up.png") << "the pointer over it";
    // A is the only button, so this press also completes the board, and the checks below run on a
    // finished one.
    a->MouseButtonDown(1);
    EXPECT_EQ(Shown(*a), "down.png");
    a->MouseButtonUp(1);
    a->MouseLeave(nullptr);
    EXPECT_EQ(Shown(*a), "down.png") << "it stays toggled";
    // A saved "Toggled" shows after loading; a property change in play does not refresh it.
    const std::shared_ptr<IProperty> toggled = a->FindProperty("Toggled", "");
    ASSERT_TRUE(toggled);
    EXPECT_TRUE(toggled->SetText("0"));
    EXPECT_EQ(Shown(*a), "down.png");
    a->OnLoaded();
    EXPECT_EQ(Shown(*a), "up.png");
}

TEST_F(ToggleLinkedButtonsTest, TheSkipTogglesEveryGatheredButtonAlsoTheUnreachedOnes) {
    // B starts toggled and is also listed by A, so the skip has to set states, not flip them:
    // flipping each button once would leave "AC". No link reaches C.
    const std::map<char, Button> buttons = Layout("ABC", {"AB"}, "B");
    const auto group = Make<CWidget>("Group", board);
    const Button nested = Make<CLinkedToggleButton>("Nested", group);
    const Button outside = Make<CLinkedToggleButton>("Outside");
    board->Activate();
    // A, B, C and the nested button, which sits one widget deeper. The one without a parent board
    // is not gathered.
    EXPECT_EQ(board->GetButtons().size(), 4u);
    // Drops whatever was logged up to here, so the count below covers the skip alone.
    TakeLog();
    board->Skip();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(ToggledOnes(buttons), "ABC");
    EXPECT_TRUE(nested->IsToggled());
    EXPECT_FALSE(outside->IsToggled());
    EXPECT_EQ(Shown(*buttons.at('C')), "down.png");
    const Names log = TakeLog();
    EXPECT_EQ(std::count(log.begin(), log.end(), "OnFinished"), 1);
    // The fixture's shared pointer keeps the board object alive after its removal from the
    // hierarchy, so its emptied button list can still be read.
    hierarchy->DeleteObject(board);
    EXPECT_TRUE(board->GetButtons().empty());
}

} // namespace
} // namespace Velto::Test
