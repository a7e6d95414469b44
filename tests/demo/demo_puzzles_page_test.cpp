// The Extras' Puzzles page as a player plays it, on one profile: a tile opened after another
// puzzle opens its own board, not the first one the profile opened. One case plays every tile
// of every page in turn, as read from the running Extras scene (so a tile added later is
// played too): each opens the board its own scene file names (the minigame object of that
// file, by class and GUID, and a pixel of the board's backdrop picture where the frame shows
// it), is solved by input where the case knows how (the colour jugs by drags from the vessels'
// bodies, the match-many by clicks on the groups beside its chests) or else skipped by the HUD's skip button (a board inside a hidden-object scene, or
// loaded into it by its game, is only seen started: its scene's game skips and solves it), and
// the arrow leads back to the page, its click heard in the device's mix (as the Extras' Puzzles
// button's is). Then the main menu shows (its background picture's pixels,
// not black), the game restarts on that profile, and every tile still opens its own board,
// shown solved.
#include "support/match_many_clicks.h"
#include "support/puzzles_pages.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/random.h"
#include "core/value_text.h"
#include "reflection/rtti_system.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/project/project_nodes.h"
#include "game/zoom/scene_switchers.h"
#include "minigames/colours/mix_colors_minigame.h"
#include "minigames/framework/base_minigame.h"
#include "minigames/matchmany/match_many_minigame.h"
#include "reflection/field_property.h"
#include "widgets/label.h"
#include "widgets/toggle_button.h"
#include "widgets/widget.h"
#include "game/hud/hud.h"

namespace Velto::Test {
namespace {
// Named so that its constants do not meet another case's in a unity batch.
namespace puzzles_page {

// Points near the board's edges, where a backdrop shows beside most boards; the backdrop must
// show at enough of them.
// Above the HUD's bar at the bottom.
constexpr std::array<std::array<int, 2>, 8> kEdgePoints{{{8, 8}, {512, 8}, {1015, 8}, {8, 200},
                                                         {1015, 200}, {8, 384}, {1015, 384}, {1015, 620}}};
constexpr int kEdgeMatchesNeeded = 3;
// Boards a skip leaves in play: the telescope's only brings the view to its next ship (its own
// play test), and the symbols' check-conditions board is solved on a skip only by skip actions
// of its own, which it has none of.
constexpr const char* kSkipLeavesInPlay[] = {"PZ_Telescope", "PZ_Symbols"};
// Boards won through their hidden-object game, which never marks the board itself finished.
constexpr const char* kWonByItsGame[] = {"PZ_MatchMany"};
// With the puzzles' own seed the switch triangles' six shuffling switches, drawn after the
// boards before it, undo each other and the board opens solved; with this one no board does.
constexpr unsigned kOneProfileSeed = 231;
// The main menu's title label, 500 x 48 at (262, 200).
constexpr int kTitleLeft = 262, kTitleTop = 200, kTitleWidth = 500, kTitleHeight = 48;

struct Board {
    // A board played inside a hidden-object scene: the scene's game starts it, and skipping or
    // solving it is the scene's.
    bool hiddenObject = false;
    // The board stands in a hidden-object scene of its own (whose item list takes the help's place).
    bool inHiddenObjectScene = false;
    std::string minigameClass;
    std::string minigameGuid;
    std::string minigamePath;
    std::string backdrop;
};

class DemoPuzzlesPageTest : public PuzzlesPages {
protected:
    // What the tile's scene file fixes: its minigame object (the first object of a minigame
    // class, as the running game registers them: its path, class and GUID) and its backdrop,
    // the picture of the first overlay straight under the scene, when it has one.
    Board BoardOf(const Tile& tile) {
        Board board;
        const std::string text = ReadFileBytes(dir_.File("Game/scenes/puzzles/" + tile.file));
        ScanBoard(text, "", board);
        board.inHiddenObjectScene = text.find("CLASSNAME=\"CHOInstance\"") != std::string::npos;
        if (!board.minigameClass.empty())
            return board;
        // A board the scene's hidden-object game loads into its target node as it starts: the
        // minigame of the file its "Minigame hierarchy" node names, under the target node.
        const std::string hierarchyGuid = PropertyText(text, "Minigame hierarchy");
        const std::string targetGuid = PropertyText(text, "Minigame target node");
        const auto node = DynamicCast<CProject_Hierarchy>(
            project_->GetOwningHierarchy()->FindObjectByGuid(ParseGuid(hierarchyGuid)));
        const std::string targetPath = PathOfGuid(text, targetGuid);
        if (!node || targetPath.empty())
            return board;
        ScanBoard(ReadFileBytes(dir_.File("Game/scenes/puzzles/" + node->GetHierarchyFileName())), targetPath, board);
        board.hiddenObject = !board.minigameClass.empty();
        return board;
    }
    // The text of the file's first property of that name.
    static std::string PropertyText(const std::string& text, const std::string& name) {
        const std::string key = "<PROPERTY NAME=\"" + name + "\">";
        const std::size_t at = text.find(key);
        if (at == std::string::npos)
            return {};
        const std::size_t from = at + key.size();
        return text.substr(from, text.find('<', from) - from);
    }
    // The path below the root of the file's object of that GUID.
    static std::string PathOfGuid(const std::string& text, const std::string& guid) {
        std::string found;
        WalkObjects(text, [&](std::size_t open, const std::vector<std::string>& objects) {
            if (!found.empty() || Attribute(text, open, "GUID") != guid)
                return;
            for (std::size_t level = 1; level < objects.size(); ++level)
                found += (level > 1 ? "." : "") + objects[level];
        });
        return found;
    }
    // Calls visit with each object element's position and the names of the objects down to it.
    template <class Visit>
    static void WalkObjects(const std::string& text, Visit visit) {
        std::vector<std::string> path;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t open = text.find("<OBJECT ", at);
            const std::size_t close = text.find("</OBJECT>", at);
            if (open == std::string::npos && close == std::string::npos)
                break;
            if (close < open) {
                if (!path.empty())
                    path.pop_back();
                at = close + 1;
                continue;
            }
            at = open + 1;
            path.push_back(Attribute(text, open, "NAME"));
            visit(open, path);
            if (text.compare(text.find('>', open) - 1, 1, "/") == 0)
                path.pop_back();
        }
    }
    // The file's minigame and backdrop; prefix is the path the file's objects go under.
    void ScanBoard(const std::string& text, const std::string& prefix, Board& board) {
        std::vector<std::string> path;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t open = text.find("<OBJECT ", at);
            const std::size_t close = text.find("</OBJECT>", at);
            if (open == std::string::npos && close == std::string::npos)
                break;
            if (close < open) {
                if (!path.empty())
                    path.pop_back();
                at = close + 1;
                continue;
            }
            at = open + 1;
            const std::string className = Attribute(text, open, "CLASSNAME");
            path.push_back(Attribute(text, open, "NAME"));
            const std::shared_ptr<CClassTypeInfo> info = FindClass(className);
            const bool hiddenObject = info && info->IsKindOf(CHoMinigameBase::StaticClassInfo().get());
            if (board.minigameClass.empty() && info &&
                (hiddenObject || info->IsKindOf(CBaseMinigame::StaticClassInfo().get()))) {
                board.hiddenObject = hiddenObject;
                board.minigameClass = className;
                board.minigameGuid = Attribute(text, open, "GUID");
                board.minigamePath = prefix;
                for (std::size_t level = 1; level < path.size(); ++level)
                    board.minigamePath += (level > 1 || !prefix.empty() ? "." : "") + path[level];
            }
            if (board.backdrop.empty() && path.size() == 3 && className == "CTextureOverlay") {
                const std::size_t end = text.find("</SCHEMA>", open);
                const std::size_t picture = text.find("<PROPERTY NAME=\"Texture Name\">", open);
                if (picture < end) {
                    const std::size_t from = text.find('>', picture) + 1;
                    board.backdrop = text.substr(from, text.find('<', from) - from);
                }
            }
            if (text.compare(text.find('>', open) - 1, 1, "/") == 0)
                path.pop_back();
        }
    }
    static std::string Attribute(const std::string& text, std::size_t element, const std::string& name) {
        const std::string key = " " + name + "=\"";
        const std::size_t end = text.find('>', element);
        const std::size_t at = text.find(key, element);
        if (at == std::string::npos || at > end)
            return {};
        const std::size_t from = at + key.size();
        return text.substr(from, text.find('"', from) - from);
    }
    // The current scene's minigame, the one object of the board's minigame class.
    std::shared_ptr<CBaseMinigame> MinigameShown(const Board& board) const {
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        if (!scene)
            return nullptr;
        const auto byGuid = DynamicCast<CBaseMinigame>(scene->FindObjectByGuid(ParseGuid(board.minigameGuid)));
        if (byGuid)
            return byGuid;
        // A GUID taken by an object loaded before is given a new one as the scene loads.
        const auto byPath = DynamicCast<CBaseMinigame>(scene->FindObjectByPath(board.minigamePath));
        return byPath && byPath->GetClassName() == board.minigameClass ? byPath : nullptr;
    }
    // The game's file map finds a picture by its name in any folder below the pictures'.
    std::string PictureFile(const std::string& name) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.File("Game/pictures")))
            if (entry.path().filename() == name)
                return entry.path().string();
        return {};
    }
    // The backdrop picture's pixels at the edge points that the frame shows.
    int BackdropMatches(const Board& board) {
        int width = 0, height = 0;
        const std::vector<std::uint8_t> picture = DecodePng(PictureFile(board.backdrop), width, height);
        if (picture.empty())
            return 0;
        project_->Render();
        const SFrame frame = ReadBack();
        int matches = 0;
        for (const auto& [x, y] : kEdgePoints) {
            if (x >= width || y >= height)
                continue;
            const std::uint8_t* expected = &picture[(static_cast<std::size_t>(y) * width + x) * 4];
            const std::uint8_t* shown = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
            bool same = true;
            for (int channel = 0; channel < 3; ++channel)
                same = same && std::abs(expected[channel] - shown[channel]) <= 6;
            matches += same ? 1 : 0;
        }
        return matches;
    }
    // The tile's board: its node current, its own minigame running or finished, its backdrop
    // seen.
    void ExpectItsOwnBoard(const Tile& tile, const Board& board, std::shared_ptr<CBaseMinigame>& outMinigame) {
        EXPECT_EQ(Current(), tile.node) << tile.name;
        outMinigame = MinigameShown(board);
        ASSERT_TRUE(outMinigame) << tile.name << ": no " << board.minigameClass << " " << board.minigameGuid;
        EXPECT_EQ(outMinigame->GetClassName(), board.minigameClass) << tile.name;
        const std::shared_ptr<CBaseMinigame> minigame = outMinigame;
        EXPECT_TRUE(FramesUntil([&] { return minigame->IsActive() || minigame->IsFinished(); }, 20)) << tile.name;
        if (!board.backdrop.empty())
            EXPECT_GE(BackdropMatches(board), kEdgeMatchesNeeded) << tile.name << ": " << board.backdrop;
    }
    // The tile's hidden-object board: its node current, the scene's game has started it, its
    // backdrop seen.
    void ExpectItsOwnHiddenObjectBoard(const Tile& tile, const Board& board) {
        EXPECT_EQ(Current(), tile.node) << tile.name;
        const std::shared_ptr<CHierarchy> scene = project_->GetCurrentScene();
        // The scene's game may load its board into the scene a few frames after the scene.
        FramesUntil([&] { return scene && scene->FindObjectByPath(board.minigamePath); }, 30);
        const auto object = scene ? scene->FindObjectByPath(board.minigamePath) : nullptr;
        ASSERT_TRUE(object) << tile.name << ": no " << board.minigameClass << " at " << board.minigamePath;
        EXPECT_EQ(object->GetClassName(), board.minigameClass) << tile.name;
        if (const auto host = DynamicCast<CHoMinigameBase>(object)) {
            EXPECT_TRUE(FramesUntil([&] { return host->IsMinigameActive() || host->IsFinished(); }, 20)) << tile.name;
        } else {
            const auto loaded = DynamicCast<CBaseMinigame>(object);
            ASSERT_TRUE(loaded) << tile.name;
            EXPECT_TRUE(FramesUntil([&] { return loaded->IsActive() && !loaded->IsTimeFrozen(); }, 30)) << tile.name;
        }
        if (!board.backdrop.empty())
            EXPECT_GE(BackdropMatches(board), kEdgeMatchesNeeded) << tile.name << ": " << board.backdrop;
    }
    // A vessel of the colour jugs dragged from its body's middle onto the other's middle, then
    // frames until the board takes input again.
    void PourByBody(const std::shared_ptr<CBaseMinigame>& board, const std::string& from, const std::string& to) {
        const auto piece = Find<CWidget>("Scene.Colours." + from);
        const auto target = Find<CWidget>("Scene.Colours." + to);
        ASSERT_TRUE(piece && target) << from << " into " << to;
        const vec2 a = piece->GetPositionAbsolute(), b = target->GetPositionAbsolute();
        const int ax = static_cast<int>(a.x + piece->GetWidth() / 2), ay = static_cast<int>(a.y + piece->GetHeight() / 2);
        const int bx = static_cast<int>(b.x + target->GetWidth() / 2), by = static_cast<int>(b.y + target->GetHeight() / 2);
        Button(ax, ay, true);
        for (int step = 1; step <= 12; ++step)
            MoveTo(ax + (bx - ax) * step / 12, ay + (by - ay) * step / 12);
        Button(bx, by, false);
        const auto jugs = DynamicCast<CMixColorsMinigame>(board);
        EXPECT_TRUE(FramesUntil([&] { return jugs && jugs->GetBusyCount() == 0; }, 120)) << from << " into " << to;
        Frames(2);
    }
    // The boards this case solves by input, as their own play tests do; the others are skipped.
    bool SolveByInput(const Tile& tile, const std::shared_ptr<CBaseMinigame>& board) {
        if (tile.node == "PZ_Lamps") {
            for (const int x : {344, 512, 680})
                Click(x, 310);
            return true;
        }
        if (tile.node == "PZ_MatchMany") {
            // Groups beside the chests until the game has found its items.
            const auto game = Find<CHOInstance>("Scene.Match game");
            const auto stones = DynamicCast<CMatchManyMinigame>(board);
            EXPECT_TRUE(game && stones);
            if (!game || !stones)
                return true;
            for (int turn = 0; turn < 60 && !game->IsCompleted(); ++turn) {
                if (!FramesUntil([&] { return game->IsCompleted() || MatchManyClicks::IsStill(*stones); }, 900))
                    break;
                const auto click = MatchManyClicks::NextClick(*stones);
                if (game->IsCompleted() || !click)
                    break;
                Click(MatchManyClicks::CellX(click->first), MatchManyClicks::CellY(click->second));
            }
            EXPECT_TRUE(FramesUntil([&] { return game->IsCompleted(); }, 300)) << "the game is won";
            return true;
        }
        if (tile.node == "PZ_Colours") {
            const std::pair<const char*, const char*> pours[] = {
                {"Paint", "Jug 8"}, {"Jug 8", "Jug 5"}, {"Jug 5", "Jug 3"}, {"Jug 3", "Jug 8"}, {"Jug 5", "Jug 3"},
                {"Jug 8", "Jug 5"}, {"Jug 5", "Jug 3"}, {"Jug 3", "Jug 8"}, {"Jug 8", "Basin"}};
            for (const auto& [from, to] : pours)
                PourByBody(board, from, to);
            return true;
        }
        return false;
    }
    // A picture, a button's pictures or a text: what a player sees of a piece (an area that only
    // takes input or holds others draws nothing).
    static bool DrawsSomething(const CWidget& piece) {
        if (const auto label = dynamic_cast<const CBaseLabel*>(&piece))
            return !label->ResolveText().empty();
        for (const char* name : {"Texture Name", "Texture Name (up)"}) {
            std::string picture;
            if (const std::shared_ptr<IProperty> property = piece.FindProperty(name, "");
                property && property->GetString(picture) && !picture.empty())
                return true;
        }
        return false;
    }
};

TEST_F(DemoPuzzlesPageTest, ASecondTileOpensItsOwnBoardAndARestartKeepsItSo) {
    if (!OpenPuzzle("PZ_Lamps", TileX(32), TileY(32), "Scene.Lamps"))
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(BackToThePage()) << Current();
    EXPECT_EQ(OpenTile(TileX(160), TileY(32)), "PZ_SwitchTriangles");
    EXPECT_TRUE(Find<CBaseMinigame>("Scene.Triangles")) << "the triangles' own minigame";
    EXPECT_FALSE(Find<CBaseMinigame>("Scene.Lamps"));

    // The profile's saved content must not send a later tile to the first board either.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash());
    Click(340, 664);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DExtras"; }));
    Settle();
    Click(kPuzzlesButtonX, kPuzzlesButtonY);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Puzzles"); }, 10));
    EXPECT_EQ(OpenTile(TileX(288), TileY(32)), "PZ_RotatingFields");
    ASSERT_TRUE(BackToThePage()) << Current();
    EXPECT_EQ(OpenTile(TileX(32), TileY(32)), "PZ_Lamps");
}

// A puzzle played from the Extras shows its own help, skip and back, not the game's HUD: no
// chapter caption, hint lamp, compass, diary or satchel. Where they stand the puzzle's own
// background shows, the colour of its row a little to the right (its picture is a vertical
// gradient). The game's HUD, loaded from the same file, still shows them afterwards.
TEST_F(DemoPuzzlesPageTest, APuzzleFromTheExtrasShowsNoneOfTheGamesHud) {
    if (!OpenPuzzle("PZ_Lamps", TileX(32), TileY(32), "Scene.Lamps"))
        return;
    for (const char* group : {"HUDScene.Game caption", "HUDScene.Game inventories", "HUDScene.Game hints",
                              "HUDScene.Game compass", "HUDScene.Game objective", "HUDScene.Game diary"}) {
        ASSERT_TRUE(Find<CWidget>(group)) << group;
        EXPECT_FALSE(Shown(group)) << group;
    }
    struct Spot {
        int x, y, clearX;
        const char* what;
    };
    const Spot spots[] = {{30, 60, 150, "the hint lamp"},   {80, 60, 150, "the compass"},
                          {35, 115, 150, "the diary"},      {84, 115, 150, "the lantern"},
                          {946, 6, 800, "the satchel's tab"}};
    for (const Spot& spot : spots) {
        SCOPED_TRACE(spot.what);
        const std::array<int, 3> clear = PixelAt(spot.clearX, spot.y);
        ExpectColour(PixelAt(spot.x, spot.y), (clear[0] << 16) | (clear[1] << 8) | clear[2], 4);
    }
    // The chapter's name along the top line: no ink anywhere on it.
    const std::array<int, 3> row = PixelAt(600, 23);
    for (int x = 16; x < 320; x += 3)
        ExpectColour(PixelAt(x, 23), (row[0] << 16) | (row[1] << 8) | row[2], 4);

    ASSERT_TRUE(BackToThePage()) << Current();
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DMainMenu"; }, 80));
    Settle();
    Click(646, 358);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "Garden"; })) << Current();
    Settle();
    for (const char* shown : {"HUDScene.Game caption", "HUDScene.Game hints.Hint button",
                              "HUDScene.Game compass.Hint compass", "HUDScene.Game diary.Diary button"})
        EXPECT_TRUE(Shown(shown)) << shown;
}

// The first page as it shows: the reviewed golden, and apart from it the page picture's own
// colour inside the panel (opaque: nothing of the Extras behind shows through) and the Extras'
// background picture just beside the panel on both sides (nothing sticks out under it).
TEST_F(DemoPuzzlesPageTest, ThePageIsOpaqueAndNothingSticksOutBesideIt) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    Click(kPuzzlesButtonX, kPuzzlesButtonY);
    ASSERT_TRUE(FramesUntil([&] { return Shown("Scene.Puzzles"); }, 10));
    MoveTo(1010, 750);
    Settle();
    project_->Render();
    const SFrame frame = ReadBack();
    ExpectGoldenFrame(frame, DataFile("demo/puzzles_page_1024x768.png"), dir_.File("page.rgba"), "the Puzzles page", 3);
    const auto at = [&](int x, int y) { return &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4]; };
    const auto expectColour = [&](int x, int y, int rgb, const char* what) {
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(at(x, y)[channel], (rgb >> (16 - 8 * channel)) & 0xFF, 3) << what << " at " << x << "," << y;
    };
    // "#1C2541" of the page and "#2F2A3B" of the wall (demo/make_puzzles.sh, gallery.png):
    // between the first two tiles of the second row, and beside the page on both sides.
    expectColour(132 + 144, 60 + 200, 0x1C2541, "the page");
    expectColour(132 + 16, 60 + 300, 0x1C2541, "the page");
    for (const int x : {100, 924})
        expectColour(x, 300, 0x2F2A3B, "the wall");
}

// Every page fills its places in reading order, five across and four down: a tile's picture
// shows at each of the first places of a page as many as it has tiles, and the page's own
// "#1C2541" all over the rest, so no row leaves a gap. On the pages after the first the last
// row's first place is the arrow back's, whose caption's place it takes.
TEST_F(DemoPuzzlesPageTest, EveryPageFillsItsPlacesInReadingOrder) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    const std::vector<Tile> tiles = TilesOfThePages();
    ASSERT_GE(pages_, 6u);
    for (int page = 1; page <= static_cast<int>(pages_); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        ASSERT_TRUE(ShowPage(page));
        MoveTo(1010, 750);
        Frames(2);
        project_->Render();
        const SFrame frame = ReadBack();
        int left = static_cast<int>(
            std::count_if(tiles.begin(), tiles.end(), [&](const Tile& tile) { return tile.page == page; }));
        for (int place = 0; place < 20; ++place) {
            if (page > 1 && place == 15)
                continue;
            // Of the tile's pixels, every fourth across and down, how many differ from the page.
            const int x0 = 132 + 32 + 128 * (place % 5), y0 = 60 + 32 + 128 * (place / 5);
            int differing = 0;
            for (int y = y0; y < y0 + 72; y += 4)
                for (int x = x0; x < x0 + 96; x += 4) {
                    const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
                    differing += std::abs(pixel[0] - 0x1C) + std::abs(pixel[1] - 0x25) + std::abs(pixel[2] - 0x41) > 12;
                }
            if (left-- > 0)
                EXPECT_GT(differing, 20) << "place " << place + 1 << " shows no tile";
            else
                EXPECT_EQ(differing, 0) << "place " << place + 1 << " after the page's tiles";
        }
    }
}

// Every tile's caption on every page keeps its ink on one line inside its own box, clear of
// the tile below; neighbouring boxes stand four pixels apart, so two beside the box are its
// own to keep clear.
TEST_F(DemoPuzzlesPageTest, EveryCaptionFitsItsBoxOnOneLine) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    const std::vector<Tile> tiles = TilesOfThePages();
    ASSERT_GE(tiles.size(), 60u);
    MoveTo(1010, 750);
    for (int page = 1; page <= static_cast<int>(pages_); ++page) {
        ASSERT_TRUE(ShowPage(page)) << page;
        MoveTo(1010, 750);
        Frames(2);
        project_->Render();
        const SFrame frame = ReadBack();
        for (const Tile& tile : tiles) {
            if (tile.page != page)
                continue;
            const auto caption = Find<CLabel>(PanelName(page) + "." + tile.name + " caption");
            ASSERT_TRUE(caption) << tile.name;
            const vec2 box = caption->GetPositionAbsolute();
            const int left = static_cast<int>(box.x), top = static_cast<int>(box.y);
            const int right = left + static_cast<int>(caption->GetWidth());
            const int bottom = top + static_cast<int>(caption->GetHeight());
            int inside = 0, outside = 0;
            for (int y = top; y < bottom + 20; ++y)
                for (int x = left - 2; x < right + 2; ++x) {
                    const std::uint8_t* pixel = &frame.rgba[(static_cast<std::size_t>(y) * frame.width + x) * 4];
                    if (pixel[0] + pixel[1] + pixel[2] <= 3 * 0xC0)
                        continue;
                    const bool in = x >= left && x < right && y < bottom;
                    (in ? inside : outside) += 1;
                }
            EXPECT_GT(inside, 20) << tile.name << ": \"" << caption->ResolveText() << "\" shows";
            EXPECT_EQ(outside, 0) << tile.name << ": \"" << caption->ResolveText() << "\" leaves its box";
        }
    }
}

// The HUD's help line has a band of its own along the bottom edge, between the scenes' back
// arrow and their reset or start-over button: every help text of every puzzle scene fits it in
// two lines, and no visible piece of any puzzle scene (as its file lays it out) reaches into the
// band. Full-screen backdrops and pictures shown through a window (wider than the screen) are
// behind the band.
TEST_F(DemoPuzzlesPageTest, EveryHelpFitsTwoLinesInTheBandThatEveryBoardLeavesFree) {
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    const std::vector<Tile> tiles = TilesOfThePages();
    ASSERT_GE(tiles.size(), 60u);
    // In a puzzle, where the puzzles' content holds every puzzle scene and the HUD.
    ASSERT_TRUE(ShowPage(1));
    ASSERT_EQ(OpenTile(TileX(32), TileY(32)), "PZ_Lamps");
    const auto help = Find<CLabel>("HUDScene.MG help");
    ASSERT_TRUE(help);
    const vec2 at = help->GetPositionAbsolute();
    const float left = at.x, top = at.y, right = at.x + help->GetWidth(), bottom = at.y + help->GetHeight();
    // Clear of the back arrow (40..88) and the reset button (880..976), above the bar's edge.
    EXPECT_GE(left, 88.0f);
    EXPECT_LE(right, 880.0f);
    EXPECT_LE(bottom, 748.0f);
    int texts = 0, played = 0, ownHelps = 0;
    for (const Tile& tile : tiles) {
        SCOPED_TRACE(tile.name);
        const std::string text = ReadFileBytes(dir_.File("Game/scenes/puzzles/" + tile.file));
        const std::string key = "<PROPERTY NAME=\"Help Text\">";
        for (std::size_t found = text.find(key); found != std::string::npos; found = text.find(key, found + 1)) {
            const std::size_t from = found + key.size();
            const std::string name = text.substr(from, text.find('<', from) - from);
            // Laid out as the HUD shows it: set, and wrapped in the band's own width.
            help->SetText(name);
            ASSERT_EQ(help->GetWidth(), right - left) << "the band keeps its width";
            EXPECT_NE(help->ResolveText(), name) << name << " is in the dictionary";
            const std::uint32_t lines = help->GetLineCount();
            EXPECT_GE(lines, 1u) << name;
            EXPECT_LE(lines, 2u) << name << ": \"" << help->ResolveText() << "\"";
            // The last line's letters, down to their descent, stay above the bar's edge.
            if (lines >= 1)
                EXPECT_LE(top + help->GetLineBaseline(lines - 1) + help->GetDescent(), 748.0f)
                    << name << ": line bottom " << help->GetLineBottom(lines - 1) << " of " << help->GetHeight();
            ++texts;
        }

        // A hidden-object board's scene shows its item list there instead, and its own help in
        // one line above the list's names.
        if (const Board board = BoardOf(tile); board.hiddenObject || board.inHiddenObjectScene) {
            if (!board.inHiddenObjectScene)
                continue;
            const std::shared_ptr<CHierarchy> scene = tile.target ? project_->GetHierarchyOfNode(tile.target) : nullptr;
            ASSERT_TRUE(scene) << tile.file;
            const auto own = DynamicCast<CLabel>(scene->FindObjectByPath("Scene.Help"));
            const auto names = DynamicCast<CWidget>(scene->FindObjectByPath("Scene.Item list.List band.Labels"));
            ASSERT_TRUE(own) << tile.file << " has no help";
            ASSERT_TRUE(names) << tile.file;
            EXPECT_TRUE(own->IsVisible());
            EXPECT_NE(own->ResolveText(), own->GetText()) << own->GetText() << " is in the dictionary";
            EXPECT_EQ(own->GetLineCount(), 1u) << "\"" << own->ResolveText() << "\"";
            const float ownTop = own->GetPositionAbsolute().y;
            EXPECT_GE(ownTop, 668.0f) << "in the band";
            EXPECT_LE(ownTop + own->GetLineBaseline(0) + own->GetDescent(), names->GetPositionAbsolute().y)
                << "above the names";
            ++ownHelps;
            continue;
        }
        ++played;
        const std::shared_ptr<CHierarchy> scene = tile.target ? project_->GetHierarchyOfNode(tile.target) : nullptr;
        ASSERT_TRUE(scene) << tile.file << " is loaded with the puzzles";
        std::vector<std::shared_ptr<CHierarchyObject>> open{scene->FindObjectByPath("Scene")};
        ASSERT_TRUE(open.front()) << tile.file << " has its scene";
        while (!open.empty()) {
            const std::shared_ptr<CHierarchyObject> object = open.back();
            open.pop_back();
            if (!object || !object->IsVisible())
                continue;
            for (std::size_t index = 0; index < object->GetChildCount(); ++index)
                open.push_back(object->GetChild(index));
            const auto piece = DynamicCast<CWidget>(object);
            if (!piece || piece->GetWidth() <= 0.0f || piece->GetHeight() <= 0.0f || piece->GetWidth() >= 1024.0f ||
                !DrawsSomething(*piece))
                continue;
            vec2 low = piece->GetWorldCorners()[0], high = low;
            for (const vec2& corner : piece->GetWorldCorners()) {
                low = vec2{std::min(low.x, corner.x), std::min(low.y, corner.y)};
                high = vec2{std::max(high.x, corner.x), std::max(high.y, corner.y)};
            }
            const bool apart = low.x >= right || high.x <= left || low.y >= bottom || high.y <= top;
            EXPECT_TRUE(apart) << piece->GetFullPath() << " from " << low.x << "," << low.y << " to " << high.x << ","
                               << high.y << " reaches the help's band";
        }
    }
    EXPECT_GE(texts, played);
    // The mahjong, the pair matching and the match-many.
    EXPECT_EQ(ownHelps, 3);
}

TEST_F(DemoPuzzlesPageTest, OneProfilePlaysEveryTileInTurnAndARestartKeepsThemSolved) {
    FixEngineRandSeed(kOneProfileSeed);
    if (!Start())
        GTEST_SKIP() << "no video driver or OpenGL 3.3 device";
    ASSERT_TRUE(IntoTheExtras());
    const std::vector<Tile> tiles = TilesOfThePages();
    ASSERT_GE(tiles.size(), 60u);
    std::vector<Board> boards;
    std::vector<bool> solved(tiles.size(), false);
    for (const Tile& tile : tiles) {
        boards.push_back(BoardOf(tile));
        ASSERT_FALSE(tile.node.empty()) << tile.name << ": no target";
        ASSERT_FALSE(boards.back().minigameGuid.empty()) << tile.name << ": no minigame in " << tile.file;
    }
    // The Puzzles button and every puzzle's arrow back click as a player clicks them.
    EXPECT_GT(Heard([&] { Click(kPuzzlesButtonX, kPuzzlesButtonY); }), 0) << "the Puzzles button is heard";
    // So do the pages' arrows, each one forward to the last page and back to the first.
    ASSERT_EQ(ShownPage(), 1);
    const int pages = static_cast<int>(pages_);
    for (int page = 1; page < pages; ++page) {
        EXPECT_GT(Heard([&] { Click(kNextPageX, kNextPageY); }), 0) << "the arrow from page " << page << " is heard";
        ASSERT_TRUE(FramesUntil([&] { return ShownPage() == page + 1; }, 10)) << "page " << page + 1;
    }
    for (int page = pages; page > 1; --page) {
        EXPECT_GT(Heard([&] { Click(kPreviousPageX, kPreviousPageY); }), 0)
            << "the arrow back from page " << page << " is heard";
        ASSERT_TRUE(FramesUntil([&] { return ShownPage() == page - 1; }, 10)) << "page " << page - 1;
    }
    const auto back = [&] {
        EXPECT_GT(Heard([&] { Click(kBackX, kBackY); }), 0) << "the arrow back is heard";
        return BackToThePage(true);
    };

    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        SCOPED_TRACE(tile.name);
        ASSERT_TRUE(ShowPage(tile.page)) << "page " << tile.page;
        ASSERT_EQ(OpenTile(tile.x, tile.y), tile.node);
        if (boards[index].hiddenObject) {
            ExpectItsOwnHiddenObjectBoard(tile, boards[index]);
            ASSERT_TRUE(back()) << Current();
            continue;
        }
        std::shared_ptr<CBaseMinigame> minigame;
        ExpectItsOwnBoard(tile, boards[index], minigame);
        if (minigame) {
            EXPECT_FALSE(minigame->IsFinished()) << "the board opened solved before it was played";
            bool solvedByInput = false;
            const int solveHeard = Heard([&] { solvedByInput = SolveByInput(tile, minigame); });
            if (solvedByInput)
                EXPECT_GT(solveHeard, 0) << "the moves that solve it are heard";
            if (!solvedByInput)
                EXPECT_TRUE(Skip()) << "the skip button never took input";
            solved[index] = FramesUntil([&] { return minigame->IsFinished(); }, 60);
            const bool staysInPlay = std::find(std::begin(kSkipLeavesInPlay), std::end(kSkipLeavesInPlay),
                                               tile.node) != std::end(kSkipLeavesInPlay) ||
                                     std::find(std::begin(kWonByItsGame), std::end(kWonByItsGame), tile.node) !=
                                         std::end(kWonByItsGame);
            EXPECT_TRUE(solved[index] || staysInPlay) << "not finished";
        }
        ASSERT_TRUE(back()) << Current();
    }

    // The Extras' arrow back to the main menu: the menu shows, not a black screen.
    Click(kBackX, kBackY);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DMainMenu"; }, 80));
    Frames(30);
    int width = 0, height = 0;
    const std::vector<std::uint8_t> menu = DecodePng(PictureFile("main_menu.png"), width, height);
    ASSERT_EQ(width, 1024);
    project_->Render();
    const SFrame frame = ReadBack();
    const auto at = [](int x, int y) { return (static_cast<std::size_t>(y) * 1024 + x) * 4; };
    for (const auto& [x, y] : {std::pair{20, 20}, std::pair{1000, 300}})
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(frame.rgba[at(x, y) + channel], menu[at(x, y) + channel], 6)
                << "the menu's background at " << x << "," << y;
    // The title's letters stand out of the background picture behind them.
    int ink = 0;
    for (int y = kTitleTop; y < kTitleTop + kTitleHeight; ++y)
        for (int x = kTitleLeft; x < kTitleLeft + kTitleWidth; ++x) {
            int difference = 0;
            for (int channel = 0; channel < 3; ++channel)
                difference += std::abs(frame.rgba[at(x, y) + channel] - menu[at(x, y) + channel]);
            ink += difference > 96 ? 1 : 0;
        }
    EXPECT_GT(ink, 500) << "the title's pixels";

    // The same profile after a restart: every tile opens its own board, solved.
    ASSERT_TRUE(Restart());
    ASSERT_TRUE(PastTheSplash());
    Click(340, 664);
    ASSERT_TRUE(FramesUntil([&] { return Current() == "DExtras"; }));
    Settle();
    for (std::size_t index = 0; index < tiles.size(); ++index) {
        const Tile& tile = tiles[index];
        SCOPED_TRACE(tile.name + " after the restart");
        ASSERT_TRUE(ShowPage(tile.page)) << "page " << tile.page;
        ASSERT_EQ(OpenTile(tile.x, tile.y), tile.node);
        if (boards[index].hiddenObject) {
            ExpectItsOwnHiddenObjectBoard(tile, boards[index]);
            ASSERT_TRUE(BackToThePage()) << Current();
            continue;
        }
        std::shared_ptr<CBaseMinigame> minigame;
        ExpectItsOwnBoard(tile, boards[index], minigame);
        if (solved[index])
            EXPECT_TRUE(minigame && minigame->IsFinished()) << "shown solved";
        ASSERT_TRUE(BackToThePage()) << Current();
    }
}

}  // namespace puzzles_page
}  // namespace
}  // namespace Velto::Test
