// The chapel without the demo: heads placed at their homes under the minigame, shuffled by
// the seeded generator at the first start; click picks and swaps, the release, the missing
// head behind its key object, drags in touch mode, the idiot mode, the skip and the stored
// forms.
#include "minigames/framework/minigame_fixture.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "game/objects/game_object.h"
#include "input/active_widgets_filter.h"
#include "input/gesture_event_info.h"
#include "input/widgets_input_manager.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node_ex.h"
#include "minigames/framework/minigame_object.h"
#include "minigames/pack_a/chapel_minigame.h"
#include "reflection/field_property.h"
#include "support/fake_input.h"
#include "support/object_round_trip.h"

#include <cmath>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

constexpr unsigned kChapelSeed = 31;

class ChapelTest : public MinigameKit {
protected:
    void SetUp() override {
        for (const auto& info : {CChapelMinigame::StaticClassInfo(), CMinigameObject::StaticClassInfo(),
                                 CGameObject::StaticClassInfo(), CParticleEffect2D::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        manager = std::make_shared<CWidgetsInputManager>();
        input = std::make_shared<FakeInput>(manager);
        core.input = input;
        core.createXml = [] { return CreateXMLNode(); };
        chapel = Make<CChapelMinigame>("Chapel");
        for (const char* event : {"OnHeadPick", "OnHeadInsert", "OnFinished"})
            LogEvent(chapel, event);
    }
    // Heads 100 units apart on a row, each with its own picture.
    void AddHeads(int count) {
        for (int i = 0; i < count; ++i) {
            auto head = Make<CMinigameObject>("Head " + std::to_string(i), chapel);
            head->SetTexture("head" + std::to_string(i) + ".png");
            head->SetPosition({100.0f * static_cast<float>(i), 50.0f});
            head->SetWidth(80.0f);
            head->SetHeight(80.0f);
        }
    }
    std::shared_ptr<CMinigameObject> Head(int i) const {
        return DynamicCast<CMinigameObject>(chapel->FindChild("Head " + std::to_string(i)));
    }
    void Set(const char* field, const std::string& text) {
        const auto property = chapel->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text));
    }
    void Refer(const char* field, const std::shared_ptr<CHierarchyObject>& target) {
        const auto property = chapel->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        property->SetGuid(target ? target->GetGuid() : KYVE_GUID{});
    }
    void Start(bool shuffled = false) {
        EngineSeedRand(kChapelSeed);
        if (!shuffled)
            Set("Can Shuffle Key Element", "0");
        chapel->Activate();
        TakeLog();
    }
    // Puts every head back at its home without the shuffle's order.
    void Unshuffle() {
        for (int i = 0; Head(i); ++i)
            Head(i)->SetPosition(Head(i)->GetSavedPosition());
    }
    void Press(const std::shared_ptr<CMinigameObject>& head) { head->MouseButtonDown(1); }
    static bool AtHome(const std::shared_ptr<CMinigameObject>& head) {
        const vec2 p = head->GetPosition();
        const vec2 home = head->GetSavedPosition();
        return std::hypot(p.x - home.x, p.y - home.y) < 5.0f;
    }
    static bool Near(const vec2& a, const vec2& b) { return std::hypot(a.x - b.x, a.y - b.y) < 0.01f; }

    std::shared_ptr<CWidgetsInputManager> manager;
    std::shared_ptr<FakeInput> input;
    std::shared_ptr<CChapelMinigame> chapel;
};

TEST_F(ChapelTest, TheShuffleSwapsOnlyEligibleHeadsAndStopsWhereItMust) {
    struct Case {
        const char* label;
        int heads;
        int hidden;  // the last heads of the row, hidden
        bool shuffleKey;
        int swaps;
    };
    for (const Case c : {Case{"one head", 1, 0, false, 0}, Case{"one head, key shuffle", 1, 0, true, 0},
                         Case{"four heads", 4, 0, false, 100}, Case{"two heads, key shuffle", 2, 0, true, 1},
                         Case{"one eligible among five", 5, 4, false, 0},
                         Case{"two eligible among five", 5, 3, false, 100}}) {
        SCOPED_TRACE(c.label);
        TearDown();
        SetUp();
        AddHeads(c.heads);
        for (int i = c.heads - c.hidden; i < c.heads; ++i)
            Head(i)->SetVisible(false);
        Start(c.shuffleKey);
        EXPECT_EQ(chapel->GetShuffleSwaps(), c.swaps);
        for (int i = c.heads - c.hidden; i < c.heads; ++i)
            EXPECT_TRUE(AtHome(Head(i))) << "a hidden head keeps its editor place";
        // The homes are the editor positions, recorded before the shuffle.
        for (int i = 0; i < c.heads; ++i)
            EXPECT_TRUE(Near(Head(i)->GetSavedPosition(), {100.0f * static_cast<float>(i), 50.0f}));
        if (c.shuffleKey && c.heads > 1)
            for (int i = 0; i < c.heads; ++i)
                EXPECT_FALSE(AtHome(Head(i))) << "the key shuffle stops once no head is home";
        // The shuffled heads wait disabled until the board is built, then take input.
        for (int i = 0; i < c.heads; ++i)
            EXPECT_EQ(Head(i)->GetOverCursor(), 2);
    }
}

TEST_F(ChapelTest, AKeyShuffleStopsAsSoonAsNoHeadIsHome) {
    AddHeads(4);
    Start(true);
    EXPECT_GE(chapel->GetShuffleSwaps(), 1);
    EXPECT_LE(chapel->GetShuffleSwaps(), CChapelMinigame::kMaxSwaps);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(AtHome(Head(i)));
    // Replayed by hand from the same seed: every swap but the last left a head at home.
    std::vector<vec2> places;
    for (int i = 0; i < 4; ++i)
        places.push_back({100.0f * static_cast<float>(i), 50.0f});
    EngineSeedRand(kChapelSeed);
    int swaps = 0;
    for (;;) {
        const int a = EngineRand() % 4;
        int b = EngineRand() % 4;
        while (b == a)
            b = EngineRand() % 4;
        std::swap(places[static_cast<std::size_t>(a)], places[static_cast<std::size_t>(b)]);
        ++swaps;
        bool anyHome = false;
        for (int i = 0; i < 4; ++i)
            anyHome = anyHome || Near(places[static_cast<std::size_t>(i)], {100.0f * static_cast<float>(i), 50.0f});
        if (!anyHome || swaps == 100)
            break;
    }
    EXPECT_EQ(chapel->GetShuffleSwaps(), swaps);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(Near(Head(i)->GetPosition(), places[static_cast<std::size_t>(i)])) << i;
}

TEST_F(ChapelTest, ClickSwapsBringEveryHomeThenTheHeadsLockAndTheChapelFinishes) {
    AddHeads(4);
    Start(true);
    int clicks = 0;
    const auto headAt = [&](const vec2& place) -> std::shared_ptr<CMinigameObject> {
        for (int i = 0; i < 4; ++i)
            if (Near(Head(i)->GetPosition(), place))
                return Head(i);
        return nullptr;
    };
    for (int i = 0; i < 4 && clicks < 40; ++i) {
        if (AtHome(Head(i)))
            continue;
        Press(Head(i));
        ++clicks;
        std::shared_ptr<CMinigameObject> held = Head(i);
        while (clicks < 40) {
            const std::shared_ptr<CMinigameObject> occupant = headAt(held->GetSavedPosition());
            ASSERT_TRUE(occupant);
            Press(occupant);
            ++clicks;
            RunFrames(24);
            if (occupant == held)
                break;
            ASSERT_EQ(chapel->GetHeldHead()->GetPiece(), occupant);
            held = occupant;
        }
    }
    EXPECT_FALSE(chapel->GetHeldHead());
    RunFrames(1);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(AtHome(Head(i))) << i;
        EXPECT_TRUE(Head(i)->IsNoInput()) << "disabled once solved";
        EXPECT_EQ(Head(i)->GetTextureName(), "head" + std::to_string(i) + ".png");
    }
    EXPECT_TRUE(chapel->IsFinished());
    const GameKitLog events = TakeLog();
    EXPECT_EQ(std::count(events.begin(), events.end(), "OnFinished"), 1);
}

TEST_F(ChapelTest, AHeldHeadRidesTheCursorRestrictsInputAndComesBackOnRelease) {
    AddHeads(3);
    Start();
    Unshuffle();
    Press(Head(1));
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "head1.png");
    EXPECT_EQ(Head(1)->GetTextureName(), "");
    EXPECT_NE(manager->GetFilter().GetActiveFilterName(), "NO FILTER");
    const auto button = Make<CWidget>("Plain widget");
    EXPECT_TRUE(manager->GetFilter().IsWidgetAllowed(Head(2).get())) << "the other heads take the held one";
    EXPECT_FALSE(manager->GetFilter().IsWidgetAllowed(button.get())) << "nothing outside the minigame does";
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadPick"}));
    chapel->ReleaseCursorObject();
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "");
    EXPECT_EQ(Head(1)->GetTextureName(), "head1.png");
    EXPECT_EQ(manager->GetFilter().GetActiveFilterName(), "NO FILTER");
    EXPECT_FALSE(chapel->GetHeldHead());
    EXPECT_FALSE(chapel->IsClickHold());
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadInsert"}));
}

TEST_F(ChapelTest, AClickSwapPicksTheSecondHeadAndItsOwnSocketPutsItDown) {
    AddHeads(3);
    Start();
    Unshuffle();
    input->pointer = {300.0f, 300.0f};
    Press(Head(0));
    TakeLog();
    Press(Head(2));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadPick"})) << "a swap picks the other head and inserts nothing";
    EXPECT_EQ(chapel->GetHeldHead()->GetPiece(), Head(2));
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "head2.png");
    EXPECT_TRUE(Near(Head(2)->GetPosition(), {0.0f, 50.0f})) << "the clicked head takes the held one's place at once";
    EXPECT_EQ(Head(0)->GetTextureName(), "head0.png");
    EXPECT_TRUE(chapel->GetHeads()[0]->IsMoving()) << "the held head flies from the pointer";
    RunFrames(24);
    EXPECT_TRUE(Near(Head(0)->GetPosition(), {200.0f, 50.0f}));
    // The held head's own spot is an empty socket: the head goes back into it.
    Press(Head(2));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadInsert"}));
    EXPECT_FALSE(chapel->GetHeldHead());
    EXPECT_TRUE(Near(Head(2)->GetPosition(), {0.0f, 50.0f}));
    EXPECT_EQ(Head(2)->GetTextureName(), "head2.png");
    EXPECT_EQ(cursor->NameOnLayer(CBaseMinigame::kCursorTextLayer), "");
}

TEST_F(ChapelTest, PressesWhileAnItemIsHeldOrWhileInactiveAreIgnored) {
    AddHeads(2);
    RecordingInventory inventory{log};
    inventory.selected = true;
    Start();
    Press(Head(0));
    EXPECT_FALSE(chapel->GetHeldHead());
    inventory.selected = false;
    chapel->Deactivate();
    Press(Head(0));
    EXPECT_FALSE(chapel->GetHeldHead());
}

class ChapelMissingHeadTest : public ChapelTest {
protected:
    void SetUp() override {
        ChapelTest::SetUp();
        AddHeads(3);
        key = Make<CGameObject>("Socket", Head(1));
        effect = Make<CParticleEffect2D>("Sparkle");
        clone = Make<CParticleEffect2D>("Sparkle copy");
        Refer("Missing Head Inserted Particle Effect", effect);
        particles.cloneResult = clone;
        Start();
        Unshuffle();
    }
    RecordingParticleEffects particles{log};
    std::shared_ptr<CGameObject> key;
    std::shared_ptr<CParticleEffect2D> effect;
    std::shared_ptr<CParticleEffect2D> clone;
};

TEST_F(ChapelMissingHeadTest, TheKeyObjectHidesThePictureUntilItIsDeactivated) {
    EXPECT_EQ(Head(1)->GetTextureName(), "") << "an active key object stands in the socket";
    EXPECT_EQ(chapel->GetShuffleSwaps(), 100) << "the two other heads shuffle";
    chapel->HeadInserted();
    EXPECT_EQ(Head(1)->GetTextureName(), "");
    EXPECT_EQ(TakeLog(), GameKitLog{});
    // A held head is put into the empty socket.
    Press(Head(0));
    key->MouseButtonDown(1);
    EXPECT_FALSE(chapel->GetHeldHead());
    EXPECT_TRUE(Near(Head(0)->GetPosition(), {100.0f, 50.0f}));
    EXPECT_TRUE(Near(Head(1)->GetPosition(), {0.0f, 50.0f}));
    TakeLog();
    key->SetVisible(false);
    chapel->HeadInserted();
    EXPECT_EQ(Head(1)->GetTextureName(), "head1.png");
    EXPECT_TRUE(key->IsNoInput());
    EXPECT_EQ(TakeLog(), (GameKitLog{"clone Sparkle under root", "auto delete Sparkle copy on", "play Sparkle copy"}));
    EXPECT_TRUE(Near(clone->GetPositionAbsolute(), Head(1)->GetPositionAbsolute()));
    chapel->HeadInserted();
    EXPECT_EQ(TakeLog(), GameKitLog{}) << "given back once";
}

TEST_F(ChapelMissingHeadTest, ASkipBeforeTheHeadIsBackLeavesTheChapelUnfinished) {
    Head(0)->SetPosition({200.0f, 50.0f});
    Head(2)->SetPosition({0.0f, 50.0f});
    chapel->Skip();
    RunFrames(32);
    EXPECT_FALSE(AtHome(Head(0))) << "a second in: still gliding";
    RunFrames(40);
    EXPECT_TRUE(AtHome(Head(0)));
    EXPECT_TRUE(AtHome(Head(2)));
    EXPECT_FALSE(chapel->IsFinished()) << "the missing head keeps the chapel open";
}

TEST_F(ChapelTest, ASkipGlidesTheHeadsHomeInASecondThenFinishes) {
    AddHeads(3);
    Start(true);
    chapel->Skip();
    RunFrames(60);
    EXPECT_FALSE(chapel->IsFinished());
    RunFrames(8);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(AtHome(Head(i)));
        EXPECT_FALSE(Head(i)->IsEnabled());
    }
    EXPECT_TRUE(chapel->IsFinished());
}

TEST_F(ChapelTest, TouchDropsSwapOrReturnAndAskForDragsOnlyWhileNothingMoves) {
    input->touch = true;
    AddHeads(3);
    Start();
    Unshuffle();
    ASSERT_TRUE(chapel->IsTouchMode());
    const auto drag = [&](int from, const std::shared_ptr<CHierarchyObject>& onto) {
        SDragGestureEventInfo info;
        info.position = Head(from)->GetPositionAbsolute();
        Head(from)->HandleDragStart(info);
        info.position = {info.position.x + 30.0f, info.position.y + 200.0f};
        Head(from)->HandleDragUpdate(info);
        info.dropTarget = onto;
        Head(from)->HandleDragEnd(info);
    };
    drag(0, Head(2));
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadPick", "OnHeadInsert"}));
    EXPECT_TRUE(Near(Head(0)->GetPosition(), {200.0f, 50.0f})) << "the dragged head lands at once";
    std::set<std::int32_t> kinds;
    Head(1)->GetExpectedGestures(kinds);
    EXPECT_FALSE(Head(1)->GetExpectDrag()) << "no drag while a head moves";
    RunFrames(24);
    EXPECT_TRUE(chapel->GetHeads()[2]->IsMoving()) << "the other head takes 0.4 s";
    RunFrames(2);
    EXPECT_TRUE(Near(Head(2)->GetPosition(), {0.0f, 50.0f}));
    EXPECT_FALSE(chapel->GetHeads()[2]->IsMoving());
    Head(1)->GetExpectedGestures(kinds);
    EXPECT_TRUE(Head(1)->GetExpectDrag());
    // Dropped outside any head: back to the start in 0.3 s, without an event.
    drag(1, nullptr);
    EXPECT_EQ(TakeLog(), (GameKitLog{"OnHeadPick"}));
    RunFrames(18);
    EXPECT_TRUE(chapel->GetHeads()[1]->IsMoving());
    RunFrames(2);
    EXPECT_TRUE(Near(Head(1)->GetPosition(), {100.0f, 50.0f}));
    EXPECT_EQ(TakeLog(), GameKitLog{});
}

TEST_F(ChapelTest, IdiotModeLocksAHeadThatLandsHome) {
    AddHeads(3);
    Set("Idiot mode", "1");
    Start();
    Unshuffle();
    Head(0)->SetPosition({100.0f, 50.0f});
    Head(1)->SetPosition({0.0f, 50.0f});
    Press(Head(1));
    Press(Head(0));
    EXPECT_TRUE(Head(1)->IsNoInput()) << "head 1 flies home and is locked";
    EXPECT_FALSE(Head(0)->IsNoInput());
}

TEST_F(ChapelTest, AChapelWithoutHeadsFinishesAtItsFirstInteractiveUpdate) {
    Start();
    EXPECT_FALSE(chapel->IsFinished());
    RunFrames(1);
    EXPECT_TRUE(chapel->IsFinished());
}

TEST_F(ChapelTest, ALoadedChapelKeepsItsHomesAndDoesNotShuffleAgain) {
    AddHeads(4);
    Start(true);
    chapel->Deactivate();
    std::vector<vec2> positions;
    for (int i = 0; i < 4; ++i)
        positions.push_back(Head(i)->GetPosition());
    ExpectObjectFormsRoundTrip(*hierarchy, "Chapel.Head 2", {"Saved Position", "Texture copy"},
                               [&] { return MakeSecondHierarchy(); });
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    const auto second = MakeSecondHierarchy();
    CMemoryStreamReader reader(xmlText.GetBytes());
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(second->LoadFromXml(*node));
    const auto loaded = DynamicCast<CChapelMinigame>(second->FindObjectByPath("Chapel"));
    ASSERT_TRUE(loaded);
    loaded->Activate();
    EXPECT_EQ(loaded->GetShuffleSwaps(), 0);
    ASSERT_EQ(loaded->GetHeads().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        const auto head = loaded->GetHeads()[static_cast<std::size_t>(i)]->GetPiece();
        EXPECT_TRUE(Near(head->GetPosition(), positions[static_cast<std::size_t>(i)])) << i;
        EXPECT_TRUE(Near(head->GetSavedPosition(), {100.0f * static_cast<float>(i), 50.0f})) << i;
    }
}

TEST_F(ChapelTest, AnOldStreamsEffectNameLoadsIntoTheMissingHeadField) {
    const auto effect = Make<CParticleEffect2D>("Sparkle");
    Refer("Missing Head Inserted Particle Effect", effect);
    CMemoryStreamWriter xmlText;
    ASSERT_TRUE(hierarchy->SaveToXmlStream(xmlText));
    std::string text(xmlText.GetBytes().begin(), xmlText.GetBytes().end());
    const std::string current = "\"Missing Head Inserted Particle Effect\"";
    const std::size_t at = text.find(current);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, current.size(), "\"head inserted Particle Effect\"");
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const auto second = MakeSecondHierarchy();
    CMemoryStreamReader reader(bytes);
    const std::shared_ptr<IXMLNode> node = LoadXML(&reader);
    ASSERT_TRUE(node);
    ASSERT_TRUE(second->LoadFromXml(*node));
    const auto loaded = second->FindObjectByPath("Chapel");
    ASSERT_TRUE(loaded);
    const auto sparkle = second->FindObjectByPath("Sparkle");
    ASSERT_TRUE(sparkle);
    KYVE_GUID guid{};
    ASSERT_TRUE(loaded->FindProperty("Missing Head Inserted Particle Effect", "")->GetGuid(guid));
    EXPECT_TRUE(guid == sparkle->GetGuid()) << "the old name refers to the loaded effect";
}

} // namespace
} // namespace Velto::Test
