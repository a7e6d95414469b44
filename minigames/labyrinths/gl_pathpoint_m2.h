#pragma once
// CGLPathpointM2: a node of the graph the labyrinths walk. Its authored links ("Next
// pathpoints") enter a run-time neighbour list at load in both directions, so the graph is
// undirected; the labyrinths read the list and may change it while they run. In the editor it
// shows as a small white square with a line to every point it lists; in play it is hidden.
#include "reflection/live_reference.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Velto {

class CGLPathpointM2 : public CPanel {
public:
    static constexpr float kMarkerSize = 10.0f;
    static constexpr const char* kNextPathpointsName = "Next pathpoints";
    static constexpr const char* kPassedEvent = "OnPathpointPassed";

    CGLPathpointM2();
    ~CGLPathpointM2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Duplicates included: two points listing each other leave one holding the other twice.
    std::int32_t GetNeighbourCount() const { return static_cast<std::int32_t>(neighbours_.size()); }
    // Empty outside the list or when the entry does not resolve.
    std::shared_ptr<CGLPathpointM2> GetNeighbour(std::int32_t index) const;
    // GetNeighbour's object without a hold, for the searches that walk the graph every move:
    // the entry's last answer while the link epoch stayed and the entry still caches it.
    CGLPathpointM2* NeighbourAt(std::int32_t index) const;
    // Unless an equal entry is there already.
    void AddNeighbour(const std::shared_ptr<CGLPathpointM2>& point);
    // The first equal entry only.
    void RemoveNeighbour(const std::shared_ptr<CGLPathpointM2>& point);

    std::vector<reference_ptr<CGLPathpointM2>>& GetNextPathpoints() { return nextPathpoints_; }
    const std::vector<reference_ptr<CGLPathpointM2>>& GetNextPathpoints() const { return nextPathpoints_; }

private:
    bool IsInEditor() const;
    void ShowAsMarker();
    // Made afresh at every edit of the list, sized as it: a search then allocates nothing.
    void ResetLiveNeighbours();

    std::vector<reference_ptr<CGLPathpointM2>> nextPathpoints_;
    // Not saved: every load rebuilds it from the authored links.
    std::vector<reference_ptr<CGLPathpointM2>> neighbours_;
    // Beside neighbours_, entry for entry.
    struct SLiveNeighbour {
        CLiveReference<CGLPathpointM2> live;
        std::uint64_t epoch = 0;
    };
    mutable std::vector<SLiveNeighbour> liveNeighbours_;
};

} // namespace Velto
