/*
 * Lists folder entries through the C run time's find calls, one entry for each successful Next.
 * The constructor only prepares the search text; the first Next opens the search, later ones
 * advance it, and the destructor closes the handle.
 */
#include "io/file_system_iterator.h"

#include <algorithm>

#include "io/file_path.h"
#include "platform/win32/win32_crt_files.h"

namespace Velto {

CFileSystemIterator::CFileSystemIterator(const std::string& folder, bool pattern)
    : pattern_(folder), usePattern_(pattern) {
    std::replace(pattern_.begin(), pattern_.end(), '/', '\\');
    if (usePattern_)
        pattern_ += "/*.*";
}

CFileSystemIterator::~CFileSystemIterator() {
    if (handle_ != -1)
        _findclose(handle_);
    handle_ = -1;
}

bool CFileSystemIterator::Next(SFileSystemEntry& entry) {
    _wfinddata64i32_t data;
    // Opening the search already delivers an entry, so the first call hands that one out instead
    // of advancing past it.
    if (!started_) {
        started_ = true;
        handle_ = _wfindfirst64i32(ResolveFilePath(pattern_).c_str(), &data);
        if (handle_ == -1)
            return false;
    } else if (_wfindnext64i32(handle_, &data) != 0) {
        return false;
    }
    entry.name = data.name;
    entry.isFolder = (data.attrib & _A_SUBDIR) != 0;
    entry.isLink = (data.attrib & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    entry.size = entry.isFolder ? 0 : data.size;
    return true;
}

} // namespace Velto
