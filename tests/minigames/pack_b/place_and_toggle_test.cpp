// Place and toggle without the demo: a 5 x 5 board of 50 x 50 fields with the minigame at
// the origin, elements dragged by their own drag handlers, the field images of a recording
// renderer, containers in play and in the editor, a save and load, and re-activation.
#include "minigames/framework/minigame_fixture.h"

#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/framework/collect_subtree.h"
#include "minigames/pack_b/place_and_toggle_minigame.h"
#include "support/gfx_doubles.h"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

using Toggle = CPlaceAndToggleMinigame;
using ToggleElement = std::shared_ptr<CPlaceAndToggleMinigameElement>;

// The board's states as rows of digits, row 0 first.
std::string ToggleRows(const Toggle& game) {
    // The digit is the state's own number: 0 excluded, 1 inactive, 2 active, 3 occupied. One
    // character per field works only while every state stays between 0 and 9. The text runs row by
    // row, whereas the field images and the game state are stored column by column.
    std::string text;
    for (int y = 0; y < game.Rows(); ++y) {
        if (y > 0)
            text += '/';
        for (int x = 0; x < game.Columns(); ++x)
            text += static_cast<char>('0' + game.GetFieldState(x, y));
    }
    return text;
}

// Field (2, 2) gives (125, 125). This holds only for 50 x 50 fields and a zero pivot, so tests
// that change either spell out their own points.
vec2 ToggleCentre(int x, int y) { return {25.0f + 50.0f * x, 25.0f + 50.0f * y}; }

// The game is made in SetUp but not activated, so each test can set its lists, sizes and elements
// first and then call Start, which turns them into field states.
class PlaceAndToggleTest : public MinigameKit {
protected:
    void SetUp() override {
        // A missing class info ends SetUp here, before the base set-up has run and before the game
        // exists.
        for (const auto& info : {Toggle::StaticClassInfo(), CPlaceAndToggleMinigameElement::StaticClassInfo(),
                                 CPlaceAndToggleMinigameElContainer::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.renderer = renderer;
        game = Make<Toggle>("Toggle");
        LogEvent(game, "OnFinished");
        game->SetTextures("off.png", "on.png", "piece.png");
    }
    // The element is a direct child of the game. The position given here is the one a refused drop
    // is expected to return it to, so it is chosen outside the board.
    ToggleElement AddElement(const std::string& name, const vec2& at) {
        ToggleElement element = Make<CPlaceAndToggleMinigameElement>(name, game);
        element->SetPosition(at);
        return element;
    }
    // Clearing the log last means a later TakeLog holds only what happened after activation. The
    // assertion leaves only this helper when it fails, not the calling test.
    void Start() {
        game->Activate();
        ASSERT_TRUE(game->IsActive());
        TakeLog();
    }
    // A drag by the element's own handlers from where it stands to the point.
    static void Drag(const ToggleElement& element, const vec2& to) {
        // The gesture begins exactly at the element's position, so there is no grip offset, and
        // the update and the end share one point. The drop is therefore judged at the given target
        // itself.
        SDragGestureEventInfo info{};
        info.position = element->GetPosition();
        element->DragStart(info);
        info.position = to;
        element->DragUpdate(info);
        element->DragEnd(info);
    }
    // Looks the image up with the same column * rows + row index the game uses. The result is null
    // for an index past the end or an image of another type, and the game keeps ownership of it.
    RecordingGfxObject* Image(int x, int y) const {
        const auto& images = game->FieldImages();
        const std::size_t index = static_cast<std::size_t>(x * game->Rows() + y);
        return index < images.size() ? dynamic_cast<RecordingGfxObject*>(images[index].get()) : nullptr;
    }

    // Members are initialised in the order they are declared, so the renderer has to stand before
    // the installation that receives it; it is also destroyed after it.
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
    std::shared_ptr<Toggle> game;
};

// One row of the table below. Fields are written as (column, row), and the initialisers depend on
// the order of the members.
struct ToggleCase {
    const char* name;
    std::vector<vec2> excluded;
    std::vector<vec2> start;
    // Drops in order, each to the centre of a field, or to a free point when `free` is set.
    std::vector<vec2> drops;
    // The whole board after the last drop, in the form ToggleRows gives.
    std::string expected;
    bool solved;
};

TEST_F(PlaceAndToggleTest, DropsToggleTheRowAndColumnOutwardByTheTable) {
    // The fourth case traced: the drop on (2, 2) gives 11211/11211/22322/11211/11211, which makes
    // (2, 0) active. The drop there turns the rest of row 0 from 1 to 2, then walks down column 2,
    // turning rows 1, 3 and 4 from 2 back to 1 and passing over the occupied row 2.
    const std::vector<ToggleCase> cases = {
        {"defaults accept no drop", {}, {}, {{2, 2}}, "11111/11111/11111/11111/11111", false},
        {"a start field lights its row and column", {}, {{2, 2}}, {{2, 2}}, "11211/11211/22322/11211/11211", false},
        {"an excluded field stops the walk", {{4, 2}, {2, 0}}, {{2, 2}}, {{2, 2}}, "11011/11211/22320/11211/11211",
         false},
        {"occupied fields are passed over", {}, {{2, 2}}, {{2, 2}, {2, 0}},
         "22322/11111/22322/11111/11111", false},
        {"a drop on an inactive field is refused", {}, {{2, 2}}, {{0, 0}}, "11111/11111/11211/11111/11111", false},
        {"an entry outside the board is ignored", {{7, 1}, {-1, 0}}, {{9, 9}, {1, 1}}, {},
         "11111/12111/11111/11111/11111", false},
        {"an entry in both lists ends active", {{3, 3}}, {{3, 3}}, {}, "11111/11111/11111/11121/11111", false},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game for each case keeps states from carrying over. The index of the case in the
        // table makes the name distinct: Case0, Case1 and so on.
        game = Make<Toggle>(std::string("Case") + std::to_string(&c - cases.data()));
        game->ExcludedFields() = c.excluded;
        game->StartFields() = c.start;
        std::vector<ToggleElement> elements;
        // One element per drop, parked at x = 400, beyond the 250 wide board.
        for (std::size_t i = 0; i < c.drops.size(); ++i)
            elements.push_back(AddElement("E" + std::to_string(i), {400.0f, 30.0f * static_cast<float>(i)}));
        Start();
        for (std::size_t i = 0; i < c.drops.size(); ++i)
            Drag(elements[i], ToggleCentre(static_cast<int>(c.drops[i].x), static_cast<int>(c.drops[i].y)));
        EXPECT_EQ(ToggleRows(*game), c.expected);
        EXPECT_EQ(game->IsSolved(), c.solved);
    }
}

TEST_F(PlaceAndToggleTest, ARefusedDropGoesBackToTheStartingPositionAndDropsFindFieldsByFloor) {
    game->StartFields() = {{2, 2}};
    const ToggleElement element = AddElement("E", {400.0f, 10.0f});
    Start();
    // Just above the top row: no field.
    Drag(element, {125.0f, -0.5f});
    // Both coordinates of the home position come back, not just the one that was dragged furthest.
    EXPECT_EQ(element->GetPosition().x, 400.0f);
    EXPECT_EQ(element->GetPosition().y, 10.0f);
    EXPECT_TRUE(element->IsPositionInitialized());
    // Anywhere inside the field lands on its centre.
    Drag(element, {100.0f, 149.9f});
    // 100 / 50 is 2 and 149.9 / 50 is just under 3, so the floor gives field (2, 2) with its
    // centre at (125, 125).
    EXPECT_EQ(element->GetPosition().x, 125.0f);
    EXPECT_EQ(element->GetPosition().y, 125.0f);
    EXPECT_EQ(game->GetFieldState(2, 2), Toggle::kOccupied);
    // Lifted and dropped back on its field: every state as before the lift.
    const std::string placed = ToggleRows(*game);
    // Lifting turns the row and column back and leaves the field active, which is why the same
    // field accepts the element again; the drop then repeats the toggle.
    Drag(element, ToggleCentre(2, 2));
    EXPECT_EQ(ToggleRows(*game), placed);
    // Lifted and dropped outside: home again, the field free and its toggle undone.
    Drag(element, {600.0f, 600.0f});
    EXPECT_EQ(element->GetPosition().x, 400.0f);
    EXPECT_EQ(ToggleRows(*game), "11111/11111/11211/11111/11111");
}

TEST_F(PlaceAndToggleTest, APivotShiftsTheFieldsAndTheCentres) {
    game->SetPivot({50.0f, 50.0f});
    game->StartFields() = {{0, 0}};
    const ToggleElement element = AddElement("E", {400.0f, 0.0f});
    Start();
    // The fields are drawn from the top-left corner; the child space is measured from the pivot.
    Drag(element, {20.0f, 20.0f});
    EXPECT_EQ(game->GetFieldState(0, 0), Toggle::kOccupied);
    // The centre of field (0, 0) is 25 from the corner, and the pivot is 50 from it, so the
    // element stands at 25 - 50 = -25.
    EXPECT_EQ(element->GetPosition().x, -25.0f);
    EXPECT_EQ(element->GetPosition().y, -25.0f);
}

TEST_F(PlaceAndToggleTest, AFieldSizeThatIsNotUsableFindsNoField) {
    for (const vec2 size : {vec2{0.0f, 50.0f}, vec2{50.0f, -1.0f}, vec2{std::numeric_limits<float>::infinity(), 50.0f},
                            vec2{std::numeric_limits<float>::quiet_NaN(), 50.0f}}) {
        // The game is not activated in this test, so the images and states are built by hand for
        // each size.
        game->SetFieldSize(size);
        game->BuildFieldImages();
        game->InitFieldStates();
        // Field (0, 0) is made active so that a refusal comes from the size and not from an
        // inactive field.
        game->SetFieldState(0, 0, Toggle::kActive);
        EXPECT_FALSE(game->CanPlaceAt({0.0f, 0.0f}));
        // The point comes back unchanged. A 50 wide field would have moved x to the centre at 25.
        EXPECT_EQ(game->PlaceElementAt({0.0f, 0.0f}).x, 0.0f);
        EXPECT_EQ(game->GetFieldState(0, 0), Toggle::kActive);
    }
    game->SetFieldSize({50.0f, 50.0f});
    // The size is usable again, so now the point itself is at fault. Converting NaN or a value as
    // large as 1e30 / 50 to int is undefined in C++, so the range has to be checked before the
    // conversion.
    EXPECT_FALSE(game->CanPlaceAt({std::numeric_limits<float>::quiet_NaN(), 0.0f}));
    EXPECT_FALSE(game->CanPlaceAt({1e30f, 0.0f}));
}

TEST_F(PlaceAndToggleTest, AllExcludedOrAnEmptyBoardCountsAsSolved) {
    // Solved means that no usable field is left unoccupied. Two excluded fields, or no fields at
    // all, leave nothing to fill, so the answer is true without a single element.
    game->SetBoardSize({2.0f, 1.0f});
    game->ExcludedFields() = {{0, 0}, {1, 0}};
    game->BuildFieldImages();
    game->InitFieldStates();
    EXPECT_TRUE(game->IsSolved());
    game->SetBoardSize({0.0f, 0.0f});
    game->BuildFieldImages();
    game->InitFieldStates();
    EXPECT_TRUE(game->FieldStates().empty());
    EXPECT_TRUE(game->IsSolved());
}

TEST_F(PlaceAndToggleTest, TheLastDropFinishesTheBoard) {
    game->SetBoardSize({2.0f, 1.0f});
    game->StartFields() = {{0, 0}};
    const ToggleElement a = AddElement("A", {300.0f, 0.0f});
    const ToggleElement b = AddElement("B", {300.0f, 60.0f});
    Start();
    Drag(a, ToggleCentre(0, 0));
    EXPECT_FALSE(game->IsFinished());
    // The drop on (0, 0) occupies it and turns its only neighbour from 1 to 2, which is what
    // allows the second drop.
    EXPECT_EQ(ToggleRows(*game), "32");
    Drag(b, ToggleCentre(1, 0));
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog finished = TakeLog();
    // Start emptied the log, so the count covers just the two drops: the event must fire once,
    // with the last one.
    EXPECT_EQ(std::count(finished.begin(), finished.end(), "OnFinished"), 1);
    // A finished board takes no more drags.
    Drag(b, {500.0f, 500.0f});
    // The element stays on the centre of column 1, 25 + 50 = 75.
    EXPECT_EQ(b->GetPosition().x, 75.0f);
}

TEST_F(PlaceAndToggleTest, SolveFillsEveryFieldAndPutsTheElementsOnTheCentres) {
    game->SetBoardSize({2.0f, 2.0f});
    // With no start field every usable field is inactive and would refuse a drop, so Solve has to
    // fill the board without the drop rule. Three usable fields for four elements leave the last
    // one over.
    game->ExcludedFields() = {{1, 0}};
    const ToggleElement a = AddElement("A", {300.0f, 0.0f});
    const ToggleElement b = AddElement("B", {300.0f, 60.0f});
    const ToggleElement c = AddElement("C", {300.0f, 120.0f});
    const ToggleElement d = AddElement("D", {300.0f, 180.0f});
    Start();
    game->Solve();
    EXPECT_EQ(ToggleRows(*game), "30/33");
    // Column after column: (0, 0), (0, 1), (1, 1).
    EXPECT_EQ(a->GetPosition().x, 25.0f);
    EXPECT_EQ(a->GetPosition().y, 25.0f);
    EXPECT_EQ(b->GetPosition().x, 25.0f);
    EXPECT_EQ(b->GetPosition().y, 75.0f);
    EXPECT_EQ(c->GetPosition().x, 75.0f);
    EXPECT_EQ(c->GetPosition().y, 75.0f);
    // The surplus element is not moved.
    EXPECT_EQ(d->GetPosition().x, 300.0f);
    EXPECT_EQ(d->GetPosition().y, 180.0f);
    EXPECT_TRUE(game->IsFinished());
}

TEST_F(PlaceAndToggleTest, ResetRestoresTheInitialStatesAndLeavesTheElements) {
    game->StartFields() = {{2, 2}};
    const ToggleElement element = AddElement("E", {400.0f, 0.0f});
    Start();
    Drag(element, ToggleCentre(2, 2));
    // Only the field states are rebuilt from the lists. The element keeps its place on the centre
    // at 125 although its field is active again, not occupied.
    game->Reset();
    EXPECT_EQ(ToggleRows(*game), "11111/11111/11211/11111/11111");
    EXPECT_EQ(element->GetPosition().x, 125.0f);
}

TEST_F(PlaceAndToggleTest, TheImagesFollowTheStatesAtColumnTimesRowsPlusRow) {
    game->SetBoardSize({3.0f, 2.0f});
    game->ExcludedFields() = {{2, 1}};
    game->StartFields() = {{1, 0}};
    Start();
    // The excluded field keeps its slot, so 3 x 2 gives six images and the index formula holds for
    // every field.
    ASSERT_EQ(game->FieldImages().size(), 6u);
    const RecordingGfxObject* start = Image(1, 0);
    ASSERT_NE(start, nullptr);
    // Column 1, row 0 of a board with two rows: 1 * 2 + 0 = 2.
    EXPECT_EQ(game->FieldImages()[2].get(), start);
    EXPECT_EQ(start->imageName, "on.png");
    EXPECT_TRUE(start->visible);
    EXPECT_EQ(start->width, 50.0f);
    // Elements 12 and 13 of the matrix are the x and y translation. Images are placed by their
    // top-left corner, so column 1 starts at 50.
    EXPECT_EQ(start->matrix.m[12], 50.0f);
    const RecordingGfxObject* off = Image(0, 1);
    EXPECT_EQ(off->imageName, "off.png");
    EXPECT_EQ(off->matrix.m[13], 50.0f);
    const RecordingGfxObject* excluded = Image(2, 1);
    EXPECT_EQ(excluded->imageName, "");
    EXPECT_FALSE(excluded->visible);
    EXPECT_EQ(excluded->width, 0.0f);
    // The same column-first order: (0, 0), (0, 1), (1, 0), (1, 1), (2, 0), (2, 1).
    EXPECT_EQ(game->GameState(), (std::vector<std::int32_t>{1, 1, 2, 1, 1, 0}));
}

TEST_F(PlaceAndToggleTest, ContainersCreateCentredElementsWithUniqueNames) {
    game->SetFieldSize({40.0f, 30.0f});
    const auto first = Make<CPlaceAndToggleMinigameElContainer>("Box", game);
    first->SetPosition({300.0f, 20.0f});
    // Rows come first, then columns: one row of two elements.
    first->SetGrid(1, 2);
    const auto second = Make<CPlaceAndToggleMinigameElContainer>("Box2", game);
    second->SetGrid(1, 1);
    Start();
    ASSERT_EQ(first->Elements().size(), 2u);
    ASSERT_EQ(second->Elements().size(), 1u);
    EXPECT_EQ(first->Elements()[0]->GetName(), "Minigame_Element_0");
    EXPECT_EQ(first->Elements()[1]->GetName(), "Minigame_Element_1");
    // Names are unique across the containers of a game, so the second one cannot start again at 0.
    EXPECT_NE(second->Elements()[0]->GetName(), "Minigame_Element_0");
    const ToggleElement& element = first->Elements()[1];
    // The elements become children of the game, not of the container, which only lists them.
    EXPECT_EQ(element->GetParent(), game);
    EXPECT_EQ(element->GetMinigame(), game);
    // The pivot moves to the centre and the element keeps its place: it stands on its cell's centre.
    EXPECT_EQ(element->GetPosition().x, 360.0f);
    EXPECT_EQ(element->GetPosition().y, 35.0f);
    EXPECT_EQ(element->GetWidth(), 40.0f);
    EXPECT_EQ(element->GetPivot().x, 20.0f);
    EXPECT_EQ(element->GetPivot().y, 15.0f);
    EXPECT_TRUE(first->PreviewImages().empty());
}

TEST_F(PlaceAndToggleTest, DeactivateThenActivateKeepsThePlacedElementsAndTheBoard) {
    game->StartFields() = {{2, 2}};
    const auto box = Make<CPlaceAndToggleMinigameElContainer>("Box", game);
    box->SetPosition({300.0f, 0.0f});
    Start();
    // No grid was set, so the container's default one makes four elements.
    ASSERT_EQ(box->Elements().size(), 4u);
    const ToggleElement element = box->Elements()[0];
    Drag(element, ToggleCentre(2, 2));
    const std::string placed = ToggleRows(*game);
    std::vector<ToggleElement> before;
    CollectSubtreeObjects(*game, before);
    game->Deactivate();
    game->Activate();
    EXPECT_EQ(ToggleRows(*game), placed);
    std::vector<ToggleElement> after;
    CollectSubtreeObjects(*game, after);
    // An equal count shows that the second activation did not fill the container again.
    EXPECT_EQ(after.size(), before.size());
    // Field (2, 1) was lit by the drop on (2, 2), so its image must still show the active texture
    // after re-activation.
    EXPECT_EQ(Image(2, 1)->imageName, "on.png");
    // The placed element can still be lifted, undoing its toggle.
    Drag(element, {600.0f, 600.0f});
    EXPECT_EQ(ToggleRows(*game), "11111/11111/11211/11111/11111");
}

TEST_F(PlaceAndToggleTest, TheGameStateSurvivesASaveAndAMismatchingOneIsIgnored) {
    game->StartFields() = {{2, 2}};
    const ToggleElement element = AddElement("E", {400.0f, 0.0f});
    Start();
    Drag(element, ToggleCentre(2, 2));
    const std::string placed = ToggleRows(*game);
    // Saves the whole hierarchy to memory and loads it into a second one. The loaded game is never
    // activated, so the states it shows come from the stored list alone. A failed load gives null.
    const auto reload = [&]() -> std::shared_ptr<Toggle> {
        const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
        CMemoryStreamWriter binary;
        hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
        CMemoryStreamReader reader(binary.GetBytes());
        if (!target->LoadRaw(reader))
            return nullptr;
        return DynamicCast<Toggle>(target->FindObjectByPath("Toggle"));
    };
    const std::shared_ptr<Toggle> loaded = reload();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(ToggleRows(*loaded), placed);
    const auto loadedElement = DynamicCast<CPlaceAndToggleMinigameElement>(loaded->FindChild("E"));
    ASSERT_TRUE(loadedElement);
    EXPECT_EQ(loadedElement->GetMinigame(), loaded);
    EXPECT_TRUE(loadedElement->IsPositionInitialized());
    // The home position is stored apart from the current one, which is 125 here, so a loaded
    // element can still be sent back.
    EXPECT_EQ(loadedElement->GetStartingPosition().x, 400.0f);
    // A list of another length, or with an unknown state, restores nothing.
    for (const std::vector<std::int32_t>& bad :
         {std::vector<std::int32_t>{3, 3}, std::vector<std::int32_t>(25, 7), std::vector<std::int32_t>(25, -1)}) {
        // The first list has 2 entries for 25 fields; the other two have the right length but hold
        // values that are no field state.
        game->GameState() = bad;
        const std::shared_ptr<Toggle> ignored = reload();
        ASSERT_TRUE(ignored);
        // With the list ignored and no activation, not even the start field is lit: every state
        // stays 0.
        EXPECT_EQ(ToggleRows(*ignored), "00000/00000/00000/00000/00000");
    }
}

class PlaceAndToggleEditorTest : public GameKit {
protected:
    // The editor kind of hierarchy is what makes a container show preview images in place of
    // elements.
    PlaceAndToggleEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        Toggle::StaticClassInfo();
        CPlaceAndToggleMinigameElement::StaticClassInfo();
        CPlaceAndToggleMinigameElContainer::StaticClassInfo();
        GameKit::SetUp();
        core.renderer = renderer;
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    RendererInstallation installed{renderer};
};

TEST_F(PlaceAndToggleEditorTest, TheContainerShowsPreviewsInsteadOfElements) {
    const auto game = Make<Toggle>("Toggle");
    game->SetTextures("off.png", "on.png", "piece.png");
    const auto box = Make<CPlaceAndToggleMinigameElContainer>("Box", game);
    box->SetGrid(2, 3);
    // Called directly, since nothing is activated in these tests.
    box->FillWithElements(nullptr);
    EXPECT_TRUE(box->Elements().empty());
    ASSERT_EQ(box->PreviewImages().size(), 6u);
    const auto* last = dynamic_cast<RecordingGfxObject*>(box->PreviewImages()[5].get());
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->imageName, "piece.png");
    // The sixth preview is row 1, column 2 of the 2 x 3 grid: 2 * 50 = 100 across and 1 * 50 = 50
    // down.
    EXPECT_EQ(last->matrix.m[12], 100.0f);
    EXPECT_EQ(last->matrix.m[13], 50.0f);
    // The container itself is the single child, so no element was added to the game.
    EXPECT_EQ(game->GetChildren().size(), 1u);
    // Filled again: the old previews go.
    box->SetGrid(1, 1);
    box->FillWithElements(nullptr);
    EXPECT_EQ(box->PreviewImages().size(), 1u);
}

// A stored grid of 100000 rows made the container build an element or an image for each cell.
TEST_F(PlaceAndToggleEditorTest, StoredRowsAndColumnsAreTakenAsSixtyFourASide) {
    const auto game = Make<Toggle>("Toggle");
    game->SetTextures("off.png", "on.png", "piece.png");
    const auto box = Make<CPlaceAndToggleMinigameElContainer>("Box", game);
    box->SetGrid(100000, 2);
    box->FillWithElements(nullptr);
    // 100000 rows are cut to 64, and 64 * 2 = 128 previews.
    EXPECT_EQ(box->PreviewImages().size(), 128u);
}

TEST_F(PlaceAndToggleEditorTest, AContainerWithoutAMinigameCreatesNothing) {
    // Without a parent game there is nothing to take a field size or a texture from, so filling
    // must end with no previews and no children.
    const auto box = Make<CPlaceAndToggleMinigameElContainer>("Box");
    box->FillWithElements(nullptr);
    EXPECT_TRUE(box->PreviewImages().empty());
    EXPECT_TRUE(box->GetChildren().empty());
}

} // namespace
} // namespace Velto::Test
