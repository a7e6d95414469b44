// The snow-dome: faces whose neighbours come from the nearest path points, the selection and
// swap of pieces with their highlight colours, the pieces found by texture and type, the
// solve and the shuffle of 250 neighbour swaps against a python3 model of the generator.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "minigames/path_points/pathpoint.h"
#include "minigames/rotation/snowdome_minigame.h"
#include "reflection/class_registration.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"

#include <sstream>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A dome whose frozen state the test sets by hand: IsTimeFrozen returns the public flag, so a
// click can be tried in frozen time and again straight after it without driving any clock.
class CFreezableSnowdome : public CSnowdomeMinigame {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // There is nothing to register beyond what the base class offers, so it only reports success.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
    bool IsTimeFrozen() const override { return frozen; }
    bool frozen = false;
};

VELTO_RTTI_CLASS_INLINE(CFreezableSnowdome, CSnowdomeMinigame, "CFreezableSnowdome", 0);

// The comparison is exact on all four channels, alpha included. That works as long as an element's
// colour is one of the constants itself; a blended colour would equal none of them.
bool SameColour(const color& a, const color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// Turns a highlight into a word, so that the state of a whole row reads as one string in a failure
// message. A colour that is none of the four constants becomes "other" and fails the comparison
// instead of passing as a near match.
std::string ColourName(const color& c) {
    if (SameColour(c, CSnowdomeElement::kNormal))
        return "white";
    if (SameColour(c, CSnowdomeElement::kHovered))
        return "grey";
    if (SameColour(c, CSnowdomeElement::kSelected))
        return "red";
    if (SameColour(c, CSnowdomeElement::kNeighbour))
        return "green";
    return "other";
}

// Builds a dome named "Dome" with the sets and faces below it, while path points are made without
// the dome as parent. A test either lays out its own faces or calls MakeRow and then StartRow;
// Click, Textures and StartRow work on the faces member and need it filled first.
class SnowdomeTest : public MinigameKit {
protected:
    void SetUp() override {
        CFreezableSnowdome::StaticClassInfo();
        CSnowdomeElement::StaticClassInfo();
        CSnowdomeTextureSet::StaticClassInfo();
        CPathpoint::StaticClassInfo();
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CFreezableSnowdome>("Dome");
        // Puts the finish into the kit's log, where a test finds it with TakeLog.
        LogEvent(game, "OnFinished");
        game->SetSwitchSound("swap.ogg");
    }
    // A set of pictures "<name>_top", "<name>_right" and "<name>_left" that belongs on the type.
    std::shared_ptr<CSnowdomeTextureSet> Set(const std::string& name, std::int32_t solutionFor) {
        auto set = Make<CSnowdomeTextureSet>(name, game);
        set->Set(name + "_top", name + "_right", name + "_left", solutionFor);
        return set;
    }
    // The type says which of a set's three pictures the face can show, the texture says which
    // set's piece lies on it now, and the position decides which path point is nearest to it.
    std::shared_ptr<CSnowdomeElement> Face(const std::string& name, std::int32_t type, const vec2& at,
                                           const std::string& texture) {
        auto face = Make<CSnowdomeElement>(name, game);
        face->SetPartType(type);
        face->SetPosition(at);
        face->SetTexture(texture);
        return face;
    }
    // The returned pointer may be dropped: MakeRow keeps its points only in a local vector, and
    // the dome still finds them when it collects.
    std::shared_ptr<CPathpoint> Point(const std::string& name, const vec2& at) {
        auto point = Make<CPathpoint>(name);
        point->SetPosition(at);
        return point;
    }
    // AddNeighbour is called on both ends, so that a swap is possible whichever of the two faces
    // is selected first. The order of the Link calls is also the order in which a point gets its
    // neighbours, which the shuffle model depends on.
    static void Link(const std::shared_ptr<CPathpoint>& a, const std::shared_ptr<CPathpoint>& b) {
        a->AddNeighbour(b);
        b->AddNeighbour(a);
    }
    // Colours in the order of the given faces, parted by single spaces; an empty list gives an
    // empty string.
    std::string Colours(const std::vector<std::shared_ptr<CSnowdomeElement>>& faces) {
        std::string text;
        for (const auto& face : faces)
            text += (text.empty() ? "" : " ") + ColourName(face->GetColor());
        return text;
    }
    // A row of four faces, points linked A-B, B-C and C-D; A and B hold each other's piece.
    void MakeRow() {
        // A face is in place when the set its picture belongs to is meant for the face's own type.
        // A is a top face with r_top, from the set for right, and B is a right face with t_right,
        // from the set for top, so both are wrong. C with l_left is right. D is a left face with
        // t_left and stays wrong even after A and B are exchanged.
        Set("t", kSnowdomeTop);
        Set("r", kSnowdomeRight);
        Set("l", kSnowdomeLeft);
        faces = {Face("A", kSnowdomeTop, {0, 0}, "r_top"), Face("B", kSnowdomeRight, {100, 0}, "t_right"),
                 Face("C", kSnowdomeLeft, {200, 0}, "l_left"), Face("D", kSnowdomeLeft, {300, 0}, "t_left")};
        // Point k lies at (100k + 10, 5), about 11 units from face k and at least 90 from the
        // other faces, so each face has a point that is clearly its own.
        std::vector<std::shared_ptr<CPathpoint>> points;
        for (int k = 0; k < 4; ++k)
            points.push_back(Point("P" + std::to_string(k), {100.0f * static_cast<float>(k) + 10.0f, 5.0f}));
        for (int k = 0; k < 3; ++k)
            Link(points[static_cast<std::size_t>(k)], points[static_cast<std::size_t>(k) + 1]);
    }
    // The first activation collects and shuffles; the row's pieces are put back after it.
    void StartRow() {
        // MakeRow must have run before this, since the four faces are indexed without a check. The
        // shuffle draws random swaps, so without writing the pictures back the tests could not
        // name what they expect to see.
        game->Activate();
        const char* pieces[4] = {"r_top", "t_right", "l_left", "t_left"};
        for (std::size_t k = 0; k < 4; ++k)
            faces[k]->SetTexture(pieces[k]);
        // Drops what the activation logged, so that a later TakeLog holds only what the test
        // itself caused.
        TakeLog();
    }
    // Takes an index into the faces member; button 0 is the left button.
    void Click(std::size_t face, std::int32_t button = 0) { faces[face]->MouseClick(button, {}); }
    // The pictures in row order, parted by spaces. The separator depends on the text so far, so an
    // empty name on the first face would leave no gap in front of the second.
    std::string Textures() {
        std::string text;
        for (const auto& face : faces)
            text += (text.empty() ? "" : " ") + face->GetTextureName();
        return text;
    }

    std::shared_ptr<CFreezableSnowdome> game;
    std::vector<std::shared_ptr<CSnowdomeElement>> faces;
    // Collects the names of the sounds played, which lets a test check both that a swap sounds and
    // that a mere change of selection is silent.
    RecordingSoundHook sounds;
};

TEST_F(SnowdomeTest, TheSelectionSelectsSwapsWithAMarkedNeighbourEndsOnItselfAndMovesToAnUnmarkedFace) {
    MakeRow();
    StartRow();
    ASSERT_EQ(game->GetFaceCount(), 4u);
    EXPECT_EQ(Colours(faces), "white white white white");

    // B is linked to A and C, so these two turn green, while D is two links away and stays white.
    Click(1);
    EXPECT_EQ(Colours(faces), "green red green white") << "no selection: selected, neighbours marked";
    EXPECT_EQ(game->GetSelected(), faces[1]);
    Click(1);
    EXPECT_EQ(Colours(faces), "white white white white") << "the same face: deselected";
    EXPECT_FALSE(game->GetSelected());

    // Selecting A marks only B. D is therefore unmarked, and the click on it clears A and B,
    // selects D and marks C, its only neighbour.
    Click(0);
    Click(3);
    EXPECT_EQ(Colours(faces), "white white green red") << "an unmarked face: the selection moves";
    EXPECT_EQ(Textures(), "r_top t_right l_left t_left") << "no swap";
    EXPECT_TRUE(sounds.played.empty());

    // D is still selected here and A is not marked, so this click only moves the selection to A
    // and marks B. The next click is the one that swaps.
    Click(0);
    Click(1);
    EXPECT_EQ(Colours(faces), "white white white white");
    // The faces exchange sets, not file names: A takes set t and shows its top picture, B takes
    // set r and shows its right picture. Copying the names across would have put t_right on a top
    // face.
    EXPECT_EQ(Textures(), "t_top r_right l_left t_left") << "a marked neighbour: the pieces are exchanged";
    EXPECT_FALSE(game->GetSelected());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"swap.ogg"}));
    EXPECT_FALSE(game->IsFinished()) << "D still shows the top piece";
}

TEST_F(SnowdomeTest, AHoveredNeighbourIsGreyAfterTheSwapAndTheLastSwapFinishesBeforeItsSound) {
    MakeRow();
    StartRow();
    // Corrects D, which leaves A and B as the only wrong faces, so that exchanging the two solves
    // the puzzle.
    faces[3]->SetTexture("l_left");
    faces[2]->SetTexture("l_left");
    Click(0);
    // The pointer enters B while B is marked. The hover is remembered beneath the mark and shows
    // as grey once the swap has cleared the marks.
    faces[1]->MouseEnter(nullptr, {});
    EXPECT_EQ(ColourName(faces[1]->GetColor()), "green") << "a marked face keeps its mark while hovered";
    Click(1);
    EXPECT_EQ(Colours(faces), "white grey white white");
    EXPECT_TRUE(game->IsFinished());
    // TakeLog is kept in a variable because the search needs both ends of one and the same log.
    const GameKitLog log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "OnFinished"), log.end());
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"swap.ogg"}));
    // The hover still ends after the finish; otherwise B would stay grey on a solved dome.
    faces[1]->MouseLeave(nullptr);
    EXPECT_EQ(ColourName(faces[1]->GetColor()), "white");
    // A finished minigame takes no more pointer.
    faces[2]->MouseEnter(nullptr, {});
    Click(2);
    EXPECT_EQ(Colours(faces), "white white white white");
}

TEST_F(SnowdomeTest, OnlyLeftAndTouchClicksOfAShownCursorOnATakingMinigameAct) {
    MakeRow();
    // Made without the dome as parent, so this element has no minigame to report its clicks to.
    auto outside = Make<CSnowdomeElement>("Outside");
    StartRow();
    for (const std::int32_t button : {1, 2}) {
        Click(0, button);
        EXPECT_FALSE(game->GetSelected()) << "button " << button;
    }
    // Each obstacle is lifted before the next is tried, so a dropped click has one cause only, and
    // the touch click at the end shows that nothing else was holding the clicks back.
    game->frozen = true;
    Click(0);
    EXPECT_FALSE(game->GetSelected()) << "frozen";
    game->frozen = false;
    cursor->SetLayerVisible(100, false);
    Click(0);
    EXPECT_FALSE(game->GetSelected()) << "hidden cursor";
    // Takes away the hidden layer, so that the cursor counts as shown again for the clicks below.
    cursor->RemoveLayer(100);
    // Neither call may rely on a minigame being there; the click has only to return, and the hover
    // must not be taken.
    outside->MouseClick(0, {});
    outside->MouseEnter(nullptr, {});
    EXPECT_FALSE(outside->IsHovered()) << "no minigame above it";
    Click(0, 3);
    EXPECT_EQ(game->GetSelected(), faces[0]) << "touch";
}

TEST_F(SnowdomeTest, PiecesAreFoundByTextureForTheFaceTypeTheFirstSetWinningAndSetsSharingATypeBothFit) {
    // The sets overlap on purpose: first and twin share the top picture first_top but are meant
    // for different types, while first and also are both meant for top.
    auto first = Set("first", kSnowdomeTop);
    auto twin = Make<CSnowdomeTextureSet>("Twin", game);
    twin->Set("first_top", "twin_right", "twin_left", kSnowdomeRight);
    auto alsoTop = Set("also", kSnowdomeTop);
    // The lookups work on what was collected, so this has to come after the sets are made. It is
    // repeated below once the faces exist.
    game->CollectObjects();
    EXPECT_EQ(game->FindTextureSet("first_top", kSnowdomeTop), first) << "the first in hierarchy order";
    EXPECT_EQ(game->FindTextureSet("twin_right", kSnowdomeRight), twin);
    // The name is compared only with the picture for the asked type. Twin does own twin_right, but
    // its picture for top is first_top.
    EXPECT_FALSE(game->FindTextureSet("twin_right", kSnowdomeTop)) << "looked up for the type only";
    EXPECT_FALSE(game->FindTextureSet("FIRST_TOP", kSnowdomeTop)) << "exact bytes";
    EXPECT_EQ(twin->TextureFor(7), "first_top") << "an unknown type reads the top picture";

    auto a = Face("A", kSnowdomeTop, {0, 0}, "first_top");
    auto b = Face("B", kSnowdomeTop, {50, 0}, "also_top");
    auto c = Face("C", kSnowdomeRight, {90, 0}, "also_right");
    auto stray = Face("Stray", kSnowdomeLeft, {120, 0}, "nothing.png");
    game->CollectObjects();
    // Twin also has first_top but is meant for right; had it been the one found, A would count as
    // wrong.
    EXPECT_TRUE(a->IsInPlace()) << "the first set with the picture decides, not the twin";
    EXPECT_TRUE(b->IsInPlace()) << "two sets for one type both fit";
    // also_right belongs to a set meant for top, and C is a right face.
    EXPECT_FALSE(c->IsInPlace());
    EXPECT_FALSE(stray->IsInPlace()) << "a picture of no set is not in place";
    // Swaps need both pieces.
    game->SwapTextureSets(*stray, *a, false);
    EXPECT_EQ(stray->GetTextureName(), "nothing.png");
    EXPECT_EQ(a->GetTextureName(), "first_top");
    // A holds set first and C holds set also, so A receives also_top and C first_right. Had the
    // lookup for A found twin, C would show twin_right.
    game->SwapTextureSets(*a, *c, false);
    EXPECT_EQ(a->GetTextureName(), "also_top");
    EXPECT_EQ(c->GetTextureName(), "first_right") << "the first set's picture for the right type";

    // There are no path points here, so the shuffle at this start moves nothing, and the pictures
    // below come from the skip alone.
    game->Activate();
    TakeLog();
    game->Skip();
    EXPECT_EQ(a->GetTextureName(), "first_top");
    // B already fitted with also_top, yet the solve gives it the first set meant for top as well.
    // The solve assigns pictures by type and does not look at what a face shows.
    EXPECT_EQ(b->GetTextureName(), "first_top") << "the first set meant for the type";
    EXPECT_EQ(c->GetTextureName(), "twin_right");
    EXPECT_EQ(stray->GetTextureName(), "") << "no set is meant for the left type";
    // The skip finishes the game although Stray has been left without a picture.
    EXPECT_TRUE(game->IsFinished());
    EXPECT_TRUE(sounds.played.empty()) << "the solve plays no switch sound";
}

TEST_F(SnowdomeTest, NeighboursComeFromTheNearestPointsWithDuplicatesAndTheFaceItself) {
    Set("t", kSnowdomeTop);
    auto a = Face("A", kSnowdomeTop, {0, 0}, "t_top");
    auto b = Face("B", kSnowdomeTop, {100, 0}, "t_top");
    // Near A and Also near A are both exactly 5 units from A, being (3, 4) and (-3, 4), so only
    // their order can decide between them.
    auto near = Point("Near A", {3, 4});
    auto alsoA = Point("Also near A", {-3, 4});
    auto nearB = Point("Near B", {100, 1});
    // The link to Also near A is made first, and this is why A itself comes first in the list of
    // its neighbours: the face nearest to that point is A again.
    Link(near, alsoA);
    Link(near, nearB);
    game->CollectObjects();
    EXPECT_EQ(game->FindNearestPathpoint(*a), near) << "a tie goes to the first";
    const auto neighbours = game->CollectNeighbours(*a);
    ASSERT_EQ(neighbours.size(), 2u);
    EXPECT_EQ(neighbours[0], a) << "its own neighbour through a point nearest to it";
    EXPECT_EQ(neighbours[1], b);
    // The shuffle at this start may swap, but both faces are tops with pieces of the same set, so
    // no picture changes.
    game->Activate();
    a->MouseClick(0, {});
    // A is in its own neighbour list. If the neighbour marks were set after the selection, the
    // clicked face would look like a neighbour of itself.
    EXPECT_TRUE(a->IsSelected()) << "the selected mark comes last";
    EXPECT_FALSE(a->IsNeighbourMarked());
    EXPECT_TRUE(b->IsNeighbourMarked());

    // Without points nobody has neighbours.
    auto lone = Make<CFreezableSnowdome>("Lone");
    EXPECT_TRUE(lone->CollectNeighbours(*a).empty());
}

TEST_F(SnowdomeTest, TheSeededShuffleOf250SwapsMatchesAPythonModelAndTestsNoSolution) {
    // Six faces, two of each type, in a ring of points with one spoke: every face starts in place.
    Set("t", kSnowdomeTop);
    Set("r", kSnowdomeRight);
    Set("l", kSnowdomeLeft);
    const std::int32_t types[6] = {kSnowdomeTop, kSnowdomeRight, kSnowdomeLeft,
                                   kSnowdomeTop, kSnowdomeRight, kSnowdomeLeft};
    const char* starts[6] = {"t_top", "r_right", "l_left", "t_top", "r_right", "l_left"};
    std::vector<std::shared_ptr<CPathpoint>> points;
    for (int k = 0; k < 6; ++k) {
        const float x = 100.0f * static_cast<float>(k);
        faces.push_back(Face("F" + std::to_string(k), types[k], {x, 0}, starts[k]));
        points.push_back(Point("P" + std::to_string(k), {x, 2}));
    }
    const std::vector<std::pair<int, int>> links = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}, {5, 0}, {0, 3}};
    // The order of the links fixes the order of each neighbour list, and the shuffle picks from
    // that list by index. F0 gets 1, then 5, then 3.
    for (const auto& [from, to] : links)
        Link(points[static_cast<std::size_t>(from)], points[static_cast<std::size_t>(to)]);
    // Only collects. Activate would shuffle as well, which would move the pieces away from the
    // start pictures written into the model.
    game->CollectObjects();

    // Writes the neighbour lists as Python lists of face numbers, "F3" becoming 3; Python accepts
    // the trailing commas. As the lists come from the dome itself, the model checks the draws and
    // the swaps, not the search for neighbours.
    std::ostringstream neighbourText;
    for (const auto& face : faces) {
        neighbourText << "[";
        for (const auto& neighbour : game->CollectNeighbours(*face))
            neighbourText << neighbour->GetName().substr(1) << ",";
        neighbourText << "],";
    }
    TempDir dir;
    const std::string script = dir.File("shuffle.py");
    const std::string result = dir.File("shuffle.txt");
    // An index is the draw modulo 10000, over 10000, times n, cut to a whole number, and f32
    // rounds each step to single precision as the engine's floats do. A draw of 3334 among 6 faces
    // gives 2.0004, so face 2; 9999 gives 5.9994, so an index never reaches n. The second draw is
    // taken only if the face has neighbours, and a draw too many or too few would shift all that
    // follow.
    WriteFileBytes(script,
                   "import struct, sys\n"
                   "state = 4242\n"
                   "def rand():\n"
                   "    global state\n"
                   "    state = (state * 214013 + 2531011) & 0xFFFFFFFF\n"
                   "    return (state >> 16) & 0x7FFF\n"
                   "def f32(x):\n"
                   "    return struct.unpack('f', struct.pack('f', x))[0]\n"
                   "def index(n):\n"
                   "    return int(f32(f32((rand() % 10000) / 10000.0) * n))\n"
                   "types = [0, 1, 2, 0, 1, 2]\n"
                   "sets = [('t_top', 't_right', 't_left', 0), ('r_top', 'r_right', 'r_left', 1),\n"
                   "        ('l_top', 'l_right', 'l_left', 2)]\n"
                   "def pic(s, t):\n"
                   "    return s[1] if t == 1 else s[2] if t == 2 else s[0]\n"
                   "def find(name, t):\n"
                   "    return next((s for s in sets if pic(s, t) == name), None)\n"
                   "tex = ['t_top', 'r_right', 'l_left', 't_top', 'r_right', 'l_left']\n"
                   "neighbours = [" + neighbourText.str() + "]\n"
                   "for _ in range(250):\n"
                   "    i = index(6)\n"
                   "    near = neighbours[i]\n"
                   "    if not near:\n"
                   "        continue\n"
                   "    j = near[index(len(near))]\n"
                   "    sa, sb = find(tex[i], types[i]), find(tex[j], types[j])\n"
                   "    if sa and sb:\n"
                   "        tex[i], tex[j] = pic(sb, types[i]), pic(sa, types[j])\n"
                   "open(sys.argv[1], 'w').write(' '.join(tex))\n");
    // Stops here if the script fails, as there would be no result to read.
    ASSERT_EQ(RunTool("/usr/bin/python3 '" + script + "' '" + result + "'"), 0);
    const std::string expected = ReadFileBytes(result);

    // Seeded directly before the shuffle with the model's start state, so that no other draw comes
    // between.
    EngineSeedRand(4242);
    game->Shuffle();
    EXPECT_EQ(Textures(), expected);
    // Guards against an empty success, in which neither the model nor the dome had moved a piece.
    EXPECT_NE(Textures(), "t_top r_right l_left t_top r_right l_left") << "the shuffle moved something";
    EXPECT_FALSE(game->IsFinished());
}

TEST_F(SnowdomeTest, ANewGameShufflesAtItsFirstStartAndAShuffleThatLeavesAllInPlaceDoesNotFinish) {
    // No points: no face has neighbours and the shuffle changes nothing.
    Set("t", kSnowdomeTop);
    auto a = Face("A", kSnowdomeTop, {0, 0}, "t_top");
    EngineSeedRand(9);
    game->Activate();
    EXPECT_EQ(game->GetFaceCount(), 1u);
    // Each of the 250 rounds draws a face first. The second draw, for a neighbour, is skipped when
    // the list is empty.
    EXPECT_EQ(DrawsSinceSeed(9, 300), 250) << "one draw an iteration without neighbours";
    EXPECT_EQ(a->GetTextureName(), "t_top");
    EXPECT_FALSE(game->IsFinished()) << "the shuffle tests no solution";

    // Without faces the shuffle draws nothing.
    auto empty = Make<CSnowdomeMinigame>("Empty");
    // The face is removed from the hierarchy and the test's own pointer is dropped too, so that
    // nothing keeps it for the new dome to find.
    hierarchy->DeleteObject(a);
    a.reset();
    EngineSeedRand(9);
    empty->Shuffle();
    EXPECT_EQ(DrawsSinceSeed(9, 10), 0);
}

TEST_F(SnowdomeTest, FacesTypesAndPicturesRoundTripAndALoadedFaceShowsNoHighlight) {
    MakeRow();
    StartRow();
    // Selecting A marks B green, so B is saved while highlighted and the white expected below
    // really tests the load.
    Click(0);
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The lambda stores each second hierarchy in copies and also returns it, so the loaded objects
    // outlive the helper and can be examined afterwards.
    ExpectObjectFormsRoundTrip(*hierarchy, "Dome.B", {"Part type", "Texture Name"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    // Without this an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(copies.empty());
    for (const auto& copy : copies) {
        const auto b = DynamicCast<CSnowdomeElement>(copy->FindObjectByPath("Dome.B"));
        const auto set = DynamicCast<CSnowdomeTextureSet>(copy->FindObjectByPath("Dome.r"));
        const auto dome = DynamicCast<CSnowdomeMinigame>(copy->FindObjectByPath("Dome"));
        ASSERT_TRUE(b && set && dome);
        EXPECT_EQ(b->GetPartType(), kSnowdomeRight);
        EXPECT_EQ(b->GetTextureName(), "t_right");
        EXPECT_EQ(ColourName(b->GetColor()), "white") << "the load resets the highlight";
        // The set keeps all three pictures and the type it is meant for; the left picture is read
        // because no face of the row shows it.
        EXPECT_EQ(set->TextureFor(kSnowdomeLeft), "r_left");
        EXPECT_EQ(set->GetSolutionFor(), kSnowdomeRight);
        EXPECT_TRUE(dome->FindProperty("Switch elements sound", ""));
    }
}

} // namespace
} // namespace Velto::Test
