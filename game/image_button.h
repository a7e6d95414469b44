#pragma once
// CImageButton: a button widget drawn from images; the zoom close button and the dialog
// option button derive from it. Every widget added to it is transparent to input, so the
// button itself takes the pointer. Its drawing and pointer handling come with the HUD.
#include "widgets/widget.h"

#include <memory>
#include <set>

namespace Velto {

class CImageButton : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    CImageButton();
    ~CImageButton() override;

    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    // The widget's taps and presses.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Run-time state of the button's behaviour, false until it uses them.
    bool pointerInside = false;
    bool pressed = false;
};

} // namespace Velto
