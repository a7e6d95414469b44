#pragma once
// CImageButton: a button widget drawn from images; the zoom close button and the dialog
// option button derive from it. Every widget added to it is transparent to input, so the
// button itself takes the pointer. Its looks are its child widgets "Out", "Over" and
// "Press". The light a dragged item gives it is here; its pointer handling comes with the HUD.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>

namespace Velto {

class CImageButton : public CWidget {
public:
    // "Plays mechanics sounds".
    static constexpr std::uint32_t kPlaysMechanicsSounds = 0x800;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CImageButton();
    ~CImageButton() override;

    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    // The widget's taps and presses.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;
    void OnLoaded() override;

    // Shows the look of "Out", "Over" or "Press" alone; a missing "Over" is "Out", a missing
    // "Press" is "Over". Any other name hides every look.
    void SetState(const std::string& name);
    const std::string& GetState() const { return state_; }
    // The light of an item dragged over the button: "Press", "Button_Over" when the button
    // plays mechanics sounds, and "OnEnter".
    void ShowDragHover();
    // Only while lit: "Out" unless held pressed, and "OnLeave".
    void EndHover();
    bool IsHovered() const { return pointerInside; }

    // Run-time state of the button's behaviour, false until it uses them.
    bool pointerInside = false;
    bool pressed = false;

private:
    std::shared_ptr<CWidget> FindLook(const char* name) const;

    std::string state_;
};

} // namespace Velto
