/*
 * Ties a button to the minigame of the current hidden-object instance. Update follows the instance
 * and shows or hides the button, while MouseClick decides from the instance's state whether to
 * start, resume, pause or toggle. Both look the instance up afresh through the hidden-object
 * service, so nothing about it is stored here and a change of instance takes effect by itself.
 */
#include "minigames/matchmany/mm_launch_button.h"

#include "game/hidden_objects/ho_instance.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/zoom_scene.h"
#include "reflection/class_registration.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CMMLaunchButton, CButton, "CMMLaunchButton", 0);

namespace {

// These names serve both the registration of the event groups and the calls that run them, so the
// two have to stay the same.
constexpr const char* kActivated = "OnMinigameActivated";
constexpr const char* kDeactivated = "OnMinigameDeactivated";

std::shared_ptr<CHOInstance> LaunchCurrentInstance() {
    IHiddenObjectService* service = GetHiddenObjectService();
    IHOInventory* inventory = service != nullptr ? service->GetActiveHOInventory() : nullptr;
    return inventory != nullptr ? DynamicCast<CHOInstance>(inventory->GetCurrentInstance()) : nullptr;
}

} // namespace

bool CMMLaunchButton::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = AddActionGroupField(classInfo, "Events", kActivated) != nullptr;
    ok = AddActionGroupField(classInfo, "Events", kDeactivated) != nullptr && ok;
    return ok;
}

CMMLaunchButton::CMMLaunchButton() = default;
CMMLaunchButton::~CMMLaunchButton() = default;

void CMMLaunchButton::Update(float seconds) {
    CButton::Update(seconds);
    if (const std::shared_ptr<CHOInstance> instance = LaunchCurrentInstance()) {
        const bool loaded = instance->HasLoadedMinigame();
        const bool shown = instance->IsHoMinigameShown();
        const bool show = loaded || shown;
        // Visibility is set only when it changes, not on each update.
        if (show != IsVisible())
            SetVisible(show);
    } else if (IsVisible()) {
        SetVisible(false);
    }
}

void CMMLaunchButton::Activated() {
    // The event's actions run before the zoom scene is looked up, so the lookup sees whatever they
    // changed.
    RunEventActions(kActivated);
    if (const std::shared_ptr<CZoomScene> zoom = GetVisibleZoomScene())
        zoom->ApplyForceOneScene(false);
}

void CMMLaunchButton::MouseClick(std::int32_t button, const vec2& position) {
    // Holds the button until the end of the click, since the base's handling or an event action
    // may delete it.
    const std::shared_ptr<CHierarchyObject> keep = GetSelf();
    CButton::MouseClick(button, position);
    if (button != 0)
        return;
    const std::shared_ptr<CHOInstance> instance = LaunchCurrentInstance();
    if (!instance)
        return;
    // The instance's own HO minigame goes first; the loaded minigame below is reached only without
    // one. Shown means pause, active but not shown means resume, and neither means start.
    if (instance->HasHoMinigame()) {
        if (instance->IsHoMinigameShown()) {
            instance->PauseHoMinigame();
            RunEventActions(kDeactivated);
            return;
        }
        if (instance->IsHoMinigameActive())
            instance->ResumeHoMinigame();
        else
            instance->StartHoMinigame();
        Activated();
        return;
    }
    if (!instance->HasLoadedMinigame())
        return;
    // Read before the switch, because the event to run depends on the state the click found.
    const bool running = instance->IsMinigameRunning();
    instance->SetMinigameRunning(!running);
    if (running)
        RunEventActions(kDeactivated);
    else
        Activated();
}

} // namespace Velto
