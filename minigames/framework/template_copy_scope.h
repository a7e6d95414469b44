#pragma once
// CTemplateCopyScope: a board's copy of one of its templates in progress on this thread. A
// damaged scene's template may hold a board, whose copy prepares itself as it loads or enters
// and copies templates again, without end: a board inside a template's copy takes no copies
// of its own (Active() tells it so).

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

} // namespace Velto
