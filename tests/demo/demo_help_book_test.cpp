// The demo main menu's Help box, loaded from the demo's own scene file: a six-page book that
// finds its pages and switchers, opens on a click of its cover, turns on its switchers, slides
// between its three positions and plays the demo's page-turn sound.
#include "support/game_kit.h"

#include <filesystem>

#include "game/zoom/book_page_switcher.h"
#include "io/file_system_fixture.h"
#include "io/xml_node_ex.h"
#include "reflection/field_property.h"
#include "support/hierarchy_doubles.h"
#include "widgets/book.h"
#include "widgets/book_page.h"

namespace Velto::Test {
namespace {

// The trailing slash lets paths be appended directly. VELTO_DEMO_DIR has to be a string literal,
// since it is joined to "/Game/" by literal concatenation.
const std::string kDemoGame = VELTO_DEMO_DIR "/Game/";

// Each test loads the menu afresh from a copy of the scene file. Pictures and sounds are not
// copied; the tests look for them on disk under kDemoGame.
class DemoHelpBookTest : public GameKit {
protected:
    void SetUp() override {
        GameKit::SetUp();
        // The copy goes under "Game", the root given to the file system below, so the scene is
        // then loaded by its bare name.
        game.Put("Game/main_menu.kyvemap", ReadFileBytes(kDemoGame + "scenes/main_menu.kyvemap"));
        core.fileSystem = std::shared_ptr<CFileSystem>(MakeFileSystem(Roots("Game")).release());
        core.loadXml = [](const std::shared_ptr<IStreamReader>& stream) { return LoadXML(stream.get()); };
        menu = CreateHierarchy(false, false);
        ASSERT_TRUE(menu->LoadHierarchyFile("main_menu.kyvemap", true));
        box = std::dynamic_pointer_cast<CHierarchyObject2D>(FindNamed("Help box"));
        book = std::dynamic_pointer_cast<CBook>(FindNamed("Help book"));
        // A fatal failure here keeps the test body from running, so the tests use box and book
        // without checking them again.
        ASSERT_TRUE(box && book);
    }
    void TearDown() override {
        // The fixture's own references go first, so they cannot keep the box and the book alive
        // past the hierarchy's Clear.
        box.reset();
        book.reset();
        menu->Clear();
        menu.reset();
        core.fileSystem.reset();
        GameKit::TearDown();
    }
    // Walks depth first, a parent before its children. The first object with the name wins, later
    // duplicates are passed over, and the result is null when nothing matches or there is no root.
    std::shared_ptr<CHierarchyObject> FindNamed(const std::string& name) {
        std::shared_ptr<CHierarchyObject> found;
        const std::function<void(CHierarchyObject&)> walk = [&](CHierarchyObject& object) {
            if (!found && object.GetName() == name)
                found = object.GetSelf();
            for (CHierarchyObject* child : object.GetChildren())
                walk(*child);
        };
        if (const auto root = menu->GetRoot())
            walk(*root);
        return found;
    }
    // Frames of the menu's hierarchy at the kit's frame time.
    void Frames(int count) {
        for (int frame = 0; frame < count; ++frame)
            menu->Update(kFrameTime);
    }

    GameFolder game;
    std::shared_ptr<CHierarchy> menu;
    std::shared_ptr<CHierarchyObject2D> box;
    std::shared_ptr<CBook> book;
};

}  // namespace

TEST_F(DemoHelpBookTest, TheBookFindsItsPagesPicturesAndSwitchers) {
    EXPECT_FALSE(box->IsVisibleLocal()) << "hidden until the menu shows it";
    ASSERT_EQ(book->GetPageCount(), 6);
    for (std::int32_t index = 0; index < 6; ++index) {
        const auto page = book->GetPage(index);
        ASSERT_TRUE(page) << index;
        EXPECT_EQ(page->GetPageIndex(), index);
        EXPECT_TRUE(std::filesystem::exists(kDemoGame + "pictures/" + page->GetTextureName())) << index;
    }
    const auto switchers = book->GetSwitchers();
    ASSERT_EQ(switchers.size(), 2u);
    for (const auto& widget : switchers) {
        const auto switcher = std::dynamic_pointer_cast<CBookPageSwitcher>(widget);
        ASSERT_TRUE(switcher);
        // Compares pointers: the switcher must hold this very book, not an equal one.
        EXPECT_EQ(switcher->GetBook(), book);
        EXPECT_TRUE(std::filesystem::exists(kDemoGame + "pictures/" + switcher->GetTextureName()));
    }
    EXPECT_TRUE(std::filesystem::exists(kDemoGame + "Sounds/Page_Flip.snd"));
    // Closed on its front cover, the book sits where its cover is centred.
    EXPECT_EQ(book->GetCurrentPage(), 0);
    EXPECT_EQ(book->GetPosition().x, 362.0f);
}

TEST_F(DemoHelpBookTest, TheCoverOpensTheBookAndTheSwitchersTurnIt) {
    // Made before the first click, so that the cover's page turn is recorded too.
    RecordingSoundHook sounds;
    box->ShowNow();
    book->GetPage(0)->MouseClick(0, {});
    Frames(64);
    EXPECT_EQ(book->GetCurrentPage(), 1);
    EXPECT_EQ(book->GetPosition().x, 512.0f);
    const auto next = std::dynamic_pointer_cast<CBookPageSwitcher>(FindNamed("Next page"));
    const auto previous = std::dynamic_pointer_cast<CBookPageSwitcher>(FindNamed("Previous page"));
    ASSERT_TRUE(next && previous);
    // MouseClick is called on the widget directly, so whether the switcher accepts input is
    // checked on its own.
    EXPECT_FALSE(next->IsNoInput());
    next->MouseClick(0, {});
    Frames(64);
    // Pages are the sides of sheets: turning the sheet 2/3 forward goes from 1 to 3, and turning
    // it back below leaves 2 on top, not 1.
    EXPECT_EQ(book->GetCurrentPage(), 3);
    EXPECT_FALSE(previous->IsNoInput());
    previous->MouseClick(0, {});
    Frames(64);
    EXPECT_EQ(book->GetCurrentPage(), 2);
    // One sound for each of the three turns; comparing the whole list also fails on an extra
    // sound.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"Page_Flip.snd", "Page_Flip.snd", "Page_Flip.snd"}));
}

} // namespace Velto::Test
