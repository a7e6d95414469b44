#pragma once
// The door puzzle: a handle and four quarter panels. Each "HandleClicked" gives the handle a
// quarter turn and cross-fades the pair of opposite panels matching the handle's position;
// an activation spins the handle and plays an opening fade sequence. The project's scripts
// decide when it is finished; a skip finishes it at once.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <memory>

namespace Velto {

class CPanel;

class CDoorPuzzleMinigame : public CBaseMinigame {
public:
    static constexpr float kOpeningTurn = 9.424778f;
    static constexpr float kOpeningTurnTime = 1.5f;
    static constexpr float kQuarterTurn = 1.5707964f;
    static constexpr float kClickTime = 2.0f;

    CDoorPuzzleMinigame();
    ~CDoorPuzzleMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildBoard() override;
    void HandleClicked();

private:
    struct Parts {
        std::shared_ptr<CPanel> handle, topLeft, topRight, bottomLeft, bottomRight;
    };
    // False when any of the five does not resolve.
    bool Resolve(Parts& parts) const;

    reference_ptr<CPanel> handle_;
    reference_ptr<CPanel> topLeft_;
    reference_ptr<CPanel> topRight_;
    reference_ptr<CPanel> bottomLeft_;
    reference_ptr<CPanel> bottomRight_;
};

} // namespace Velto
