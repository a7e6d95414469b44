// Evidence objects found in a scene and the close-ups of the board's pieces: what a click
// collects and opens, the record the close-up opens from, the "Pick Up" cursor, a pick-up
// owed to the next entry, the hint hooks; a piece's close-up putting a held item aside and
// giving it back; and both without a board, which must survive.
#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "game/deduction/mosaic.h"
#include "game/inventory/item_object.h"
#include "game/zoom/zoom_fixture.h"
#include "game/zoom/zoom_switcher.h"
#include "game/zoom/zoom_transition.h"
#include "reflection/class_field.h"
#include "reflection/rtti_system.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace evidence_object {
namespace {

using Names = std::vector<std::string>;

int Count(const Names& names, const std::string& name) {
    return static_cast<int>(std::count(names.begin(), names.end(), name));
}

// Set-up makes only the zoom scene and the garden. The board and the inventory stay null until a
// test calls MakeBoard or HoldItem, which lets the tests without a board share this fixture.
class EvidenceObjectTest : public ZoomKit {
protected:
    void SetUp() override {
        ZoomKit::SetUp();
        // Both types are asked for before InitAllTypes runs, so that it finds them.
        CMosaic::StaticClassInfo();
        CEvidenceObject::StaticClassInfo();
        ASSERT_TRUE(InitAllTypes());
        scene = MakeScene("Zoom scene");
        nodes = MakeNodes(scene);
        room = Make<CWidget>("Garden");
    }
    // The live board in full mode with the boots and the hidden footprint in them.
    void MakeBoard() {
        board = Make<CMosaic>("Board");
        ASSERT_TRUE(board);
        // Collecting goes through the live board, so the tests need this one to be it and not
        // merely to exist.
        ASSERT_EQ(GetMosaic(), board);
        board->SetSimpleMode(false);
        board->SetWidth(800.0f);
        board->SetHeight(600.0f);
        boots = Make<CDeduction>("Boots", board);
        boots->SetPosition({100.0f, 100.0f});
        boots->SetWidth(200.0f);
        boots->SetHeight(150.0f);
        piece = MakePiece("Footprint", boots);
        // Hidden stands for not yet found; collecting the piece is what shows it.
        piece->SetVisible(false);
    }
    std::shared_ptr<CEvidence> MakePiece(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        auto made = Make<CEvidence>(name, parent);
        EXPECT_TRUE(made);
        made->SetPosition({20.0f, 20.0f});
        made->SetWidth(60.0f);
        made->SetHeight(40.0f);
        // Loading makes a piece list itself in the deduction it was made in, so it runs after the
        // parent and the size are set.
        made->OnLoaded();
        return made;
    }
    std::shared_ptr<CZoomContent> MakeZoom(const std::string& name) {
        auto zoom = Make<CZoomContent>(name, nodes.content);
        EXPECT_TRUE(zoom);
        // Starts hidden, so its local visibility later tells whether something opened it.
        zoom->SetVisible(false);
        return zoom;
    }
    // The object in the garden at (560, 410), 50 x 40, its "OnZoom" logged.
    std::shared_ptr<CEvidenceObject> MakeObject(const std::string& name) {
        auto object = Make<CEvidenceObject>(name, room);
        EXPECT_TRUE(object);
        object->SetPosition({560.0f, 410.0f});
        object->SetWidth(50.0f);
        object->SetHeight(40.0f);
        // Several objects write to one log. The label keeps them apart, as in "Clue 0 OnZoom".
        LogEvent(object, "OnZoom")->label = name + " OnZoom";
        return object;
    }
    // A null target is allowed and leaves the field empty; the cases without a zoom or a piece
    // depend on that.
    static void Refer(CHierarchyObject& object, const char* field, const std::shared_ptr<CHierarchyObject>& target,
                      const char* group = "") {
        SetReference(object, field, group, target);
    }
    // The zoom scene finishes its animation and closes again.
    void CloseZoom() {
        // The steps are called by hand in the order the scene goes through them, so no frames have
        // to pass. AfterHide comes last, once the hiding has begun.
        scene->AfterShow();
        scene->Hide();
        scene->AfterHide();
    }
    // An item of the inventory, carried, whose scene object lies in the garden.
    void HoldItem() {
        inventory = Make<CTestZoomInventory>("Inventory");
        ASSERT_EQ(CInventory::GetInstance(), inventory);
        item = Make<CItem>("Lens");
        itemObject = Make<CItemObject>("Lens object", room);
        // The item and its object in the garden are linked before the item is selected, so a test
        // can follow both: the item in the inventory and the object's visibility in the room.
        item->SetItemObject(itemObject);
        inventory->SetSelected(item);
    }

    std::shared_ptr<CZoomScene> scene;
    SSceneNodes nodes;
    std::shared_ptr<CWidget> room;
    std::shared_ptr<CMosaic> board;
    std::shared_ptr<CDeduction> boots;
    std::shared_ptr<CEvidence> piece;
    std::shared_ptr<CTestZoomInventory> inventory;
    std::shared_ptr<CItem> item;
    std::shared_ptr<CItemObject> itemObject;
};

TEST_F(EvidenceObjectTest, RegistersItsMembersInOrder) {
    struct Field {
        const char* name;
        std::uint32_t flags;
        const char* description;
    };
    // The order of the rows is part of what is tested, since each row is compared with the field
    // at the same place.
    const Field fields[] = {
        {"Events.OnZoom", kFieldFlagEditorKind1, ""},
        {"Zoom", 0, ""},
        {"Mosaic evidence", 0, ""},
        {"Text hint on collect", kFieldFlagStringEditor14, "Hint text for GPA action on this evidence object."},
        {"Zoom Params.Hide Target", 0, ""},
        {"Zoom Params.Start Rotation", kFieldFlagAngle, ""},
        {"Zoom Params.Start Width", 0, ""},
        {"Zoom Params.Start Height", 0, ""},
        {"Pick On Enter", kFieldFlagReported, ""},
    };
    const std::shared_ptr<CClassTypeInfo>& info = CEvidenceObject::StaticClassInfo();
    EXPECT_EQ(info->GetBaseType()->GetName(), "CGameObject");
    ASSERT_EQ(info->GetOwnFieldCount(), std::size(fields));
    // Inherited fields come first, so the class's own nine are the last nine. The count check
    // above has to pass before this subtraction means anything.
    const std::size_t first = info->GetFieldCount() - std::size(fields);
    for (std::size_t i = 0; i < std::size(fields); ++i) {
        SCOPED_TRACE(fields[i].name);
        const std::shared_ptr<CClassField> field = info->GetField(first + i);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->GetQualifiedName(), fields[i].name);
        // Only these four flags are compared. Any other flag on a field is ignored, and a row with
        // 0 says that none of the four is set.
        EXPECT_EQ(field->GetFlags() & (kFieldFlagReported | kFieldFlagAngle | kFieldFlagStringEditor14 | kFieldFlagEditorKind1),
                  fields[i].flags);
        EXPECT_EQ(field->GetDescription(), fields[i].description);
    }
}

// Left button and touch collect; the right button does nothing. Every collection fires
// "OnZoom", turns input off and fades; the zoom and the piece only when they resolve.
TEST_F(EvidenceObjectTest, AClickCollectsThePieceOpensTheZoomAndFadesTheObject) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    struct Case {
        const char* label;
        std::int32_t button;
        bool withZoom;
        bool withPiece;
        bool collects;
    };
    // The button numbers are 0 for left, 1 for right and 3 for touch. The right button gets both a
    // zoom and a piece, so its untouched state can be checked on both.
    const Case cases[] = {
        {"left button, zoom and piece", 0, true, true, true},
        {"touch, piece only", 3, false, true, true},
        {"left button, zoom only", 0, true, false, true},
        {"neither", 0, false, false, true},
        {"right button", 1, true, true, false},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // A new name and new objects for each row, because a collected object is switched off and
        // could not be clicked again.
        const std::string name = "Clue " + std::to_string(index++);
        const auto object = MakeObject(name);
        const auto zoom = c.withZoom ? MakeZoom(name + " close-up") : nullptr;
        const auto own = c.withPiece ? MakePiece(name + " piece", boots) : nullptr;
        if (own)
            own->SetVisible(false);
        Refer(*object, "Zoom", zoom);
        Refer(*object, "Mosaic evidence", own);
        // Sounds and log are emptied after the objects are made and just before the click, so the
        // exact comparisons below see the click alone.
        owner->playedSounds.clear();
        TakeLog();

        // The point lies within the object, which covers x from 560 to 610 and y from 410 to 450.
        object->MouseClick(c.button, {575.0f, 420.0f});
        if (!c.collects) {
            EXPECT_EQ(TakeLog(), Names{});
            EXPECT_TRUE(object->IsActive());
            EXPECT_FALSE(own->IsVisible());
            EXPECT_FALSE(zoom->IsVisibleLocal());
            continue;
        }
        EXPECT_EQ(TakeLog(), Names{name + " OnZoom"});
        EXPECT_FALSE(object->IsInputEnabled());
        EXPECT_TRUE(object->IsNoInput());
        EXPECT_TRUE(object->IsFading());
        // The object is inactive at once, while the fade has only begun, so a second click during
        // the fade finds nothing to collect.
        EXPECT_FALSE(object->IsActive());
        if (own) {
            EXPECT_TRUE(own->IsVisible()) << "shown on the board";
            // The piece was made inside the boots; collecting moves it up to the board itself.
            EXPECT_EQ(own->GetParent(), board);
        }
        EXPECT_EQ(Count(owner->playedSounds, "Piece_of_Evidence_Finding"), c.withPiece ? 1 : 0);
        EXPECT_EQ(Count(owner->playedSounds, "Zoom_in"), c.withZoom ? 1 : 0) << "the close-up opens";
        if (zoom) {
            EXPECT_TRUE(zoom->IsVisibleLocal());
            // Closes the shared scene before the next row opens its own close-up in it.
            CloseZoom();
        }
        // The frames run after the zoom has closed and are enough for the whole fade. The object
        // ends transparent but is not deleted.
        RunFrames(32);
        EXPECT_FLOAT_EQ(object->GetColor().a, 0.0f) << "faded out over 0.35 s";
        EXPECT_EQ(object->GetParent(), room) << "it stays in the scene";
    }
}

// The close-up grows out of the "Start Width" x "Start Height" rectangle turned by "Start
// Rotation" at the hide target; without a hide target it keeps the content's start point.
TEST_F(EvidenceObjectTest, TheZoomOpensFromTheHideTargetWithTheStartSizeAndRotation) {
    const auto object = MakeObject("Footprint");
    const auto zoom = MakeZoom("Footprint close-up");
    Refer(*object, "Zoom", zoom);
    const auto hideTarget = Make<CWidget>("Diary button", room);
    // Made now but not yet referred to, so the first opening below runs without a hide target
    // although the start size and rotation are already set.
    hideTarget->SetPosition({900.0f, 700.0f});
    ASSERT_TRUE(object->FindProperty("Start Rotation", "Zoom Params")->SetFloat(0.5f));
    ASSERT_TRUE(object->FindProperty("Start Width", "Zoom Params")->SetFloat(50.0f));
    ASSERT_TRUE(object->FindProperty("Start Height", "Zoom Params")->SetFloat(40.0f));

    object->PickUp();
    // A copy of the record, so the one written by the second opening has to be fetched again.
    SZoomTransition record = zoom->GetTransition();
    EXPECT_EQ(record.hasHideTarget, 0) << "no hide target";
    // The start x is the object's own 560 and not the 900 of the button.
    EXPECT_EQ(record.startPosition.x, 560.0f) << "the content's default: the opener's place";
    CloseZoom();

    Refer(*object, "Hide Target", hideTarget, "Zoom Params");
    // The same object is picked up a second time although the first time switched its input off:
    // PickUp itself does not ask whether the object is active; the click path does.
    object->PickUp();
    record = zoom->GetTransition();
    EXPECT_EQ(record.opener.lock(), object);
    EXPECT_EQ(record.hasHideTarget, 1);
    EXPECT_EQ(record.hideTargetPosition.x, 900.0f);
    EXPECT_EQ(record.hideTargetPosition.y, 700.0f);
    EXPECT_EQ(record.scaleFromOpenerOnShow, 1);
    // The custom size is used as a pair, 50 x 40, straight from the two properties set above.
    EXPECT_EQ(record.useCustomSize, 1);
    EXPECT_EQ(record.customWidth, 50.0f);
    EXPECT_EQ(record.customHeight, 40.0f);
    // The close-up grows out of the object but does not shrink back to it, because the hide target
    // at (900, 700) takes that part. A piece's close-up has this flag set.
    EXPECT_EQ(record.scaleFromOpenerOnHide, 0);
    EXPECT_EQ(record.useRotation, 1);
    EXPECT_EQ(record.rotation, 0.5f);
    EXPECT_EQ(record.hideOpenerOnShow, 0);
    EXPECT_EQ(record.showParticles, 1);
}

// Without a live board the find is heard and nothing else board-side happens.
TEST_F(EvidenceObjectTest, WithoutABoardACollectionOnlyPlaysTheSound) {
    // The piece does exist and the reference resolves, so the missing board is the only reason
    // that it stays hidden.
    const auto stray = MakePiece("Stray piece", room);
    stray->SetVisible(false);
    ASSERT_FALSE(GetMosaic());
    const auto object = MakeObject("Footprint");
    Refer(*object, "Mosaic evidence", stray);
    object->MouseClick(0, {575.0f, 420.0f});
    EXPECT_EQ(TakeLog(), Names{"Footprint OnZoom"});
    // The whole list is compared, so a second sound would fail the test as well as a missing one.
    EXPECT_EQ(owner->playedSounds, Names{"Piece_of_Evidence_Finding"});
    EXPECT_FALSE(stray->IsVisible());
    EXPECT_FALSE(object->IsInputEnabled());
}

// Layer 9 shows "Pick Up" over an active object only; leaving clears it in every case.
TEST_F(EvidenceObjectTest, ThePickUpCursorShowsOnlyOverAnActiveObject) {
    struct Case {
        const char* label;
        bool visible, input, enabled;
    };
    // After the active row, each row switches off exactly one of the three conditions, which shows
    // that every one of them is needed.
    const Case cases[] = {
        {"active", true, true, true},
        {"hidden", false, true, true},
        {"input off", true, false, true},
        {"disabled", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const auto object = MakeObject(c.label);
        object->SetVisible(c.visible);
        object->SetInputEnabled(c.input);
        object->SetEnabled(c.enabled);
        // The layer is written and then removed, so the case starts from an emptied layer whatever
        // the row before left there.
        cursor->SetCursor(CEvidenceObject::kPickUpCursorLayer, "stale");
        cursor->RemoveLayer(CEvidenceObject::kPickUpCursorLayer);
        object->MouseEnter(nullptr, {575.0f, 420.0f});
        const bool active = c.visible && c.input && c.enabled;
        // The layer is given as a plain 9 here and through the constant above, so a change of the
        // constant fails the test.
        EXPECT_EQ(cursor->NameOnLayer(9), active ? "Pick Up" : "");
        // A name is planted by hand before leaving. Without it the inactive rows would find the
        // layer empty anyway and prove nothing about the clearing.
        cursor->SetCursor(9, "left over");
        object->MouseLeave(nullptr);
        EXPECT_EQ(cursor->NameOnLayer(9), "") << "cleared on leave";
    }
}

// Asked for while its scene is shown, the pick-up waits for the next entry and is then
// cleared.
TEST_F(EvidenceObjectTest, PickOnEnterCollectsAtTheNextEntryOnly) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    const auto object = MakeObject("Footprint");
    Refer(*object, "Mosaic evidence", piece);
    // The scene is entered before the flag is set, so that entry cannot be the one that collects.
    // Its log is thrown away.
    hierarchy->Enter();
    TakeLog();
    object->SetPickOnEnter(true);
    // Frames alone must not trigger the pick-up, and the object stays active while it waits.
    RunFrames(2);
    EXPECT_TRUE(object->IsActive());
    EXPECT_FALSE(piece->IsVisible());
    hierarchy->Leave();
    hierarchy->Enter();
    // Leaving and entering again is what collects; the event comes exactly once and the flag is
    // cleared with it.
    EXPECT_EQ(Count(TakeLog(), "Footprint OnZoom"), 1);
    EXPECT_TRUE(piece->IsVisible());
    EXPECT_FALSE(object->IsPickOnEnter());
    // A third entry shows that a flag already used up does not collect again.
    hierarchy->Leave();
    hierarchy->Enter();
    EXPECT_EQ(Count(TakeLog(), "Footprint OnZoom"), 0) << "once";
}

// A hint target while active, with its own text; the text's characters come from the
// "Minor" comment's font and its values from the edition's black bar.
TEST_F(EvidenceObjectTest, AnswersTheHintSystemAndTheFontCollection) {
    RecordingCommentService comments(log);
    const auto object = MakeObject("Footprint");
    ASSERT_TRUE(object->FindProperty("Text hint on collect", "")->SetString("HINT_FOOTPRINT"));
    EXPECT_TRUE(object->IsCollectHintTarget());
    EXPECT_EQ(object->GetPickUpHintText(), "HINT_FOOTPRINT");
    // Collecting makes the object inactive, and it stops being a hint target for that reason
    // alone; its text is still set.
    object->PickUp();
    EXPECT_FALSE(object->IsCollectHintTarget()) << "collected";

    std::vector<std::string> values;
    EXPECT_TRUE(object->CollectPropertyValues("Text hint on collect", 1, values, ""));
    EXPECT_EQ(values, Names{"BlackBar_CE"});
    std::vector<std::pair<std::string, std::string>> pairs;
    object->CollectPropertyPairs(pairs);
    // The comment service is installed but names no such font yet, so the pair must not appear.
    // This is the baseline for the check after the font is set.
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::make_pair(std::string("minor.font"),
                                                                     std::string("Text hint on collect"))),
              0);
    comments.minorCommentFont = "minor.font";
    // Emptied so that the count of 1 comes from a single call and shows that the pair is not added
    // twice.
    pairs.clear();
    object->CollectPropertyPairs(pairs);
    EXPECT_EQ(std::count(pairs.begin(), pairs.end(), std::make_pair(std::string("minor.font"),
                                                                     std::string("Text hint on collect"))),
              1);
}

// The board's answer for an evidence object is its piece's.
TEST_F(EvidenceObjectTest, TheBoardAnswersForAnObjectByItsPiece) {
    ASSERT_NO_FATAL_FAILURE(MakeBoard());
    const auto object = MakeObject("Footprint");
    // Without a piece the question is answered with false and needs no special care from the
    // caller.
    EXPECT_FALSE(GetMosaicService()->IsEvidenceSet(object)) << "no piece";
    Refer(*object, "Mosaic evidence", piece);
    EXPECT_FALSE(GetMosaicService()->IsEvidenceSet(object));
    // Collecting and placing are two steps, and only a placed piece counts as set. Before them the
    // reference resolves and the answer is still false.
    board->CollectEvidence(piece);
    piece->PlaceOnBoard();
    EXPECT_TRUE(GetMosaicService()->IsEvidenceSet(object));
    // The service accepts the object and the piece alike and must give the same answer for both.
    EXPECT_TRUE(GetMosaicService()->IsEvidenceSet(piece));
}

// Piece close-ups.

class EvidenceCloseUpTest : public EvidenceObjectTest {
protected:
    // The close-up is referred to before the piece is collected, and magnify mode is switched on
    // after that, since in this mode a click opens the close-up. The log is emptied last so that
    // set-up leaves no entries in it.
    void SetUp() override {
        EvidenceObjectTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeBoard());
        closeUp = MakeZoom("Footprint close-up");
        Refer(*piece, "Evidence zoom", closeUp);
        board->CollectEvidence(piece);
        ASSERT_TRUE(piece->IsVisible());
        board->SwitchToMagnifyMode();
        TakeLog();
    }

    std::shared_ptr<CZoomContent> closeUp;
};

// In magnify mode a click opens the close-up: the piece hides and the held item is put aside,
// its scene object hidden; closing brings both back.
TEST_F(EvidenceCloseUpTest, AHeldItemIsPutAsideWhileTheCloseUpIsOpen) {
    ASSERT_NO_FATAL_FAILURE(HoldItem());
    // A rotation other than zero lets the check below tell that the record took the piece's own
    // angle.
    piece->SetRotation(0.25f);
    piece->MouseClick(0, {});
    EXPECT_TRUE(piece->IsCloseUpOpen());
    EXPECT_TRUE(closeUp->IsVisibleLocal());
    EXPECT_FALSE(piece->IsVisible());
    // For a piece with its close-up open, hidden does not mean lost: collected is kept apart from
    // visible.
    EXPECT_TRUE(piece->IsCollected()) << "still counts as collected";
    // The board holds the item meanwhile, so the inventory has none selected and the object in the
    // garden is hidden with it.
    EXPECT_EQ(board->GetStoredItem(), item);
    EXPECT_FALSE(inventory->GetSelectedItem());
    EXPECT_FALSE(itemObject->IsVisible());
    const SZoomTransition& record = closeUp->GetTransition();
    EXPECT_EQ(record.useRotation, 1);
    EXPECT_FLOAT_EQ(record.rotation, 0.25f);
    // Unlike the close-up of a scene object, this one shrinks back to its piece when it closes.
    EXPECT_EQ(record.scaleFromOpenerOnHide, 1);
    EXPECT_EQ(record.useCustomSize, 0) << "the size keeps the default";

    // The test closes only the scene and never calls the piece; the piece hears of it through the
    // hiding of its zoom.
    CloseZoom();
    EXPECT_FALSE(piece->IsCloseUpOpen());
    EXPECT_TRUE(piece->IsVisible());
    EXPECT_TRUE(itemObject->IsVisible());
    EXPECT_FALSE(board->GetStoredItem());
    // By now the state is already restored, so a late or repeated notice must leave the piece as
    // it is.
    piece->OnZoomClosed();
    EXPECT_TRUE(piece->IsVisible()) << "a second close does nothing";
}

TEST_F(EvidenceCloseUpTest, UnderTouchLogicTheItemGoesBackAtOnce) {
    ASSERT_NO_FATAL_FAILURE(HoldItem());
    // Set before the click, because the opening decides what happens to the item.
    board->SetForceTouchLogic(true);
    piece->MouseClick(3, {});
    EXPECT_TRUE(piece->IsCloseUpOpen());
    EXPECT_FALSE(piece->IsVisible());
    EXPECT_FALSE(inventory->GetSelectedItem()) << "dropped";
    // The item is let go and not kept for later, so its object shows in the garden while the
    // close-up is still open. Closing then has only the piece to bring back.
    EXPECT_FALSE(board->GetStoredItem()) << "nothing stored";
    EXPECT_TRUE(itemObject->IsVisible());
    CloseZoom();
    EXPECT_TRUE(piece->IsVisible());
}

TEST_F(EvidenceCloseUpTest, AnEmptyEvidenceZoomChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(HoldItem());
    // Takes away the reference that set-up made; closeUp itself still exists, so it can be checked
    // for traces below.
    Refer(*piece, "Evidence zoom", nullptr);
    piece->OpenCloseUp();
    EXPECT_FALSE(piece->IsCloseUpOpen());
    EXPECT_TRUE(piece->IsVisible());
    // The empty reference has to be noticed before the item is put aside. Otherwise it would be
    // stored with no close-up whose closing could bring it back.
    EXPECT_EQ(inventory->GetSelectedItem(), item);
    EXPECT_FALSE(board->GetStoredItem());
    // Opening ties the piece to the zoom's "OnHide"; the missing trigger shows that the attempt
    // ended before that.
    EXPECT_FALSE(closeUp->FindTrigger("OnHide")) << "nothing bound";
}

TEST_F(EvidenceCloseUpTest, LeavingTheSceneClosesTheCloseUp) {
    ASSERT_NO_FATAL_FAILURE(HoldItem());
    // Entered first, so that the Leave below has a scene to leave.
    hierarchy->Enter();
    piece->OpenCloseUp();
    ASSERT_TRUE(piece->IsCloseUpOpen());
    // No CloseZoom here: leaving alone has to reset the piece, show the garden object and empty
    // the board's store.
    hierarchy->Leave();
    EXPECT_FALSE(piece->IsCloseUpOpen());
    EXPECT_TRUE(piece->IsVisible());
    EXPECT_TRUE(itemObject->IsVisible());
    EXPECT_FALSE(board->GetStoredItem());
}

// Made at the first entry, kept at the next ones.
TEST_F(EvidenceCloseUpTest, TheFakeZoomSwitcherIsMadeOnceAndKept) {
    hierarchy->Enter();
    const auto switcher = piece->GetZoomSwitcher();
    ASSERT_TRUE(switcher);
    EXPECT_EQ(switcher->GetName(), "FakeZoomSwitcher");
    EXPECT_EQ(switcher->GetParent(), piece);
    // No size and no offset, so the switcher adds nothing to the piece's area and only carries the
    // target.
    EXPECT_EQ(switcher->GetWidth(), 0.0f);
    EXPECT_EQ(switcher->GetHeight(), 0.0f);
    EXPECT_EQ(switcher->GetPosition().x, 0.0f);
    EXPECT_EQ(switcher->GetPosition().y, 0.0f);
    // The target is the zoom from the piece's own "Evidence zoom" field, which set-up filled
    // before this entry.
    EXPECT_EQ(switcher->GetTarget(), closeUp);
    hierarchy->Leave();
    hierarchy->Enter();
    EXPECT_EQ(piece->GetZoomSwitcher(), switcher);
    // The same pointer alone would not reveal a second switcher made beside the first, so the
    // children are counted as well. Children of other types fail the cast and add 0.
    std::size_t switchers = 0;
    for (std::size_t i = 0; i < piece->GetChildCount(); ++i)
        switchers += DynamicCast<CZoomSwitcher>(piece->GetChild(i)) ? 1 : 0;
    EXPECT_EQ(switchers, 1u);
}

} // namespace
} // namespace evidence_object
} // namespace Velto::Test
