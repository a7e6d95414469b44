#include "reflection/rtti_class.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function_def.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <string>

namespace Velto::Test {

// Shape <- Circle <- Ring; Shape <- Square.
class CBaseShape : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::int32_t sides = 0;
};
class CCircleShape : public CBaseShape {
    VELTO_TEST_CLASS_BODY();
    float radius = 1.0f;
};
class CRingShape : public CCircleShape { VELTO_TEST_CLASS_BODY(); };
class CSquareShape : public CBaseShape { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CBaseShape, CRttiClass, "CBaseShape", 0);
VELTO_RTTI_CLASS(CCircleShape, CBaseShape, "CCircleShape", 0);
VELTO_RTTI_CLASS(CRingShape, CCircleShape, "CRingShape", 0);
VELTO_RTTI_CLASS(CSquareShape, CBaseShape, "CSquareShape", 0);

bool CBaseShape::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    CClassTypeInfo::BeginGroup("Geometry");
    info->AddField(CreateIntField("Shape", "Sides", VELTO_FIELD_OFFSET(CBaseShape, sides)));
    CClassTypeInfo::BeginGroup("");
    info->AddFunction(MakeFunction("Grow", {PlainType::Float}));
    return true;
}
bool CCircleShape::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateFloatField("", "Radius", VELTO_FIELD_OFFSET(CCircleShape, radius)));
    info->AddFunction(MakeFunction("Grow", {PlainType::Float, PlainType::Float}));
    return true;
}
bool CRingShape::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CSquareShape::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

class RttiClassTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitAllTypes()); }

    template <class T>
    static std::shared_ptr<CRttiClass> Make() {
        return ClassInfoOf<T>()->CreateInstance(KYVE_GUID{}, "");
    }
};

TEST_F(RttiClassTest, KindTests) {
    const auto circle = Make<CCircleShape>();
    const struct {
        const char* name;
        std::shared_ptr<CClassTypeInfo> classInfo;
        bool kind;
        bool exactly;
    } rows[] = {
        {"own class", ClassInfoOf<CCircleShape>(), true, true},
        {"base", ClassInfoOf<CBaseShape>(), true, false},
        {"root", ClassInfoOf<CRttiClass>(), true, false},
        {"derived", ClassInfoOf<CRingShape>(), false, false},
        {"sibling", ClassInfoOf<CSquareShape>(), false, false},
        {"none", nullptr, false, false},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(circle->IsKindOf(row.classInfo), row.kind) << row.name;
        EXPECT_EQ(circle->IsClassExactly(row.classInfo.get()), row.exactly) << row.name;
    }
    EXPECT_EQ(circle->GetClassName(), "CCircleShape");
}

TEST_F(RttiClassTest, PropertiesComeFromTheCompleteFieldList) {
    const auto ring = Make<CRingShape>();
    ASSERT_EQ(ring->GetPropertyCount(), 2u);
    EXPECT_EQ(ring->GetProperty(0)->GetQualifiedName(), "Shape.Sides");
    EXPECT_EQ(ring->GetProperty(0)->GetThirdText(), "Geometry");
    EXPECT_EQ(ring->GetProperty(1)->GetName(), "Radius");
    EXPECT_EQ(ring->GetPropertyEditorKind(1), 3);
    EXPECT_EQ(ring->GetProperty(2), nullptr) << "past the end";
    EXPECT_EQ(ring->GetPropertyEditorKind(2), 0);
    EXPECT_NE(ring->FindProperty("Sides", "Shape"), nullptr);
    EXPECT_EQ(ring->FindProperty("Sides", ""), nullptr);
    EXPECT_EQ(ring->GetPropertyOfField(nullptr), nullptr);
    std::weak_ptr<CClassField> gone;
    {
        auto temporary = CreateIntField("", "Temporary", 0);
        gone = temporary;
    }
    EXPECT_EQ(ring->GetPropertyOfFieldRef(gone), nullptr);
    EXPECT_TRUE(ring->HasFieldGroup("Shape"));
    EXPECT_FALSE(ring->HasFieldGroup("Geometry")) << "the prefix, not the editor group";
    EXPECT_EQ(Make<CSquareShape>()->GetPropertyCount(), 1u);
}

TEST_F(RttiClassTest, FunctionsFollowTheClass) {
    const auto circle = Make<CCircleShape>();
    // The object base's "log" pair comes first.
    EXPECT_EQ(circle->GetFunctionCount(), 4u);
    EXPECT_EQ(circle->GetFunction(0)->GetName(), "log");
    EXPECT_EQ(circle->GetFunction(4), nullptr);
    ASSERT_NE(circle->FindFunction("Grow"), nullptr);
    EXPECT_EQ(circle->FindFunction("Grow")->GetArgumentCount(), 2) << "the one added last";
    const auto oneFloat = SignatureOf(PlainType::Void, {PlainType::Float});
    ASSERT_NE(circle->FindFunctionOfType("Grow", oneFloat.get()), nullptr);
    EXPECT_EQ(circle->FindFunctionOfType("Grow", oneFloat.get())->GetArgumentCount(), 1);
    EXPECT_EQ(circle->FindFunctionOfType("Grow", nullptr), circle->FindFunction("Grow"));
    EXPECT_EQ(circle->FindFunction("Shrink"), nullptr);
}

TEST_F(RttiClassTest, FlagsAndNullAnswers) {
    const auto shape = Make<CBaseShape>();
    EXPECT_EQ(shape->GetFlags(), 0u);
    EXPECT_FALSE(shape->IsInHierarchy());
    shape->SetHidden(true);
    EXPECT_TRUE(shape->IsHidden());
    shape->SetFlags(kObjectInHierarchy | kObjectReadFromXml, true);
    EXPECT_TRUE(shape->IsInHierarchy());
    shape->ClearFlags(kObjectReadFromXml);
    EXPECT_EQ(shape->GetFlags(), kObjectInHierarchy | kObjectHidden);
    shape->SetHidden(false);
    EXPECT_FALSE(shape->IsHidden());

    EXPECT_EQ(shape->GetName(), "");
    EXPECT_EQ(shape->GetFullPath(), "");
    EXPECT_EQ(shape->GetChildCount(), 0u);
    EXPECT_EQ(shape->GetParent(), nullptr);
    EXPECT_EQ(shape->GetHierarchy(), nullptr);
    EXPECT_FALSE(shape->Rename("x"));
    EXPECT_FALSE(shape->IsSameClassAs(shape.get()));
    EXPECT_TRUE(shape->UpgradeAfterLoad(shape));
    bool whole = false;
    EXPECT_EQ(shape->FindLegacyField("Old", "", whole), nullptr);
    EXPECT_FALSE(whole);
    EXPECT_EQ(shape->LockSelf(), shape);
}

} // namespace
} // namespace Velto::Test
