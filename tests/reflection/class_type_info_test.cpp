/*
 * Defines small reflected classes whose RegisterMembers functions add fields, triggers and
 * functions in particular ways, and checks what the type infos then report. The fixture
 * initialises the type system, and the tests fetch type infos by class name. Many expectations use
 * indexes, so the order of the Add calls in a registration is part of what is tested. Changing a
 * registration, a member's initial value or a constructor here usually means changing the matching
 * expectations too.
 */
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace Velto::Test {

// Base of a two-level pair. Its fields must keep indexes 0 to 2 when seen through CFieldDerived.
// Because speed does not start at zero, a default of 1.5 shows that the value was read from a
// constructed object.
class CFieldBase : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    int count = 3;
    float speed = 1.5f;
    std::string title = "base";
};
class CFieldDerived : public CFieldBase {
    VELTO_TEST_CLASS_BODY();
    int extra = 0;
};
VELTO_RTTI_CLASS(CFieldBase, CRttiClass, "CFieldBase", 0);
VELTO_RTTI_CLASS(CFieldDerived, CFieldBase, "CFieldDerived", 0);

bool CFieldBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(MakeField<int>("", "Count", VELTO_FIELD_OFFSET(CFieldBase, count), PlainType::Int32));
    // The group stays in force for the AddField calls that follow, until BeginGroup is called
    // again. Speed names no group itself and so ends up in "Graphics".
    CClassTypeInfo::BeginGroup("Graphics");
    info->AddField(MakeField<float>("", "Speed", VELTO_FIELD_OFFSET(CFieldBase, speed), PlainType::Float));
    // The third text is what GetEditorGroup returns. It is set on the field that AddField hands
    // back, and "Texts" must win although the "Graphics" group is still open.
    SetFieldThirdText(info->AddField(MakeField<std::string>("", "Title", VELTO_FIELD_OFFSET(CFieldBase, title),
                                                            PlainType::String)),
                      "Texts");
    // BeginGroup is static and names no class, so the group is closed here. The test expects
    // Extra, registered by the derived class, to have an empty editor group.
    CClassTypeInfo::BeginGroup("");
    info->AddTrigger(MakeTrigger("OnChanged"));
    return true;
}

// Adds only the class's own members. The three base fields and the base trigger arrive through
// inheritance, which makes Extra field 3 and OnExtra trigger 1.
bool CFieldDerived::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(MakeField<int>("", "Extra", VELTO_FIELD_OFFSET(CFieldDerived, extra), PlainType::Int32));
    info->AddTrigger(MakeTrigger("OnExtra"));
    return true;
}

// One field per registration order of flags and setters.
class CFieldKinds : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    std::string flagsBefore, fileName, kind14, kind13, nameInGroup, nameAlone;
    float ratio = 0.f, flagged = 0.f;
    double precise = 0.0;
    int number = 0, notSaved = 0, pointer = 0;
    bool toggle = false;
};
VELTO_RTTI_CLASS(CFieldKinds, CRttiClass, "CFieldKinds", 0);

bool CFieldKinds::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    using C = CFieldKinds;
    // Flags are applied before the add here and after it for FileName below. The test expects the
    // file name flag to be gone from this field and its editor kind to be 6, the same as the plain
    // string field Name.
    info->AddField(ApplyFieldFlags(
        MakeField<std::string>("", "FlagsBefore", VELTO_FIELD_OFFSET(C, flagsBefore), PlainType::String),
        kFieldFlagFileName));
    // Reads from the inside out: AddField returns the field, ApplyFieldFlags changes it and passes
    // it on, and the second text is set last. With the flag applied after the add, it stays and
    // selects the file name editor.
    SetFieldSecondText(ApplyFieldFlags(info->AddField(MakeField<std::string>(
                                           "", "FileName", VELTO_FIELD_OFFSET(C, fileName), PlainType::String)),
                                       kFieldFlagFileName),
                       "Sounds (*.snd *.wav)");
    ApplyFieldFlags(info->AddField(MakeField<std::string>("", "Kind14", VELTO_FIELD_OFFSET(C, kind14),
                                                          PlainType::String)),
                    kFieldFlagStringEditor14);
    ApplyFieldFlags(info->AddField(MakeField<std::string>("", "Kind13", VELTO_FIELD_OFFSET(C, kind13),
                                                          PlainType::String)),
                    kFieldFlagStringEditor13);
    info->AddField(MakeField<float>("", "Ratio", VELTO_FIELD_OFFSET(C, ratio), PlainType::Float));
    // Applied after the add, the flag turns the editor kind from the 3 that Ratio gets into 1. The
    // test also expects the marked flag, which this call does not name.
    ApplyFieldFlags(info->AddField(MakeField<float>("", "Flagged", VELTO_FIELD_OFFSET(C, flagged), PlainType::Float)),
                    kFieldFlagEditorKind1);
    // The setters run after the add, so 0.5 and 4 are the final step and precision. The other
    // fields of this class all report a precision of 2.
    SetFieldPrecision(SetFieldStep(info->AddField(MakeField<double>("", "Precise", VELTO_FIELD_OFFSET(C, precise),
                                                                    PlainType::Double)),
                                   0.5f),
                      4);
    // The file name flag has no effect on an integer: the test expects it to be absent afterwards
    // and the editor kind to be 2, as for NotSaved.
    ApplyFieldFlags(info->AddField(MakeField<int>("", "Number", VELTO_FIELD_OFFSET(C, number), PlainType::Int32)),
                    kFieldFlagFileName);
    // Unlike the file name flag on FlagsBefore, this flag must survive being applied before the
    // add, and it keeps the field out of the saved list.
    info->AddField(ApplyFieldFlags(
        MakeField<int>("", "NotSaved", VELTO_FIELD_OFFSET(C, notSaved), PlainType::Int32),
        kFieldFlagNotSavedNotWrittenToXml));
    // The member is a plain int; only the qualifier passed here makes the field count as a
    // pointer. Such a field gets editor kind and value kind 0, the not-storable flags and no saved
    // index.
    info->AddField(MakeField<int>("", "Pointer", VELTO_FIELD_OFFSET(C, pointer), PlainType::Int32, kQualifierPointer));
    info->AddField(MakeField<bool>("", "Toggle", VELTO_FIELD_OFFSET(C, toggle), PlainType::Bool));
    // This field and the next share the name "Name". The group makes the first one "Logic.Name",
    // so both can be added and looked up separately.
    info->AddField(MakeField<std::string>("Logic", "Name", VELTO_FIELD_OFFSET(C, nameInGroup), PlainType::String));
    info->AddField(MakeField<std::string>("", "Name", VELTO_FIELD_OFFSET(C, nameAlone), PlainType::String));
    // Refused: the chain after it sees an empty field.
    SetFieldDescription(ApplyFieldFlags(info->AddField(std::make_shared<UnresolvedField>("", "Unknown", 0, 0)), 0x1),
                        "never added");
    return true;
}

class CProjectLike : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    int value = 0;
};
// Value is registered without flags of its own, so the marked flag that the test finds on it has
// to come from the class flag given here.
VELTO_RTTI_CLASS(CProjectLike, CRttiClass, "CProjectLike", kClassProjectNode);
bool CProjectLike::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(MakeField<int>("", "Value", VELTO_FIELD_OFFSET(CProjectLike, value), PlainType::Int32));
    return true;
}

// Functions: the base has two overloads of "Act", the derived class replaces one.
class CActBase : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CActDerived : public CActBase { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CActBase, CRttiClass, "CActBase", 0);
VELTO_RTTI_CLASS(CActDerived, CActBase, "CActDerived", 0);

bool CActBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    // After the inherited functions, the accepted ones take the next three places in this order:
    // Act(int), Act(int, float), Stop. The newer Act overrides the older one even though their
    // parameters differ.
    info->AddFunction(MakeFunction("Act", {PlainType::Int32}));
    info->AddFunction(MakeFunction("Act", {PlainType::Int32, PlainType::Float}));
    info->AddFunction(MakeFunction("Stop", {}));
    // A bare definition and an unresolvable signature are refused.
    info->AddFunction(std::make_shared<CFunctionDef>("Bare", 0));
    // Eleven parameters make the signature unresolvable. The refused functions take no index, so
    // the class still adds exactly three to the inherited count.
    info->AddFunction(MakeFunction("TooMany", std::vector<PlainType>(11, PlainType::Int32)));
    // A bare trigger is refused too, which leaves the trigger count of this class at 0.
    info->AddTrigger(std::make_shared<CTriggerDef>("BareTrigger"));
    return true;
}

// Has the same name and parameters as the older base overload, but it is linked in front of the
// newest Act of the base. Its overridden function is therefore Act(int, float), which in turn
// leads to Act(int).
bool CActDerived::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    SetFunctionDescription(info->AddFunction(MakeFunction("Act", {PlainType::Int32})), "derived act");
    return true;
}

// Defaults: derived constructors change base fields.
class CDefaultsBase : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    int level = 1;
    int pinned = 3;
    int tags = 0;
};
class CDefaultsChanged : public CDefaultsBase {
    VELTO_TEST_CLASS_BODY();
    // Runs after the base has set level to 1, so an object of this class holds 5 and no longer
    // agrees with the default recorded for Level.
    CDefaultsChanged() { level = 5; }
};
class CDefaultsAlsoChanged : public CDefaultsBase {
    VELTO_TEST_CLASS_BODY();
    // Uses a value different from 5, so that a default wrongly taken from either derived class
    // would show up as 5 or 8 instead of 1.
    CDefaultsAlsoChanged() { level = 8; }
};
class CDefaultsExempt : public CDefaultsBase {
    VELTO_TEST_CLASS_BODY();
    // Leaves level alone. Changing it as well would make the verification fail and hide whether
    // Pinned and Tags are really skipped.
    CDefaultsExempt() {
        pinned = 9;
        tags = 4;
    }
};
// The control case: it changes nothing, so verification must succeed for a derived class as such.
class CDefaultsSame : public CDefaultsBase { VELTO_TEST_CLASS_BODY(); };
// Two derived classes stand before their base here. Static objects within one source file are
// initialised in the order of their definitions, so the base's defaults must come out right even
// if a derived class is set up first. Sorting these lines would weaken the test.
VELTO_RTTI_CLASS(CDefaultsChanged, CDefaultsBase, "CDefaultsChanged", 0);
VELTO_RTTI_CLASS(CDefaultsAlsoChanged, CDefaultsBase, "CDefaultsAlsoChanged", 0);
VELTO_RTTI_CLASS(CDefaultsBase, CRttiClass, "CDefaultsBase", 0);
VELTO_RTTI_CLASS(CDefaultsExempt, CDefaultsBase, "CDefaultsExempt", 0);
VELTO_RTTI_CLASS(CDefaultsSame, CDefaultsBase, "CDefaultsSame", 0);

bool CDefaultsBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(MakeField<int>("", "Level", VELTO_FIELD_OFFSET(CDefaultsBase, level), PlainType::Int32));
    ApplyFieldFlags(info->AddField(MakeField<int>("", "Pinned", VELTO_FIELD_OFFSET(CDefaultsBase, pinned),
                                                  PlainType::Int32)),
                    kFieldFlagAlwaysWritten);
    // The member is a plain int; the vector qualifier passed here is what makes the field count as
    // a vector.
    info->AddField(MakeField<int>("", "Tags", VELTO_FIELD_OFFSET(CDefaultsBase, tags), PlainType::Int32,
                                  kQualifierVector, true));
    return true;
}
bool CDefaultsChanged::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CDefaultsAlsoChanged::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CDefaultsExempt::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CDefaultsSame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// A registration that fails halfway, with two derived classes.
class CFailingBase : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    int kept = 0;
};
// Two derived classes are needed: if each of them started the failed base registration again, Kept
// would be added more than once and the field counts would exceed 1.
class CFailingLeft : public CFailingBase { VELTO_TEST_CLASS_BODY(); };
class CFailingRight : public CFailingBase { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CFailingBase, CRttiClass, "CFailingBase", 0);
VELTO_RTTI_CLASS(CFailingLeft, CFailingBase, "CFailingLeft", 0);
VELTO_RTTI_CLASS(CFailingRight, CFailingBase, "CFailingRight", 0);
bool CFailingBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& info) {
    info->AddField(MakeField<int>("", "Kept", VELTO_FIELD_OFFSET(CFailingBase, kept), PlainType::Int32));
    // Reports failure only after a field was added. The base then stays uninitialised, but Kept
    // remains in its field list and is still inherited.
    return false;
}
bool CFailingLeft::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CFailingRight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

class ClassTypeInfoTest : public ::testing::Test {
protected:
    // Runs before each test. When several tests share one process, repeated calls must leave the
    // registered infos as they are, because the tests expect exact member counts.
    void SetUp() override { ASSERT_TRUE(InitAllTypes()); }

    // An unknown name is reported as a failure but null is still returned, since the fatal ASSERT
    // macros can only be used in functions returning void. Callers use the result directly, so
    // pass only names that are registered.
    static std::shared_ptr<CClassTypeInfo> Class(const char* name) {
        auto info = FindClass(name);
        EXPECT_NE(info, nullptr) << name;
        return info;
    }
};

TEST_F(ClassTypeInfoTest, BaseFieldsComeFirstWithTheSameIndexes) {
    const auto base = Class("CFieldBase");
    const auto derived = Class("CFieldDerived");
    const char* names[] = {"Count", "Speed", "Title", "Extra"};
    ASSERT_EQ(base->GetFieldCount(), 3u);
    ASSERT_EQ(derived->GetFieldCount(), 4u);
    EXPECT_EQ(derived->GetOwnFieldCount(), 1u);
    // Indexes 0 to 2 are inherited and 3 is the derived class's own. Fields are compared as
    // pointers, so an equal copy of a base field would not pass.
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        const auto field = derived->GetField(i);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetName(), names[i]);
        EXPECT_EQ(field->GetIndex(), i);
        EXPECT_EQ(derived->FindField(names[i]), field);
        if (i < 3) {
            // Inherited fields are the base's own objects.
            EXPECT_EQ(base->GetField(i), field);
            EXPECT_EQ(field->GetOwnerClass(), base);
            EXPECT_EQ(derived->FindOwnField(names[i]), nullptr);
        } else {
            EXPECT_EQ(field->GetOwnerClass(), derived);
            EXPECT_EQ(base->FindField(names[i]), nullptr);
        }
        // None of these four fields is excluded from saving, so here the saved index equals the
        // field index. CFieldKinds covers the case where the two differ.
        EXPECT_EQ(derived->GetSavedField(i), field);
        EXPECT_EQ(field->GetSelf(), field);
    }
    // One past the last index must give null instead of an error, for all fields and for the saved
    // ones.
    EXPECT_EQ(derived->GetField(4), nullptr);
    EXPECT_EQ(derived->GetSavedField(4), nullptr);
    // The current group fills only fields without an editor group of their own.
    EXPECT_EQ(base->GetField(0)->GetEditorGroup(), "");
    EXPECT_EQ(base->GetField(1)->GetEditorGroup(), "Graphics");
    EXPECT_EQ(base->GetField(2)->GetEditorGroup(), "Texts");
    EXPECT_EQ(derived->GetField(3)->GetEditorGroup(), "");
    // Defaults come from the prototype.
    auto* speed = static_cast<TestField<float>*>(base->FindField("Speed").get());
    EXPECT_EQ(speed->Default(), 1.5f);

    // Triggers are inherited like fields: OnChanged comes first and keeps the base as its owner,
    // and OnExtra follows with the derived class as owner.
    ASSERT_EQ(derived->GetTriggerCount(), 2u);
    EXPECT_EQ(derived->GetTriggerDef(0), base->FindTrigger("OnChanged"));
    EXPECT_EQ(derived->FindTrigger("OnChanged")->GetOwner(), base);
    EXPECT_EQ(derived->FindTrigger("OnExtra")->GetOwner(), derived);
    EXPECT_EQ(base->FindTrigger("OnExtra"), nullptr);
    EXPECT_EQ(derived->GetTriggerDef(2), nullptr);
}

TEST_F(ClassTypeInfoTest, FieldKindsFollowTheRegistrationOrder) {
    const auto info = Class("CFieldKinds");
    struct Case {
        const char* field;
        std::int32_t editorKind;
        std::int32_t valueKind;
        // All of these bits must be set on the field; 0 demands nothing.
        std::uint32_t flagsSet;
        // None of these bits may be set on the field; 0 demands nothing.
        std::uint32_t flagsClear;
        float step;
        std::uint8_t precision;
        bool saved;
    };
    // Rows must stay in registration order, because the loop counts saved indexes along the way,
    // and each accepted field needs a row, because the row count is compared with the field count.
    // A grouped field is named with its group in front.
    const Case cases[] = {
        {"FlagsBefore", 6, kValueString, 0, kFieldFlagFileName, 1.0f, 2, true},
        {"FileName", kEditorKindFileName, kValueString, kFieldFlagFileName, 0, 1.0f, 2, true},
        {"Kind14", kEditorKindString14, kValueString, kFieldFlagStringEditor14, 0, 1.0f, 2, true},
        {"Kind13", kEditorKindString13, kValueString, kFieldFlagStringEditor13, 0, 1.0f, 2, true},
        {"Ratio", 3, kValueFloat, 0, kFieldFlagMarked, 0.1f, 2, true},
        {"Flagged", 1, kValueFloat, kFieldFlagEditorKind1 | kFieldFlagMarked, 0, 0.1f, 2, true},
        {"Precise", 4, kValueDouble, 0, 0, 0.5f, 4, true},
        {"Number", 2, kValueInt32, 0, kFieldFlagFileName, 1.0f, 2, true},
        {"NotSaved", 2, kValueInt32, kFieldFlagNotSavedNotWrittenToXml, 0, 1.0f, 2, false},
        {"Pointer", 0, 0, kFieldFlagsNotStorable, 0, 1.0f, 2, false},
        {"Toggle", 5, kValueBool, 0, 0, 1.0f, 2, true},
        {"Logic.Name", 6, kValueString, 0, 0, 1.0f, 2, true},
        {"Name", 6, kValueString, 0, 0, 1.0f, 2, true},
    };
    std::size_t savedIndex = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const auto field = info->FindField(c.field);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->GetEditorKind(), c.editorKind);
        EXPECT_EQ(field->GetValueKind(), c.valueKind);
        // Compares with the whole mask instead of testing for nonzero, so a row that names two
        // flags, such as Flagged, fails if only one of them is set.
        EXPECT_EQ(field->GetFlags() & c.flagsSet, c.flagsSet);
        EXPECT_EQ(field->GetFlags() & c.flagsClear, 0u);
        EXPECT_FLOAT_EQ(field->GetStep(), c.step);
        EXPECT_EQ(field->GetPrecision(), c.precision);
        // Saved indexes have no gaps. NotSaved and Pointer, fields 8 and 9, are skipped, so Toggle
        // is field 10 but saved field 8, and the 13 fields give 11 saved ones.
        if (c.saved) {
            EXPECT_EQ(info->GetSavedField(savedIndex++), field);
        }
    }
    EXPECT_EQ(info->GetSavedFieldCount(), savedIndex);
    EXPECT_EQ(info->FindField("Unknown"), nullptr);
    EXPECT_EQ(info->GetFieldCount(), std::size(cases));
    EXPECT_EQ(info->FindField("FileName")->GetSecondText(), "Sounds (*.snd *.wav)");
}

TEST_F(ClassTypeInfoTest, QualifiedNamesAndGroups) {
    const auto info = Class("CFieldKinds");
    const auto grouped = info->FindOwnFieldQualified("Logic", "Name");
    const auto alone = info->FindOwnFieldQualified("", "Name");
    ASSERT_TRUE(grouped && alone);
    EXPECT_NE(grouped, alone);
    EXPECT_EQ(grouped->GetQualifiedName(), "Logic.Name");
    EXPECT_EQ(grouped->GetName(), "Name");
    EXPECT_EQ(alone->GetQualifiedName(), "Name");
    // The name hash leaves out the group, while the key covers the full qualified name. For a
    // field without a group the two texts are the same, and so are the hashes.
    EXPECT_EQ(grouped->GetNameHash(), HashName("Name", true));
    EXPECT_EQ(grouped->GetKey(), HashName("Logic.Name", true));
    EXPECT_EQ(alone->GetKey(), alone->GetNameHash());
    EXPECT_NE(grouped->GetId(), alone->GetId());
    EXPECT_TRUE(info->HasFieldGroup("Logic"));
    // A field without a group is enough for the empty group to exist. It is not there by default,
    // as the check on CRttiClass shows. Group names are also case-sensitive.
    EXPECT_TRUE(info->HasFieldGroup(""));
    EXPECT_FALSE(info->HasFieldGroup("logic"));
    EXPECT_FALSE(Class("CRttiClass")->HasFieldGroup(""));
}

TEST_F(ClassTypeInfoTest, ProjectClassFlagMarksItsFields) {
    const auto info = Class("CProjectLike");
    EXPECT_EQ(info->GetClassFlags(), 0x82u);
    EXPECT_NE(info->FindField("Value")->GetFlags() & kFieldFlagMarked, 0u);
    EXPECT_EQ(Class("CFieldBase")->FindField("Count")->GetFlags() & kFieldFlagMarked, 0u);
}

TEST_F(ClassTypeInfoTest, FindFunctionWalksTheOverrideChain) {
    const auto base = Class("CActBase");
    const auto derived = Class("CActDerived");
    // Every class inherits the object base's "log" pair first.
    const std::size_t inherited = Class("CRttiClass")->GetFunctionCount();
    ASSERT_EQ(inherited, 2u);
    // The derived list holds the 2 inherited functions, the 3 of CActBase and then its own one, so
    // the derived Act sits at index 5.
    const auto derivedAct = derived->GetFunction(inherited + 3);
    ASSERT_NE(derivedAct, nullptr);
    EXPECT_EQ(derivedAct->GetDescription(), "derived act");
    const auto baseActInt = base->GetFunction(inherited + 0);
    const auto baseActIntFloat = base->GetFunction(inherited + 1);
    ASSERT_EQ(base->GetFunctionCount(), inherited + 3);
    ASSERT_EQ(derived->GetFunctionCount(), inherited + 4);
    EXPECT_EQ(base->GetFunction(inherited + 3), nullptr);
    EXPECT_EQ(derived->GetFunction(inherited + 4), nullptr);
    EXPECT_EQ(derivedAct->GetOverridden(), baseActIntFloat);
    EXPECT_EQ(baseActIntFloat->GetOverridden(), baseActInt);
    EXPECT_EQ(base->GetTriggerCount(), 0u);

    struct Case {
        const char* label;
        const CClassTypeInfo* info;
        // Null means that the lookup goes by name alone and returns the newest function.
        std::shared_ptr<CFunctionType> type;
        std::shared_ptr<CFunctionDef> expected;
    };
    const auto actInt = SignatureOf(PlainType::Void, {PlainType::Int32});
    const auto actIntFloat = SignatureOf(PlainType::Void, {PlainType::Int32, PlainType::Float});
    const auto actLonger = SignatureOf(PlainType::Void, {PlainType::Int32, PlainType::Float, PlainType::String});
    const auto actOther = SignatureOf(PlainType::Void, {PlainType::String});
    // An exact match comes before a leading part. From the derived class, (int, float) finds the
    // base overload, although the newer Act(int) would fit its first parameter. For (int, float,
    // string) nothing is exact, so the newest function whose parameters begin the list wins:
    // Act(int) from the derived class, Act(int, float) from the base.
    const Case cases[] = {
        {"derived, no type: newest", derived.get(), nullptr, derivedAct},
        {"derived, exact int", derived.get(), actInt, derivedAct},
        {"derived, exact int float: base overload", derived.get(), actIntFloat, baseActIntFloat},
        {"derived, leading part: newest that fits", derived.get(), actLonger, derivedAct},
        {"derived, nothing fits", derived.get(), actOther, nullptr},
        {"base, no type: last added", base.get(), nullptr, baseActIntFloat},
        {"base, exact int", base.get(), actInt, baseActInt},
        {"base, leading part", base.get(), actLonger, baseActIntFloat},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.info->FindFunction("Act", c.type.get()), c.expected);
    }
    EXPECT_EQ(derived->FindFunction("Missing", nullptr), nullptr);
    EXPECT_EQ(derived->FindFunction("Bare", nullptr), nullptr);
    EXPECT_EQ(derived->FindFunction("TooMany", nullptr), nullptr);
    // The derived class does not replace Stop, so the lookup has to return the base's own
    // definition object.
    EXPECT_EQ(derived->FindFunction("Stop", nullptr), base->GetFunction(inherited + 2));
    EXPECT_EQ(derived->FindFunctionBySignature(baseActIntFloat->GetSignatureText()), baseActIntFloat);
    // Same signature text: the derived definition replaces the base's.
    EXPECT_EQ(derived->FindFunctionBySignature(baseActInt->GetSignatureText()), derivedAct);
    EXPECT_EQ(base->FindFunctionBySignature(baseActInt->GetSignatureText()), baseActInt);
}

TEST_F(ClassTypeInfoTest, DefaultsComeFromEachClassOwnConstructor) {
    const auto base = Class("CDefaultsBase");
    auto* level = static_cast<TestField<int>*>(base->FindField("Level").get());
    // Whichever derived class the static initialisers made first.
    EXPECT_EQ(level->Default(), 1);

    // Elements of max_align_t instead of plain bytes give the memory an alignment that suits
    // ordinary class objects. The same buffer serves each class in turn, and its size is passed in
    // bytes.
    std::vector<std::max_align_t> buffer(kPrototypeBufferSize / sizeof(std::max_align_t));
    struct Case {
        const char* name;
        bool verified;
    };
    // The recorded defaults are Level 1, Pinned 3 and Tags 0. CDefaultsChanged has level 5 and
    // CDefaultsAlsoChanged has 8, so both fail. CDefaultsExempt has 9 and 4 in the other two
    // fields and still passes.
    const Case cases[] = {
        {"CDefaultsBase", true},
        {"CDefaultsSame", true},
        {"CDefaultsChanged", false},
        {"CDefaultsAlsoChanged", false},
        // An always-written field and a vector field are exempt.
        {"CDefaultsExempt", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Class(c.name)->VerifyDefaults(buffer.data(), kPrototypeBufferSize), c.verified);
    }
    // This info is built by hand with null arguments and never registered, so verification has to
    // report false instead of relying on them.
    auto unregistered = MakeClassTypeInfo("CNeverRegistered", 8, nullptr, nullptr, nullptr, 0);
    EXPECT_FALSE(unregistered->VerifyDefaults(buffer.data(), kPrototypeBufferSize));
}

TEST_F(ClassTypeInfoTest, FailedRegistrationIsNotRepeatedThroughDerivedClasses) {
    const auto base = Class("CFailingBase");
    EXPECT_FALSE(base->IsInitialised());
    EXPECT_EQ(base->GetFieldCount(), 1u);
    // Each derived class must count as initialised despite the failed base, and must see exactly
    // one field, the same object that the base holds.
    for (const char* name : {"CFailingLeft", "CFailingRight"}) {
        SCOPED_TRACE(name);
        const auto derived = Class(name);
        EXPECT_TRUE(derived->IsInitialised());
        ASSERT_EQ(derived->GetFieldCount(), 1u);
        EXPECT_EQ(derived->GetField(0), base->GetField(0));
    }
}

TEST_F(ClassTypeInfoTest, ValueSetUnlessEveryByteIsFE) {
    const auto info = Class("CFieldKinds");
    // A local object, so its bytes can be overwritten without touching the values that the type
    // info took its defaults from.
    CFieldKinds object;
    const auto number = info->FindField("Number");
    const auto ratio = info->FindField("Ratio");
    const auto toggle = info->FindField("Toggle");
    const auto name = info->FindField("Name");
    EXPECT_TRUE(number->IsValueSet(&object));
    std::memset(&object.number, 0xFE, sizeof(object.number));
    std::memset(&object.ratio, 0xFE, sizeof(object.ratio));
    std::memset(&object.toggle, 0xFE, sizeof(object.toggle));
    EXPECT_FALSE(number->IsValueSet(&object));
    EXPECT_FALSE(ratio->IsValueSet(&object));
    EXPECT_FALSE(toggle->IsValueSet(&object));
    // One byte other than FE is enough: the number now holds three FE bytes and one FF byte and
    // counts as set again.
    reinterpret_cast<unsigned char*>(&object.number)[3] = 0xFF;
    EXPECT_TRUE(number->IsValueSet(&object));
    // Strings are not judged by their characters, so a text of four FE characters is still a set
    // value.
    object.nameAlone.assign(4, '\xFE');
    EXPECT_TRUE(name->IsValueSet(&object));
    // A byte of FE is not a valid bool, so a proper value is put back before the object goes away.
    object.toggle = false;
}

TEST_F(ClassTypeInfoTest, FieldHandleMatchesByIdOnly) {
    const auto info = Class("CFieldBase");
    CFieldHandle handle;
    // A handle that was never assigned matches nothing.
    EXPECT_FALSE(handle.Matches(info->FindField("Count")));
    handle.Assign(info->FindField("Count"));
    EXPECT_TRUE(handle.Matches(info->FindField("Count")));
    // The derived class shares the base's field object, so the id is the same and the handle
    // matches through either class.
    EXPECT_TRUE(handle.Matches(Class("CFieldDerived")->FindField("Count")));
    EXPECT_FALSE(handle.Matches(info->FindField("Speed")));
    EXPECT_FALSE(handle.Matches(std::shared_ptr<CClassField>()));
    // Assigning null empties the handle again, so the field it matched before no longer matches.
    handle.Assign(nullptr);
    EXPECT_FALSE(handle.Matches(info->FindField("Count")));
}

} // namespace
} // namespace Velto::Test
