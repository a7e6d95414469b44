#pragma once
// CBaseProgressBar: a progress value kept in 0..1. Every accepted change runs UpdateProgress,
// and each one that leaves the value at exactly 1 runs the actions of "OnDone" (no latch).
#include "widgets/widget.h"

namespace Velto {

class CBaseProgressBar : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Stores the value unchecked, then notifies the change of "Value" even when it is equal.
    virtual void SetValue(float value);
    // Run after every accepted change of the value.
    virtual void UpdateProgress() {}

    float GetValue() const { return value_; }

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    float value_ = 0.0f;
};

} // namespace Velto
