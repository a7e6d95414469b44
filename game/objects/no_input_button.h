#pragma once
// CNoInputButton: a widget that never takes pointer input itself (it keeps "No Input" set)
// and keeps a hover flag for subclasses that poll the pointer and fire "OnMouseEnter" and
// "OnMouseLeave" themselves.
#include "widgets/widget.h"

#include <memory>

namespace Velto {

class CNoInputButton : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    CNoInputButton();
    ~CNoInputButton() override;

    // Visible and enabled, and so is every widget ancestor up to the first that is not one.
    bool IsShownAndEnabled() const;
    bool IsHovered() const { return hovered_; }

protected:
    bool hovered_ = false;
};

} // namespace Velto
