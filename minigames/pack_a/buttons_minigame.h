#pragma once
// The buttons minigame, a lights-out board: its toggle buttons are sorted into a grid by
// position, and pressing one flips it and the buttons left, right, above and below it. The
// puzzle is solved when every button is on.
#include "minigames/framework/base_minigame.h"
#include "minigames/pack_a/grid_helpers.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CToggleButton;
struct SEventCallInfo;

class CButtonsMinigame : public CBaseMinigame {
public:
    // Positions closer than this share a row or a column.
    static constexpr float kGridTolerance = 10.0f;

    CButtonsMinigame();
    ~CButtonsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void BuildBoard() override;
    void Finish() override;
    void Solve() override;
    void Reset() override;

    void BuildGrid();
    // The sender is the button that switched itself.
    void ButtonToggled(const SEventCallInfo& info);
    void FlipNeighbours(const std::shared_ptr<CToggleButton>& button);
    bool AreAllButtonsOn() const;

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    const ObjectGrid& GetGrid() const { return grid_; }
    const std::vector<std::uint32_t>& GetResetState() const { return resetState_; }
    // Every non-empty cell, rows top to bottom, each left to right.
    std::vector<std::shared_ptr<CToggleButton>> GetButtons() const;

private:
    void ConnectButtons(bool recordStates);

    std::vector<std::uint32_t> resetState_;
    ObjectGrid grid_;
};

} // namespace Velto
