// Graphics objects are made on the loading threads while the main thread destroys others:
// the registry of live objects stays whole.
#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "gfx/gfx_object.h"

namespace Velto {
namespace {

class PlainObject final : public CGfxObject2D {};

TEST(GfxObjectThreads, ObjectsMadeAndDestroyedOnSeveralThreadsLeaveTheRegistryWhole) {
    const std::size_t before = CGfxObject::RegisteredObjects().size();
    auto churn = [] {
        for (int round = 0; round < 200; ++round) {
            std::vector<std::unique_ptr<PlainObject>> made;
            for (int i = 0; i < 20; ++i)
                made.push_back(std::make_unique<PlainObject>());
            for (const auto& object : made)
                EXPECT_TRUE(CGfxObject::IsRegistered(object.get()));
        }
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < 3; ++t)
        threads.emplace_back(churn);
    churn();
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(CGfxObject::RegisteredObjects().size(), before);
}

} // namespace
} // namespace Velto
