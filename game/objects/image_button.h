#pragma once
// CImageButton: a button widget drawn from images; the zoom close button and the dialog
// option button derive from it. Every widget added to it is transparent to input, so the
// button itself takes the pointer. Its looks are its child widgets "Out", "Over" and
// "Press". A touch press keeps "Press" for two frames, so a quick tap is seen.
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

    void Update(float seconds) override;
    // An editor hierarchy learns the two sound names.
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseButtonDown(std::int32_t key) override;
    void MouseButtonUp(std::int32_t key) override;
    // Button 3 (a touch click) is left to the touch hooks.
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The widget's taps and presses.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Shows the look of "Out", "Over" or "Press" alone; a missing "Over" is "Out", a missing
    // "Press" is "Over". Any other name hides every look.
    void SetState(const std::string& name);
    const std::string& GetState() const { return state_; }
    // A touch press or an item dragged over the button: "Press", "Button_Over" when the
    // button plays mechanics sounds, and "OnEnter".
    void TouchEnter();
    // Only while hovered: "Out" unless a touch press still holds "Press", and "OnLeave".
    void TouchLeave();
    bool IsHovered() const { return hovered_; }

private:
    std::shared_ptr<CWidget> FindLook(const char* name) const;
    bool PlaysSounds() const { return (objectFlags_ & kPlaysMechanicsSounds) != 0; }

    std::string state_;
    bool hovered_ = false;
    // Frames a touch press keeps the "Press" look.
    std::uint8_t pressFrames_ = 0;
};

} // namespace Velto
