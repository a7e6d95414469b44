/*
 * Lets eight threads ask for the same forty signatures at once and checks that all of them get the
 * same shared object for each, also when asked again after the threads have ended.
 */
#include "reflection/function_type.h"
#include "reflection/rtti_system.h"
#include "reflection/type_info.h"
#include "reflection/type_ref.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace Velto {
namespace {

TEST(FunctionTypeThreadsTest, ConcurrentRequestsShareOneSignature) {
    constexpr int kThreads = 8;
    constexpr int kSignatures = 40;
    const PlainType kinds[] = {PlainType::Int32, PlainType::Float, PlainType::String, PlainType::Bool};
    // Builds the arguments from the number alone, so equal numbers ask for equal signatures. For
    // 23 the first argument is kinds[2], String, with qualifiers 2.
    auto request = [&](int signature) {
        std::vector<TypeRef> arguments;
        for (int i = 0; i <= signature % kMaxFunctionArguments; ++i) {
            TypeRef ref;
            ref.type = GetPlainType(kinds[(signature / 10 + i) % 4]);
            ref.qualifiers = static_cast<std::uint32_t>(signature / 10);
            arguments.push_back(ref);
        }
        TypeRef result;
        result.type = GetPlainType(PlainType::Void);
        return GetFunctionType(result, arguments.data(), static_cast<int>(arguments.size()));
    };

    std::vector<std::vector<std::shared_ptr<CFunctionType>>> seen(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 20; ++round) {
                for (int s = 0; s < kSignatures; ++s) {
                    // Each thread walks the signatures from another start.
                    const int signature = (s + t * 5) % kSignatures;
                    auto type = request(signature);
                    // Each thread fills its own inner vector, and the outer one never grows, so no
                    // lock is needed. Later rounds just add load.
                    if (round == 0)
                        seen[t].push_back(type);
                }
            }
        });
    }
    for (auto& thread : threads)
        thread.join();

    for (int s = 0; s < kSignatures; ++s) {
        const auto expected = request(s);
        ASSERT_NE(expected, nullptr);
        for (int t = 0; t < kThreads; ++t) {
            // Undoes the shifted start: thread 3 meets signature 4 at position (4 - 15 + 40) % 40
            // = 29, as (29 + 15) % 40 is 4.
            const int position = (s - t * 5 % kSignatures + kSignatures) % kSignatures;
            EXPECT_EQ(seen[t][position], expected) << "thread " << t << " signature " << s;
        }
    }
}

} // namespace
} // namespace Velto
