// The actions that set a colour, pivot, position, rotation or scale of a 2D
// object at once.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "scripting/change_property_actions.h"
#include "scripting_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {

// Counts the property-change notifications its setters post.
class CNotedObject2D : public CHierarchyObject2D {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // Adds no fields of its own, so the Color, Pivot, Position, Rotation and Scale fields named in
    // the notifications come from the base class.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    // Records the name before passing the call on, so the list keeps the order of arrival. A null
    // field is logged as an empty string and still counts.
    void OnNotification(const std::shared_ptr<CClassField>& field) override {
        notified.push_back(field ? field->GetName() : std::string());
        CHierarchyObject2D::OnNotification(field);
    }
    std::vector<std::string> notified;
};

VELTO_RTTI_CLASS(CNotedObject2D, CHierarchyObject2D, "CTestNotedObject2D", 0);

namespace {

class ChangePropertyActionsTest : public ScriptingFixture {};

TEST_F(ChangePropertyActionsTest, EachActionWritesItsValueThroughTheSetter) {
    struct Case {
        const char* className;
        const char* field;
        // Sets a value on the action that differs from the target's.
        std::function<void(CActionLogic&)> set;
        // Compares with ==, which works here because each number in the table is exact in binary
        // floating point and is copied without arithmetic.
        std::function<bool(const CHierarchyObject2D&)> arrived;
    };
    // Each value also has to differ from what a new object starts with, since the end of a round
    // expects arrived to be false for an object nothing was written to.
    const Case cases[] = {
        {"CChangePropertyColorAction", "Color",
         [](CActionLogic& a) { static_cast<CChangePropertyColorAction&>(a).value = color{0.5f, 0.25f, 1.0f, 0.5f}; },
         [](const CHierarchyObject2D& o) {
             const color c = o.GetColor();
             return c.r == 0.5f && c.g == 0.25f && c.b == 1.0f && c.a == 0.5f;
         }},
        {"CChangePropertyPivotAction", "Pivot",
         [](CActionLogic& a) { static_cast<CChangePropertyPivotAction&>(a).value = vec2{3.0f, 4.0f}; },
         [](const CHierarchyObject2D& o) { return o.GetPivot().x == 3.0f && o.GetPivot().y == 4.0f; }},
        {"CChangePropertyPositionAction", "Position",
         [](CActionLogic& a) { static_cast<CChangePropertyPositionAction&>(a).value = vec2{-20.0f, 7.5f}; },
         [](const CHierarchyObject2D& o) { return o.GetPosition().x == -20.0f && o.GetPosition().y == 7.5f; }},
        {"CChangePropertyRotationAction", "Rotation",
         [](CActionLogic& a) { static_cast<CChangePropertyRotationAction&>(a).value = 1.25f; },
         [](const CHierarchyObject2D& o) { return o.GetRotation() == 1.25f; }},
        {"CChangePropertyScaleAction", "Scale",
         [](CActionLogic& a) { static_cast<CChangePropertyScaleAction&>(a).value = vec2{2.0f, 0.5f}; },
         [](const CHierarchyObject2D& o) { return o.GetScale().x == 2.0f && o.GetScale().y == 0.5f; }},
    };
    const auto plain = Make("Plain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const auto target = MakeOf<CNotedObject2D>("Target");
        const auto action = DynamicCast<CActionLogic>(Make("Change", nullptr, c.className));
        ASSERT_TRUE(action);
        EXPECT_FALSE(action->IsGameProgress());
        c.set(*action);
        const auto targetProperty = action->FindProperty("Target", "");
        ASSERT_TRUE(targetProperty);
        const auto targetField = action->GetClassTypeInfo()->FindField("Target");

        // Empty: false, nothing changed, no fallback to an owner.
        EXPECT_FALSE(action->Run());
        // A hierarchy object that is not a 2D object: false.
        reference_ptr<CRttiClass> toPlain;
        // The reference is made from the GUID alone and goes in through the reflected field, so it
        // is left to Run to turn down an object of the wrong class.
        toPlain.SetGuid(plain->GetGuid());
        ASSERT_TRUE(targetField->SetValue(action.get(), &toPlain, 0));
        EXPECT_FALSE(action->Run());

        reference_ptr<CRttiClass> toTarget;
        toTarget.SetGuid(target->GetGuid());
        ASSERT_TRUE(targetField->SetValue(action.get(), &toTarget, 0));
        EXPECT_TRUE(action->Run());
        EXPECT_TRUE(c.arrived(*target));
        // The count is taken after the first successful run instead of being assumed to be 1, so a
        // setter that posts more than one notification does not break the comparison below.
        const std::size_t notes = target->notified.size();
        EXPECT_NE(std::find(target->notified.begin(), target->notified.end(), c.field), target->notified.end());
        // The same value again: true, nothing posted.
        EXPECT_TRUE(action->Run());
        EXPECT_EQ(target->notified.size(), notes);

        // Failing conditions and probes leave the target alone.
        const auto other = MakeOf<CNotedObject2D>("Other");
        // A new object is needed here: the old target already holds the value, so a run that wrote
        // to it by mistake would post nothing and go unnoticed.
        toTarget.SetGuid(other->GetGuid());
        ASSERT_TRUE(targetField->SetValue(action.get(), &toTarget, 0));
        // The condition starts out not holding, so Run returns false. Once it holds, the run in
        // probe mode returns true, which shows that a probe reports the outcome without writing.
        const auto gate = MakeCondition("Conditions_gate", action, false);
        EXPECT_FALSE(action->Run());
        gate->holds = true;
        // Probe mode is set by a free function and not on the action, so it must be off again
        // before the next round, whose first successful run has to write. The check in between is
        // an EXPECT, which does not leave the test early with the mode on.
        SetActionProbeMode(true);
        EXPECT_TRUE(action->Run());
        SetActionProbeMode(false);
        EXPECT_TRUE(other->notified.empty());
        EXPECT_FALSE(c.arrived(*other));

        // The next round reuses the names Target, Change and Other, so this round's objects are
        // removed first.
        target->Destroy();
        other->Destroy();
        action->Destroy();
    }
}

TEST_F(ChangePropertyActionsTest, DefaultsAndRegisteredFields) {
    const auto scale = MakeOf<CChangePropertyScaleAction>("Shrink");
    EXPECT_EQ(scale->value.x, 0.0f);
    EXPECT_EQ(scale->value.y, 0.0f);
    const auto target = MakeOf<CNotedObject2D>("Target");
    scale->target = std::static_pointer_cast<CHierarchyObject2D>(target);
    EXPECT_TRUE(scale->Run());
    EXPECT_EQ(target->GetScale().x, 0.0f) << "an unedited scale shrinks its target to nothing";
    EXPECT_EQ(target->GetScale().y, 0.0f);
    const auto colour = MakeOf<CChangePropertyColorAction>("Paint")->value;
    // Opaque white: four channels of 1 add up to 4.
    EXPECT_EQ(colour.r + colour.g + colour.b + colour.a, 4.0f);

    for (const char* className : {"CChangePropertyColorAction", "CChangePropertyPivotAction",
                                  "CChangePropertyPositionAction", "CChangePropertyRotationAction",
                                  "CChangePropertyScaleAction"}) {
        SCOPED_TRACE(className);
        const auto classInfo = FindClass(className);
        ASSERT_TRUE(classInfo);
        EXPECT_EQ(classInfo->GetBaseClass(), CActionLogic::StaticClassInfo());
        const auto targetField = classInfo->FindField("Target");
        const auto valueField = classInfo->FindField("Value");
        ASSERT_TRUE(targetField && valueField);
        EXPECT_LT(targetField->GetIndex(), valueField->GetIndex());
        // Masking with 0xFF limits the check to the low eight flag bits; higher bits may be set
        // without failing it.
        EXPECT_EQ(targetField->GetFlags() & 0xFF, 0u);
        EXPECT_TRUE(targetField->GetDescription().empty());
        // Rotation is the one class of the five whose value carries the angle flag, along with a
        // precision of 2 and a step of 1.
        const bool rotation = std::string(className) == "CChangePropertyRotationAction";
        EXPECT_EQ(valueField->GetFlags() & 0xFF, rotation ? kFieldFlagAngle : 0u);
        if (rotation) {
            EXPECT_EQ(valueField->GetPrecision(), 2);
            EXPECT_EQ(valueField->GetStep(), 1.0f);
        }
    }

    // 90 entered in the editor is stored as 90 / 57.32484 radians.
    const auto turn = MakeOf<CChangePropertyRotationAction>("Turn");
    const auto value = turn->FindProperty("Value", "");
    ASSERT_TRUE(value);
    const float scaleShown = value->GetDisplayScale();
    EXPECT_FLOAT_EQ(scaleShown, 57.32484f);
    // SetFloat takes the value in its stored unit, so the test does the division itself: 90 /
    // 57.32484 is about 1.57.
    ASSERT_TRUE(value->SetFloat(90.0f / scaleShown));
    EXPECT_NEAR(turn->value, 1.57f, 0.001f);
    turn->target = std::static_pointer_cast<CHierarchyObject2D>(target);
    EXPECT_TRUE(turn->Run());
    EXPECT_EQ(target->GetRotation(), turn->value);
}

} // namespace
} // namespace Velto::Test
