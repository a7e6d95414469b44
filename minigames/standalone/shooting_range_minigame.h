#pragma once
// CShootingRangeMinigame: a shooting gallery. Three rows of cowboys slide left in steps (and
// home again after six) through the scene's controls; a cowboy overlapping the shooting area
// can be shot, and the shot kills it and its two linked neighbours that stand in the area
// too, and locks its row. Nine cowboys, four bullets; a click on the area that hits nobody is
// a miss. The last kill finishes; running out of bullets fires "OnNoBulletsLeft".
#include "minigames/framework/base_minigame.h"
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CCowboy;
class CCowboyRow;
class CShootingArea;

class CShootingRangeMinigame : public CBaseMinigame {
public:
    static constexpr std::int32_t kBullets = 4;
    static constexpr std::int32_t kCowboys = 9;
    static constexpr const char* kNoBulletsEvent = "OnNoBulletsLeft";

    CShootingRangeMinigame();
    ~CShootingRangeMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Destroy() override;
    // Only while interactive.
    void Finish() override;
    // Gathers the cowboys below, parents before children.
    void InitMinigame() override;
    // Each activation is a fresh attempt.
    void BuildBoard() override;
    // Finishes and leaves every piece as it stands.
    void Solve() override;
    // Nothing to restore and nothing to say.
    void Reset() override;

    void ScrollFirstRow();
    void ScrollSecondRow();
    void ScrollThirdRow();
    void ResetShootingArea();

    bool IsAnyRowFlying() const;
    // A bullet spent: the bullet panels follow the count.
    void SpendBullet();
    // "OnNoBulletsLeft" when the last bullet is gone with cowboys still standing.
    void CheckNoBulletsLeft();
    // A miss on the area: a bullet, then the check.
    void OnShotFired();
    void CountKill();
    // Only the cowboys overlapping the area take input.
    void UpdateCowboysInArea();
    void DisableAllCowboys();

    std::vector<std::shared_ptr<CCowboy>> GetCowboys() const;
    std::shared_ptr<CShootingArea> GetShootingArea() const;
    std::int32_t GetBulletsLeft() const { return bulletsLeft_; }
    std::int32_t GetCowboysLeft() const { return cowboysLeft_; }
    float GetScrollDistance() const { return scrollDistance_; }

private:
    void ScrollRow(const reference_ptr<CCowboyRow>& row);

    std::vector<std::weak_ptr<CCowboy>> cowboys_;
    reference_ptr<CCowboyRow> firstRow_;
    reference_ptr<CCowboyRow> secondRow_;
    reference_ptr<CCowboyRow> thirdRow_;
    reference_ptr<CShootingArea> shootingArea_;
    std::vector<reference_ptr<CPanel>> bulletPanels_;
    reference_ptr<CPanel> counterPanel_;
    std::vector<std::string> counterTextures_;
    float scrollDistance_ = 400.0f;
    std::int32_t bulletsLeft_ = kBullets;
    std::int32_t cowboysLeft_ = kCowboys;
};

// One row of cowboys: moving the row moves the cowboys under it.
class CCowboyRow : public CWidget {
public:
    static constexpr std::int32_t kSteps = 6;
    static constexpr float kStepSeconds = 0.3f;
    static constexpr float kHomeSeconds = 0.7f;

    CCowboyRow();
    ~CCowboyRow() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnFlightFinishedHook() override;
    // Completes a running flight, then puts the row home.
    virtual void ResetShift(float distance);

    // One step left, or home from the last step; nothing while flying or locked.
    void Scroll(float distance);
    std::shared_ptr<CShootingRangeMinigame> GetMinigame();
    std::int32_t GetCurrentShift() const { return currentShift_; }
    bool IsScrollLocked() const { return scrollLocked_; }
    void SetScrollLocked(bool locked) { scrollLocked_ = locked; }

private:
    std::int32_t currentShift_ = 0;
    bool scrollLocked_ = false;
    std::weak_ptr<CShootingRangeMinigame> minigame_;
};

class CCowboy : public CPanel {
public:
    static constexpr const char* kKilledEvent = "OnCowboyKilled";
    static constexpr std::int32_t kCursorLayer = 8;

    CCowboy();
    ~CCowboy() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    // A shot: the cowboy and its links in the area die, its row locks.
    void MouseClick(std::int32_t button, const vec2& position) override;

    // Only a living cowboy that takes input dies.
    void Kill();
    std::shared_ptr<CShootingRangeMinigame> GetMinigame();
    std::shared_ptr<CCowboyRow> GetRow();
    bool IsKilled() const { return killed_; }
    // Without a notification.
    void SetKilled(bool killed) { killed_ = killed; }
    void SetLinks(const std::shared_ptr<CCowboy>& left, const std::shared_ptr<CCowboy>& right);
    void SetCursorKind(std::int32_t kind) { cursorKind_ = kind; }
    void SetCustomCursor(const std::string& name) { customCursor_ = name; }

private:
    std::int32_t cursorKind_ = 0;
    std::string customCursor_;
    reference_ptr<CCowboy> left_;
    reference_ptr<CCowboy> right_;
    bool killed_ = false;
    std::weak_ptr<CShootingRangeMinigame> minigame_;
    std::weak_ptr<CCowboyRow> row_;
};

// The window in which cowboys can be shot; a click on it is a miss.
class CShootingArea : public CPanel {
public:
    CShootingArea();
    ~CShootingArea() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;

    std::shared_ptr<CShootingRangeMinigame> GetMinigame();
    void SetCursorKind(std::int32_t kind) { cursorKind_ = kind; }
    void SetCustomCursor(const std::string& name) { customCursor_ = name; }

private:
    std::int32_t cursorKind_ = 0;
    std::string customCursor_;
    std::weak_ptr<CShootingRangeMinigame> minigame_;
};

} // namespace Velto
