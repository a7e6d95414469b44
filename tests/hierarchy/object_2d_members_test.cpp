// The reflected members of the visible and 2D objects, as the editor and
// scripts see them.
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/rtti_cast.h"
#include "tests/hierarchy/hierarchy_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

class Object2DMembersTest : public HierarchyFixture {};

TEST_F(Object2DMembersTest, CreatedByNameIsAVisibleWhiteSquare) {
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetName(), "Panel");
    EXPECT_TRUE(made->IsVisible());
    EXPECT_EQ(made->GetWidth(), 100.0f);
    EXPECT_EQ(made->GetHeight(), 100.0f);
    const color& tint = made->GetColor();
    EXPECT_EQ(std::vector<float>({tint.r, tint.g, tint.b, tint.a}), std::vector<float>({1, 1, 1, 1}));
}

TEST_F(Object2DMembersTest, ColorWrittenAsTextIsRecomputed) {
    const auto parent = DynamicCast<CHierarchyObject2D>(Make("Parent", nullptr, "CHierarchyObject2D"));
    const auto child = DynamicCast<CHierarchyObject2D>(Make("Child", parent, "CHierarchyObject2D"));
    ASSERT_TRUE(parent && child);
    EXPECT_EQ(parent->GetColorAbsolute().g, 1.0f);
    const std::shared_ptr<CClassField> field = parent->GetClassTypeInfo()->FindField("Color");
    ASSERT_TRUE(field);
    const CRttiClass& target = *parent;
    ASSERT_TRUE(field->SetFromString(const_cast<CRttiClass*>(&target), "1:0:0:0.5", 0));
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
    for (std::size_t index = classInfo->GetFieldCount() - classInfo->GetOwnFieldCount();
         index < classInfo->GetFieldCount(); ++index)
        own.push_back(classInfo->GetField(index)->GetName());
    EXPECT_EQ(own, std::vector<std::string>({"Position", "Pivot", "Scale", "Rotation", "Width", "Height", "Color",
                                             "Force Color", "Pivot In Center"}));

    struct Case {
        const char* field;
        int precision;
        float step;
        const char* group;
    };
    const std::vector<Case> cases = {
        {"Position", 0, 1.0f, ""},          {"Scale", 3, 0.05f, ""},
        {"Rotation", 2, 0.01f, ""},         {"Width", 0, 1.0f, "|General|Graphics"},
        {"Height", 0, 1.0f, "|General|Graphics"}, {"Color", 2, 1.0f, "Graphics"},
        {"Visible", 2, 1.0f, "|General|Graphics"},
    };
    for (const Case& each : cases) {
        const std::shared_ptr<CClassField> field = classInfo->FindField(each.field);
        ASSERT_TRUE(field) << each.field;
        EXPECT_EQ(field->GetPrecision(), each.precision) << each.field;
        EXPECT_FLOAT_EQ(field->GetStep(), each.step) << each.field;
        EXPECT_EQ(field->GetEditorGroup(), each.group) << each.field;
    }
    EXPECT_EQ(classInfo->FindField("Rotation")->GetDescription(),
              "The rotation angle of this object in degrees, relative to the parent.");
    const auto plain = Make("Plain");
    EXPECT_EQ(plain->GetClassTypeInfo()->FindField("Width"), nullptr);
}

TEST_F(Object2DMembersTest, FunctionsAreCalledByName) {
    const auto made = DynamicCast<CHierarchyObject2D>(Make("Panel", nullptr, "CHierarchyObject2D"));
    ASSERT_TRUE(made);
    EXPECT_NE(made->GetClassTypeInfo()->FindFunction("GetColor", nullptr), nullptr);
    Function<void()> hide;
    ASSERT_TRUE(made->BindFunction("Hide", hide));
    hide(nullptr);
    Function<bool()> isVisible;
    ASSERT_TRUE(made->BindFunction("IsVisible", isVisible));
    EXPECT_FALSE(isVisible(nullptr));
    EXPECT_FALSE(made->IsVisibleLocal());
}

} // namespace
} // namespace Velto::Test
