/*
 * Flies a picture of an item or panel along a queue of legs, each a curve to a fixed point or to a
 * target that may itself move. Content and legs are set first; Start then places the picture and
 * plans the first leg, Update advances it, and ArriveAtLeg and FinishLeg lead through an optional
 * pause to the next leg. After the last one the content is told, "OnFinished" fires and the flight
 * deletes itself. Content, targets, particle and watched zoom are held weakly, so any of them may
 * vanish on the way.
 */
#include "game/inventory/item_flight.h"

#include "game/inventory/item.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_registration.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "scene/base_scene_2d.h"
#include "scene/scene_math.h"

#include <cmath>
#include <numbers>

namespace Velto {

VELTO_RTTI_CLASS(CItemFlight, CPanel, "CItemFlight", 0);

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kPathAttempts = 10;
constexpr int kPathSamples = 9;
constexpr float kZoomFadeSeconds = 0.25f;

float Distance(const vec2& a, const vec2& b) { return std::hypot(b.x - a.x, b.y - a.y); }

void SetAlphaBlendModeProperty(CRttiClass& object) {
    if (const std::shared_ptr<IProperty> property = object.FindProperty("Alpha Blend Mode", ""))
        property->SetUInt(1);
}

} // namespace

bool CItemFlight::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = classInfo->AddTrigger(CreateVoidTriggerDef("OnFinished")) != nullptr;
    // Start connects the zoom's trigger to this function by name, so it has to be registered.
    return classInfo->AddFunction(MakeFunctionDef("OnZoomClosed", &CItemFlight::OnZoomClosed)) && ok;
}

CItemFlight::CItemFlight() = default;

CItemFlight::~CItemFlight() = default;

float CItemFlight::SpeedFactor(float t, float multiplier) {
    // The wave runs from 0 at the ends of a leg to 1 in its middle. With multiplier 1 the factor
    // goes from 0.5 to 1.5 and back; with 0 it stays at 1. Its mean over a leg is 1 either way, so
    // the leg takes the same time.
    const float wave = (std::sin(2.0f * kPi * t - kPi / 2.0f) + 1.0f) / 2.0f;
    return wave * multiplier + (2.0f - multiplier) / 2.0f;
}

void CItemFlight::SetSpeedSinMultiplier(float multiplier) {
    // Within 0 to 1 the speed factor stays between 0.5 and 1.5, so the picture cannot stop or run
    // backwards.
    speedSinMultiplier_ = multiplier < 0.0f ? 0.0f : (multiplier > 1.0f ? 1.0f : multiplier);
}

void CItemFlight::SetContent(const std::shared_ptr<CHierarchyObject2D>& object, bool fromItem) {
    content_ = object;
    SetPivot({0.0f, 0.0f});
    if (!object)
        return;
    if (fromItem) {
        if (const std::shared_ptr<CItem> item = DynamicCast<CItem>(object->GetSelf()))
            SetTexture(item->GetIcon());
        FitSizeToTexture();
        // Uses the size just fitted: an icon of 64 by 64 turns and scales about (32, 32).
        SetPivot({GetWidth() * 0.5f, GetHeight() * 0.5f});
    } else if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(object->GetSelf())) {
        SetTexture(panel->GetTextureName());
        SetWidth(panel->GetWidth());
        SetHeight(panel->GetHeight());
        SetPivot(panel->GetPivot());
    }
    SetColor(object->GetColor());
    SetLooped(true);
    Play();
    SetAlphaBlendModeProperty(*this);
}

void CItemFlight::SetContentPanel(const std::shared_ptr<CPanel>& panel) {
    // Unlike SetContent, this neither copies the colour nor starts the picture playing.
    content_ = panel;
    SetPivot({0.0f, 0.0f});
    if (panel) {
        SetTexture(panel->GetTextureName());
        SetWidth(panel->GetWidth());
        SetHeight(panel->GetHeight());
        SetPivot(panel->GetPivot());
    }
    SetAlphaBlendModeProperty(*this);
}

void CItemFlight::AddTargetLeg(const std::shared_ptr<CHierarchyObject2D>& target, const vec2& scale, float pause) {
    Leg leg;
    leg.target = target;
    // Kept as a fallback: LegEnd returns this position if the target is gone by then.
    if (target)
        leg.position = target->GetPositionAbsolute();
    leg.scale = scale;
    leg.pause = pause;
    legs_.push_back(leg);
}

void CItemFlight::AddPointLeg(const vec2& position, float scaleX, float scaleY, float pause) {
    Leg leg;
    leg.position = position;
    leg.scale = {scaleX, scaleY};
    leg.pause = pause;
    legs_.push_back(leg);
}

vec2 CItemFlight::LegEnd(const Leg& leg) const {
    // A live target is asked on each call, which is how the flight follows one that moves.
    if (const std::shared_ptr<CHierarchyObject2D> target = leg.target.lock())
        return target->GetPositionAbsolute();
    return leg.position;
}

void CItemFlight::CallContent(const char* functionName) {
    const std::shared_ptr<CHierarchyObject2D> content = content_.lock();
    if (!content)
        return;
    Function<void()> function;
    if (content->BindFunction(functionName, function))
        function(LockSelf());
}

void CItemFlight::Start() {
    const std::shared_ptr<CHierarchyObject2D> content = content_.lock();
    if (!content)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!legs_.empty()) {
        const std::shared_ptr<CHierarchyObject2D> last = legs_.back().target.lock();
        // Only the last target's zoom content is watched. If it hides while the picture is on its
        // way, OnZoomClosed fades the picture out.
        if (const std::shared_ptr<CHierarchyObject> zoom = last ? last->GetZoomContent() : nullptr) {
            watchedZoom_ = zoom;
            zoom->ConnectTrigger("OnHiding", LockSelf(), "OnZoomClosed", false);
        }
    }
    vec2 start = firstStart_;
    if (const std::shared_ptr<CItem> item = DynamicCast<CItem>(content->GetSelf())) {
        const vec2& hotspot = item->GetHotspotOffset();
        // The hotspot is taken off the start: (100, 100) with an offset of (10, 5) begins at (90,
        // 95).
        start = {start.x - hotspot.x, start.y - hotspot.y};
    }
    // The pose has to be set before PlanNextLeg, which reads the leg's starting position, scale
    // and rotation from the object.
    SetPositionAbsolute(start);
    SetRotationAbsolute(legStartRotation_);
    SetScale(startScale_);
    CallContent("OnFlightStart");
    PlanNextLeg();
}

void CItemFlight::PlanNextLeg() {
    if (legs_.empty())
        return;
    if (particleEnabled_)
        StartParticle();
    const Leg& leg = legs_.front();
    const vec2 end = LegEnd(leg);
    const vec2 start = GetPositionAbsolute();
    // Taken from the present pose, so a later leg goes on from where the one before it ended.
    startPoint_ = start;
    endPoint_ = end;
    startScale_ = GetScale();
    legStartRotation_ = GetRotation();
    timeProgress_ = 0.0f;
    pathProgress_ = 0.0f;
    flying_ = true;

    const vec2 d{end.x - start.x, end.y - start.y};
    const float length = std::hypot(d.x, d.y);
    // A leg without length has no direction and a flight without speed never arrives.
    arriveNow_ = !(length >= kMinLegLength) || !(speed_ > 0.0f);
    // The negated tests above also catch NaN. Arrival itself is left to the next Update, so a row
    // of empty legs takes a frame each instead of nesting FinishLeg inside the planning.
    if (arriveNow_) {
        beforeStart_ = start;
        afterEnd_ = end;
        progressRate_ = 0.0f;
        plannedLength_ = 0.0f;
        return;
    }

    const SIntSize resolution = CProject::GetGameResolution();
    const float width = static_cast<float>(resolution.width);
    const float height = static_cast<float>(resolution.height);
    // An end below the screen lowers the limit: with height 768 and an end at 780 it becomes 800.
    // Otherwise no curve to that end could pass the test.
    const float bottom = end.y > height ? end.y + 20.0f : height;
    const vec2 n{d.x / length, d.y / length};
    // A flight to the right has side (0, 1); one to the left would have (0, -1) and is flipped, so
    // both bend towards the same side of the screen.
    vec2 side{-n.y, n.x};
    if (end.x < start.x)
        side = {-side.x, -side.y};
    // The outer control points lie a third of the leg beyond its ends: from (0, 0) to (300, 0)
    // they start out at (-100, 0) and (400, 0), before the shift that bends the curve.
    const vec2 a{start.x - d.x / 3.0f, start.y - d.y / 3.0f};
    const vec2 b{start.x + 4.0f / 3.0f * d.x, start.y + 4.0f / 3.0f * d.y};

    float bulge = length;
    float pathLength = 0.0f;
    // Each failed attempt flattens the bend by a quarter: 300, 225, 168.75 and so on. If none of
    // the ten fits, the last and flattest curve is flown all the same.
    for (int attempt = 0; attempt < kPathAttempts; ++attempt) {
        beforeStart_ = {a.x - 2.5f * bulge * side.x, a.y - 2.5f * bulge * side.y};
        afterEnd_ = {b.x - 2.5f * bulge * side.x, b.y - 2.5f * bulge * side.y};
        pathLength = 0.0f;
        vec2 previous = start;
        bool inside = true;
        // Samples run from 0.1 to 0.9. The ends are left out, since no bulge can move them.
        for (int sample = 1; sample <= kPathSamples; ++sample) {
            const vec2 point = CatmullRomVec2(beforeStart_, start, end, afterEnd_, 0.1f * static_cast<float>(sample));
            if (!(point.x >= 0.0f && point.x <= width && point.y <= bottom)) {
                inside = false;
                break;
            }
            pathLength += Distance(previous, point);
            previous = point;
        }
        if (inside)
            break;
        bulge *= 0.75f;
    }

    float sceneScale = 1.0f;
    // Turns the length into screen units, so the speed looks the same in a scaled scene: at scale
    // 2 the path counts double and takes twice as long.
    if (const std::shared_ptr<CBaseScene2D> scene = DynamicCast<CBaseScene2D>(GetScene()))
        sceneScale = scene->LocalToScreenVector({1.0f, 0.0f}).x;
    pathLength *= sceneScale;
    // Stretches the counted length, not the curve. At speed 500 a path of 200 would take 0.4
    // seconds; with a minimum of 1 second it counts as 500.
    if (minFlightTime_ > pathLength / speed_)
        pathLength = minFlightTime_ * speed_;
    plannedLength_ = pathLength;
    // A length of zero is left when the first sample was already outside and no minimum time
    // applies; dividing by it would give an infinite rate.
    if (!(pathLength > 0.0f) || !std::isfinite(pathLength)) {
        arriveNow_ = true;
        progressRate_ = 0.0f;
        return;
    }
    // The share of the leg covered per second: speed 500 over 1000 units gives 0.5, a flight of
    // two seconds.
    progressRate_ = speed_ / pathLength;
}

void CItemFlight::PoseForSave(bool atMoveEnd) {
    if (!atMoveEnd) {
        // Only a flight that the pose itself hid is shown again; one hidden before the save stays
        // hidden.
        if (posedHidden_)
            objectFlags_ |= kVisible;
        posedHidden_ = false;
        CPanel::PoseForSave(false);
        return;
    }
    CPanel::PoseForSave(true);
    // Flags only, as a fade's pose: nothing is told and they are put back at once.
    posedHidden_ = (objectFlags_ & kVisible) != 0;
    objectFlags_ &= ~kVisible;
}

void CItemFlight::OnLoaded() {
    CPanel::OnLoaded();
    // Neither legs nor content are registered as fields, so a flight read from a file has nothing
    // to fly. The first Update that finds it not flying deletes it.
    restored_ = true;
}

void CItemFlight::Update(float seconds) {
    CPanel::Update(seconds);
    if (!flying_) {
        if (restored_) {
            restored_ = false;
            DestroySelf();
        }
        return;
    }
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (pausing_) {
        pauseLeft_ -= seconds;
        if (pauseLeft_ <= 0.0f)
            FinishLeg();
        return;
    }
    if (content_.expired()) {
        // The content is gone: nothing to report to.
        flying_ = false;
        DestroySelf();
        return;
    }
    if (legs_.empty())
        return;
    if (arriveNow_) {
        ArriveAtLeg();
        return;
    }
    const Leg& leg = legs_.front();
    // Only the end follows a moving target; the outer control points stay as planned.
    endPoint_ = LegEnd(leg);
    const float step = seconds * progressRate_;
    timeProgress_ += step;
    // Time runs evenly and decides the arrival, while the place on the curve runs with the speed
    // factor. Since the factor averages 1, both come out near 1 together.
    pathProgress_ += SpeedFactor(timeProgress_, speedSinMultiplier_) * step;
    if (timeProgress_ >= 1.0f) {
        ArriveAtLeg();
        return;
    }
    SetPositionAbsolute(CatmullRomVec2(beforeStart_, startPoint_, endPoint_, afterEnd_, pathProgress_));
    // Eases scale and rotation by time, not by place: 0.25 of the time gives about 0.15 of the
    // change, 0.5 gives half.
    const float ease = (std::sin(kPi * timeProgress_ - kPi / 2.0f) + 1.0f) / 2.0f;
    SetScale({startScale_.x + (leg.scale.x - startScale_.x) * ease, startScale_.y + (leg.scale.y - startScale_.y) * ease});
    SetRotation(legStartRotation_ + (leg.rotation - legStartRotation_) * ease);
}

void CItemFlight::ArriveAtLeg() {
    if (!flying_ || content_.expired() || legs_.empty())
        return;
    const Leg& leg = legs_.front();
    endPoint_ = LegEnd(leg);
    arriveNow_ = false;
    // Sets the exact end values, as the summed frame steps seldom land on them.
    SetPositionAbsolute(endPoint_);
    SetRotation(leg.rotation);
    SetScale(leg.scale);
    if (leg.pause > 0.0f) {
        // The leg stays at the front of the queue and flying_ stays set; FinishLeg follows when
        // the pause has run out.
        pausing_ = true;
        pauseLeft_ = leg.pause;
        return;
    }
    // FinishLeg removes the front leg, so the reference above must not be used after this call.
    FinishLeg();
}

void CItemFlight::FinishLeg() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!legs_.empty())
        legs_.pop_front();
    // Cleared before the next leg is planned, because PlanNextLeg sets flying_ and arriveNow_
    // anew.
    flying_ = false;
    pausing_ = false;
    pauseLeft_ = 0.0f;
    arriveNow_ = false;
    if (particleEnabled_)
        StopParticle();
    if (!legs_.empty()) {
        PlanNextLeg();
        return;
    }
    // The content hears of the end first, while the flight is still whole; the trigger follows and
    // the deletion comes last.
    CallContent("OnFlightEnd");
    if (const std::shared_ptr<CHierarchyObject> particle = particle_.lock()) {
        if (IParticleEffectService* effects = GetParticleEffectService())
            effects->StopEmitters(particle);
        // Its last particles fade out after the flight is gone.
        if (const std::shared_ptr<CHierarchyObject> parent = GetParent()) {
            particle->Reparent(parent, true);
            particle->SetName(GetName() + "__particle");
        }
        particle_.reset();
    }
    FireTrigger("OnFinished");
    // Called here to disconnect from the zoom content, which may still be open.
    OnZoomClosed();
    DestroySelf();
}

void CItemFlight::DestroySelf() {
    if (CHierarchy* hierarchy = GetOwningHierarchy())
        hierarchy->DeleteObject(GetSelf());
}

std::shared_ptr<CHierarchyObject> CItemFlight::GetParticle() {
    if (std::shared_ptr<CHierarchyObject> particle = particle_.lock())
        return particle;
    IParticleEffectService* effects = GetParticleEffectService();
    if (effects == nullptr)
        return nullptr;
    // A child of that name is used before a new one is cloned, so all legs share one particle.
    std::shared_ptr<CHierarchyObject> particle = FindChild(kParticleName);
    if (!particle) {
        const std::shared_ptr<CHierarchyObject> effectTemplate = particleTemplate_.lock();
        if (!effectTemplate)
            return nullptr;
        particle = effects->CloneEffect(effectTemplate, GetSelf());
        if (!particle)
            return nullptr;
        particle->SetName(kParticleName);
        if (CHierarchyObject2D* placed = particle->AsObject2D())
            placed->SetPosition({0.0f, 0.0f});
        if (const std::shared_ptr<IProperty> property = particle->FindProperty("Auto Delete", ""))
            property->SetBool(true);
    }
    particle_ = particle;
    return particle;
}

void CItemFlight::StartParticle() {
    IParticleEffectService* effects = GetParticleEffectService();
    if (effects == nullptr)
        return;
    if (const std::shared_ptr<CHierarchyObject> particle = GetParticle())
        effects->Play(particle);
}

void CItemFlight::StopParticle() {
    IParticleEffectService* effects = GetParticleEffectService();
    if (effects == nullptr)
        return;
    // Looks at the known particle only; GetParticle would create one just to stop it.
    if (const std::shared_ptr<CHierarchyObject> particle = particle_.lock())
        effects->StopEmitters(particle);
}

void CItemFlight::OnZoomClosed() {
    // Fades the picture only. The legs go on, so the content still gets its "OnFlightEnd".
    FadeOut(kZoomFadeSeconds);
    if (const std::shared_ptr<CHierarchyObject> zoom = watchedZoom_.lock())
        zoom->DisconnectTrigger("OnHiding", LockSelf(), "OnZoomClosed");
    watchedZoom_.reset();
}

void CItemFlight::Render() {
    CPanel::Render();
    // Its own picture above its children, the particle among them.
    UpdateGfxLayer(true);
}

bool CItemFlight::IsAnimating() const {
    // A pause counts as animating too, since flying_ stays set until FinishLeg.
    if (flying_ && !content_.expired())
        return true;
    return CPanel::IsAnimating();
}

void CItemFlight::StopAnimations() {
    CPanel::StopAnimations();
    if (!flying_)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Completes the current leg and cuts its pause short. If more legs wait, the next one is
    // planned, so a flight of three legs still has two after one call.
    ArriveAtLeg();
    if (pausing_)
        FinishLeg();
}

} // namespace Velto
