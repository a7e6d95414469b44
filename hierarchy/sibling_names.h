#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Velto {

class CHierarchyObject;

// The names of one parent's children as a set, for creations that add many children to one
// parent (a board's cells): each check of a name walked every sibling, and a run of suffixes
// ("Cell_1", "Cell_2", ...) walked them again for every suffix tried. A set holds while the
// parent's tree stamp is the one it was read at; the creations it sees move it along.
class CSiblingNameSet {
public:
    bool Contains(const std::string& name) const { return names_.contains(name); }
    // The last counter of base's suffixes known taken from `from` on (from - 1 when none).
    std::int64_t TakenThrough(const std::string& base, std::int64_t from) const;
    // base + "_" + each counter from `from` to `last` is taken.
    void NoteTaken(const std::string& base, std::int64_t from, std::int64_t last);

private:
    friend class CSiblingNames;
    struct SRun {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    bool IsCurrentFor(const CHierarchyObject& parent) const;
    void Forget();

    const CHierarchyObject* parent_ = nullptr;
    std::uint32_t stamp_ = 0;
    std::uint64_t epoch_ = 0;
    std::uint64_t lastUse_ = 0;
    std::unordered_set<std::string> names_;
    std::unordered_map<std::string, SRun> runs_;
};

// The sets of the few parents made children of most lately: a scene's load fills a wide
// parent while it fills each child's own children in between.
class CSiblingNames {
public:
    // Below this many children a walk of the names costs less than the set.
    static constexpr std::size_t kFewChildren = 128;

    // The parent's set, read again when it is not current. Null when the parent is better
    // walked: few children, or a name answered elsewhere, which may change unseen.
    CSiblingNameSet* Serve(const CHierarchyObject& parent);
    // A child was added to the parent, whose stamp was stampBefore: the parent's set follows
    // when that was the only change, else it is read again next time.
    void NoteAdded(const CHierarchyObject& parent, std::uint32_t stampBefore, const CHierarchyObject& child);

private:
    std::array<CSiblingNameSet, 4> sets_;
    std::uint64_t uses_ = 0;
};

} // namespace Velto
