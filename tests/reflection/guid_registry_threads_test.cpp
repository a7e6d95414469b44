/*
 * Runs three writing threads against one reading thread on the GUID registry, then compares the
 * final table with what the writers' steps add up to. The objects are created beforehand and owned
 * by the test throughout, so a null look-up means that the GUID is not registered at that moment,
 * not that its object died.
 */
#include "reflection/guid_registry.h"

#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Velto::Test {

class CThreadedThing : public CRttiClass {
    VELTO_TEST_CLASS_BODY();
};
VELTO_RTTI_CLASS(CThreadedThing, CRttiClass, "CThreadedThing", 0);
bool CThreadedThing::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

// Loader and index go into separate fields, so keys never clash. Reserved keys use loader numbers
// 3 to 5, apart from the objects' 0 to 2.
KYVE_GUID GuidOf(std::uint32_t loader, std::uint32_t index) {
    KYVE_GUID guid{};
    guid.guid = {index + 1, static_cast<std::uint16_t>(loader), 7, {1, 2, 3, 4, 5, 6, 7, 8}};
    return guid;
}

// Loader threads register trees of objects while the main thread resolves
// and prefetches their GUIDs, as background loads and creations do.
TEST(GuidRegistryThreadsTest, ConcurrentRegisterAndLookUp) {
    ClearGuidRegistry();
    constexpr std::uint32_t kLoaders = 3;
    constexpr std::uint32_t kObjects = 2000;
    std::vector<std::vector<std::shared_ptr<CRttiClass>>> made(kLoaders);
    for (std::uint32_t loader = 0; loader < kLoaders; ++loader) {
        for (std::uint32_t i = 0; i < kObjects; ++i)
            made[loader].push_back(ClassInfoOf<CThreadedThing>()->CreateInstance(GuidOf(loader, i), ""));
    }
    std::atomic<std::uint32_t> finished{0};
    std::vector<std::thread> loaders;
    for (std::uint32_t loader = 0; loader < kLoaders; ++loader) {
        loaders.emplace_back([&, loader] {
            for (std::uint32_t i = 0; i < kObjects; ++i) {
                RegisterObjectGuid(made[loader][i]);
                // At i = 3 this removes object 2, which the same thread registered one step
                // earlier.
                if (i % 4 == 3)
                    UnregisterObjectGuid(made[loader][i - 1]);
                if (i % 8 == 7)
                    ReserveGuid(GuidOf(loader + kLoaders, i));
            }
            // Counted after the last write, so the reading loop runs until all loaders are done.
            finished.fetch_add(1);
        });
    }
    std::size_t wrong = 0;
    while (finished.load() < kLoaders) {
        for (std::uint32_t loader = 0; loader < kLoaders; ++loader) {
            for (std::uint32_t i = 0; i < kObjects; i += 97) {
                const std::shared_ptr<CRttiClass> object = FindObjectByGuid(GuidOf(loader, i));
                // Null is a valid answer here, as the object may be unregistered; just a different
                // object is wrong.
                if (object && object != made[loader][i])
                    ++wrong;
                IsGuidRegistered(GuidOf(loader + kLoaders, i));
                // Takes no lock, so it must read only what the writers publish for it.
                PrefetchObjectGuid(GuidOf(loader, i + 1));
            }
        }
    }
    for (auto& thread : loaders)
        thread.join();
    EXPECT_EQ(wrong, 0u);
    // Every loader unregistered one object in four and reserved one GUID in eight.
    EXPECT_EQ(GetGuidRegistrySize(), kLoaders * (kObjects - kObjects / 4) + kLoaders * (kObjects / 8));
    for (std::uint32_t loader = 0; loader < kLoaders; ++loader) {
        EXPECT_EQ(FindObjectByGuid(GuidOf(loader, 3)), made[loader][3]);
        EXPECT_FALSE(IsGuidRegistered(GuidOf(loader, 2)));
    }
    ClearGuidRegistry();
}

} // namespace
} // namespace Velto::Test
