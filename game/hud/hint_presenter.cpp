/*
 * Turns the last step of a hint path into what the player sees: cloned effects, a highlight spot,
 * a comment and a camera move. PresentHint picks the reaction by the step's kind and hands the
 * effects to ShowEffect, which either plays a clone at once or rewrites the keys of its track 0 so
 * that it flies to the target. Times returned by ShowEffect are fed in as the delay of the next
 * effect, which is how effects are chained. Clones started here are then driven by UpdateFollow,
 * which keeps them on moving objects, and UpdatePending, which starts delayed ones and removes
 * cancelled ones. Both work on shared lists of weak entries that the effect methods fill.
 */
#include "game/hud/hint_presenter.h"

#include "game/effects/comment_voice.h"
#include "game/effects/particle_effect_2d.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_minigame_host.h"
#include "game/hud/game_map.h"
#include "game/hud/hud.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "game/items2/item_v2_instance.h"
#include "game/objects/game_object.h"
#include "game/objects/game_services.h"
#include "game/objects/hint_logic_object_hook.h"
#include "game/zoom/ho_switcher.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/rtti_cast.h"
#include "scene/base_scene_2d.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scene/typed_keys.h"
#include "scene/zoom_peers.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cmath>

namespace Velto {

namespace {

vec2 HintAdd(const vec2& a, const vec2& b) { return {a.x + b.x, a.y + b.y}; }
vec2 HintSub(const vec2& a, const vec2& b) { return {a.x - b.x, a.y - b.y}; }

std::shared_ptr<CHierarchyObject2D> As2D(const std::shared_ptr<CHierarchyObject>& object) {
    return DynamicCast<CHierarchyObject2D>(object);
}

// The object's absolute position; a hidden-object item points at its hint point.
bool HintPointOf(const std::shared_ptr<CHierarchyObject>& object, vec2& out) {
    // False means the object is empty or not a 2D object, and then out is left untouched, so
    // callers must test the result before using the point.
    const std::shared_ptr<CHierarchyObject2D> object2D = As2D(object);
    if (!object2D)
        return false;
    out = object2D->GetPositionAbsolute();
    // The item's hint offset is in its own local space, so it is converted to a world vector
    // before it is added to the absolute position.
    if (const auto* item = dynamic_cast<const CHOItemBase*>(object2D.get()))
        out = HintAdd(out, item->LocalVectorToWorld(item->GetHintOffset()));
    return true;
}

// The value of the "Position" that puts the object's pivot on the absolute point.
vec2 PositionValueFor(const CHierarchyObject2D& object, const vec2& absolute) {
    // Measures how far the object is from the wanted point in world space, converts that vector to
    // the parent's space and adds it to the current value. With a parent that neither scales nor
    // rotates, an object at position (10, 0) and absolute (110, 0) that is wanted at (150, 0) gets
    // (50, 0).
    return HintAdd(object.GetPosition(), object.WorldVectorToParent(HintSub(absolute, object.GetPositionAbsolute())));
}

// Keys of a position track hold values in the space of the animated object's parent, while hint
// points are absolute. With no track or no 2D object to animate there is nothing to convert by,
// and the point is returned unchanged.
vec2 AbsoluteToTrackSpace(const std::shared_ptr<CTrack>& track, const vec2& absolute) {
    const std::shared_ptr<CHierarchyObject2D> animated = track ? As2D(track->GetTargetObject()) : nullptr;
    return animated ? PositionValueFor(*animated, absolute) : absolute;
}


void Spot(const std::shared_ptr<CHierarchyObject>& object) {
    IHighlightSpotService* spot = GetHighlightSpotService();
    vec2 point;
    // The service is tested first, so without one the point is not even computed; an object with
    // no hint point leaves the current spot as it was.
    if (spot != nullptr && HintPointOf(object, point))
        spot->SetHighlightSpotTarget(point);
}

std::shared_ptr<CGameObject> AsGameObject(const std::shared_ptr<CHierarchyObject>& object) {
    return DynamicCast<CGameObject>(object);
}

void ShowOwnHintOf(const std::shared_ptr<CHierarchyObject>& object) {
    if (const std::shared_ptr<CGameObject> game = AsGameObject(object))
        game->ShowOwnHint();
}

std::shared_ptr<CBaseScene2D> SceneOf(const std::shared_ptr<CHierarchyObject>& object) {
    return object ? DynamicCast<CBaseScene2D>(object->GetScene()) : nullptr;
}

} // namespace

// The effect engine.

std::shared_ptr<CHierarchyObject> CHintPresenter::GetTempObjectsParent() {
    // The cache is weak: once the container is destroyed the lock fails and the search below runs
    // again.
    if (std::shared_ptr<CHierarchyObject> cached = tempParent_.lock())
        return cached;
    const std::shared_ptr<CHUD> hud = CHUD::GetInstance();
    if (!hud)
        return nullptr;
    std::shared_ptr<CHierarchyObject> parent = hud->GetParent();
    // A HUD at the root of its hierarchy has no parent, so the container then goes under the HUD
    // itself.
    if (!parent)
        parent = hud;
    // Looks for the named child before making one, so a container that is already there is reused
    // instead of doubled.
    std::shared_ptr<CHierarchyObject> found = parent->FindChild(kTempParentName);
    if (!found)
        found = parent->CreateChild("CHierarchyObject2D", kTempParentName);
    tempParent_ = found;
    return found;
}

std::shared_ptr<CHierarchyObject> CHintPresenter::PlayEffectOn(const reference_ptr<CHierarchyObject>& effectTemplate,
                                                             const std::shared_ptr<CHierarchyObject>& target,
                                                             const std::shared_ptr<CHierarchyObject>& parent) {
    const std::shared_ptr<CHierarchyObject> under = parent ? parent : GetTempObjectsParent();
    const std::shared_ptr<CHierarchyObject> resolved = effectTemplate.Lock();
    if (!resolved || !under)
        return nullptr;
    // The type of the template decides the way it plays: a scenario runs its track, and anything
    // else is handed to the particle service.
    if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(resolved))
        return PlayScenarioOn(scenario, target, under);
    return PlayParticleOn(resolved, target, under);
}

std::shared_ptr<CHierarchyObject> CHintPresenter::PlayScenarioOn(const std::shared_ptr<CScenario>& effectTemplate,
                                                               const std::shared_ptr<CHierarchyObject>& target,
                                                               const std::shared_ptr<CHierarchyObject>& parent) {
    const std::shared_ptr<CScenario> clone = CloneScenarioInto(effectTemplate, parent);
    if (!clone)
        return nullptr;
    const std::shared_ptr<CTrack> track = clone->GetTrack(0);
    if (!track) {
        // Never started: it would stay under the parent for good.
        if (CHierarchy* hierarchy = clone->GetOwningHierarchy())
            hierarchy->DeleteObject(clone);
        return nullptr;
    }
    clone->SetAutoDelete(true);
    // The clone is only registered here. Its animated object is moved onto the target by the next
    // UpdateFollow, and stays with the target from then on. Without a target the clone plays where
    // its template puts it.
    if (target) {
        if (const std::shared_ptr<CHierarchyObject2D> animated = As2D(track->GetTargetObject()))
            followedEffects_.push_back({clone, target, animated});
    }
    clone->Play();
    return clone;
}

std::shared_ptr<CHierarchyObject> CHintPresenter::PlayParticleOn(const std::shared_ptr<CHierarchyObject>& effectTemplate,
                                                               const std::shared_ptr<CHierarchyObject>& target,
                                                               const std::shared_ptr<CHierarchyObject>& parent) {
    IParticleEffectService* particles = GetParticleEffectService();
    if (particles == nullptr)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> clone = particles->CloneEffect(effectTemplate, parent);
    if (!clone)
        return nullptr;
    vec2 point;
    // A particle clone is placed once, before it starts, and is not added to the followed lists,
    // so it does not move with its target afterwards.
    if (const std::shared_ptr<CHierarchyObject2D> clone2D = As2D(clone); clone2D && HintPointOf(target, point))
        clone2D->SetPositionAbsolute(point);
    // Left behind once it ends, every glimmer or hint would stay in the scene and its save.
    particles->SetAutoDelete(clone, true);
    particles->Play(clone);
    return clone;
}

float CHintPresenter::ShowEffect(const reference_ptr<CHierarchyObject>& effectTemplate,
                                 const std::shared_ptr<CHierarchyObject>& target,
                                 const std::shared_ptr<CHierarchyObject>& start, const vec2& endPoint,
                                 const vec2& startPoint, bool useAuthoredStart, float delay, bool addHudPosition) {
    // With floating effects off, the start, both points and the delay are ignored: the effect
    // plays on its target now, and the 0 returned lets a chained effect start now as well.
    if (!floatingHintEffect) {
        PlayEffectOn(effectTemplate, target);
        return 0.0f;
    }
    // A template that is empty or not a scenario cannot fly. Returning the delay unchanged keeps a
    // chain going as if this link had arrived the moment it was due.
    const std::shared_ptr<CScenario> scenarioTemplate = DynamicCast<CScenario>(effectTemplate.Lock());
    if (!scenarioTemplate)
        return delay;
    const std::shared_ptr<CHierarchyObject> parent = GetTempObjectsParent();
    const std::shared_ptr<CScenario> clone = parent ? CloneScenarioInto(scenarioTemplate, parent) : nullptr;
    if (!clone)
        return delay;

    vec2 hudPosition{};
    if (const std::shared_ptr<CHUD> hud = CHUD::GetInstance(); hud && addHudPosition)
        hudPosition = hud->GetPosition();
    // These are the two ends of the flight, used below for its length. If the clone has no track 0
    // both stay at zero, and the flight falls back to the minimum time.
    vec2 a{};
    vec2 b{};
    float t1 = 0.0f;
    if (const std::shared_ptr<CTrack> track = clone->GetTrack(0)) {
        // Indices count in time order.
        track->SortKeys();
        const std::uint32_t count = track->GetKeyCount();
        for (std::uint32_t index = 0; index < count; ++index) {
            vec2 authored;
            if (!track->GetKeyVec2(index, authored))
                continue;
            // The first key is where the flight starts. An object gives its hint point and is
            // followed; an object with no such point leaves the authored value; without an object
            // it is the authored value or the given start point.
            if (index == 0) {
                if (start && HintPointOf(start, a))
                    followedKeys_.push_back({index, track, start});
                else if (start)
                    a = authored;
                else
                    a = useAuthoredStart ? authored : AbsoluteToTrackSpace(track, startPoint);
                // The HUD offset lasts only for a start that is not followed: for a followed one,
                // the UpdateFollow call below overwrites this key with the object's own point.
                track->SetKeyVec2(index, HintAdd(a, hudPosition));
                continue;
            }
            // Keys after the first are all put on the end point, so an effect with more than two
            // keys reaches the target at the second one and stays there until it ends.
            if (target && HintPointOf(target, b))
                followedKeys_.push_back({index, track, target});
            else
                b = AbsoluteToTrackSpace(track, endPoint);
            track->SetKeyVec2(index, b);
            // The time of the second key is the moment of arrival, still in the template's own
            // time.
            if (index == 1)
                track->GetKeyTime(index, t1);
        }
        // The keys are now where the effect flies; the followed ones hold absolute points,
        // brought into the track's space on the first follow.
        UpdateFollow();
    }

    float v = floatingHintEffectSpeed;
    // The speed is set in screen units, so it is converted to the units of the target's scene, or
    // of the start's scene when there is no target.
    const std::shared_ptr<CBaseScene2D> scene = SceneOf(target ? target : start);
    if (scene)
        v = scene->ScreenToLocalVector({floatingHintEffectSpeed, 0.0f}).Length();
    // Written as a negation so that a NaN speed is also replaced by 1; together with zero and
    // negative speeds, it would otherwise spoil the division below.
    if (!(v > 1.0f))
        v = 1.0f;
    // A distance of 300 at a speed of 100 gives 3 seconds. A distance of 20 would give 0.2, which
    // is raised to the minimum of 1 second by default.
    float flight = HintSub(b, a).Length() / v;
    if (flight < floatingHintEffectMinTime)
        flight = floatingHintEffectMinTime;

    // Must be read before the scaling, because the arrival below compares it with a key time taken
    // from the unscaled track. With a template of 2 seconds, a second key at 1 second and a flight
    // of 3 seconds, the effect arrives after 1 * 3 / 2 = 1.5 seconds, plus the delay.
    const float duration = clone->ComputeDuration();
    clone->ScaleToDuration(flight);
    // A template of no length scales nothing: the effect arrives when it starts.
    const float arrival = duration > 0.0f ? t1 * flight / duration : 0.0f;
    clone->SetAutoDelete(true);
    StartOrDelay(clone, delay);
    return arrival + delay;
}

// A delay of zero or less plays the scenario immediately. Otherwise it waits in pending_ until
// UpdatePending has counted the delay down; the entry is weak, so the clone may be deleted in the
// meantime.
void CHintPresenter::StartOrDelay(const std::shared_ptr<CScenario>& scenario, float delay) {
    if (!scenario)
        return;
    if (delay > 0.0f)
        pending_.push_back({scenario, delay});
    else
        scenario->Play();
}

void CHintPresenter::UpdateFollow() {
    // Walks from the back so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = followedKeys_.size(); i-- > 0;) {
        SFollowedKey& entry = followedKeys_[i];
        const std::shared_ptr<CTrack> track = entry.track.lock();
        // Entries address keys by index, so one whose track is gone or now has too few keys is
        // dropped before the index is used.
        if (!track || entry.index >= track->GetKeyCount()) {
            followedKeys_.erase(followedKeys_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        vec2 point;
        // The key is rewritten on each update, which bends a running flight towards a moving
        // target. When the target is gone the key keeps its last point and the effect finishes
        // there.
        if (HintPointOf(entry.target.lock(), point))
            track->SetKeyVec2(entry.index, AbsoluteToTrackSpace(track, point));
    }
    for (std::size_t i = followedEffects_.size(); i-- > 0;) {
        SFollowedEffect& entry = followedEffects_[i];
        // The kept glimmer stays once it has played: it is followed while it plays.
        const std::shared_ptr<CScenario> scenario = entry.scenario.lock();
        // Other clones that are not playing keep their entries, since they may be waiting in
        // pending_ and must be on their target when they start.
        if (!scenario || (!scenario->IsPlaying() && scenario == keptGlimmer_.lock())) {
            followedEffects_.erase(followedEffects_.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::shared_ptr<CHierarchyObject2D> target = As2D(entry.target.lock());
        const std::shared_ptr<CHierarchyObject2D> animated = entry.animated.lock();
        if (target && animated)
            animated->SetPositionAbsolute(target->GetPositionAbsolute());
    }
}

// Handles the cancelled clones first and then the delayed starts, with the same frame time taken
// off both.
void CHintPresenter::UpdatePending(float seconds) {
    for (std::size_t i = cancelled_.size(); i-- > 0;) {
        SCancelledEffect& entry = cancelled_[i];
        // The entry lives until its fade time is used up. With frames of 0.25 seconds, 0.7 goes to
        // 0.45, 0.2 and then below zero, so the clone is deleted on the third update.
        entry.secondsLeft -= seconds;
        const std::shared_ptr<CScenario> scenario = entry.scenario.lock();
        if (scenario && entry.secondsLeft > 0.0f)
            continue;
        cancelled_.erase(cancelled_.begin() + static_cast<std::ptrdiff_t>(i));
        // A clone that has been started again since the cancel is not deleted here; only its entry
        // goes.
        if (scenario && !scenario->IsPlaying())
            if (CHierarchy* hierarchy = scenario->GetOwningHierarchy())
                hierarchy->DeleteObject(scenario);
    }
    for (std::size_t i = pending_.size(); i-- > 0;) {
        SPendingStart& entry = pending_[i];
        const std::shared_ptr<CScenario> scenario = entry.scenario.lock();
        entry.secondsLeft -= seconds;
        if (!scenario || entry.secondsLeft <= 0.0f) {
            // Dropped first: playing may run actions that reach the list again.
            pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
            if (scenario)
                scenario->Play();
        }
    }
}

// Works on what is under the temporary parent, so effects played under another parent, such as the
// glimmer, go on. Without a HUD there is no such parent and the call does nothing.
void CHintPresenter::CancelEffects() {
    const std::shared_ptr<CHierarchyObject> parent = GetTempObjectsParent();
    if (!parent)
        return;
    // Drops the delayed starts, so that a later link of a chain does not appear after the hint has
    // been cancelled.
    pending_.clear();
    if (const auto scenarios = parent->CollectDescendantsOfClass(CScenario::StaticClassInfo())) {
        for (const std::shared_ptr<CHierarchyObject>& object : scenarios->GetObjects()) {
            const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object);
            if (!scenario)
                continue;
            if (scenario->IsPlaying()) {
                scenario->Stop();
                // The countdown equals the fade of the widgets below, so the stopped clone is
                // deleted when they have faded out and not while they are still visible.
                cancelled_.push_back({scenario, kCancelFadeSeconds});
            } else {
                // This branch also takes clones whose delayed start was just cleared. They get no
                // entry in cancelled_, so UpdatePending will not delete them.
                scenario->Play();
                scenario->Rewind();
            }
        }
    }
    // Every effect under the parent, the clones of other callers and those inside clones too.
    if (IParticleEffectService* particles = GetParticleEffectService()) {
        std::vector<std::shared_ptr<CParticleEffect2D>> effects;
        CollectParticleEffects(parent, effects);
        for (const std::shared_ptr<CParticleEffect2D>& effect : effects)
            particles->StopEmitters(effect);
    }
    if (const auto widgets = parent->CollectDescendantsOfClass(CWidget::StaticClassInfo())) {
        for (const std::shared_ptr<CHierarchyObject>& object : widgets->GetObjects()) {
            if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object)) {
                widget->SetForceColor(true);
                widget->FadeOut(kCancelFadeSeconds);
            }
        }
    }
}

void CHintPresenter::GlimmerObject(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CHierarchyObject> parent = object ? object->GetParent() : nullptr;
    // Replaying the kept copy is tried first; a new clone is made only when that fails. An object
    // without a parent gets no glimmer, as there is nowhere beside it to put one.
    if (!parent || ReplayKeptGlimmer(object, parent))
        return;
    // A particle template also plays here, but the cast then gives nothing, so it is not kept and
    // deletes itself at its end.
    const std::shared_ptr<CScenario> clone = DynamicCast<CScenario>(PlayEffectOn(glimmeringScenario, object, parent));
    if (!clone)
        return;
    // Stays once it ends; a copy of the running game, which no save holds.
    clone->SetAutoDelete(false);
    clone->SetKeptOutOfSaves(true);
    keptGlimmer_ = clone;
    // Remembered so that ReplayKeptGlimmer can tell when the setting has been changed to another
    // template and the copy no longer matches.
    keptGlimmerTemplate_ = glimmeringScenario.Lock();
}

bool CHintPresenter::ReplayKeptGlimmer(const std::shared_ptr<CHierarchyObject>& target,
                                       const std::shared_ptr<CHierarchyObject>& parent) {
    const std::shared_ptr<CScenario> kept = keptGlimmer_.lock();
    if (!kept)
        return false;
    CHierarchy* hierarchy = kept->GetOwningHierarchy();
    const std::shared_ptr<CTrack> track = kept->GetTrack(0);
    const std::shared_ptr<CHierarchyObject> effectTemplate = glimmeringScenario.Lock();
    // A copy that is still playing does not qualify either: it is let go to finish on its old
    // object, while the caller makes a fresh clone for the new one.
    const bool playable = hierarchy != nullptr && hierarchy == parent->GetOwningHierarchy() && !kept->IsPlaying() &&
                          track && effectTemplate && keptGlimmerTemplate_.lock() == effectTemplate;
    // The move is attempted only when the parent differs, and a failed move also drops the copy,
    // so the caller can make a new one.
    if (!playable || (kept->GetParent() != parent && !hierarchy->MoveObject(kept, parent))) {
        DropKeptGlimmer();
        return false;
    }
    // It follows the new object alone.
    for (std::size_t i = followedEffects_.size(); i-- > 0;)
        if (followedEffects_[i].scenario.lock() == kept)
            followedEffects_.erase(followedEffects_.begin() + static_cast<std::ptrdiff_t>(i));
    if (const std::shared_ptr<CHierarchyObject2D> animated = As2D(track->GetTargetObject()))
        followedEffects_.push_back({kept, target, animated});
    kept->Play();
    return true;
}

// A playing copy deletes itself at its end; a stopped one goes now.
void CHintPresenter::DropKeptGlimmer() {
    const std::shared_ptr<CScenario> kept = keptGlimmer_.lock();
    // The slot is emptied before anything is deleted; the local pointer keeps the copy alive for
    // the steps below.
    keptGlimmer_.reset();
    if (!kept)
        return;
    kept->SetAutoDelete(true);
    if (!kept->IsPlaying())
        if (CHierarchy* hierarchy = kept->GetOwningHierarchy())
            hierarchy->DeleteObject(kept);
}

// The presentation.

void CHintPresenter::Comment(const std::string& text) {
    if (text.empty())
        return;
    InvokeDefaultComment(text, commentShowTime, owner_.lock(), true, true);
}

void CHintPresenter::CameraStep(const std::shared_ptr<CHierarchyObject>& first,
                                const std::shared_ptr<CHierarchyObject>& second) {
    // The HUD's scene is the screen itself: its camera stays, or the whole HUD would slide off
    // the screen to show an item of a closed bar, which the bar shows by rising.
    const std::shared_ptr<CBaseScene2D> hudScene = SceneOf(CHUD::GetInstance());
    const auto onHud = [&](const std::shared_ptr<CHierarchyObject>& object) {
        return object && hudScene && SceneOf(object) == hudScene;
    };
    std::shared_ptr<CHierarchyObject> a = first;
    // Objects on the HUD are taken out of the move, and a remaining second object takes the first
    // place. For an inventory item used on a scene object, the camera shows just the scene object;
    // with both on the HUD, a ends up empty and the method returns below.
    std::shared_ptr<CHierarchyObject> b = onHud(second) ? nullptr : second;
    if (onHud(a)) {
        a = b;
        b = nullptr;
    }
    // Absolute positions already pass through their scene's matrix: they are screen points.
    const std::shared_ptr<CBaseScene2D> sceneA = SceneOf(a);
    vec2 pointA;
    if (!sceneA || !HintPointOf(a, pointA))
        return;
    const std::shared_ptr<CBaseScene2D> sceneB = SceneOf(b);
    vec2 pointB;
    // Without a usable second point the camera deals with the first alone.
    if (!sceneB || !HintPointOf(b, pointB)) {
        sceneA->EnsureVisible(pointA, kCameraSeconds);
    } else if (sceneA == sceneB) {
        // In one scene a single request covers both points; in two scenes each camera is moved to
        // its own.
        sceneA->EnsureVisibleBoth(pointA, pointB, kCameraSeconds);
    } else {
        sceneA->EnsureVisible(pointA, kCameraSeconds);
        sceneB->EnsureVisible(pointB, kCameraSeconds);
    }
}

// Only the last record of the path is presented. The earlier ones matter just for a location
// switcher, whose comment is taken from them.
void CHintPresenter::PresentHint(const HintPath& path, const std::shared_ptr<CHierarchyObject2D>& marker) {
    if (path.empty() || !path.back())
        return;
    const SHintData& step = *path.back();
    std::shared_ptr<CHierarchyObject> a;
    std::shared_ptr<CHierarchyObject> b;
    // Steps that have nothing in a scene to look at, or that leave the showing to a map or a hook,
    // clear this flag.
    bool camera = true;
    switch (step.kind) {
    case SHintData::kItemOnObject: {
        const std::shared_ptr<CItem> item = DynamicCast<CItem>(step.item);
        std::shared_ptr<CHierarchyObject> itemObject;
        // The item is pointed at where it is now: its inventory slot first, then its own object,
        // and last whatever object the search finds for it.
        if (item && item->GetOwnerSlot())
            itemObject = item->GetOwnerSlot();
        else if (item && item->GetItemObject())
            itemObject = item->GetItemObject();
        else if (item)
            itemObject = FindItemObjectFor(item);
        a = itemObject;
        b = step.object;
        // Arrival time of the effect on the item, passed on as the delay of the second effect. If
        // the first takes 1.5 seconds to arrive, the second leaves the item for the object at 1.5
        // seconds.
        float t = 0.0f;
        if (item && item->GetOwnerSlot()) {
            if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
                inventory->ShowItemHint(item);
            t = ShowEffect(itemInInventoryHintScenario, itemObject, marker, 0.0f);
        } else {
            t = ShowEffect(itemHintScenario, itemObject, nullptr, 0.0f);
        }
        Spot(step.object);
        ShowEffect(activeElementHintScenario, step.object, itemObject, t);
        if (const std::shared_ptr<CGameObject> object = AsGameObject(step.object))
            Comment(object->GetHintText());
        lastTarget_ = step.object;
        break;
    }
    case SHintData::kItemV2OnObject: {
        const std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(step.itemV2);
        const std::shared_ptr<CHierarchyObject> hintTarget = instance ? instance->GetHintTarget() : nullptr;
        // With no target for the item nothing is shown at all, and the last target stays that of
        // the previous hint.
        if (!hintTarget) {
            camera = false;
            break;
        }
        a = instance->GetWidget(false);
        b = step.object;
        const float t = ShowEffect(itemHintScenario, hintTarget, marker, 0.0f);
        Spot(step.object);
        ShowEffect(activeElementHintScenario, step.object, hintTarget, t);
        if (const std::shared_ptr<CGameObject> object = AsGameObject(step.object))
            Comment(object->GetHintText());
        lastTarget_ = step.object;
        instance->NotifyHint();
        break;
    }
    case SHintData::kActivate: {
        a = step.object;
        const std::shared_ptr<CGameObject> object = AsGameObject(step.object);
        // An object that has its own hint shows that in place of the common effect; the spot, the
        // comment and the camera follow in both cases.
        if (object && object->HasOwnHint())
            object->ShowOwnHint();
        else
            ShowEffect(activeElementHintScenario, step.object, marker, 0.0f);
        Spot(step.object);
        if (object)
            Comment(object->GetHintText());
        lastTarget_ = step.object;
        break;
    }
    case SHintData::kPickUpItemV2: {
        const std::shared_ptr<CItemV2Instance> instance = DynamicCast<CItemV2Instance>(step.itemV2);
        // The camera looks at the widget while the effect goes to the hint target, so the camera
        // may move even when there is no hint target.
        a = instance ? instance->GetWidget(false) : nullptr;
        if (const std::shared_ptr<CHierarchyObject> hintTarget = instance ? instance->GetHintTarget() : nullptr) {
            Spot(hintTarget);
            ShowEffect(itemHintScenario, hintTarget, marker, 0.0f);
            lastTarget_ = hintTarget;
            instance->NotifyHint();
        }
        break;
    }
    case SHintData::kPickUp: {
        a = step.pickupObject;
        Spot(step.pickupObject);
        ShowEffect(itemHintScenario, step.pickupObject, marker, 0.0f);
        if (const std::shared_ptr<CGameObject> object = AsGameObject(step.pickupObject))
            Comment(object->GetPickUpHintText());
        lastTarget_ = step.pickupObject;
        break;
    }
    case SHintData::kHiddenObjects: {
        a = step.hoItem;
        Spot(step.hoItem);
        const std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(step.hoInstance);
        // Such an instance hints through a minigame: the target minigame if one is found,
        // otherwise its host. The item then gets no effect of its own but remains the spot and the
        // last target.
        if (instance && instance->UsesMinigameHint()) {
            if (const std::shared_ptr<CHierarchyObject> target = instance->FindTargetMinigame())
                ShowOwnHintOf(target);
            else if (const std::shared_ptr<CHoMinigameBase> host = instance->GetHoMinigame())
                host->ShowOwnHint();
        } else {
            ShowEffect(hoHintScenario, step.hoItem, marker, 0.0f);
        }
        lastTarget_ = step.hoItem;
        break;
    }
    case SHintData::kZoomSwitcher:
        a = step.zoomSwitcher;
        Spot(step.zoomSwitcher);
        ShowEffect(zoomSwitcherHintScenario, step.zoomSwitcher, marker, 0.0f);
        lastTarget_ = step.zoomSwitcher;
        break;
    case SHintData::kMinigameSwitcher:
        a = step.hierarchySwitcher;
        Spot(step.hierarchySwitcher);
        ShowEffect(minigameSwitcherHintScenario, step.hierarchySwitcher, marker, 0.0f);
        lastTarget_ = step.hierarchySwitcher;
        break;
    case SHintData::kHierarchySwitcher:
        a = step.hierarchySwitcher;
        ShowSwitcherHint(step.hierarchySwitcher, marker);
        ShowPathComment(path);
        lastTarget_ = step.hierarchySwitcher;
        break;
    case SHintData::kMinigame:
        a = step.minigame;
        ShowOwnHintOf(step.minigame);
        lastTarget_ = step.minigame;
        break;
    case SHintData::kCloseZoom: {
        camera = false;
        const std::shared_ptr<CZoomContent> content = DynamicCast<CZoomContent>(GetOpenZoomContent());
        if (const std::shared_ptr<CWidget> close = content ? content->GetCloseButton() : nullptr) {
            ShowEffect(zoomSwitcherHintScenario, close, marker, 0.0f);
            lastTarget_ = close;
        }
        break;
    }
    case SHintData::kMap:
        camera = false;
        // The map gets this presenter, so it can show its hint through the same effects and lists.
        if (const std::shared_ptr<CGameMap> map = DynamicCast<CGameMap>(step.mapLocation))
            map->ShowMapHint(this);
        break;
    case SHintData::kHook:
        camera = false;
        if (const std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(step.hook))
            hook->ShowHint();
        break;
    case SHintData::kItemOnHook:
        camera = false;
        if (const std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(step.hook))
            hook->ShowItemHint(step.item);
        break;
    case SHintData::kItemV2OnHook:
        camera = false;
        if (const std::shared_ptr<CHintLogicObjectHook> hook = DynamicCast<CHintLogicObjectHook>(step.hook))
            hook->ShowItemV2Hint(step.itemV2);
        break;
    default: camera = false; break;
    }
    if (camera && a)
        CameraStep(a, b);
}

// Shows up to two effects: one that flies to the switcher when floating effects are on, and one
// that plays on the switcher itself once the first has arrived.
void CHintPresenter::ShowSwitcherHint(const std::shared_ptr<CHierarchyObject>& switcherObject,
                                      const std::shared_ptr<CHierarchyObject>& marker) {
    if (DynamicCast<CHOSwitcher>(switcherObject)) {
        ShowEffect(hoSwitcherHintScenario, switcherObject, nullptr, 0.0f);
        return;
    }
    const std::shared_ptr<CHierarchySwitcher> switcher = DynamicCast<CHierarchySwitcher>(switcherObject);
    float t = 0.0f;
    if (floatingHintEffect)
        t = ShowEffect(flyToLocationSwitcherScenario, switcherObject, marker, 0.0f);
    const std::shared_ptr<CScenario> effect =
        DynamicCast<CScenario>(PlayEffectOn(locationSwitcherHintScenario, switcherObject));
    // Returns before the image and the delay are handled, so the effect started above simply goes
    // on playing beside the highlight.
    if (switcher && switcher->NeedsSecondTap()) {
        switcher->HighlightForHint(true);
        return;
    }
    const std::string image = switcher ? switcher->GetHintImage() : std::string();
    if (effect && !image.empty()) {
        if (const std::shared_ptr<CTrack> track = effect->GetTrack(0)) {
            if (const std::shared_ptr<CPanel> panel = DynamicCast<CPanel>(track->GetTargetObject()))
                panel->SetTexture(image);
            // Puts the keys in time order, so that index 0 and index count - 1 below are really
            // the first and the last.
            track->SortKeys();
            const std::uint32_t count = track->GetKeyCount();
            vec2 unused;
            // Both end keys must hold vec2 values, or neither is followed. With four keys, 0 and 3
            // are kept on the switcher while 1 and 2 keep their authored values; a single key is
            // added once.
            if (count > 0 && track->GetKeyVec2(0, unused) && track->GetKeyVec2(count - 1, unused)) {
                followedKeys_.push_back({0, track, switcherObject});
                if (count > 1)
                    followedKeys_.push_back({count - 1, track, switcherObject});
            }
        }
    }
    if (floatingHintEffect && effect) {
        // PlayEffectOn has already started the clone, so it is stopped and started again at the
        // arrival of the flying effect, or right away when that time is 0.
        effect->Stop();
        StartOrDelay(effect, t);
    }
}

// Tells the player why to go through the switcher, with the text of the nearest earlier step that
// has one to offer.
void CHintPresenter::ShowPathComment(const HintPath& path) {
    if (path.size() < 2)
        return;
    // Starts at the step before the last: a path of four records is searched in the order 2, 1, 0.
    // Kinds without a switcher text are passed over, and the first suitable kind ends the search
    // even if its text is empty.
    for (std::size_t i = path.size() - 1; i-- > 0;) {
        const std::shared_ptr<SHintData>& record = path[i];
        if (!record)
            continue;
        std::shared_ptr<CHierarchyObject> object;
        switch (record->kind) {
        case SHintData::kPickUp: object = record->pickupObject; break;
        case SHintData::kActivate:
        case SHintData::kItemOnObject: object = record->object; break;
        case SHintData::kMinigame: object = record->minigame; break;
        case SHintData::kHiddenObjects:
            if (const std::shared_ptr<CHOInstance> instance = DynamicCast<CHOInstance>(record->hoInstance))
                Comment(instance->GetSwitcherHintText());
            return;
        default: continue;
        }
        if (const std::shared_ptr<CGameObject> game = AsGameObject(object))
            Comment(game->GetSwitcherHintText());
        return;
    }
}

// Each effect flies from the previous point to its own. The first has no previous point, so it
// uses the template's authored start, moved by the HUD's position.
void CHintPresenter::ShowAtPoints(const std::vector<vec2>& points) {
    float total = 0.0f;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const vec2 from = i == 0 ? vec2{} : points[i - 1];
        // The answer already counts the delay: the next effect starts at this one's arrival.
        total = std::max(total, ShowEffect(activeElementHintScenario, nullptr, nullptr, points[i], from, i == 0,
                                           total, i == 0));
    }
}

void CHintPresenter::ShowAtObjects(const std::vector<std::shared_ptr<CHierarchyObject>>& objects) {
    float total = 0.0f;
    std::shared_ptr<CHierarchyObject> previous;
    for (const std::shared_ptr<CHierarchyObject>& object : objects) {
        // Empty objects are left out without breaking the chain: the next effect flies from the
        // last object that was shown.
        if (!object)
            continue;
        total = std::max(total, ShowEffect(activeElementHintScenario, object, previous, total));
        previous = object;
    }
}

} // namespace Velto
