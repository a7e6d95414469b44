#pragma once
// CMMShuffleButton: turns a third of the match-many board's resting gems into one kind. In a
// hidden-object game it follows the current instance's minigame and shows exactly while that
// minigame is not frozen; elsewhere it never shows or hides itself, but still shuffles.
#include "widgets/button.h"

#include <memory>

namespace Velto {

class CBaseMinigame;
class CHOInstance;

class CMMShuffleButton : public CButton {
public:
    CMMShuffleButton();
    ~CMMShuffleButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void Update(float seconds) override;
    void OnEnter() override;
    void OnLeave() override;
    // A left or touch click shuffles the one match-many board of the button's tree.
    void MouseClick(std::int32_t button, const vec2& position) override;

    bool IsActive() const { return active_; }

private:
    bool active_ = false;
    std::shared_ptr<CHOInstance> instance_;
    std::shared_ptr<CBaseMinigame> minigame_;
};

} // namespace Velto
