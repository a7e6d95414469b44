#pragma once
// CLabyrinthMGToken: a token of the token labyrinth. It stands on a path point and steps to
// the neighbour that lies in a pressed direction, in a flight of "Flight time" seconds; once
// sent to its end point it never moves again.
#include "minigames/framework/minigame_object.h"
// The path-point getters below cast, so the class must be complete here.
#include "minigames/labyrinths/gl_pathpoint_m2.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CLabyrinthMinigame;

// The direction of a difference between two points: 0 up, 1 right, 2 down, 3 left, each a
// quarter centred on its direction, in single precision; a zero difference is up.
std::int32_t DirectionSector(const vec2& difference);

class CLabyrinthMGToken : public CMinigameObject {
public:
    static constexpr const char* kFinalReachedEvent = "OnFinalPositionReached";

    CLabyrinthMGToken();
    ~CLabyrinthMGToken() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    // The landing of a flight: the event at the end point, then the minigame is told.
    void OnFlightFinishedHook() override;

    // Direction 0 to 3; nothing when final, off the graph or without a neighbour that way.
    void TryMove(std::int32_t direction);
    // Back on the start point, a running flight dropped without its landing.
    void ResetToken();
    // On the end point and final, a running flight dropped without its landing.
    void SolveToken();

    void SetMinigame(const std::shared_ptr<CLabyrinthMinigame>& minigame) { minigame_ = minigame; }
    void SetFlightTime(float seconds) { flightTime_ = seconds; }
    float GetFlightTime() const { return flightTime_; }
    bool IsOnFinalPosition() const { return onFinalPosition_; }
    std::shared_ptr<CGLPathpointM2> GetStartPathpoint() const { return start_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetEndPathpoint() const { return end_.Lock(); }
    std::shared_ptr<CGLPathpointM2> GetCurrentPathpoint() const { return current_.Lock(); }

private:
    // A new flight of no length from where the token stands ends the old one unlanded.
    void DropFlight();
    void PlaceOn(const std::shared_ptr<CGLPathpointM2>& point);

    reference_ptr<CGLPathpointM2> start_;
    reference_ptr<CGLPathpointM2> end_;
    reference_ptr<CGLPathpointM2> current_;
    float flightTime_ = 0.5f;
    bool onFinalPosition_ = false;
    // The minigame holds its tokens as children; a weak link back keeps the tree acyclic.
    std::weak_ptr<CLabyrinthMinigame> minigame_;
};

} // namespace Velto
