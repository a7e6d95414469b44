#pragma once
// What the project code asks of objects built in the layers above it (the achievement
// container of game/achievements, the feature pack's services). Those layers implement
// these; tests script them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace Velto {

struct AchievementEvent;

// Answer flags of IAchievementContainerPeer::HandleEvent.
constexpr std::int32_t kAchievementEventFinished = 1;
constexpr std::int32_t kAchievementEventFinishedToo = 2;
constexpr std::int32_t kAchievementEventChanged = 4;
constexpr std::int32_t kAchievementEventAgain = 8;

// The achievement container inside the achievements store's hierarchy. It tells the
// store when it is set up (CProject_Achievements::SetContainer) and when it goes.
class IAchievementContainerPeer {
public:
    virtual ~IAchievementContainerPeer() = default;
    // Flags: finished (1 or 2), an achievement changed (4), offer again (8). Without 1 and 2
    // the event stays for a later update.
    virtual std::int32_t HandleEvent(const AchievementEvent& event) = 0;
    // Each achievement writes its completed state into the profile manager's global record.
    virtual void PublishCompletion() = 0;
    // Every achievement not completed starts over.
    virtual void ResetUnfinished() = 0;
    // Every achievement the global record lists as completed becomes completed.
    virtual void ApplyGlobalCompletion() = 0;
    // The console's "gain achievements": every achievement becomes completed.
    virtual void CompleteAll() {}
};

// The feature pack's dashboard: it calls the registered callback when the player asks
// it to return to the main menu. An empty callback unregisters.
class IDashboardService {
public:
    virtual ~IDashboardService() = default;
    virtual void RegisterCallback(std::function<void()> callback) = 0;
};

class IAchievementService;

// One outside service's achievement, or the adapter that fans one achievement out to
// several services.
class IAchievement {
public:
    virtual ~IAchievement() = default;
    // The service that made it; it takes the achievement back.
    virtual std::shared_ptr<IAchievementService> GetService() const = 0;
    virtual bool IsCompleted() const = 0;
    virtual void SetProgress(float fraction) = 0;
    virtual float GetProgress() const = 0;
};

// A service of one platform kind (0 the host's own, 1 and 2 the two named ones).
class IPlatformService {
public:
    virtual ~IPlatformService() = default;
    virtual std::int32_t GetPlatformKind() const = 0;
};

// The achievements one outside service keeps.
class IAchievementService {
public:
    virtual ~IAchievementService() = default;
    // Empty when the service refuses the identifier.
    virtual std::shared_ptr<IAchievement> CreateAchievement(const std::string& identifier) = 0;
    virtual void ReleaseAchievement(const std::shared_ptr<IAchievement>& achievement) = 0;
};

// Told the identifier of each achievement just collected.
class IAchievementUnlockService {
public:
    virtual ~IAchievementUnlockService() = default;
    virtual void Unlock(const std::string& identifier) = 0;
};

class IFeaturePackPeer {
public:
    virtual ~IFeaturePackPeer() = default;
    // Empty when the feature pack offers no dashboard.
    virtual std::shared_ptr<IDashboardService> GetDashboardService() = 0;
    // The first service of the platform kind; empty when the kind has none.
    virtual std::shared_ptr<IPlatformService> GetServiceOfKind(std::int32_t kind) {
        (void)kind;
        return nullptr;
    }
    // The achievement service of the kind the service answers, of kind 0 for an empty one.
    virtual std::shared_ptr<IAchievementService> GetAchievementServiceOf(
        const std::shared_ptr<IPlatformService>& service) {
        (void)service;
        return nullptr;
    }
    virtual std::shared_ptr<IAchievementUnlockService> GetAchievementUnlockService() { return nullptr; }
};

// The process-wide feature pack as the project sees it; empty when there is none.
void SetFeaturePackPeer(const std::shared_ptr<IFeaturePackPeer>& peer);
std::shared_ptr<IFeaturePackPeer> GetFeaturePackPeer();

} // namespace Velto

namespace Velto {

class CHierarchy;
class CHierarchyObject;

// The modal dialog as the project's dialog management drives it; the dialog class
// implements it beside its widget base (IsFading comes from the hierarchy's IOpenDialog).
class IProjectDialog {
public:
    virtual ~IProjectDialog() = default;
    // Appears over the hierarchy (pushed onto its open-dialog stack), fading in over the
    // seconds; nothing with an empty hierarchy.
    virtual void Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) = 0;
    // Fades out, then leaves the stack; cancelled fires "OnCancel", else "OnAccept".
    virtual void Hide(bool cancelled, float fadeSeconds) = 0;
    virtual bool ClosesOnBackKey() const = 0;
    virtual bool ClosesOnEnterKey() const = 0;
    // While such a dialog is open in game the scene stands still.
    virtual bool PausesGame() const = 0;
};

// The project as a minigame reaches the owner of its hierarchy; the project implements it.
class IMinigameHost {
public:
    virtual ~IMinigameHost() = default;
    // The current game content's played time in milliseconds; 0 without one.
    virtual std::uint32_t GetGameContentValue() const = 0;
    virtual std::shared_ptr<CHierarchy> GetCurrentScene() const = 0;
    // A save at the next location switch.
    virtual void RequestSave() = 0;
};

// A minigame as the HUD, the skip question and the hint search reach it; the minigame base implements it.
class IMinigamePeer {
public:
    virtual ~IMinigamePeer() = default;
    // Skips only when the minigame allows it at that moment.
    virtual void RequestSkip() = 0;
    // The player can play it now.
    virtual bool CanInteract() const { return false; }
    // "StartOnEnter": it starts when its scene is entered.
    virtual bool GetStartOnEnter() const { return false; }
    // Shows its guidelines popup with the opener, or hides the shown popup.
    virtual void ToggleGuidelines(const std::shared_ptr<CHierarchyObject>& /*opener*/) {}
    // Its data names a guidelines popup: only then does the HUD offer the guidelines button.
    virtual bool HasGuidelines() const { return false; }
    // Its own play time in milliseconds for the achievements' time limits; negative when it
    // keeps none.
    virtual std::int32_t GetMinigamePlayTime() const { return -1; }
    // A hidden-object minigame whose hidden-object game has already found items.
    virtual bool HasFoundHiddenObjects() const { return false; }
};

// The skip question as the HUD's skip button hands it the minigame it asks about.
class ISkipMinigameDialogPeer {
public:
    virtual ~ISkipMinigameDialogPeer() = default;
    virtual void SetMinigame(const std::shared_ptr<CHierarchyObject>& minigame) = 0;
};

// The extras pages' container: Escape goes back to the current page's "Parent Page".
class IExtrasPageContainerPeer {
public:
    virtual ~IExtrasPageContainerPeer() = default;
    // Empty when the current page has no parent page (or there is no current page).
    virtual std::shared_ptr<CHierarchyObject> GetCurrentParentPage() const = 0;
    virtual void ShowPage(const std::shared_ptr<CHierarchyObject>& page) = 0;
};

// The inventory's hold on the cursor.
class ISelectedItemPeer {
public:
    virtual ~ISelectedItemPeer() = default;
    // Puts the item held on the cursor back into the inventory without using it.
    virtual void ReleaseSelectedItem() = 0;
};

// The game's inventory installs itself here while it lives; null without one.
inline ISelectedItemPeer*& SelectedItemPeerSlot() {
    static ISelectedItemPeer* peer = nullptr;
    return peer;
}

// The showing diary as the project's Escape and Back keys reach it: they close it before
// anything else.
class IShowingDiaryPeer {
public:
    virtual ~IShowingDiaryPeer() = default;
    // True while a diary shows (the key is then used up); closes it through its button
    // unless the button is busy opening or closing it.
    virtual bool CloseShowingDiary() = 0;
};

// Installed by the game's class list; null without it.
inline IShowingDiaryPeer*& ShowingDiaryPeerSlot() {
    static IShowingDiaryPeer* peer = nullptr;
    return peer;
}

// The game map of the scene as the project's Escape key reaches it: a visible map hides.
class IVisibleMapPeer {
public:
    virtual ~IVisibleMapPeer() = default;
    // True when the hierarchy's map was visible and now hides (the key is then used up).
    virtual bool HideVisibleMap(const CHierarchy* hierarchy) = 0;
};

// Installed by the game's class list; null without it.
inline IVisibleMapPeer*& VisibleMapPeerSlot() {
    static IVisibleMapPeer* peer = nullptr;
    return peer;
}

// An open talk (a dialog list or the chat panel's chat) as the project's Escape key reaches
// it: the talk closes, as its goodbye does, before the map and the menus.
class IOpenTalkPeer {
public:
    virtual ~IOpenTalkPeer() = default;
    // True when a talk of the hierarchy was open and now closes (the key is then used up).
    virtual bool CloseOpenTalk(CHierarchy* hierarchy) = 0;
};

// Installed by the game's class list; null without it.
inline IOpenTalkPeer*& OpenTalkPeerSlot() {
    static IOpenTalkPeer* peer = nullptr;
    return peer;
}

// What auto-play's hints reach on the classes that carry them out; each class implements
// its peer beside its base.
// A game object as the hints reach it (hint kinds 0 to 3, 5 to 7 and 10).
class IHintTargetPeer {
public:
    virtual ~IHintTargetPeer() = default;
    // With an item: the inventory uses it on the object; without one: a left click.
    virtual void ApplyItem(const std::shared_ptr<CHierarchyObject>& item) = 0;
    // The object's item-use event run for the instance; true when an action ran.
    virtual bool TryUseItem(const std::shared_ptr<CHierarchyObject>& instance) = 0;
};

// A hidden-object instance solves itself (hint kind 4).
class ICheatSolvePeer {
public:
    virtual ~ICheatSolvePeer() = default;
    virtual void CheatSolve() = 0;
};

// The game map takes its automatic step (hint kind 9).
class IGameMapAutoPlayPeer {
public:
    virtual ~IGameMapAutoPlayPeer() = default;
    virtual void AutoPlayStep() = 0;
};

// The hint hook of a logic object (hint kinds 11 to 13). The first two do nothing in the
// hook base; the rope, charcoal-target and dialog-list hooks implement PerformHint.
class IHintLogicObjectHookPeer {
public:
    virtual ~IHintLogicObjectHookPeer() = default;
    virtual bool ApplyHintItem(const std::shared_ptr<CHierarchyObject>& item) {
        (void)item;
        return false;
    }
    virtual bool ApplyHintObject(const std::shared_ptr<CHierarchyObject>& object) {
        (void)object;
        return false;
    }
    virtual bool PerformHint() = 0;
};

} // namespace Velto
