#pragma once
// CMinigameDescriptionLabel: a label that fits itself between two markers once its tree is
// loaded: its width becomes the horizontal distance between "Resize Hook A" and "Resize Hook
// B", and its left edge goes to hook A. Moving a hook later changes nothing.
#include "reflection/reference_ptr.h"
#include "widgets/label.h"

namespace Velto {

class CMinigameDescriptionLabel : public CLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The inherited load steps, then the fit.
    void OnLoaded() override;
    // Nothing without both hooks or without a 2D parent; a width that fits already keeps the
    // stored position.
    void FitBetweenHooks();

    reference_ptr<CHierarchyObject2D> resizeHookA;
    reference_ptr<CHierarchyObject2D> resizeHookB;
};

} // namespace Velto
