#pragma once
// COrvessiaMapButton: the HUD button that opens the map. While the pointer is over it its
// "over" image fades in and the button grows towards "Scale (over)"; when the pointer leaves
// both go back. The class name is the one stored in the projects.
#include "widgets/button.h"

#include <memory>

namespace Velto {

class COrvessiaMapButton : public CButton {
public:
    COrvessiaMapButton();
    ~COrvessiaMapButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float GetHoverProgress() const { return progress_; }

    void Update(float seconds) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void RefreshStateImages() override;

    // Seconds for the hover progress to run from 0 to 1, or back.
    float fadeTime = 0.3f;
    // The button's scale at full hover progress.
    float overScale = 1.0f;

private:
    void ApplyOverAlpha();

    float progress_ = 0.0f;
};

} // namespace Velto
