/*
 * Checks how function signatures are hashed and compared, both as equals and as a leading part of
 * one another. The records are built from bare type ids, so the tests need no registered types.
 */
#include "reflection/function_type.h"

#include <gtest/gtest.h>

namespace Velto {
namespace {

// Builds a record with plain ids and no qualifiers. The list must fit the record's fixed argument
// array, as the loop does not check it.
FunctionSignatureRecord Record(std::uint32_t resultId, std::initializer_list<std::uint32_t> argumentIds) {
    FunctionSignatureRecord record;
    record.result = {0, resultId};
    for (std::uint32_t id : argumentIds)
        record.arguments[record.argumentCount++] = {0, id};
    // Hashing comes last because the hash covers the result and the arguments; a later change
    // needs a new call.
    HashSignature(record);
    return record;
}

TEST(FunctionTypeTest, EqualityNeedsTheSameCountEvenWhenHashesCollide) {
    FunctionSignatureRecord none = Record(1, {});
    FunctionSignatureRecord one = Record(1, {7});
    // A forced 32-bit collision: only the count tells them apart.
    one.hash = none.hash;
    const CFunctionTypeImpl noneType(none), oneType(one);
    EXPECT_FALSE(noneType.Equals(&oneType));
    EXPECT_FALSE(oneType.Equals(&noneType));
    EXPECT_FALSE(SameSignature(none, one));
    EXPECT_TRUE(noneType.Equals(&noneType));
    EXPECT_FALSE(noneType.Equals(nullptr));
}

// The result must match too: 1(2,3,4) starts with 1(2) but not with 9(2).
TEST(FunctionTypeTest, StartsWithTakesALeadingPartOfTheArguments) {
    const CFunctionTypeImpl full(Record(1, {2, 3, 4}));
    struct Case {
        const char* label;
        FunctionSignatureRecord other;
        bool startsWith;
    };
    const Case cases[] = {
        {"no arguments", Record(1, {}), true},
        {"first", Record(1, {2}), true},
        {"first two", Record(1, {2, 3}), true},
        {"all", Record(1, {2, 3, 4}), true},
        {"longer", Record(1, {2, 3, 4, 5}), false},
        {"other first", Record(1, {3}), false},
        {"other result", Record(9, {2}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const CFunctionTypeImpl other(c.other);
        EXPECT_EQ(full.StartsWith(&other), c.startsWith);
    }
    EXPECT_FALSE(full.StartsWith(nullptr));
}

TEST(FunctionTypeTest, HashCoversTheRecordAndIgnoresItsOwnWord) {
    FunctionSignatureRecord a = Record(1, {2});
    FunctionSignatureRecord b = Record(1, {2});
    EXPECT_EQ(a.hash, b.hash);
    // A stale value is planted to show that rehashing does not feed the old hash into the new one.
    b.hash = 12345;
    HashSignature(b);
    EXPECT_EQ(a.hash, b.hash);
    EXPECT_NE(Record(1, {2}).hash, Record(1, {3}).hash);
    EXPECT_NE(Record(1, {2}).hash, Record(1, {2, 0}).hash);
}

} // namespace
} // namespace Velto
