#pragma once
// CInventorySlideArea: an invisible strip over the place where the closed bar waits. It takes
// no pointer input; it polls the pointer every frame and fires "OnMouseEnter" and
// "OnMouseLeave" as the pointer crosses it, so the project can open the bar on hover. With
// touch input it also listens for gestures: a tap on it or an upward flick starting on it
// opens the bar for its auto-hide delay, a downward flick closes it.
#include "game/objects/no_input_button.h"

#include <memory>

namespace Velto {

class CInventorySlideArea : public CNoInputButton {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CInventorySlideArea();
    ~CInventorySlideArea() override;

    // The hover poll's enter and leave also run the event groups of those names.
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // Listens for taps and flicks, only with touch input.
    void OnEnter() override;
    void OnLeave() override;
    void Destroy() override;
    void OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) override;
    void OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) override;

    // Everything from the strip's top edge down counts as over it, also below the window.
    bool useDirtyHack = true;

protected:
    bool IsPointerOver(const vec2& position, bool insideScreen) override;
};

} // namespace Velto
