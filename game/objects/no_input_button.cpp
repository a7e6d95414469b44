#include "game/objects/no_input_button.h"

#include "core/kyve_interface.h"
#include "input/input.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"

namespace Velto {

VELTO_RTTI_CLASS(CNoInputButton, CWidget, "CNoInputButton", 0);

CNoInputButton::CNoInputButton() { objectFlags_ |= kNoInput; }

CNoInputButton::~CNoInputButton() = default;

bool CNoInputButton::IsReachable() const {
    if (!IsVisibleLocal() || !IsEnabled())
        return false;
    // Asked every frame: the ancestors are read in place, without a counted copy of each. One
    // whose last owner has let go (it is being destroyed) ends the walk, as GetParent would.
    for (const CHierarchyObject* parent = GetParentObject(); parent != nullptr && !parent->IsSelfGone();
         parent = parent->GetParentObject()) {
        if (!parent->IsKindOf(ClassInfoOf<CWidget>().get()))
            break;
        const auto* widget = static_cast<const CWidget*>(parent);
        if (!widget->IsVisibleLocal() || !widget->IsEnabled())
            return false;
    }
    return true;
}

bool CNoInputButton::IsPointerOver(const vec2& position, bool insideScreen) {
    return ContainsPoint(position) && insideScreen;
}

void CNoInputButton::Update(float seconds) {
    CWidget::Update(seconds);
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    vec2 position{};
    bool insideScreen = false;
    if (input) {
        position = input->GetPointerPosition();
        if (IInputPositionsTransformer* transformer = input->GetPositionsTransformer())
            insideScreen = transformer->WasInsideActiveRect();
    }
    bool over = false;
    if (IsReachable()) {
        // The hit test refuses every point while the flag is set.
        objectFlags_ &= ~kNoInput;
        over = IsPointerOver(position, insideScreen);
    }
    // Set again every frame, without a notification, also when something cleared it while the
    // button was out of reach: the button never takes input.
    objectFlags_ |= kNoInput;
    if (over == hovered_) {
        if (over)
            MouseMoveOver(position);
        return;
    }
    hovered_ = over;
    if (over)
        MouseEnter(nullptr, position);
    else
        MouseLeave(nullptr);
}

} // namespace Velto
