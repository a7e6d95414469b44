// The grid cable puzzle without the demo: a board of 300 x 300 with nine symbols "s0.png" to
// "s8.png", its seeded set-up, the grid operations, the plugs driven by their gesture hooks,
// the cables' ropes, and a small play in a plain and in a scaled frame.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "minigames/cables/cable_connector.h"
#include "minigames/cables/cable_link.h"
#include "minigames/cables/cables_minigame.h"
#include "minigames/cables/insert_cable_action.h"
#include "minigames/cables/physics_cable_object.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/gfx_doubles.h"
#include "support/input_doubles.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

// One cable as MakeBoard writes it. The symbols are numbers stored as text in the link's "Symbol
// 1" and "Symbol 2", and a spec that leaves out the last member starts unconnected.
struct SCableSpec {
    const char* name;
    int symbol1;
    int symbol2;
    bool initiallyConnected = false;
};

// Joins the names with "|" between them and none at the end: Textures(3) gives
// "s0.png|s1.png|s2.png", and a count of 0 gives an empty text. A second list with another prefix
// keeps the same numbers, so two lists can be compared entry by entry.
std::string Textures(int count, const char* prefix = "s") {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += (i != 0 ? "|" : "") + std::string(prefix) + std::to_string(i) + ".png";
    return text;
}

// The set-up hooks get the board by reference, while Text needs a shared pointer, so this goes
// back through GetSelf.
std::shared_ptr<CHierarchyObject> Self(CCablesMinigame& board) { return DynamicCast<CHierarchyObject>(board.GetSelf()); }

// Writes a field through its property, from text. An unknown field name fails the test, but the
// ASSERT leaves only this helper: the caller runs on with the field unchanged.
void Text(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& value) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    property->SetText(value);
}

// Builds seeded boards on doubles for the input and drives the plugs by calling their gesture
// hooks directly. Events end up as lines in the kit's log, which the tests clear before a step and
// count after it.
class GridCablesTest : public MinigameKit {
protected:
    void SetUp() override {
        // Asks for the type info of each class used here before the kit is set up. A missing one
        // is a fatal failure in SetUp, so the test body is not run.
        for (const auto& info : {CCablesMinigame::StaticClassInfo(), CCableConnector::StaticClassInfo(),
                                 CCableLink::StaticClassInfo(), CPhysicsCableObject::StaticClassInfo(),
                                 CInsertCableAction::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        manager = std::make_shared<RecordingWidgetsInputManager>();
        // The fake input is built on the recording manager, so what a plug asks of the manager can
        // be read back from its grabbed list and its count of cancel requests.
        input = std::make_shared<FakeInput>(manager);
        core.input = input;
    }

    // The board, its cables in the group "Links", loaded with the seed; not yet active.
    std::shared_ptr<CCablesMinigame> MakeBoard(int rows, int columns, const std::vector<SCableSpec>& cables,
                                               unsigned seed = 7, const std::shared_ptr<CHierarchyObject>& parent = nullptr,
                                               const std::function<void(CCablesMinigame&)>& extra = nullptr) {
        // The order matters here: fields, events, cables and the extra hook all come before
        // OnLoaded, because the load is what builds the symbols, plugs and ropes from them.
        auto board = Make<CCablesMinigame>("Cables", parent);
        board->SetWidth(300.0f);
        board->SetHeight(300.0f);
        // "Horizontal Count" holds the rows and "Vertical Count" the columns. Swapping the two
        // would go unnoticed on square boards and show only on one such as 3 x 2.
        Text(board, "Horizontal Count", std::to_string(rows));
        Text(board, "Vertical Count", std::to_string(columns));
        Text(board, "Images Width", "40");
        Text(board, "Images Height", "30");
        // One texture for each cell, so a 3 x 3 board gets "s0.png" to "s8.png".
        Text(board, "Symbols Textures", Textures(rows * columns));
        for (const char* event : {"OnFinished", "OnCablePick", "OnCableDrop", "OnBlockedPick"})
            LogEvent(board, event);
        const auto group = Make<CHierarchyObject>("Links", board);
        for (const SCableSpec& spec : cables) {
            auto link = Make<CCableLink>(spec.name, group);
            Text(link, "Symbol 1", std::to_string(spec.symbol1));
            Text(link, "Symbol 2", std::to_string(spec.symbol2));
            Text(link, "Initially Connected", spec.initiallyConnected ? "true" : "false");
            // Each cable shares its event names with the others, so the label puts the cable's
            // name in the log line: "Red ok", "Red wrong" or "Red blocked". The board's own events
            // keep their plain names.
            LogEvent(link, "LinkOk")->label = std::string(spec.name) + " ok";
            LogEvent(link, "LinkWrong")->label = std::string(spec.name) + " wrong";
            LogEvent(link, "OnBlockedPick")->label = std::string(spec.name) + " blocked";
        }
        // Runs when the cables exist but the board is not yet loaded, so a hook can still change
        // what the set-up reads.
        if (extra)
            extra(*board);
        // Seeded right before the load, so the shuffle doesn't depend on random numbers drawn
        // earlier in the test or by another one.
        EngineSeedRand(seed);
        board->OnLoaded();
        return board;
    }
    // Lists the plugs in cable order, A before B. A cable that got no plugs adds nothing, so nine
    // cables on a board of sixteen cells give 16 entries, not 18.
    static std::vector<std::shared_ptr<CCableConnector>> Plugs(const CCablesMinigame& board) {
        std::vector<std::shared_ptr<CCableConnector>> plugs;
        for (const auto& link : board.GetLinks())
            for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()})
                if (plug)
                    plugs.push_back(plug);
        return plugs;
    }
    // Column first, then row. A plug that stands in no cell gives (-1, -1).
    static std::pair<int, int> Cell(const std::shared_ptr<CCableConnector>& plug) {
        return {plug->GetConnectorX(), plug->GetConnectorY()};
    }
    // Moves the plug to the cell through free cells, parking an occupant on the first free one.
    static void Put(CCablesMinigame& board, const std::shared_ptr<CCableConnector>& plug, int x, int y) {
        // PlaceConnectorAt refuses a taken cell, so the occupant has to leave first. Cells are
        // numbered row by row: with three columns k = 5 is column 2, row 1. On a full board nobody
        // can be parked, and the last ASSERT fails.
        if (const auto occupant = board.GetConnectorAt(x, y); occupant && occupant != plug)
            for (int k = 0; k < board.GetColumns() * board.GetRows(); ++k)
                if (!board.GetConnectorAt(k % board.GetColumns(), k / board.GetColumns())) {
                    ASSERT_TRUE(board.PlaceConnectorAt(k % board.GetColumns(), k / board.GetColumns(), occupant));
                    break;
                }
        ASSERT_TRUE(board.PlaceConnectorAt(x, y, plug));
    }
    // Both plugs of every cable onto its cells, directly.
    static void PlaceAllButLast(CCablesMinigame& board, std::size_t skipLink) {
        // A plug parked by an earlier Put is placed in its own turn. One already on its cell is
        // not pushed off again as long as the cables' cells all differ, as they do for kThree. An
        // index past the last cable skips none.
        for (std::size_t i = 0; i < board.GetLinks().size(); ++i) {
            const auto& link = board.GetLinks()[i];
            if (i == skipLink)
                continue;
            Put(board, link->GetConnectorA(), link->GetStartX(), link->GetStartY());
            Put(board, link->GetConnectorB(), link->GetEndX(), link->GetEndY());
        }
    }
    // A whole drag in one go: picked up at the plug's position, one update at the target, then
    // released there. No frame runs in between, so results can be checked straight after the call.
    static void DragTo(const std::shared_ptr<CCableConnector>& plug, const vec2& to) {
        SDragGestureEventInfo info;
        info.source = 1;
        info.position = plug->GetPositionAbsolute();
        plug->DragStart(info);
        info.position = to;
        plug->DragUpdate(info);
        plug->DragEnd(info);
    }
    // The same for a grab, where the button decides how it ends: 3 with source 8 plays a touch, 0
    // a mouse grab, and 1 or 2 a cancel.
    static void GrabTo(const std::shared_ptr<CCableConnector>& plug, const vec2& to, int button) {
        SGrabGestureEventInfo info;
        info.source = button == 3 ? 8 : 1;
        info.button = button;
        info.position = plug->GetPositionAbsolute();
        plug->GrabStart(info);
        info.position = to;
        plug->GrabUpdate(info);
        plug->GrabEnd(info);
    }
    // Compares whole lines, so counting "OnCableDrop" doesn't pick up a longer line that contains
    // it.
    std::size_t Count(const std::string& line) const { return static_cast<std::size_t>(std::count(log.begin(), log.end(), line)); }

    std::shared_ptr<RecordingWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
};

// Six plugs: on a 3 x 3 board they leave three cells free for moves, while on 3 x 2 they fill the
// grid.
const std::vector<SCableSpec> kThree{{"Red", 0, 1}, {"Green", 2, 3}, {"Blue", 4, 5}};

TEST_F(GridCablesTest, TheSeededSetUpShufflesTheSymbolsAndPutsEveryPlugOnAFreeCellAwayFromItsOwn) {
    const auto board = MakeBoard(3, 3, kThree, 7, nullptr, [](CCablesMinigame& b) {
        // The "d" names carry the same numbers as the "s" names, which lets the check below tell
        // whether both lists were shuffled in the same way.
        Text(Self(b), "Displayed Symbols", Textures(9, "d"));
        Text(Self(b), "Images Shift", "5:-5");
    });
    // "Textures Order" is a permutation, "Displayed Symbols" permuted alike.
    std::vector<std::string> order = board->GetTexturesOrder();
    ASSERT_EQ(order.size(), 9u);
    ASSERT_EQ(board->GetDisplayedSymbols().size(), 9u);
    // substr(1) drops the prefix letter: where the order holds "s4.png", the displayed list must
    // hold "d4.png".
    for (std::size_t i = 0; i < 9; ++i)
        EXPECT_EQ(board->GetDisplayedSymbols()[i], "d" + order[i].substr(1)) << i;
    // Sorted, the shuffled list must equal the full list, which proves that no name was lost or
    // doubled. Sorting as text is enough because the numbers have one digit.
    std::vector<std::string> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"s0.png", "s1.png", "s2.png", "s3.png", "s4.png", "s5.png", "s6.png",
                                                "s7.png", "s8.png"}));
    EXPECT_NE(order, sorted) << "the seed shuffles";

    // One "Symbol" per cell, centred on it less half the image, plus the shift.
    ASSERT_EQ(board->GetSymbolPanels().size(), 9u);
    // The cells are 100 x 100 and the images 40 x 30. Symbol 4 lies in column 1, row 1, so its
    // panel stands at x = 100 + 50 - 20 + 5 = 135 and y = 100 + 50 - 15 - 5 = 130.
    for (int i = 0; i < 9; ++i) {
        const auto panel = board->GetSymbolPanels()[static_cast<std::size_t>(i)].Lock();
        ASSERT_TRUE(panel);
        // rfind with position 0 is a prefix test, so a name made unique by a suffix passes too.
        EXPECT_EQ(panel->GetName().rfind("Symbol", 0), 0u);
        EXPECT_EQ(panel->GetTextureName(), order[static_cast<std::size_t>(i)]);
        EXPECT_EQ(panel->GetPosition().x, (i % 3) * 100.0f + 50.0f - 20.0f + 5.0f);
        EXPECT_EQ(panel->GetPosition().y, (i / 3) * 100.0f + 50.0f - 15.0f - 5.0f);
        EXPECT_TRUE(panel->IsNoInput());
    }
    // Two "MainSymbol" panels per row, pairs half a cell above the board.
    ASSERT_EQ(board->GetUpperSymbols().size(), 6u);
    // Both panels of a pair stand at the same place: j = 2 and j = 3 give x = 100 + 50 - 20 = 130.
    // The "Images Shift" of 5:-5 moves the cell symbols but not these.
    for (int j = 0; j < 6; ++j) {
        const auto panel = board->GetUpperSymbols()[static_cast<std::size_t>(j)].Lock();
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->GetName().rfind("MainSymbol", 0), 0u);
        EXPECT_TRUE(panel->IsPivotInCenter());
        EXPECT_EQ(panel->GetPosition().x, (j / 2) * 100.0f + 50.0f - 20.0f);
        EXPECT_EQ(panel->GetPosition().y, -50.0f - 15.0f);
    }

    // Every cable's cells follow its symbols; its plugs on other, free cells; A left of B.
    std::set<std::pair<int, int>> taken;
    for (const auto& link : board->GetLinks()) {
        int x = -1, y = -1;
        // The cable's start cell has to be looked up after the shuffle, since the symbol's number
        // alone no longer tells where it lies.
        ASSERT_TRUE(board->FindSymbolCell(link->GetSymbol1(), x, y));
        EXPECT_EQ(x, link->GetStartX());
        EXPECT_EQ(y, link->GetStartY());
        EXPECT_EQ(board->GetCellTexture(x, y), board->GetDisplayedSymbols()[static_cast<std::size_t>(x + 3 * y)]);
        const auto a = link->GetConnectorA();
        const auto b = link->GetConnectorB();
        ASSERT_TRUE(a && b);
        // Equal columns are allowed, because the two plugs may stand above each other.
        EXPECT_LE(a->GetConnectorX(), b->GetConnectorX());
        for (const auto& plug : {a, b}) {
            EXPECT_FALSE(plug->IsAtCorrectPlace()) << link->GetName();
            // insert reports false for a pair already in the set, so two plugs sharing a cell
            // would fail here, also when they belong to different cables.
            EXPECT_TRUE(taken.insert(Cell(plug)).second) << "one plug a cell";
            // The grid and the plug each know the position, and the two must agree: the cell named
            // by the plug has to hold that same plug.
            EXPECT_EQ(board->GetConnectorAt(plug->GetConnectorX(), plug->GetConnectorY()), plug);
            const vec2 centre = board->GetCellCenter(plug->GetConnectorX(), plug->GetConnectorY());
            EXPECT_EQ(plug->GetPositionAbsolute().x, centre.x);
            EXPECT_EQ(plug->GetPositionAbsolute().y, centre.y);
            EXPECT_EQ(plug->GetLink(), link);
            EXPECT_FALSE(plug->IsNoInput());
            EXPECT_EQ(plug->GetPlugColor().a, 1.0f);
        }
        EXPECT_EQ(a->GetLinedConnector(), b);
        // The rope: named "Cord" beside the plugs, shaped from the board and locked.
        const auto cord = link->GetCord();
        ASSERT_TRUE(cord);
        EXPECT_EQ(cord->GetName().rfind("Cord", 0), 0u);
        EXPECT_EQ(cord->GetParent()->GetName(), "CONNECTORS_ROOT");
        EXPECT_EQ(cord->GetHeight(), 20.0f);
        ASSERT_TRUE(cord->GetCord());
        EXPECT_EQ(cord->GetCord()->GetParticleCount(), 20);
        EXPECT_EQ(cord->GetCord()->GetIterations(), 3);
        EXPECT_EQ(cord->GetCord()->GetLevels(), 3);
        // The raw pointer serves only to compare identity: a rebuilt rope would be another object
        // at another address.
        const CCableCord* built = cord->GetCord().get();
        cord->SetWidth(cord->GetWidth() + 50.0f);
        EXPECT_EQ(cord->GetCord().get(), built) << "locked: a width change rebuilds nothing";
        EXPECT_FALSE(cord->IsAdditiveVisible());
    }
    EXPECT_FALSE(board->GetNeedInit());
    EXPECT_EQ(Count("Red ok") + Count("Green ok") + Count("Blue ok"), 0u) << "nothing correct, nothing fired";

    // A second load only collects the cables again.
    const std::size_t children = board->GetChildren().size();
    // GetNeedInit is already false, so a repeated load must not build a second set of panels,
    // plugs and ropes. The child count would reveal one.
    board->OnLoaded();
    EXPECT_EQ(board->GetChildren().size(), children);
    EXPECT_EQ(board->GetLinks().size(), 3u);
    EXPECT_EQ(board->GetSymbolPanels().size(), 9u);
}

TEST_F(GridCablesTest, TheFirstEntrySettlesOneRopeForEachColumnOnceAndNoMore) {
    // Three rows of two columns: three cables, of which the first two ropes are settled.
    const auto board = MakeBoard(3, 2, kThree);
    ASSERT_EQ(board->GetLinks().size(), 3u);
    // Copies the rope points by value, so a snapshot stays as it was when the ropes move later. A
    // cable without a rope gives an empty list.
    const auto particles = [&] {
        std::vector<std::vector<vec2>> ropes;
        for (const auto& link : board->GetLinks()) {
            std::vector<vec2> points;
            const auto cord = link && link->GetCord() ? link->GetCord()->GetCord() : nullptr;
            if (cord)
                for (const auto& particle : cord->GetParticles())
                    points.push_back(particle.position);
            ropes.push_back(points);
        }
        return ropes;
    };
    // Two ropes differ if they have different point counts or if one point is off by more than
    // 0.001 on either axis. The tolerance keeps rounding from counting as movement.
    const auto moved = [](const std::vector<vec2>& a, const std::vector<vec2>& b) {
        if (a.size() != b.size())
            return true;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (std::fabs(a[i].x - b[i].x) > 1e-3f || std::fabs(a[i].y - b[i].y) > 1e-3f)
                return true;
        return false;
    };
    const auto before = particles();
    // Two empty ropes would compare as unmoved, and the checks below would prove nothing, so each
    // rope must have points first.
    for (const auto& rope : before)
        ASSERT_FALSE(rope.empty());
    // The load only leaves the settling pending, and the first OnEnter does it and clears the
    // flag. That is why the snapshot is taken between the two.
    ASSERT_TRUE(board->IsSettlePending());
    board->OnEnter();
    EXPECT_FALSE(board->IsSettlePending());
    const auto settled = particles();
    EXPECT_TRUE(moved(before[0], settled[0])) << "the first column's rope hung down";
    EXPECT_TRUE(moved(before[1], settled[1]));
    EXPECT_FALSE(moved(before[2], settled[2])) << "two columns settle two ropes";
    // The flag is already cleared, so entering again must leave even the third, unsettled rope
    // where it is.
    board->OnEnter();
    const auto again = particles();
    for (std::size_t i = 0; i < again.size(); ++i)
        EXPECT_FALSE(moved(settled[i], again[i])) << "a later entry settles nothing: " << i;
}

TEST_F(GridCablesTest, InitiallyConnectedCablesStartLockedAndCorrectAndMissingOnesAppearAtActivation) {
    const std::vector<SCableSpec> cables{{"Red", 0, 1, true}, {"Green", 2, 3}, {"Blue", 4, 5}};
    const auto board = MakeBoard(3, 3, cables, 11, nullptr, [](CCablesMinigame& b) {
        const auto self = Self(b);
        Text(self, "Lock Correct", "true");
        Text(self, "Missing Cables Count", "2");
        // Eight names for nine cells: a list of the wrong length can't be shuffled along with the
        // textures and keeps its order, so "d0.png" stays first.
        Text(self, "Displayed Symbols", Textures(8, "d"));
    });
    EXPECT_EQ(board->GetDisplayedSymbols()[0], "d0.png") << "one short: left as it is";
    const auto& links = board->GetLinks();
    const auto red = links[0];
    EXPECT_TRUE(red->IsLinkOk());
    EXPECT_EQ(Count("Red ok"), 1u) << "the set-up's check fires the correct cable";
    for (const auto& plug : {red->GetConnectorA(), red->GetConnectorB()}) {
        // Red was correct when the set-up checked it, and with "Lock Correct" on, its plugs are
        // locked before the board is active.
        EXPECT_TRUE(plug->IsAtCorrectPlace());
        EXPECT_TRUE(plug->IsLocked());
    }
    EXPECT_TRUE(red->GetCord()->IsAdditiveVisible()) << "correct from the start: lit";
    // The upper symbols show the board's images under the plugs.
    const auto panel = board->GetUpperSymbols()[0].Lock();
    // The texture order is indexed by column + 3 * row. If Red's plug A stands in column 2, row 1,
    // the panel must show entry 5.
    EXPECT_EQ(panel->GetTextureName(),
              board->GetTexturesOrder()[static_cast<std::size_t>(red->GetConnectorA()->GetConnectorX() +
                                                                 3 * red->GetConnectorA()->GetConnectorY())]);
    EXPECT_TRUE(panel->IsVisibleLocal());
    // Cable 1 is hidden, cable 0 (initially connected) is not; activation shows both.
    EXPECT_TRUE(red->GetConnectorA()->IsVisible());
    // A count of 2 covers cables 0 and 1, but Red is exempt because it starts connected. Only
    // Green is hidden, and Blue at index 2 lies past the count.
    EXPECT_FALSE(links[1]->GetConnectorA()->IsVisible());
    EXPECT_FALSE(links[1]->GetCord()->IsVisible());
    EXPECT_TRUE(links[2]->GetConnectorA()->IsVisible());
    EXPECT_EQ(Cell(links[1]->GetConnectorA()).first >= 0, true) << "hidden plugs keep their cells";
    board->Activate();
    EXPECT_TRUE(links[1]->GetConnectorA()->IsVisible());
    EXPECT_TRUE(links[1]->GetCord()->IsVisible());
}

TEST_F(GridCablesTest, AFourByFourBoardBuildsEightCablesOfNineAndOnlySolveFinishesIt) {
    std::vector<SCableSpec> cables;
    static const char* names[] = {"C0", "C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8"};
    // The symbols wrap at 16, so the ninth cable asks for 16 % 16 = 0 and 17 % 16 = 1, the same
    // two as the first.
    for (int i = 0; i < 9; ++i)
        cables.push_back({names[i], (2 * i) % 16, (2 * i + 1) % 16});
    const auto board = MakeBoard(4, 4, cables);
    // Eight cables with two plugs each fill all sixteen cells. The ninth cable stays in the list
    // but gets neither plugs nor a rope.
    EXPECT_EQ(Plugs(*board).size(), 16u);
    EXPECT_FALSE(board->GetLinks()[8]->GetConnectorA());
    EXPECT_FALSE(board->GetLinks()[8]->GetCord());
    EXPECT_EQ(board->GetUpperSymbols().size(), 8u);
    board->Activate();
    // Cleared after the activation, so the counts below belong to Solve alone.
    log.clear();
    board->Solve();
    EXPECT_TRUE(board->IsFinished());
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(Count(std::string(names[i]) + " ok"), 1u) << names[i];
    EXPECT_EQ(Count("C8 ok"), 0u);
    // Solving places the plugs without acting as a player: each cable still reports that it is
    // correct, but no pick or drop is reported.
    EXPECT_EQ(Count("OnCablePick") + Count("OnCableDrop"), 0u);
    EXPECT_EQ(Count("OnFinished"), 1u);
    for (const auto& plug : Plugs(*board)) {
        EXPECT_TRUE(plug->IsAtCorrectPlace());
        EXPECT_FALSE(plug->IsLocked()) << "auto-solve locks nothing";
    }
}

TEST_F(GridCablesTest, TheGridOperationsKeepOnePlugACellAndDropsTruncateTowardZero) {
    const auto board = MakeBoard(3, 3, kThree);
    board->Activate();
    const auto red = board->GetLinks()[0];
    const auto p = red->GetConnectorA();
    // Kept as plain numbers, because the moves below change the plug's own cell while the checks
    // still need the old one.
    const auto [px, py] = Cell(p);
    // Off centre, its own cell re-centres it.
    p->SetPositionAbsolute({1.0f, 2.0f});
    // Placing a plug on the cell it already holds counts as a success and isn't refused as taken.
    EXPECT_TRUE(board->PlaceConnectorAt(px, py, p));
    EXPECT_EQ(p->GetPositionAbsolute().x, board->GetCellCenter(px, py).x);
    EXPECT_EQ(p->GetPositionAbsolute().y, board->GetCellCenter(px, py).y);
    // A taken cell refuses a place and gives up its occupant to a move.
    const auto q = board->GetLinks()[1]->GetConnectorA();
    const auto [qx, qy] = Cell(q);
    EXPECT_FALSE(board->PlaceConnectorAt(qx, qy, p));
    // The move hands back the plug it pushed out, which from then on is in no cell. The caller has
    // to find a place for it, as is done a few lines below.
    EXPECT_EQ(board->MoveConnectorTo(qx, qy, p), q);
    EXPECT_EQ(Cell(q), std::make_pair(-1, -1));
    EXPECT_EQ(Cell(p), std::make_pair(qx, qy));
    // A successful move also makes the new cell the plug's home, the place a failed drop returns
    // it to.
    EXPECT_EQ(p->GetHomeX(), qx);
    EXPECT_FALSE(board->GetConnectorAt(px, py)) << "the old entry is cleared";
    // A null result has two meanings: the target was free, so there was nobody to push out, or the
    // move was refused. Either way nothing has moved.
    EXPECT_FALSE(board->MoveConnectorTo(px, py, q)) << "a free cell is no move";
    EXPECT_TRUE(board->PlaceConnectorAt(px, py, q));
    // Outside the grid, and past a matrix of the wrong length, every operation fails.
    for (const auto& cell : {std::make_pair(-1, 0), std::make_pair(3, 0), std::make_pair(0, 3), std::make_pair(0, -1)}) {
        EXPECT_FALSE(board->PlaceConnectorAt(cell.first, cell.second, p));
        EXPECT_FALSE(board->MoveConnectorTo(cell.first, cell.second, p));
    }
    // An empty matrix no longer matches the nine cells, so lookups must give null instead of
    // reading past its end. This comes last because the grid can't be used afterwards.
    Text(board, "Connected Matrix", "");
    EXPECT_FALSE(board->PlaceConnectorAt(0, 0, p));
    EXPECT_FALSE(board->GetConnectorAt(0, 0));
}

TEST_F(GridCablesTest, LockCorrectProtectsAPlugOnItsCellAndDropsNearTheEdgeLandInColumnZeroOrGoHome) {
    const auto board = MakeBoard(3, 3, kThree, 7, nullptr,
                                 [](CCablesMinigame& b) { Text(Self(b), "Lock Correct", "true"); });
    board->Activate();
    const auto red = board->GetLinks()[0];
    const auto green = board->GetLinks()[1];
    const auto guard = red->GetConnectorA();
    Put(*board, guard, red->GetStartX(), red->GetStartY());
    ASSERT_TRUE(guard->IsAtCorrectPlace());
    const auto intruder = green->GetConnectorA();
    // Read after the guard was placed, since Put may have parked this very plug on another cell.
    const auto before = Cell(intruder);
    // With "Lock Correct" on, a plug standing on its right cell can't be pushed out, so the move
    // fails and both plugs stay where they were.
    EXPECT_FALSE(board->MoveConnectorTo(red->GetStartX(), red->GetStartY(), intruder));
    EXPECT_EQ(Cell(guard), std::make_pair(red->GetStartX(), red->GetStartY()));
    EXPECT_EQ(Cell(intruder), before);
    // A drop there sends the intruder home.
    intruder->SetPositionAbsolute(board->GetCellCenter(red->GetStartX(), red->GetStartY()));
    EXPECT_FALSE(board->DropConnector(intruder, true));
    EXPECT_EQ(Cell(intruder), before);

    // Row 1: a quarter cell left of the board is column 0; one and a half cells left is home.
    const auto mover = green->GetConnectorB();
    // Row 1 of column 0 must be free or held by the mover itself, otherwise the drop would test a
    // swap. Cell number 3 is that same cell and so is not a place to park.
    if (const auto occupant = board->GetConnectorAt(0, 1); occupant && occupant != mover)
        for (int k = 0; k < 9; ++k)
            if (!board->GetConnectorAt(k % 3, k / 3) && k != 3) {
                Put(*board, occupant, k % 3, k / 3);
                break;
            }
    ASSERT_FALSE(board->GetConnectorAt(0, 1) && board->GetConnectorAt(0, 1) != mover);
    // With cells of 100, x = -25 is -0.25 of a cell and becomes column 0 when cut toward zero.
    // Rounding down would give -1 and send the plug home. The y of 150 gives row 1.
    mover->SetPositionAbsolute({-25.0f, 150.0f});
    board->DropConnector(mover, true);
    EXPECT_EQ(Cell(mover), std::make_pair(0, 1));
    // Here -150 is -1.5 cells and becomes -1, which is outside the grid. The plug goes back to the
    // cell of its last successful drop, not to the one it had at the start.
    mover->SetPositionAbsolute({-150.0f, 150.0f});
    board->DropConnector(mover, true);
    EXPECT_EQ(Cell(mover), std::make_pair(0, 1)) << "home is where it last landed";
    EXPECT_EQ(mover->GetPositionAbsolute().x, 50.0f);
}

TEST_F(GridCablesTest, DropsOnFreeAndTakenCellsSwapAndReportEachPlugsDrop) {
    const auto board = MakeBoard(3, 3, kThree);
    board->Activate();
    const auto p = board->GetLinks()[0]->GetConnectorA();
    const auto q = board->GetLinks()[1]->GetConnectorA();
    int freeCell = -1;
    // The loop stops at the first free cell. One must exist, as six plugs stand on nine cells.
    for (int k = 0; k < 9 && freeCell < 0; ++k)
        if (!board->GetConnectorAt(k % 3, k / 3))
            freeCell = k;
    ASSERT_GE(freeCell, 0);
    // Onto a free cell: one pick, one drop.
    log.clear();
    DragTo(p, board->GetCellCenter(freeCell % 3, freeCell / 3));
    EXPECT_EQ(Cell(p), std::make_pair(freeCell % 3, freeCell / 3));
    EXPECT_EQ(Count("OnCablePick"), 1u);
    EXPECT_EQ(Count("OnCableDrop"), 1u);
    EXPECT_FALSE(p->IsCarried());
    // Onto a taken cell: the two swap, two drops.
    const auto pCell = Cell(p);
    // Both cells are noted before the drag, because the swap exchanges them and the checks compare
    // against the old ones.
    const auto qCell = Cell(q);
    log.clear();
    DragTo(p, board->GetCellCenter(qCell.first, qCell.second));
    EXPECT_EQ(Cell(p), qCell);
    EXPECT_EQ(Cell(q), pCell);
    EXPECT_EQ(board->GetConnectorAt(pCell.first, pCell.second), q);
    // Only one plug was dragged, but the one it displaced has also landed on a new cell, and that
    // counts as a drop of its own.
    EXPECT_EQ(Count("OnCableDrop"), 2u);

    // A touch grab swaps at once; a mouse grab hands the other plug on.
    log.clear();
    // The plug q now stands on the target cell. With touch the two change places at once, but
    // unlike after a drag only one drop is reported.
    GrabTo(p, board->GetCellCenter(pCell.first, pCell.second), 3);
    EXPECT_EQ(Cell(p), pCell);
    EXPECT_EQ(Cell(q), qCell);
    EXPECT_EQ(Count("OnCableDrop"), 1u);
    EXPECT_TRUE(manager->grabbed.empty());
    // With the mouse the displaced plug isn't put down: it goes to the input manager as the next
    // thing to be carried and stays out of the grid until its own grab ends.
    GrabTo(p, board->GetCellCenter(qCell.first, qCell.second), 0);
    EXPECT_EQ(Cell(p), qCell);
    EXPECT_EQ(Cell(q), std::make_pair(-1, -1)) << "carried on, in no cell";
    ASSERT_EQ(manager->grabbed.size(), 1u);
    EXPECT_EQ(manager->grabbed[0], q);
    // The home is stored as -1 - x, so column 0 becomes -1 and column 2 becomes -3. The result is
    // below zero for each real column, which marks it as a home still to be decoded, and applying
    // the same formula again gives the column back.
    EXPECT_EQ(q->GetHomeX(), -1 - pCell.first) << "the complemented home";
    // Its grab start decodes the home; let go nowhere, it goes to p's former cell.
    SGrabGestureEventInfo info;
    // Filled by hand instead of through GrabTo, because the decoded home has to be checked between
    // the start and the end of the grab.
    info.button = 0;
    info.position = q->GetPositionAbsolute();
    q->GrabStart(info);
    EXPECT_EQ(q->GetHomeX(), pCell.first);
    EXPECT_EQ(q->GetHomeY(), pCell.second);
    // Far outside the 300 x 300 board, so the drop finds no cell and the decoded home decides
    // where q lands.
    info.position = {900.0f, 900.0f};
    q->GrabEnd(info);
    EXPECT_EQ(Cell(q), pCell);

    // A grab ended by the right or middle button is a cancel: back home.
    for (int button : {1, 2}) {
        // The target is the cell q has just taken. A cancel must ignore what lies under the
        // pointer, so p returns to its own cell and is centred there.
        GrabTo(p, board->GetCellCenter(pCell.first, pCell.second), button);
        EXPECT_EQ(Cell(p), qCell) << button;
        EXPECT_EQ(p->GetPositionAbsolute().x, board->GetCellCenter(qCell.first, qCell.second).x) << button;
        EXPECT_FALSE(p->IsCarried());
    }
}

TEST_F(GridCablesTest, LockedPlugsTakeOnlyTapsShowTheLockedCursorAndReportBlockedPicks) {
    const std::vector<SCableSpec> cables{{"Red", 0, 1, true}, {"Green", 2, 3}};
    const auto board = MakeBoard(2, 2, cables, 7, nullptr,
                                 [](CCablesMinigame& b) { Text(Self(b), "Lock Correct", "true"); });
    const auto locked = board->GetLinks()[0]->GetConnectorA();
    const auto free = board->GetLinks()[1]->GetConnectorA();
    ASSERT_TRUE(locked->IsLocked());
    // Gestures: nothing before the board is interactive but a tap, then grab and drag.
    struct Case {
        // The order of the cases counts: the first needs the inactive board, the next case
        // activates it, and it is never switched back.
        bool active;
        bool touch;
        bool allowTouchGrab;
        std::shared_ptr<CCableConnector> plug;
        std::set<std::int32_t> expected;
    };
    const Case cases[] = {
        {false, false, false, free, {kGestureTap}},
        {true, false, false, locked, {kGestureTap}},
        {true, false, false, free, {kGestureGrab, kGestureDrag}},
        {true, true, false, free, {kGestureDrag}},
        {true, true, true, free, {kGestureGrab, kGestureDrag}},
    };
    for (const Case& c : cases) {
        if (c.active && !board->IsActive())
            board->Activate();
        input->touch = c.touch;
        // The setting matters only for touch: with a mouse, grab is offered even while it is off.
        Text(board, "Allow Touch Grab", c.allowTouchGrab ? "true" : "false");
        std::set<std::int32_t> kinds;
        c.plug->GetExpectedGestures(kinds);
        EXPECT_EQ(kinds, c.expected) << c.active << c.touch << c.allowTouchGrab;
    }
    // The last cases left the fake input in touch mode, so it goes back to the mouse before the
    // hover checks.
    input->touch = false;
    std::set<std::int32_t> none;
    Make<CCableConnector>("Loose")->GetExpectedGestures(none);
    EXPECT_TRUE(none.empty()) << "no minigame, no gesture";
    // Fast grab is off until the board's field allows it, and the plug asks the board each time,
    // so the change shows at once.
    EXPECT_TRUE(free->IsFastGrabDisabled());
    Text(board, "Allow Fast Grab", "true");
    EXPECT_FALSE(free->IsFastGrabDisabled());

    // Hover: the hand, the locked cursor, nothing after leaving.
    free->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(8).name, "type 2");
    free->MouseLeave(nullptr);
    // Leaving must remove the entry for layer 8 altogether and not just set another cursor in it.
    EXPECT_EQ(cursor->layers.count(8), 0u);
    locked->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->GetCursor(8).name, "type 34");
    locked->MouseLeave(nullptr);

    // A click on the locked plug reports on its cable, then on the board; a drag start drops the gesture.
    log.clear();
    // Both plugs are clicked, but only the locked one may report. The log is compared as a whole,
    // so an extra line from the free plug would fail.
    locked->MouseClick(0, {});
    free->MouseClick(0, {});
    EXPECT_EQ(log, (GameKitLog{"Red blocked", "OnBlockedPick"}));
    const int resets = manager->cancelRequests;
    const auto cell = Cell(locked);
    SDragGestureEventInfo drag;
    drag.position = locked->GetPositionAbsolute();
    // The locked plug refuses by asking the manager to cancel the gesture. It must not become
    // carried or lose its cell on the way.
    locked->DragStart(drag);
    EXPECT_EQ(manager->cancelRequests, resets + 1);
    EXPECT_FALSE(locked->IsCarried());
    EXPECT_EQ(Cell(locked), cell);
}

TEST_F(GridCablesTest, TakingAPlugHidesItsMarkAndACorrectDropLocksLightsAndClonesTheEffect) {
    // Declared outside the hook and filled inside it, so the effect's siblings can still be
    // examined after the drop.
    std::shared_ptr<CHierarchyObject> holder;
    const auto board = MakeBoard(2, 2, {{"Red", 0, 1}, {"Green", 2, 3}}, 5, nullptr, [&](CCablesMinigame& b) {
        const auto self = Self(b);
        Text(self, "Lock Correct", "true");
        // The template stands between two neighbours so that the clone's exact place can be
        // tested: after the drop the order is "Before", clone, "Spark", "After".
        holder = Make<CHierarchyObject>("Effects");
        Make<CHierarchyObject>("Before", holder);
        const auto fx = Make<CParticleEffect2D>("Spark", holder);
        Make<CHierarchyObject>("After", holder);
        // The board refers to the effect by its GUID, written as text like any other field.
        Text(self, "Correct Connector FX", FormatGuid(fx->GetGuid()));
    });
    board->Activate();
    const auto red = board->GetLinks()[0];
    const auto a = red->GetConnectorA();
    const auto b = red->GetConnectorB();
    // Added after the activation, which works because the plug's field names the widget by GUID
    // when it is set here.
    const auto mark = Make<CWidget>("Mark", a);
    Text(a, "Correct Position Widget", FormatGuid(mark->GetGuid()));
    // A 2 x 2 board has the red cells taken by green or red plugs: move A onto its start cell.
    DragTo(a, board->GetCellCenter(red->GetStartX(), red->GetStartY()));
    EXPECT_TRUE(a->IsAtCorrectPlace());
    EXPECT_TRUE(mark->IsVisibleLocal());
    ASSERT_EQ(holder->GetChildren().size(), 4u);
    EXPECT_EQ(holder->GetChildren()[2]->GetName(), "Spark") << "the clone just before its template";
    const auto clone = DynamicCast<CParticleEffect2D>(holder->GetChildren()[1]->GetSelf());
    ASSERT_TRUE(clone);
    EXPECT_EQ(clone->GetPositionAbsolute().x, a->GetPositionAbsolute().x);
    EXPECT_EQ(clone->GetPositionAbsolute().y, a->GetPositionAbsolute().y);
    // The clone is marked to delete itself, since nobody else keeps track of it. Without the flag
    // each correct drop would leave one more child in the group.
    EXPECT_TRUE((clone->GetObjectFlags() & CParticleEffect2D::kAutoDelete) != 0);
    EXPECT_TRUE(clone->IsPlaying());
    // Taking it hides the mark even on its cell.
    SDragGestureEventInfo drag;
    drag.position = a->GetPositionAbsolute();
    // Red is not complete yet, so plug A is correct but not locked and can still be taken.
    a->DragStart(drag);
    EXPECT_FALSE(mark->IsVisibleLocal());
    EXPECT_TRUE(a->IsCarried());
    // The plug's cell is still the right one, so the check has to look at whether it is being
    // carried and not only at its position.
    EXPECT_FALSE(red->CheckLink()) << "a carried plug never counts";
    a->DragCancel(drag);
    EXPECT_TRUE(mark->IsVisibleLocal());
    // B onto the end cell completes the cable: both locked, the rope lit.
    if (!b->IsAtCorrectPlace())
        DragTo(b, board->GetCellCenter(red->GetEndX(), red->GetEndY()));
    // With four plugs on four cells, setting Red right can leave Green right as well and end the
    // game. The checks below are for a board still in play.
    if (board->IsFinished())
        return;
    EXPECT_TRUE(red->IsLinkOk());
    EXPECT_TRUE(a->IsLocked());
    EXPECT_TRUE(b->IsLocked());
    EXPECT_TRUE(red->GetCord()->IsAdditiveVisible());
}

TEST_F(GridCablesTest, WinsResetsFinishesEditsAndTheLegacyFieldFollowTheirRules) {
    const auto board = MakeBoard(3, 3, kThree);
    // Not interactive: Solve does nothing.
    board->Solve();
    EXPECT_FALSE(board->IsFinished());
    board->Activate();
    // Records the cells in a fixed plug order, so two snapshots can be compared directly.
    const auto snapshot = [&] {
        std::vector<std::pair<int, int>> cells;
        for (const auto& plug : Plugs(*board))
            cells.push_back(Cell(plug));
        return cells;
    };
    const auto before = snapshot();
    board->Reset();
    EXPECT_EQ(snapshot(), before);
    // No cable has index 99, so none is left out and all three end up on their cells.
    PlaceAllButLast(*board, 99);
    log.clear();
    const int resets = manager->cancelRequests;
    // Placing the plugs directly doesn't finish the game. The log was cleared after the placing,
    // so the single "OnFinished" comes from this check.
    board->CheckWin();
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1u);
    EXPECT_EQ(manager->cancelRequests, resets + 1) << "the interactive finish drops the gesture";
    // A second finish must not drop a gesture again, since by now it could belong to something
    // other than this board.
    board->Finish();
    EXPECT_EQ(manager->cancelRequests, resets + 1) << "finished: no longer interactive";

    // An empty list finishes at once.
    const auto empty = MakeBoard(2, 2, {});
    empty->Activate();
    // With no cable there is none that could be wrong, so the check succeeds at once.
    empty->CheckWin();
    EXPECT_TRUE(empty->IsFinished());

    // Edits clamp; the legacy field sets one missing cable whatever its value.
    const auto edited = Make<CCablesMinigame>("Edited");
    // The rope's "Width" is its own group's: the widget's "Width" stays the board's.
    Text(edited, "Width", "300");
    EXPECT_EQ(edited->GetWidth(), 300.0f);
    ASSERT_TRUE(edited->FindProperty("Width", "Coords Params"));
    EXPECT_EQ(edited->FindProperty("Width", "Coords Params")->GetText(), "600");
    // Counts are held between 2 and 20 and image sizes between 10 and 1024. The four values here
    // each lie beyond one end: 25 becomes 20, 1 becomes 2, 4 becomes 10 and 5000 becomes 1024.
    Text(edited, "Vertical Count", "25");
    Text(edited, "Horizontal Count", "1");
    Text(edited, "Images Width", "4");
    Text(edited, "Images Height", "5000");
    EXPECT_EQ(edited->GetColumns(), 20);
    EXPECT_EQ(edited->GetRows(), 2);
    EXPECT_EQ(edited->FindProperty("Images Width", "")->GetText(), "10");
    EXPECT_EQ(edited->FindProperty("Images Height", "")->GetText(), "1024");
    // The result tells whether the name was known. The value is ignored, so even "false" gives a
    // count of 1, while the similar name below is refused.
    EXPECT_TRUE(edited->ApplyUnknownProperty("Hide First Cable", "", "false"));
    EXPECT_EQ(edited->GetMissingCablesCount(), 1);
    EXPECT_FALSE(edited->ApplyUnknownProperty("Hide Last Cable", "", "true"));

    // The action does nothing, succeeds, and is no progress.
    const auto action = Make<CInsertCableAction>("Insert");
    EXPECT_TRUE(action->Execute());
    EXPECT_FALSE(action->IsGameProgress());
    EXPECT_TRUE(action->FindProperty("Miniagme", ""));
}

// Found by the boundary runs over the puzzle scenes (tests/data/fuzz/puzzle_boundary): a stored
// "Horizontal Count" of -2147483648 overflowed the cell count the load sizes its table by. The
// load binds both counts as an edit does.
TEST_F(GridCablesTest, StoredGridCountsAreBoundAtLoadAsAnEditBindsThem) {
    // A stored text and the value that both the rows and the columns must have after the load.
    struct Case {
        const char* stored;
        std::int32_t bound;
    };
    // The ends of the 32-bit range, a count whose square doesn't fit in 32 bits, and a small
    // negative one: values below the range become 2, those above it 20.
    for (const Case& c : {Case{"-2147483648", 2}, Case{"2147483647", 20}, Case{"1000000000", 20}, Case{"-1", 2}}) {
        SCOPED_TRACE(c.stored);
        // The 3 x 3 passed here is only a start. The hook overwrites both counts after MakeBoard
        // has set them and before the load reads them.
        const auto board = MakeBoard(3, 3, {}, 7, nullptr, [&](CCablesMinigame& loaded) {
            // As a scene file or a save holds them: written without an edit's notification.
            for (const char* field : {"Horizontal Count", "Vertical Count"})
                ASSERT_TRUE(loaded.GetClassTypeInfo()->FindField(field)->SetFromString(
                    static_cast<CRttiClass*>(&loaded), c.stored, 0));
        });
        EXPECT_EQ(board->GetRows(), c.bound);
        EXPECT_EQ(board->GetColumns(), c.bound);
        // The board is removed so that the next case starts without it in the hierarchy.
        hierarchy->DeleteObject(board);
    }
}

TEST_F(GridCablesTest, TheRopeRunsFromPlugAToPlugBAndCheckLinkFiresOnlyOnAChange) {
    const auto board = MakeBoard(3, 3, kThree);
    board->Activate();
    const auto red = board->GetLinks()[0];
    const auto a = red->GetConnectorA();
    const auto b = red->GetConnectorB();
    const auto cord = red->GetCord();
    struct Case {
        // Where plug B is put while plug A stays at (50, 50), and the angle the rope must then
        // have.
        vec2 bAt;
        float rotation;
    };
    const float pi = 3.14159265f;
    // B lies 200 units to the right, below and to the left of A. The width is 200 each time, and
    // since y grows downward the angles are 0, a quarter turn and a half turn.
    for (const Case& c : {Case{{250.0f, 50.0f}, 0.0f}, Case{{50.0f, 250.0f}, pi / 2.0f}, Case{{-150.0f, 50.0f}, pi}}) {
        a->SetPositionAbsolute({50.0f, 50.0f});
        b->SetPositionAbsolute(c.bAt);
        // Called by hand, because no frame runs here to bring the rope up to date after the plugs
        // were moved.
        red->UpdateCord();
        EXPECT_NEAR(cord->GetRotation(), c.rotation, 1e-5f);
        EXPECT_NEAR(cord->GetWidth(), std::hypot(c.bAt.x - 50.0f, c.bAt.y - 50.0f), 1e-3f);
        // The pivot is half-way down the rope's height, so the rope turns about its middle line
        // and not about its upper edge.
        EXPECT_EQ(cord->GetPivot().y, cord->GetHeight() * 0.5f);
        // The right end of that middle line, taken through the rope's rotation into world space,
        // has to meet plug B. This would catch a wrong sign in the angle that the width alone
        // can't show.
        const vec2 end = cord->LocalToWorld({cord->GetWidth(), cord->GetHeight() * 0.5f}, true);
        EXPECT_NEAR(end.x, c.bAt.x, 1e-3f);
        EXPECT_NEAR(end.y, c.bAt.y, 1e-3f);
    }
    // Wrong at first: nothing; correct: "ok" once; wrong again: "wrong" once.
    board->PlaceConnectorAt(a->GetConnectorX(), a->GetConnectorY(), a);
    board->PlaceConnectorAt(b->GetConnectorX(), b->GetConnectorY(), b);
    log.clear();
    // The cable was not correct before either, so there is no change to report and the log stays
    // empty.
    EXPECT_FALSE(red->CheckLink());
    EXPECT_TRUE(log.empty());
    Put(*board, a, red->GetStartX(), red->GetStartY());
    Put(*board, b, red->GetEndX(), red->GetEndY());
    EXPECT_TRUE(red->CheckLink());
    // The second call gives the same answer but must add no line, which is why the count below is
    // still 1.
    EXPECT_TRUE(red->CheckLink());
    EXPECT_EQ(Count("Red ok"), 1u);
    // Looks for a cell that belongs to neither end of Red, so that plug B is certain to be wrong
    // there. If another plug holds it, Put parks that one first.
    for (int k = 0; k < 9; ++k)
        if ((k % 3 != red->GetStartX() || k / 3 != red->GetStartY()) && (k % 3 != red->GetEndX() || k / 3 != red->GetEndY())) {
            Put(*board, b, k % 3, k / 3);
            break;
        }
    EXPECT_FALSE(red->CheckLink());
    EXPECT_EQ(Count("Red wrong"), 1u);
    // Hidden, the plugs stay in their cells.
    const auto cells = std::make_pair(Cell(a), Cell(b));
    // Hiding affects only what is drawn. If the plugs gave up their cells, others could be placed
    // there while the cable is out of sight.
    red->SetCableVisible(false);
    EXPECT_FALSE(a->IsVisible());
    EXPECT_FALSE(cord->IsVisible());
    EXPECT_EQ(std::make_pair(Cell(a), Cell(b)), cells);
    EXPECT_EQ(board->GetConnectorAt(cells.first.first, cells.first.second), a);
}

// Two cables on a 2 x 2 board, solved by drags: in a plain frame, and inside a parent scaled
// by 1.5 and moved by (100, 50), where every cell and rope is still worked out in one frame.
class GridCablesFrameTest : public GridCablesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GridCablesFrameTest, AScriptedPlayOfTwoCablesEndsInOnFinished) {
    std::shared_ptr<CWidget> frame;
    // Without a frame the board is made with no parent. With one, screen and board units differ,
    // so a mix-up of the two would put plugs in the wrong cells.
    if (GetParam()) {
        frame = Make<CWidget>("Frame");
        frame->SetPosition({100.0f, 50.0f});
        frame->SetScale({1.5f, 1.5f});
    }
    const auto board = MakeBoard(2, 2, {{"Red", 0, 1}, {"Green", 2, 3}}, 3, frame);
    board->Activate();
    for (const auto& plug : Plugs(*board)) {
        const vec2 centre = board->GetCellCenter(plug->GetConnectorX(), plug->GetConnectorY());
        EXPECT_NEAR(plug->GetPositionAbsolute().x, centre.x, 1e-3f);
        // The plug's world position is taken back into the board's own space, where the cells are
        // 150 wide: column 1 must be at 150 + 75 = 225, whatever the frame's scale.
        const vec2 local = board->WorldToLocal(plug->GetPositionAbsolute(), true);
        EXPECT_NEAR(local.x, plug->GetConnectorX() * 150.0f + 75.0f, 1e-3f);
        EXPECT_NEAR(local.y, plug->GetConnectorY() * 150.0f + 75.0f, 1e-3f);
    }
    // The play reads the board again before each step, because a drop can swap another plug into
    // its right place or finish the game.
    for (const auto& link : board->GetLinks()) {
        if (board->IsFinished())
            break;
        if (link->GetConnectorA()->IsAtCorrectPlace() && link->GetConnectorB()->IsAtCorrectPlace())
            continue;
        for (const auto& plug : {link->GetConnectorA(), link->GetConnectorB()}) {
            if (board->IsFinished())
                break;
            const auto other = plug == link->GetConnectorA() ? link->GetConnectorB() : link->GetConnectorA();
            // Either plug may stand on either end of the cable. If the other one already holds the
            // start cell, this one is sent to the end cell, so the two never compete for one
            // place.
            const bool otherOnStart = other->GetConnectorX() == link->GetStartX() && other->GetConnectorY() == link->GetStartY();
            const int x = otherOnStart ? link->GetEndX() : link->GetStartX();
            const int y = otherOnStart ? link->GetEndY() : link->GetStartY();
            // A plug that is already right is left alone, unless both plugs claim the same cell.
            if (!plug->IsAtCorrectPlace() || (plug->GetConnectorX() == other->GetConnectorX() && plug->GetConnectorY() == other->GetConnectorY()))
                DragTo(plug, board->GetCellCenter(x, y));
        }
    }
    EXPECT_TRUE(board->IsFinished());
    EXPECT_EQ(Count("OnFinished"), 1u);
    // Every rope ends on its plug B.
    RunFrames(1);
    // The ropes are measured only after a frame has run, so they have followed the last drop. The
    // tolerance is wider here, as the scaled frame adds rounding.
    for (const auto& link : board->GetLinks()) {
        const auto cord = link->GetCord();
        const vec2 end = cord->LocalToWorld({cord->GetWidth(), cord->GetHeight() * 0.5f}, true);
        EXPECT_NEAR(end.x, link->GetConnectorB()->GetPositionAbsolute().x, 1e-2f);
        EXPECT_NEAR(end.y, link->GetConnectorB()->GetPositionAbsolute().y, 1e-2f);
    }
}

// Runs the play once for each value and names the runs "Plain" and "Scaled" in the test output.
INSTANTIATE_TEST_SUITE_P(Frames, GridCablesFrameTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Scaled" : "Plain"; });

// The editor's guide on the recording renderer; nothing is built there.
class GridCablesEditorTest : public GameKit {
protected:
    // An editor hierarchy is what makes the load skip the set-up, so these tests see the board as
    // it is while being edited.
    GridCablesEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CCablesMinigame::StaticClassInfo();
        GameKit::SetUp();
        // The board's Render draws through the core's renderer, so the recording one must be in
        // place before a test calls it.
        core.renderer = renderer;
    }
    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
};

TEST_F(GridCablesEditorTest, TheGuideDrawsRowsPlusOneAndColumnsPlusOneGreenLinesAndARedOutline) {
    const auto board = Make<CCablesMinigame>("Cables");
    board->SetWidth(300.0f);
    board->SetHeight(200.0f);
    board->SetPosition({10.0f, 20.0f});
    Text(board, "Horizontal Count", "2");
    Text(board, "Vertical Count", "3");
    Text(board, "Symbols Textures", Textures(6));
    board->OnLoaded();
    EXPECT_TRUE(board->GetNeedInit()) << "nothing built in the editor";
    EXPECT_TRUE(board->GetSymbolPanels().empty());
    // Drops what was recorded before, so the indices below count from the first line of this one
    // Render.
    renderer->debugLines.clear();
    board->Render();
    // Two rows need 3 horizontal lines, three columns need 4 vertical ones, and the outline adds
    // 4. They come in that order: 0 to 2, 3 to 6 and 7 to 10.
    ASSERT_EQ(renderer->debugLines.size(), 3u + 4u + 4u);
    for (std::size_t i = 0; i < 7; ++i)
        EXPECT_EQ(renderer->debugLines[i].colour.g, 1.0f) << i;
    // The second horizontal line: y = 20 + 100; the last vertical: x = 10 + 300.
    EXPECT_EQ(renderer->debugLines[1].from.y, 120.0f);
    EXPECT_EQ(renderer->debugLines[1].to.x, 310.0f);
    EXPECT_EQ(renderer->debugLines[6].from.x, 310.0f);
    // The vertical lines span the board's full height: from its top at 20 down to 20 + 200 = 220.
    EXPECT_EQ(renderer->debugLines[6].to.y, 220.0f);
    for (std::size_t i = 7; i < 11; ++i)
        EXPECT_EQ(renderer->debugLines[i].colour.r, 1.0f) << i;
}

} // namespace
} // namespace Velto::Test
