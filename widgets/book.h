#pragma once
// CBook: a panel whose pages are panels of the scene, listed in "Pages". Page 0 is the outside
// of the front cover, page n - 1 that of the back cover, pages 2k and 2k + 1 the faces of one
// leaf; even pages lie on the right, odd ones on the left. The current page number c names a
// spread (left c - 1 or c, right c or c + 1): 0 is the book closed on its front cover and
// n - 1 closed on its back cover. It turns leaves on clicks, switchers and drags, keeps its
// "next" and "previous" switchers shown only when they can act, and can slide between three
// positions as its covers turn.
#include "reflection/reference_ptr.h"
#include "reflection/rtti_cast.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CBook;
class CBookPage;
class CBookPageSwitcher;

// The game's page switcher class; references to it are typed by its registered name (the
// class lives above the widgets), falling back to CWidget while it is not registered.
template <>
void ReferenceTypeOf<CBookPageSwitcher>(std::shared_ptr<CClassTypeInfo>& outClass, TypeRef& ref);

// What a switcher takes from its book; the book reaches switchers otherwise only as widgets.
class IBookPageSwitcherLink {
public:
    virtual ~IBookPageSwitcherLink() = default;
    virtual void SetBook(const std::weak_ptr<CBook>& book) = 0;
};

class CBook : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Switcher types.
    static constexpr std::int32_t kSwitcherNext = 0;
    static constexpr std::int32_t kSwitcherPrevious = 1;
    // Below this "Page flip time" is raised at load.
    static constexpr float kMinimumFlipTime = 0.1f;

    // A click on a right page or a "next" switcher; repeated quickly it turns further leaves.
    void FlipForward();
    // A click on a left page or a "previous" switcher.
    void FlipBackward();
    bool CanFlipForward() const;
    bool CanFlipBackward() const;
    bool CanDragPage(std::int32_t index) const;
    // A drag starts: the spread's pages leave it unless a turn already hid them.
    void PrepareDragFlip(std::int32_t index);
    void SetFlipProgress(std::int32_t index, float progress, bool forward);
    // A released drag: the leaf of the page turns on from x (keep) or, short of half way,
    // falls back.
    void BeginFlip(std::int32_t index, float x, bool forward, bool keep);
    // Called by the face that ends a turn; done is set by the face arriving on its side.
    void OnPageFlipped(std::int32_t index, bool done);
    void UpdateSwitchers(bool canBack, bool canForward, bool immediate);
    void UpdatePageVisibility();
    void PlaceAtCustomPosition();

    // -1 when the spread has none.
    std::int32_t GetLeftPageIndex() const;
    std::int32_t GetRightPageIndex() const;
    static std::int32_t GetPartnerPageIndex(std::int32_t index) { return index % 2 == 0 ? index + 1 : index - 1; }

    std::int32_t GetCurrentPage() const { return currentPage_; }
    std::int32_t GetPageCount() const { return static_cast<std::int32_t>(pages_.size()); }
    // Empty for an index outside the list or an unresolved entry.
    std::shared_ptr<CBookPage> GetPage(std::int32_t index) const;
    float GetFlipTime() const { return flipTime_; }
    bool IsMoving() const { return moving_; }
    // Whether a page of the list turns (in either direction, or in the one given) or is dragged.
    bool IsAnyPageFlipping() const;
    bool IsAnyPageDragging() const;
    // The switchers of the list that resolve.
    std::vector<std::shared_ptr<CWidget>> GetSwitchers() const;

    bool IsAnimating() const override;
    using CPanel::IsAnimating;
    void StopAnimations() override;
    void Update(float seconds) override;
    // In the editor, with custom positions, a cross at each: red front, green open, blue back.
    void Render() override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    enum class EFlipFilter { Any, Forward, Backward };
    bool IsPageFlipping(EFlipFilter filter, std::int32_t exceptA, std::int32_t exceptB) const;
    bool IsPageFlippingOutside(std::int32_t exceptA, std::int32_t exceptB) const;
    void StartMove(const vec2& from, const vec2& to, float elapsed);
    void AdvanceMove(float seconds);
    void SetPositionBetween(const vec2& from, const vec2& to, float t);
    void RunHideActionsOf(std::int32_t index);
    void PlayFlipSound();
    void RefreshState();
    bool IsEditorHierarchy() const;

    std::vector<reference_ptr<CBookPage>> pages_;
    std::vector<reference_ptr<CBookPageSwitcher>> switchers_;
    float flipTime_ = 1.0f;
    std::int32_t currentPage_ = 0;
    bool allowClosingFront_ = true;
    bool allowClosingBack_ = true;
    bool useCustomPositions_ = false;
    vec2 onFrontCover_{};
    vec2 onNormalPage_{};
    vec2 onBackCover_{};
    std::string flipSound_;

    bool moving_ = false;
    float moveElapsed_ = 0.0f;
    vec2 moveFrom_{};
    vec2 moveTo_{};
};

} // namespace Velto
