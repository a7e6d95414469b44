#pragma once
// CPathpoint: a node of a path graph that the path, gear, block, labyrinth and rotation
// puzzles place in their scenes. It holds marker flags, a blocked state, a progress value
// that orders the points along their path, and its authored connections ("Next
// pathpoints"). At load it builds a two-way neighbour list, so a connection authored on
// either end is seen from both. In the editor it shows as a small white square with a line
// to every point it lists; in play it is hidden.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CPathpoint : public CPanel {
public:
    static constexpr float kMarkerSize = 10.0f;

    CPathpoint();
    ~CPathpoint() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    bool IsStartPathpoint() const { return start_; }
    bool IsEndPathpoint() const { return end_; }
    bool IsSpecialPathpoint() const { return special_; }
    bool IsCheckpointPathpoint() const { return checkpoint_; }
    bool IsBlocked() const { return blocked_; }
    float GetProgress() const { return progress_; }
    // "Block" and "Unblock": the flag only, no notification.
    void Block() { blocked_ = true; }
    void Unblock() { blocked_ = false; }

    // The two-way list built at load, duplicates included.
    std::int32_t GetNeighbourCount() const { return static_cast<std::int32_t>(neighbours_.size()); }
    // Empty outside the list or when the entry does not resolve.
    std::shared_ptr<CPathpoint> GetNeighbour(std::int32_t index) const;
    // Unless an entry already resolves to the point.
    void AddNeighbour(const std::shared_ptr<CPathpoint>& point);
    // "Next pathpoints" as authored, unresolved entries counted.
    std::int32_t GetNextPathpointsCount() const { return static_cast<std::int32_t>(nextPathpoints_.size()); }
    std::shared_ptr<CPathpoint> GetNextPathpointsEntry(std::int32_t index) const;
    std::vector<reference_ptr<CPathpoint>>& GetNextPathpoints() { return nextPathpoints_; }

protected:
    bool IsInEditor() const;
    void ShowAsMarker();

    std::vector<reference_ptr<CPathpoint>> nextPathpoints_;
    // Not saved: rebuilt at every load.
    std::vector<reference_ptr<CPathpoint>> neighbours_;
    bool start_ = false;
    bool end_ = false;
    bool special_ = false;
    bool checkpoint_ = false;
    bool blocked_ = false;
    float progress_ = 0.0f;
};

} // namespace Velto
