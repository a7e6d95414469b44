// The maze without the demo: the board text read into cells, the wall images and the cell
// geometry at 400 x 300, the start hook's keys, rebuilds and the reset, and the walk driven
// by direct calls and fixed-time updates. Sounds and events land in the kit's log in order.
#include "minigames/framework/minigame_fixture.h"

#include "core/value_text.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/sound_hook.h"
#include "minigames/maze/maze_board_text.h"
#include "minigames/maze/maze_minigame.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace Velto::Test {

VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

// Removes the cell's arrow twice from inside the hierarchy's update, where deletions wait.
class CMazeRemovalProbe : public CHierarchyObject {
public:
    // The macro below the class supplies the bodies of this and of GetClassTypeInfo, and
    // RegisterMembers adds no fields, so the test sets the probe's plain members directly.
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    // RunFrames reaches this through the hierarchy's update. Both removals happen in the same
    // update, and stillThere is read between them, while the deletion is pending. Letting go of
    // the cell at the end makes the probe act once, however many frames follow.
    void Update(float seconds) override {
        if (maze && cell) {
            maze->RemoveArrow(*cell, true);
            stillThere = !hierarchyObjectGone.expired();
            maze->RemoveArrow(*cell, true);
            cell.reset();
        }
        CHierarchyObject::Update(seconds);
    }
    std::shared_ptr<CMazeMinigame> maze;
    std::shared_ptr<CMazeBlock> cell;
    // Weak on purpose: a shared pointer here would keep the arrow alive, and the test could not
    // see it expire after the update.
    std::weak_ptr<CWidget> hierarchyObjectGone;
    bool stillThere = false;
};

VELTO_RTTI_CLASS(CMazeRemovalProbe, CHierarchyObject, "CMazeRemovalProbe", 0);

namespace {

// A quarter turn in radians, the step in which arrows rotate.
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

// One character a cell: '#' wall, 'k' key, 'f' finish, 'c' the start, '.' empty; rows
// joined by '|'.
std::string Picture(const SMazeBoardText& board) {
    // The start is compared first, so it shows as 'c' whatever flags its cell carries. A board
    // without a start has a null start pointer, which equals no cell, and then no 'c' appears.
    std::string text;
    for (const auto& row : board.rows) {
        if (!text.empty())
            text += '|';
        for (const auto& cell : row)
            text += cell == board.start ? 'c' : cell->isWall ? '#' : cell->hasKey ? 'k' : cell->isFinish ? 'f' : '.';
    }
    return text;
}

// Points are compared as text with two decimals, so tiny float differences don't fail a test and a
// failure prints readable coordinates: {137.5, 87.5} becomes "137.50,87.50".
std::string P(const vec2& v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f,%.2f", v.x, v.y);
    return text;
}

// Writes a field through its registered property, as text. The ASSERT macros return from this
// helper and not from the test that called it, so after a failure here the test runs on with the
// field unset.
void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
    const auto property = object->FindProperty(field, "");
    ASSERT_TRUE(property) << field;
    ASSERT_TRUE(property->SetText(text)) << field;
}

// The text form of a reference field: an object is named by its GUID.
std::string Ref(const std::shared_ptr<CHierarchyObject>& object) { return FormatGuid(object->GetGuid()); }

// Stands in for the sound system as long as it lives. The hook keeps this object's address, which
// is why copies are forbidden and the destructor clears the hook.
class KitSounds final : public ISoundHook {
public:
    KitSounds() { SetSoundHook(this); }
    ~KitSounds() override { SetSoundHook(nullptr); }
    KitSounds(const KitSounds&) = delete;
    KitSounds& operator=(const KitSounds&) = delete;
    // The line goes to the same log as the events, so tests can check the order of sounds and
    // events together. The empty weak pointer tells the caller that there is no playing instance
    // to control.
    std::weak_ptr<ISoundInstance> PlaySound(const std::string& name) override {
        KitLine("sound " + name);
        return {};
    }
};

TEST(MazeBoardTextTest, TheTextReadsIntoEvenPaddedRowsWithBorders) {
    struct Case {
        const char* text;
        const char* picture;
    };
    // Each text is paired with the padded board in Picture's form. Taking "xxx\\nxcx\\nxfx": width
    // 3 becomes 4, and three rows plus two borders make 5, rounded up to 6. The mixed cases also
    // show that 'x' and '1' are walls, that '.', '0' and a space are empty cells, and that letters
    // count in either case.
    const std::vector<Case> cases{
        // Width 1 rounded up, a border row above and below, one more for an even count.
        {"", "..|..|..|.."},
        {"xxx\\nxcx\\nxfx", "....|###.|#c#.|#f#.|....|...."},
        // The last row counts for the width.
        {"xxx\\nxxx\\nxxxxx", "......|###...|###...|#####.|......|......"},
        // A backslash before anything but "n" is skipped, the next character read.
        {"\\x", "..|#.|..|.."},
        {"CFKX1.0 ", "........|cfk##...|........|........"},
        {"cfkx1.0 ", "........|cfk##...|........|........"},
        // Of two starts the later one.
        {"c.c", "....|..c.|....|...."},
        // Line feeds, tabs and other letters make nothing; empty rows stay rows.
        {"ab\t\r\nz", "..|..|..|.."},
        {"\\n\\nx", "..|..|..|#.|..|.."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const SMazeBoardText board = ReadMazeBoardText(c.text);
        EXPECT_EQ(Picture(board), c.picture);
        // Indices belong to the padded board: row 0 is the border, so the text's first line is row
        // 1. Every cell coordinate in the tests below counts this way.
        for (std::size_t r = 0; r < board.rows.size(); ++r)
            for (std::size_t col = 0; col < board.rows[r].size(); ++col) {
                EXPECT_EQ(board.rows[r][col]->row, static_cast<std::int32_t>(r));
                EXPECT_EQ(board.rows[r][col]->column, static_cast<std::int32_t>(col));
            }
    }
    // Without a 'c' in the text the start stays null.
    EXPECT_FALSE(ReadMazeBoardText("x.f").start);
}

// Each half holds all 256 byte values and a trailing backslash. Doubling the string puts the first
// backslash before a zero byte and the last one at the very end, where no character follows it.
// The result must still be an even, rectangular board, with a start from the 'c' among the bytes.
TEST(MazeBoardTextTest, AnyBytesReadWithoutHarm) {
    std::string bytes;
    for (int b = 0; b < 256; ++b)
        bytes += static_cast<char>(b);
    bytes += "\\";
    const SMazeBoardText board = ReadMazeBoardText(bytes + bytes);
    ASSERT_FALSE(board.rows.empty());
    const std::size_t width = board.rows.front().size();
    EXPECT_EQ(width % 2, 0u);
    EXPECT_EQ(board.rows.size() % 2, 0u);
    for (const auto& row : board.rows)
        EXPECT_EQ(row.size(), width);
    EXPECT_TRUE(board.start);
}

class MazeTest : public MinigameKit {
protected:
    // Builds a maze of 400 x 300 at (100, 50) with separate template objects for key, arrow and
    // effects. The hero is a child of the maze, so its position is in the maze's own coordinates
    // and can be compared with GetCellCenter. The board is left unset, since each test chooses its
    // own and some change other fields first.
    void SetUp() override {
        CMazeMinigame::StaticClassInfo();
        CParticleEffect2D::StaticClassInfo();
        CMazeRemovalProbe::StaticClassInfo();
        MinigameKit::SetUp();
        renderer->logging = true;
        maze = Make<CMazeMinigame>("Maze");
        ASSERT_TRUE(maze);
        maze->SetPosition({100.0f, 50.0f});
        maze->SetWidth(400.0f);
        maze->SetHeight(300.0f);
        key = Make<CWidget>("Key");
        // Keys fade in from nothing.
        key->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
        arrow = Make<CWidget>("Arrow");
        hero = Make<CWidget>("Hero", maze);
        go = Make<CWidget>("GO");
        for (const char* name : {"KeySpawnFx", "KeyFx", "ArrowFx"})
            effects.push_back(Make<CParticleEffect2D>(name));
        Set(maze, "Key Pattern Object", Ref(key));
        Set(maze, "Arrow Pattern Object", Ref(arrow));
        Set(maze, "Character", Ref(hero));
        Set(maze, "GO button", Ref(go));
        Set(maze, "Key spawn particle", Ref(effects[0]));
        Set(maze, "Key collected particle", Ref(effects[1]));
        Set(maze, "Arrow collected particle", Ref(effects[2]));
        // Each field gets its own short name, so a line such as "sound pick" in the log tells
        // exactly which field was played.
        for (const auto& [field, sound] : std::vector<std::pair<const char*, const char*>>{
                 {"Key collected sound", "key"},
                 {"Arrow collected sound", "pick"},
                 {"Arrow placed sound", "placed"},
                 {"Arrow rotated sound", "rotated"},
                 {"Bad move sound", "bad"},
                 {"Key spawn sound", "spawn"}})
            Set(maze, field, sound);
        for (const char* event : {"OnCharacterMoveRight", "OnCharacterMoveDown", "OnCharacterMoveLeft",
                                  "OnCharacterMoveUp", "OnCharacterStop", "OnCharacterStartMove",
                                  "OnCharacterReturn", "OnFinished"})
            LogEvent(maze, event);
    }
    // Fills the texture list with "t0|t1|..." so that a piece's image name reveals the index
    // chosen for it. Reading the property back proves that the list survives the trip through
    // text.
    void Textures(int count) {
        std::string list;
        for (int i = 0; i < count; ++i)
            list += (i ? "|t" : "t") + std::to_string(i);
        const auto property = maze->FindProperty("Texture files", "");
        ASSERT_TRUE(property);
        ASSERT_TRUE(property->SetText(list));
        ASSERT_EQ(maze->FindProperty("Texture files", "")->GetText(), list);
    }
    // The board set before the scene is entered, then the minigame started.
    void Enter(const std::string& board) {
        // Setting the board already builds it, and entering the scene builds it again, each time
        // with spawn sounds for the keys. The log is emptied at the end so that a test sees just
        // what its own actions cause.
        Set(maze, "Board", board);
        maze->OnEnter();
        maze->Activate();
        TakeLog();
    }
    // Only the events and sounds of the log.
    GameKitLog Play() {
        // Taking the log empties it, so each call reports what happened since the last one, and
        // lines of other kinds are lost. The rfind calls with position 0 are prefix tests.
        GameKitLog kept;
        for (const std::string& line : TakeLog())
            if (line.rfind("On", 0) == 0 || line.rfind("sound ", 0) == 0)
                kept.push_back(line);
        return kept;
    }
    // Children of the minigame of that name, or that name with a number (the clones).
    std::vector<std::shared_ptr<CHierarchyObject>> Children(const std::string& name) const {
        // The underscore in the prefix matters: "Key" must match "Key_1" but not "KeySpawnFx" or
        // "KeyFx", which are children of the maze too. The result keeps the order of the child
        // list, and therefore the drawing order.
        std::vector<std::shared_ptr<CHierarchyObject>> found;
        for (CHierarchyObject* child : maze->GetChildren())
            if (child != nullptr && (child->GetName() == name || child->GetName().rfind(name + "_", 0) == 0))
                found.push_back(child->GetSelf());
        return found;
    }
    // A click at the cell's middle, in scene coordinates.
    void Click(int column, int row) {
        // The position and size are those given in SetUp, so this helper fits only while a test
        // leaves them alone. On a board of 8 x 6 cells a cell is 50 x 50, and Click(2, 1) presses
        // at (225, 125): 100 + 2.5 * 50 and 50 + 1.5 * 50.
        const vec2 cell = MazeCellSize(maze->GetBlocks(), 400.0f, 300.0f);
        maze->BoardPressed({100.0f + (static_cast<float>(column) + 0.5f) * cell.x,
                            50.0f + (static_cast<float>(row) + 0.5f) * cell.y});
    }
    // In the maze's own coordinates, unlike Click, which adds the maze's position.
    vec2 Center(int column, int row) const { return maze->GetCellCenter(column, row); }

    // Members are built in this order and destroyed in reverse: the renderer exists before it is
    // installed, and the references to maze, widgets and effects are dropped before the sound hook
    // and the renderer go.
    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    RendererInstallation installed{renderer};
    KitSounds sounds;
    std::shared_ptr<CMazeMinigame> maze;
    std::shared_ptr<CWidget> key, arrow, hero, go;
    // In the order of creation in SetUp: key spawn, key collected, arrow collected.
    std::vector<std::shared_ptr<CParticleEffect2D>> effects;
};

// The board is 4 x 6 after padding, so (3, 5) is the last cell, and 4 and 6 are the first indices
// outside. A cast of -1 gives the largest unsigned value, which must fail the same range check.
TEST_F(MazeTest, GetBlockAnswersOnlyInsideTheBoard) {
    Enter("xxx\\nxcx\\nxfx");
    ASSERT_EQ(maze->GetBlocks().size(), 6u);
    EXPECT_TRUE(maze->GetBlock(3, 5));
    EXPECT_FALSE(maze->GetBlock(static_cast<std::uint32_t>(-1), 0));
    EXPECT_FALSE(maze->GetBlock(0, static_cast<std::uint32_t>(-1)));
    EXPECT_FALSE(maze->GetBlock(4, 0));
    EXPECT_FALSE(maze->GetBlock(0, 6));
    EXPECT_EQ(maze->GetCurrentBlock(), maze->GetBlock(1, 2));
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
}

TEST_F(MazeTest, PiecesTakeTheirTextureByWallPatternRowPairsFromTheTopRightToLeft) {
    Textures(16);
    // An empty board: two pieces without walls.
    Enter("");
    ASSERT_EQ(maze->GetPieces().size(), 2u);
    for (const auto& piece : maze->GetPieces())
        EXPECT_EQ(piece->GetImageName(), "t0");
    // Walls top-left and bottom-right of the group at (0, 2); only bottom-right at (2, 2).
    Set(maze, "Board", "\\nx...\\n.x.x");
    // A piece covers 2 x 2 cells and its walls form the index of its texture. Here the top-left
    // wall counts 8 and the bottom-right one 1, which gives t9; the group at (2, 2) has just the
    // bottom-right wall and takes t1.
    EXPECT_EQ(maze->GetPieceTexture(0, 2), "t9");
    EXPECT_EQ(maze->GetPieceTexture(2, 2), "t1");
    std::vector<std::string> names;
    for (const auto& piece : maze->GetPieces())
        names.push_back(piece->GetImageName());
    // Three row pairs from the top, each from right to left: the middle pair therefore lists
    // column 2 (t1) before column 0 (t9).
    EXPECT_EQ(names, (std::vector<std::string>{"t0", "t0", "t1", "t9", "t0", "t0"}));
    // Too few names: the empty texture.
    Textures(5);
    // With the names t0 to t4, index 9 lies past the end and must give an empty name, while index
    // 1 still finds its texture.
    EXPECT_EQ(maze->GetPieceTexture(0, 2), "");
    EXPECT_EQ(maze->GetPieceTexture(2, 2), "t1");
}

TEST_F(MazeTest, CellsAndPiecesAreLaidOutInTheMinigamesRectangle) {
    Textures(16);
    Enter("........\\n........\\n........");
    ASSERT_EQ(maze->GetBlocks().size(), 6u);
    ASSERT_EQ(maze->GetBlocks()[0].size(), 8u);
    // 400 / 8 and 300 / 6 make cells of 50 x 50, so cell (2, 1) starts at (100, 50) inside the
    // maze; the maze's own position, which happens to have the same numbers, is not added. The
    // centre is three quarters into the cell on both axes: 100 + 37.5 and 50 + 37.5. This is where
    // the hero, keys and arrows stand.
    EXPECT_EQ(P(maze->GetCellPosition(2, 1)), P({100.0f, 50.0f}));
    EXPECT_EQ(P(maze->GetCellCenter(2, 1)), P({137.5f, 87.5f}));
    const auto pieces = maze->GetPieces();
    ASSERT_EQ(pieces.size(), 12u);
    // The top row pair from the right: columns 6, 4, 2, 0.
    LoggingImage* third = Logged(pieces[2]);
    ASSERT_TRUE(third);
    // Column 2 at 50 a cell gives x = 100. A piece is 2.5 cells wide and high, 125, while the
    // pieces start 100 apart, so neighbours overlap by half a cell.
    EXPECT_EQ(third->TakeLog(), (std::vector<std::string>{"SetMatrix 100,0", "SetVisible 1", "SetSize 125x125",
                                                          "SetBlendMode 1", "SetImage t0"}));
    // Each piece must also be among the maze's own graphics objects, not just in the list of
    // pieces.
    for (const auto& piece : pieces) {
        const auto& own = maze->GetGfxObjects();
        EXPECT_NE(std::find(own.begin(), own.end(), std::static_pointer_cast<IGfxObject2D>(
                      std::dynamic_pointer_cast<LoggingImage>(piece))), own.end());
    }
}

// The pieces list must stay empty rather than hold null images, and the rest of the build, cells
// and the hero's place, must go on without them.
TEST_F(MazeTest, ARendererThatMakesNoImagesLeavesTheBoardWithoutPieces) {
    auto none = std::make_shared<StubGfxRenderer>();
    SetGfxRenderer(none);
    Enter("xxx\\nxcx\\nxfx");
    EXPECT_EQ(maze->GetBlocks().size(), 6u);
    EXPECT_TRUE(maze->GetPieces().empty());
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
}

TEST_F(MazeTest, EveryBuildFadesInEveryKeyWithItsEffectAndSound) {
    // The first build: the board set in the project.
    Set(maze, "Board", "xxxxxx\\nxck.kf\\nxxxxxx");
    EXPECT_EQ(maze->CountKeys(), 2);
    const auto check = [&] {
        const auto keys = Children("Key");
        ASSERT_EQ(keys.size(), 2u);
        // The key further right comes first in the child list although its cell comes later in the
        // row, so keys[0] belongs to (4, 2) and keys[1] to (2, 2).
        EXPECT_EQ(maze->GetBlock(2, 2)->keyObject.lock(), keys[1]);
        EXPECT_EQ(maze->GetBlock(4, 2)->keyObject.lock(), keys[0]);
        EXPECT_EQ(P(DynamicCast<CWidget>(keys[0])->GetPosition()), P(Center(4, 2)));
        EXPECT_EQ(P(DynamicCast<CWidget>(keys[1])->GetPosition()), P(Center(2, 2)));
        for (const auto& shown : keys) {
            const auto clone = DynamicCast<CWidget>(shown);
            ASSERT_TRUE(clone);
            // The shown key must be a clone; the template itself stays out of the board.
            EXPECT_NE(clone, key);
            EXPECT_TRUE(clone->IsVisible());
            EXPECT_TRUE(clone->IsFading());
            EXPECT_TRUE(clone->IsPivotInCenter());
        }
        // Drawn before the minigame's other children.
        const auto& children = maze->GetChildren();
        const auto at = [&](const std::shared_ptr<CHierarchyObject>& object) {
            return std::find(children.begin(), children.end(), object.get()) - children.begin();
        };
        EXPECT_LT(at(keys[0]), at(hero));
        EXPECT_LT(at(keys[1]), at(hero));
    };
    check();
    EXPECT_EQ(Children("KeySpawnFx").size(), 2u);
    for (const auto& fx : Children("KeySpawnFx"))
        EXPECT_TRUE(DynamicCast<CParticleEffect2D>(fx)->IsPlaying());
    EXPECT_EQ(Play(), (GameKitLog{"sound spawn", "sound spawn"}));
    EXPECT_TRUE(Children("ArrowFx").empty());

    // The scene's entry builds anew: the old keys go with the collected-arrow effect.
    maze->OnEnter();
    maze->Activate();
    check();
    // Effects of the first build are still children, so the counts add up: two spawns then and two
    // now. The two removed keys each leave an arrow effect, but no "sound pick" is logged.
    EXPECT_EQ(Children("KeySpawnFx").size(), 4u);
    EXPECT_EQ(Children("ArrowFx").size(), 2u);
    EXPECT_EQ(Play(), (GameKitLog{"sound spawn", "sound spawn"}));
    const auto first = DynamicCast<CWidget>(Children("Key")[0]);
    // From the template's alpha 0 to 1 in 0.2 s.
    RunFrames(12);
    // At 64 frames a second, 12 frames are 0.1875 s, so alpha is 0.1875 / 0.2 = 0.9375. The
    // thirteenth frame passes 0.2 s, and the fade must end at exactly 1 without overshooting.
    EXPECT_TRUE(first->IsFading());
    EXPECT_NEAR(first->GetColor().a, 12.0f / 64.0f / 0.2f, 1e-3f);
    RunFrames(1);
    EXPECT_FALSE(first->IsFading());
    EXPECT_EQ(first->GetColor().a, 1.0f);
    EXPECT_TRUE(first->IsVisible());
    // Leaving resets: the keys go, silently.
    maze->OnLeave();
    EXPECT_TRUE(Children("Key").empty());
    EXPECT_EQ(Children("ArrowFx").size(), 4u);
    EXPECT_TRUE(Play().empty());
}

TEST_F(MazeTest, ChangingBoardWidthOrHeightRebuildsAtOnce) {
    Textures(16);
    Enter("xxx\\nxcx\\nxfx");
    for (const auto& [field, value] : std::vector<std::pair<const char*, const char*>>{
             {"Width", "800"}, {"Height", "600"}, {"Board", "x.c.k.xx\\n"}}) {
        SCOPED_TRACE(field);
        // Holding the old pieces and the old cell keeps them alive through the rebuild, so a new
        // object cannot get the same address and pass for the old one in the comparisons below.
        const auto before = maze->GetPieces();
        const auto blocksBefore = maze->GetBlock(0, 0);
        Set(maze, field, value);
        for (const auto& old : before)
            EXPECT_EQ(std::find(maze->GetGfxObjects().begin(), maze->GetGfxObjects().end(),
                                std::dynamic_pointer_cast<IGfxObject2D>(old)),
                      maze->GetGfxObjects().end());
        EXPECT_NE(maze->GetBlock(0, 0), blocksBefore);
        ASSERT_FALSE(maze->GetPieces().empty());
        // The expected width follows the current size and column count: 2.5 * 800 / 4 = 500 after
        // the first change, and 2.5 * 800 / 8 = 250 once the board has eight columns.
        EXPECT_EQ(maze->GetPieces().front()->GetWidth(),
                  2.5f * maze->GetWidth() / static_cast<float>(maze->GetBlocks()[0].size()));
    }
    EXPECT_EQ(maze->GetBlocks()[0].size(), 8u);
    EXPECT_EQ(Children("Key").size(), 1u);
    EXPECT_EQ(P(hero->GetPosition()), P(Center(2, 1)));
}

TEST_F(MazeTest, TheResetRemovesArrowsAndKeysWithoutSoundAndReturnsTheCharacter) {
    // With a move time of zero the hero advances a cell per update, so two frames are enough to
    // take it off the start.
    Set(maze, "Character move time", "0");
    Enter("xxxxxxx\\nxc.k..x\\nx.....x\\nxxxxxxx");
    Click(2, 3);
    Click(5, 3);
    ASSERT_EQ(Children("Arrow").size(), 2u);
    maze->GoButtonPressed();
    RunFrames(2);
    ASSERT_EQ(maze->GetState(), CMazeMinigame::MazeState::Walking);
    ASSERT_NE(maze->GetCurrentBlock(), maze->GetBlock(1, 2));
    TakeLog();
    const std::size_t effectsBefore = Children("ArrowFx").size();
    maze->Reset();
    EXPECT_TRUE(Play().empty());
    EXPECT_TRUE(Children("Arrow").empty());
    EXPECT_TRUE(Children("Key").empty());
    EXPECT_FALSE(maze->GetBlock(3, 2)->keyObject.lock());
    EXPECT_FALSE(maze->GetBlock(2, 3)->GetArrowObject());
    // Two arrows and one key. The hero has reached the key's cell after two updates, but a key is
    // collected when the next step is taken, so the reset still finds it there and removes it with
    // an effect.
    EXPECT_EQ(Children("ArrowFx").size(), effectsBefore + 3u);
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    EXPECT_TRUE(maze->GetMoveHistory().empty());
    EXPECT_EQ(maze->GetCurrentBlock(), maze->GetBlock(1, 2));
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
    // The keys stay away until the next start.
    RunFrames(3);
    EXPECT_TRUE(Children("Key").empty());
    EXPECT_TRUE(Play().empty());
}

// A step takes 16 frames and the reset comes after 4. The 20 frames that follow outlast the
// remaining 12, so a move left running would carry the hero off the start and fail the check.
TEST_F(MazeTest, AResetDuringAStepStopsTheCharactersMove) {
    Enter("xxxxx\\nxc..x\\nxxxxx");
    maze->GoButtonPressed();
    RunFrames(4);
    maze->Reset();
    RunFrames(20);
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
}

class MazeEditorTest : public GameKit {
protected:
    // The same kind of kit on an editor hierarchy instead of a game one; the difference decides
    // whether keys are spawned and buttons connected.
    MazeEditorTest() : GameKit(HierarchyKind::Editor) {}
    void SetUp() override {
        CMazeMinigame::StaticClassInfo();
        GameKit::SetUp();
    }
    std::shared_ptr<LoggingImageRenderer> renderer = std::make_shared<LoggingImageRenderer>();
    RendererInstallation installed{renderer};
};

// The key template and the GO button are both set, so the missing key clones and click triggers
// come from the editor hierarchy and not from empty fields. The 4 x 6 board still gets its six
// pieces.
TEST_F(MazeEditorTest, AnEditorHierarchyBuildsBoardAndImagesWithoutKeysOrConnections) {
    const auto maze = Make<CMazeMinigame>("Maze");
    const auto key = Make<CWidget>("Key");
    const auto go = Make<CWidget>("GO");
    maze->SetWidth(400.0f);
    maze->SetHeight(300.0f);
    Set(maze, "Key Pattern Object", Ref(key));
    Set(maze, "GO button", Ref(go));
    Set(maze, "Board", "xxxx\\nxckf\\nxxxx");
    maze->OnLoaded();
    maze->OnEnter();
    EXPECT_EQ(maze->GetBlocks().size(), 6u);
    EXPECT_EQ(maze->GetPieces().size(), 6u);
    EXPECT_EQ(maze->GetChildren().size(), 0u);
    EXPECT_FALSE(maze->GetBlock(2, 2)->keyObject.lock());
    EXPECT_FALSE(go->FindTrigger("OnClick"));
    EXPECT_FALSE(maze->FindTrigger("OnClick"));
    // Called directly, since no trigger leads here in the editor. The walk must not start even
    // then.
    maze->GoButtonPressed();
    RunFrames(3);
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
}

// The counterpart of the editor test: here both the GO button and the maze itself have a click
// trigger after the scene is entered.
TEST_F(MazeTest, AGameHierarchyConnectsTheGoButtonAndTheBoardOnce) {
    Enter("xxx\\nxcx\\nxfx");
    maze->OnEnter();
    EXPECT_TRUE(go->FindTrigger("OnClick"));
    EXPECT_TRUE(maze->FindTrigger("OnClick"));
}

TEST_F(MazeTest, ClicksPlaceAnArrowPointingDownThenTurnItClockwiseToOpenCells) {
    Enter("xxxxx\\nxc..x\\nx...x\\nxxxxx\\n....f");
    Click(2, 2);
    const auto arrows = Children("Arrow");
    ASSERT_EQ(arrows.size(), 1u);
    const auto placed = DynamicCast<CWidget>(arrows[0]);
    EXPECT_EQ(maze->GetBlock(2, 2)->GetArrowObject(), placed);
    EXPECT_EQ(P(placed->GetPosition()), P(Center(2, 2)));
    // Directions are 0 right, 1 down, 2 left and 3 up. The rotation is kept in quarter turns and
    // is not wrapped, so the arrow keeps turning clockwise instead of spinning back.
    struct Turn {
        int direction;
        float quarters;
    };
    std::vector<Turn> seen{{maze->GetBlock(2, 2)->arrowDirection, placed->GetRotation() / kQuarter}};
    // Left to the start cell, then past the wall above to the right, then down again.
    for (int i = 0; i < 3; ++i) {
        Click(2, 2);
        seen.push_back({maze->GetBlock(2, 2)->arrowDirection, placed->GetRotation() / kQuarter});
    }
    // The wall above (2, 2) makes the third entry jump from 2 to 4 quarters: up is skipped, but
    // its quarter turn still counts. In each entry the direction is the number of quarters modulo
    // 4, so 5 quarters point down again.
    const std::vector<Turn> expected{{1, 1.0f}, {2, 2.0f}, {0, 4.0f}, {1, 5.0f}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(seen[i].direction, expected[i].direction) << i;
        EXPECT_NEAR(seen[i].quarters, expected[i].quarters, 1e-4f) << i;
    }
    EXPECT_EQ(Play(), (GameKitLog{"sound placed", "sound rotated", "sound rotated", "sound rotated"}));

    // Walls, the finish, points past the right or bottom end: nothing, and silent.
    Click(1, 1);
    Click(4, 5);
    maze->BoardPressed({100.0f + 400.5f, 60.0f});
    maze->BoardPressed({150.0f, 50.0f + 300.5f});
    EXPECT_EQ(Children("Arrow").size(), 1u);
    EXPECT_TRUE(Play().empty());
    // Less than a cell left of and above the board: cell (0, 0), a border cell whose only way
    // out is to the right, reached after a full search.
    maze->BoardPressed({95.0f, 45.0f});
    // Down from (0, 0) is a wall, left and up lie outside the board, so the search passes three
    // directions before it ends at the right with four quarters.
    ASSERT_TRUE(maze->GetBlock(0, 0)->GetArrowObject());
    EXPECT_EQ(maze->GetBlock(0, 0)->arrowDirection, 0);
    EXPECT_NEAR(maze->GetBlock(0, 0)->GetArrowObject()->GetRotation(), 4.0f * kQuarter, 1e-4f);
    // A point no number: nothing.
    maze->BoardPressed({std::nanf(""), 60.0f});
    // The single sound belongs to the press at (95, 45); the press without a valid number adds
    // none.
    EXPECT_EQ(Play(), (GameKitLog{"sound placed"}));
}

TEST_F(MazeTest, AnArrowRemovedTwiceInOneUpdateGoesOnceWithOneEffectAndSound) {
    Enter("xxxx\\nxc.x\\nxxxx");
    Click(2, 2);
    const auto cell = maze->GetBlock(2, 2);
    ASSERT_TRUE(cell->GetArrowObject());
    const auto probe = Make<CMazeRemovalProbe>("Probe");
    ASSERT_TRUE(probe);
    probe->maze = maze;
    probe->cell = cell;
    // Assigned from a temporary. A local shared pointer to the arrow would keep it alive and make
    // the final expired() check fail.
    probe->hierarchyObjectGone = cell->GetArrowObject();
    const std::size_t effects = Children("ArrowFx").size();
    TakeLog();
    RunFrames(1);
    EXPECT_TRUE(probe->stillThere) << "the deletion waits for the update's end";
    EXPECT_EQ(Children("ArrowFx").size(), effects + 1u);
    EXPECT_EQ(Play(), (GameKitLog{"sound pick"}));
    EXPECT_TRUE(probe->hierarchyObjectGone.expired());
}

// All four neighbours are walls. The search must stop after four tries instead of looping, which
// leaves the arrow pointing right, into a wall.
TEST_F(MazeTest, AnEnclosedCellsArrowTurnsAFullCircleBackToTheRight) {
    Enter("xxx\\nx.x\\nxxx");
    Click(1, 2);
    ASSERT_TRUE(maze->GetBlock(1, 2)->GetArrowObject());
    EXPECT_EQ(maze->GetBlock(1, 2)->arrowDirection, 0);
    EXPECT_NEAR(maze->GetBlock(1, 2)->GetArrowObject()->GetRotation(), 4.0f * kQuarter, 1e-4f);
}

// With no arrow on the start the hero sets out to the right. Two steps of 16 frames fit well into
// the 41 frames run here. The second press of GO shows up as a missing second
// OnCharacterStartMove.
TEST_F(MazeTest, GoWalksTwoStepsCollectsTheKeyAndFinishes) {
    Enter("xxxxx\\nxckfx\\nxxxxx");
    maze->GoButtonPressed();
    // A second press and clicks are ignored while walking.
    maze->GoButtonPressed();
    RunFrames(1);
    Click(2, 2);
    EXPECT_TRUE(Children("Arrow").empty());
    RunFrames(40);
    EXPECT_TRUE(maze->IsFinished());
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    // The key's sound stands between the two moves because a key is collected when the hero goes
    // on from its cell, not while it is still sliding there. The finish is accepted since one key
    // of one was collected.
    EXPECT_EQ(Play(), (GameKitLog{"OnCharacterStartMove", "OnCharacterMoveRight", "sound key", "OnCharacterMoveRight",
                                  "OnFinished", "sound Minigame_Finishing"}));
    EXPECT_EQ(maze->GetKeysCollected(), 1);
    EXPECT_EQ(P(hero->GetPosition()), P(Center(3, 2)));
    EXPECT_EQ(Children("KeyFx").size(), 1u);
}

TEST_F(MazeTest, AWalkWithOneOfTwoKeysReturnsAtDoubleSpeedAndRestoresTheBoard) {
    // The route: right onto the key, down by an arrow, right by another onto the finish. The
    // second key and an arrow at the far end are never reached.
    Enter("xxxxxxxx\\nxckx.k.x\\nx..x.x.x\\nx..f...x\\nxxxxxxxx");
    Click(2, 2);
    // Below the key's cell is open floor, so one click is enough. At (2, 4) the way down is a
    // wall: the clicks give left, up and then right, onto the finish.
    ASSERT_EQ(maze->GetBlock(2, 2)->arrowDirection, 1);
    for (int i = 0; i < 3; ++i)
        Click(2, 4);
    ASSERT_EQ(maze->GetBlock(2, 4)->arrowDirection, 0);
    Click(6, 4);
    ASSERT_EQ(Children("Arrow").size(), 3u);
    TakeLog();
    const std::size_t spawnsBefore = Children("KeySpawnFx").size();
    maze->GoButtonPressed();
    std::vector<std::pair<int, std::string>> timeline;
    // One frame at a time, so that each logged line can be tied to the update that caused it. The
    // limit of 200 ends the loop if the walk never comes back to Idle.
    for (int frame = 1; frame <= 200 && maze->GetState() != CMazeMinigame::MazeState::Idle; ++frame) {
        RunFrames(1);
        for (const std::string& line : Play())
            timeline.emplace_back(frame, line);
    }
    ASSERT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    std::vector<std::string> lines;
    for (const auto& [frame, line] : timeline)
        lines.push_back(line);
    // Two "sound pick" lines for three arrows: the one at (6, 4) is never walked over and
    // disappears silently when the hero is home. On the way back the moves are the forward ones
    // reversed in order and direction.
    EXPECT_EQ(lines, (std::vector<std::string>{"OnCharacterStartMove", "OnCharacterMoveRight", "sound pick", "sound key", "OnCharacterMoveDown",
                                                "OnCharacterMoveDown", "sound pick", "OnCharacterMoveRight",
                                                "OnCharacterReturn", "OnCharacterMoveLeft", "OnCharacterMoveUp",
                                                "OnCharacterMoveUp", "OnCharacterMoveLeft", "sound spawn",
                                                "OnCharacterStop"}));
    std::vector<int> moves;
    for (const auto& [frame, line] : timeline)
        if (line.rfind("OnCharacterMove", 0) == 0 || line == "OnCharacterStop")
            moves.push_back(frame);
    ASSERT_EQ(moves.size(), 9u);
    // 0.25 s a step forward, 0.125 s back, at 64 frames a second; the way back starts in the
    // update that finds the finish.
    const std::vector<int> gaps{16, 16, 16, 16, 8, 8, 8, 8};
    for (std::size_t i = 0; i < gaps.size(); ++i)
        EXPECT_EQ(moves[i + 1] - moves[i], gaps[i]) << i;
    // Only the collected key fades in again.
    EXPECT_EQ(Children("KeySpawnFx").size(), spawnsBefore + 1u);
    EXPECT_TRUE(Children("Arrow").empty());
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
    EXPECT_EQ(maze->GetCurrentBlock(), maze->GetBlock(1, 2));
    EXPECT_TRUE(maze->GetMoveHistory().empty());
    const auto keys = Children("Key");
    // One is the collected key brought back, the other was never taken.
    ASSERT_EQ(keys.size(), 2u);
    for (const auto& shown : keys)
        EXPECT_TRUE(DynamicCast<CWidget>(shown)->IsVisible());
    EXPECT_FALSE(maze->IsFinished());
}

// The start's right-hand neighbour is a wall, so there is no step to undo and the return ends in
// the update in which it begins. The arrow at (1, 3) was not reached, and it is cleared without a
// "sound pick".
TEST_F(MazeTest, AWallAtTheFirstStepReturnsAndStopsInOneUpdate) {
    Enter("xxx\\nxcx\\nx.x\\nxxx");
    Click(1, 3);
    TakeLog();
    maze->GoButtonPressed();
    RunFrames(1);
    EXPECT_EQ(Play(), (GameKitLog{"OnCharacterStartMove", "OnCharacterReturn", "sound bad", "OnCharacterStop"}));
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    EXPECT_TRUE(Children("Arrow").empty());
}

TEST_F(MazeTest, AMoveTimeOfZeroMovesOneCellAnUpdateAndAnArrowOnTheStartTurnsTheFirstStep) {
    Set(maze, "Character move time", "0");
    Enter("xxxx\\nxc.x\\nx..x\\nxxxx");
    Click(1, 2);
    // The cell to the right of the start is open too, so moving down proves that the arrow
    // overrides the first direction.
    ASSERT_EQ(maze->GetBlock(1, 2)->arrowDirection, 1);
    TakeLog();
    maze->GoButtonPressed();
    // The press itself sends this event; the first step waits for the next update.
    EXPECT_EQ(Play(), (GameKitLog{"OnCharacterStartMove"}));
    RunFrames(1);
    EXPECT_EQ(Play(), (GameKitLog{"sound pick", "OnCharacterMoveDown"}));
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 3)));
    RunFrames(1);
    // Below (1, 3) is a wall. Finding it, turning round and taking the first step back all fall
    // into one update, and OnCharacterStop follows in the next, when no step is left to undo.
    EXPECT_EQ(Play(), (GameKitLog{"OnCharacterReturn", "sound bad", "OnCharacterMoveUp"}));
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
    RunFrames(1);
    EXPECT_EQ(Play(), (GameKitLog{"OnCharacterStop"}));
}

TEST_F(MazeTest, GoDoesNothingWithoutAStartCellAndARebuildDropsTheOldOne) {
    Enter("xxx\\nx.f\\nxxx");
    maze->GoButtonPressed();
    RunFrames(3);
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    EXPECT_TRUE(Play().empty());
    Set(maze, "Board", "xxx\\nxcf\\nxxx");
    ASSERT_TRUE(maze->GetCurrentBlock());
    // The rebuild from a board with a start to one without must clear the current cell; otherwise
    // GO would set the hero walking from a cell of the old board.
    Set(maze, "Board", "xxx\\nx.f\\nxxx");
    EXPECT_FALSE(maze->GetCurrentBlock());
    maze->GoButtonPressed();
    RunFrames(3);
    EXPECT_EQ(maze->GetState(), CMazeMinigame::MazeState::Idle);
    EXPECT_TRUE(Play().empty());
}

// The skip finishes at once when called directly. The hero stays on the start and the key stays
// uncollected on its cell.
TEST_F(MazeTest, ASkipFinishesWithoutMovingAnything) {
    Enter("xxxxx\\nxckfx\\nxxxxx");
    maze->Skip();
    EXPECT_TRUE(maze->IsFinished());
    EXPECT_EQ(P(hero->GetPosition()), P(Center(1, 2)));
    EXPECT_EQ(Children("Key").size(), 1u);
}

TEST_F(MazeTest, ThePropertiesAreRegisteredInOrder) {
    const std::vector<std::string> expected{
        "Board", "Key Pattern Object", "Arrow Pattern Object", "Character", "GO button", "Character move time",
        "Key collected sound", "Key collected particle", "Arrow collected particle", "Key spawn particle",
        "Texture files", "Arrow collected sound", "Arrow placed sound", "Arrow rotated sound", "Bad move sound",
        "Key spawn sound"};
    const auto& info = CMazeMinigame::StaticClassInfo();
    std::vector<std::string> own;
    // The class info also lists fields that are not in the expected list; these are filtered out,
    // so what is checked is that all the expected names exist and in which order they come.
    for (std::size_t i = 0; i < info->GetFieldCount(); ++i)
        if (std::find(expected.begin(), expected.end(), info->GetField(i)->GetName()) != expected.end())
            own.push_back(info->GetField(i)->GetName());
    EXPECT_EQ(own, expected);
    // The default step time, on which the frame counts of the walking tests rest: 0.25 s are 16
    // frames.
    EXPECT_EQ(maze->FindProperty("Character move time", "")->GetText(), "0.25");
    // Both handlers must be registered under these names to be found by name.
    EXPECT_TRUE(info->FindFunction("GoButtonPressed", nullptr));
    EXPECT_TRUE(info->FindFunction("BoardPressed", nullptr));
}

} // namespace
} // namespace Velto::Test
