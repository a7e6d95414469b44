/*
 * Decides whether a hidden-object switcher takes input, and whether its particle effect plays,
 * from the state of the instances it leads to. The first UpdateState gathers those instances from
 * the target scene, the mini close-up and the hidden-object service, wraps them and sorts them by
 * order number. Later calls, made from Update and IsActive, ask the wrappers whether one is
 * available and bring input and effect into line with the answer. The wrappers reach an instance
 * by casting it to its peer interface. A click runs the base switcher's handling and then shows
 * the mini close-up if one is set.
 */
#include "game/zoom/ho_switcher.h"

#include "game/objects/game_services.h"
#include "game/profiles/profile.h"
#include "game/profiles/profile_manager.h"
#include "game/zoom/hidden_object_service.h"
#include "game/zoom/ho_instance_peers.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_system.h"
#include "reflection/typed_field.h"

#include <algorithm>

namespace Velto {

VELTO_RTTI_CLASS(CHOSwitcher, CHierarchySwitcher, "CHOSwitcher", 0);

namespace {

constexpr const char* kHOInstanceClassName = "CHOInstance";

// Casting a null pointer yields null, so an instance that is gone and an object without the
// interface look the same to callers, and one test covers both.
const IHOInstancePeer* AsHOInstance(const std::shared_ptr<CHierarchyObject>& object) {
    return dynamic_cast<const IHOInstancePeer*>(object.get());
}

IIHOSInstancePeer* AsIHOSInstance(const std::shared_ptr<CHierarchyObject>& object) {
    return dynamic_cast<IIHOSInstancePeer*>(object.get());
}

// Without a profile manager or an active profile the effect stays allowed; only an active profile
// whose difficulty equals kNoParticleDifficulty (3) forbids it.
bool IsParticleForbidden() {
    const std::shared_ptr<CProfileManager> profiles = GetProfileManager();
    const std::shared_ptr<CProfile> profile = profiles ? profiles->GetActiveProfile() : nullptr;
    return profile && profile->GetDifficulty() == CHOSwitcher::kNoParticleDifficulty;
}

} // namespace

// Wrappers.

bool cSimpleHoInstanceWrapper::IsAvailable() const {
    const IHOInstancePeer* instance = AsHOInstance(instance_.lock());
    return instance != nullptr && instance->IsRunningOrLaunchOnEnter();
}

std::int32_t cSimpleHoInstanceWrapper::GetOrderNumber() const {
    const IHOInstancePeer* instance = AsHOInstance(instance_.lock());
    return instance != nullptr ? instance->GetOrderNumber() : 0;
}

bool cSimpleHoInstanceWrapper::IsCompleted() const {
    const IHOInstancePeer* instance = AsHOInstance(instance_.lock());
    return instance != nullptr && instance->IsCompleted();
}

void cSimpleHoInstanceWrapper::Start() {
    // The strong reference is kept in a local so that the instance lives until StartHoGame
    // returns, even if that call drops its other owners.
    const std::shared_ptr<CHierarchyObject> object = instance_.lock();
    if (auto* instance = dynamic_cast<IHOInstancePeer*>(object.get()))
        instance->StartHoGame();
}

// Running is tested as well because CanStart depends on the instance's conditions: should they
// lapse during play, the switcher still leads back into the running scene.
bool cIHOSInstanceWrapper::IsAvailable() const {
    const IIHOSInstancePeer* instance = AsIHOSInstance(instance_.lock());
    return instance != nullptr && (instance->CanStart() || instance->IsRunning());
}

bool cIHOSInstanceWrapper::IsCompleted() const {
    const IIHOSInstancePeer* instance = AsIHOSInstance(instance_.lock());
    return instance != nullptr && instance->IsFinished();
}

// The result of Start is dropped: an instance that is finished or already running refuses, and the
// caller is not told.
void cIHOSInstanceWrapper::Start() {
    if (IIHOSInstancePeer* instance = AsIHOSInstance(instance_.lock()))
        instance->Start();
}

// The switcher.

bool CHOSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOSwitcher;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                                      "", "Particle", VELTO_FIELD_OFFSET(C, particle_))),
                                  "The particle effect to be played on the HO Switcher when a HO instance is active.") !=
              nullptr;
    // The field is added to the left of "&& ok"; the other way round, one failed field would keep
    // the later ones from being registered at all.
    ok = SetFieldDescription(classInfo->AddField(CreateReferenceField<CZoomContent>("", "Mini Ho Zoom",
                                                                                    VELTO_FIELD_OFFSET(C, miniHoZoom_))),
                             "A reference to ZoomContent containing a mini HO.") != nullptr &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Show tooltip", VELTO_FIELD_OFFSET(C, showTooltip_))) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CHOSwitcher::CHOSwitcher() = default;

CHOSwitcher::~CHOSwitcher() = default;

std::shared_ptr<CZoomContent> CHOSwitcher::GetMiniHoZoom() const { return miniHoZoom_.Lock(); }

void CHOSwitcher::SetMiniHoZoom(const std::shared_ptr<CZoomContent>& content) { miniHoZoom_ = content; }

void CHOSwitcher::AddInstance(const std::shared_ptr<CHierarchyObject>& instance) {
    // Skipping empty pointers here, as CollectInstances does for interactive ones, keeps the list
    // free of wrappers made around nothing.
    if (instance)
        instances_.push_back(std::make_shared<cSimpleHoInstanceWrapper>(instance));
}

void CHOSwitcher::CollectInstances() {
    // Set before the search, so a search that finds nothing still counts as done and is not
    // repeated on each update.
    instancesCollected_ = true;
    const std::shared_ptr<CClassTypeInfo> instanceClass = FindClass(kHOInstanceClassName);
    // Takes a classic instance only if it belongs to the game content being played, so extras
    // instances and main-game ones in the same scene do not open each other's switcher.
    const auto addMatching = [this](const std::shared_ptr<CHierarchyObjectCollection>& found) {
        if (!found)
            return;
        for (const std::shared_ptr<CHierarchyObject>& object : found->GetObjects())
            if (const IHOInstancePeer* instance = AsHOInstance(object); instance && instance->MatchesGameContent())
                AddInstance(object);
    };
    const std::shared_ptr<CHierarchy> target = FindTargetContent();
    if (target && instanceClass)
        addMatching(target->CollectObjectsOfClass(instanceClass));
    if (const std::shared_ptr<CZoomContent> mini = GetMiniHoZoom(); mini && instanceClass)
        addMatching(mini->CollectDescendantsOfClass(instanceClass));
    // Interactive instances count only in the target scene, not in the mini close-up.
    if (IHiddenObjectService* service = GetHiddenObjectService(); service && target) {
        const std::size_t count = service->GetRegisteredIHOSInstanceCount();
        for (std::size_t index = 0; index < count; ++index) {
            const std::shared_ptr<CHierarchyObject> instance = service->GetRegisteredIHOSInstance(index);
            // The service lists instances of any scene, so those owned by another hierarchy than
            // the target are left out.
            if (instance && instance->GetOwningHierarchy() == target.get())
                instances_.push_back(std::make_shared<cIHOSInstanceWrapper>(instance));
        }
    }
    // Sorts on the numbers the instances report at this moment. Classic instances numbered 20 and
    // 10 plus an interactive one, which reports 0, end up as 0, 10, 20. std::sort promises no
    // order among equal numbers.
    std::sort(instances_.begin(), instances_.end(),
              [](const std::shared_ptr<cHoInstanceWrapper>& a, const std::shared_ptr<cHoInstanceWrapper>& b) {
                  return a->GetOrderNumber() < b->GetOrderNumber();
              });
}

void CHOSwitcher::UpdateState() {
    if (!instancesCollected_)
        CollectInstances();
    // An empty list gives false, so a switcher that leads to no instance has its input turned off.
    const bool available = std::any_of(instances_.begin(), instances_.end(),
                                       [](const std::shared_ptr<cHoInstanceWrapper>& w) { return w->IsAvailable(); });
    IParticleEffectService* particles = GetParticleEffectService();
    const std::shared_ptr<CHierarchyObject> effect = particle_.Lock();
    const bool particleAllowed = !IsParticleForbidden();
    // Stops an effect that was started before the difficulty forbade it; the start and stop
    // branches below are then skipped, while input is still updated.
    if (!particleAllowed && effect && particles)
        particles->StopEffect(effect);
    // The input state doubles as the memory of the last answer. If an instance becomes available
    // while input is off, the effect starts and input goes on; the next call finds both equal and
    // moves on to the check below.
    if (available != IsInputEnabled()) {
        if (particleAllowed && effect && particles) {
            if (available)
                particles->StartEffect(effect);
            else
                particles->StopEffect(effect);
        }
        SetInputEnabled(available);
        return;
    }
    // Input already agrees, but the effect can be out of step, for example when it ended by itself
    // or became allowed again after a change of difficulty. Asking whether it plays first avoids
    // restarting it on every update.
    if (particleAllowed && effect && particles && particles->IsEffectPlaying(effect) != available) {
        if (available)
            particles->StartEffect(effect);
        else
            particles->StopEffect(effect);
    }
}

bool CHOSwitcher::IsActive() const {
    // The question itself keeps input and the particle in step with the instances.
    const_cast<CHOSwitcher*>(this)->UpdateState();
    return CGameObject::IsActive();
}

void CHOSwitcher::Update(float seconds) {
    CHierarchySwitcher::Update(seconds);
    // A step of zero seconds still reaches the base class but leaves input and effect as they are.
    if (seconds > 0.0f)
        UpdateState();
}

void CHOSwitcher::MouseClick(std::int32_t button, const vec2& position) {
    // Taken before the base handles the click, so the switcher outlives whatever that sets off and
    // can still be passed to the close-up as its opener.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CHierarchySwitcher::MouseClick(button, position);
    if (const std::shared_ptr<CZoomContent> mini = GetMiniHoZoom())
        mini->ShowFrom(keepAlive);
}

void CHOSwitcher::OnCreated(bool createdWhileLoading) {
    CHierarchySwitcher::OnCreated(createdWhileLoading);
    // An object being loaded is left to OnLoaded, which can tell from its flags whether the cursor
    // was already set.
    if (!createdWhileLoading)
        cursor_ = kCloseUpCursorName;
}

void CHOSwitcher::OnLoaded() {
    CHierarchySwitcher::OnLoaded();
    // The flag is raised together with the cursor, so the cursor is forced once and a later choice
    // survives further calls.
    if ((objectFlags_ & kFixedSwitcher) == 0) {
        cursor_ = kCloseUpCursorName;
        objectFlags_ |= kFixedSwitcher;
    }
}

} // namespace Velto
