// The interface and tutorial conditions over real toggle buttons, check boxes and sliders
// and the stand-in registered as "CTutorialObject": one truth table per class, the plain
// false of a reference that gives nothing, and the saved forms of their properties.
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/rtti_system.h"
#include "scripting/interface_conditions.h"
#include "scripting/targets/hud_targets.h"
#include "scripting_test_support.h"
#include "support/hud_target_doubles.h"
#include "tutorial_step_double.h"
#include "support/object_round_trip.h"
#include "widgets/button.h"
#include "widgets/checkbox.h"
#include "widgets/slider.h"
#include "widgets/toggle_button.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Velto::Test {
namespace {

// Checks five condition classes through pairs of functions: one builds the object a reference
// names, the other stores it in a condition received as the base type. The truth table test walks
// each pair through one shared list of rows, so an entry in Subjects is enough to cover a class
// there. The other two tests work on conditions made directly, or on properties found by name, and
// keep their own case lists. Everything is made in the base fixture's hierarchy, so the loops
// delete their conditions as they go.
class InterfaceConditionsTest : public ScriptingFixture {
protected:
    void SetUp() override {
        CTutorialObjectDouble::StaticClassInfo();
        ScriptingFixture::SetUp();
    }

    // A condition class's reference, made and put into the wanted state.
    struct Subject {
        const char* className;
        // The object the reference names, in the given state; an object of another class
        // when `wrongClass` is set.
        std::function<std::shared_ptr<CHierarchyObject>(InterfaceConditionsTest&, bool state, bool wrongClass)> make;
        // Takes the base class so that one signature serves every entry; each function casts down
        // to the condition it fills.
        std::function<void(CCondition&, const std::shared_ptr<CHierarchyObject>&)> point;
    };
    // Static, so the entries hold no fixture; the running test is handed to `make` at each call
    // instead.
    static std::vector<Subject> Subjects() {
        // One maker serves both tutorial classes. With tutorial(false) and state true the step
        // gets shown false and finished true, so a condition that read the wrong flag would give
        // the opposite answer.
        const auto tutorial = [](bool shownAsked) {
            // The flag is captured by value because the outer function has already returned when
            // this one runs; a reference would dangle.
            return [shownAsked](InterfaceConditionsTest& test, bool state, bool wrongClass) {
                // The casts give both returns one type, which a lambda without a declared return
                // type needs.
                if (wrongClass)
                    return std::static_pointer_cast<CHierarchyObject>(test.MakeOf<CWidget>("Plain widget"));
                auto step = test.MakeOf<CTutorialObjectDouble>("Step");
                // The other flag is set the opposite way: only the asked one counts.
                step->shown = shownAsked ? state : !state;
                step->finished = shownAsked ? !state : state;
                return std::static_pointer_cast<CHierarchyObject>(step);
            };
        };
        // The pointer casts give null for the class that does not match, so only the fitting
        // member is set. A condition of a third class would pass through with its reference still
        // empty.
        const auto pointTutorial = [](CCondition& condition, const std::shared_ptr<CHierarchyObject>& object) {
            if (auto* active = dynamic_cast<CIsTutorialActiveCondition*>(&condition))
                active->tutorial = object;
            if (auto* finished = dynamic_cast<CIsTutorialFinishedCondition*>(&condition))
                finished->tutorial = object;
        };
        return {
            {"CIsTutorialActiveCondition", tutorial(true), pointTutorial},
            {"CIsTutorialFinishedCondition", tutorial(false), pointTutorial},
            {"CIsToggledCondition",
             [](InterfaceConditionsTest& test, bool state, bool wrongClass) {
                 if (wrongClass)
                     return std::static_pointer_cast<CHierarchyObject>(test.MakeOf<CButton>("Plain button"));
                 auto button = test.MakeOf<CToggleButton>("Toggle");
                 button->SetToggled(state);
                 return std::static_pointer_cast<CHierarchyObject>(button);
             },
             [](CCondition& condition, const std::shared_ptr<CHierarchyObject>& object) {
                 // The cast to a reference throws on a mismatch, so a class name paired with the
                 // wrong function fails the test instead of leaving the reference empty.
                 dynamic_cast<CIsToggledCondition&>(condition).toggleButton = object;
             }},
            {"CIsCheckboxCheckedCondition",
             [](InterfaceConditionsTest& test, bool state, bool wrongClass) {
                 if (wrongClass)
                     return std::static_pointer_cast<CHierarchyObject>(test.MakeOf<CToggleButton>("Toggle"));
                 auto box = test.MakeOf<CCheckbox>("Box");
                 // Only the true state needs a step. The false state rests on a new box starting
                 // unchecked.
                 if (state)
                     box->Check();
                 return std::static_pointer_cast<CHierarchyObject>(box);
             },
             [](CCondition& condition, const std::shared_ptr<CHierarchyObject>& object) {
                 dynamic_cast<CIsCheckboxCheckedCondition&>(condition).checkbox = object;
             }},
            {"CSliderPositionCondition",
             [](InterfaceConditionsTest& test, bool state, bool wrongClass) {
                 if (wrongClass)
                     return std::static_pointer_cast<CHierarchyObject>(test.MakeOf<CCheckbox>("Box"));
                 auto slider = test.MakeOf<CSlider>("Slider");
                 // The condition asks for state 2; 3 is a near miss.
                 EXPECT_TRUE(slider->FindProperty("Current state", "")->SetText(state ? "2" : "3"));
                 return std::static_pointer_cast<CHierarchyObject>(slider);
             },
             [](CCondition& condition, const std::shared_ptr<CHierarchyObject>& object) {
                 auto& position = dynamic_cast<CSliderPositionCondition&>(condition);
                 position.slider = object;
                 // The wanted value belongs to the condition, not the slider, so it is set here.
                 // The rows with an empty reference skip this function and keep the default value.
                 position.sliderValue = 2;
             }},
        };
    }
};

// Ten rows for five classes give fifty evaluations. Reversing turns the final answer round even
// when no object is found, so an empty reference answers true once reversed. The rows without a
// usable object all ask for state true, so their false cannot come from the state itself.
TEST_F(InterfaceConditionsTest, EachClassAnswersItsStateAndAPlainFalseWithoutItsObject) {
    ExpectStandIn("CTutorialObject");
    enum class Reference { Resolves, Empty, Gone, OtherClass };
    struct Row {
        const char* label;
        Reference reference;
        bool state;
        bool reverse;
        bool answer;
    };
    const Row rows[] = {
        {"state holds", Reference::Resolves, true, false, true},
        {"state holds, reversed", Reference::Resolves, true, true, false},
        {"state fails", Reference::Resolves, false, false, false},
        {"state fails, reversed", Reference::Resolves, false, true, true},
        {"empty reference", Reference::Empty, true, false, false},
        {"empty reference, reversed", Reference::Empty, true, true, true},
        {"object gone", Reference::Gone, true, false, false},
        {"object gone, reversed", Reference::Gone, true, true, true},
        {"object of another class", Reference::OtherClass, true, false, false},
        {"object of another class, reversed", Reference::OtherClass, true, true, true},
    };
    for (const Subject& subject : Subjects()) {
        SCOPED_TRACE(subject.className);
        for (const Row& row : rows) {
            SCOPED_TRACE(row.label);
            // Made from the registered name, which also proves that the class can be created that
            // way. The cast gives null for anything that is not a condition, and the assertion
            // stops the test before it is used.
            const auto condition =
                DynamicCast<CCondition>(hierarchy->NewObject("Condition", subject.className, nullptr));
            ASSERT_TRUE(condition);
            condition->SetReversed(row.reverse);
            if (row.reference != Reference::Empty) {
                const auto object = subject.make(*this, row.state, row.reference == Reference::OtherClass);
                subject.point(*condition, object);
                // Deleted after the reference was set, so the reference names something that did
                // exist. The local pointer ends with this block, before Evaluate, and does not
                // keep the object alive.
                if (row.reference == Reference::Gone)
                    hierarchy->DeleteObjectByGuid(object->GetGuid());
            }
            EXPECT_EQ(condition->Evaluate(), row.answer);
            hierarchy->DeleteObjectByGuid(condition->GetGuid());
        }
    }
}

// One step is shared by both conditions and changed between calls, so the answers must follow its
// present flags. Active follows shown alone: finishing a shown step leaves it true.
TEST_F(InterfaceConditionsTest, AHiddenStepIsNotActiveEvenWhenUnfinished) {
    ExpectStandIn("CTutorialObject");
    const auto step = MakeOf<CTutorialObjectDouble>("Step");
    const auto active = MakeOf<CIsTutorialActiveCondition>("Active");
    const auto finished = MakeOf<CIsTutorialFinishedCondition>("Finished");
    active->tutorial = step;
    finished->tutorial = step;
    EXPECT_FALSE(active->Evaluate());
    EXPECT_FALSE(finished->Evaluate());
    step->shown = true;
    EXPECT_TRUE(active->Evaluate());
    step->finished = true;
    EXPECT_TRUE(active->Evaluate());
    EXPECT_TRUE(finished->Evaluate());
}

TEST_F(InterfaceConditionsTest, RegisteredSurfaceAndSavedForms) {
    ExpectStandIn("CTutorialObject");
    struct Case {
        const char* className;
        // The class's own fields in registration order. `values` runs parallel to it and is read
        // only for fields that are not references, hence the blank first entry of the slider case.
        std::vector<std::string> fields;
        std::vector<std::string> values;
    };
    const auto toggle = MakeOf<CToggleButton>("Toggle");
    const auto box = MakeOf<CCheckbox>("Box");
    const auto slider = MakeOf<CSlider>("Slider");
    const auto step = MakeOf<CTutorialObjectDouble>("Step");
    const Case cases[] = {
        {"CIsTutorialActiveCondition", {"Tutorial"}, {}},
        {"CIsTutorialFinishedCondition", {"Tutorial"}, {}},
        {"CIsToggledCondition", {"Toggle button"}, {}},
        {"CIsCheckboxCheckedCondition", {"Checkbox"}, {}},
        {"CSliderPositionCondition", {"Slider", "Slider value"}, {"", "5"}},
    };
    // Own fields follow the inherited ones. With N base fields, the slider class has Slider at N,
    // Slider value at N + 1 and N + 2 in total.
    const std::size_t baseFields = CCondition::StaticClassInfo()->GetFieldCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        const std::shared_ptr<CClassTypeInfo> info = FindClass(c.className);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->GetBaseClass(), CCondition::StaticClassInfo());
        EXPECT_EQ(info->GetClassFlags(), 0u);
        // Asserted rather than expected, because the loop below indexes fields on the strength of
        // this count.
        ASSERT_EQ(info->GetFieldCount(), baseFields + c.fields.size());
        const auto condition = hierarchy->NewObject("Saved", c.className, nullptr);
        ASSERT_TRUE(condition);
        for (std::size_t i = 0; i < c.fields.size(); ++i) {
            EXPECT_EQ(info->GetField(baseFields + i)->GetName(), c.fields[i]);
            const auto property = condition->FindProperty(c.fields[i], "");
            ASSERT_TRUE(property);
            KYVE_GUID guid{};
            // The answer of GetGuid tells reference fields from plain values. A new condition must
            // start with null references and a zero value.
            if (property->GetGuid(guid)) {
                EXPECT_TRUE(IsNullGuid(guid));
                const std::string& name = c.fields[i];
                // The last arm takes any other name, so a new reference field needs an arm of its
                // own or it is given the slider.
                const auto named = name == "Tutorial" ? step->GetGuid()
                                   : name == "Toggle button" ? toggle->GetGuid()
                                   : name == "Checkbox"      ? box->GetGuid()
                                                             : slider->GetGuid();
                ASSERT_TRUE(property->SetGuid(named));
            } else {
                EXPECT_EQ(property->GetText(), "0");
                ASSERT_TRUE(property->SetText(c.values[i]));
            }
        }
        // An inherited property joins the saved ones, so the round trip covers the base class's
        // state too.
        ASSERT_TRUE(condition->FindProperty("Reverse", "")->SetBool(true));
        std::vector<std::string> saved = c.fields;
        saved.push_back("Reverse");
        ExpectObjectFormsRoundTrip(*hierarchy, "Saved", saved, [this] { return MakeHierarchy("copy"); });
        // The round trip is given the object by name, so the old "Saved" has to go before the next
        // class makes its own.
        hierarchy->DeleteObjectByGuid(condition->GetGuid());
    }
    EXPECT_EQ(FindClass("CIsToggledCondition")->FindField("Toggle button")->GetDescription(),
              "A ToggleButton object to be checked by this condition.");
}

} // namespace
} // namespace Velto::Test
