#pragma once
// Swap neighbours: picture tiles on a grid, shuffled at the first activation. The player
// exchanges two tiles that stand side by side, by two clicks or by a drag onto the other;
// both fly to each other's cell. The arrangement at the first activation is the solution.
// In the editor the minigame builds its own grid of tiles.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CParticleEffect2D;
class CSwapNeighboursMinigame;

class CSwapNeighboursMGElement : public CPanel {
public:
    static constexpr std::int32_t kRestLayer = 7;
    static constexpr std::int32_t kFlightLayer = 13;

    CSwapNeighboursMGElement();
    ~CSwapNeighboursMGElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnFlightFinishedHook() override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    // Also takes the current position as the home cell and the flight target.
    void SetOwner(const std::shared_ptr<CSwapNeighboursMinigame>& owner);
    std::shared_ptr<CSwapNeighboursMinigame> GetOwner() const { return owner_.lock(); }
    void MoveTo(const vec2& target, float speed);
    // The shuffle's jump: position, home and flight target at once.
    void PlaceHome(const vec2& cell);

    const vec2& GetHome() const { return home_; }
    void SetHome(const vec2& value) { home_ = value; }
    const vec2& GetFlightTarget() const { return flightTarget_; }
    float GetFlightSpeed() const { return flightSpeed_; }
    const vec2& GetCorrectLocation() const { return correct_; }
    void SetCorrectLocation(const vec2& value) { correct_ = value; }
    bool IsMoving() const { return moving_; }
    bool IsDragging() const { return dragging_; }
    bool GetShowNeighbourhoodArea() const { return showArea_; }
    void SetShowNeighbourhoodArea(bool on) { showArea_ = on; }

private:
    bool showArea_ = false;
    vec2 correct_{-1.0f, -1.0f};
    vec2 flightTarget_{};
    float flightSpeed_ = 0.0f;
    vec2 home_{};
    bool moving_ = false;
    bool dragging_ = false;
    std::weak_ptr<CSwapNeighboursMinigame> owner_;
};

class CSwapNeighboursMinigame : public CBaseMinigame {
public:
    using Element = std::shared_ptr<CSwapNeighboursMGElement>;
    static constexpr const char* kSelectedEffectName = "SelectedElementEffect";
    static constexpr const char* kNeighbourEffectName = "NeighbourhoodElementEffect";

    CSwapNeighboursMinigame();
    ~CSwapNeighboursMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsAnimating(float& remainingSeconds) const override;
    using CBaseMinigame::IsAnimating;
    void StopAnimations() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Finish() override;
    void InitMinigame() override;
    void BuildBoard() override;
    void Solve() override;
    void Reset() override;

    bool IsNeighbour(const Element& a, const Element& b) const;
    bool TrySwap(const Element& a, const Element& b);
    Element FindElementAt(const vec2& point) const;
    void SetSelected(const Element& element);
    Element GetSelected() const { return selected_; }
    bool IsSolved() const;
    void Shuffle();
    void ShowNeighbourEffects(const Element& element);
    void ShowSelectedEffect(const Element& element);
    void StopSelectedEffects();
    void StopNeighbourEffects();
    void ResizeBoard();
    void RelayElements();
    bool IsInteractive() const { return CanInteract(); }

    const std::vector<Element>& GetElements() const { return elements_; }
    float GetMoveSpeed() const { return moveSpeed_; }
    const vec2& GetElementSize() const { return elementSize_; }

private:
    void CollectElements();
    // Effects named so in the element's subtree, parents first.
    static void NamedEffects(const Element& element, const char* name,
                             std::vector<std::shared_ptr<CParticleEffect2D>>& out);
    void CloneEffectInto(const Element& element, const reference_ptr<CParticleEffect2D>& source,
                         const char* name);

    float moveSpeed_ = 10.0f;
    std::uint32_t boardColumns_ = 3;
    std::uint32_t boardRows_ = 3;
    vec2 elementSize_{50.0f, 50.0f};
    std::uint32_t shuffleSteps_ = 100;
    reference_ptr<CParticleEffect2D> selectedEffect_;
    reference_ptr<CParticleEffect2D> neighbourEffect_;
    std::string selectSound_;
    std::string swapSound_;

    std::vector<Element> elements_;
    std::uint32_t builtColumns_ = 0;
    std::uint32_t builtRows_ = 0;
    float neighbourhoodScale_ = 1.0f;
    Element selected_;
    // Set by a start hook of a fresh game: the next board set-up takes the solution and shuffles.
    bool freshBoard_ = false;
};

} // namespace Velto
