#pragma once
// CBaseMinigame: the base of every minigame. It holds the running state (active, finished,
// skipping), runs the start, finish, skip, stop, suspend and resume protocol with its
// triggers, events and sounds, counts par times and play time from the game content's
// clock, hands the minigame to the HUD (par time, help text, skip progress, guidelines
// popup), keeps the piece the player carries on the cursor and feeds its forwarders every
// frame. A concrete minigame overrides InitMinigame, BuildBoard, Solve, Reset and Finish and
// calls the base operations. The plain class is a minigame that only scripts start, skip and
// finish.
#include "game/objects/game_object.h"
#include "game/project/project_peers.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/minigames.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CForwarder;
class CPath;
class CPathWalker;
class CRotator;
class CSimpleFader;
class CHierarchyObject2D;
class CPopUpContent;
class CZoomingRectangle;
class IGameHud;
class CInventory;
class CWidget;
class CZoomContent;

class CBaseMinigame : public CGameObject, public IMinigameTarget, public IMinigamePeer {
public:
    // Achievement events of a play period: the minigame's source code, the kinds, and the
    // details of a period closed by a skip or by leaving.
    static constexpr std::int32_t kAchievementSource = 9;
    static constexpr std::int32_t kDetailSkipped = 0x200;
    static constexpr std::int32_t kDetailLeft = 0x300;
    // Engine key codes of the right mouse button and the developer keys F1, H and S.
    static constexpr std::int32_t kRightButtonKey = 2;
    static constexpr std::int32_t kSkipKey = 82;
    static constexpr std::int32_t kFillKeyH = 43;
    static constexpr std::int32_t kFillKeyS = 54;
    static constexpr std::int32_t kCursorTextLayer = 8;
    static constexpr std::int32_t kPieceFilterLevel = 1;
    // The triggers of activation, deactivation, finish and skip; the containers connect to
    // their stages' "Minigame finished".
    static constexpr const char* kStartedTrigger = "Minigame started";
    static constexpr const char* kStoppedTrigger = "Minigame stopped";
    static constexpr const char* kFinishedTrigger = "Minigame finished";
    static constexpr const char* kSkippedTrigger = "Minigame skipped";

    CBaseMinigame();
    ~CBaseMinigame() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The minigame's own virtual operations.
    virtual void PublishToHud();
    virtual void UnpublishFromHud(bool suspending);
    virtual void SetPaused(bool paused);
    bool IsTimeFrozen() const override;
    virtual bool CanInteract() const;
    // Callers rely on no piece being carried afterwards.
    virtual void ReleaseCursorObject();
    // A second call does nothing.
    void Finish() override;
    // The hidden-object instance asks whether its game may end now, and tells the minigame it
    // is won or suspended.
    virtual bool IsHalted() const;
    virtual void BeginWin();
    virtual void Pause();
    bool MayFinish() const override { return IsHalted(); }
    void OnHOWin() override { BeginWin(); }
    void OnHOSuspend() override { Pause(); }
    // The instance hides (true) or shows (false) its scene's visuals over the minigame: the
    // minigame pauses while the scene shows and plays on when it goes.
    void SetHOVisuals(bool hidden) override { SetPaused(hidden); }
    bool IsHOMinigame() const override;
    virtual void CancelCursorObject();
    virtual void DisableEventReports();
    std::int32_t GetElapsedTime() override;
    virtual bool GetStartOnEnter() const;
    // True when the subclass keeps its own play periods.
    virtual bool SkipsPlayStatistics() const;
    // Once per object life, before the first activation or entry; IsFirstTimeInitialized
    // tells a fresh game from a loaded one.
    virtual void InitMinigame();
    // At every activation.
    virtual void BuildBoard();
    // Brings the board into its solved state and finishes; the base only finishes.
    virtual void Solve();
    // Restores the initial board; the base only says it has none.
    void Reset() override;

    // The life cycle.
    // Activates now, or when the location is entered while another scene is current.
    void Start() override;
    void Activate();
    void Deactivate();
    // Skips when the minigame allows it now; a refusal does nothing.
    void RequestSkip() override;
    void Skip();
    void Resume() override;
    void Suspend() override;

    // Inherited operations.
    bool IsFinished() const override { return finished_; }
    bool IsActive() const override { return active_; }
    // A hint at a minigame neither recharges the hint button nor counts as a hint.
    bool AllowsHintEffects() const override { return false; }
    bool IsAnimating(float& remainingSeconds) const override;
    using CGameObject::IsAnimating;
    // Every running forwarder's piece is written where its animation ends: a board that lays
    // itself out from where its pieces stand at load finds them in their places.
    void PoseForSave(bool atMoveEnd) override;
    // The panel's animations stop, then every pending forwarder completes, the last first
    // (FinishAnimations and the hierarchy's finishing of all animations come here).
    void StopAnimations() override;
    void Update(float seconds) override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    void OnLeave() override;
    void OnCreated(bool createdWhileLoading) override;
    void EnableInput() override { Start(); }
    void DisableInput() override { Deactivate(); }
    void ShowOwnHint() override;
    // A minigame answers an item with a request to skip itself.
    void ApplyItem(const std::shared_ptr<CHierarchyObject>& object) override;

    // For subclasses and the stage minigames.
    // Empty with "Dont touch HUD".
    IGameHud* GetHud() const;
    std::shared_ptr<CInventory> GetInventory() const;
    bool IsShownByHud() const;
    float GetParTime() const;
    std::int32_t GetPlayTime() const;
    void StartPlayTimer();
    void StopPlayTimer();
    bool IsSkipping() const { return skipping_; }
    // A container marks its sub-minigames so that only it talks to the HUD.
    void SetDontTouchHud(bool on) { dontTouchHud_ = on; }
    bool GetDontTouchHud() const { return dontTouchHud_; }
    bool IsFirstTimeInitialized() const { return firstTimeInitialized_; }
    bool IsFirstTimeStarted() const { return firstTimeStarted_; }
    bool IsPlayPeriodOpen() const { return playPeriodOpen_; }
    bool IsCursorTextShown() const { return cursorTextShown_; }
    const std::string& GetHelpText() const { return helpText_; }
    bool AreForwardersIdle() const { return forwarders_.empty(); }
    void SetCursorText(const std::string& name);
    void SetCursorTextAt(const std::string& name, const vec2& offset);
    void RestrictInputToCursorText(bool on);
    void RestrictInputToPieces(bool on);
    void ShowGuidelinesPopup(bool show, const std::shared_ptr<CHierarchyObject>& caller);
    void ToggleGuidelinesPopup(const std::shared_ptr<CHierarchyObject>& caller);
    void ToggleGuidelines(const std::shared_ptr<CHierarchyObject>& opener) override { ToggleGuidelinesPopup(opener); }
    bool HasGuidelines() const override;
    std::int32_t GetMinigamePlayTime() const override { return GetPlayTime(); }
    // Appended at the end of the list; the minigame feeds it from the next update on.
    void AddForwarder(const std::shared_ptr<CForwarder>& forwarder);
    // The starting operations: each appends its forwarder and returns it, or returns an
    // empty pointer (and starts nothing) without an object.
    std::shared_ptr<CSimpleFader> FadeObject(const std::shared_ptr<CHierarchyObject2D>& object, bool fadeIn,
                                             float duration, float delay);
    // The angle is relative to the object's current rotation.
    std::shared_ptr<CRotator> RotateObject(const std::shared_ptr<CHierarchyObject2D>& object, float angle,
                                           float duration, float delay);
    // To a world point; a duration of 0 or less places the object at once and returns nothing.
    std::shared_ptr<CPathWalker> MoveObjectTo(const std::shared_ptr<CHierarchyObject2D>& object, const vec2& point,
                                              float duration);
    // To a position in the object's parent coordinates; otherwise as MoveObjectTo.
    std::shared_ptr<CPathWalker> MoveObjectRelative(const std::shared_ptr<CHierarchyObject2D>& object,
                                                    const vec2& position, float duration);
    // The walker gets a copy of the path.
    std::shared_ptr<CPathWalker> AddPathWalker(const std::shared_ptr<CHierarchyObject2D>& object, const CPath& path,
                                               float delay);
    // The piece carried on the cursor; subclasses store it when the player takes one.
    void SetHeldPiece(const std::shared_ptr<CHierarchyObject>& piece) { heldPiece_ = piece; }
    std::shared_ptr<CHierarchyObject> GetHeldPiece() const { return heldPiece_; }

    // Whether the screen point lies in the widget's rectangle, taken in the widget's own
    // frame; false when the reference does not resolve.
    static bool IsPointInWidget(const vec2& point, const reference_ptr<CWidget>& widget);

    // The current game content's played time in milliseconds; 0 without an owner.
    std::int32_t ReadGameClock() const;

protected:
    // The owner of the minigame's hierarchy (the project); empty without one.
    std::shared_ptr<CHierarchyObject> GetProjectOwner() const;
    // The owner as a minigame host; null when it is none.
    IMinigameHost* GetHost() const;
    // The HUD's object lives in a hierarchy of the same game as this minigame.
    bool HudBelongsHere(IGameHud& hud) const;
    void PostPeriodEvent(std::int32_t kind, std::int32_t detail);
    void OpenPlayPeriod();
    void ClosePlayPeriod(std::int32_t detail);
    bool IsInEditHierarchy() const;
    void Initialise();

    std::list<std::shared_ptr<CForwarder>> forwarders_;
    // What the save pose moved, put back after the save.
    struct SPiecePose {
        std::weak_ptr<CHierarchyObject2D> piece;
        vec2 position;
        float rotation = 0.0f;
        color tint;
    };
    std::vector<SPiecePose> savePoses_;
    // Scratch of Update: the forwarders present at the frame's start.
    std::vector<std::shared_ptr<CForwarder>> feeding_;
    float normalTime_ = 60.0f;
    float advancedTime_ = 90.0f;
    float expertTime_ = 120.0f;
    float skipProgress_ = 0.0f;
    std::string helpText_;
    bool cursorTextShown_ = false;
    bool dontTouchHud_ = false;
    bool skipping_ = false;
    reference_ptr<CPopUpContent> guidelinesPopup_;
    reference_ptr<CZoomingRectangle> zoomingRectangle_;
    bool initialised_ = false;
    bool active_ = false;
    bool firstTimeInitialized_ = true;
    bool finished_ = false;
    bool firstTimeStarted_ = true;
    bool playsMechanicsSounds_ = true;
    bool playPeriodOpen_ = false;
    bool startOnEnter_ = false;
    bool hideZoomsOnSkip_ = true;
    std::int32_t elapsed_ = 0;
    std::int32_t clockSample_ = 0;
    bool reportsEvents_ = true;
    std::int32_t playTime_ = 0;
    std::int32_t playTimerStart_ = -1;
    std::shared_ptr<CHierarchyObject> heldPiece_;
    // The zoom content this minigame lies in, found again only when a link moved or the class
    // map changed: pieces ask CanInteract every frame.
    const CZoomContent* EnclosingZoomContent() const;
    mutable const CZoomContent* zoomContent_ = nullptr;
    mutable std::uint64_t zoomLinkEpoch_ = 0;
    mutable std::uint64_t zoomClassGeneration_ = 0;
};

} // namespace Velto
