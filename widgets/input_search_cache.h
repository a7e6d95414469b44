#pragma once
// The copies a widget's input-target searches read of the plain widgets below it: for each
// child list the search has walked, one packed entry a child, in list order. They hold while
// the hit-data stamp stays where it was when they were made (reflection/hit_data_stamp.h).
#include "core/math_types.h"

#include <cstdint>
#include <vector>

namespace Velto {

class CHierarchyObject;

struct SInputSearchEntry {
    // Bits of the word, below the count of the child's own children.
    static constexpr std::uint32_t kPlain = 0x1;
    // The search's own visibility walk applies: the local flag, then what the list inherits.
    static constexpr std::uint32_t kPlainVisibility = 0x2;
    static constexpr std::uint32_t kVisibleLocal = 0x4;
    static constexpr std::uint32_t kEnabled = 0x8;
    // "No Input" outside the editor: the hit test answers true untested.
    static constexpr std::uint32_t kTakesEveryPoint = 0x10;
    // The inverse terms were copied (at the first test, when the search would read them).
    static constexpr std::uint32_t kInverseRead = 0x20;
    // The children's entries are made, from first on.
    static constexpr std::uint32_t kListed = 0x40;
    // The z terms of the inverse are finite numbers.
    static constexpr std::uint32_t kFiniteZ = 0x80;
    // The rest is read (at the first visit of the child).
    static constexpr std::uint32_t kFilled = 0x100;
    static constexpr std::uint32_t kCountShift = 9;
    static constexpr std::uint32_t kMaxCount = 0x7fffff;

    // WorldToLocal's terms for x and y.
    float x[4];
    float y[4];
    float width;
    float height;
    // The active-area offset the hit test applies (none in the editor).
    vec2 offset;
    CHierarchyObject* object;
    std::uint32_t first;
    std::uint32_t word;

    std::uint32_t Count() const { return word >> kCountShift; }
};
static_assert(sizeof(SInputSearchEntry) == 64, "one cache line an entry");

class CInputSearchCache {
public:
    std::vector<SInputSearchEntry> entries;
    // The hit-data stamp the entries were made at; 0 for none.
    std::uint64_t stamp = 0;
    // The stamp at the last search that did without the entries.
    std::uint64_t seen = 0;
    // The owner's own children come first.
    std::uint32_t ownCount = 0;
    // Searches over the entries running now: while there are, none is dropped.
    std::uint32_t walks = 0;
};

} // namespace Velto
