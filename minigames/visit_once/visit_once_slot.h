#pragma once
// CVisitOnceMGSlot: one node of the visit-once graph. It keeps its links, whether the token
// has stood on it and whether it is closed (only ever the final slot); a visited slot shows
// an overlay picture. It fires the token events and forwards them to its board, runs the
// stuck test when the token comes to rest on it, and turns clicks into move requests.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxImage2D;
class CVisitOnceMinigame;

class CVisitOnceMGSlot : public CPanel {
public:
    CVisitOnceMGSlot();
    ~CVisitOnceMGSlot() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnEnter() override;
    void Render() override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    void SetVisited(bool visited);
    // Without the overlay or the board's checks: the board's own reset.
    void ClearVisited();
    void NotifyTokenLeft();
    void NotifyTokenPlaced();
    bool IsLinkedTo(const std::shared_ptr<CVisitOnceMGSlot>& slot) const;
    void AddLink(const std::shared_ptr<CVisitOnceMGSlot>& slot);
    void ClearLinks() { links_.clear(); }
    std::vector<reference_ptr<CVisitOnceMGSlot>> GetLinks() const { return links_; }
    std::shared_ptr<CVisitOnceMinigame> GetMinigame() const { return minigame_.lock(); }
    void SetMinigame(const std::shared_ptr<CVisitOnceMinigame>& minigame) { minigame_ = minigame; }
    void SetVisitedLook(const std::string& texture, std::uint32_t mode);

    bool IsVisited() const { return visited_; }
    bool IsInactive() const { return inactive_; }
    void SetInactive(bool inactive) { inactive_ = inactive; }
    // True when the overlay exists and shows.
    bool IsOverlayShown() const;

private:
    void ShowOverlay();

    std::shared_ptr<IGfxImage2D> overlay_;
    std::vector<reference_ptr<CVisitOnceMGSlot>> links_;
    std::weak_ptr<CVisitOnceMinigame> minigame_;
    std::string visitedTexture_;
    std::uint32_t visitedTextureMode_ = 0;
    bool visited_ = false;
    bool inactive_ = false;
};

} // namespace Velto
