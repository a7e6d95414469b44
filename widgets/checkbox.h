#pragma once
// CCheckbox: a box drawn from five images, a background and a mark in an enabled and a
// disabled version and a highlight while hovered or pressed. A left click or a finished
// press gesture toggles it; inside a CRadioGroup it behaves as a radio button.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CRadioGroup;
class IGfxImage2D;

class CCheckbox : public CWidget {
public:
    static constexpr std::uint32_t kPlaysMechanicsSounds = 0x800;

    CCheckbox();
    ~CCheckbox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Stores the state and shows it, without events.
    void SetChecked(bool checked);
    // Nothing when already in that state, else ClickToggle.
    void SetCheckedWithEvents(bool checked);
    bool IsChecked() const { return checked_; }
    void Check();
    void Uncheck();
    // A checked box of a radio group stays checked.
    void ClickToggle();
    void UpdateImages();
    void LoadImages();
    // Stores nothing for an object that is not a radio group.
    void SetRadioGroup(const std::shared_ptr<CHierarchyObject>& group);
    std::shared_ptr<CRadioGroup> GetRadioGroup() const { return radioGroup_.lock(); }
    bool IsPointerOver() const { return over_; }
    bool IsPressedDown() const { return pressed_; }

    // In registration order of the images: background disabled, background enabled, over or
    // press, mark disabled, mark enabled.
    enum Image { kBkgDisabled, kBkgEnabled, kOverOrPress, kMarkDisabled, kMarkEnabled, kImageCount };
    const std::shared_ptr<IGfxImage2D>& GetImage(Image which) const { return images_[which]; }

    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void SimpleTouchStart(SGestureEventInfo& info) override;
    void SimpleTouchEnd(SGestureEventInfo& info) override;
    void SimpleTouchCancel(SGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseButtonDown(std::int32_t key) override;
    void MouseButtonUp(std::int32_t key) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    // The press gesture only: a check box does not ask for the tap.
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

private:
    void ApplyImage(std::shared_ptr<IGfxImage2D>& slot, const std::string& textureName);
    bool PlaysMechanicsSounds() const { return (objectFlags_ & kPlaysMechanicsSounds) != 0; }

    bool checked_ = false;
    bool over_ = false;
    bool pressed_ = false;
    std::string textures_[kImageCount];
    std::shared_ptr<IGfxImage2D> images_[kImageCount];
    std::uint32_t alphaBlendMode_ = 1;
    std::weak_ptr<CRadioGroup> radioGroup_;
};

} // namespace Velto
