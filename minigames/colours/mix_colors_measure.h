#pragma once
// CMixColorsMGMeasure: a container holding a whole number of units of one colour, up to its
// capacity. A pouring of the same colour gives as much as fits and the giver keeps the rest;
// an endless source (no amount) fills it to the brim. One panel per unit shows the level: the
// panel of the amount fades in, tinted, and every other one fades out.
#include "minigames/colours/mix_colors_object.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CPanel;

class CMixColorsMGMeasure : public CMixColorsMGObject {
public:
    CMixColorsMGMeasure();
    ~CMixColorsMGMeasure() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void Receive(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void ShowStateChange(bool instant) override;
    void StartStateAnimation() override;
    void OnStateChangeAnimEnd() override;

    std::int32_t GetCapacity() const { return capacity_; }
    // The amount text read as a number; 0 when empty or not a number.
    std::int32_t GetUnits() const;
    const std::vector<reference_ptr<CPanel>>& GetFillPanels() const { return fillPanels_; }

private:
    std::shared_ptr<CPanel> FirstFillPanel() const;

    std::int32_t capacity_ = 0;
    std::vector<reference_ptr<CPanel>> fillPanels_;
};

} // namespace Velto
