// The dice without the demo: sides cycled by clicks, locks, the sum plates' textures, the
// finish by play and by skip, and a die turned while the minigame waits.
#include "minigames/framework/minigame_fixture.h"

#include "minigames/pack_a/dice_minigame.h"
#include "reflection/field_property.h"

#include <string>

namespace Velto::Test {
namespace {

// Builds a small dice board in memory and checks how clicks, locks, skips and waiting affect it.
// The helpers make dice and sum plates as children of one minigame and fill them through reflected
// properties, with text or GUIDs, so no scene is loaded. The tests then call MouseClick, Activate,
// Deactivate and Skip directly. A click changes a die at once, while the plates and the finish by
// play are checked after RunFrames, so a test must run a frame between a click and those checks.
class DiceTest : public MinigameKit {
protected:
    void SetUp() override {
        // Runs ahead of the base set-up; a missing class info ends SetUp here, and gtest then
        // skips the test body.
        for (const auto& info :
             {CDiceMinigame::StaticClassInfo(), CDiceObject::StaticClassInfo(), CDiceLink::StaticClassInfo()})
            ASSERT_TRUE(info);
        MinigameKit::SetUp();
        dice = Make<CDiceMinigame>("Dice");
        LogEvent(dice, "OnFinished");
    }
    // Side pictures are named from the die: "A" with 3 sides gets "A_0.png|A_1.png|A_2.png", and 0
    // sides gives an empty list. The textures go in before the value, because an edited value is
    // checked against the number of sides.
    std::shared_ptr<CDiceObject> Die(const std::string& name, int sides, const char* value = "0") {
        auto die = Make<CDiceObject>(name, dice);
        std::string textures;
        for (int i = 0; i < sides; ++i)
            textures += (i == 0 ? "" : "|") + name + "_" + std::to_string(i) + ".png";
        Set(die, "Dice Textures", textures);
        Set(die, "Dice value", value);
        return die;
    }
    // Both dice must exist already, since the plate refers to them by GUID. The GUID writes send
    // no notification of their own; the later Set of the sum does.
    std::shared_ptr<CDiceLink> Link(const std::shared_ptr<CDiceObject>& a, const std::shared_ptr<CDiceObject>& b,
                                    const char* sum) {
        auto link = Make<CDiceLink>("Sum " + a->GetName() + b->GetName(), dice);
        Set(link, "Good Texture", "good.png");
        Set(link, "Bad Texture", "bad.png");
        link->FindProperty("First dice", "")->SetGuid(a->GetGuid());
        link->FindProperty("Second dice", "")->SetGuid(b->GetGuid());
        Set(link, "Dice sum", sum);
        return link;
    }
    // Writes the field and then notifies the object, as an edit would; the correction of
    // out-of-range values is tested through this. A failed ASSERT leaves only this helper, and the
    // calling test runs on.
    static void Set(const std::shared_ptr<CHierarchyObject>& object, const char* field, const std::string& text) {
        const auto property = object->FindProperty(field, "");
        ASSERT_TRUE(property) << field;
        ASSERT_TRUE(property->SetText(text)) << field;
        object->OnNotification(object->GetClassTypeInfo()->FindField(field));
    }
    static std::string Text(const std::shared_ptr<CHierarchyObject>& object, const char* field) {
        return object->FindProperty(field, "")->GetText();
    }

    std::shared_ptr<CDiceMinigame> dice;
};

TEST_F(DiceTest, ClicksCycleTheSidesAndALockedDieIgnoresThem) {
    const auto die = Die("A", 3, "2");
    EXPECT_EQ(die->GetTextureName(), "A_2.png");
    // Side 2 is the last of three, so this click wraps round to 0.
    die->MouseClick(0, {});
    EXPECT_EQ(die->GetValue(), 0u);
    EXPECT_EQ(die->GetTextureName(), "A_0.png");
    die->MouseClick(1, {});
    EXPECT_EQ(die->GetValue(), 0u) << "the right button does not turn it";
    die->MouseClick(3, {});
    EXPECT_EQ(die->GetValue(), 1u) << "a touch turns it";
    Set(die, "Locked dice", "1");
    die->MouseClick(0, {});
    EXPECT_EQ(die->GetValue(), 1u);
    // Values outside the sides are corrected at an edit.
    Set(die, "Dice value", "7");
    // The valid values are 0 to 2; 7 falls back to 0, not to the nearest side. The lock stops
    // clicks but not edits.
    EXPECT_EQ(Text(die, "Dice value"), "0");
    Set(die, "Dice value to show on skip", "3");
    EXPECT_EQ(Text(die, "Dice value to show on skip"), "0");
    // With no sides there is nothing to turn to, so the value stays 0 and no texture is shown.
    const auto blank = Die("B", 0);
    blank->MouseClick(0, {});
    EXPECT_EQ(blank->GetValue(), 0u);
    EXPECT_EQ(blank->GetTextureName(), "");
}

TEST_F(DiceTest, SumPlatesShowTheirTexturesAndAllHoldingFinishes) {
    const auto a = Die("A", 3, "1");
    const auto b = Die("B", 3, "2");
    const auto plate = Link(a, b, "3");
    dice->Activate();
    EXPECT_EQ(dice->GetLinkCount(), 1u);
    EXPECT_EQ(dice->GetDiceCount(), 2u);
    // The dice start at 1 and 2, which already make 3, so this click comes before the first frame
    // and turns the first die to 2.
    a->MouseClick(0, {});
    RunFrames(1);
    EXPECT_EQ(plate->GetTextureName(), "bad.png") << "2 and 2 make no 3";
    EXPECT_FALSE(dice->IsFinished());
    // Two clicks within one frame take the die from 2 through 0 to 1, and the plate is next
    // checked at 1 + 2 = 3.
    a->MouseClick(0, {});
    a->MouseClick(0, {});
    RunFrames(1);
    EXPECT_EQ(plate->GetTextureName(), "good.png");
    EXPECT_TRUE(dice->IsFinished());
    EXPECT_TRUE(a->IsNoInput());
    EXPECT_TRUE(b->IsNoInput());
}

TEST_F(DiceTest, ADieTurnedWhileTheMinigameWaitsUpdatesItsPlateOnlyOnceInteractive) {
    const auto a = Die("A", 3, "0");
    const auto b = Die("B", 3, "0");
    const auto c = Die("C", 3, "0");
    const auto first = Link(a, b, "1");
    // Needs 2 + 2, so it stays bad at 0 + 0 and keeps the board from finishing when the first
    // plate turns good.
    const auto second = Link(b, c, "4");
    dice->Activate();
    RunFrames(1);
    EXPECT_EQ(first->GetTextureName(), "bad.png");
    dice->Deactivate();
    a->MouseClick(0, {});
    EXPECT_EQ(a->GetValue(), 1u) << "the die turns";
    RunFrames(2);
    EXPECT_EQ(first->GetTextureName(), "bad.png") << "its plate waits";
    dice->Activate();
    RunFrames(1);
    EXPECT_EQ(first->GetTextureName(), "good.png");
    EXPECT_EQ(second->GetTextureName(), "bad.png");
    EXPECT_FALSE(dice->IsFinished());
}

TEST_F(DiceTest, ASkipSetsTheSkipValuesEvenOfLockedDiceAndFinishes) {
    const auto a = Die("A", 6, "0");
    const auto b = Die("B", 6, "0");
    Set(a, "Dice value to show on skip", "3");
    Set(b, "Dice value to show on skip", "4");
    Set(b, "Locked dice", "1");
    const auto plate = Link(a, b, "7");
    dice->Activate();
    dice->Skip();
    // No frame is run after Skip: values, plate and finish must all be in place when it returns,
    // here 3 + 4 = 7.
    EXPECT_EQ(a->GetTextureName(), "A_3.png");
    EXPECT_EQ(b->GetValue(), 4u);
    EXPECT_EQ(plate->GetTextureName(), "good.png");
    EXPECT_TRUE(dice->IsFinished());
}

TEST_F(DiceTest, WithoutPlatesTheDiceNeverFinishByPlay) {
    const auto a = Die("A", 2);
    dice->Activate();
    // Four clicks show both sides twice, so no value of the die passes for a solution when there
    // are no sums to meet.
    for (int i = 0; i < 4; ++i) {
        a->MouseClick(0, {});
        RunFrames(1);
    }
    EXPECT_FALSE(dice->IsFinished());
}

TEST_F(DiceTest, PlatesWithoutBothDiceNeverHold) {
    const auto a = Die("A", 2);
    const auto plate = Make<CDiceLink>("Half", dice);
    // Only the good texture is set, so an empty texture name later shows that the plate never
    // held.
    Set(plate, "Good Texture", "good.png");
    plate->FindProperty("First dice", "")->SetGuid(a->GetGuid());
    dice->Activate();
    RunFrames(2);
    EXPECT_EQ(plate->GetTextureName(), "");
    EXPECT_FALSE(dice->IsFinished());
}

} // namespace
} // namespace Velto::Test
