// Collect money without the demo: the outline test against shapely's answers, the push-back
// along the drag, the piece flags by tag, the grab start and end, bringing a piece to the
// front, the old closed-area fields, and the saved positions.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/collect_money_minigame.h"
#include "reflection/field_property.h"
#include "scene/group.h"
#include "support/hierarchy_doubles.h"
#include "support/test_support.h"

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Checks the drop rules of the money pile at three levels: the outline tests on bare quads, the
// push-back on quads and points, and a whole game driven through the gestures of its pieces. Quads
// made here list their corners row by row, the two with the smaller y first, so corners 1 and 2
// lie opposite each other and walking the indices does not walk the outline. The fixture builds a
// game with an empty pile; a test adds pieces and areas, activates the game before it sends
// gestures, then reads back positions, sounds and child order.
Quad Rect(float x, float y, float w, float h) { return {vec2{x, y}, vec2{x + w, y}, vec2{x, y + h}, vec2{x + w, y + h}}; }

// The outline as first described: the corners joined in their stored order, which gives two
// sides and two diagonals of each rectangle.
bool CornerOrderVariantCrosses(const Quad& a, const Quad& b) {
    // Solves as + s * da = bs + t * db; the segments meet when s and t both lie in 0..1, end
    // points included. For (0, 0)-(10, 0) against (5, -5)-(5, 5): da = (10, 0), db = (0, 10), e =
    // (-5, 5), so d = 100, s = 50 / 100 = 0.5 and t = 50 / 100 = 0.5, which is a crossing.
    const auto cross = [](const vec2& as, const vec2& ae, const vec2& bs, const vec2& be) {
        const vec2 da{ae.x - as.x, ae.y - as.y};
        const vec2 db{be.x - bs.x, be.y - bs.y};
        const vec2 e{as.x - bs.x, as.y - bs.y};
        const float d = db.y * da.x - db.x * da.y;
        // Parallel segments give d = 0 and have no single meeting point. They count as not
        // crossing, even on the same line, and the divisions below rely on this exit.
        if (d == 0.0f)
            return false;
        const float s = (e.y * db.x - e.x * db.y) / d;
        const float t = (e.y * da.x - e.x * da.y) / d;
        return s >= 0.0f && s <= 1.0f && t >= 0.0f && t <= 1.0f;
    };
    // The pairs are 0-1, 1-2, 2-3 and 3-0. For a quad from Rect, 1-2 and 3-0 are the diagonals,
    // while the sides 0-2 and 1-3 are not tried at all.
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (cross(a[i], a[(i + 1) % 4], b[j], b[(j + 1) % 4]))
                return true;
    return false;
}

TEST(QuadOutlinesCross, AgreesWithShapelyOnTwoThousandRandomPairsWhereTheCornerOrderVariantDoesNot) {
    std::ifstream file(DataFile("minigames/quad_outlines.csv"));
    ASSERT_TRUE(file);
    std::string line;
    // Drops the table's first line, so that it is neither parsed nor counted as a row.
    std::getline(file, line);
    int rows = 0;
    int sidesWrong = 0;
    int mendedWrong = 0;
    int variantWrong = 0;
    int inside = 0;
    while (std::getline(file, line)) {
        if (line.empty())
            continue;
        std::istringstream fields(line);
        float v[16];
        char comma = 0;
        // Takes the 16 coordinates, each with the comma after it, so that the stream stands at the
        // crossing flag when the loop ends.
        for (float& value : v) {
            fields >> value;
            fields >> comma;
        }
        int cross = 0;
        int contained = 0;
        fields >> cross >> comma >> contained;
        ASSERT_TRUE(fields || fields.eof()) << line;
        Quad a;
        Quad b;
        // The first eight values are the x, y pairs of a and the last eight those of b: corner 2
        // of b comes from v[12] and v[13].
        for (int i = 0; i < 4; ++i) {
            a[i] = {v[2 * i], v[2 * i + 1]};
            b[i] = {v[8 + 2 * i], v[8 + 2 * i + 1]};
        }
        ++rows;
        inside += contained;
        // Outlines count as crossing when sides meet or when one quad holds the other, so either
        // flag is enough.
        const bool expected = cross != 0 || contained != 0;
        // This function answers for the sides alone, so it is held to the cross flag and not to
        // the combined answer.
        sidesWrong += QuadSidesCross(a, b) != (cross != 0) ? 1 : 0;
        mendedWrong += QuadOutlinesCross(a, b) != expected ? 1 : 0;
        // Asked the other way round as well, because containment has to be found whichever of the
        // two quads is the inner one.
        mendedWrong += QuadOutlinesCross(b, a) != expected ? 1 : 0;
        variantWrong += CornerOrderVariantCrosses(a, b) != expected ? 1 : 0;
    }
    // Without the exact count, a table cut short would let the zero error counts below pass with
    // little or nothing compared.
    EXPECT_EQ(rows, 2000);
    EXPECT_GT(inside, 100) << "the table holds enough pairs one inside the other";
    EXPECT_EQ(sidesWrong, 0);
    EXPECT_EQ(mendedWrong, 0);
    EXPECT_GT(variantWrong, 100) << "diagonals for sides, and no containment";
}

// The search moves the piece back from the drop by k twentieths of the drag and keeps the first k
// that is clear of every area; touching still counts as blocked. The drag here is 100 long, so a
// step is 5. For the area that begins at x = 110, k = 2 puts the piece at 90..110, which touches,
// and k = 3 puts it at 85..105, which is clear, hence 85. When no step is clear, the start is the
// answer.
TEST(CollectMoneyPushBack, TheDropSlidesBackBySmallestWholeTwentiethClearOfEveryArea) {
    struct Case {
        const char* name;
        std::vector<Quad> areas;
        vec2 expected;
    };
    // A 20 x 20 piece dragged from (0, 0) to (100, 0).
    const Case cases[] = {
        {"no area keeps the drop", {}, {100.0f, 0.0f}},
        {"an area elsewhere keeps it", {Rect(0, 200, 50, 50)}, {100.0f, 0.0f}},
        // Inside from 90 to 130: at k = 6 the piece's side touches x = 90, at k = 7 it is clear.
        {"wholly inside slides back out", {Rect(90, -50, 40, 100)}, {65.0f, 0.0f}},
        {"half over the edge", {Rect(110, -50, 40, 100)}, {85.0f, 0.0f}},
        // The second blocks k = 2 to 8, where the first has let go.
        {"the farther of two areas decides", {Rect(110, -50, 40, 100), Rect(80, 15, 10, 40)}, {55.0f, 0.0f}},
        {"a strip across the whole path gives the start", {Rect(-100, 5, 400, 5)}, {0.0f, 0.0f}},
        {"a large area round the whole path gives the start", {Rect(-50, -50, 250, 150)}, {0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The quad is passed where the drop left it, not where the drag began. In the wholly
        // inside case k = 0 and k = 1 give 100..120 and 95..115, which meet no side of 90..130, so
        // only the containment half of the outline test keeps the search going there.
        const vec2 drop = CCollectMoneyMinigame::FindDropPosition(Rect(100, 0, 20, 20), {0, 0}, {100, 0}, c.areas);
        EXPECT_NEAR(drop.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(drop.y, c.expected.y, 1e-4f);
    }
}

// A pile of 40 x 40 pieces under "Pile"; the closed areas are widgets beside it.
class CollectMoneyTest : public MinigameKit {
protected:
    void SetUp() override {
        CCollectMoneyMinigame::StaticClassInfo();
        CGroup::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CCollectMoneyMinigame>("Money");
        LogEvent(game, "OnFinished");
        pile = Make<CGroup>("Pile", game);
        // The property takes the pile's GUID as text, so the pile has to exist before this step.
        Set("Junk pile parent", FormatGuid(pile->GetGuid()));
    }
    // Goes through the property's text form. A failed ASSERT leaves only this helper: the calling
    // test runs on with the failure recorded.
    void Set(const std::string& property, const std::string& text) {
        const auto found = game->FindProperty(property, "");
        ASSERT_TRUE(found) << property;
        ASSERT_TRUE(found->SetText(text)) << property;
    }
    // Each new piece goes to the end of the pile, so the order of the calls is the order that
    // Order() reports, and the last piece made is in front. With no tag given the property is not
    // touched. The tag check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    std::shared_ptr<CMinigameObject> Piece(const std::string& name, const vec2& at, const std::string& tag = "") {
        auto piece = Make<CMinigameObject>(name, pile);
        piece->SetWidth(40.0f);
        piece->SetHeight(40.0f);
        piece->SetPositionAbsolute(at);
        piece->SetTexture("junk.png");
        if (!tag.empty())
            EXPECT_TRUE(piece->FindProperty("Tag", "")->SetText(tag));
        return piece;
    }
    // Makes the widget and remembers it in the fixture; the game's own list changes only when
    // SetAreas runs.
    std::shared_ptr<CWidget> Area(const std::string& name, float x, float y, float w, float h) {
        auto area = Make<CWidget>(name);
        area->SetWidth(w);
        area->SetHeight(h);
        area->SetPositionAbsolute({x, y});
        areas.push_back(area);
        std::string list;
        for (const auto& each : areas)
            list += (list.empty() ? "" : ";") + FormatGuid(each->GetGuid());
        return area;
    }
    // Replaces the game's whole list with the areas made so far, so it belongs after the last Area
    // call. It writes straight into the list behind the const getter; the property look-up only
    // proves that the field exists under this name.
    void SetAreas() {
        auto field = game->FindProperty("Grab Closed Area", "");
        ASSERT_TRUE(field);
        std::vector<reference_ptr<CWidget>>& list =
            const_cast<std::vector<reference_ptr<CWidget>>&>(game->GetClosedAreas());
        list.clear();
        for (const auto& each : areas)
            list.emplace_back(each);
    }
    // Sends a start and an end with no moves between. The start point is the piece's present
    // position, so the drag vector runs from there to the wanted drop, and the push-back steps are
    // twentieths of it.
    void DragPiece(const std::shared_ptr<CMinigameObject>& piece, const vec2& to) {
        SDragGestureEventInfo start;
        start.position = piece->GetPositionAbsolute();
        piece->HandleDragStart(start);
        SDragGestureEventInfo end;
        end.position = to;
        piece->HandleDragEnd(end);
    }
    // Lists the names from back to front with a space after each, the last one included, which the
    // expected strings must repeat.
    std::string Order() const {
        std::string names;
        for (CHierarchyObject* child : pile->GetChildren())
            names += child->GetName() + " ";
        return names;
    }

    // Collects the names of the played sounds in order; they pile up until a test clears them.
    RecordingSoundHook sounds;
    std::shared_ptr<CCollectMoneyMinigame> game;
    std::shared_ptr<CGroup> pile;
    // The order of creation here becomes the order of the game's list.
    std::vector<std::shared_ptr<CWidget>> areas;
};

// Only an empty tag makes a piece junk: a single space and "0" are tags like any other. Junk can
// be dragged and grabbed and asks for the drag gesture, while a tagged piece asks for the first
// touch instead.
TEST_F(CollectMoneyTest, ThePieceFlagsFollowEachPiecesTag) {
    struct Case {
        const char* tag;
        bool junk;
    };
    const Case cases[] = {{"", true}, {"coin", false}, {" ", false}, {"0", false}};
    std::vector<std::shared_ptr<CMinigameObject>> pieces;
    for (const Case& c : cases)
        pieces.push_back(Piece("Piece" + std::to_string(pieces.size()), {0, 0}, c.tag));
    // Switched on before the activation, so that the "0" read afterwards shows that the activation
    // overwrites the flag and does not merely leave a default.
    EXPECT_TRUE(pieces[0]->FindProperty("Allow fast grab", "")->SetText("1"));
    game->Activate();
    ASSERT_EQ(game->GetPieces().size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(std::string("tag \"") + cases[i].tag + "\"");
        const auto& piece = pieces[i];
        const auto text = [&](const char* name) { return piece->FindProperty(name, "")->GetText(); };
        EXPECT_EQ(text("Allow Drag"), cases[i].junk ? "1" : "0");
        EXPECT_EQ(text("Allow Grab"), cases[i].junk ? "1" : "0");
        EXPECT_EQ(text("Hide cursor on grab"), "1");
        EXPECT_EQ(text("Allow fast grab"), "0");
        EXPECT_EQ(piece->GetOverCursor(), 2);
        std::set<std::int32_t> kinds;
        piece->GetExpectedGestures(kinds);
        EXPECT_EQ(kinds.count(kGestureFirstTouch), cases[i].junk ? 0u : 1u);
        EXPECT_EQ(kinds.count(kGestureDrag), cases[i].junk ? 1u : 0u);
    }
}

TEST_F(CollectMoneyTest, ADragOntoAnAreaIsPushedBackWithTheSoundsAndADropWhollyInsideToo) {
    auto piece = Piece("Can", {0, 0});
    Area("Drain", 190, -100, 100, 300);
    SetAreas();
    Set("GrabSound", "rustle");
    Set("DropSound", "thud");
    game->Activate();
    // Wholly inside the drain: from x = 200 to 240 inside 190..290.
    DragPiece(piece, {200, 0});
    // The drag is 200 long, so a step is 10. At 150 the 40 wide piece covers 150..190 and still
    // touches the drain's side; at 140 it covers 140..180 and is clear.
    EXPECT_NEAR(piece->GetPositionAbsolute().x, 140.0f, 1e-3f) << "k = 3 touches the side at 190, k = 4 is clear";
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"rustle", "thud"}));
    // Clear of it: stays.
    DragPiece(piece, {140, 250});
    EXPECT_EQ(piece->GetPositionAbsolute().x, 140.0f);
    // The drain ends at y = 200, so a drop at 250 is clear without any step back and can be
    // compared exactly.
    EXPECT_EQ(piece->GetPositionAbsolute().y, 250.0f);
    // Without sounds nothing plays.
    Set("GrabSound", "");
    Set("DropSound", "");
    sounds.played.clear();
    DragPiece(piece, {0, 250});
    EXPECT_TRUE(sounds.played.empty());
}

TEST_F(CollectMoneyTest, TheGrabHighlightsOnTouchAndARightButtonEndReturnsThePieceToTheStart) {
    auto piece = Piece("Sock", {10, 20});
    Set("DropSound", "thud");
    game->Activate();
    SGrabGestureEventInfo grab;
    grab.source = 1;
    piece->HandleGrabStart(grab);
    EXPECT_FALSE(piece->IsPulsing()) << "a mouse grab does not highlight";
    grab.source = CCollectMoneyMinigame::kTouchSource;
    piece->HandleGrabStart(grab);
    EXPECT_TRUE(piece->IsPulsing());
    EXPECT_EQ(game->GetDragStart().x, 10.0f);
    // Stands for the movement during the grab. The right-button end must then restore (10, 20)
    // from the position stored at the grab's start.
    piece->SetPositionAbsolute({300, 300});
    grab.button = CCollectMoneyMinigame::kRightButton;
    piece->HandleGrabEnd(grab);
    EXPECT_EQ(piece->GetPositionAbsolute().x, 10.0f);
    EXPECT_EQ(piece->GetPositionAbsolute().y, 20.0f);
    // No GrabSound is set, so the two starts add nothing to the list, while the return to the
    // start still plays the drop sound.
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"thud"}));
    EXPECT_TRUE(piece->IsPulsing()) << "the return leaves the highlight";
    // Any other end drops the piece at the grab's point plus its offset, and turns it off.
    piece->HandleGrabStart(grab);
    // A fresh struct is needed, because the other one still carries the right button and would
    // send the piece back. The drop is 150 - 5 = 145 and 60 - 5 = 55, with no areas to push it
    // away.
    SGrabGestureEventInfo end;
    end.position = {150, 60};
    end.offset = {-5, -5};
    piece->HandleGrabEnd(end);
    EXPECT_EQ(piece->GetPositionAbsolute().x, 145.0f);
    EXPECT_EQ(piece->GetPositionAbsolute().y, 55.0f);
    EXPECT_FALSE(piece->IsPulsing());
}

TEST_F(CollectMoneyTest, AClickBringsAPieceToTheFrontAndAClickOnTheFrontPieceChangesNothing) {
    Piece("Coin", {0, 0}, "coin");
    auto paper = Piece("Paper", {0, 0});
    Piece("Can", {0, 0});
    Piece("Sock", {0, 0});
    game->Activate();
    ASSERT_EQ(Order(), "Coin Paper Can Sock ");
    paper->MouseClick(0, {5, 5});
    // The front is the end of the child list. Only the clicked piece moves; the other three keep
    // their order among themselves.
    EXPECT_EQ(Order(), "Coin Can Sock Paper ");
    paper->MouseClick(0, {5, 5});
    EXPECT_EQ(Order(), "Coin Can Sock Paper ");
    EXPECT_FALSE(game->IsFinished()) << "no win test";
    game->Skip();
    EXPECT_TRUE(game->IsFinished()) << "a skip finishes through the base";
}

TEST_F(CollectMoneyTest, OldNumberedAreaFieldsLoadIntoTheListAndPositionsRoundTrip) {
    Piece("Can", {33, 44});
    auto drain = Area("Drain", 0, 0, 10, 10);
    auto box = Area("Box", 50, 0, 10, 10);
    SetAreas();
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    std::string saved(xmlText.GetBytes().begin(), xmlText.GetBytes().end());
    // The list as an older stream wrote it: one field per area.
    const std::string list = "<PROPERTY NAME=\"Grab Closed Area\">" + FormatGuid(drain->GetGuid()) + "|" +
                             FormatGuid(box->GetGuid()) + "</PROPERTY>";
    // The text must match the saved form to the letter, both GUIDs in list order with a bar
    // between them, so this search also pins how the list is written.
    const std::size_t at = saved.find(list);
    ASSERT_NE(at, std::string::npos) << saved;
    saved.replace(at, list.size(),
                  "<PROPERTY NAME=\"Grab Closed Area 1\">" + FormatGuid(drain->GetGuid()) +
                      "</PROPERTY><PROPERTY NAME=\"Grab Closed Area 2\">" + FormatGuid(box->GetGuid()) + "</PROPERTY>");
    // Loading into a second hierarchy makes sure that the names and positions checked below come
    // from the text and not from the live objects.
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    const std::vector<std::uint8_t> bytes(saved.begin(), saved.end());
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(copy->LoadFromXml(*node));
    const auto loaded = DynamicCast<CCollectMoneyMinigame>(copy->FindObjectByPath("Money"));
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->GetClosedAreas().size(), 2u);
    // The numbers in the old field names decide the order: area 1 becomes entry 0 and area 2 entry
    // 1.
    const auto first = loaded->GetClosedAreas()[0].Lock();
    const auto second = loaded->GetClosedAreas()[1].Lock();
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetName(), "Drain");
    EXPECT_EQ(second->GetName(), "Box");
    const auto can = DynamicCast<CMinigameObject>(copy->FindObjectByPath("Money.Pile.Can"));
    ASSERT_TRUE(can);
    EXPECT_EQ(can->GetPositionAbsolute().x, 33.0f);
    EXPECT_EQ(can->GetPositionAbsolute().y, 44.0f);
}

} // namespace
} // namespace Velto::Test
