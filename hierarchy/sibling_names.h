#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace Velto {

class CHierarchyObject;

// The names of one parent's children as a set, for creations that add many children to one
// parent (a board's cells): each check of a name walked every sibling, and a run of suffixes
// ("Cell_1", "Cell_2", ...) walked them again for every suffix tried. The set holds while the
// parent's tree stamp is the one it was read at; the creations it sees move it along.
class CSiblingNames {
public:
    // Below this many children a walk costs less than the set.
    static constexpr std::size_t kFewChildren = 32;

    // Reads the parent's names when the set is not current for it. False when the parent is
    // better walked: few children, or a name answered elsewhere, which may change unseen.
    bool Serve(const CHierarchyObject& parent);
    bool Contains(const std::string& name) const { return names_.contains(name); }
    // The last counter of base's suffixes known taken from `from` on (from - 1 when none).
    std::int64_t TakenThrough(const std::string& base, std::int64_t from) const;
    // base + "_" + each counter from `from` to `last` is taken.
    void NoteTaken(const std::string& base, std::int64_t from, std::int64_t last);
    // A child named `name` was added to the parent, whose stamp was stampBefore: the set
    // follows when that was the only change, else it is read again next time.
    void NoteAdded(const CHierarchyObject& parent, std::uint32_t stampBefore, const CHierarchyObject& child);
    void Forget();

private:
    struct SRun {
        std::int64_t first = 0;
        std::int64_t last = 0;
    };
    bool IsCurrentFor(const CHierarchyObject& parent) const;

    const CHierarchyObject* parent_ = nullptr;
    std::uint32_t stamp_ = 0;
    std::uint64_t epoch_ = 0;
    std::unordered_set<std::string> names_;
    std::unordered_map<std::string, SRun> runs_;
};

} // namespace Velto
