#pragma once
// The battery: connectors of up to four item boxes. Each item's tag carries a charge and a
// colour; a connector adds up the charges in its boxes, shows the sum on its label, tints each
// box with its item's colour, and is on when every box it names holds an item and the sum is
// its required value. The minigame finishes once every connector of its subtree is on.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CItem;
class CItemBox;
class CLabel;
class CScenario;

class CBatteryLink : public CPanel {
public:
    static constexpr std::size_t kBoxCount = 4;

    CBatteryLink();
    ~CBatteryLink() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Runs whether the minigame is active or not: a connector follows its boxes always.
    void Update(float seconds) override;
    // Charge 0 and white without an item.
    virtual void ReadItemValue(const std::shared_ptr<CItem>& item, std::int32_t& charge, color& tint) const;
    // True when the boxes' items differ from those of the last recomputation.
    bool HasChanged() const;
    void Recompute();

    bool IsOn() const { return on_; }
    std::int32_t GetSum() const { return sum_; }
    std::int32_t GetRequiredValue() const { return requiredValue_; }

private:
    std::int32_t requiredValue_ = 0;
    std::array<reference_ptr<CItemBox>, kBoxCount> boxes_;
    reference_ptr<CLabel> label_;
    reference_ptr<CScenario> onScenario_;
    reference_ptr<CScenario> offScenario_;
    bool on_ = false;
    std::int32_t sum_ = 0;
    std::array<std::weak_ptr<CItem>, kBoxCount> cachedItems_;
};

class CBatteryMinigame : public CBaseMinigame {
public:
    CBatteryMinigame();
    ~CBatteryMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    // The connectors of the subtree, the minigame first, depth-first pre-order.
    void CollectLinks();

    const std::vector<std::shared_ptr<CBatteryLink>>& GetLinks() const { return links_; }
    bool AreLinksCollected() const { return linksCollected_; }

private:
    bool linksCollected_ = false;
    std::vector<std::shared_ptr<CBatteryLink>> links_;
};

} // namespace Velto
