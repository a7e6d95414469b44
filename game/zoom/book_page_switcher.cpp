/*
 * Turns a book's pages on a click and tells the hint system whether turning them is worth
 * suggesting. The switcher type decides both the direction of the flip and the range of pages
 * searched for hints. The book is held weakly, so each use locks it first, and without a book
 * there is no flip and no hint.
 */
#include "game/zoom/book_page_switcher.h"

#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/book_page.h"
#include "widgets/widgets_hint_hook.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CBookPageSwitcher, CGameObject, "CBookPageSwitcher", 0);

namespace {

constexpr std::int32_t kSwitcherCursorLayer = 3;

void SetCursorLayer(const std::string& name) {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return;
    if (const std::shared_ptr<ICursor> cursor = core->GetCursor())
        cursor->SetCursor(kSwitcherCursorLayer, name);
}

} // namespace

bool CBookPageSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CBookPageSwitcher;
    ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Switcher type", VELTO_FIELD_OFFSET(C, switcherType_))),
                    kFieldFlag40);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_))),
                    kFieldFlag40);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Custom Cursor", VELTO_FIELD_OFFSET(C, customCursor_))),
                    kFieldFlagFileName);
    return true;
}

void CBookPageSwitcher::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    // The custom cursor wins whenever one is set.
    SetCursorLayer(customCursor_.empty() ? cursor_ : customCursor_);
}

void CBookPageSwitcher::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    SetCursorLayer(std::string());
}

void CBookPageSwitcher::MouseClick(std::int32_t button, const vec2& position) {
    // Holds a strong reference so that the object outlives the click even if the handling below
    // drops its last other owner.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    CGameObject::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    const std::shared_ptr<CBook> book = book_.lock();
    if (!book)
        return;
    // Any type other than next flips backward.
    if (switcherType_ == CBook::kSwitcherNext)
        book->FlipForward();
    else
        book->FlipBackward();
}

void CBookPageSwitcher::FadeOutFinished() {
    CGameObject::FadeOutFinished();
    // Leaves the switcher visible but fully transparent once the fade has ended.
    SetAlpha(0.0f);
    SetVisible(true);
}

bool CBookPageSwitcher::IsUseHintTarget() const {
    const std::shared_ptr<CBook> book = book_.lock();
    if (!book)
        return false;
    const std::int32_t n = book->GetPageCount();
    // Something to find on the open spread comes first.
    for (std::int32_t index = 0; index < n; ++index) {
        const std::shared_ptr<CBookPage> page = book->GetPage(index);
        // A hint on an active page rules the switcher out, whichever way it turns.
        if (page && page->IsActive() && WidgetsHasHintInside(page))
            return false;
    }
    // With 10 pages and current index 4, a next switcher searches 4 to 9 and a previous one 0 to
    // 3. Any other type keeps an empty range and gives false.
    const std::int32_t c = book->GetCurrentPage();
    std::int32_t from = 0;
    std::int32_t to = 0;
    if (switcherType_ == CBook::kSwitcherNext) {
        from = c;
        to = n;
    } else if (switcherType_ == CBook::kSwitcherPrevious) {
        to = c;
    }
    // A negative current index is raised to 0 before it is used to fetch a page.
    for (std::int32_t index = std::max(from, 0); index < to; ++index) {
        const std::shared_ptr<CBookPage> page = book->GetPage(index);
        if (page && page->NeedsHint())
            return true;
    }
    return false;
}

} // namespace Velto
