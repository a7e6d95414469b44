#include "reflection/field_property.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "reflection_test_support.h"
#include "support/hierarchy_hook_double.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {
namespace field_property {

// Stands in for the hierarchy object until the hierarchy layer exists: only
// objects of this kind are notified of changes.
class CHierarchyStandIn : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};
// The registered name differs from the C++ name; it is the hierarchy object's class name that this
// class stands in for.
VELTO_RTTI_CLASS(CHierarchyStandIn, CRttiClass, "CHierarchyObject", 0);
bool CHierarchyStandIn::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

class CViewedObject : public CHierarchyStandIn {
    VELTO_TEST_CLASS_BODY();
    // Several tests rely on this start value: writing 3 must count as no change, and the detached
    // variant must still hold 3.
    std::int32_t count = 3;
    float angle = 0.0f;
    std::string title;
    quaternion rotation;
    std::uint32_t flags = 0;
    reference_ptr<CViewedObject> target;
    std::vector<std::int32_t> numbers;
    std::vector<reference_ptr<CViewedObject>> targets;
    std::string name;
    std::string logicName;
};
VELTO_RTTI_CLASS(CViewedObject, CHierarchyStandIn, "CViewedObject", 0);

bool CViewedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    using C = CViewedObject;
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(C, count)));
    // The flag gives Angle a display scale other than 1; the plain Count field keeps 1.
    ApplyFieldFlags(info->AddField(CreateFloatField("", "Angle", VELTO_FIELD_OFFSET(C, angle))), kFieldFlagAngle);
    // This flag is what sets Title apart from the equally typed Name field in the editor
    // information test.
    ApplyFieldFlags(info->AddField(CreateStringField("", "Title", VELTO_FIELD_OFFSET(C, title))), kFieldFlagFileName);
    info->AddField(CreateQuaternionField("", "Rotation", VELTO_FIELD_OFFSET(C, rotation)));
    // The view covers just the 0x800 bit of flags. Writing "true" while flags is 0 gives 0x800.
    info->AddField(CreateFlagField("", "Locked", VELTO_FIELD_OFFSET(C, flags), 0x800));
    info->AddField(CreateReferenceField<CViewedObject>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    info->AddField(CreateIntVectorField("", "Numbers", VELTO_FIELD_OFFSET(C, numbers)));
    info->AddField(CreateReferenceVectorField<CViewedObject>("", "Targets", VELTO_FIELD_OFFSET(C, targets)));
    info->AddField(CreateStringField("", "Name", VELTO_FIELD_OFFSET(C, name)));
    // A second field called "Name"; the group is what tells it from the one above.
    info->AddField(CreateStringField("Logic", "Name", VELTO_FIELD_OFFSET(C, logicName)));
    return true;
}

// A reflected object outside the hierarchy classes.
class CPlainViewed : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::int32_t count = 0;
};
VELTO_RTTI_CLASS(CPlainViewed, CRttiClass, "CPlainViewed", 0);
bool CPlainViewed::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Count", VELTO_FIELD_OFFSET(CPlainViewed, count)));
    return true;
}

namespace {

// Only the first number and the trailing part vary, so GuidOf(20, 6) is GuidOf(20) with 6 as its
// tag.
KYVE_GUID GuidOf(std::uint32_t data1, std::uint32_t trailing = 0) {
    KYVE_GUID guid{};
    guid.guid = {data1, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    guid.trailing = trailing;
    return guid;
}

class FieldPropertyTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        shared = ClassInfoOf<CViewedObject>()->CreateInstance(GuidOf(1), "viewed");
        // The cast is valid because the instance was just made from CViewedObject's own class
        // information. The raw pointer owns nothing, so a test that resets shared must stop using
        // object too.
        object = static_cast<CViewedObject*>(shared.get());
    }

    // gtest's fatal ASSERT macros need a function returning void, so a missing field is reported
    // with EXPECT and null still goes back to the caller.
    std::shared_ptr<IProperty> View(const char* name, const char* group = "") const {
        auto view = shared->FindProperty(name, group);
        EXPECT_NE(view, nullptr) << name;
        return view;
    }

    // Counts by field name alone, whichever object was changed.
    std::size_t NotificationsOf(const char* fieldName) const {
        std::size_t count = 0;
        for (const auto& n : hook.notifications)
            count += n.field->GetName() == fieldName ? 1 : 0;
        return count;
    }

    // Declared before shared, so it is destroyed after it and the hook is still there while the
    // object is released.
    RecordingHierarchyHook hook;
    std::shared_ptr<CRttiClass> shared;
    CViewedObject* object = nullptr;
};

TEST_F(FieldPropertyTest, FindPropertyWithAndWithoutGroup) {
    object->name = "plain";
    object->logicName = "grouped";
    EXPECT_EQ(View("Name")->GetText(), "plain");
    // The group selects between the two "Name" fields, while an empty group finds the ungrouped
    // one.
    const auto grouped = View("Name", "Logic");
    EXPECT_EQ(grouped->GetText(), "grouped");
    EXPECT_EQ(grouped->GetQualifiedName(), "Logic.Name");
    EXPECT_EQ(grouped->GetGroup(), "Logic");
    EXPECT_EQ(shared->FindProperty("name", ""), nullptr) << "names compare exactly";
    EXPECT_EQ(shared->FindProperty("Name", "Other"), nullptr);
    EXPECT_EQ(View("Count")->GetObjectClassName(), "CViewedObject");
    EXPECT_EQ(View("Count")->GetObject(), shared);
}

TEST_F(FieldPropertyTest, SetToTheSameValueNotifiesNothingAndANewValueOnce) {
    const auto count = View("Count");
    // True means the value was accepted, not that something changed: 3 is already stored, so no
    // notification follows.
    EXPECT_TRUE(count->SetInt(3));
    EXPECT_TRUE(hook.notifications.empty());
    EXPECT_TRUE(count->SetInt(4));
    ASSERT_EQ(hook.notifications.size(), 1u);
    EXPECT_EQ(hook.notifications[0].object, shared.get());
    EXPECT_EQ(hook.notifications[0].field, ClassInfoOf<CViewedObject>()->FindField("Count"));
    EXPECT_EQ(object->count, 4);
    EXPECT_EQ(count->GetIntValue(), 4);

    // A value that does not convert writes and notifies nothing.
    EXPECT_FALSE(count->SetVec2(vec2{1, 2}));
    // A bool is not converted to an integer, so count does not become 1.
    EXPECT_FALSE(count->SetBool(true));
    EXPECT_EQ(hook.notifications.size(), 1u);
    // An explicit call reports a change even though the value stayed the same.
    count->NotifyChanged();
    EXPECT_EQ(hook.notifications.size(), 2u);

    // Objects outside the hierarchy classes are written but never notified.
    const auto plain = ClassInfoOf<CPlainViewed>()->CreateInstance(GuidOf(2), "");
    EXPECT_TRUE(plain->FindProperty("Count", "")->SetInt(9));
    EXPECT_EQ(plain->FindProperty("Count", "")->GetIntValue(), 9);
    EXPECT_EQ(hook.notifications.size(), 2u);
}

TEST_F(FieldPropertyTest, SetTextAnswersTheWritesOwnResult) {
    EXPECT_TRUE(View("Count")->SetText("12"));
    EXPECT_EQ(object->count, 12);
    EXPECT_TRUE(View("Locked")->SetText("true"));
    EXPECT_EQ(object->flags, 0x800u);
    EXPECT_FALSE(View("Rotation")->SetText("1:2:3:4")) << "a quaternion has no text form";
    // Empty pieces between separators are dropped: "1||2|" gives {1, 2}, which reads back as
    // "1|2". The whole list is replaced as one change, hence the single notification.
    EXPECT_TRUE(View("Numbers")->SetText("1||2|"));
    EXPECT_EQ(object->numbers, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(View("Numbers")->GetText(), "1|2");
    EXPECT_EQ(NotificationsOf("Numbers"), 1u);
    EXPECT_FALSE(View("Numbers")->SetInt(3)) << "vector views take no typed writes";
}

TEST_F(FieldPropertyTest, ViewsAreInertAfterTheObjectDies) {
    // Both views are taken while the object lives. They do not keep it alive, so resetting shared
    // below really ends it.
    const auto count = View("Count");
    const auto numbers = View("Numbers");
    ASSERT_TRUE(count->IsDefault());
    shared.reset();
    object = nullptr;
    auto* base = dynamic_cast<cFieldPropertyBase*>(count.get());
    ASSERT_NE(base, nullptr);
    EXPECT_FALSE(base->IsValid());
    // 77 is a marker: a failed read has to leave the caller's variable untouched.
    std::int32_t out = 77;
    EXPECT_FALSE(count->GetInt(out));
    EXPECT_EQ(out, 77);
    // This getter has no way to report failure, so 0 can mean either a stored zero or a dead
    // object.
    EXPECT_EQ(count->GetIntValue(), 0);
    EXPECT_FALSE(count->SetVariant(std::make_shared<CVariantValImpl<std::int32_t>>(5)));
    EXPECT_FALSE(count->SetText("5"));
    // It was true before the reset, so false here means that no object is left to compare, not
    // that the value was changed.
    EXPECT_FALSE(count->IsDefault());
    EXPECT_EQ(count->GetText(), "");
    EXPECT_EQ(count->GetVariant(), nullptr);
    EXPECT_EQ(count->GetObject(), nullptr);
    EXPECT_FALSE(numbers->SetText("1"));
    EXPECT_EQ(numbers->GetElementCount(), 0u);
    EXPECT_FALSE(numbers->InsertDefaultElement(0));
    count->NotifyChanged();
    EXPECT_TRUE(hook.notifications.empty());
    // The field's description is still there.
    EXPECT_EQ(count->GetName(), "Count");
}

TEST_F(FieldPropertyTest, EditorInformation) {
    // The expected scale is slightly above 180/pi, which is about 57.29578. Putting the exact
    // ratio in its place would fail this check.
    EXPECT_FLOAT_EQ(View("Angle")->GetDisplayScale(), 57.32484f);
    EXPECT_FLOAT_EQ(View("Count")->GetDisplayScale(), 1.0f);
    EXPECT_TRUE(View("Title")->IsStringWithFlag4());
    EXPECT_FALSE(View("Name")->IsStringWithFlag4());
    EXPECT_EQ(View("Title")->GetEditorKind(), 12);
    EXPECT_EQ(View("Angle")->GetValueKind(), kValueFloat);
    EXPECT_EQ(View("Angle")->GetPrecision(), 2);
    EXPECT_FLOAT_EQ(View("Angle")->GetStep(), 0.1f);
    EXPECT_TRUE(View("Numbers")->IsVector());
    EXPECT_FALSE(View("Count")->IsVector());
    EXPECT_EQ(View("Target")->GetReferencedType(), ClassInfoOf<CViewedObject>());
    EXPECT_TRUE(View("Target")->AcceptsType(ClassInfoOf<CViewedObject>()));
    EXPECT_FALSE(View("Target")->AcceptsType(ClassInfoOf<CHierarchyStandIn>())) << "a base is not of the kind";
    // For a field that is not a reference the type is null, and the check below shows that such a
    // field also refuses CViewedObject.
    EXPECT_EQ(View("Count")->GetReferencedType(), nullptr);
    EXPECT_FALSE(View("Count")->AcceptsType(ClassInfoOf<CViewedObject>()));
}

TEST_F(FieldPropertyTest, ReferenceWritesTakeTheHierarchysTag) {
    // The hook's tag replaces the trailing part on writes through a view: GuidOf(20) goes in with
    // 0 and is stored as GuidOf(20, 6). Inserting a vector element follows the same rule.
    hook.guidTag = 6;
    ASSERT_TRUE(View("Target")->SetGuid(GuidOf(20)));
    EXPECT_TRUE(GuidEquals(object->target.GetGuid(), GuidOf(20, 6)));
    EXPECT_TRUE(View("Targets")->InsertElementGuid(0, GuidOf(21)));
    ASSERT_EQ(object->targets.size(), 1u);
    EXPECT_TRUE(GuidEquals(object->targets[0].GetGuid(), GuidOf(21, 6)));

    // The temporary view is released at the end of this statement, yet the pointer is read
    // afterwards, so it must lead to storage outside the view.
    const KYVE_GUID* first = View("Target")->GetGuidValue();
    EXPECT_TRUE(GuidEquals(*first, GuidOf(20, 6)));
    // Written straight to the member, so no tag is applied and the trailing part stays 0.
    object->target.SetGuid(GuidOf(22));
    const KYVE_GUID* second = View("Target")->GetGuidValue();
    // With equal addresses, first now shows the new GUID as well. A caller that needs the old
    // value has to copy it before the next change.
    EXPECT_EQ(first, second);
    EXPECT_TRUE(GuidEquals(*second, GuidOf(22)));
}

TEST_F(FieldPropertyTest, VectorElementOperationsCheckKinds) {
    const auto targets = View("Targets");
    const auto numbers = View("Numbers");
    // The reference already carries tag 2, and reading it must return that tag as stored.
    object->targets = {reference_ptr<CViewedObject>(GuidOf(30, 2))};
    object->numbers = {5, 6};
    KYVE_GUID guid{};
    EXPECT_TRUE(targets->GetElementGuid(0, guid));
    EXPECT_TRUE(GuidEquals(guid, GuidOf(30, 2)));
    EXPECT_FALSE(targets->GetElementGuid(1, guid));
    EXPECT_FALSE(numbers->GetElementGuid(0, guid)) << "not a vector of references";
    EXPECT_FALSE(numbers->SetElementGuid(0, guid));

    float asFloat = 0;
    std::int32_t asInt = 0;
    // The kind has to match the element type exactly; an integer is not converted to a float. The
    // same rule refuses the SetElement call with a float kind.
    EXPECT_FALSE(numbers->GetElement(0, &asFloat, kValueFloat));
    EXPECT_TRUE(numbers->GetElement(1, &asInt, kValueInt32));
    EXPECT_EQ(asInt, 6);
    const std::int32_t seven = 7;
    EXPECT_FALSE(numbers->SetElement(0, &seven, kValueFloat));
    EXPECT_TRUE(numbers->SetElement(0, &seven, kValueInt32));
    // Index 2 equals the current size, which is allowed for an insert and appends: {7, 6} becomes
    // {7, 6, 7}.
    EXPECT_TRUE(numbers->InsertElement(2, &seven, kValueInt32));
    std::string text;
    EXPECT_TRUE(numbers->GetElementText(2, text));
    EXPECT_EQ(text, "7");
    EXPECT_TRUE(numbers->SetElementText(1, "8"));
    auto* vectorView = dynamic_cast<cFieldPropertyBase*>(numbers.get());
    EXPECT_TRUE(vectorView->InsertElementText(0, "1"));
    // Continuing from {7, 6, 7}: setting element 1 to "8" gives {7, 8, 7}, and inserting "1" at 0
    // gives {1, 7, 8, 7}.
    EXPECT_EQ(object->numbers, (std::vector<std::int32_t>{1, 7, 8, 7}));

    // The first element cannot go further back and the last, index 3, cannot go further forward.
    // Both are refused without wrapping round.
    EXPECT_FALSE(numbers->MoveElementBackward(0));
    EXPECT_FALSE(numbers->MoveElementForward(3));
    EXPECT_EQ(object->numbers, (std::vector<std::int32_t>{1, 7, 8, 7}));
    // Taken after the earlier edits, so the final count covers just the operations that follow.
    const std::size_t before = NotificationsOf("Numbers");
    // From {1, 7, 8, 7}: the move gives {7, 1, 8, 7}, and removing index 3 gives {7, 1, 8}. The
    // second removal is then past the end and refused. Inserting a default at 3 and removing the
    // last cancel out, and resizing to 2 leaves {7, 1}. That makes five changes and one refusal.
    EXPECT_TRUE(numbers->MoveElementForward(0));
    EXPECT_TRUE(numbers->RemoveElementAt(3));
    EXPECT_FALSE(numbers->RemoveElementAt(3));
    EXPECT_TRUE(numbers->InsertDefaultElement(3));
    EXPECT_TRUE(numbers->RemoveLastElement());
    EXPECT_TRUE(numbers->ResizeElements(2));
    EXPECT_EQ(object->numbers, (std::vector<std::int32_t>{7, 1}));
    EXPECT_EQ(numbers->GetElementCount(), 2u);
    EXPECT_EQ(NotificationsOf("Numbers"), before + 5) << "each change once, refusals never";
}

TEST_F(FieldPropertyTest, EqualsComparesTheSameFieldOnTwoObjects) {
    const auto other = ClassInfoOf<CViewedObject>()->CreateInstance(GuidOf(3), "");
    const auto myCount = View("Count");
    auto* myView = dynamic_cast<cFieldPropertyBase*>(myCount.get());
    ASSERT_NE(myView, nullptr);
    const auto theirs = other->FindProperty("Count", "");
    // Both objects start with a count of 3, so the views are equal although they belong to
    // different objects.
    EXPECT_TRUE(myView->Equals(theirs));
    // The existing view is not refreshed, yet the next comparison sees 8: views read the object at
    // the time of the call.
    static_cast<CViewedObject*>(other.get())->count = 8;
    EXPECT_FALSE(myView->Equals(theirs));
    EXPECT_FALSE(myView->Equals(other->FindProperty("Angle", ""))) << "another field";
    EXPECT_FALSE(myView->Equals(nullptr));
    // Both vectors are empty here and still do not compare equal, so false from a vector view does
    // not prove that the contents differ.
    EXPECT_FALSE(dynamic_cast<cFieldPropertyBase*>(View("Numbers").get())->Equals(other->FindProperty("Numbers", "")));
}

TEST_F(FieldPropertyTest, GetVariantIsADetachedCopy) {
    const auto variant = View("Count")->GetVariant();
    ASSERT_NE(variant, nullptr);
    // Changing the object after the variant was taken must not reach the variant, which still
    // holds 3.
    object->count = 50;
    std::int32_t held = 0;
    ASSERT_TRUE(variant->GetAsInt(held));
    EXPECT_EQ(held, 3);
    // The held copy can be written back, which restores 3 over the 50.
    EXPECT_TRUE(View("Count")->SetVariant(variant));
    EXPECT_EQ(object->count, 3);
}

} // namespace
} // namespace field_property
} // namespace Velto::Test
