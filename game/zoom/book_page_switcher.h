#pragma once
// CBookPageSwitcher: the "next" (type 0) or "previous" (type 1) button of a page-flipping book.
// The book shows it only when it can act; it turns the book on a click, sets cursor layer 3
// while the pointer is over it, and tells the hint search whether a required page lies its way.
#include "game/objects/game_object.h"
#include "widgets/book.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CBookPageSwitcher : public CGameObject, public IBookPageSwitcherLink {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void SetBook(const std::weak_ptr<CBook>& book) override { book_ = book; }
    std::shared_ptr<CBook> GetBook() const { return book_.lock(); }
    std::int32_t GetSwitcherType() const { return switcherType_; }

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // Shown again at alpha 0, so that the next fade-in starts from nothing.
    void FadeOutFinished() override;
    // The hint search's question: no active page has something to find and, for "next",
    // a page from the current one on needs a hint, for "previous" one before it.
    bool IsUseHintTarget() const override;

private:
    std::int32_t switcherType_ = 0;
    std::string cursor_ = "Default";
    std::string customCursor_;
    std::weak_ptr<CBook> book_;
};

} // namespace Velto
