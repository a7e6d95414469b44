#pragma once
// CMixColorsMGConditionObject: a goal of the colour-mixing puzzle. It demands a colour and an
// amount; pouring exactly that into it satisfies it once, empties the giver and ends a stage.
#include "minigames/colours/mix_colors_object.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CMixColorsMGConditionObject : public CMixColorsMGObject {
public:
    CMixColorsMGConditionObject();
    ~CMixColorsMGConditionObject() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    bool IsStateCompatible(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    void Receive(const std::shared_ptr<CMixColorsMGObject>& piece) override;
    // "Already Solved"; the auto-solve sets it and runs "OnCorrectInteraction".
    bool IsSolved() const override { return solved_; }
    void ApplySolution() override;

    const std::string& GetRequiredColor() const { return requiredColor_; }
    std::int32_t GetRequiredAmount() const { return requiredAmount_; }

private:
    std::string requiredColor_;
    std::int32_t requiredAmount_ = 1;
    bool solved_ = false;
};

} // namespace Velto
