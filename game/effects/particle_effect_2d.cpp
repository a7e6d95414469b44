/*
 * Ties a shared effect instance to the scene object's life cycle and to its graphics emitters.
 * Loading or a changed file name looks the instance up, Play resets the playback state, and Update
 * advances it, passes the particles to the graphics and loops or stops once nothing is alive.
 * These methods share the flags, the state and the list of graphics emitters; containers, emitter
 * records and graphics emitters are matched by index. The instance can be empty, so it is tested
 * before use. The service at the end drives effects through plain hierarchy objects.
 */
#include "game/effects/particle_effect_2d.h"

#include "core/thread.h"
#include "game/effects/effect_manager.h"
#include "game/effects/particle_simulation.h"
#include "game/objects/game_services.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/validation_report.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/class_type_info.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/field_property.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CParticleEffect2D, CHierarchyObject2D, "CParticleEffect2D", 0);

namespace {

// Registration gives each of these names an action group and a trigger. The calls of FireEvent
// spell the same names as literals, so a renamed event has to change in both places.
constexpr const char* kEvents[] = {"OnPlay", "OnStop", "OnLoop"};

// An empty string is blank too, as the search finds nothing in it either.
bool IsBlankEffectName(const std::string& text) {
    return text.find_first_not_of(" \t\r\n") == std::string::npos;
}

// Rotation by the angle, then the translation, in the row-vector convention.
Matrix4 EmitterMatrix(float radians, const vec2& position) {
    Matrix4 matrix = Matrix4::Identity();
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    // With a quarter turn and position (10, 0) the rows are (0, 1) and (-1, 0), so the point (1,
    // 0) lands on (10, 1).
    matrix(0, 0) = c;
    matrix(0, 1) = s;
    matrix(1, 0) = -s;
    matrix(1, 1) = c;
    matrix(3, 0) = position.x;
    matrix(3, 1) = position.y;
    return matrix;
}

} // namespace

bool CParticleEffect2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CParticleEffect2D;
    bool ok = true;
    // One failed field makes the whole registration answer false, because ok is carried on in the
    // conjunction, but the remaining fields are still added.
    const auto add = [&](const std::shared_ptr<CClassField>& field, const char* description) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        if (added && description != nullptr)
            SetFieldDescription(added, description);
        return added;
    };
    // The flag fields all share this offset and differ only in the mask they read and write.
    const std::size_t flags = VELTO_FIELD_OFFSET(C, objectFlags_);
    CClassTypeInfo::BeginGroup("");
    add(CreateFlagField("", "Looped", flags, kLooped), "Select to automatically restart the emitter after it expires.");
    add(CreateFlagField("", "Autostart", flags, kAutostart), "Automatically start emitting particles.");
    add(CreateFlagField("", "Autostart Once", flags, kAutostartOnce),
        "Select to clear autostart flag after first invoke.");
    add(CreateFlagField("", "Offset Start", flags, kOffsetStart),
        "Start the effect at fixed time offset of the emitter.");
    add(CreateFlagField("", "On Top", flags, kOnTop), "Render the particle on top of everything.");
    add(CreateFloatField("", "Time Multiplier", VELTO_FIELD_OFFSET(C, timeMultiplier_)),
        "Time multiplier used to slow down or speed up the effect animation.");
    // OnNotification recognises this field by its display name, so the text here and the
    // comparison there have to stay the same.
    SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Effect File", VELTO_FIELD_OFFSET(C, effectFile_)),
                                           "Effect file associated with this object."),
                                       kFieldFlagFileName),
                       "Effect (*.veltoeffect)");
    ApplyFieldFlags(add(CreateFlagField("", "Auto Delete", flags, kAutoDelete), nullptr), kFieldFlagReported);
    ApplyFieldFlags(add(CreateFlagField("", "Playing", flags, kPlaying), nullptr), kFieldFlagReported);
    for (const char* event : kEvents) {
        // The call stands left of ok so that the group is added even after an earlier failure.
        ok = AddActionGroupField(classInfo, "Events", event) != nullptr && ok;
        classInfo->AddTrigger(CreateVoidTriggerDef(event));
    }
    classInfo->AddFunction(MakeFunctionDef("Play", &C::ScriptPlay, kFunctionKindConsole));
    classInfo->AddFunction(MakeFunctionDef("Stop", &C::ScriptStop, kFunctionKindConsole));
    classInfo->AddFunction(MakeFunctionDef("StopEmitters", &C::ScriptStopEmitters, kFunctionKindConsole));
    return ok;
}

// With this flag on, an object set to autostart plays at its first OnEnter and then loses
// kAutostart, so entering the scene again does not start it anew.
CParticleEffect2D::CParticleEffect2D() { objectFlags_ |= kAutostartOnce; }

CParticleEffect2D::~CParticleEffect2D() = default;

// The actions run here may delete or restart the object. Callers therefore bring the flags and the
// state up to date first and either fire last or hold a reference to the object.
void CParticleEffect2D::FireEvent(const char* name) {
    FireTrigger(name);
    RunEventActions(name);
}

// Needs an instance; the callers test for it. The two flags are set between the reset and the
// pre-run, since EmitterStep does nothing for a state that is not alive.
void CParticleEffect2D::Restart() {
    world_ = GetWorldMatrix();
    instance_->ResetState(state_, world_);
    state_.emittersStopped = false;
    state_.alive = true;
    if ((objectFlags_ & kOffsetStart) != 0)
        instance_->PreWarm(state_, world_);
}

// Reads the flag at the moment playing begins, or when an object stored as playing is loaded.
void CParticleEffect2D::ApplyDrawGroup() {
    SetGfxParam((objectFlags_ & kOnTop) != 0 ? kOnTopGroup : kNormalGroup);
}

// A pending effect is taken first, so that a playing object loaded in the background is restarted
// even though the rest is skipped for it. Without an instance the object still becomes playing and
// fires its event.
void CParticleEffect2D::Play() {
    TakePendingEffect();
    if (IsPlaying())
        return;
    if (instance_)
        Restart();
    ApplyDrawGroup();
    objectFlags_ |= kPlaying;
    FireEvent("OnPlay");
}

void CParticleEffect2D::Stop() {
    if (!IsPlaying())
        return;
    // The flag goes before the event is fired: a Stop called from the event's actions then returns
    // at once, and a Play called from them starts the effect anew.
    objectFlags_ &= ~kPlaying;
    if (instance_) {
        instance_->ResetState(state_, Matrix4::Identity());
        state_.emittersStopped = false;
        state_.alive = false;
    }
    SyncGfxEmitters(false);
    // The event's actions may drop the last outside holder.
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    FireEvent("OnStop");
    // Tested after the event, so actions that switch automatic deletion on or off still have their
    // say.
    if ((objectFlags_ & kAutoDelete) != 0) {
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            hierarchy->DeleteObject(self);
    }
}

// The object stays playing while its living particles run out; Update calls Stop when the last one
// is gone, even for a looped effect.
void CParticleEffect2D::StopEmitters() {
    if (instance_)
        state_.emittersStopped = true;
}

void CParticleEffect2D::StartEmitters() {
    // Cleared before Play, which returns early for a playing effect: that one just goes on
    // emitting, while a stopped one is restarted from the beginning.
    if (instance_)
        state_.emittersStopped = false;
    Play();
}

void CParticleEffect2D::CollapseTo(const vec2& point, float time, float age) {
    const vec2 local = WorldToLocal(point, true);
    world_ = GetWorldMatrix();
    // The same point through the matrix that births use, for particles kept in world coordinates.
    // With a translation of (100, 50) and no rotation, local (3, 4) becomes (103, 54). Particles
    // of the other emitters are steered by the local point.
    const vec2 world{local.x * world_(0, 0) + local.y * world_(1, 0) + world_(3, 0),
                     local.x * world_(0, 1) + local.y * world_(1, 1) + world_(3, 1)};
    if (instance_)
        AttractParticles(*instance_, state_, world, local, time, age);
}

void CParticleEffect2D::SetAutoDelete(bool on) {
    if (on)
        objectFlags_ |= kAutoDelete;
    else
        objectFlags_ &= ~kAutoDelete;
}

void CParticleEffect2D::SetLoopedHint(bool) {}

bool CParticleEffect2D::IsEmitting() const { return IsPlaying() && !state_.emittersStopped; }

bool CParticleEffect2D::IsFinite() const {
    if (!instance_)
        return true;
    for (const SEmitterData& record : instance_->GetEmitters())
        if (record.duration < 0.0f && !record.explodeOnStart)
            return false;
    return true;
}

// True when waiting is enough for the effect to end: a looped or endless one qualifies only after
// its emitters were stopped.
bool CParticleEffect2D::EndsByItself() const {
    return IsPlaying() && ((!IsLooped() && IsFinite()) || state_.emittersStopped);
}

bool CParticleEffect2D::IsAnimating() const { return EndsByItself() || CHierarchyObject2D::IsAnimating(); }

void CParticleEffect2D::StopAnimations() {
    // Asked before the base runs, so that nothing the base changes can alter the answer. Effects
    // that would go on for ever are left playing.
    const bool ends = EndsByItself();
    CHierarchyObject2D::StopAnimations();
    if (ends)
        Stop();
}

// The box is centred on the origin and its border is outside: with a width of 50, x = 24.9 is a
// hit and x = 25 is not. A width or height of zero is hit nowhere.
bool CParticleEffect2D::InCenteredBox(const vec2& worldPoint) const {
    const vec2 local = WorldToLocal(worldPoint, true);
    const float halfWidth = GetWidth() * 0.5f;
    const float halfHeight = GetHeight() * 0.5f;
    return -halfWidth < local.x && local.x < halfWidth && -halfHeight < local.y && local.y < halfHeight;
}

bool CParticleEffect2D::ContainsPoint(const vec2& worldPoint) const { return InCenteredBox(worldPoint); }

std::int32_t CParticleEffect2D::HitTestCode(const vec2& worldPoint) const { return InCenteredBox(worldPoint) ? 10 : 12; }

bool CParticleEffect2D::Validate(IValidationReport& report) {
    // The base is asked first, so its own messages reach the report even when the effect name is
    // blank.
    const bool base = CHierarchyObject2D::Validate(report);
    if (IsBlankEffectName(effectFile_)) {
        report.AddMessage("Empty particle effect", GetFullPath(), 0);
        return false;
    }
    return base;
}

void CParticleEffect2D::OnEnter() {
    CHierarchyObject2D::OnEnter();
    TakePendingEffect();
    if ((objectFlags_ & kAutostart) != 0) {
        Play();
        // The flag is cleared even when Play found the object playing already, as after loading a
        // stored playing effect.
        if ((objectFlags_ & kAutostartOnce) != 0)
            objectFlags_ &= ~kAutostart;
    }
    // Forced, so images, blend modes, visibility and matrices are set again although the number of
    // emitters may not have changed.
    SyncGfxEmitters(true);
}

void CParticleEffect2D::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
    const std::pair<const char*, const char*> hinted[] = {
        {"Pivot", "Transformation"}, {"Width", ""}, {"Height", ""}, {"Pivot In Center", ""}};
    for (const auto& [name, group] : hinted)
        if (const std::shared_ptr<IProperty> property = FindProperty(name, group))
            property->SetInactive(true);
}

void CParticleEffect2D::Destroy() {
    CHierarchyObject2D::Destroy();
    // The base let its graphics objects go; held here they would outlive the object.
    gfxEmitters_.clear();
    instance_.reset();
}

void CParticleEffect2D::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // An object being loaded keeps its stored size, and OnLoaded looks its effect up.
    if (createdWhileLoading)
        return;
    SetWidth(50.0f);
    SetHeight(50.0f);
    ReloadEffect();
}

void CParticleEffect2D::ReloadEffect() {
    // The manager is the main thread's: a background load asks once its scene is taken in.
    effectPending_ = !IsMainThread();
    if (effectPending_) {
        instance_.reset();
        return;
    }
    const std::shared_ptr<CEffectManager> manager = GetEffectManager();
    // Without a manager the object simply has no instance, and Update passes it by.
    instance_ = manager ? manager->GetEffect(effectFile_, true) : nullptr;
    // The state is indexed like the instance's records, so what belonged to an earlier instance
    // must not be carried over.
    if (instance_) {
        world_ = GetWorldMatrix();
        instance_->ResetState(state_, world_);
    }
}

void CParticleEffect2D::OnLoaded() {
    CHierarchyObject2D::OnLoaded();
    ReloadEffect();
    // A stored playing effect resumes without a second "OnPlay".
    if (IsPlaying()) {
        // On a background load there is no instance yet; TakePendingEffect does this restart
        // later.
        if (instance_)
            Restart();
        ApplyDrawGroup();
    }
}

// Does nothing unless a look-up is due and this is the main thread, so Play, OnEnter and Update
// can call it freely.
void CParticleEffect2D::TakePendingEffect() {
    if (!effectPending_ || !IsMainThread())
        return;
    ReloadEffect();
    if (IsPlaying() && instance_)
        Restart();
}

void CParticleEffect2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    if (!field) {
        CHierarchyObject2D::OnNotification(field);
        return;
    }
    // The names handled here are not passed on to the base. Width and height need no work, as this
    // class reads them only when the hit box is tested.
    const std::string& name = field->GetName();
    if (name == "Effect File") {
        ReloadEffect();
    } else if (name == "Pivot") {
        // The effect's origin is its pivot: a pivot change moves the effect instead.
        const vec2 delta = LocalVectorToWorld(GetPivot());
        Move(delta);
        SetPivotValue({0.0f, 0.0f});
        MarkSubtree(kMarkMatrix | kMarkPosition);
    } else if (name == "Width" || name == "Height") {
    } else {
        CHierarchyObject2D::OnNotification(field);
    }
}

void CParticleEffect2D::Update(float seconds) {
    CHierarchyObject2D::Update(seconds);
    TakePendingEffect();
    // The negated comparison turns away zero, negative and NaN steps alike.
    if (!instance_ || !(seconds > 0.0f) || !IsPlaying())
        return;
    // Stop may delete this object; it stays alive until the update returns.
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    world_ = GetWorldMatrix();
    // The multiplier scales the effect's time only: a frame of 0.02 seconds at a multiplier of 2
    // advances it by 0.04, while the base has been given the plain 0.02.
    const bool changed = instance_->Advance(state_, world_, seconds * timeMultiplier_);
    SyncGfxEmitters(changed);
    if (state_.alive)
        return;
    // A new round starts from a plain reset, without the pre-run that Restart does for an offset
    // start. The event comes last, since its actions may stop the effect.
    if (IsLooped() && !state_.emittersStopped) {
        instance_->ResetState(state_, world_);
        state_.emittersStopped = false;
        state_.alive = true;
        SyncGfxEmitters(false);
        FireEvent("OnLoop");
        return;
    }
    Stop();
}

void CParticleEffect2D::OnTransformUpdated() {
    CHierarchyObject2D::OnTransformUpdated();
    world_ = GetWorldMatrix();
    // When the counts differ there is no safe pairing by index; the next SyncGfxEmitters rebuilds
    // the list and sets the matrices itself.
    if (!instance_ || gfxEmitters_.size() != state_.containers.size())
        return;
    const std::vector<SEmitterData>& records = instance_->GetEmitters();
    const Matrix4 scene = GetSceneMatrix();
    for (std::size_t i = 0; i < gfxEmitters_.size() && i < records.size(); ++i)
        if (records[i].worldSpace)
            gfxEmitters_[i]->SetAbsoluteMatrix(scene);
}

void CParticleEffect2D::SyncGfxEmitters(bool force) {
    const std::size_t count = state_.containers.size();
    // The set-up below is skipped on ordinary frames, where only the particle lists at the end are
    // handed over.
    if (force || gfxEmitters_.size() != count) {
        while (gfxEmitters_.size() > count) {
            RemoveGfxObject(gfxEmitters_.back());
            gfxEmitters_.pop_back();
        }
        while (gfxEmitters_.size() < count) {
            const auto emitter = std::dynamic_pointer_cast<IGfxParticleEmitter2D>(CreateParticleEmitter2D());
            // The list stays shorter than the count, so the next call comes back here and tries
            // again.
            if (!emitter)
                return;
            emitter->SetColor(GetColorAbsolute());
            gfxEmitters_.push_back(emitter);
        }
        if (instance_) {
            const std::vector<SEmitterData>& records = instance_->GetEmitters();
            const bool visible = IsVisible();
            const Matrix4 scene = GetSceneMatrix();
            for (std::size_t i = 0; i < gfxEmitters_.size() && i < records.size(); ++i) {
                const SEmitterData& record = records[i];
                IGfxParticleEmitter2D& emitter = *gfxEmitters_[i];
                emitter.SetImage(record.texture);
                emitter.SetBlendMode(static_cast<std::int32_t>(record.alphaBlendMode));
                emitter.SetVisible(visible);
                // World-space particles got the object's transform at birth and must not get it
                // twice. The others are stored relative to their emitter, whose rotation and
                // position are supplied here.
                if (record.worldSpace)
                    emitter.SetAbsoluteMatrix(scene);
                else
                    emitter.SetMatrix(EmitterMatrix(record.rotation, record.position));
            }
        }
    }
    for (std::size_t i = 0; i < gfxEmitters_.size() && i < count; ++i)
        gfxEmitters_[i]->SetParticles(state_.containers[i].render);
}

std::shared_ptr<CParticleEffect2D> CloneParticleEffect2D(const std::shared_ptr<CHierarchyObject>& parent,
                                                         const std::shared_ptr<CHierarchyObject>& effectTemplate) {
    if (!parent || !effectTemplate)
        return nullptr;
    CHierarchy* hierarchy = parent->GetOwningHierarchy();
    if (hierarchy == nullptr)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> clone = hierarchy->CloneObject(effectTemplate, parent);
    auto effect = DynamicCast<CParticleEffect2D>(clone);
    // No one could reach a copy of another class: it does not stay in the scene.
    if (clone && !effect)
        hierarchy->DeleteObject(clone);
    return effect;
}

void CollectParticleEffects(const std::shared_ptr<CHierarchyObject>& node,
                            std::vector<std::shared_ptr<CParticleEffect2D>>& list) {
    if (!node)
        return;
    // The list is only appended to, so several trees can be gathered into one.
    if (auto effect = DynamicCast<CParticleEffect2D>(node))
        list.push_back(std::move(effect));
    for (std::size_t i = 0; i < node->GetChildCount(); ++i)
        CollectParticleEffects(node->GetChild(i), list);
}

namespace {

class CParticleEffectService final : public IParticleEffectService {
public:
    std::shared_ptr<CHierarchyObject> CloneEffect(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                  const std::shared_ptr<CHierarchyObject>& parent) override {
        // The parameters are in the opposite order here, and both have the same type, so the
        // compiler would not notice a mix-up.
        return CloneParticleEffect2D(parent, effectTemplate);
    }
    void Play(const std::shared_ptr<CHierarchyObject>& effect) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->Play();
    }
    void StopEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->StopEmitters();
    }
    void RestartEmitters(const std::shared_ptr<CHierarchyObject>& effect) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->StartEmitters();
    }
    void StartEffect(const std::shared_ptr<CHierarchyObject>& effect) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->StartEmitters();
    }
    void StopEffect(const std::shared_ptr<CHierarchyObject>& effect) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->Stop();
    }
    // Still true after StopEmitters for as long as particles are alive; an object of another class
    // answers false.
    bool IsEffectPlaying(const std::shared_ptr<CHierarchyObject>& effect) override {
        const auto particles = DynamicCast<CParticleEffect2D>(effect);
        return particles && particles->IsPlaying();
    }
    void SetAutoDelete(const std::shared_ptr<CHierarchyObject>& effect, bool on) override {
        if (const auto particles = DynamicCast<CParticleEffect2D>(effect))
            particles->SetAutoDelete(on);
    }
};

} // namespace

void InstallParticleEffectService() {
    // Being static, the service outlives this call, so the pointer handed over below stays valid.
    static CParticleEffectService service;
    // A service installed before the classes (a tool's or a test's recorder) stays.
    if (GetParticleEffectService() == nullptr)
        SetParticleEffectService(&service);
}

} // namespace Velto
