// The reflected members of the visible and 2D objects, as the editor and
// scripts see them.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger_def.h"
#include "tests/hierarchy/hierarchy_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class Object2DMembersTest : public HierarchyFixture {};

TEST_F(Object2DMembersTest, CreatedByNameIsAVisibleWhiteSquare) {
    // Made through its registered class name, so the defaults below are those an object created by
    // name starts with.
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "Panel");
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(made->GetWidth(), 100.0f);
    EXPECT_EQ(made->GetHeight(), 100.0f);
    const color& tint = made->GetColor();
    // Comparing all four channels as one list makes a failure print the whole colour.
    EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b, tint.a}), std::vector<float>({1, 1, 1, 1}));
}

TEST_F(Object2DMembersTest, ColorWrittenAsTextIsRecomputed) {
    const auto parent = DynamicCast<CHierarchyObject2D>(Make("Parent", nullptr, "CHierarchyObject2D"));
    const auto child = DynamicCast<CHierarchyObject2D>(Make("Child", parent, "CHierarchyObject2D"));
    ASSERT_TRUE(parent && child);
    // Reading the absolute colour first matters: it fills the cached value with white, so the
    // later check can tell a recomputed colour from one that was first computed then.
    EXPECT_EQ(parent->GetColorAbsolute().g, 1.0f);
    const std::shared_ptr<CClassField> field = parent->GetClassTypeInfo()->FindField("Color");
    ASSERT_TRUE(field);
    const CRttiClass& target = *parent;
    // The text gives red, green, blue and alpha, separated by colons. Casting const away is well
    // defined because the object itself is not const.
    ASSERT_TRUE(field->SetFromString(const_cast<CRttiClass*>(&target), "1:0:0:0.5", 0));
    // The write goes to the field and not through SetColor, so the notification has to follow it
    // for the object to learn of the new value.
    parent->PostNotification(field);
    const color& tint = parent->GetColor();
    EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b, tint.a}), std::vector<float>({1, 0, 0, 0.5f}));
    EXPECT_EQ(parent->GetColorAbsolute().g, 0.0f) << "the cached colour was recomputed";
    EXPECT_EQ(parent->GetColorAbsolute().a, 0.5f);
}

TEST_F(Object2DMembersTest, RegistrationOrderAndEditorMetadata) {
    const auto made = Make("Panel", nullptr, "CHierarchyObject2D");
    const std::shared_ptr<CClassTypeInfo>& classInfo = made->GetClassTypeInfo();
    std::vector<std::string> own;
    // Inherited fields come first in the class info. The own ones are the last GetOwnFieldCount
    // entries, so the loop starts at the total less that count.
    for (std::size_t index = classInfo->GetFieldCount() - classInfo->GetOwnFieldCount();
         index < classInfo->GetFieldCount(); ++index)
        own.push_back(classInfo->GetField(index)->GetName());
    // GetName gives the bare name: "Position" here is found as "Transformation.Position" below.
    EXPECT_EQ(own, std::vector<std::string>({"Position", "Pivot", "Scale", "Rotation", "Width", "Height", "Color",
                                             "Force Color", "Pivot In Center"}));

    // The qualified name is what stored files and property look-ups use.
    struct Case {
        const char* field;
        int precision;
        float step;
        const char* group;
        // The prefix that stands before the dot in the qualified name; empty for fields found by
        // their bare name.
        const char* fieldGroup;
    };
    // Visible is missing from the own fields above because it is inherited, yet the look-up on
    // this class must find it too.
    const std::vector<Case> cases = {
        {"Transformation.Position", 0, 1.0f, "", "Transformation"},
        {"Transformation.Pivot", 0, 1.0f, "", "Transformation"},
        {"Transformation.Scale", 3, 0.05f, "", "Transformation"},
        {"Transformation.Rotation", 2, 0.01f, "", "Transformation"},
        {"Width", 0, 1.0f, "|General|Graphics", ""},
        {"Height", 0, 1.0f, "|General|Graphics", ""},
        {"Color", 2, 1.0f, "Graphics", ""},
        {"Force Color", 2, 1.0f, "Graphics", ""},
        {"Pivot In Center", 2, 1.0f, "", ""},
        {"Visible", 2, 1.0f, "|General|Graphics", ""},
    };
    for (const Case& each : cases) {
        const std::shared_ptr<CClassField> field = classInfo->FindField(each.field);
        ASSERT_TRUE(field) << each.field;
        EXPECT_EQ(field->GetPrecision(), each.precision) << each.field;
        EXPECT_FLOAT_EQ(field->GetStep(), each.step) << each.field;
        EXPECT_EQ(field->GetEditorGroup(), each.group) << each.field;
        EXPECT_EQ(field->GetGroupPrefix(), each.fieldGroup) << each.field;
    }
    EXPECT_EQ(classInfo->FindField("Transformation.Rotation")->GetDescription(),
              "The rotation angle of this object in degrees, relative to the parent.");
    // A plain hierarchy object must not know Width: fields registered for the 2D class may not
    // leak into its base.
    const auto plain = Make("Plain");
    EXPECT_EQ(plain->GetClassTypeInfo()->FindField("Width"), nullptr);
}

TEST_F(Object2DMembersTest, FunctionsAreCalledByName) {
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    EXPECT_NE(made->GetClassTypeInfo()->FindFunction("GetColor", nullptr), nullptr);
    Function<void()> hide;
    // Binding fills the typed wrapper and reports success; the assertion keeps an unbound wrapper
    // from being called.
    ASSERT_TRUE(made->BindFunction("Hide", hide));
    // The bound call takes one leading argument ahead of the declared ones, which is left null
    // here.
    hide(nullptr);
    Function<bool()> isVisible;
    ASSERT_TRUE(made->BindFunction("IsVisible", isVisible));
    EXPECT_FALSE(isVisible(nullptr));
    EXPECT_FALSE(made->IsVisibleLocal());
}

TEST_F(Object2DMembersTest, ScriptSurfaceInRegistrationOrder) {
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    const std::shared_ptr<CClassTypeInfo>& classInfo = made->GetClassTypeInfo();
    // Collects the last wanted names in order. With 20 entries and 17 wanted it starts at index 3;
    // with fewer entries than wanted it starts at 0, which also avoids unsigned wrap-around.
    const auto lastNames = [](std::size_t count, std::size_t wanted, auto nameAt) {
        std::vector<std::string> names;
        for (std::size_t index = count >= wanted ? count - wanted : 0; index < count; ++index)
            names.push_back(nameAt(index));
        return names;
    };
    // Looking at the tail leaves functions registered earlier by base classes out of the
    // comparison, while the order of these 17 is fixed.
    EXPECT_EQ(lastNames(classInfo->GetFunctionCount(), 17,
                        [&](std::size_t index) { return classInfo->GetFunction(index)->GetName(); }),
              std::vector<std::string>({"Show", "Hide", "IsVisible", "IsVisibleLocal", "SetPosition",
                                        "SetPositionAbsolute", "SetColor", "SetAlpha", "SetPivot", "SetScale", "Move",
                                        "Rotate", "GetPosition", "GetPositionAbsolute", "GetColor", "GetScale",
                                        "GetPivot"}));
    EXPECT_EQ(lastNames(classInfo->GetTriggerCount(), 4,
                        [&](std::size_t index) { return classInfo->GetTriggerDef(index)->GetName(); }),
              std::vector<std::string>({"OnShow", "OnHide", "OnFlightUpdate", "OnFlightFinished"}));
    // Walks up the class chain: the visible object lies between the 2D object and the plain one,
    // so both steps have to be registered.
    EXPECT_EQ(classInfo->GetBaseClass()->GetName(), "CVisibleObject");
    EXPECT_EQ(classInfo->GetBaseClass()->GetBaseClass()->GetName(), "CHierarchyObject");
    EXPECT_EQ(classInfo->GetClassFlags(), 4u);
    EXPECT_EQ(classInfo->GetBaseClass()->GetClassFlags(), 4u);
}

TEST_F(Object2DMembersTest, GettersAndSettersCalledByName) {
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    // Reference results are taken from the definition itself.
    SEventCallInfo info;
    // The argument array starts with the call info, which is why a getter without parameters is
    // still invoked with a count of 1.
    void* elements[] = {&info};
    // The cast succeeds only if the definition's result type is exactly a const reference to
    // color, so the assertion also checks how the getter was registered.
    auto* getColor = dynamic_cast<CFunctionDefImplBase<const color&>*>(
        made->GetClassTypeInfo()->FindFunction("GetColor", nullptr).get());
    ASSERT_TRUE(getColor);
    const color& fresh = getColor->Invoke(1, elements, made.get());
    EXPECT_EQ(std::vector<float>({fresh.r, fresh.g, fresh.b, fresh.a}), std::vector<float>({1, 1, 1, 1}));

    Function<void(const vec2&)> setPosition;
    ASSERT_TRUE(made->BindFunction("SetPosition", setPosition));
    // Set by name, then x is read back by name and y through the direct absolute getter. With no
    // 2D parent, the absolute position equals the local one.
    setPosition(nullptr, vec2{3.0f, 4.0f});
    auto* getPosition = dynamic_cast<CFunctionDefImplBase<const vec2&>*>(
        made->GetClassTypeInfo()->FindFunction("GetPosition", nullptr).get());
    ASSERT_TRUE(getPosition);
    EXPECT_EQ(getPosition->Invoke(1, elements, made.get()).x, 3.0f);
    EXPECT_EQ(made->GetPositionAbsolute().y, 4.0f) << "the setter's marking ran";

    Function<void(float)> setAlpha;
    ASSERT_TRUE(made->BindFunction("SetAlpha", setAlpha));
    setAlpha(nullptr, 0.25f);
    // The absolute alpha equals the object's own because no 2D parent adds to it; a stale cached
    // colour would still give 1.
    EXPECT_EQ(made->GetColorAbsolute().a, 0.25f);
}

} // namespace
} // namespace Velto::Test
