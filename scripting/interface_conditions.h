#pragma once
// Conditions on the state of a widget or a tutorial step: a tutorial showing or finished,
// a toggle button toggled, a check box checked, a slider at a state. Unlike the object
// conditions they answer a plain false when their reference gives nothing, so that
// "Reverse" then holds.
#include "reflection/reference_ptr.h"
#include "scripting/condition.h"

#include <cstdint>

namespace Velto {

class CCheckbox;
class CSlider;
class CToggleButton;

class CIsTutorialActiveCondition : public CCondition {
public:
    static constexpr const char* kTutorialName = "Tutorial";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // The step is visible, finished or not.
    bool Check() override;

    reference_ptr<CHierarchyObject> tutorial;
};

class CIsTutorialFinishedCondition : public CCondition {
public:
    static constexpr const char* kTutorialName = "Tutorial";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CHierarchyObject> tutorial;
};

class CIsToggledCondition : public CCondition {
public:
    static constexpr const char* kToggleButtonName = "Toggle button";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CToggleButton> toggleButton;
};

class CIsCheckboxCheckedCondition : public CCondition {
public:
    static constexpr const char* kCheckboxName = "Checkbox";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    reference_ptr<CCheckbox> checkbox;
};

// The slider's "Current state" equals "Slider value".
class CSliderPositionCondition : public CCondition {
public:
    static constexpr const char* kSliderName = "Slider";
    static constexpr const char* kSliderValueName = "Slider value";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    bool Check() override;

    std::int32_t sliderValue = 0;
    reference_ptr<CSlider> slider;
};

} // namespace Velto
