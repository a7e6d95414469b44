#pragma once
// The gear of the gears labyrinth. It carries spokes: paths from its centre (a hidden path
// point made at run time) out to the path points around it. While the gear turns its spokes
// are cut from the graph; when it stops, every outer point that one of its turned path
// angles meets within 5 degrees is joined to the centre again. Its activation segments say
// which stretch of the graph turns it and by how much; its connection data say which gears
// turn with it, at what ratio, and which timeline follows the turn.
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CGearsLabyrinthMinigameM2;
class CScenario;
struct SSegmentM2;

class CGearsLabyrinthGearM2ActivationSegment : public CHierarchyObject {
public:
    CGearsLabyrinthGearM2ActivationSegment();
    ~CGearsLabyrinthGearM2ActivationSegment() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CGLPathpointM2> GetStart() const { return start_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetEnd() const { return end_.Lock(); }
    float GetRotationAmount() const { return rotationAmount_; }

private:
    reference_ptr<CGLPathpointM2> start_;
    reference_ptr<CGLPathpointM2> end_;
    float rotationAmount_ = 1.5707964f;
};

class CGearsLabyrinthGearM2 : public CPanel {
public:
    static constexpr float kAttachTolerance = 0.08726647f;
    static constexpr const char* kActivationSegmentsName = "Activation Segments";
    static constexpr const char* kConnectedGearsName = "Connected Gears";
    static constexpr const char* kRotateStartEvent = "On Rotate Start";
    static constexpr const char* kRotateEndEvent = "On Rotate End";
    static constexpr const char* kDirChangedEvent = "On Rotate Dir Changed";

    CGearsLabyrinthGearM2();
    ~CGearsLabyrinthGearM2() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;

    // Made on first use in play, as a hidden child; empty in the editor and for a gear
    // without outer points.
    std::shared_ptr<CGLPathpointM2> GetCenterPathpoint();
    void DetachPaths();
    void AttachPaths();
    // Walks over the connected gears; the minigame clears the visited marks before a walk.
    void BeginRotation(float progress);
    void ApplySegmentProgress(float progress, const std::shared_ptr<SSegmentM2>& segment);
    void SetRotationProgress(float multiplier, float progress);
    void EndRotation();
    // The (start, end) pairs of the activation segments whose ends resolve.
    std::vector<std::pair<std::shared_ptr<CGLPathpointM2>, std::shared_ptr<CGLPathpointM2>>>
    CollectActivationSegments();

    void SetMinigame(const std::shared_ptr<CGearsLabyrinthMinigameM2>& minigame) { minigame_ = minigame; }
    void ClearVisited() { visited_ = false; }
    bool IsDuringRotation() const { return duringRotation_; }
    void SetDuringRotation(bool on) { duringRotation_ = on; }
    float GetLastRotation() const { return lastRotation_; }
    bool GetRotationDirection() const { return direction_; }
    bool GetRotateOnSkip() const { return rotateOnSkip_; }
    float GetSkipRotation() const { return skipRotation_; }
    std::vector<float>& GetInputPathAngles() { return pathAngles_; }
    std::vector<reference_ptr<CGLPathpointM2>>& GetConnectedPathpoints() { return connectedPathpoints_; }

private:
    bool InEditor() const;
    // Visits the members of a group entry that are of the class, in collection order, held
    // alive meanwhile; a turn's frame walks them without a list of its own.
    template <class T, class Visit>
    void ForEachMember(const std::string& groupName, Visit&& visit);

    std::vector<float> pathAngles_;
    std::vector<reference_ptr<CGLPathpointM2>> connectedPathpoints_;
    bool rotateOnSkip_ = false;
    float skipRotation_ = 0.0f;
    std::string rotationSound_;
    float soundLength_ = 1.0f;
    bool duringRotation_ = false;
    float lastRotation_ = 0.0f;
    reference_ptr<CGLPathpointM2> centerPathpoint_;
    // Run-time state, not saved.
    bool direction_ = true;
    bool soundRequested_ = false;
    float soundTimer_ = 0.0f;
    bool visited_ = false;
    // The minigame holds its gears in its tree; a weak link back keeps the tree acyclic.
    std::weak_ptr<CGearsLabyrinthMinigameM2> minigame_;
};

class CGearsLabyrinthGearM2ConnectionData : public CHierarchyObject {
public:
    CGearsLabyrinthGearM2ConnectionData();
    ~CGearsLabyrinthGearM2ConnectionData() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CGearsLabyrinthGearM2> GetConnectedGear() const;
    std::shared_ptr<CScenario> GetScenario() const;
    float GetMultiplier() const { return multiplier_; }

private:
    reference_ptr<CGearsLabyrinthGearM2> gear_;
    reference_ptr<CScenario> scenario_;
    float multiplier_ = 1.0f;
};

} // namespace Velto
