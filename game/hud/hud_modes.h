#pragma once
// The HUD's looks: one mode object for ordinary play with the inventory bar, one for a
// running minigame with its buttons, one for a hidden-object scene and one for an
// interactive hidden-object scene with its item list. The HUD holds one of each and
// switches between them (CHUD::SetHudMode); each mode's Enter and Leave do the switch.

namespace Velto {

class CHUD;

class cHudModeManager {
public:
    explicit cHudModeManager(int type) : type_(type) {}
    virtual ~cHudModeManager() = default;
    cHudModeManager(const cHudModeManager&) = delete;
    cHudModeManager& operator=(const cHudModeManager&) = delete;

    virtual void Enter(CHUD& hud, int argument) = 0;
    virtual void Leave(CHUD& hud, int argument) = 0;
    virtual int GetType() const { return type_; }

private:
    int type_;
};

// Type 0: the inventory bar comes back on enter and goes wholly on leave.
class cInventoryHudModeManager : public cHudModeManager {
public:
    static constexpr int kType = 0;
    cInventoryHudModeManager() : cHudModeManager(kType) {}
    void Enter(CHUD& hud, int argument) override;
    void Leave(CHUD& hud, int argument) override;
};

// Type 1: the minigame's skip button with its waiting time, guidelines button and help text.
// The argument of Leave is "instant": the buttons go within the call.
class cMinigameHudModeManager : public cHudModeManager {
public:
    static constexpr int kType = 1;
    cMinigameHudModeManager() : cHudModeManager(kType) {}
    void Enter(CHUD& hud, int argument) override;
    void Leave(CHUD& hud, int argument) override;
};

// Type 2: nothing of the HUD changes.
class cHOHudModeManager : public cHudModeManager {
public:
    static constexpr int kType = 2;
    cHOHudModeManager() : cHudModeManager(kType) {}
    void Enter(CHUD&, int) override {}
    void Leave(CHUD&, int) override {}
};

// Type 3: leaving hides the scene's item list, the first "CIHOSInventory" under the HUD's
// hierarchy.
class cIHOSHudModeManager : public cHudModeManager {
public:
    static constexpr int kType = 3;
    static constexpr const char* kItemListClass = "CIHOSInventory";
    cIHOSHudModeManager() : cHudModeManager(kType) {}
    void Enter(CHUD&, int) override {}
    void Leave(CHUD& hud, int argument) override;
};

} // namespace Velto
