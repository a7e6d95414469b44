// The book as the player turns it: window messages on SDL's offscreen driver through the Win32
// input source, the input service and the widgets input manager to the page under the pointer.
#include "panel_test_support.h"

#include <cstdlib>

#include "core/clock.h"
#include "hierarchy/input_service_hook.h"
#include "hierarchy/input_target_hook.h"
#include "input/new_input.h"
#include "input/widgets_input_manager.h"
#include "input/win32_low_level_input_source.h"
#include "platform/win32/window_hooks.h"
#include "support/input_script.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {
namespace book_input_road {
namespace {

// Right pages cover x 400 to 500 and left pages 300 to 400, both from y 100 to 240. The pointer
// positions in the tests are chosen from these ranges.
constexpr float kSpineX = 400.0f;
constexpr float kTop = 100.0f;
constexpr float kPageWidth = 100.0f;
constexpr float kPageHeight = 140.0f;

class BookInputRoadTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        // SDL picks its video driver as video starts up, so the variable has to be set before the
        // window is made.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        window_ = CreateSdlWindow("book input road", 800, 600, false);
        // A fatal failure in SetUp skips the test body but not TearDown, which therefore checks
        // the window before destroying it.
        ASSERT_NE(window_, nullptr);
        input_ = std::make_shared<CNewInput>();
        ASSERT_TRUE(input_->Init(input_));
        SetInputServiceHook(&input_->GetHierarchyHook());
        SetInputTargetHook(&input_->GetTargetHook());
        source_ = Win32LowLevelInputSource::Create(window_);
        ASSERT_NE(source_, nullptr);
        input_->SetSource(source_);
    }
    void TearDown() override {
        // The hooks point into input_, so they are cleared before it is released.
        SetInputTargetHook(nullptr);
        SetInputServiceHook(nullptr);
        source_.reset();
        input_.reset();
        ReleaseCapture();
        if (IsWindow(window_))
            DestroyWindow(window_);
        // Frame() leaves the clock at the last step's time; clearing it lets later tests see real
        // time again.
        ClearMillisecondsOverride();
        book.reset();
        pages.clear();
        PanelFixture::TearDown();
    }

    // Six pages meeting at the spine: right pages from it rightwards, left ones leftwards
    // (pivot on the spine). Made so that the lowest right page and the highest left page of a
    // spread lie on top.
    void MakeBook(std::int32_t c) {
        book = Make<CBook>("Book");
        pages.assign(6, nullptr);
        for (const std::int32_t index : {4, 2, 0, 1, 3, 5}) {
            auto page = Make<CBookPage>("Page " + std::to_string(index));
            page->SetWidth(kPageWidth);
            page->SetHeight(kPageHeight);
            // Odd pages are left pages. With the pivot on their right edge, the same position at
            // the spine makes them reach leftwards.
            if (index % 2 != 0)
                page->SetPivot({kPageWidth, 0.0f});
            page->SetPosition({kSpineX, kTop});
            // Stored by page number, so the creation order affects which page lies on top but not
            // the list the book gets.
            pages[static_cast<std::size_t>(index)] = page;
        }
        std::vector<reference_ptr<CBookPage>> references(pages.begin(), pages.end());
        ASSERT_TRUE(SetField(*book, "Pages", references));
        ASSERT_TRUE(SetField(*book, "Current page number", c));
        book->OnLoaded();
    }
    void Frame(const std::vector<ScriptStep>& script) {
        for (const ScriptStep& step : script) {
            // The clock moves to the step's time before the message is handled, so the input code
            // sees the spacing written in the script.
            SetMillisecondsOverride(step.time);
            source_->HandleMessage(window_, step.message, step.wParam, step.lParam);
        }
        // Runs once after the whole list, so a press and release given together arrive in the same
        // frame.
        input_->ProcessInput(hierarchy);
    }
    void Step(float seconds) {
        for (const auto& page : pages)
            page->Update(seconds);
    }
    std::vector<std::int32_t> Flipping() const {
        std::vector<std::int32_t> indices;
        for (const auto& page : pages)
            if (page->IsFlipping())
                indices.push_back(page->GetPageIndex());
        return indices;
    }

    HWND window_ = nullptr;
    std::shared_ptr<CNewInput> input_;
    std::shared_ptr<Win32LowLevelInputSource> source_;
    std::shared_ptr<CBook> book;
    std::vector<std::shared_ptr<CBookPage>> pages;
};

}  // namespace

TEST_F(BookInputRoadTest, AClickOnTheFrontCoverOpensTheBookAndAClickOnTheLeftPageClosesIt) {
    MakeBook(0);
    EXPECT_EQ(hierarchy->HitTest({450.0f, 150.0f}, false), pages[0]);
    Frame({Mouse(1000, WM_MOUSEMOVE, 450, 150), Mouse(1010, WM_LBUTTONDOWN, 450, 150),
           Mouse(1050, WM_LBUTTONUP, 450, 150)});
    // A leaf is two pages back to back, and both count as flipping: cover 0 leaves while page 1
    // arrives.
    EXPECT_EQ(Flipping(), (std::vector<std::int32_t>{0, 1}));
    Step(1.0f);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(hierarchy->HitTest({350.0f, 150.0f}, false), pages[1]);
    EXPECT_EQ(hierarchy->HitTest({450.0f, 150.0f}, false), pages[2]);
    Frame({Mouse(2000, WM_MOUSEMOVE, 350, 150), Mouse(2010, WM_LBUTTONDOWN, 350, 150),
           Mouse(2050, WM_LBUTTONUP, 350, 150)});
    EXPECT_EQ(Flipping(), (std::vector<std::int32_t>{0, 1}));
    Step(1.0f);
    EXPECT_EQ(book->GetCurrentPage(), 0);
}

TEST_F(BookInputRoadTest, AQuickDragTowardsTheSpineTurnsTheLeafAndASlowOneLetsItFallBack) {
    struct Case {
        const char* label;
        float heldSeconds;
        std::int32_t endsAt;
    };
    // The slow case ends at 2 although it began at 1; both numbers stand for the spread 1 | 2.
    const Case cases[] = {{"quick", 0.0f, 3}, {"slow", 0.7f, 2}};
    for (const Case& each : cases) {
        MakeBook(1);
        std::uint32_t time = 5000;
        Frame({Mouse(time, WM_MOUSEMOVE, 490, 150), Mouse(time + 10, WM_LBUTTONDOWN, 490, 150)});
        time += 10;
        // 80 pixels towards the spine on a page 100 wide: 40 % at most.
        for (int x = 480; x >= 410; x -= 10) {
            time += 16;
            // MK_LBUTTON marks the button as held during the move.
            Frame({ScriptStep{time, WM_MOUSEMOVE, MK_LBUTTON, ClientPoint(x, 151), 0}});
        }
        ASSERT_TRUE(pages[2]->IsDragging()) << each.label;
        // A full turn takes twice the page width, so 80 pixels are 0.4 of it and the page narrows
        // to 1 - 2 * 0.4 = 0.2. The slack allows up to 10 pixels of the way not to count.
        EXPECT_NEAR(pages[2]->GetScale().x, 0.2f, 0.1f) << each.label;
        // Lets the pages' own time pass while the button is down. The message times are the same
        // in both cases, so this alone tells quick from slow.
        Step(each.heldSeconds);
        Frame({Mouse(time + 16, WM_LBUTTONUP, 410, 151)});
        EXPECT_FALSE(pages[2]->IsDragging()) << each.label;
        Step(1.0f);
        EXPECT_EQ(book->GetCurrentPage(), each.endsAt) << each.label;
        EXPECT_EQ(Flipping(), std::vector<std::int32_t>{}) << each.label;
        // The next case builds its book in the same place, so this one has to be gone before the
        // pointer lands there again.
        for (const auto& page : pages)
            page->Destroy();
        book->Destroy();
    }
}

} // namespace book_input_road
} // namespace Velto::Test
