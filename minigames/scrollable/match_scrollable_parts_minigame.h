#pragma once
// CMatchScrollablePartsMinigame: vertical picture strips (CScrollablePart) that wrap around
// and are scrolled by drags; "Game description" gears some strips to others by an integer
// factor, one level deep. Once a drag ends with every strip within the tolerance of its
// correct offset, every strip glides the rest of the way and the last arrival finishes.
#include "minigames/framework/base_minigame.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CScrollablePart;

class CMatchScrollablePartsMinigame : public CBaseMinigame {
public:
    struct SScrollConnection {
        std::weak_ptr<CScrollablePart> first;
        std::weak_ptr<CScrollablePart> second;
        std::int32_t factor = 0;
    };

    CMatchScrollablePartsMinigame();
    ~CMatchScrollablePartsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The start hook: collects the strips, reads the connections and randomises once.
    void InitMinigame() override;
    void Update(float seconds) override;
    void Destroy() override;
    void Solve() override;

    void PropagateScroll(const std::shared_ptr<CScrollablePart>& strip, float amount);
    void SnapWhenClose();
    void CheckWin();
    void SetScrolledThisFrame() { scrolledThisFrame_ = true; }

    std::vector<std::shared_ptr<CScrollablePart>> GetParts() const;
    const std::vector<SScrollConnection>& GetConnections() const { return connections_; }
    bool IsLoadedFromSave() const { return loadedFromSave_; }

private:
    std::string description_;
    std::uint32_t tolerance_ = 10;
    float soundInterval_ = 1.0f;
    std::string scrollSound_;
    bool randomizeStart_ = false;
    bool loadedFromSave_ = false;

    std::vector<std::weak_ptr<CScrollablePart>> parts_;
    std::vector<SScrollConnection> connections_;
    bool scrolledThisFrame_ = false;
    float scrollTime_ = 0.0f;
};

} // namespace Velto
