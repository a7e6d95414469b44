// The project's input hooks: keys to the navigation keys and the in-game console, touches
// to the switchers of the scene, taps to the tap indicators and the missed-tap glow of the
// location switchers; and the cursor kept in step with the scene.
#include "game/project/project.h"

#include "core/in_game_console.h"
#include "core/kyve_interface.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project_constants.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "game/zoom/switcher_peer.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "input/cursor.h"
#include "input/cursor_object.h"
#include "input/gesture_event_info.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "reflection/rtti_cast.h"
#include "reflection/rtti_system.h"
#include "scene/base_scene_2d.h"
#include "scene/tap_indicator.h"

namespace Velto {
namespace {

// Holds the result as a shared pointer for the caller's scope. It is null when there is no engine
// core, so callers test it before use.
std::shared_ptr<IInput> LockInput() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// Compares the name of the object's own class, so an object of a derived class does not match.
// IsKindOf would let it through.
bool IsExactlyClass(const CHierarchyObject& object, const char* className) {
    return object.GetClassTypeInfo() && object.GetClassTypeInfo()->GetName() == className;
}

// Through the peer, so the project code does not pull the switcher classes into every
// program that links it.
ISwitcherPeer* AsSwitcher(const std::shared_ptr<CHierarchyObject>& object) {
    // The cast gives null for an empty or expired object as well as for one that is no switcher,
    // so callers need a single test. The raw pointer is good only while the caller holds the
    // shared pointer it came from.
    return dynamic_cast<ISwitcherPeer*>(object.get());
}

} // namespace

void CProject::ListenToInput() {
    const std::shared_ptr<IInput> input = LockInput();
    // The manager hangs from the input, so a missing core, input or manager all end in the same
    // quiet return.
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    if (!manager)
        return;
    // Once: a second entry would hear every event twice. The project asks for no gesture kinds
    // of its own, so recognition stays as the scene's objects want it.
    manager->RemoveInputListener(this);
    // The empty list is the set of gesture kinds asked for.
    manager->AddInputListener(GetSelf(), {});
}

void CProject::OnKeyDown(std::int32_t key, std::uint32_t modifiers, bool& handled) {
    // The navigation keys come first and may set handled. The console is given the key whatever
    // they answered, as handled is not looked at again here.
    OnNavigationKey(key, static_cast<std::int32_t>(modifiers), handled);
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole())
        console->HandleKey(key, static_cast<std::int32_t>(modifiers));
}

void CProject::OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) {
    OnTapped(widget, position);
}

void CProject::OnGestureBegan(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo&) {
    NotifySwitchersOfTouch(widget);
}

void CProject::OnGestureRecognized(const std::shared_ptr<CHierarchyObject>& widget, const SGestureEventInfo& event) {
    // The 1-2-3 gesture clears the input's source flag, and only while the cheat flag is set. The
    // switchers hear of this gesture too, as of any other.
    if (event.kind == kGestureOneTwoThree && IsCheatFlagSet())
        if (const std::shared_ptr<IInput> input = LockInput())
            input->SetSourceFlag(false);
    NotifySwitchersOfTouch(widget);
}

// Tells the active switchers that something other than themselves was touched. The touched
// switcher is left out by comparing pointers; with a null touched object, for a touch on nothing,
// none is left out.
void CProject::NotifySwitchersOfTouch(const std::shared_ptr<CHierarchyObject>& touched) {
    // The list may be rebuilt by what a switcher does.
    const std::vector<std::weak_ptr<CHierarchyObject>> switchers = switchers_;
    for (const std::weak_ptr<CHierarchyObject>& weak : switchers) {
        // The lock keeps the switcher alive while OnProjectTap runs, even if that call drops it
        // from the scene. Entries whose object is gone lock to null and are passed over.
        const std::shared_ptr<CHierarchyObject> object = weak.lock();
        ISwitcherPeer* switcher = AsSwitcher(object);
        if (switcher != nullptr && switcher->IsActive() && object != touched)
            switcher->OnProjectTap(touched);
    }
}

// Lights the location switchers as a hint once OnTapped has counted enough missed taps. Nothing
// glows in a hidden-object game, outside a running game or under a tutorial.
void CProject::LightLocationSwitchers() {
    if (IsCurrentNodeHOGame() || !currentGameContent_ || IsTutorialShown())
        return;
    // A copy, for the same reason as in NotifySwitchersOfTouch: the calls below may change the
    // list while it is walked.
    const std::vector<std::weak_ptr<CHierarchyObject>> switchers = switchers_;
    for (const std::weak_ptr<CHierarchyObject>& weak : switchers) {
        const std::shared_ptr<CHierarchyObject> object = weak.lock();
        ISwitcherPeer* switcher = AsSwitcher(object);
        // Exactly the class: other switchers do not glow for missed taps.
        if (switcher != nullptr && switcher->IsActive() && IsExactlyClass(*object, "CLocationSwitcher"))
            switcher->HighlightForHint(false);
    }
}

// Shows the hit or miss indicator, keeps the count of missed taps in a row and passes the tap to
// the switchers. Without tap settings none of this happens, and the switchers are not told either.
void CProject::OnTapped(const std::shared_ptr<CHierarchyObject>& object, const vec2& position) {
    const std::shared_ptr<CProject_TapSettings> settings = GetTapSettings();
    if (!settings)
        return;
    const bool inGame = currentGameContent_ != nullptr;
    const bool showTap = inGame ? settings->tapInGame : settings->tapInMenu;
    const bool showMiss = inGame ? settings->missTapInGame : settings->missTapInMenu;
    // Hidden-object games leave before the count, so taps there neither raise nor reset
    // missedTaps_ and show no indicator from here.
    if (IsCurrentNodeHOGame()) {
        NotifySwitchersOfTouch(object);
        return;
    }
    if (object) {
        // A tap on any object ends the row of misses.
        missedTaps_ = 0;
        if (showTap)
            ShowTapIndicator("OnTap", position);
    } else {
        ++missedTaps_;
        if (showMiss)
            ShowTapIndicator("OnMissTap", position);
    }
    // With a limit of 3, misses one and two go to the switchers, the third lights the location
    // switchers instead, and the fourth and later do nothing until a hit sets the count back to 0.
    // The test for equality makes the glow start once per row of misses.
    const int limit = settings->missTapCountInGame;
    if (missedTaps_ < limit)
        NotifySwitchersOfTouch(object);
    else if (missedTaps_ == limit)
        LightLocationSwitchers();
}

// Makes an indicator from the named template in the topmost scene and plays it at the tap. The
// answer is false, with nothing played, under an open dialog or when the hierarchy, the scene or
// the template's indicator is missing.
bool CProject::ShowTapIndicator(const std::string& templateName, const vec2& position) {
    if (dialogOpen_ || !sceneHierarchy_)
        return false;
    const std::shared_ptr<CHierarchyObject> scene = FindTopmostScene(sceneHierarchy_);
    if (!scene)
        return false;
    const std::shared_ptr<CTapIndicator> indicator =
        DynamicCast<CTapIndicator>(sceneHierarchy_->InstantiateTemplate("TapIndicator", templateName, scene));
    if (!indicator)
        return false;
    // Placed before it plays, so it does not start at the template's own position.
    indicator->SetPositionAbsolute(position);
    indicator->Play();
    return true;
}

// Looks through the root's direct children from last to first and takes the first that is a scene;
// deeper scenes are not found.
std::shared_ptr<CHierarchyObject> CProject::FindTopmostScene(const std::shared_ptr<CHierarchy>& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy ? hierarchy->GetRoot() : nullptr;
    if (!root)
        return nullptr;
    // The index is tested and then lowered, so three children are visited as 2, 1, 0, and with
    // none the loop ends at once without using the wrapped value.
    for (std::size_t index = root->GetChildCount(); index-- > 0;)
        if (std::shared_ptr<CHierarchyObject> child = root->GetChild(index); DynamicCast<CBaseScene2D>(child))
            return child;
    return nullptr;
}

void CProject::AttachCursorObject(const std::shared_ptr<CHierarchy>& hierarchy) {
    // Let go first, so the old scene's object is not kept when the new hierarchy has no scene.
    cursorObject_.reset();
    const std::shared_ptr<CHierarchyObject> scene = FindTopmostScene(hierarchy);
    std::shared_ptr<CCursorObject> object;
    if (scene) {
        // A scene entered again keeps the one it got; its save would keep every extra one.
        for (std::size_t index = 0; index < scene->GetChildCount() && !object; ++index) {
            object = DynamicCast<CCursorObject>(scene->GetChild(index));
        }
        if (!object)
            object = DynamicCast<CCursorObject>(hierarchy->NewObject("CCursorObject", "CCursorObject", scene));
    }
    cursorObject_ = object;
    IKyve* core = GetEngineCore();
    // Also called with null when no scene was found, so the cursor does not go on using the object
    // of the scene before.
    if (const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr)
        cursor->SetCursorObject(object);
}

// Acts only when the pointer crosses the edge of the active rectangle, so calling it again with
// the pointer on the same side leaves the cursor as it is.
void CProject::UpdateCursorArea() {
    const std::shared_ptr<IInput> input = LockInput();
    IInputPositionsTransformer* transformer = input ? input->GetPositionsTransformer() : nullptr;
    if (transformer == nullptr)
        return;
    const bool inside = transformer->WasInsideActiveRect();
    if (inside == pointerInGameArea_)
        return;
    pointerInGameArea_ = inside;
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ICursor> cursor = core != nullptr ? core->GetCursor() : nullptr;
    if (!cursor)
        return;
    // Inside, the cursor is set with an empty name. Outside it becomes \"Default\" in fullscreen,
    // and in a window it is left unchanged.
    if (inside)
        cursor->SetCursor(kCursorTypeNavRight, std::string());
    else if (fullscreen_)
        cursor->SetCursor(kCursorTypeNavRight, "Default");
}

} // namespace Velto
