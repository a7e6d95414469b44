#pragma once
// CCables2Minigame: the slot cable puzzle. Plugs sit in sockets placed anywhere in the board;
// the player moves them between sockets, swapping with a plug already there. Sockets pair up
// by the cables' final slots, and the puzzle is solved when every cable joins a linked pair.
// The first load in play builds the plugs and ropes, scatters them and breaks up accidental
// solutions.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCables2MGConnector;
class CCables2MGLink;
class CCables2MGSlot;
class CParticleEffect2D;

class CCables2Minigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kMaxBreakSweeps = 301;
    static constexpr std::int32_t kSettleSteps = 100;
    static constexpr float kSettleStep = 0.1f;

    CCables2Minigame();
    ~CCables2Minigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnEnter() override;
    void Destroy() override;
    void OnLoaded() override;
    void Finish() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override {}

    virtual void OnConnectorDropped(const std::shared_ptr<CCables2MGConnector>& plug);
    virtual void OnConnectorPicked(const std::shared_ptr<CCables2MGConnector>& plug);
    void HandleCablePick(const std::shared_ptr<CCables2MGConnector>& plug);
    void HandleCableDrop(const std::shared_ptr<CCables2MGConnector>& plug);
    void CheckSolved();

    std::shared_ptr<CCables2MGConnector> CreateConnector(const std::shared_ptr<CHierarchyObject>& parent);
    bool CreateCord(const std::shared_ptr<CCables2MGLink>& link, const std::shared_ptr<CHierarchyObject>& parent);
    bool PlaceConnectorInRandomSlot(const std::shared_ptr<CCables2MGConnector>& plug,
                                    const std::shared_ptr<CCables2MGLink>& link, bool wantFinal);

    bool IsInteractive() const { return IsActive() && !IsFinished(); }
    bool GetRequireCableMatch() const { return requireCableMatch_; }
    bool GetAllowTouchGrab() const { return allowTouchGrab_; }
    std::int32_t GetLockedConnectorCursor() const { return lockedCursor_; }
    bool GetNeedInit() const { return needInit_; }
    bool IsSettlePending() const { return settlePending_; }
    const std::vector<std::shared_ptr<CCables2MGLink>>& GetLinks() const { return links_; }
    const std::vector<std::shared_ptr<CCables2MGSlot>>& GetSlots() const { return slots_; }
    // How many sweeps the last set-up ran to break accidental solutions.
    std::int32_t GetBreakSweeps() const { return breakSweeps_; }

    // The plugs' names count on through the program run; only tests start them again.
    static void ResetConnectorCounterForTests();

private:
    void BuildBoardOnce();
    void BreakSolutions();
    void UpdateSlotsAround(const std::shared_ptr<CCables2MGSlot>& slot);
    void AssignEnds(const std::shared_ptr<CCables2MGLink>& link, const std::shared_ptr<CCables2MGConnector>& x,
                    const std::shared_ptr<CCables2MGConnector>& y);
    void BuildCable(const std::shared_ptr<CCables2MGLink>& link, const std::shared_ptr<CHierarchyObject>& root,
                    bool wantFinal, bool lock);
    bool IsEditor() const;

    reference_ptr<CCables2MGConnector> referenceConnector_;
    std::string cordTexture_;
    std::string cordAdditiveTexture_;
    float cordWidth_ = 20.0f;
    std::int32_t missingCables_ = 0;
    bool requireCableMatch_ = false;
    bool lockCorrect_ = false;
    float minCordFade_ = 0.0f;
    float maxCordFade_ = 1.0f;
    float cordFadeFrequency_ = 6.2831855f;
    bool allowTouchGrab_ = false;
    [[maybe_unused]] bool autoFinish_ = true;
    std::int32_t lockedCursor_ = 34;
    std::int32_t cordLength_ = 600;
    std::int32_t joints_ = 20;
    std::int32_t iterations_ = 3;
    std::int32_t levels_ = 3;
    float force_ = 20.0f;
    bool newPhysics_ = false;
    reference_ptr<CParticleEffect2D> correctFx_;
    bool needInit_ = true;

    std::vector<std::shared_ptr<CCables2MGLink>> links_;
    std::vector<std::shared_ptr<CCables2MGSlot>> slots_;
    bool settlePending_ = true;
    std::int32_t breakSweeps_ = 0;
};

} // namespace Velto
