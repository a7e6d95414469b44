/*
 * Checks the drop-down lists offered for a property's value: which kinds make a list, how entries
 * read back, how a property's current value is matched to an entry, and how class names fill a
 * list. CListedValues supplies one field per value type, and the small CListBase tree feeds the
 * class list. SetUp stops a test if type initialization fails, since creating the object and
 * finding its fields both go through the registered class information. The tests then build their
 * own lists and reach the fixture object's fields through PropertyOf.
 */
#include "reflection/drop_down_list.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// A value of each list kind, seen through its property.
class CListedValues : public CRttiClass {
    VELTO_TEST_CLASS_BODY();

public:
    std::int32_t number = 0;
    float fraction = 0.0f;
    std::string text;
};
VELTO_RTTI_CLASS(CListedValues, CRttiClass, "CListedValues", 0);
bool CListedValues::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(CreateIntField("", "Number", VELTO_FIELD_OFFSET(CListedValues, number)));
    info->AddField(CreateFloatField("", "Fraction", VELTO_FIELD_OFFSET(CListedValues, fraction)));
    info->AddField(CreateStringField("", "Text", VELTO_FIELD_OFFSET(CListedValues, text)));
    return true;
}

// A small tree under "CListBase": a hidden class whose derived class is still listed.
class CListBase : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};
class CListHidden : public CListBase {
    VELTO_TEST_CLASS_BODY();
};
class CListUnderHidden : public CListHidden {
    VELTO_TEST_CLASS_BODY();
};
class CListShown : public CListBase {
    VELTO_TEST_CLASS_BODY();
};
VELTO_RTTI_CLASS(CListBase, CRttiClass, "CListBase", 0);
// The flag leaves out this class alone. CListUnderHidden registers with 0 and is still listed, so
// hiding is not inherited.
VELTO_RTTI_CLASS(CListHidden, CListBase, "CListHidden", kClassHiddenFromDropDown);
VELTO_RTTI_CLASS(CListUnderHidden, CListHidden, "CListUnderHidden", 0);
// Registered after CListHidden, which puts it ahead of that branch in the expected class list.
// Reordering these registrations can change that expectation.
VELTO_RTTI_CLASS(CListShown, CListBase, "CListShown", 0);
bool CListBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CListHidden::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CListUnderHidden::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CListShown::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

std::vector<std::string> Captions(const IDropDownList& list) {
    std::vector<std::string> captions;
    for (std::int32_t i = 0; i < list.GetEntryCount(); ++i)
        captions.push_back(list.GetCaption(i));
    return captions;
}

class DropDownListTest : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests can use object without
    // checking it.
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        object = DynamicCast<CListedValues>(ClassInfoOf<CListedValues>()->CreateInstance(KYVE_GUID{}, "values"));
        ASSERT_TRUE(object);
    }
    // Looks the field up by name alone, which is enough because the three fields have distinct
    // names and no group.
    std::shared_ptr<IProperty> PropertyOf(const char* name) {
        return CreateFieldProperty(*object, object->GetClassTypeInfo()->FindField(name));
    }

    std::shared_ptr<CListedValues> object;
};

TEST_F(DropDownListTest, OnlyTheValueKindsMakeLists) {
    struct Case {
        std::int32_t kind;
        bool made;
    };
    // 4 and 12 sit just outside the accepted kinds, 5 and 11 are the accepted ends, and -1 covers
    // a negative kind.
    for (const Case c : {Case{4, false}, Case{5, true}, Case{8, true}, Case{9, true}, Case{11, true}, Case{12, false},
                         Case{-1, false}}) {
        const auto list = CreateDropDownList(c.kind);
        ASSERT_EQ(list != nullptr, c.made) << c.kind;
        if (list) {
            EXPECT_EQ(list->GetKind(), c.kind);
            EXPECT_EQ(list->GetEntryCount(), 0);
            EXPECT_FALSE(list->ReservedQuery());
        }
    }
}

TEST_F(DropDownListTest, EntriesKeepCaptionValueAndValueText) {
    const auto integers = CreateDropDownList(5);
    integers->AddIntEntry(3, "three");
    // The values differ from their positions, so a getter that answered the index instead of the
    // value would fail: entry 1 holds 7.
    integers->AddIntEntry(7, "seven");
    integers->AddIntEntry(-12, "minus twelve");
    EXPECT_EQ(Captions(*integers), (std::vector<std::string>{"three", "seven", "minus twelve"}));
    EXPECT_EQ(integers->GetIntValue(1), 7);
    EXPECT_EQ(integers->GetValueText(1), "7");
    EXPECT_EQ(integers->GetValueText(2), "-12");

    const auto floats = CreateDropDownList(9);
    // 0.25 has an exact binary form, so comparing with EXPECT_EQ is sound. The huge value shows
    // that the text switches to exponent form instead of writing out all the digits.
    floats->AddFloatEntry(0.25, "quarter");
    floats->AddFloatEntry(1e20, "huge");
    EXPECT_EQ(floats->GetFloatValue(0), 0.25);
    EXPECT_EQ(floats->GetValueText(0), "0.25");
    EXPECT_EQ(floats->GetValueText(1), "1e+20");

    const auto texts = CreateDropDownList(11);
    // The value comes first and the caption second; swapping them would still compile.
    texts->AddTextEntry("value", "Caption");
    EXPECT_EQ(texts->GetCaption(0), "Caption");
    EXPECT_EQ(texts->GetValueText(0), "value");

    // Past the end the getters answer nothing rather than reading outside the lists.
    EXPECT_EQ(integers->GetIntValue(3), 0);
    // Index 0 does exist in this list, but its entry is text, so the float getter answers 0.0.
    EXPECT_EQ(texts->GetFloatValue(0), 0.0);
    EXPECT_EQ(texts->GetCaption(-1), "");

    integers->ClearEntries();
    EXPECT_EQ(integers->GetEntryCount(), 0);
    EXPECT_EQ(integers->GetValueText(0), "");
}

// The numeric lists hold the wanted value at both 1 and 2, and the expected answer is 1: the first
// match wins.
TEST_F(DropDownListTest, FindValueComparesByTheListsKind) {
    object->number = 7;
    object->fraction = 0.5f;
    object->text = "...";
    struct Case {
        const char* label;
        std::int32_t kind;
        const char* property;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"integer found", 5, "Number", 1},  {"integer, kind 8", 8, "Number", 1},
        {"float found", 9, "Fraction", 1},  {"float, kind 10", 10, "Fraction", 1},
        {"text \"...\" at 0", 11, "Text", 0},
    };
    for (const Case& c : cases) {
        const auto list = CreateDropDownList(c.kind);
        // Text has to be tested before the float branch, because 11 also satisfies >= 9. That
        // leaves 9 and 10 for floats and the lower kinds for integers.
        if (c.kind == 11) {
            list->AddTextEntry("...", "...");
            list->AddTextEntry("CTimer", "CTimer");
        } else if (c.kind >= 9) {
            list->AddFloatEntry(0.25, "a");
            list->AddFloatEntry(0.5, "b");
            list->AddFloatEntry(0.5, "again");
        } else {
            list->AddIntEntry(3, "a");
            list->AddIntEntry(7, "b");
            list->AddIntEntry(7, "again");
        }
        EXPECT_EQ(list->FindValue(*PropertyOf(c.property)), c.expected) << c.label;
    }

    // No match: -1.
    object->number = 8;
    object->fraction = 0.75f;
    // Two dots are a prefix of the three-dot entry, so this also shows that a partial match does
    // not count.
    object->text = "..";
    const auto integers = CreateDropDownList(6);
    integers->AddIntEntry(7, "seven");
    EXPECT_EQ(integers->FindValue(*PropertyOf("Number")), -1);
    const auto floats = CreateDropDownList(9);
    floats->AddFloatEntry(0.5, "half");
    EXPECT_EQ(floats->FindValue(*PropertyOf("Fraction")), -1);
    const auto texts = CreateDropDownList(11);
    texts->AddTextEntry("...", "...");
    EXPECT_EQ(texts->FindValue(*PropertyOf("Text")), -1);

    // A list of no value kind answers 0.
    const CDropDownList other(3);
    // This list is empty, so 0 does not mean that an entry matched. A caller has to know the
    // list's kind before reading 0 as the first entry.
    EXPECT_EQ(other.FindValue(*PropertyOf("Number")), 0);
}

TEST_F(DropDownListTest, ClassListIsNoChoiceThenTheClassesDepthFirst) {
    const auto list = CreateDropDownList(11);
    FillClassDropDown(*list, "CListBase");
    // Derived classes in the registry's order: the newest registration first.
    const std::vector<std::string> expected = {"...", "CListBase", "CListShown", "CListUnderHidden"};
    // The base class is listed itself, ahead of its derived classes. CListHidden is skipped, yet
    // the walk goes on below it and reaches CListUnderHidden.
    EXPECT_EQ(Captions(*list), expected);
    // Class entries use the same string as caption and value, including the no-choice entry.
    for (std::int32_t i = 0; i < list->GetEntryCount(); ++i)
        EXPECT_EQ(list->GetValueText(i), expected[static_cast<std::size_t>(i)]);

    const auto unknown = CreateDropDownList(11);
    // An unknown class name still leaves the no-choice entry, so the list is not empty.
    FillClassDropDown(*unknown, "CNoSuchClass");
    EXPECT_EQ(Captions(*unknown), std::vector<std::string>{"..."});
}

TEST_F(DropDownListTest, ProvidersMakeTextListsOfTheirBaseClass) {
    const ClassListBuilder provider = FindClassListProvider("CTimer");
    ASSERT_NE(provider, nullptr);
    const auto list = provider();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetKind(), 11);
    // No timer class in this program: the no-choice entry alone.
    EXPECT_EQ(Captions(*list), std::vector<std::string>{"..."});
    // CListBase is a registered class but has no provider: being reflected is not enough to get
    // one.
    EXPECT_EQ(FindClassListProvider("CListBase"), nullptr);
    // Two unknown names would both give null and compare equal, so this also proves that at least
    // one of the two has a provider.
    EXPECT_NE(FindClassListProvider("CCondition"), FindClassListProvider("CActionLogic"));
}

} // namespace
} // namespace Velto::Test
