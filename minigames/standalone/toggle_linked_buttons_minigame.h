#pragma once
// CToggleLinkedButtonsMinigame: a parity puzzle of two-state buttons laid out in the scene.
// Pressing a CLinkedToggleButton flips it and every button of its "Connected buttons" (a link
// may run one way only); the board is solved when every button below the minigame is toggled.
#include "minigames/framework/base_minigame.h"
#include "widgets/button.h"

#include <memory>
#include <vector>

namespace Velto {

class CToggleLinkedButtonsMinigame;

class CLinkedToggleButton : public CButton {
public:
    static constexpr const char* kToggledName = "Toggled";

    CLinkedToggleButton();
    ~CLinkedToggleButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void MouseButtonDown(std::int32_t key) override;
    // The down picture while toggled, the up picture otherwise; never the over picture.
    void RefreshStateImages() override;

    // Flips this button and its connected ones, then lets the minigame check the board;
    // nothing unless the owning minigame is interactive.
    void Toggle();
    // The nearest ancestor minigame; looked up again while there is none.
    std::shared_ptr<CToggleLinkedButtonsMinigame> GetMinigame();

    bool IsToggled() const { return toggled_; }
    // Without a look change; RefreshStateImages shows it.
    void SetToggled(bool toggled) { toggled_ = toggled; }
    void Flip() { toggled_ = !toggled_; }
    std::vector<reference_ptr<CLinkedToggleButton>>& ConnectedButtons() { return connected_; }

private:
    bool toggled_ = false;
    std::vector<reference_ptr<CLinkedToggleButton>> connected_;
    std::weak_ptr<CToggleLinkedButtonsMinigame> minigame_;
};

class CToggleLinkedButtonsMinigame : public CBaseMinigame {
public:
    CToggleLinkedButtonsMinigame();
    ~CToggleLinkedButtonsMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Gathers the buttons below, parents before children.
    void InitMinigame() override;
    void Solve() override;
    void Destroy() override;

    // Finishes when every gathered button still there is toggled.
    void CheckAllToggled();
    std::vector<std::shared_ptr<CLinkedToggleButton>> GetButtons() const;

private:
    std::vector<std::weak_ptr<CLinkedToggleButton>> buttons_;
};

} // namespace Velto
