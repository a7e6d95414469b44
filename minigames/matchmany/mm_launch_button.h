#pragma once
// CMMLaunchButton: the hidden-object scene's button that opens and closes the minigame of the
// current hidden-object instance. It shows only while the instance has a minigame to offer; a
// left click switches that minigame and runs "OnMinigameActivated" or "OnMinigameDeactivated".
#include "widgets/button.h"

namespace Velto {

class CMMLaunchButton : public CButton {
public:
    CMMLaunchButton();
    ~CMMLaunchButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

private:
    // Opening a minigame closes the zoom scene in front of it.
    void Activated();
};

} // namespace Velto
