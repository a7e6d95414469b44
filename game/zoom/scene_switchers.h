#pragma once
// The switchers that take the player somewhere else: another location, back where they came
// from, a full-screen close-up, a minigame, out of the game or into a new game. Each changes
// only the answers the base switcher, the project and the hint search ask of it.
#include "game/zoom/hierarchy_switcher.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CLocationSwitcher : public CHierarchySwitcher {
public:
    static constexpr std::uint32_t kOnDiaryMap = 0x8000000u;

    CLocationSwitcher();
    ~CLocationSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsOnDiaryMap() const override { return (objectFlags_ & kOnDiaryMap) != 0; }
    bool ShowsContextText() const override { return true; }
};

// Its target follows the scene the player came from, as the project offers it.
class CBackSwitcher : public CLocationSwitcher {
public:
    CBackSwitcher();
    ~CBackSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Nothing for an empty node, nor for a hidden-object scene unless "Can back to HO".
    void SetTarget(const std::shared_ptr<CHierarchyObject>& object) override;
    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;

    bool CanBackToHO() const { return canBackToHO_; }
    void SetCanBackToHO(bool allowed) { canBackToHO_ = allowed; }

private:
    bool canBackToHO_ = true;
};

class CFullscreenZoomSwitcher : public CLocationSwitcher {
public:
    // "Turn off glimmering after visit".
    static constexpr std::uint32_t kNoGlimmerAfterVisit = 0x40000000u;

    CFullscreenZoomSwitcher();
    ~CFullscreenZoomSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsOnDiaryMap() const override { return false; }
    bool ShowsContextText() const override { return false; }
    bool IsCursorFree() const override { return true; }
    bool CanGlimmer() const override { return CGameObject::CanGlimmer(); }
    void DoSwitchTarget() override;
    void OnCreated(bool createdWhileLoading) override;
    // The item stays with the player.
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    // False in the action probe mode.
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;

private:
    bool MaySwitchWith(const std::shared_ptr<CHierarchyObject>& item);
};

// Opens a minigame whatever its conditions say, also with an item held.
class CMinigameSwitcher : public CHierarchySwitcher {
public:
    static constexpr std::uint32_t kNoGlimmerAfterVisit = 0x40000000u;

    CMinigameSwitcher();
    ~CMinigameSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsOnDiaryMap() const override { return false; }
    bool CheckConditions() override { return true; }
    bool IsCursorFree() const override { return true; }
    bool CanGlimmer() const override { return CGameObject::CanGlimmer(); }
    void DoSwitchTarget() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    // Has the fonts built ahead, so that its puzzle's first frame builds none.
    void OnEnter() override;
};

class CExitGameSwitcher : public CHierarchySwitcher {
public:
    CExitGameSwitcher();
    ~CExitGameSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    bool IsInOpenZoom() const override { return false; }
};

class CForceNewGameSwitcher : public CHierarchySwitcher {
public:
    CForceNewGameSwitcher();
    ~CForceNewGameSwitcher() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// The cursor that minigame, hidden-object and full-screen zoom switchers show.
inline constexpr const char* kCloseUpCursorName = "Close Up";

} // namespace Velto
