#include "reflection/reference_ptr.h"

#include "core/value_text.h"
#include "io/memory_stream_reader.h"
#include "reflection/class_registration.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "reflection/variant.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Velto::Test {

// Widget <- Panel <- Button, Widget <- Label.
class CCastWidget : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
class CCastPanel : public CCastWidget { VELTO_TEST_CLASS_BODY(); };
class CCastButton : public CCastPanel { VELTO_TEST_CLASS_BODY(); };
class CCastLabel : public CCastWidget { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CCastWidget, CRttiClass, "CCastWidget", 0);
VELTO_RTTI_CLASS(CCastPanel, CCastWidget, "CCastPanel", 0);
VELTO_RTTI_CLASS(CCastButton, CCastPanel, "CCastButton", 0);
VELTO_RTTI_CLASS(CCastLabel, CCastWidget, "CCastLabel", 0);
bool CCastWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CCastPanel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CCastButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
bool CCastLabel::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

KYVE_GUID GuidOf(std::uint32_t data1, std::uint32_t trailing = 0) {
    KYVE_GUID guid{};
    guid.guid = {data1, 0x9ABC, 0xDEF0, {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}};
    guid.trailing = trailing;
    return guid;
}

class ReferenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(InitAllTypes());
        ClearGuidRegistry();
    }
    void TearDown() override { ClearGuidRegistry(); }

    // An object that belongs to a hierarchy and is registered under its GUID.
    template <class T>
    static std::shared_ptr<CRttiClass> Place(const KYVE_GUID& guid) {
        std::shared_ptr<CRttiClass> object = ClassInfoOf<T>()->CreateInstance(guid, "");
        object->SetFlags(kObjectInHierarchy, true);
        RegisterObjectGuid(object);
        return object;
    }
};

TEST_F(ReferenceTest, DynamicCastAndTypedLockTable) {
    const auto widget = Place<CCastWidget>(GuidOf(1));
    const auto panel = Place<CCastPanel>(GuidOf(2));
    const auto button = Place<CCastButton>(GuidOf(3));
    const auto label = Place<CCastLabel>(GuidOf(4));
    struct Row {
        const char* name;
        std::shared_ptr<CRttiClass> object;
        bool asWidget, asPanel, asButton, asLabel;
    };
    const Row rows[] = {
        {"empty", nullptr, false, false, false, false},
        {"widget", widget, true, false, false, false},
        {"panel", panel, true, true, false, false},
        {"button", button, true, true, true, false},
        {"label", label, true, false, false, true},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(DynamicCast<CCastWidget>(row.object) != nullptr, row.asWidget) << row.name;
        EXPECT_EQ(DynamicCast<CCastPanel>(row.object) != nullptr, row.asPanel) << row.name;
        EXPECT_EQ(DynamicCast<CCastButton>(row.object) != nullptr, row.asButton) << row.name;
        EXPECT_EQ(DynamicCast<CCastLabel>(row.object) != nullptr, row.asLabel) << row.name;
        if (row.asWidget) {
            EXPECT_EQ(DynamicCast<CCastWidget>(row.object).get(), row.object.get()) << row.name;
        }

        const KYVE_GUID guid = row.object ? row.object->GetGuid() : KYVE_GUID{};
        EXPECT_EQ(reference_ptr<CCastWidget>(guid).Lock() != nullptr, row.asWidget) << row.name;
        EXPECT_EQ(reference_ptr<CCastPanel>(guid).Lock() != nullptr, row.asPanel) << row.name;
        EXPECT_EQ(reference_ptr<CCastButton>(guid).Lock() != nullptr, row.asButton) << row.name;
        EXPECT_EQ(reference_ptr<CCastLabel>(guid).Lock() != nullptr, row.asLabel) << row.name;
        EXPECT_EQ(reference_ptr<CCastPanel>(guid).LockUnchecked(), row.object) << row.name;
    }
    // The cast shares ownership with its argument.
    std::shared_ptr<CCastPanel> typed = DynamicCast<CCastPanel>(button);
    EXPECT_EQ(typed.use_count(), button.use_count());
    std::shared_ptr<CCastButton> back = DynamicCast<CCastButton>(typed);
    EXPECT_EQ(back.get(), typed.get());
}

TEST_F(ReferenceTest, NullUnresolvedAndResolved) {
    reference_ptr<CCastWidget> null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.Lock(), nullptr);

    reference_ptr<CCastWidget> unresolved(GuidOf(5));
    EXPECT_EQ(unresolved.Lock(), nullptr);
    EXPECT_FALSE(unresolved.HasCachedObject());

    const auto target = Place<CCastWidget>(GuidOf(5));
    EXPECT_EQ(unresolved.Lock(), target) << "an empty answer left the cache empty, so it asks again";
    EXPECT_TRUE(unresolved.HasCachedObject());
    // Resolved: the cache answers even once the registry has forgotten the GUID.
    UnregisterObjectGuid(GuidOf(5));
    EXPECT_EQ(unresolved.Lock(), target);

    const reference_ptr<CCastWidget> copy = unresolved;
    EXPECT_TRUE(copy.HasCachedObject());
    EXPECT_TRUE(copy == unresolved);
}

TEST_F(ReferenceTest, CacheDroppedWhenTheTargetLeavesItsHierarchy) {
    auto target = Place<CCastWidget>(GuidOf(6));
    reference_ptr<CCastWidget> reference(target);
    ASSERT_TRUE(GuidEquals(reference.GetGuid(), GuidOf(6)));
    ASSERT_EQ(reference.Lock(), target);

    // Destroyed by its hierarchy: detached and unregistered.
    target->ClearFlags(kObjectInHierarchy);
    UnregisterObjectGuid(target);
    EXPECT_EQ(reference.Lock(), nullptr);
    EXPECT_FALSE(reference.HasCachedObject());

    // Still alive and detached, but registered: the look-up's answer is the result.
    RegisterObjectGuid(target);
    EXPECT_EQ(reference.Lock(), target);

    // The scene is loaded anew: another object gets the GUID.
    target->ClearFlags(kObjectInHierarchy);
    const auto reloaded = Place<CCastWidget>(GuidOf(6));
    EXPECT_EQ(reference.Lock(), reloaded);
    target.reset();
    EXPECT_EQ(reference.Lock(), reloaded);
}

TEST_F(ReferenceTest, AssignmentAndGuidSetters) {
    const auto placed = Place<CCastLabel>(GuidOf(7, 3));
    reference_ptr<CCastWidget> reference;
    reference = placed;
    EXPECT_TRUE(GuidEquals(reference.GetGuid(), GuidOf(7, 3)));
    EXPECT_TRUE(reference.HasCachedObject());

    reference = std::shared_ptr<CCastLabel>();
    EXPECT_TRUE(reference.IsNull());
    EXPECT_FALSE(reference.HasCachedObject());

    const auto loose = ClassInfoOf<CCastLabel>()->CreateInstance(GuidOf(8), "");
    reference.AssignShared(loose);
    EXPECT_TRUE(reference.IsNull()) << "an object outside a hierarchy gives the null reference";

    reference = placed;
    reference.SetGuid(GuidOf(9, 1), 4);
    EXPECT_TRUE(GuidEquals(reference.GetGuid(), GuidOf(9, 4))) << "the word given, not the source's";
    EXPECT_FALSE(reference.HasCachedObject());
    reference.SetGuidWord(2);
    EXPECT_EQ(reference.GetGuid().trailing, 2u);

    const reference_ptr<CCastWidget> fromText(FormatGuid(GuidOf(7, 3)));
    EXPECT_TRUE(GuidEquals(fromText.GetGuid(), GuidOf(7, 0))) << "text carries no word";
    EXPECT_TRUE(GuidEquals(ParseReference("1:2:3").GetGuid(), KYVE_GUID{}));
}

TEST_F(ReferenceTest, CopiesThroughVariantsKeepTheCacheAndStreamReadsDropIt) {
    const auto placed = Place<CCastWidget>(GuidOf(10));
    reference_ptr<CRttiClass> source(placed);
    const CVariantImpl<reference_ptr<CRttiClass>> variant(&source);
    reference_ptr<CCastWidget> copy;
    ASSERT_TRUE(variant.GetAsReference(copy));
    EXPECT_TRUE(copy.HasCachedObject());

    const std::vector<std::uint8_t> bytes(20, 0x01);
    CMemoryStreamReader reader(bytes);
    EXPECT_EQ(ReadGuid(reader, copy), 20u);
    EXPECT_FALSE(copy.HasCachedObject());
    EXPECT_EQ(copy.GetGuid().trailing, 0x01010101u);
}

} // namespace
} // namespace Velto::Test
