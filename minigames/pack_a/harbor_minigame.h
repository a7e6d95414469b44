#pragma once
// The harbor: harbors joined by two-way links, each holding at most one ship and naming the
// ship that belongs there. A ship sails to the first free linked harbor when clicked, or
// follows a drag along the link and goes on past half way, else back home. The destination
// holds the ship from the moment it sets off, so no other ship can choose it. The puzzle is
// solved when every harbor holds its own ship; harbors and the minigame fire leave and dock
// events as ships move.
#include "minigames/framework/base_minigame.h"
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHarbor;
class CHarborMGShip;

class CHarborMinigame : public CBaseMinigame {
public:
    static constexpr float kDefaultShipSpeed = 400.0f;

    CHarborMinigame();
    ~CHarborMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Finish() override;
    void BuildBoard() override;
    // Stops every voyage, then puts each harbor's own ship into it and finishes.
    void Solve() override;
    void Reset() override;
    virtual void CheckSolved();
    virtual void PlayStartSound();
    virtual void PlayDockSound();

    // Every harbor below the minigame claimed and unlocked.
    void CollectHarbors();
    std::vector<std::shared_ptr<CHarbor>> GetHarbors() const;
    float GetShipSpeed() const { return shipSpeed_; }

private:
    void LockHarbors();

    std::string startSound_;
    std::string dockSound_;
    float shipSpeed_ = kDefaultShipSpeed;
    std::vector<std::weak_ptr<CHarbor>> harbors_;
};

class CHarbor : public CPanel {
public:
    CHarbor();
    ~CHarbor() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Render() override;
    void OnEnter() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // Empty while locked; else the first link in list order that resolves and holds no ship.
    std::shared_ptr<CHarbor> FindFreeLink() const;
    // Fires the leave events when another ship was here.
    void SetCurrentShip(const std::shared_ptr<CHarborMGShip>& ship);
    void OnShipDocked();
    // Both empty counts as right.
    bool HasRightShip() const;
    void PlaceDestShip();
    void PlayStartSound();
    // Drops self links and later repeats; the first of equal links stays.
    void DedupeLinks();

    std::shared_ptr<CHarborMGShip> GetCurrentShip() const { return curShip_.Lock(); }
    // Without events, as the skip and the designer set it.
    void AssignCurrentShip(const std::shared_ptr<CHarborMGShip>& ship);
    std::shared_ptr<CHarborMGShip> GetDestShip() const { return destShip_.Lock(); }
    std::shared_ptr<CHarborMinigame> GetMinigame() const { return minigame_.lock(); }
    void SetMinigame(const std::shared_ptr<CHarborMinigame>& minigame) { minigame_ = minigame; }
    bool IsLocked() const { return locked_; }
    void SetLocked(bool locked) { locked_ = locked; }
    std::vector<reference_ptr<CHarbor>>& GetLinks() { return links_; }

private:
    std::vector<reference_ptr<CHarbor>> links_;
    reference_ptr<CHarborMGShip> curShip_;
    reference_ptr<CHarborMGShip> destShip_;
    bool locked_ = true;
    std::weak_ptr<CHarborMinigame> minigame_;
};

class CHarborMGShip : public CPanel {
public:
    static constexpr std::int32_t kOverCursorLayer = 6;
    static constexpr std::int32_t kRestRenderGroup = 7;

    CHarborMGShip();
    ~CHarborMGShip() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    using CPanel::IsAnimating;
    bool IsAnimating() const override;
    // A sailing ship docks at once, with its events.
    void StopAnimations() override;
    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void DragStart(SDragGestureEventInfo& info) override;
    void DragUpdate(SDragGestureEventInfo& info) override;
    void DragEnd(SDragGestureEventInfo& info) override;
    void DragCancel(SDragGestureEventInfo& info) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void GetExpectedGestures(std::set<std::int32_t>& kinds) const override;

    bool CanSail() const;
    // Only when it names another harbor; the change is posted to the ship.
    void SetCurrentHarbor(const std::shared_ptr<CHarbor>& harbor);
    std::shared_ptr<CHarbor> GetCurrentHarbor() const { return currentHarbor_.Lock(); }
    std::shared_ptr<CHarbor> GetDestination() const { return destination_.lock(); }
    bool IsSailing() const { return sailing_; }
    bool IsDragged() const { return dragged_; }
    float GetSpeed() const { return speed_; }
    // Stops a voyage where the ship is, without docking.
    void StopSailing();

private:
    void TakeSpeedFrom(const CHarbor& harbor);
    void Dock(const std::shared_ptr<CHarbor>& harbor);

    reference_ptr<CHarbor> currentHarbor_;
    std::int32_t overCursor_ = 0;
    float speed_ = CHarborMinigame::kDefaultShipSpeed;
    bool sailing_ = false;
    std::weak_ptr<CHarbor> destination_;
    // Set only by an accepted drag start, so a refused drag cannot act at its end.
    bool dragged_ = false;
};

} // namespace Velto
