#pragma once
// CToggleButton: a button that stays pressed ("Toggled") between presses. It changes state
// when the left button goes down, not on the click; inside a CRadioGroup the group decides.
#include "widgets/button.h"

#include <memory>

namespace Velto {

class CRadioGroup;

class CToggleButton : public CButton {
public:
    CToggleButton();
    ~CToggleButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Stores nothing for an object that is not a radio group.
    virtual void SetRadioGroup(const std::shared_ptr<CHierarchyObject>& group);
    // With "OnButtonToggled", "OnCheckboxToggled" and the "OnPressedIn"/"OnPressedOut"
    // actions; nothing when already in that state.
    virtual void ToggleOn();
    virtual void ToggleOff();
    virtual bool IsToggled() const;
    virtual void SetToggled(bool toggled);
    virtual void Toggle();
    // The silent forms change the look and the state without any event, whatever the state.
    virtual void SetToggledSilently(bool toggled);
    virtual void ToggleSilently();
    virtual void SetOnSilently();
    virtual void SetOffSilently();

    void RefreshStateImages() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void MouseButtonDown(std::int32_t key) override;

    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return radioGroup_.lock(); }

private:
    // The group's selection, or a free toggle.
    void ToggleByUser();

    bool toggled_ = false;
    std::weak_ptr<CRadioGroup> radioGroup_;
};

} // namespace Velto
