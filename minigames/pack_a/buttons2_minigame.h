#pragma once
// The second buttons minigame: each toggle lists the toggles it flips, so any graph of buttons
// can be built. The puzzle is solved when every toggle is on.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/toggle_button.h"

#include <memory>
#include <vector>

namespace Velto {

class CButtons2Minigame;

class CButtons2Toggle : public CToggleButton {
public:
    CButtons2Toggle();
    ~CButtons2Toggle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual void SetGame(const std::shared_ptr<CButtons2Minigame>& game);
    virtual void RestoreResetState();
    virtual void StoreResetState();
    // The base toggle, then every neighbour flips silently and the minigame checks the win,
    // also when the base changed nothing.
    void ToggleOn() override;
    void ToggleOff() override;

    bool GetResetState() const { return resetState_; }

private:
    void FlipNeighbours();

    std::vector<reference_ptr<CButtons2Toggle>> neighbours_;
    reference_ptr<CButtons2Minigame> gameParent_;
    // Saved, so a reset in a restored game sets the state of the first start.
    bool resetState_ = false;
};

class CButtons2Minigame : public CBaseMinigame {
public:
    CButtons2Minigame();
    ~CButtons2Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void InitMinigame() override;
    void BuildBoard() override;
    void Finish() override;
    void Solve() override;
    void Reset() override;

    bool CheckAllOn();
    const std::vector<std::shared_ptr<CButtons2Toggle>>& GetToggles() const { return toggles_; }

private:
    std::vector<std::shared_ptr<CButtons2Toggle>> toggles_;
};

} // namespace Velto
