// Move tokens without the demo: attribute matching, the two-way links, which gestures a
// token offers, clicks and drags along a link with their release rule, the order of events
// and sounds, the board set-up, the dynamic depth, the drag texture, the editor's arrows and
// the skip, whose tokens survive a reload named by one slot each.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "input/gesture_event_info.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigames_objects_library.h"
#include "minigames/standalone/move_tokens_minigame.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "support/hierarchy_doubles.h"
#include "support/object_round_trip.h"

#include <cmath>

namespace Velto::Test {

// The fixture's minigame, defined once for the whole suite (the linked buttons' cases use it too).
VELTO_RTTI_CLASS(CTestMinigame, CBaseMinigame, "CTestMinigame", 0);

namespace {

using Slot = std::shared_ptr<CMoveTokensMGSlot>;
using Token = std::shared_ptr<CMoveTokensMGToken>;

// Builds small boards of slots and tokens under one minigame and records their events and sounds.
// A case usually adds slots and tokens, links them, calls Start, then drives a token with clicks
// or drags and lets Glide run the frames until it rests. Start empties the event log, so what a
// case reads afterwards comes from its own actions.
class MoveTokensTest : public MinigameKit {
protected:
    void SetUp() override {
        // Checked before the base set-up, so a class without its info fails here and not at the
        // first object made.
        for (const auto& info : {CMoveTokensMinigame::StaticClassInfo(), CMoveTokensMGSlot::StaticClassInfo(),
                                 CMoveTokensMGToken::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        core.createXml = [] { return CreateXMLNode(); };
        game = Make<CMoveTokensMinigame>("Tokens");
        // The minigame and the slots share event names and the log lines carry no sender, so only
        // the order of the lines tells which of them fired.
        for (const char* event : {"OnFinished", "OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced"})
            LogEvent(game, event);
        game->FindProperty("Token Start Move Sound", "")->SetText("start.wav");
        game->FindProperty("Token End Move Sound", "")->SetText("end.wav");
        // In units per second: the 100 units from A to B take half a second.
        game->FindProperty("Token Speed", "")->SetText("200");
    }
    Slot AddSlot(const std::string& name, const vec2& at, const std::vector<std::int32_t>& attributes = {}) {
        Slot slot = Make<CMoveTokensMGSlot>(name, game);
        slot->SetPosition(at);
        slot->SetAttributes(attributes);
        for (const char* event : {"OnTokenPlaced", "OnGoodTokenPlaced", "OnBadTokenPlaced", "OnTokenMoved",
                                  "OnGoodTokenMoved", "OnBadTokenMoved"})
            LogEvent(slot, event);
        return slot;
    }
    // The slot and the token name each other, and both sides are written here. Without a slot the
    // token stays a stray with no current slot, which some cases want.
    Token AddToken(const std::string& name, const Slot& slot, const std::vector<std::int32_t>& attributes = {}) {
        Token token = Make<CMoveTokensMGToken>(name, game);
        token->SetAttributes(attributes);
        if (slot) {
            slot->SetToken(token);
            // Absolute coordinates, because the slot and the token are separate children and the
            // token has to lie exactly on the slot.
            token->SetPositionAbsolute(slot->GetPositionAbsolute());
            token->SetCurrentSlot(slot);
        }
        return token;
    }
    static void Link(const Slot& a, const Slot& b) {
        reference_ptr<CMoveTokensMGSlot> entry;
        entry = b;
        a->GetLinks().push_back(entry);
        // The entry above is one-way. Reporting the change of the "Links" field is what makes the
        // slot tidy its list and add the link back from b.
        a->OnNotification(a->GetClassTypeInfo()->FindField("Links"));
    }
    // A at (0, 0) holding T, B at (100, 0) and C at (0, 100) free, both linked to A.
    void Star() {
        a = AddSlot("A", {0.0f, 0.0f});
        // B is the only slot that asks for attributes and they equal T's, so the board stays
        // unsolved until T arrives there.
        b = AddSlot("B", {100.0f, 0.0f}, std::vector<std::int32_t>{1, 2});
        c = AddSlot("C", {0.0f, 100.0f});
        t = AddToken("T", a, std::vector<std::int32_t>{1, 2});
        // B is linked before C, and a drag picks the first free slot in link order, so swapping
        // these two lines would change the drag's target.
        Link(a, b);
        Link(a, c);
        Start();
    }
    // Loads first and activates second, then throws away whatever was logged on the way.
    void Start() {
        game->OnLoaded();
        game->Activate();
        TakeLog();
    }
    static std::vector<std::string> LinkNames(const Slot& slot) {
        std::vector<std::string> names;
        for (const auto& link : slot->GetLinks()) {
            // A link whose target was deleted locks to null and is listed as "-", so dead entries
            // can be counted as well.
            const Slot target = link.Lock();
            names.push_back(target ? target->GetName() : "-");
        }
        return names;
    }
    static std::set<std::int32_t> Gestures(const Token& token) {
        std::set<std::int32_t> kinds;
        token->GetExpectedGestures(kinds);
        return kinds;
    }
    void Glide() {
        // The frame limit keeps a token that never arrives from hanging the suite; the case's own
        // checks then fail instead.
        for (int frame = 0; frame < 200 && t->IsMoving(); ++frame)
            RunFrames(1);
    }
    SDragGestureEventInfo Drag(const vec2& at) {
        SDragGestureEventInfo info;
        info.position = at;
        return info;
    }

    std::shared_ptr<CMoveTokensMinigame> game;
    Slot a, b, c;
    Token t;
    RecordingSoundHook sounds;
};

// The comparison goes element by element: {1, 2} and {2, 1} differ although they hold the same
// values, while two empty lists are equal.
TEST(MoveTokensAttributesTest, ListsMatchOnlyWhenEqualInOrderAndLength) {
    struct Case {
        std::vector<std::int32_t> first;
        std::vector<std::int32_t> second;
        bool equal;
    };
    const Case cases[] = {{{1, 2}, {2, 1}, false}, {{3}, {3, 3}, false}, {{}, {}, true}, {{}, {1}, false}, {{4, 5}, {4, 5}, true}};
    for (const Case& c : cases)
        EXPECT_EQ(AttributeListsEqual(c.first, c.second), c.equal) << c.first.size() << "/" << c.second.size();
}

TEST_F(MoveTokensTest, AnEmptySlotListIsSatisfiedWhileGoodPlacementNeedsEqualLists) {
    const Slot plain = AddSlot("Plain", {0.0f, 0.0f});
    const Slot wanting = AddSlot("Wanting", {50.0f, 0.0f}, {7});
    // A slot without attributes asks for nothing, so it is satisfied even while empty.
    EXPECT_TRUE(plain->IsSatisfied());
    EXPECT_FALSE(wanting->IsSatisfied());
    const Token token = AddToken("Red", plain, {7});
    EXPECT_TRUE(plain->IsSatisfied()) << "any token";
    TakeLog();
    // Being satisfied and being well placed are different tests. Plain accepts any token, yet its
    // empty list differs from the token's {7}, so the arrival counts as bad.
    plain->OnTokenArrived();
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnTokenPlaced", "OnBadTokenPlaced"})) << "no minigame link yet";
    // Naming the token is enough for the slot's check, although the token's own current slot is
    // still Plain.
    wanting->SetToken(token);
    EXPECT_TRUE(wanting->IsSatisfied());
}

TEST_F(MoveTokensTest, LinksStayTwoWayWithoutSelfEntriesDuplicatesOrRepeatedDeadEntries) {
    const Slot x = AddSlot("X", {0.0f, 0.0f});
    const Slot y = AddSlot("Y", {10.0f, 0.0f});
    const Slot gone1 = AddSlot("Gone 1", {20.0f, 0.0f});
    const Slot gone2 = AddSlot("Gone 2", {30.0f, 0.0f});
    // The raw list holds X itself, Y twice and two slots about to be deleted; a single
    // notification at the end has to sort all of it out.
    for (const Slot& target : {x, y, y, gone1, gone2}) {
        reference_ptr<CMoveTokensMGSlot> entry;
        entry = target;
        x->GetLinks().push_back(entry);
    }
    // The entries count as dead from here on, even though the test still holds pointers to both
    // slots.
    hierarchy->DeleteObject(gone1);
    hierarchy->DeleteObject(gone2);
    x->OnNotification(x->GetClassTypeInfo()->FindField("Links"));
    // Of the five entries, the one to X itself is dropped, the two to Y become one and the two
    // dead ones become one.
    EXPECT_EQ(LinkNames(x), (std::vector<std::string>{"Y", "-"}));
    EXPECT_EQ(LinkNames(y), (std::vector<std::string>{"X"})) << "the back link";
}

TEST_F(MoveTokensTest, ATokenOffersDragThenTapOnlyWhenItCanMove) {
    Star();
    EXPECT_EQ(Gestures(t), (std::set<std::int32_t>{kGestureDrag, kGestureTap}));
    a->SetLocked(true);
    EXPECT_TRUE(Gestures(t).empty()) << "a locked slot's token";
    // Unlocked again so that the lock set by hand cannot explain the empty set after Finish.
    a->SetLocked(false);
    const Token stray = AddToken("Stray", nullptr);
    EXPECT_TRUE(Gestures(stray).empty()) << "no current slot";
    game->Finish();
    EXPECT_TRUE(Gestures(t).empty()) << "a finished minigame";
}

TEST_F(MoveTokensTest, AClickGlidesToTheOnlyFreeSlotWithEventsAndSoundsInOrder) {
    Star();
    t->MouseClick(0, {});
    EXPECT_FALSE(t->IsMoving()) << "two free slots: a click does nothing";
    // With C gone, B is the only free neighbour, so a click has one clear destination.
    hierarchy->DeleteObject(c);
    t->MouseClick(1, {});
    EXPECT_FALSE(t->IsMoving()) << "the right button";
    t->MouseClick(0, {});
    ASSERT_TRUE(t->IsMoving());
    EXPECT_EQ(t->GetMoveSpeed(), 200.0f);
    // The departure is judged against the slot being left: A's empty list differs from T's {1, 2},
    // so it is a bad move even though T is on its way to the right slot.
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnTokenMoved", "OnBadTokenMoved"})) << "A has no attributes, T has two";
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"start.wav"}));
    EXPECT_FALSE(a->GetToken());
    EXPECT_EQ(b->GetToken(), t) << "the target names it from the start of the glide";
    RunFrames(16);
    // Sixteen frames at 200 units per second; the token must still be under way, short of B at
    // 100.
    EXPECT_NEAR(t->GetPositionAbsolute().x, 200.0f * 16.0f * kFrameTime, 1e-3f) << "at the token speed";
    Glide();
    EXPECT_EQ(t->GetCurrentSlot(), b);
    // Compared exactly, so the glide has to end on the slot's position and not merely near it.
    EXPECT_EQ(t->GetPositionAbsolute().x, 100.0f);
    GameKitLog events;
    for (const std::string& line : TakeLog())
        if (line.rfind("On", 0) == 0)
            events.push_back(line);
    // The slot's placement events, then the minigame's, then the check that finishes.
    EXPECT_EQ(events, (GameKitLog{"OnTokenPlaced", "OnGoodTokenPlaced", "OnTokenPlaced", "OnGoodTokenPlaced", "OnFinished"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"start.wav", "end.wav"}));
    // Finishing locks the slots, so the solved board cannot be changed any more.
    EXPECT_TRUE(a->IsLocked() && b->IsLocked());
}

TEST_F(MoveTokensTest, ADragFollowsTheSegmentAndTheReleaseRuleDecidesTheSlot) {
    struct Case {
        const char* name;
        float release;
        const char* ends;
    };
    // The way from A to B is 100 long, so the release value is also the percentage. 40 goes back
    // and 50 already goes on; 180 is held at 100 and ends on B, while -30 is held at 0 and ends on
    // A.
    const Case cases[] = {{"40 %", 40.0f, "A"}, {"50 %", 50.0f, "B"}, {"past the end", 180.0f, "B"}, {"behind", -30.0f, "A"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Tears the fixture down and sets it up by hand, so each case starts on a fresh board; the
        // framework's own TearDown then cleans up after the last one.
        TearDown();
        SetUp();
        Star();
        SDragGestureEventInfo info = Drag({0.0f, 0.0f});
        info.renderGroup = 9;
        t->DragStart(info);
        // With the render group setting left as it is, the drag start leaves the caller's value
        // alone; the dynamic depth case turns the setting off and gets -1.
        EXPECT_EQ(info.renderGroup, 9);
        EXPECT_EQ(t->GetTarget(), b) << "the first free slot in link order";
        // The pointer lies 40 off the line, which must not show in the token's position.
        info.position = {c.release, 40.0f};
        t->DragUpdate(info);
        const float expected = std::fmin(std::fmax(c.release, 0.0f), 100.0f);
        EXPECT_EQ(t->GetPositionAbsolute().x, expected);
        EXPECT_EQ(t->GetPositionAbsolute().y, 0.0f) << "projected onto the segment";
        // The update writes the corrected position back into the caller's info, so that follows
        // the segment too.
        EXPECT_EQ(info.position.x, expected);
        t->DragEnd(info);
        // The release only picks the slot; the token may still have to travel there.
        Glide();
        EXPECT_EQ(t->GetCurrentSlot()->GetName(), c.ends);
        // Exactly one of the two slots may name the token afterwards, whichever way the release
        // went.
        EXPECT_EQ((c.ends[0] == 'A' ? a : b)->GetToken(), t);
        EXPECT_FALSE((c.ends[0] == 'A' ? b : a)->GetToken());
    }
    // Two slots at one point: the release always goes on.
    TearDown();
    SetUp();
    a = AddSlot("A", {0.0f, 0.0f});
    b = AddSlot("B", {0.0f, 0.0f});
    t = AddToken("T", a);
    Link(a, b);
    Start();
    SDragGestureEventInfo info = Drag({0.0f, 0.0f});
    t->DragStart(info);
    t->DragUpdate(info);
    t->DragEnd(info);
    Glide();
    // Both slots share one position, so only the current slot can show that the token moved on.
    EXPECT_EQ(t->GetCurrentSlot(), b);
}

TEST_F(MoveTokensTest, BuildBoardUnlocksTheDesignersLockAndAnAttributelessBoardIsSolvedAtLoad) {
    a = AddSlot("A", {0.0f, 0.0f}, {1});
    b = AddSlot("B", {100.0f, 0.0f});
    t = AddToken("T", a, {2});
    // Set before loading, as a lock stored with the board would be.
    a->SetLocked(true);
    Link(a, b);
    Start();
    EXPECT_FALSE(a->IsLocked());
    // A asks for {1} and holds a token with {2}, so the board is not solved.
    EXPECT_FALSE(game->IsFinished());

    const auto plain = Make<CMoveTokensMinigame>("Plain");
    AddToken("P", nullptr);
    Make<CMoveTokensMGSlot>("Free", plain);
    // Activated before loading, the reverse of Start, so the minigame is already interactive when
    // OnLoaded checks the board.
    plain->Activate();
    plain->OnLoaded();
    EXPECT_TRUE(plain->IsFinished()) << "interactive at load";
}

TEST_F(MoveTokensTest, DynamicDepthKeepsEqualFloorsInOrderAndMovesADraggedTokenPastAnother) {
    game->FindProperty("Use Dynamic depth", "")->SetText("1");
    game->FindProperty("Change Render Group on Drag", "")->SetText("0");
    a = AddSlot("A", {0.0f, 0.0f});
    b = AddSlot("B", {0.0f, 100.0f});
    const Slot d = AddSlot("D", {50.0f, 50.0f});
    t = AddToken("T", a);
    const Token u = AddToken("U", d);
    // Moved after AddToken, which had placed U on its slot. Heights 0.6 and 0.2 both round down to
    // 0, so the two tokens tie.
    u->SetPositionAbsolute({50.0f, 0.6f});
    t->SetPositionAbsolute({0.0f, 0.2f});
    Link(a, b);
    Start();
    const auto order = [&] {
        std::vector<std::string> names;
        // Slots are children of the minigame as well, so the list is narrowed to tokens.
        for (CHierarchyObject* child : game->GetChildren())
            if (dynamic_cast<CMoveTokensMGToken*>(child) != nullptr)
                names.push_back(child->GetName());
        return names;
    };
    EXPECT_EQ(order(), (std::vector<std::string>{"T", "U"})) << "equal floors keep list order";
    EXPECT_EQ(game->GetChildren().back()->GetName(), "U") << "tokens after every other child";
    SDragGestureEventInfo info = Drag({0.0f, 0.0f});
    t->DragStart(info);
    // With "Change Render Group on Drag" off, the drag start hands back -1.
    EXPECT_EQ(info.renderGroup, -1);
    info.position = {0.0f, 30.0f};
    t->DragUpdate(info);
    // T is now at 30 against U's floor of 0, so it moves behind U in the child list.
    EXPECT_EQ(order(), (std::vector<std::string>{"U", "T"})) << "passed below U";
    info.position = {0.0f, 0.0f};
    t->DragUpdate(info);
    // Back at 0 the floors tie again and T returns to its place before U; the order left by the
    // previous update does not stick.
    EXPECT_EQ(order(), (std::vector<std::string>{"T", "U"}));
}

// Tokens stored far off or not a number (a damaged save) take the nearest depth key, and the
// ties above the highest still step without an overflow.
TEST_F(MoveTokensTest, DynamicDepthSortsTokensStoredFarOffOrNotANumber) {
    game->FindProperty("Use Dynamic depth", "")->SetText("1");
    const float nan = std::nanf("");
    const Token tokens[] = {AddToken("T", AddSlot("A", {0.0f, 0.0f})), AddToken("U", AddSlot("B", {0.0f, 100.0f})),
                            AddToken("V", AddSlot("C", {0.0f, 200.0f}))};
    Start();
    struct Case {
        float t, u, v;
        std::vector<std::string> order;
    };
    // 3e30 lies far outside the range of a 32-bit integer, and 2147483520 is the largest float
    // below 2^31. In the second row the token that is not a number ends up between the far
    // negative and the far positive one.
    const Case cases[] = {
        {3e30f, 3e30f, 3e30f, {"T", "U", "V"}},
        {3e30f, -3e30f, nan, {"U", "V", "T"}},
        {nan, 2147483520.0f, -3e30f, {"V", "T", "U"}},
        {-3e30f, -3e30f, 1.0f, {"T", "U", "V"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.order.front() + c.order.back());
        tokens[0]->SetPosition({0.0f, c.t});
        tokens[1]->SetPosition({0.0f, c.u});
        tokens[2]->SetPosition({0.0f, c.v});
        // Sorts the tokens again on demand. The cases share one board, so each starts from the
        // child order the previous one left.
        game->BuildBoard();
        std::vector<std::string> names;
        for (CHierarchyObject* child : game->GetChildren())
            if (dynamic_cast<CMoveTokensMGToken*>(child) != nullptr)
                names.push_back(child->GetName());
        EXPECT_EQ(names, c.order);
    }
}

TEST_F(MoveTokensTest, TheOverCursorShowsOnLayerSixAndLeavingClearsIt) {
    Star();
    t->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->NameOnLayer(6), "") << "cursor 0 shows nothing";
    // The cursor setting is read on entering, so the token has to be entered again before the
    // change shows.
    t->FindProperty("Over cursor", "")->SetText("2");
    t->MouseEnter(nullptr, {});
    EXPECT_EQ(cursor->NameOnLayer(6), "type 2");
    t->MouseLeave(nullptr);
    EXPECT_EQ(cursor->NameOnLayer(6), "");
}

TEST_F(MoveTokensTest, TheDragTextureIsShownAndRestoredUnlessTheSavedNameIsEmpty) {
    Star();
    t->FindProperty("Drag Texture", "")->SetText("held.png");
    // The first pass has a texture to go back to. The second starts with an empty name, which is
    // not restored, so the drag texture stays on.
    for (const char* own : {"token.png", ""}) {
        SCOPED_TRACE(own);
        t->SetTexture(own);
        SDragGestureEventInfo info = Drag({0.0f, 0.0f});
        t->DragStart(info);
        EXPECT_EQ(t->GetTextureName(), "held.png");
        // 10 of 100 is under half the way, so the release sends the token back to A.
        info.position = {10.0f, 0.0f};
        t->DragUpdate(info);
        t->DragEnd(info);
        EXPECT_EQ(t->GetTextureName(), own[0] != '\0' ? own : "held.png");
        // Lets the token come to rest on A, so the next pass can start a new drag from there.
        Glide();
    }
}

TEST_F(MoveTokensTest, ASkipPlacesTheSkipTokensSilentlyAndNoTokenIsNamedTwiceAfterAReload) {
    a = AddSlot("A", {0.0f, 0.0f});
    b = AddSlot("B", {100.0f, 0.0f});
    c = AddSlot("C", {200.0f, 0.0f}, {5});
    t = AddToken("T", a);
    const Token u = AddToken("U", b, {5});
    const Slot d = AddSlot("D", {300.0f, 0.0f});
    const Token v = AddToken("V", d);
    // The solution moves T to B and U to C; V stays.
    b->FindProperty("Game Skipped Token", "")->SetGuid(t->GetGuid());
    c->FindProperty("Game Skipped Token", "")->SetGuid(u->GetGuid());
    Link(a, b);
    Link(b, c);
    Start();
    game->Skip();
    EXPECT_TRUE(game->IsFinished());
    const GameKitLog events = TakeLog();
    // The placement events stay out of the log, although both tokens change slots.
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnTokenPlaced"), 0);
    EXPECT_FALSE(a->GetToken()) << "its token moved to B";
    // B loses U and gains T in the same skip. Were U's old slot cleared after T had been set, B
    // would end up empty.
    EXPECT_EQ(b->GetToken(), t);
    EXPECT_EQ(c->GetToken(), u);
    EXPECT_EQ(t->GetPositionAbsolute().x, 100.0f);
    EXPECT_EQ(u->GetPositionAbsolute().x, 200.0f);
    EXPECT_EQ(t->GetCurrentSlot(), b);
    EXPECT_EQ(u->GetCurrentSlot(), c);
    // D names no skip token, so V must not be taken off it.
    EXPECT_EQ(d->GetToken(), v) << "a token that stays keeps its slot";

    CMemoryStreamWriter saved;
    hierarchy->SaveRaw(saved, *hierarchy->GetRoot());
    const std::shared_ptr<CHierarchy> copy = MakeSecondHierarchy();
    CMemoryStreamReader reader(saved.GetBytes());
    ASSERT_TRUE(copy->LoadRaw(reader));
    std::map<std::string, int> named;
    // Counts how many of the three slots name each token in the reloaded copy; a slot that kept
    // its old token would raise a count to 2.
    for (const char* name : {"A", "B", "C"})
        if (const auto token = DynamicCast<CMoveTokensMGSlot>(copy->FindObjectByPath(std::string("Tokens.") + name))->GetToken())
            ++named[token->GetName()];
    EXPECT_EQ(named["T"], 1);
    EXPECT_EQ(named["U"], 1);
}

TEST_F(MoveTokensTest, TheStateRoundTripsThroughBothObjectForms) {
    Star();
    // Leaves B as the only free slot, so the click below moves T there and solves the board.
    hierarchy->DeleteObject(c);
    t->MouseClick(0, {});
    Glide();
    ASSERT_TRUE(game->IsFinished());
    std::vector<std::shared_ptr<CHierarchy>> copies;
    // The callback keeps each new hierarchy in copies, so both reloaded forms are still alive for
    // the checks below.
    ExpectObjectFormsRoundTrip(*hierarchy, "Tokens.B", {"Slot is Locked", "Attributes"},
                               [&] { return copies.emplace_back(MakeSecondHierarchy()); });
    for (const auto& copy : copies) {
        const auto token = DynamicCast<CMoveTokensMGToken>(copy->FindObjectByPath("Tokens.T"));
        const auto slot = DynamicCast<CMoveTokensMGSlot>(copy->FindObjectByPath("Tokens.B"));
        ASSERT_TRUE(token && slot);
        // The token and the slot must refer to each other inside the copy, so both directions of
        // the pair have to survive the reload.
        EXPECT_EQ(token->GetCurrentSlot(), slot);
        EXPECT_EQ(slot->GetToken(), token);
        EXPECT_TRUE(slot->IsLocked());
        // The scene entry puts the occupant back on its slot.
        token->SetPositionAbsolute({-40.0f, 7.0f});
        slot->OnEnter();
        EXPECT_EQ(token->GetPositionAbsolute().x, slot->GetPositionAbsolute().x);
        EXPECT_EQ(token->GetPositionAbsolute().y, slot->GetPositionAbsolute().y);
        // The token is put back at once, without a glide.
        EXPECT_FALSE(token->IsMoving());
    }
}

TEST_F(MoveTokensTest, TheArrowsAreDrawnOnlyInAnEditorHierarchy) {
    auto renderer = std::make_shared<StubGfxRenderer>();
    core.renderer = renderer;
    const auto library = CreateMinigamesLibrary(&core);
    SetMinigamesLibrary(library);
    Star();
    a->Render();
    // The same slot has links here as well, so the missing lines come from the kind of hierarchy.
    EXPECT_TRUE(renderer->debugLines.empty()) << "play";

    const std::shared_ptr<CHierarchy> editor = CreateHierarchy(true, false);
    editor->SetOwner(owner);
    const auto slotA = DynamicCast<CMoveTokensMGSlot>(editor->NewObject("A", "CMoveTokensMGSlot", nullptr));
    const auto slotB = DynamicCast<CMoveTokensMGSlot>(editor->NewObject("B", "CMoveTokensMGSlot", nullptr));
    slotB->SetPosition({100.0f, 0.0f});
    Link(slotA, slotB);
    slotA->Render();
    // One link gives three lines, the shaft and the two strokes of the head. Only A is rendered,
    // so the link back from B adds nothing.
    ASSERT_EQ(renderer->debugLines.size(), 3u);
    // Worked out from the two slots' absolute positions: the shaft 5 to the side, the head 15 long.
    const vec2 from = slotA->GetPositionAbsolute();
    const vec2 to = slotB->GetPositionAbsolute();
    const float length = std::hypot(to.x - from.x, to.y - from.y);
    // The unit vector along the link; n is the same vector turned a quarter and 5 long. With A at
    // (0, 0) and B at (100, 0), u is (1, 0) and n is (0, 5), so the shaft runs from (0, 5) to
    // (100, 5).
    const vec2 u{(to.x - from.x) / length, (to.y - from.y) / length};
    const vec2 n{-5.0f * u.y, 5.0f * u.x};
    const auto& shaft = renderer->debugLines[0];
    EXPECT_EQ(shaft.colour.g, 1.0f);
    EXPECT_EQ(shaft.colour.r, 0.0f);
    EXPECT_NEAR(shaft.from.x, from.x + n.x, 1e-3f);
    EXPECT_NEAR(shaft.from.y, from.y + n.y, 1e-3f);
    EXPECT_NEAR(shaft.to.x, to.x + n.x, 1e-3f);
    EXPECT_NEAR(shaft.to.y, to.y + n.y, 1e-3f);
    for (int line = 1; line < 3; ++line) {
        const auto& head = renderer->debugLines[static_cast<std::size_t>(line)];
        EXPECT_EQ(head.colour.r, 1.0f);
        EXPECT_EQ(head.colour.g, 0.0f);
        EXPECT_NEAR(head.from.x, to.x + n.x, 1e-3f);
        // In the same example both strokes start at (100, 5) and go back 15 to x = 85, the first
        // ending at y = 0 and the second at y = 10, which is 5 to either side of the shaft.
        EXPECT_NEAR(head.to.x, to.x - 15.0f * u.x + (line == 2 ? 2.0f * n.x : 0.0f), 1e-3f);
        EXPECT_NEAR(head.to.y, to.y - 15.0f * u.y + (line == 2 ? 2.0f * n.y : 0.0f), 1e-3f);
    }
    editor->Clear();
    // The library was made from this test's core, so it is withdrawn before the test ends.
    SetMinigamesLibrary(nullptr);
}

} // namespace
} // namespace Velto::Test
