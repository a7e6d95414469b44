/*
 * Registers one empty class and has several threads look it up by name and create instances of it,
 * to check that the created and live counters of its type info lose no update. Both counters are
 * read before the threads start, and the final checks compare against those starting values once
 * the threads are joined.
 */
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/rtti_system.h"
#include "reflection_test_support.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Velto::Test {

class CLoadedObject : public CRttiClass { VELTO_TEST_CLASS_BODY(); };
VELTO_RTTI_CLASS(CLoadedObject, CRttiClass, "CLoadedObject", 0);
bool CLoadedObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

namespace {

// Loader and saver threads create and free objects by class name while the
// main thread does the same.
TEST(ClassRegistryThreadsTest, CreationByNameCountsExactlyAcrossThreads) {
    ASSERT_TRUE(InitAllTypes());
    const auto info = FindClass("CLoadedObject");
    ASSERT_NE(info, nullptr);
    const std::int32_t created = info->GetCreatedCount();
    const std::int32_t live = info->GetLiveCount();
    constexpr int kThreads = 6;
    constexpr int kObjects = 500;
    std::vector<std::thread> threads;
    // One inner vector per thread, all made before the threads start, so a thread only ever pushes
    // into its own slot and needs no lock.
    std::vector<std::vector<std::shared_ptr<CRttiClass>>> kept(kThreads);
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kObjects; ++i) {
                auto object = FindClass("CLoadedObject")->CreateInstance(KYVE_GUID{}, "");
                ASSERT_NE(object, nullptr);
                ASSERT_TRUE(object->GetClassTypeInfo()->IsKindOf(FindClass("CRttiClass").get()));
                // Every other object outlives its thread.
                if (i % 2 == 0)
                    kept[t].push_back(std::move(object));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // 6 threads of 500 objects must add exactly 3000. The 250 objects with an even index in each
    // thread are still held by kept, so the live count is up by 1500 until kept is cleared.
    EXPECT_EQ(info->GetCreatedCount(), created + kThreads * kObjects);
    EXPECT_EQ(info->GetLiveCount(), live + kThreads * kObjects / 2);
    kept.clear();
    EXPECT_EQ(info->GetLiveCount(), live);
}

} // namespace
} // namespace Velto::Test
