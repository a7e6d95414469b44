// The rotating-fields board without the demo: turns through the registered functions with
// their locks and the reel of two images, the check, the speed floor, the start hook in a
// first and a restored life, the skip during a turn, the gathering of nested pieces and the
// teardown.
#include "minigames/framework/minigame_fixture.h"

#include "hierarchy/hierarchy.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "minigames/first_puzzles/lock_button.h"
#include "minigames/first_puzzles/rotating_field.h"
#include "minigames/first_puzzles/rotating_fields_minigame.h"
#include "reflection/class_field.h"
#include "reflection/field_property.h"
#include "scripting/call_function_action.h"
#include "support/gfx_doubles.h"

#include <functional>

namespace Velto::Test {
namespace {

using Names = std::vector<std::string>;
using Field = std::shared_ptr<CRotatingField>;
using Lock = std::shared_ptr<CLockButton>;

// A height of 60 keeps the quarter steps exact: at progress 0.25 the two images are 15 and 45
// high.
constexpr float kWidth = 80.0f;
constexpr float kHeight = 60.0f;
// Three pictures let a turn from 2 wrap to 0, and give a field on picture 1 a next picture other
// than the one it started from.
const Names kPictures{"a.png", "b.png", "c.png"};

// Gives each test an empty board that is not yet active. A test adds fields and lock buttons below
// it, then calls Activate, whose start hook gathers them; pieces added later need another
// InitMinigame to get into the board's lists. Time passes only through hierarchy->Update.
class RotatingFieldsTest : public MinigameKit {
protected:
    // The recording renderer goes in after the base set-up but before the board, so the images of
    // pieces made later can be read back through Recorded.
    void SetUp() override {
        CLockButton::StaticClassInfo();
        CRotatingField::StaticClassInfo();
        CRotatingFieldsMinigame::StaticClassInfo();
        MinigameKit::SetUp();
        installed_ = std::make_unique<RendererInstallation>(renderer);
        board = MakeBoard();
    }
    // Reverse order of SetUp: the base fixture tears down while the recording renderer is still
    // installed.
    void TearDown() override {
        MinigameKit::TearDown();
        installed_.reset();
    }

public:
    // The case tables arrange boards through these.
    std::shared_ptr<CRotatingFieldsMinigame> MakeBoard() {
        // The new board is only returned, not stored in the member, so a test that replaces its
        // board has to assign the result itself.
        auto made = Make<CRotatingFieldsMinigame>("Board");
        for (const char* event : {"OnWrongSolution", "OnFinished"})
            LogEvent(made, event);
        return made;
    }
    // Size, pictures and numbers are set before OnLoaded, and when this returns both images show
    // the start picture at full size, even on a board that was not activated. With the default
    // numbers the field is already on its correct picture.
    Field AddField(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent,
                   const Names& textures = kPictures, std::uint32_t start = 0, std::uint32_t correct = 0) {
        Field field = Make<CRotatingField>(name, parent);
        field->SetWidth(kWidth);
        field->SetHeight(kHeight);
        field->SetTextures(textures);
        field->SetTextureNumber(start);
        field->SetCorrectTextureNumber(correct);
        field->OnLoaded();
        return field;
    }
    // The three image names are set as text properties, the way scene data names them, and
    // ExpectLocked compares against the same lock_up, lock_down and lock_over files.
    Lock AddLock(const std::string& name, const std::shared_ptr<CHierarchyObject>& parent) {
        Lock lock = Make<CLockButton>(name, parent);
        lock->SetWidth(40.0f);
        lock->SetHeight(20.0f);
        for (const char* state : {"up", "down", "over"})
            Set(*lock, std::string("Texture Name (") + state + ")", std::string("lock_") + state + ".png");
        return lock;
    }
    // Returns void because ASSERT_TRUE needs it. An unknown property ends this helper only; the
    // calling test runs on with the failure recorded.
    static void Set(CHierarchyObject& object, const std::string& name, const std::string& text) {
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        ASSERT_TRUE(property) << name;
        EXPECT_TRUE(property->SetText(text)) << name;
    }
    // Through the registered function, as a scene's trigger calls it.
    bool Call(const std::shared_ptr<CHierarchyObject>& target, const std::string& function) {
        // The action is a temporary object of the hierarchy and is deleted after the call, so it
        // does not end up in what Reloaded saves. The result is that of Execute, which several
        // tests ignore on purpose because they look at the field or board instead.
        auto action = Make<CCallFunctionAction>("Call " + function);
        action->object = target;
        action->function = function;
        const bool called = action->Execute();
        hierarchy->DeleteObject(action);
        return called;
    }
    // A missing image becomes "(none)", so a comparison fails with readable text instead of
    // dereferencing null.
    static std::string ImageName(const std::shared_ptr<IGfxImage2D>& image) {
        return image ? image->GetImageName() : "(none)";
    }
    // Locked: pressed on its up and over images, deaf to input.
    static void ExpectLocked(const CLockButton& lock, bool locked) {
        EXPECT_EQ(lock.IsNoInput(), locked) << lock.GetName();
        EXPECT_EQ(ImageName(lock.GetUpImage()), locked ? "lock_down.png" : "lock_up.png") << lock.GetName();
        EXPECT_EQ(ImageName(lock.GetOverImage()), locked ? "lock_down.png" : "lock_over.png") << lock.GetName();
        // The down image is the same in both states; locking only borrows it for the up and over
        // images.
        EXPECT_EQ(ImageName(lock.GetDownImage()), "lock_down.png") << lock.GetName();
    }
    // Both images show the picture.
    static void ExpectShows(const CRotatingField& field, const std::string& picture) {
        // This holds for a field at rest. During a turn the current image has the picture being
        // left and the next image the one coming in, so the check would fail there.
        EXPECT_EQ(ImageName(field.GetCurrentImage()), picture) << field.GetName();
        EXPECT_EQ(ImageName(field.GetNextImage()), picture) << field.GetName();
    }
    // Saves the whole tree from the root and loads it into a second hierarchy, leaving the first
    // one as it was. Returns null if the load fails. Loading does not run the start hook; the test
    // has to enter the restored board for that.
    std::shared_ptr<CRotatingFieldsMinigame> Reloaded() {
        const std::shared_ptr<CHierarchy> target = MakeSecondHierarchy();
        CMemoryStreamWriter binary;
        hierarchy->SaveRaw(binary, *hierarchy->GetRoot());
        CMemoryStreamReader reader(binary.GetBytes());
        if (!target->LoadRaw(reader))
            return nullptr;
        // FindLoaded reads this member, so it may be used only after a successful Reloaded.
        loaded = target;
        return DynamicCast<CRotatingFieldsMinigame>(target->FindObjectByPath("Board"));
    }
    template <class T>
    std::shared_ptr<T> FindLoaded(const std::string& path) const {
        return DynamicCast<T>(loaded->FindObjectByPath(path));
    }

    std::shared_ptr<RecordingGfxRenderer> renderer = std::make_shared<RecordingGfxRenderer>();
    std::shared_ptr<CRotatingFieldsMinigame> board;
    std::shared_ptr<CHierarchy> loaded;

private:
    std::unique_ptr<RendererInstallation> installed_;
};

TEST_F(RotatingFieldsTest, TheClassesRegisterTheirMembersInOrder) {
    // A class lists inherited fields first and its own last, so its own start at the total minus
    // the own count: with 10 fields of which 4 are its own, the loop runs from 6 to 9.
    const auto ownFields = [](const std::shared_ptr<CClassTypeInfo>& info) {
        Names names;
        const std::size_t all = info->GetFieldCount();
        for (std::size_t i = all - info->GetOwnFieldCount(); i < all; ++i)
            names.push_back(info->GetField(i)->GetName());
        return names;
    };
    EXPECT_EQ(ownFields(CRotatingField::StaticClassInfo()),
              (Names{"Alpha Blend Mode", "Image Color", "Start texture number", "Correct texture number",
                     "Button to lock", "Textures"}));
    EXPECT_EQ(ownFields(CRotatingFieldsMinigame::StaticClassInfo()),
              (Names{"Check Button", "Speed multiplier", "loadedfromsave", "OnWrongSolution"}));
    // The lock button adds no field to CButton, so its total must equal that of its base.
    EXPECT_EQ(CLockButton::StaticClassInfo()->GetOwnFieldCount(), 0u);
    EXPECT_EQ(CLockButton::StaticClassInfo()->GetFieldCount(), CButton::StaticClassInfo()->GetFieldCount());
    const std::shared_ptr<CClassField> textures = CRotatingField::StaticClassInfo()->FindField("Textures");
    ASSERT_TRUE(textures);
    EXPECT_EQ(textures->GetDescription(), "Name of the image files to be used as textures.");
    EXPECT_NE(textures->GetSecondText().find("*.png"), std::string::npos) << "the image-file filter";
    EXPECT_TRUE(CRotatingField::StaticClassInfo()->FindFunction("StartRotation", nullptr));
    for (const char* function : {"CheckSolution", "DisableAllButtons", "EnableAllButtons"})
        EXPECT_TRUE(CRotatingFieldsMinigame::StaticClassInfo()->FindFunction(function, nullptr)) << function;

    // The board is not activated here: the defaults and the first picture have to be in place
    // before any start hook.
    const Field field = AddField("Field", board);
    EXPECT_FLOAT_EQ(board->GetSpeedMultiplier(), 1.0f);
    EXPECT_FALSE(board->IsLoadedFromSave());
    EXPECT_EQ(field->GetProgress(), 0.0f);
    ExpectShows(*field, "a.png");
    EXPECT_FLOAT_EQ(Recorded(field->GetCurrentImage())->width, kWidth);
    EXPECT_FLOAT_EQ(Recorded(field->GetCurrentImage())->height, kHeight);
}

// Progress starts at 1 and falls by the multiplier times the elapsed time. At speed 2 a frame of
// 0.1 s takes 0.2, so the five frames here go 0.8, 0.6, 0.4, 0.2 and 0.
TEST_F(RotatingFieldsTest, TwoTurnsAtSpeedTwoEndAfterHalfASecondAndReleaseTheirLocks) {
    const Lock first = AddLock("Lock 1", board);
    const Lock second = AddLock("Lock 2", board);
    const Field a = AddField("A", board, kPictures, 0);
    const Field b = AddField("B", board, kPictures, 2);
    a->SetButtonToLock(first);
    b->SetButtonToLock(second);
    board->SetSpeedMultiplier(2.0f);
    board->Activate();
    ExpectLocked(*first, false);

    ASSERT_TRUE(Call(a, "StartRotation"));
    ASSERT_TRUE(Call(b, "StartRotation"));
    EXPECT_FLOAT_EQ(a->GetProgress(), 1.0f);
    ExpectLocked(*first, true);
    ExpectLocked(*second, true);
    // A second call during the turn changes nothing.
    hierarchy->Update(0.1f);
    Call(a, "StartRotation");
    // Had the second call restarted the turn, progress would be back at 1.
    EXPECT_FLOAT_EQ(a->GetProgress(), 0.8f);
    // Three more frames make four in all and leave 0.2, so the field still turns, and its number
    // stays on the old picture until the turn is over.
    for (int frame = 1; frame < 4; ++frame)
        hierarchy->Update(0.1f);
    EXPECT_TRUE(a->IsRotating());
    EXPECT_EQ(a->GetTextureNumber(), 0u);
    ExpectLocked(*first, true);
    hierarchy->Update(0.1f);
    EXPECT_FALSE(a->IsRotating());
    EXPECT_FALSE(b->IsRotating());
    EXPECT_EQ(a->GetTextureNumber(), 1u);
    EXPECT_EQ(b->GetTextureNumber(), 0u) << "the last picture wraps to the first";
    ExpectLocked(*first, false);
    ExpectLocked(*second, false);
    EXPECT_EQ(ImageName(a->GetNextImage()), "b.png");
    EXPECT_FLOAT_EQ(Recorded(a->GetNextImage())->height, kHeight) << "the new picture fills the field";
    // A further frame after the end must not begin another turn or advance the number again.
    hierarchy->Update(0.1f);
    EXPECT_EQ(a->GetTextureNumber(), 1u) << "one turn per call";
}

// Progress is the share of the field still given to the old picture. After 0.75 s at speed 1 it is
// 0.25: the old picture keeps the top 15 of 60 units and the next one fills the 45 below, as on a
// reel moving up.
TEST_F(RotatingFieldsTest, AQuarterBeforeTheEndTheImagesShowTheTwoPicturesParts) {
    const Field field = AddField("Field", board, kPictures, 1);
    // A position away from the origin shows whether the image offsets stay relative to the field.
    field->SetPosition({100.0f, 50.0f});
    board->Activate();
    Call(field, "StartRotation");
    hierarchy->Update(0.75f);
    ASSERT_FLOAT_EQ(field->GetProgress(), 0.25f);
    RecordingGfxObject* current = Recorded(field->GetCurrentImage());
    RecordingGfxObject* next = Recorded(field->GetNextImage());
    ASSERT_TRUE(current && next);
    EXPECT_EQ(current->imageName, "b.png");
    EXPECT_EQ(next->imageName, "c.png");
    // The lower quarter of the picture being left, at the top of the field.
    EXPECT_FLOAT_EQ(current->width, kWidth);
    EXPECT_FLOAT_EQ(current->height, 0.25f * kHeight);
    // Corners run top left, top right, bottom left, bottom right, with y growing downwards. The
    // old picture is cut from 0.75 to 1 and the next from 0 to 0.75, so neither is squeezed into
    // its smaller height.
    const std::array<vec2, 4> lowerQuarter{vec2{0.0f, 0.75f}, vec2{1.0f, 0.75f}, vec2{0.0f, 1.0f}, vec2{1.0f, 1.0f}};
    const std::array<vec2, 4> upperThreeQuarters{vec2{0.0f, 0.0f}, vec2{1.0f, 0.0f}, vec2{0.0f, 0.75f},
                                                 vec2{1.0f, 0.75f}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(current->textureCorners[i].x, lowerQuarter[i].x) << i;
        EXPECT_FLOAT_EQ(current->textureCorners[i].y, lowerQuarter[i].y) << i;
        EXPECT_FLOAT_EQ(next->textureCorners[i].x, upperThreeQuarters[i].x) << i;
        EXPECT_FLOAT_EQ(next->textureCorners[i].y, upperThreeQuarters[i].y) << i;
    }
    // The upper three quarters of the next one, below it.
    EXPECT_FLOAT_EQ(next->width, kWidth);
    EXPECT_FLOAT_EQ(next->height, 0.75f * kHeight);
    EXPECT_FALSE(next->absolute);
    // The offset is (0, 15) within the field; with the field's position added it would be (100,
    // 65).
    EXPECT_FLOAT_EQ(next->matrix(3, 0), 0.0f);
    EXPECT_FLOAT_EQ(next->matrix(3, 1), 0.25f * kHeight);
}

TEST_F(RotatingFieldsTest, TheCheckFinishesOnlyARightBoardAtRest) {
    // The arrange functions get the fixture as RotatingFieldsTest, not as the test's own derived
    // class, and protected members cannot be reached that way. This is why the helpers and the
    // board are public.
    struct Case {
        const char* label;
        std::function<void(RotatingFieldsTest&)> arrange;
        Names log;
        bool finished;
    };
    // A board without fields counts as wrong, not as trivially solved. In the turning case the
    // number already equals the correct one, since it changes only when a turn ends, so the
    // running turn alone makes the answer wrong.
    const Case cases[] = {
        {"no fields", [](RotatingFieldsTest&) {}, {"OnWrongSolution"}, false},
        {"one field on a wrong picture",
         [](RotatingFieldsTest& t) {
             t.AddField("Right", t.board, kPictures, 1, 1);
             t.AddField("Wrong", t.board, kPictures, 2, 0);
         },
         {"OnWrongSolution"},
         false},
        {"a right field still turning",
         [](RotatingFieldsTest& t) {
             t.AddField("Right", t.board, kPictures, 1, 1);
             const Field turning = t.AddField("Turning", t.board, kPictures, 0, 0);
             t.Call(turning, "StartRotation");
         },
         {"OnWrongSolution"},
         false},
        {"every field right and at rest",
         [](RotatingFieldsTest& t) {
             t.AddField("Right", t.board, kPictures, 1, 1);
             t.AddField("Also right", t.board, kPictures, 2, 2);
         },
         {"OnFinished"},
         true},
    };
    for (const Case& c : cases) {
        board = MakeBoard();
        board->Activate();
        c.arrange(*this);
        // The fields were made after the start hook: a second start hook gathers them.
        board->InitMinigame();
        // Empties the log of whatever starting the board wrote, so what follows comes from the
        // check.
        TakeLog();
        ASSERT_TRUE(Call(board, "CheckSolution"));
        Names events;
        for (const std::string& line : TakeLog())
            if (line == "OnWrongSolution" || line == "OnFinished")
                events.push_back(line);
        EXPECT_EQ(events, c.log) << c.label;
        EXPECT_EQ(board->IsFinished(), c.finished) << c.label;
        // Finished or never started: no check.
        Call(board, "CheckSolution");
        // Here the lines are counted unfiltered: a finished board ignores the second check, while
        // a wrong one reports the wrong solution once more and nothing else.
        EXPECT_EQ(TakeLog().size(), c.finished ? 0u : 1u) << c.label;
        hierarchy->DeleteObject(board);
    }
}

// Zero and negative multipliers both act as 0.01: 99 updates of one second leave 1 - 0.99 = 0.01,
// and the hundredth ends the turn.
TEST_F(RotatingFieldsTest, AMultiplierNotAboveZeroMakesATurnLastAHundredSeconds) {
    for (const float multiplier : {0.0f, -3.0f}) {
        const Field field = AddField("Field", board);
        board->SetSpeedMultiplier(multiplier);
        board->Activate();
        // In the second round the board is already active, so the start hook is called directly to
        // gather that round's new field.
        board->InitMinigame();
        Call(field, "StartRotation");
        for (int second = 0; second < 99; ++second)
            hierarchy->Update(1.0f);
        EXPECT_TRUE(field->IsRotating()) << multiplier;
        // A tolerance is needed because 99 small subtractions add up rounding errors.
        EXPECT_NEAR(field->GetProgress(), 0.01f, 1e-4f) << multiplier;
        hierarchy->Update(1.0f);
        EXPECT_FALSE(field->IsRotating()) << multiplier;
        EXPECT_EQ(field->GetTextureNumber(), 1u) << multiplier;
        hierarchy->DeleteObject(field);
    }
}

// With one picture the next index wraps to 0, so the turn runs, ends and frees its button. With no
// next picture to show, the field stays in its turn and its button stays locked. Without a board
// above it, the call starts nothing and locks nothing.
TEST_F(RotatingFieldsTest, FieldsThatCannotTurnStayAsTheyAre) {
    struct Case {
        const char* label;
        Names textures;
        bool inBoard;
        bool rotating;
        bool locked;
    };
    const Case cases[] = {
        {"one picture turns onto itself", {"a.png"}, true, false, false},
        {"no pictures", {}, true, true, true},
        {"an empty next picture", {"a.png", ""}, true, true, true},
        {"no minigame above", kPictures, false, false, false},
    };
    // The fields are added after this start hook and are not gathered, yet those inside the board
    // can start a turn: that depends on the board above them, not on its list.
    board->Activate();
    for (const Case& c : cases) {
        const Lock lock = AddLock("Lock", c.inBoard ? board : nullptr);
        const Field field = AddField("Field", c.inBoard ? board : nullptr, c.textures);
        field->SetButtonToLock(lock);
        Call(field, "StartRotation");
        // Two seconds are twice a full turn at the default speed, so a field still turning
        // afterwards is not merely slow.
        hierarchy->Update(2.0f);
        EXPECT_EQ(field->IsRotating(), c.rotating) << c.label;
        EXPECT_EQ(field->GetTextureNumber(), 0u) << c.label;
        EXPECT_EQ(lock->IsNoInput(), c.locked) << c.label;
        hierarchy->DeleteObject(field);
        hierarchy->DeleteObject(lock);
    }
}

// The saved flag tells the lives apart. The first start hook finds it false, sets it and leaves
// the buttons as the scene had them; a later one finds it true and frees them all, because turn
// progress is not saved and no turn would end to release a lock.
TEST_F(RotatingFieldsTest, TheStartHookReleasesSavedLocksOnlyInALaterLife) {
    const Lock lock = AddLock("Lock", board);
    const Lock spare = AddLock("Spare", board);
    const auto check = Make<CButton>("Check", board);
    board->SetCheckButton(check);
    const Field field = AddField("Field", board, kPictures, 1, 2);
    field->SetButtonToLock(lock);
    // The scene left the spare disabled; the first life does not touch it.
    spare->SetNoInput(true);
    board->Activate();
    EXPECT_TRUE(board->IsLoadedFromSave());
    EXPECT_TRUE(spare->IsNoInput());
    EXPECT_FALSE(lock->IsNoInput());
    EXPECT_EQ(board->GetLockButtons().size(), 2u);

    // The turn gives the lock its pressed look as well as making it deaf. DisableAllButtons then
    // makes all the buttons deaf, the check button included, so the save holds both kinds of
    // disabled button.
    Call(field, "StartRotation");
    Call(board, "DisableAllButtons");
    EXPECT_TRUE(check->IsNoInput());
    ExpectLocked(*lock, true);
    // DisableAllButtons leaves the looks alone.
    EXPECT_EQ(ImageName(spare->GetUpImage()), "lock_up.png");

    const auto restored = Reloaded();
    ASSERT_TRUE(restored);
    EXPECT_TRUE(restored->IsLoadedFromSave());
    const auto restoredLock = FindLoaded<CLockButton>("Board.Lock");
    const auto restoredSpare = FindLoaded<CLockButton>("Board.Spare");
    const auto restoredCheck = FindLoaded<CButton>("Board.Check");
    const auto restoredField = FindLoaded<CRotatingField>("Board.Field");
    ASSERT_TRUE(restoredLock && restoredSpare && restoredCheck && restoredField);
    EXPECT_TRUE(restoredLock->IsNoInput()) << "saved locked";
    // The turn from 1 to 2 had not ended, so the save holds 1 and the restored field rests on
    // "b.png".
    EXPECT_EQ(restoredField->GetTextureNumber(), 1u);
    EXPECT_FALSE(restoredField->IsRotating()) << "the progress is not saved";
    ExpectShows(*restoredField, "b.png");

    // Saved active: the scene's entry runs the start hook of this life.
    EXPECT_TRUE(restored->IsActive());
    restored->OnEnter();
    // Releasing restores the up and over images too, not just the input.
    ExpectLocked(*restoredLock, false);
    EXPECT_FALSE(restoredSpare->IsNoInput()) << "nobody's lock button is released too";
    EXPECT_FALSE(restoredCheck->IsNoInput());
    EXPECT_TRUE(restored->IsLoadedFromSave());
    EXPECT_EQ(restored->GetFields().size(), 1u);
}

// Halfway from picture 0 to 1, the skip must land on the correct picture 2, not on the one the
// turn was heading for. It does not go through the normal end of a turn, so the field's lock is
// not released.
TEST_F(RotatingFieldsTest, ASkipDuringATurnPutsEveryFieldOnItsPictureAndKeepsTheLock) {
    const Lock lock = AddLock("Lock", board);
    const Field turning = AddField("Turning", board, kPictures, 0, 2);
    const Field resting = AddField("Resting", board, kPictures, 1, 0);
    turning->SetButtonToLock(lock);
    board->Activate();
    Call(turning, "StartRotation");
    hierarchy->Update(0.5f);
    // Cleared before the skip, so the finish event found below must come from it.
    TakeLog();
    board->Skip();
    EXPECT_TRUE(board->IsFinished());
    for (const auto& [field, picture] : {std::pair{turning, "c.png"}, std::pair{resting, "a.png"}}) {
        EXPECT_FALSE(field->IsRotating()) << field->GetName();
        EXPECT_EQ(field->GetTextureNumber(), field->GetCorrectTextureNumber()) << field->GetName();
        ExpectShows(*field, picture);
    }
    EXPECT_TRUE(lock->IsNoInput()) << "the skip leaves the lock as it was";
    const Names log = TakeLog();
    EXPECT_NE(std::find(log.begin(), log.end(), "OnFinished"), log.end());
}

// F2 lies two widgets deep but its group was added before F3, so depth-first order gives F1, F2,
// F3; going level by level would give F1, F3, F2.
TEST_F(RotatingFieldsTest, NestedPiecesAreGatheredDepthFirstAndOutsidersAreNot) {
    const Field first = AddField("F1", board);
    const auto group = Make<CWidget>("Group", board);
    const auto inner = Make<CWidget>("Inner", group);
    const Field deep = AddField("F2", inner);
    const Lock innerLock = AddLock("L1", group);
    const Field last = AddField("F3", board);
    const Lock lastLock = AddLock("L2", board);
    AddField("Outside", nullptr);
    AddLock("Outside lock", nullptr);
    board->Activate();
    const auto names = [](const auto& list) {
        Names out;
        for (const auto& entry : list)
            out.push_back(entry->GetName());
        return out;
    };
    EXPECT_EQ(names(board->GetFields()), (Names{"F1", "F2", "F3"}));
    EXPECT_EQ(names(board->GetLockButtons()), (Names{"L1", "L2"}));
    // The field finds its board through both plain widgets, not just as a direct parent.
    EXPECT_EQ(deep->GetMinigame(), board);
    // A field deleted from the board is skipped by the check.
    for (const Field& field : {first, deep, last})
        field->SetCorrectTextureNumber(0);
    // Deleted after gathering and with no new start hook, so the check has to cope with a list
    // made while the field was still there.
    hierarchy->DeleteObject(deep);
    TakeLog();
    Call(board, "CheckSolution");
    EXPECT_TRUE(board->IsFinished());
    (void)innerLock;
    (void)lastLock;
}

// The board is deleted in mid-turn, when the two images show different pictures, and its field has
// to go down with it.
TEST_F(RotatingFieldsTest, DestroyRemovesBothImages) {
    const Field field = AddField("Field", board);
    board->Activate();
    Call(field, "StartRotation");
    hierarchy->Update(0.5f);
    // Weak pointers, so the test does not itself keep the images alive; their expiry shows that no
    // other owner is left. The field and board are still held by the test, which lets their
    // getters be called after the deletion.
    const std::weak_ptr<IGfxImage2D> current = field->GetCurrentImage();
    const std::weak_ptr<IGfxImage2D> next = field->GetNextImage();
    ASSERT_FALSE(current.expired());
    ASSERT_FALSE(next.expired());
    hierarchy->DeleteObject(board);
    EXPECT_FALSE(field->GetCurrentImage());
    EXPECT_FALSE(field->GetNextImage());
    EXPECT_TRUE(field->GetGfxObjects().empty());
    EXPECT_TRUE(current.expired());
    EXPECT_TRUE(next.expired());
    EXPECT_TRUE(board->GetFields().empty());
}

} // namespace
} // namespace Velto::Test
