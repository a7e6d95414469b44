#pragma once
// CLocationGroupResolvedIndicator: a panel telling whether the group of locations its scene
// belongs to still holds something to do. Each child is a group; the CHierarchyPointer
// children of a group name its scenes. Once a second it asks the hint service about the
// scenes of its own group and, when the answer changes, runs "OnActionsFound" or
// "OnNoActionsFound". The saved "indicate" is true while the group is resolved.
#include "widgets/panel.h"

#include <memory>
#include <vector>

namespace Velto {

class CLocationGroupResolvedIndicator : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CLocationGroupResolvedIndicator();
    ~CLocationGroupResolvedIndicator() override;

    void Update(float seconds) override;
    void Destroy() override;
    void OnLoaded() override;

    std::size_t GetGroupCount() const { return groups_.size(); }
    std::size_t GetGroupSize(std::size_t group) const { return groups_[group].size(); }

    bool indicate = true;

private:
    // The group holding the indicator's own scene, or null.
    const std::vector<std::weak_ptr<CHierarchyObject>>* FindOwnGroup() const;

    std::vector<std::vector<std::weak_ptr<CHierarchyObject>>> groups_;
    float checkTimer_ = 0.0f;
};

} // namespace Velto
