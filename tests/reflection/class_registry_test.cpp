#include "library/library_classes.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/reflection_classes.h"
#include "reflection/rtti_class.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "reflection_test_support.h"
#include "support/stand_in_class.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace Velto::Test {

// A <- B <- C, A <- D.
class CForestA : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CForestB : public CForestA { VELTO_TEST_CLASS_BODY(); };
class CForestC : public CForestB { VELTO_TEST_CLASS_BODY(); };
class CForestD : public CForestA { VELTO_TEST_CLASS_BODY(); };
// The string is the name used for look-ups and for the order of registration. It need not match
// the C++ name, as some classes further down show.
VELTO_RTTI_CLASS(CForestA, CRttiClass, "CForestA", 0);
VELTO_RTTI_CLASS(CForestB, CForestA, "CForestB", 0);
VELTO_RTTI_CLASS(CForestC, CForestB, "CForestC", 0);
VELTO_RTTI_CLASS(CForestD, CForestA, "CForestD", 0);
bool CForestA::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CForestB::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CForestC::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CForestD::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// The current names of renamed classes.
class CHideTutorialAction : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CNewSafeLockMinigame : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CNonWideScene2D : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CCharcoalTarget : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
// These are registered under their current names only. An old name such as CScene2D has no
// description of its own and must be led to CNonWideScene2D by the look-up.
VELTO_RTTI_CLASS(CHideTutorialAction, CRttiClass, "CHideTutorialAction", 0);
VELTO_RTTI_CLASS(CNewSafeLockMinigame, CRttiClass, "CNewSafeLockMinigame", 0);
VELTO_RTTI_CLASS(CNonWideScene2D, CRttiClass, "CNonWideScene2D", 0);
VELTO_RTTI_CLASS(CCharcoalTarget, CRttiClass, "CCharcoalTarget", 0);
bool CHideTutorialAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CNewSafeLockMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CNonWideScene2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CCharcoalTarget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// Defined against the order of their names: their file's static initialisers run in this
// order, as a link order would have them.
class CNameOrderZebra : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CNameOrderMole : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CNameOrderAnt : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CNameOrderZebra, CRttiClass, "CNameOrderZebra", 0);
VELTO_RTTI_CLASS(CNameOrderMole, CRttiClass, "CNameOrderMole", 0);
VELTO_RTTI_CLASS(CNameOrderAnt, CRttiClass, "CNameOrderAnt", 0);
bool CNameOrderZebra::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CNameOrderMole::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CNameOrderAnt::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

class CConsoleLike : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CCountedObject : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CSmallPrototype : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CLargePrototype : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
    // Makes the class larger than kPrototypeBufferSize, which OnlyALargeClassGetsACountedPrototype
    // checks before it relies on it. CSmallPrototype is its counterpart without the payload.
    char payload[5000] = {};
};
// The flag kClassNotCreatable together with 0x0C reads back as 0x0D in the test of CreateInstance.
VELTO_RTTI_CLASS(CConsoleLike, CRttiClass, "CConsoleLike", kClassNotCreatable | 0x0C);
VELTO_RTTI_CLASS(CCountedObject, CRttiClass, "CCountedObject", 0);
VELTO_RTTI_CLASS(CSmallPrototype, CRttiClass, "CSmallPrototype", 0);
VELTO_RTTI_CLASS(CLargePrototype, CRttiClass, "CLargePrototype", 0);
bool CConsoleLike::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CCountedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CSmallPrototype::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CLargePrototype::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// Defined out of name order: registration goes by name whatever the static
// initialisers did.
class COrderBase : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class COrderZeta : public COrderBase { VELTO_TEST_CLASS_BODY(); };
class COrderAlpha : public COrderBase { VELTO_TEST_CLASS_BODY(); };
class COrderMid : public COrderBase { VELTO_TEST_CLASS_BODY(); };
// CStoodInFor aside, this is the case where a derived class is defined before its own base, so
// registration cannot count on the base having been seen already.
VELTO_RTTI_CLASS(COrderZeta, COrderBase, "COrderZeta", 0);
VELTO_RTTI_CLASS(COrderBase, CRttiClass, "COrderBase", 0);
VELTO_RTTI_CLASS(COrderAlpha, COrderBase, "COrderAlpha", 0);
VELTO_RTTI_CLASS(COrderMid, COrderBase, "COrderMid", 0);
bool COrderBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool COrderZeta::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool COrderAlpha::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool COrderMid::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// Unregistered and registered again by one test.
class CExitRoot : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
// CExitLeft and CExitRight hang below CExitRoot and CExitLeftChild below CExitLeft. Taking out
// CExitLeft therefore removes two classes and leaves the root with one.
class CExitLeft : public CExitRoot { VELTO_TEST_CLASS_BODY(); };
class CExitLeftChild : public CExitLeft { VELTO_TEST_CLASS_BODY(); };
class CExitRight : public CExitRoot { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CExitRoot, CRttiClass, "CExitRoot", 0);
VELTO_RTTI_CLASS(CExitLeft, CExitRoot, "CExitLeft", 0);
VELTO_RTTI_CLASS(CExitLeftChild, CExitLeft, "CExitLeftChild", 0);
VELTO_RTTI_CLASS(CExitRight, CExitRoot, "CExitRight", 0);
bool CExitRoot::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CExitLeft::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CExitLeftChild::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CExitRight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

// A class of a higher layer, one derived from it (whose name sorts first, so that it would
// register its base before the stand-in), and a suite's stand-in registered under the first
// one's name, all linked into one program.
class CStoodInFor : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CStoodInForChild : public CStoodInFor { VELTO_TEST_CLASS_BODY(); };
class CStandInOfStoodInFor : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CStoodInFor, CRttiClass, "CStoodInFor", 0);
// Look-ups must use the string given here, which differs from the C++ name and sorts before
// "CStoodInFor".
VELTO_RTTI_CLASS(CStoodInForChild, CStoodInFor, "CAChildOfStoodInFor", 0);
// The name is the same as the one CStoodInFor was given above, on purpose. With the ordinary macro
// this would be a duplicate, which makes start-up fail.
VELTO_TEST_STAND_IN(CStandInOfStoodInFor, CRttiClass, "CStoodInFor", 0);
bool CStoodInFor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CStoodInForChild::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CStandInOfStoodInFor::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

class ClassRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Both lists are handed over before InitAllTypes, which then has the whole set to
        // register. This runs before each test, so the calls have to stand being repeated on a
        // registry that is already filled.
        RegisterReflectionClasses();
        RegisterTestLibraryClasses();
        ASSERT_TRUE(InitAllTypes());
    }
};

// Every registered index from 0 up, once each: the numbering has no holes.
void ExpectDenseNumbering() {
    std::set<std::int32_t> seen;
    // Starting at -1 makes the final comparison hold for an empty registry too: -1 + 1 is 0, the
    // size of the empty set.
    std::int32_t highest = -1;
    for (CTypeInfo* type = CTypeInfo::FirstInTypeList(); type != nullptr; type = type->NextInTypeList()) {
        if (!type->IsRegistered())
            continue;
        // The insertion reports false when the index was seen before, so two types sharing a
        // number are caught here, with the name of the second.
        EXPECT_TRUE(seen.insert(type->GetPostOrderIndex()).second) << type->GetName();
        highest = std::max(highest, type->GetPostOrderIndex());
    }
    // Indexes 0, 1, 2 give 3 on both sides. With a hole, as in 0, 1, 3, the highest plus one is 4
    // while the set holds 3.
    EXPECT_EQ(static_cast<std::size_t>(highest + 1), seen.size());
}

TEST_F(ClassRegistryTest, KindAndDistanceFollowTheForest) {
    struct Case {
        const char* type;
        const char* base;
        bool kindOf;
        std::int32_t distance;
    };
    const Case cases[] = {
        {"CForestC", "CForestA", true, 2},  {"CForestA", "CForestC", false, -1},
        {"CForestD", "CForestB", false, -1}, {"CForestB", "CForestD", false, -1},
        {"CForestC", "CForestB", true, 1},  {"CForestD", "CForestA", true, 1},
        {"CForestA", "CForestA", true, 0},  {"CForestC", "CRttiClass", true, 3},
        {"CForestC", "CForestD", false, -1}, {"CNonWideScene2D", "CForestA", false, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " vs " + c.base);
        const auto type = FindClass(c.type);
        const auto base = FindClass(c.base);
        ASSERT_TRUE(type && base);
        EXPECT_EQ(type->IsKindOf(base.get()), c.kindOf);
        // The distance counts steps up the chain of bases: from CForestC over CForestB to CForestA
        // is 2, from a class to itself 0. It is -1 whenever the other is not a base, so siblings
        // and the downward direction give -1 as well.
        EXPECT_EQ(type->GetDistanceTo(base.get()), c.distance);
        EXPECT_EQ(type->IsSameType(base.get()), type == base);
    }
    const auto a = FindClass("CForestA");
    // CForestB and CForestD derive directly; the descendants add CForestC, which comes in through
    // CForestB.
    EXPECT_EQ(a->GetDerivedClassCount(), 2);
    EXPECT_EQ(a->GetDescendantCount(), 3);
    EXPECT_EQ(FindClass("CForestC")->GetBaseClass(), FindClass("CForestB"));
    EXPECT_EQ(FindClass("CRttiClass")->GetBaseClass(), nullptr);
    // Null is a permitted argument and no class is of its kind.
    EXPECT_FALSE(a->IsKindOf(nullptr));
    ExpectDenseNumbering();
}

// The stand-in holds the name whatever the link order; the class it stands in for and the ones
// derived from it stay unregistered without failing the registration, also when the real class
// is described later (a call of the game's code) and the types are initialised again.
TEST_F(ClassRegistryTest, AStandInTakesThePlaceOfTheClassOfItsName) {
    ExpectStandIn("CStoodInFor");
    EXPECT_EQ(FindClass("CStoodInFor"), CStandInOfStoodInFor::StaticClassInfo());
    EXPECT_TRUE(CStandInOfStoodInFor::StaticClassInfo()->IsRegistered());
    EXPECT_FALSE(CStoodInFor::StaticClassInfo()->IsRegistered());
    EXPECT_FALSE(CStoodInForChild::StaticClassInfo()->IsRegistered());
    // Asked through FindType, since FindClass reports a failure for a class left out with the
    // replaced one, even after ExpectStandIn.
    EXPECT_EQ(FindType("CAChildOfStoodInFor"), nullptr);
    EXPECT_TRUE(InitAllTypes());
    EXPECT_EQ(FindClass("CStoodInFor"), CStandInOfStoodInFor::StaticClassInfo());
    ExpectDenseNumbering();
}

// The registry keeps what each stand-in replaced, and making one of those by name fails the
// case, naming the stand-in: the class of its name unless the case said it means the stand-in,
// a class derived from the replaced one always (it is not registered at all).
void MakeStoodInForByName() { NoteClassMadeByName("CStoodInFor"); }
void MakeItsChildByName() { NoteClassMadeByName("CAChildOfStoodInFor"); }

TEST_F(ClassRegistryTest, MakingAReplacedClassByNameFailsTheCaseNamingTheStandIn) {
    EXPECT_EQ(StandInReplacing("CStoodInFor"), "CStoodInFor");
    EXPECT_EQ(StandInReplacing("CAChildOfStoodInFor"), "CStoodInFor");
    EXPECT_EQ(StandInReplacing("CForestA"), "");
    EXPECT_EQ(ClassesReplacedBy("CStoodInFor"), "CAChildOfStoodInFor, CStoodInFor");
    // The macro passes when the statement causes exactly one nonfatal failure whose text contains
    // the given part. It also shows that ExpectStandIn, called in the test before, does not last
    // into this one.
    EXPECT_NONFATAL_FAILURE(MakeStoodInForByName(),
                            "the suite's stand-in CStandInOfStoodInFor (tests/reflection/class_registry_test.cpp)");
    EXPECT_NONFATAL_FAILURE(MakeItsChildByName(), "derived from \"CStoodInFor\", which the stand-in CStandInOfStoodInFor");
    ExpectStandIn("CStoodInFor");
    // Called outside the macro, so a failure reported now would fail the test: after ExpectStandIn
    // the name may be used. The same goes for CForestA below, which was not replaced.
    MakeStoodInForByName();
    // ExpectStandIn covers the name itself, not the classes derived from the replaced one, as
    // there is no object the name could give.
    EXPECT_NONFATAL_FAILURE(MakeItsChildByName(), "CStandInOfStoodInFor");
    NoteClassMadeByName("CForestA");
}

// Looking a class up by name is watched as making an object by name is: the answer would be the
// stand-in's class, or none for a class derived from the replaced one.
const char* g_classAskedFor = nullptr;
void LookUpTheClassAskedFor() { FindClass(g_classAskedFor); }
// Finds a class for the purpose of making an object, and so words its failure differently from a
// plain look-up: "is made by name" instead of "is looked up by name".
void FindTheClassAskedForToMake() { FindClassToMake(g_classAskedFor); }

TEST_F(ClassRegistryTest, LookingUpAReplacedClassByNameFailsTheCaseNamingTheStandIn) {
    g_classAskedFor = "CStoodInFor";
    EXPECT_NONFATAL_FAILURE(LookUpTheClassAskedFor(),
                            "the class \"CStoodInFor\" is looked up by name, which gives the suite's stand-in "
                            "CStandInOfStoodInFor (tests/reflection/class_registry_test.cpp)");
    EXPECT_NONFATAL_FAILURE(FindTheClassAskedForToMake(), "an object of \"CStoodInFor\" is made by name");
    g_classAskedFor = "CAChildOfStoodInFor";
    EXPECT_NONFATAL_FAILURE(LookUpTheClassAskedFor(),
                            "the class \"CAChildOfStoodInFor\" is looked up by name, a class left out of this suite");
    // The permission for the base name does not extend to its child, whose look-up still fails on
    // the next line.
    ExpectStandIn("CStoodInFor");
    EXPECT_NONFATAL_FAILURE(LookUpTheClassAskedFor(), "derived from \"CStoodInFor\"");
    g_classAskedFor = "CStoodInFor";
    LookUpTheClassAskedFor();
    FindTheClassAskedForToMake();
    g_classAskedFor = "CForestA";
    LookUpTheClassAskedFor();
    g_classAskedFor = nullptr;
}

TEST_F(ClassRegistryTest, LookUpByNameAliasAndPlainType) {
    struct Case {
        const char* name;
        const char* classFound;  // nullptr: no class
        bool typeFound;
    };
    const Case cases[] = {
        {"CScene2D", "CNonWideScene2D", false},
        {"CNonWideScene2D", "CNonWideScene2D", true},
        {"CShowHideTutorialAction", "CHideTutorialAction", false},
        {"CNewSafeLock", "CNewSafeLockMinigame", false},
        {"CCharcoalMinigame", "CCharcoalTarget", false},
        {"CForestB", "CForestB", true},
        {"cforestb", nullptr, false},
        {"CForestB ", nullptr, false},
        {"int32", nullptr, true},
        {"string", nullptr, true},
        {"CNoSuchClass", nullptr, false},
        {"", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = FindClass(c.name);
        // Null covers several cases: unknown and empty names, a different letter case, a trailing
        // space, and plain types, which are types but not classes.
        if (c.classFound == nullptr) {
            EXPECT_EQ(found, nullptr);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->GetName(), c.classFound);
        }
        // Old names are followed by FindClass alone. "CScene2D" gives the class CNonWideScene2D,
        // yet FindType finds nothing under it.
        EXPECT_EQ(FindType(c.name) != nullptr, c.typeFound);
    }
    const auto int32 = FindType("int32");
    EXPECT_EQ(int32, GetPlainType(PlainType::Int32));
    EXPECT_EQ(int32->GetTypeKind(), kTypePlain);
    EXPECT_EQ(int32->GetValueKind(), kValueInt32);
    EXPECT_EQ(FindClass("CForestA")->GetTypeKind(), kTypeClass);
}

TEST_F(ClassRegistryTest, EveryPlainTypeIsRegistered) {
    // The order must be that of the PlainType enumeration, because the loop turns the position
    // into the enumerator. A type added there needs its name here at the same place, or the loop
    // reads past the array.
    const char* names[] = {"TNone", "void", "bool", "byte", "char", "int16", "uint16", "int32", "uint32", "float",
                           "double", "string", "vec2", "vec3", "color", "quaternion", "SGestureEventInfo",
                           "SDragGestureEventInfo", "SGrabGestureEventInfo"};
    for (int i = 0; i < kPlainTypeCount; ++i) {
        SCOPED_TRACE(names[i]);
        const auto type = FindType(names[i]);
        ASSERT_NE(type, nullptr);
        EXPECT_EQ(type, GetPlainType(static_cast<PlainType>(i)));
        EXPECT_TRUE(type->IsInitialised());
        EXPECT_EQ(type->GetDerivedCount(), 0);
    }
}

TEST_F(ClassRegistryTest, RefusedDescriptionsLeaveTheRegistryAsItWas) {
    // Answers false where the RegisterMembers functions above answer true, which is enough to have
    // the description refused although its name is free.
    static const ClassMemberTable kFailingBase{[](const std::shared_ptr<CClassTypeInfo>&) { return false; },
                                               nullptr};
    struct Case {
        const char* label;
        const char* name;
        const ClassMemberTable* members;
    };
    const Case cases[] = {
        {"duplicate class name", "CForestA", nullptr},
        {"duplicate plain type name", "int32", nullptr},
        {"set-base function fails", "CBaseRefused", &kFailingBase},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // What the name gives before the attempt: the existing class for "CForestA", the plain
        // type for "int32", and null for "CBaseRefused". The refused description must not change
        // that answer.
        const auto before = FindType(c.name);
        {
            // Making the description is enough for InitAllTypes to come across it; nothing else
            // hands it over. The inner block matters, because start-up keeps failing for as long
            // as this pointer holds the description.
            auto refused = MakeClassTypeInfo(c.name, 16, nullptr, nullptr, c.members, 0);
            EXPECT_FALSE(InitAllTypes());
            EXPECT_FALSE(refused->IsRegistered());
            EXPECT_FALSE(refused->IsInitialised());
            EXPECT_EQ(FindType(c.name), before);
            // Registering it directly is no way round the refusal.
            EXPECT_FALSE(RegisterType(refused));
        }
        // Once the refused description is gone, start-up succeeds again.
        EXPECT_TRUE(InitAllTypes());
    }
    ExpectDenseNumbering();
}

TEST_F(ClassRegistryTest, CreateInstanceCountsAndRefuses) {
    const auto counted = FindClass("CCountedObject");
    const auto console = FindClass("CConsoleLike");
    ASSERT_TRUE(counted && console);
    EXPECT_EQ(console->GetClassFlags(), 0x0Du);
    // Other tests make objects of this class too, so the checks below are relative to the counts
    // found here.
    const std::int32_t created = counted->GetCreatedCount();
    const std::int32_t live = counted->GetLiveCount();

    KYVE_GUID guid{};
    // Values at the start, near the end and in the trailing field show that the whole identifier
    // reaches the object; the comparison below takes in its full size.
    guid.guid.Data1 = 0x12345678;
    guid.guid.Data4[7] = 9;
    guid.trailing = 5;
    auto first = counted->CreateInstance(guid, "first");
    auto second = counted->CreateInstance(KYVE_GUID{}, "second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(counted->GetCreatedCount(), created + 2);
    EXPECT_EQ(counted->GetLiveCount(), live + 2);
    EXPECT_EQ(std::memcmp(&first->GetGuid(), &guid, sizeof(guid)), 0);
    // The object can hand out a shared pointer to itself, and it is the same one the caller got.
    EXPECT_EQ(first->LockSelf(), first);
    EXPECT_EQ(first->GetClassTypeInfo(), counted);
    EXPECT_TRUE(first->GetClassTypeInfo()->IsKindOf(FindClass("CRttiClass").get()));

    // Destroying an object lowers the live count alone. The created count is a running total and
    // keeps both objects.
    second.reset();
    EXPECT_EQ(counted->GetLiveCount(), live + 1);
    EXPECT_EQ(counted->GetCreatedCount(), created + 2);

    // The class is marked as not creatable, so the result is empty. The counts can be compared
    // with plain 0, since no object of it can have been made earlier either.
    EXPECT_EQ(console->CreateInstance(KYVE_GUID{}, "console"), nullptr);
    EXPECT_EQ(console->GetCreatedCount(), 0);
    EXPECT_EQ(console->GetLiveCount(), 0);

    // No create function: empty, nothing counted.
    auto bare = MakeClassTypeInfo("CWithoutCreate", 8, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(bare->CreateInstance(KYVE_GUID{}, ""), nullptr);
    EXPECT_EQ(bare->GetCreatedCount(), 0);

    const auto byCreated = ListClassesByCreated();
    EXPECT_NE(std::find(byCreated.begin(), byCreated.end(), counted), byCreated.end());
    // A class with a created count of 0 is left out of the list.
    EXPECT_EQ(std::find(byCreated.begin(), byCreated.end(), console), byCreated.end());
    // Largest count first. The comparison is strict, so classes with equal counts may stand in
    // either order.
    EXPECT_TRUE(std::is_sorted(byCreated.begin(), byCreated.end(), [](const auto& a, const auto& b) {
        return a->GetCreatedCount() > b->GetCreatedCount();
    }));
    const auto byLive = ListClassesByLive();
    EXPECT_NE(std::find(byLive.begin(), byLive.end(), counted), byLive.end());
}

// Both counts share one word; a live count taken below zero must not show in the other.
TEST_F(ClassRegistryTest, CreatedAndLiveCountsStayApart) {
    auto bare = MakeClassTypeInfo("CCountsApart", 8, nullptr, nullptr, nullptr, 0);
    // Two decrements without an object bring the live count to -2. If the borrow crossed into the
    // other part of the word, the created count would no longer read 0.
    bare->DecInstanceCount();
    bare->DecInstanceCount();
    EXPECT_EQ(bare->GetLiveCount(), -2);
    EXPECT_EQ(bare->GetCreatedCount(), 0);

    const auto counted = FindClass("CCountedObject");
    ASSERT_TRUE(counted);
    const std::int32_t created = counted->GetCreatedCount();
    const std::int32_t live = counted->GetLiveCount();
    std::vector<std::shared_ptr<CRttiClass>> made;
    for (int i = 0; i < 3; ++i)
        made.push_back(counted->CreateInstance(KYVE_GUID{}, ""));
    // The three objects are gone, so the live count is back at its starting value while the
    // created count stays 3 higher. The extra decrement then puts it one below.
    made.clear();
    counted->DecInstanceCount();
    EXPECT_EQ(counted->GetCreatedCount(), created + 3);
    EXPECT_EQ(counted->GetLiveCount(), live - 1);
    // The new object lifts the live count from one below to exactly the starting value, and adds a
    // fourth to the created count.
    auto again = counted->CreateInstance(KYVE_GUID{}, "");
    EXPECT_EQ(counted->GetCreatedCount(), created + 4);
    EXPECT_EQ(counted->GetLiveCount(), live);
}

TEST_F(ClassRegistryTest, OnlyALargeClassGetsACountedPrototype) {
    const auto large = FindClass("CLargePrototype");
    const auto small = FindClass("CSmallPrototype");
    ASSERT_TRUE(large && small);
    EXPECT_GT(large->GetSize(), kPrototypeBufferSize);
    EXPECT_TRUE(large->IsInitialised());
    EXPECT_TRUE(small->IsInitialised());
    // Initialising the large class made one object, counted it and destroyed it again, hence 1
    // created and 0 live. It stays at 1 although SetUp starts the types before each test, so a
    // class already initialised gets no second prototype. These figures are absolute: no other
    // test may make objects of the two classes.
    EXPECT_EQ(large->GetCreatedCount(), 1);
    EXPECT_EQ(large->GetLiveCount(), 0);
    EXPECT_EQ(small->GetCreatedCount(), 0);
    EXPECT_EQ(small->GetLiveCount(), 0);
}

TEST_F(ClassRegistryTest, RegistrationGoesByNameNotByLinkOrder) {
    const auto base = FindClass("COrderBase");
    ASSERT_NE(base, nullptr);
    // Newest registration first: the names in reverse order.
    const char* expected[] = {"COrderZeta", "COrderMid", "COrderAlpha"};
    // Must hold before the loop, which uses the three results without checking them for null.
    ASSERT_EQ(base->GetDerivedClassCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(base->GetDerivedClass(i)->GetName(), expected[i]);
    // An index past the last derived class and a negative one both give null.
    EXPECT_EQ(base->GetDerivedClass(3), nullptr);
    EXPECT_EQ(base->GetDerivedClass(-1), nullptr);
}

TEST_F(ClassRegistryTest, ClassInAStaticLibraryIsFoundThroughItsList) {
    // No code in this file defines the class; SetUp brings it in through
    // RegisterTestLibraryClasses. A linker leaves out an object file of a static library that
    // nothing refers to, and its static initialisers with it, so such a class needs a list that
    // names it.
    const auto found = FindClass("CLibraryOnlyClass");
    ASSERT_NE(found, nullptr);
    EXPECT_TRUE(found->IsInitialised());
    auto object = found->CreateInstance(KYVE_GUID{}, "");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassTypeInfo(), found);
    EXPECT_EQ(FindClass("CRttiClass")->GetClassFlags(), kClassHiddenFromDropDown);
}

TEST_F(ClassRegistryTest, UnregisterRenumbersTheRemainingTypes) {
    const auto root = FindClass("CExitRoot");
    const auto left = FindClass("CExitLeft");
    const auto leftChild = FindClass("CExitLeftChild");
    const auto right = FindClass("CExitRight");
    ASSERT_TRUE(root && left && leftChild && right);
    EXPECT_EQ(root->GetDescendantCount(), 3);
    const std::int32_t rootIndex = root->GetPostOrderIndex();

    // Taking a class out takes its derived classes with it.
    EXPECT_TRUE(UnregisterType(left));
    EXPECT_FALSE(left->IsRegistered());
    EXPECT_FALSE(leftChild->IsRegistered());
    EXPECT_EQ(FindClass("CExitLeft"), nullptr);
    EXPECT_EQ(FindClass("CExitLeftChild"), nullptr);
    EXPECT_EQ(root->GetDerivedClassCount(), 1);
    EXPECT_EQ(root->GetDescendantCount(), 1);
    // Numbers are given in post order, derived classes before their base. CExitLeft and
    // CExitLeftChild had lower numbers than the root, so with both gone it moves down by two.
    EXPECT_EQ(root->GetPostOrderIndex(), rootIndex - 2);
    EXPECT_EQ(root->GetDerivedClass(0), right);
    // Kinship must still be right after the numbers have moved, here for the remaining child and
    // below for a separate tree.
    EXPECT_TRUE(right->IsKindOf(root.get()));
    EXPECT_EQ(right->GetDistanceTo(root.get()), 1);
    EXPECT_FALSE(root->IsKindOf(right.get()));
    EXPECT_TRUE(FindClass("CForestC")->IsKindOf(FindClass("CForestA").get()));
    EXPECT_FALSE(FindClass("CForestC")->IsKindOf(root.get()));
    // Taking out a class that is not registered counts as success and changes nothing.
    EXPECT_TRUE(UnregisterType(left));
    ExpectDenseNumbering();

    // Start-up registers them again (already initialised).
    EXPECT_TRUE(InitAllTypes());
    // The same description comes back, not a new one, so pointers taken before the removal are
    // valid to compare.
    EXPECT_EQ(FindClass("CExitLeftChild"), leftChild);
    EXPECT_EQ(root->GetDescendantCount(), 3);
    EXPECT_EQ(leftChild->GetDistanceTo(root.get()), 2);
    ExpectDenseNumbering();
}

// Each thread remembers its last class found by name; the memory must never outlive a
// change of the registry, on that thread or another.
TEST_F(ClassRegistryTest, RepeatedLookUpsFollowRegistrationChanges) {
    const auto left = FindClass("CExitLeft");
    const auto leftChild = FindClass("CExitLeftChild");
    ASSERT_TRUE(left && leftChild);
    // The previous look-up on this thread was for this very name, so the answer can come from the
    // remembered one. The next two names differ from it by one character less and one more, which
    // a comparison limited to the shorter length would miss.
    EXPECT_EQ(FindClass("CExitLeftChild"), leftChild) << "asked again";
    EXPECT_EQ(FindClass("CExitLeftChil"), nullptr) << "a prefix of the last name";
    EXPECT_EQ(FindClass("CExitLeftChildX"), nullptr);
    EXPECT_EQ(FindClass("CScene2D"), FindClass("CNonWideScene2D")) << "an old name, twice";
    // An old name asked for repeatedly must go on giving the class under its current name.
    EXPECT_EQ(FindClass("CScene2D")->GetName(), "CNonWideScene2D");

    std::promise<void> looked;
    std::promise<void> unregistered;
    std::shared_ptr<CClassTypeInfo> before;
    // Starts out as the class, so that null at the end can only come from the second look-up on
    // the other thread.
    std::shared_ptr<CClassTypeInfo> after = leftChild;
    // The two promises fix the order: this thread looks the class up and so remembers it, the main
    // thread then unregisters it, and only after that does this thread ask again.
    std::thread other([&] {
        before = FindClass("CExitLeftChild");
        looked.set_value();
        unregistered.get_future().wait();
        after = FindClass("CExitLeftChild");
    });
    looked.get_future().wait();
    // Makes the name the last one found on this thread as well, right before the class is taken
    // out.
    EXPECT_EQ(FindClass("CExitLeftChild"), leftChild);
    ASSERT_TRUE(UnregisterType(left));
    EXPECT_EQ(FindClass("CExitLeftChild"), nullptr) << "the last name found, taken out";
    unregistered.set_value();
    // The results written by the other thread may be read only after it has ended.
    other.join();
    EXPECT_EQ(before, leftChild);
    EXPECT_EQ(after, nullptr) << "on the other thread";

    // Puts CExitLeft and its child back for the tests that follow, and checks that the remembered
    // miss does not hide them.
    EXPECT_TRUE(InitAllTypes());
    EXPECT_EQ(FindClass("CExitLeftChild"), leftChild);
    EXPECT_EQ(FindClass("CExitLeft"), left);
}

TEST_F(ClassRegistryTest, SignaturesAreInternedAndBounded) {
    const auto first = SignatureOf(PlainType::Void, {PlainType::Int32, PlainType::String});
    const auto again = SignatureOf(PlainType::Void, {PlainType::Int32, PlainType::String});
    ASSERT_NE(first, nullptr);
    // Equal signatures share one object, so comparing pointers is enough to tell whether two are
    // the same.
    EXPECT_EQ(first, again);
    EXPECT_EQ(first->GetArgumentCount(), 2);

    struct Case {
        const char* label;
        std::shared_ptr<CFunctionType> type;
    };
    // Each row departs from the first signature in one respect. An empty argument list is valid
    // and gives a type of its own.
    const Case distinct[] = {
        {"fewer arguments", SignatureOf(PlainType::Void, {PlainType::Int32})},
        {"other order", SignatureOf(PlainType::Void, {PlainType::String, PlainType::Int32})},
        {"other result", SignatureOf(PlainType::Bool, {PlainType::Int32, PlainType::String})},
        {"no arguments", SignatureOf(PlainType::Void, {})},
    };
    for (const Case& c : distinct) {
        SCOPED_TRACE(c.label);
        ASSERT_NE(c.type, nullptr);
        EXPECT_NE(c.type, first);
        EXPECT_FALSE(c.type->Equals(first.get()));
    }
    // The qualifiers belong to the signature: a constant reference to a string and a plain string
    // give two different function types.
    const TypeRef constString = RefTo(PlainType::String, kQualifierConst | kQualifierReference);
    const TypeRef plainString = RefTo(PlainType::String);
    EXPECT_NE(GetFunctionType(RefTo(PlainType::Void), &constString, 1),
              GetFunctionType(RefTo(PlainType::Void), &plainString, 1));

    std::vector<TypeRef> eleven(11, RefTo(PlainType::Int32));
    // Ten arguments are the limit. The same array is refused with a count of 11 and accepted with
    // 10.
    EXPECT_EQ(GetFunctionType(RefTo(PlainType::Void), eleven.data(), 11), nullptr);
    EXPECT_NE(GetFunctionType(RefTo(PlainType::Void), eleven.data(), 10), nullptr);
    EXPECT_EQ(GetFunctionType(RefTo(PlainType::Void), eleven.data(), -1), nullptr);
    // An unresolved result type is refused even without arguments, and so is an unresolved
    // argument. A null array is refused when the count says there is something in it.
    EXPECT_EQ(GetFunctionType(TypeRef{}, nullptr, 0), nullptr);
    const TypeRef unresolved{};
    EXPECT_EQ(GetFunctionType(RefTo(PlainType::Void), &unresolved, 1), nullptr);
    EXPECT_EQ(GetFunctionType(RefTo(PlainType::Void), nullptr, 1), nullptr);
}


// A saved stream carries the type ids, so they must not follow the order in which the
// linker laid out the files that define the classes: descriptions are made by name.
TEST_F(ClassRegistryTest, TypeIdsFollowTheClassNamesNotTheStaticInitialisationOrder) {
    // The three were defined as Zebra, Mole, Ant. Ids given in that order would make zebra the
    // smallest; by name it is the largest.
    const std::uint32_t zebra = CNameOrderZebra::StaticClassInfo()->GetTypeId();
    const std::uint32_t mole = CNameOrderMole::StaticClassInfo()->GetTypeId();
    const std::uint32_t ant = CNameOrderAnt::StaticClassInfo()->GetTypeId();
    EXPECT_LT(ant, mole);
    EXPECT_LT(mole, zebra);
}

} // namespace
} // namespace Velto::Test
