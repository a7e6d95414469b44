#pragma once
// CFileSystemIterator: walks the entries of one folder, "." and ".." included,
// sorted by their ASCII case-folded names (then by bytes).
#include <cstdint>
#include <string>

namespace Velto {

struct SFileSystemEntry {
    std::string name;
    bool isFolder = false;
    // A symbolic link (to a file or a folder); walks do not descend through it.
    bool isLink = false;
    // 0 for a folder.
    std::uint32_t size = 0;
};

class CFileSystemIterator {
public:
    // With the pattern flag, every entry of the folder; without it, the folder's own entry.
    CFileSystemIterator(const std::string& folder, bool pattern);
    ~CFileSystemIterator();
    CFileSystemIterator(const CFileSystemIterator&) = delete;
    CFileSystemIterator& operator=(const CFileSystemIterator&) = delete;

    // False when the search cannot start or is over; the entry is then left as it was.
    bool Next(SFileSystemEntry& entry);

private:
    std::intptr_t handle_ = -1;
    bool started_ = false;
    std::string pattern_;
    bool usePattern_;
};

} // namespace Velto
