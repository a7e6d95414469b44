#pragma once
// CNoInputButton: a widget that never takes pointer input itself (it keeps "No Input" set,
// so clicks reach what lies behind it) but polls the pointer every frame and raises its own
// mouse enter, leave and move-over as the pointer crosses it.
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

    // The hover poll: one enter or leave per change, a move-over every frame while over.
    void Update(float seconds) override;

    // Visible and enabled, and so is every widget ancestor up to the first that is not one.
    virtual bool IsReachable() const;
    bool IsHovered() const { return hovered_; }

protected:
    // Whether the pointer counts as over the button; asked only while it is reachable, with
    // "No Input" cleared for the hit test. insideScreen: the pointer is in the game area.
    virtual bool IsPointerOver(const vec2& position, bool insideScreen);

    bool hovered_ = false;
};

} // namespace Velto
