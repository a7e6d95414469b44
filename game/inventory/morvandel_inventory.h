#pragma once
// CMorvandelInventory: the game's inventory bar. Besides everything of CInventory it watches
// the evidence board: when a deduction can be drawn where none could, it chimes, starts its
// particle and plays its scenario on the bar (the scenario waits while a close-up is open);
// a second deduction that becomes drawable while one still waits changes nothing, and the
// particle stops once none is left. While the pointer is over the board's button it says so
// in the HUD's cursor text.
#include "game/inventory/inventory.h"

#include <memory>
#include <string>

namespace Velto {

class CScenario;

class CMorvandelInventory : public CInventory {
public:
    static constexpr const char* kNewDeductionSound = "Hint_New_Evidence_Available";

    CMorvandelInventory();
    ~CMorvandelInventory() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Scripts "OnMosaicButtonEnter" and "OnMosaicButtonLeave", connected to the hover events
    // of the board's button; both do nothing without a "New Deduction Context" or a HUD.
    virtual void OnMosaicButtonEnter();
    virtual void OnMosaicButtonLeave();

    void Update(float seconds) override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    const std::string& GetNewDeductionContext() const { return newDeductionContext_; }
    bool IsDeductionHintDisplayed() const { return deductionHintDisplayed_; }
    // The availability the particle follows now; false again after every load.
    bool IsDeductionShown() const { return deductionShown_; }
    bool IsScenarioPending() const { return scenarioPending_; }

private:
    // Held while a close-up is open; played once none is.
    void PlayNewDeductionScenario();

    std::string newDeductionContext_;
    reference_ptr<CHierarchyObject> newDeductionParticle_;
    reference_ptr<CScenario> newDeductionScenario_;
    bool deductionHintDisplayed_ = false;
    bool deductionShown_ = false;
    bool scenarioPending_ = false;
};

} // namespace Velto
