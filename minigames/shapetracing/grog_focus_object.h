#pragma once
// CGrogFocusObject: a part of a traced symbol, either a path area (a mask) or a numbered
// checkpoint. It knows nothing of the puzzle: the pointer fires its enter and leave triggers
// and the puzzle, connected to them while the symbol is shown, decides what they mean.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CGrogFocusObject : public CPanel {
public:
    static constexpr std::int32_t kTypeMask = 0;
    static constexpr std::int32_t kTypeSymbolPiece = 1;
    static constexpr const char* kEnterTrigger = "OnFocusEnter";
    static constexpr const char* kLeaveTrigger = "OnFocusLeave";

    CGrogFocusObject();
    ~CGrogFocusObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;

    virtual void FireFocusEnter();
    virtual void FireFocusLeave();
    // Fires only on a change of the inside flag.
    virtual void SetFocused(bool inside);

    std::int32_t GetOrderNumber() const { return orderNumber_; }
    void SetOrderNumber(std::int32_t number) { orderNumber_ = number; }
    std::int32_t GetType() const { return type_; }
    void SetType(std::int32_t type) { type_ = type; }
    bool IsLit() const { return active_; }
    void SetLit(bool lit) { active_ = lit; }

private:
    std::int32_t orderNumber_ = -1;
    bool active_ = false;
    std::int32_t type_ = kTypeMask;
    bool inside_ = false;
};

} // namespace Velto
