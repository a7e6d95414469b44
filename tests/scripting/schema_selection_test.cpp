// The editor's multi-selection: the class the selected objects share and its fields, reads
// from the first object and writes to all, whether the values differ, the neutral answers
// of an empty property selection, duplicates, removal (a removed object's field is never
// written again), and the class that only the root of the class tree gives.
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "scripting/schema_selection.h"
#include "script_targets_fixture.h"
#include "widgets/button.h"

#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// A reflected class beside the hierarchy objects: only the root of the class tree is shared.
class CSelectionProbe : public CRttiClass {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // The field shares its name with the widget's "Width" on purpose: two classes with a
    // like-named field must still not be offered it when the field does not come from a class they
    // share.
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
        return classInfo->AddField(CreateFloatField("", "Width", VELTO_FIELD_OFFSET(CSelectionProbe, width))) !=
               nullptr;
    }
    float width = 0.0f;
};

// The base named here is the root itself and no hierarchy class, which is what leaves a probe and
// a widget with nothing but the root in common.
VELTO_RTTI_CLASS(CSelectionProbe, CRttiClass, "CTestSelectionProbe", 0);

using Names = std::vector<std::string>;

class SchemaSelectionTest : public ScriptTargetsFixture {
protected:
    // The width is what tells the widgets of a test apart when a property selection is read or
    // written.
    std::shared_ptr<CWidget> Widget(const std::string& name, float width) {
        auto widget = Make<CWidget>(name);
        widget->SetWidth(width);
        return widget;
    }
    // The names are listed in the order of the selection, so comparing with FieldNames checks the
    // order and catches missing or surplus fields as well.
    static Names PropertyNames(const CSchemaSelection& selection) {
        Names names;
        for (std::size_t i = 0; i < selection.GetPropertyCount(); ++i)
            names.push_back(selection.GetProperty(i)->GetQualifiedName());
        return names;
    }
    // Goes over the whole field list of the class, inherited fields included, and not just its
    // own.
    static Names FieldNames(const CClassTypeInfo& classInfo) {
        Names names;
        for (std::size_t i = 0; i < classInfo.GetFieldCount(); ++i)
            names.push_back(classInfo.GetField(i)->GetQualifiedName());
        return names;
    }
};

TEST_F(SchemaSelectionTest, AWidgetAndAButtonOfferTheWidgetsFieldsOnly) {
    const auto selection = CSchemaSelection::Create();
    const auto widget = Widget("Widget", 10.0f);
    const auto button = Make<CButton>("Button");
    // With one object selected, the selection answers as that object's class and offers the
    // button's fields in full; the widget added next reduces it to the class both share.
    selection->AddObject(button);
    EXPECT_EQ(selection->GetClassName(), "CButton");
    EXPECT_EQ(PropertyNames(*selection), FieldNames(*CButton::StaticClassInfo()));

    selection->AddObject(widget);
    EXPECT_EQ(selection->GetClassTypeInfo(), CWidget::StaticClassInfo());
    EXPECT_EQ(selection->GetClassName(), "CWidget");
    EXPECT_TRUE(selection->IsKindOf(CHierarchyObject2D::StaticClassInfo().get()));
    EXPECT_FALSE(selection->IsKindOf(CButton::StaticClassInfo().get()));
    EXPECT_EQ(PropertyNames(*selection), FieldNames(*CWidget::StaticClassInfo()));
    // Guards the next lookup: if the button had no field of its own, the index used there would
    // lie past the end of its list.
    ASSERT_GT(CButton::StaticClassInfo()->GetOwnFieldCount(), 0u);
    // A class lists its inherited fields ahead of its own. If the widget had 20 fields they would
    // take indexes 0 to 19 in the button too, and index 20 would be the first that the widget
    // lacks.
    const std::shared_ptr<CClassField> buttonsOwn =
        CButton::StaticClassInfo()->GetField(CWidget::StaticClassInfo()->GetFieldCount());
    EXPECT_FALSE(selection->FindProperty(buttonsOwn->GetName(), buttonsOwn->GetGroupPrefix()));

    // Each property selection holds the field of both objects, the button's first.
    const auto position = selection->FindProperty("Position", "Transformation");
    ASSERT_TRUE(position);
    ASSERT_EQ(position->GetPropertyCount(), 2u);
    // The order inside a property follows the order in which the objects were added, and that
    // decides which object a read is answered from.
    EXPECT_EQ(position->GetPropertyAt(0)->GetObject(), button);
    EXPECT_EQ(position->GetPropertyAt(1)->GetObject(), widget);
    EXPECT_FALSE(position->GetPropertyAt(2));
    EXPECT_FALSE(position->GetObject()) << "a selection has no single owner";
    EXPECT_FALSE(selection->FindProperty("Position", "")) << "the group must match too";

    // The class's functions are the selection's; events of its own it has none.
    EXPECT_EQ(selection->GetFunctionCount(), CWidget::StaticClassInfo()->GetFunctionCount());
    // Two different counts: the event definitions come from the shared class, while the triggers
    // actually present on the selection stay at 0. Asking for one or connecting to one is refused
    // and does not create it.
    EXPECT_EQ(selection->GetTriggerDefCount(), CWidget::StaticClassInfo()->GetTriggerCount());
    EXPECT_EQ(selection->GetTriggerCount(), 0u);
    EXPECT_FALSE(selection->GetOrCreateTrigger("OnClick"));
    EXPECT_FALSE(selection->ConnectTrigger("OnClick", widget, "Hide", false));
    EXPECT_EQ(selection->GetName(), "");
    EXPECT_TRUE(IsNullGuid(selection->GetGuid()));
    EXPECT_FALSE(selection->GetHierarchy());
    // There is no result to check; the call just has to come through on a selection that belongs
    // to no hierarchy.
    selection->Synchronize();
}

TEST_F(SchemaSelectionTest, AWriteReachesEveryObjectAndAReadTheFirst) {
    const auto selection = CSchemaSelection::Create();
    const auto first = Widget("First", 10.0f);
    const auto second = Widget("Second", 20.0f);
    // A button held as a widget: the selection goes by the object's real class, so this makes the
    // shared class CWidget by way of a mixed selection, and Width is still offered.
    const std::shared_ptr<CWidget> third = Make<CButton>("Third");
    third->SetWidth(30.0f);
    const std::vector<std::shared_ptr<CWidget>> all = {first, second, third};
    for (const auto& each : all)
        selection->AddObject(each);
    const auto width = std::dynamic_pointer_cast<CPropertySelection>(selection->FindProperty("Width", ""));
    ASSERT_TRUE(width);
    // The widths are 10, 20 and 30, so reading 10 can come from the first object alone.
    EXPECT_EQ(width->GetFloatValue(), 10.0f);
    EXPECT_EQ(width->GetText(), first->FindProperty("Width", "")->GetText());
    EXPECT_TRUE(width->ValuesDiffer());

    // 42.5 is exact as a float, which allows the plain equality checks on the three objects.
    EXPECT_TRUE(width->SetFloat(42.5f));
    for (const auto& each : all)
        EXPECT_EQ(each->GetWidth(), 42.5f) << each->GetName();
    EXPECT_FALSE(width->ValuesDiffer());

    // Text writes go to all of them as well; one differing object is enough.
    EXPECT_TRUE(width->SetText("7"));
    EXPECT_EQ(third->GetWidth(), 7.0f);
    // Changed on the object itself, behind the selection's back: the widths are now 7, 8 and 7.
    // ValuesDiffer notices, so it has to look at the current values and not at what was last
    // written.
    second->SetWidth(8.0f);
    EXPECT_TRUE(width->ValuesDiffer());
}

TEST_F(SchemaSelectionTest, AnEmptyPropertySelectionAnswersNeutralValues) {
    // Made directly, outside a schema selection, and holding no property at all.
    CPropertySelection empty;
    EXPECT_EQ(empty.GetPropertyCount(), 0u);
    EXPECT_EQ(empty.GetIntValue(), 0);
    EXPECT_EQ(empty.GetFloatValue(), 0.0f);
    EXPECT_FALSE(empty.GetBoolValue());
    EXPECT_EQ(empty.GetText(), "");
    EXPECT_EQ(empty.GetName(), "");
    EXPECT_EQ(empty.GetQualifiedName(), "");
    // The pointer is dereferenced without a check, so even an empty selection has to return a
    // valid guid to point at.
    EXPECT_TRUE(IsNullGuid(*empty.GetGuidValue()));
    // Filled with a value that is not the identity, so that the 0, 0, 0, 1 found below must have
    // been written by the call. The return value is the caller's own pointer.
    quaternion rotation{0.5f, 0.5f, 0.5f, 0.5f};
    ASSERT_EQ(empty.GetQuaternionValue(&rotation), &rotation);
    EXPECT_EQ(rotation.x, 0.0f);
    EXPECT_EQ(rotation.y, 0.0f);
    EXPECT_EQ(rotation.z, 0.0f);
    EXPECT_EQ(rotation.w, 1.0f);
    // The neutral colour is opaque black, not a fully transparent one.
    const color tint = empty.GetColorValue();
    EXPECT_EQ(tint.r, 0.0f);
    EXPECT_EQ(tint.g, 0.0f);
    EXPECT_EQ(tint.b, 0.0f);
    EXPECT_EQ(tint.a, 1.0f);
    color out{0.5f, 0.5f, 0.5f, 0.5f};
    // False says there was no value to read, yet the output is still overwritten: alpha goes from
    // 0.5 to 1. A caller cannot count on keeping its old colour after a failed read.
    EXPECT_FALSE(empty.GetColor(out));
    EXPECT_EQ(out.a, 1.0f);
    // The largest std::size_t, not 0, so that "no element count" can be told from an empty list.
    EXPECT_EQ(empty.GetElementCount(), static_cast<std::size_t>(-1));
    EXPECT_EQ(empty.GetEditorKind(), 2);
    EXPECT_FLOAT_EQ(empty.GetStep(), 0.1f);
    EXPECT_EQ(empty.GetDisplayScale(), 1.0f);
    EXPECT_FALSE(empty.GetField());
    EXPECT_FALSE(empty.HasFirstFlag());
    // No property contradicts either statement, so an empty selection counts as default and as not
    // differing.
    EXPECT_TRUE(empty.IsDefault());
    EXPECT_FALSE(empty.ValuesDiffer());
    EXPECT_FALSE(empty.SetFloat(1.0f)) << "nothing to write";
    EXPECT_FALSE(empty.SetText("1"));
}

TEST_F(SchemaSelectionTest, AnObjectAddedTwiceIsListedOnce) {
    const auto selection = CSchemaSelection::Create();
    const auto widget = Widget("Widget", 10.0f);
    selection->AddObject(widget);
    selection->AddObject(widget);
    // A null object is ignored, just as the repeated one is, and the count stays at 1.
    selection->AddObject(nullptr);
    EXPECT_EQ(selection->GetObjectCount(), 1u);
    EXPECT_EQ(selection->GetObject(0), widget);
    EXPECT_FALSE(selection->GetObject(1));
    EXPECT_EQ(selection->FindProperty("Width", "")->GetPropertyCount(), 1u);

    // Clearing removes the class along with the objects, so the selection offers no properties and
    // an empty class name.
    selection->ClearSelection();
    EXPECT_EQ(selection->GetObjectCount(), 0u);
    EXPECT_EQ(selection->GetPropertyCount(), 0u);
    EXPECT_FALSE(selection->GetClassTypeInfo());
    EXPECT_EQ(selection->GetClassName(), "");
}

TEST_F(SchemaSelectionTest, ObjectsSharingOnlyTheRootGiveTheRootClass) {
    const auto selection = CSchemaSelection::Create();
    std::shared_ptr<CWidget> widget = Widget("Widget", 10.0f);
    // Created straight from the class description, since the probe is no hierarchy object and does
    // not live in one.
    const std::shared_ptr<CRttiClass> probe = CSelectionProbe::StaticClassInfo()->CreateInstance(KYVE_GUID{}, "Probe");
    ASSERT_TRUE(probe);
    selection->AddObject(widget);
    selection->AddObject(probe);
    EXPECT_EQ(selection->GetClassName(), "CRttiClass");
    EXPECT_EQ(selection->GetClassTypeInfo(), FindClass("CRttiClass"));
    EXPECT_EQ(selection->GetPropertyCount(), 0u) << "the root registers no fields, though both have a Width";
    EXPECT_EQ(selection->GetFunctionCount(), FindClass("CRttiClass")->GetFunctionCount());

    // Once the widget has died and the probe left, there is no class at all.
    hierarchy->DeleteObject(widget);
    // Both owners have to let go: the hierarchy above and this local pointer. That the entry then
    // reads as null shows that the selection does not keep its objects alive.
    widget.reset();
    EXPECT_FALSE(selection->GetObject(0));
    // The widget was not removed by hand, yet the count drops to 0: removing an object also clears
    // away entries whose object has died.
    selection->RemoveObject(probe);
    EXPECT_EQ(selection->GetObjectCount(), 0u);
    EXPECT_FALSE(selection->GetClassTypeInfo());
    EXPECT_EQ(selection->GetFunctionCount(), 0u);
    std::vector<std::string> names;
    // Without a class the listing reports failure and not just an empty list.
    EXPECT_FALSE(selection->ListFunctionsOfType(nullptr, names));
}

TEST_F(SchemaSelectionTest, ARemovedObjectIsNeverWrittenAgain) {
    const auto selection = CSchemaSelection::Create();
    const auto kept = Widget("Kept", 10.0f);
    const auto removed = Widget("Removed", 20.0f);
    selection->AddObject(kept);
    selection->AddObject(removed);
    // Fetched before the removal and kept across it. An editor may still hold such a property, so
    // taking an object out has to reach properties already handed out: this same one goes from 2
    // entries to 1.
    const auto width = selection->FindProperty("Width", "");
    ASSERT_EQ(width->GetPropertyCount(), 2u);
    selection->RemoveObject(removed);
    EXPECT_EQ(selection->GetObjectCount(), 1u);
    EXPECT_EQ(width->GetPropertyCount(), 1u);
    // The write still succeeds for the object that is left, while the removed one keeps its 20.
    EXPECT_TRUE(width->SetFloat(5.0f));
    EXPECT_EQ(kept->GetWidth(), 5.0f);
    EXPECT_EQ(removed->GetWidth(), 20.0f);
}

TEST_F(SchemaSelectionTest, RemovalNarrowsOrWidensTheOfferedFields) {
    const auto selection = CSchemaSelection::Create();
    const auto first = Make<CButton>("First");
    const auto second = Make<CButton>("Second");
    const auto widget = Widget("Widget", 10.0f);
    selection->AddObject(first);
    selection->AddObject(second);
    // The plain widget is added last, so it has to narrow a selection that already offered the
    // buttons' own fields.
    selection->AddObject(widget);
    EXPECT_EQ(PropertyNames(*selection), FieldNames(*CWidget::StaticClassInfo()));

    // Without the widget the buttons' own fields come back, holding both buttons.
    selection->RemoveObject(widget);
    // The shared class is worked out anew from the objects that remain, so it can become more
    // specific again and does not stay at the lowest level reached.
    EXPECT_EQ(selection->GetClassName(), "CButton");
    EXPECT_EQ(selection->GetPropertyCount(), CButton::StaticClassInfo()->GetFieldCount());
    const std::shared_ptr<CClassField> buttonsOwn =
        CButton::StaticClassInfo()->GetField(CWidget::StaticClassInfo()->GetFieldCount());
    // Looked up after the removal, because while the widget was selected this field was not
    // offered.
    const auto own = selection->FindProperty(buttonsOwn->GetName(), buttonsOwn->GetGroupPrefix());
    ASSERT_TRUE(own);
    EXPECT_EQ(own->GetPropertyCount(), 2u);
    EXPECT_EQ(selection->FindProperty("Width", "")->GetPropertyCount(), 2u);

    // A widget of the plain kind added again narrows to the widget's fields once more.
    selection->AddObject(widget);
    EXPECT_EQ(PropertyNames(*selection), FieldNames(*CWidget::StaticClassInfo()));
    // Two buttons and the widget: the objects stay selected when the class narrows, and the shared
    // field covers the three of them.
    EXPECT_EQ(selection->FindProperty("Width", "")->GetPropertyCount(), 3u);
}

} // namespace
} // namespace Velto::Test
