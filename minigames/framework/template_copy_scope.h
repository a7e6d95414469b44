#pragma once
// CTemplateCopyScope: a board's copy of one of its templates in progress on this thread, and
// MayCopyTemplate, the check before such a copy. A damaged scene's template may hold the board
// that copies it, so that each copy holds the copies before it; or it holds another board,
// whose copy prepares itself as it loads or enters and copies templates again, without end.
// Neither template is copied: a board inside a template's copy takes no copies of its own.
#include "hierarchy/hierarchy_object.h"

namespace Velto {

class CTemplateCopyScope {
public:
    CTemplateCopyScope() { ++Depth(); }
    ~CTemplateCopyScope() { --Depth(); }
    CTemplateCopyScope(const CTemplateCopyScope&) = delete;
    CTemplateCopyScope& operator=(const CTemplateCopyScope&) = delete;

    static bool Active() { return Depth() > 0; }

private:
    static int& Depth() {
        static thread_local int depth = 0;
        return depth;
    }
};

// Whether the template may be copied under the target now.
inline bool MayCopyTemplate(const CHierarchyObject& source, const CHierarchyObject& target) {
    if (CTemplateCopyScope::Active())
        return false;
    return &target != &source && !target.IsDescendantOf(&source);
}

} // namespace Velto
