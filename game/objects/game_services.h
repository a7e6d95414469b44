#pragma once
// What the game objects ask of game classes that are built later: the HUD, the hint
// system, comments, the used item of the second item system, 2D particle effects and the
// inventory. Each is a small interface that the class's own code installs when it exists;
// until then its slot is empty and callers take the "none loaded" path. So the game's
// classes can be built in any order.
#include "core/math_types.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CHierarchy;
class CHierarchyObject;

// The game's HUD (game/hud/hud.h), which installs itself when it is loaded.
class IGameHud {
public:
    virtual ~IGameHud() = default;
    // The HUD's "Cursor context label" shows the key's text beside the pointer; nothing for
    // an empty text. On top, the label draws over everything until a hide on top.
    virtual void ShowCursorTextEx(const std::string& text, bool onTop, const color& tint) = 0;
    virtual void HideCursorTextEx(bool onTop) = 0;
    // An empty background leaves the label's own.
    virtual void ShowCursorText(const std::string& text, const color& tint, const std::string& background) = 0;
    virtual void HideCursorText() = 0;
    // The text stands beside this object instead of the pointer while it lives; empty clears.
    virtual void SetContextObject(const std::shared_ptr<CHierarchyObject>& object) = 0;
    // The "Bad Use Item Action" resolved; empty when unset.
    virtual std::shared_ptr<CHierarchyObject> GetBadUseItemAction() = 0;
    // False without the label.
    virtual bool GetCursorLabelFont(std::string& outFontName) = 0;
    virtual bool GetHelpLabelFont(std::string& outFontName) = 0;
    // The HUD object, the parent of switcher highlight clones; empty without one.
    virtual std::shared_ptr<CHierarchyObject> GetHudObject() { return nullptr; }
    // The "Touch Device switcher scenario", the template of switcher highlights.
    virtual std::shared_ptr<CHierarchyObject> GetTouchSwitcherScenario() { return nullptr; }
    // The text the cursor-context label shows now; empty without the label.
    virtual std::string GetCursorContextText() { return {}; }
    // Cut scenes: the black bars, and the objects a playing cut scene uses.
    virtual void ShowBlackbars() {}
    // Shows the bars and calls the object's named function once they are shown; false when
    // the HUD will not call back.
    virtual bool ShowBlackbarsEx(const std::shared_ptr<CHierarchyObject>& /*object*/, const std::string& /*function*/) {
        return false;
    }
    virtual void HideBlackbars() {}
    // "Hide Blackbars EnterLocation": the bars go when the HUD is next entered.
    virtual void SetHideBlackbarsOnEnterLocation(bool /*hide*/) {}
    // "Cutscene parent", "Cutscene Skip button" and "Cutscene Button Ref", resolved.
    virtual std::shared_ptr<CHierarchyObject> GetCutsceneParent() { return nullptr; }
    virtual std::shared_ptr<CHierarchyObject> GetCutsceneSkipButton() { return nullptr; }
    virtual std::shared_ptr<CHierarchyObject> GetCutsceneButtonRef() { return nullptr; }
    // Minigame mode: the HUD keeps the minigame weakly with its par time and the position of
    // its skip-progress scenario (seconds), and shows the minigame's buttons.
    virtual void SetMinigame(float /*parSeconds*/, const std::shared_ptr<CHierarchyObject>& /*minigame*/,
                             float /*skipProgress*/) {}
    // The minigame shown now; empty in the normal mode.
    virtual std::shared_ptr<CHierarchyObject> GetMinigame() { return nullptr; }
    // Back to the normal mode; suspending tells the mode managers that the minigame only left.
    virtual void SetNormalMode(bool /*suspending*/) {}
    virtual void SetHelpText(const std::string& /*textKey*/) {}
    // False without a help label.
    virtual bool GetHelpLabelText(std::string& /*outText*/) { return false; }
    // The time of the "MG Progress Bar Scenario"; 0 without one.
    virtual float GetSkipProgress() { return 0.0f; }
    // The skip-progress scenario jumps to the kept par time.
    virtual void FillSkipProgress() {}
    virtual void DisableSkipMinigameButton() {}
    // Shown and taking input again, or not; a hidden-object game's end activates it.
    virtual void Activate() {}
    virtual void Deactivate() {}
    // Mode 0 inventory, 1 minigame, 2 hidden-object, 3 interactive hidden-object; false when
    // the HUD has no such mode.
    virtual bool SetMode(int /*mode*/, const std::shared_ptr<CHierarchyObject>& /*argument*/) { return false; }
    // The "Menu button" object; empty without one.
    virtual std::shared_ptr<CHierarchyObject> GetMenuButtonObject() { return nullptr; }
    // Where a highlight overlay moves while it runs; empty leaves it under its own parent.
    virtual std::shared_ptr<CHierarchyObject> GetHighlightParent() { return nullptr; }
};

// One result of the hint search: what to do (kind 0 to 14) and the objects it is about.
// Each kind sets only the references it names.
struct SHintData {
    enum EKind : int {
        kPickUp = 0,
        kActivate = 1,
        kItemOnObject = 2,
        kMinigame = 3,
        kHiddenObjects = 4,
        kHierarchySwitcher = 5,
        kZoomSwitcher = 6,
        kMinigameSwitcher = 7,
        kCloseZoom = 8,
        kMap = 9,
        kItemV2OnObject = 10,
        kItemOnHook = 11,
        kItemV2OnHook = 12,
        kHook = 13,
        kPickUpItemV2 = 14,
    };

    SHintData() = default;
    explicit SHintData(int hintKind) : kind(hintKind) {}

    int kind = 0;
    // An inventory item (kinds 2, 11).
    std::shared_ptr<CHierarchyObject> item;
    // An instance of the second item system (kinds 10, 12, 14).
    std::shared_ptr<CHierarchyObject> itemV2;
    // The game object to pick up (kind 0).
    std::shared_ptr<CHierarchyObject> pickupObject;
    // The game object to use, or to use the item on (kinds 1, 2, 10).
    std::shared_ptr<CHierarchyObject> object;
    std::shared_ptr<CHierarchyObject> minigame;
    // The hidden-object instance to play and the item in it to point at (kind 4).
    std::shared_ptr<CHierarchyObject> hoInstance;
    std::shared_ptr<CHierarchyObject> hoItem;
    // The game map that stands for the start scene's hierarchy (kind 9).
    std::shared_ptr<CHierarchyObject> mapLocation;
    // A hint hook of a logic object (kinds 11 to 13).
    std::shared_ptr<CHierarchyObject> hook;
    // The start scene's switcher to take first (kinds 6, and 5 and 7).
    std::shared_ptr<CHierarchyObject> zoomSwitcher;
    std::shared_ptr<CHierarchyObject> hierarchySwitcher;
};

class IHintService {
public:
    virtual ~IHintService() = default;
    // Removes the temporary hint objects and stops the running hint effects.
    virtual void CancelHint() = 0;
    // The hint effects at the world points; the vector is passed on as the hint system reads it.
    virtual void ShowHintAtPoints(const std::vector<vec2>& points, const vec2& extra) = 0;
    // The widget the running hint points at; empty without one.
    virtual std::shared_ptr<CHierarchyObject> GetHintTargetWidget() { return nullptr; }
    // A chain of hint effects from object to object (the map, deductions, pair matching).
    virtual void ShowHintOnObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& /*objects*/) {}
    // A silent search from the hierarchy's root: is something left to do there.
    virtual bool HasHintIn(const std::shared_ptr<CHierarchy>& /*hierarchy*/) { return false; }
    // The hints a player would get now, for auto-play: the list is emptied, then filled;
    // false when the search found nothing.
    virtual bool SearchForAutoPlay(std::vector<SHintData>& hints) {
        hints.clear();
        return false;
    }
    // The hint logic, limited to the zoom content, finds a use for the item there; false
    // without the hint logic.
    virtual bool ItemHasUseIn(const std::shared_ptr<CHierarchyObject>& /*content*/,
                              const std::shared_ptr<CHierarchyObject>& /*item*/) {
        return false;
    }
    // Hint targets glimmer, or stop.
    virtual void SetGlimmeringEnabled(bool /*enabled*/) {}
    // The hint button fades in, or out while the minigame buttons stand in its place.
    virtual void SetHintButtonShown(bool /*shown*/) {}
};

class ICommentService {
public:
    virtual ~ICommentService() = default;
    // Every live comment bubble.
    virtual void HideAllComments() = 0;
    virtual void SetVoiceOversEnabled(bool enabled) = 0;
    // The font of the live "Minor" comment; false when there is none.
    virtual bool GetMinorCommentFont(std::string& outFontName) = 0;
    // Starts or stops the current comment's voice.
    virtual void PlayCurrentVoice(bool /*play*/, bool /*halfVolume*/) {}
    // Forbidding stops the current voice.
    virtual void SetCommentVoiceAllowed(bool /*allowed*/) {}
    // The first live comment of that name, in the order they registered; empty without one.
    virtual std::shared_ptr<CHierarchyObject> FindLiveComment(const std::string& /*name*/) { return nullptr; }
    // Plays the named voice-over as the current comment's voice (only while comment voices
    // are allowed when allowedOnly is set): the options dialog's volume sample.
    virtual void PlayVoiceOver(const std::string& /*name*/, bool /*allowedOnly*/) {}
};

// The one current used item that actions and conditions read while a use runs.
class IUsedItemService {
public:
    virtual ~IUsedItemService() = default;
    virtual void SetAsUsedItem(const std::shared_ptr<CHierarchyObject>& instance) = 0;
    virtual void ClearUsedItem() = 0;
};

class IParticleEffectService {
public:
    virtual ~IParticleEffectService() = default;
    // A clone of the template effect under the parent; empty when it cannot be made.
    virtual std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                          const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual void Play(const std::shared_ptr<CHierarchyObject>& effect) = 0;
    // The particles already out run out.
    virtual void StopEmitters(const std::shared_ptr<CHierarchyObject>& effect) = 0;
    // The emitters start again from their beginning.
    virtual void RestartEmitters(const std::shared_ptr<CHierarchyObject>& /*effect*/) {}
    // The effect's start then its play; its stop; whether it plays.
    virtual void StartEffect(const std::shared_ptr<CHierarchyObject>& /*effect*/) {}
    virtual void StopEffect(const std::shared_ptr<CHierarchyObject>& /*effect*/) {}
    virtual bool IsEffectPlaying(const std::shared_ptr<CHierarchyObject>& /*effect*/) { return false; }
    // The effect deletes itself once it has stopped.
    virtual void SetAutoDelete(const std::shared_ptr<CHierarchyObject>& /*effect*/, bool /*on*/) {}
    virtual void SetLooped(const std::shared_ptr<CHierarchyObject>& /*effect*/, bool /*on*/) {}
    // Particles emitted over the picture's opaque pixels, the picture stretched to the size.
    virtual void SetShapeImage(const std::shared_ptr<CHierarchyObject>& /*effect*/, const std::string& /*image*/) {}
    virtual void SetShapeSize(const std::shared_ptr<CHierarchyObject>& /*effect*/, const vec2& /*size*/) {}
};

// The highlight's next spot, in absolute units; the highlight effect installs it.
class IHighlightSpotService {
public:
    virtual ~IHighlightSpotService() = default;
    virtual void SetHighlightSpotTarget(const vec2& point) = 0;
};

class IInventoryService {
public:
    virtual ~IInventoryService() = default;
    // The item used on the target through the target's "UseOnObject".
    virtual void UseItemOnObject(const std::shared_ptr<CHierarchyObject>& item,
                                 const std::shared_ptr<CHierarchyObject>& target) = 0;
    // An item is held on the cursor.
    virtual bool HasSelectedItem() { return false; }
};

// The installed services; null while none is installed. The installer clears its slot
// before it goes away.
IGameHud* GetGameHud();
void SetGameHud(IGameHud* hud);
IHintService* GetHintService();
void SetHintService(IHintService* service);
ICommentService* GetCommentService();
void SetCommentService(ICommentService* service);
IUsedItemService* GetUsedItemService();
void SetUsedItemService(IUsedItemService* service);
IParticleEffectService* GetParticleEffectService();
void SetParticleEffectService(IParticleEffectService* service);
IHighlightSpotService* GetHighlightSpotService();
void SetHighlightSpotService(IHighlightSpotService* service);
IInventoryService* GetInventoryService();
void SetInventoryService(IInventoryService* service);

} // namespace Velto
