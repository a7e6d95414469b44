/*
 * Checks the table that leads from a GUID to an object through registering, replacing, reserving
 * and removing entries. An entry and its object have separate lives: the table does not keep
 * objects alive, so a GUID can be registered while the look-up gives null. The table is shared by
 * the process, and the fixture empties it around each test.
 */
#include "reflection/guid_registry.h"

#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Velto::Test {
namespace guid_registry {

class CRegisteredThing : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};
VELTO_RTTI_CLASS(CRegisteredThing, CRttiClass, "CRegisteredThing", 0);
bool CRegisteredThing::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

// Just the first field and the trailing word vary, so two keys differ in nothing but the part
// under test.
KYVE_GUID GuidOf(std::uint32_t data1, std::uint32_t trailing = 0) {
    KYVE_GUID guid{};
    guid.guid = {data1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    guid.trailing = trailing;
    return guid;
}

KYVE_GUID ZeroWithWord(std::uint32_t trailing) {
    KYVE_GUID guid{};
    guid.trailing = trailing;
    return guid;
}

KYVE_GUID AllFF(std::uint32_t trailing) {
    KYVE_GUID guid{};
    // The fill covers the inner GUID but not the trailing word, which is set on its own so that
    // the marker test can vary it.
    std::memset(&guid.guid, 0xFF, sizeof(guid.guid));
    guid.trailing = trailing;
    return guid;
}

class GuidRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        ClearGuidRegistry();
    }
    void TearDown() override { ClearGuidRegistry(); }

    // The caller has to keep the returned pointer, as a registry entry alone would not hold the
    // object.
    static std::shared_ptr<CRttiClass> Make(const KYVE_GUID& guid) {
        return ClassInfoOf<CRegisteredThing>()->CreateInstance(guid, "thing");
    }
};

TEST_F(GuidRegistryTest, RegisterFindAndUnregister) {
    const auto first = Make(GuidOf(1));
    ASSERT_TRUE(RegisterObjectGuid(first));
    EXPECT_TRUE(IsGuidRegistered(GuidOf(1)));
    EXPECT_EQ(FindObjectByGuid(GuidOf(1)), first);
    EXPECT_EQ(FindObjectByGuid(GuidOf(1, 1)), nullptr) << "the trailing word is part of the key";

    UnregisterObjectGuid(first);
    EXPECT_FALSE(IsGuidRegistered(GuidOf(1)));
    EXPECT_EQ(FindObjectByGuid(GuidOf(1)), nullptr);
    // The entry is already gone, so this shows that removing an unknown GUID is harmless.
    UnregisterObjectGuid(GuidOf(1));

    const auto second = Make(GuidOf(1));
    ASSERT_TRUE(RegisterObjectGuid(second));
    EXPECT_EQ(FindObjectByGuid(GuidOf(1)), second) << "registering again after unregistering works";
    const auto replacement = Make(GuidOf(1));
    // Registering over a live entry replaces its object and adds no second entry, so the size
    // stays 1.
    ASSERT_TRUE(RegisterObjectGuid(replacement));
    EXPECT_EQ(FindObjectByGuid(GuidOf(1)), replacement);
    EXPECT_EQ(GetGuidRegistrySize(), 1u);
    EXPECT_FALSE(RegisterObjectGuid(nullptr));
}

TEST_F(GuidRegistryTest, DestroyedObjectsAreNotFound) {
    auto object = Make(GuidOf(2));
    ASSERT_TRUE(RegisterObjectGuid(object));
    object.reset();
    // Destroying the object does not remove its entry; the GUID counts as registered until someone
    // unregisters it.
    EXPECT_TRUE(IsGuidRegistered(GuidOf(2)));
    EXPECT_EQ(FindObjectByGuid(GuidOf(2)), nullptr);
}

TEST_F(GuidRegistryTest, ReservedEntriesHoldNoObject) {
    ASSERT_TRUE(ReserveGuid(GuidOf(3)));
    EXPECT_TRUE(IsGuidRegistered(GuidOf(3)));
    EXPECT_EQ(FindObjectByGuid(GuidOf(3)), nullptr);
    const auto object = Make(GuidOf(3));
    ASSERT_TRUE(RegisterObjectGuid(object));
    EXPECT_EQ(FindObjectByGuid(GuidOf(3)), object);
    ASSERT_TRUE(ReserveGuid(GuidOf(3)));
    EXPECT_EQ(FindObjectByGuid(GuidOf(3)), nullptr) << "reserving empties the entry";
}

TEST_F(GuidRegistryTest, TheTablesOwnMarkersAreRefused) {
    // A marker is recognised by all its parts including the trailing word, so the same bytes with
    // word 1 are an ordinary key.
    const struct {
        const char* name;
        KYVE_GUID guid;
        bool reserved;
    } cases[] = {
        {"all zero", KYVE_GUID{}, true},
        {"sixteen 0xFF, word 0", AllFF(0), true},
        {"sixteen 0xFF, word 1", AllFF(1), false},
        {"zero GUID, word 1", ZeroWithWord(1), false},
    };
    for (const auto& c : cases) {
        const KYVE_GUID& guid = c.guid;
        EXPECT_EQ(IsReservedGuid(guid), c.reserved) << c.name;
        const auto object = Make(guid);
        EXPECT_EQ(RegisterObjectGuid(object), !c.reserved) << c.name;
        // The look-up has to come before ReserveGuid, which empties the entry. A refused GUID
        // fails each step and must leave nothing behind, so the size at the end is 0.
        EXPECT_EQ(FindObjectByGuid(guid), c.reserved ? nullptr : object) << c.name;
        EXPECT_EQ(ReserveGuid(guid), !c.reserved) << c.name;
        EXPECT_EQ(IsGuidRegistered(guid), !c.reserved) << c.name;
        UnregisterObjectGuid(guid);
        EXPECT_FALSE(IsGuidRegistered(guid)) << c.name;
    }
    EXPECT_EQ(GetGuidRegistrySize(), 0u);
}

} // namespace
} // namespace guid_registry
} // namespace Velto::Test
