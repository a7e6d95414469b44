#include "core/guid_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <tuple>
#include <vector>

namespace Velto {
namespace {

KYVE_GUID MakeKey(std::uint32_t data1, std::uint32_t trailing) {
    KYVE_GUID key{};
    key.guid.Data1 = data1;
    key.trailing = trailing;
    return key;
}

struct KeyLess {
    bool operator()(const KYVE_GUID& a, const KYVE_GUID& b) const {
        return std::tie(a.guid.Data1, a.trailing) < std::tie(b.guid.Data1, b.trailing);
    }
};

// Random inserts, replacements and erasures against an ordered map. Keys that
// differ only in the trailing word share their home slot, so long runs form and
// erasures shift them back across the array's end too.
TEST(GuidTableTest, MatchesAnOrderedMapThroughLongRuns) {
    GuidTable<int> table;
    std::map<KYVE_GUID, int, KeyLess> expected;
    std::mt19937 random(5);
    for (int step = 0; step < 20000; ++step) {
        const KYVE_GUID key = MakeKey(1 + random() % 40, random() % 8);
        if (random() % 3 == 0) {
            EXPECT_EQ(table.Erase(key), expected.erase(key) == 1);
        } else {
            table.Set(key, step);
            expected[key] = step;
        }
        ASSERT_EQ(table.size(), expected.size());
        if (step % 97 == 0) {
            for (std::uint32_t data1 = 1; data1 <= 40; ++data1) {
                for (std::uint32_t trailing = 0; trailing < 8; ++trailing) {
                    const KYVE_GUID probe = MakeKey(data1, trailing);
                    const auto found = expected.find(probe);
                    const int* value = table.Find(probe);
                    ASSERT_EQ(value != nullptr, found != expected.end());
                    if (value != nullptr) {
                        EXPECT_EQ(*value, found->second);
                    }
                }
            }
        }
    }
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.Find(MakeKey(1, 0)), nullptr);
}

TEST(GuidTableTest, TheZeroKeyIsNeverStored) {
    GuidTable<int> table;
    table.Set(KYVE_GUID{}, 1);
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.Find(KYVE_GUID{}), nullptr);
    EXPECT_FALSE(table.Erase(KYVE_GUID{}));
    table.Set(MakeKey(0, 1), 2);
    ASSERT_NE(table.Find(MakeKey(0, 1)), nullptr) << "a trailing word alone makes a key";
}

// A released value's destructor may look into the table: it finds it whole.
struct LooksIntoTable {
    GuidTable<std::shared_ptr<LooksIntoTable>>* table = nullptr;
    KYVE_GUID other{};
    bool* sawOther = nullptr;
    ~LooksIntoTable() {
        if (table != nullptr)
            *sawOther = table->Find(other) != nullptr;
    }
};

TEST(GuidTableTest, ReleasedValuesSeeAConsistentTable) {
    GuidTable<std::shared_ptr<LooksIntoTable>> table;
    bool sawOther = false;
    // Same home: erasing the first shifts the second into its slot.
    const KYVE_GUID first = MakeKey(7, 0);
    const KYVE_GUID second = MakeKey(7, 1);
    auto value = std::make_shared<LooksIntoTable>();
    value->table = &table;
    value->other = second;
    value->sawOther = &sawOther;
    table.Set(first, std::move(value));
    table.Set(second, std::make_shared<LooksIntoTable>());
    EXPECT_TRUE(table.Erase(first));
    EXPECT_TRUE(sawOther);

    sawOther = false;
    auto replaced = std::make_shared<LooksIntoTable>();
    replaced->table = &table;
    replaced->other = second;
    replaced->sawOther = &sawOther;
    table.Set(first, std::move(replaced));
    table.Set(first, nullptr);
    EXPECT_TRUE(sawOther);
    EXPECT_EQ(table.size(), 2u);
}

// An erased value goes at once, not when its entry is reused; erased entries are
// reused by later keys, and every key stays findable through growth.
TEST(GuidTableTest, ErasedValuesGoAtOnceAndTheirEntriesServeLaterKeys) {
    GuidTable<std::shared_ptr<int>> table;
    std::vector<std::weak_ptr<int>> watched;
    for (std::uint32_t data1 = 1; data1 <= 1000; ++data1) {
        auto value = std::make_shared<int>(static_cast<int>(data1));
        watched.push_back(value);
        table.Set(MakeKey(data1, 0), std::move(value));
    }
    for (std::uint32_t data1 = 1; data1 <= 1000; data1 += 2)
        ASSERT_TRUE(table.Erase(MakeKey(data1, 0)));
    for (std::uint32_t data1 = 1; data1 <= 1000; ++data1)
        EXPECT_EQ(watched[data1 - 1].expired(), data1 % 2 == 1) << data1;
    for (std::uint32_t data1 = 1001; data1 <= 3000; ++data1)
        table.Set(MakeKey(data1, 0), std::make_shared<int>(static_cast<int>(data1)));
    EXPECT_EQ(table.size(), 2500u);
    for (std::uint32_t data1 = 1; data1 <= 3000; ++data1) {
        const std::shared_ptr<int>* found = table.Find(MakeKey(data1, 0));
        if (data1 <= 1000 && data1 % 2 == 1) {
            EXPECT_EQ(found, nullptr) << data1;
        } else {
            ASSERT_NE(found, nullptr) << data1;
            EXPECT_EQ(**found, static_cast<int>(data1));
        }
    }
}

} // namespace
} // namespace Velto
