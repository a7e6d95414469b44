/*
 * Plays the animations, particles and list updates that accompany finding hidden objects for one
 * inventory, which is held weakly and locked where it is needed. Animations are clones of designer
 * scenarios kept below named children of the inventory or in the item's scene. The standard and
 * the frog list share these helpers and rebuild their display in OnItemFound, which first clears
 * the temporary clones of the previous rebuild. A callback name travels with one animation and is
 * bound to its end trigger; the frog list calls the inventory directly when no animation could
 * carry it.
 */
#include "game/hidden_objects/ho_effects.h"

#include "core/kyve_interface.h"
#include "game/hidden_objects/frog_element.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/objects/game_services.h"
#include "io/locale_system.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/rtti_cast.h"
#include "scene/object_2d_flights.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "widgets/label.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Velto {

namespace {

constexpr const char* kTempObjectsParent = "TempObjectsParent";
constexpr const char* kFoundItemsParent = "FoundItemsParent";
constexpr const char* kLabelName = "mojLabel";

// Whole-number part of value + 0.5.
float RoundHalfUp(float value) { return std::trunc(value + 0.5f); }

// One flag for all effects objects. Stopping a scenario may run a callback that asks for
// FinishAllEffects again, and the flag turns such a nested call into nothing.
bool finishingAllEffects = false;

// Adds the root itself when it is a scenario, then walks the whole subtree, parents before
// children, so scenarios nested in other objects are included.
void CollectScenarios(const std::shared_ptr<CHierarchyObject>& root, std::vector<std::shared_ptr<CScenario>>& out) {
    if (!root)
        return;
    if (auto scenario = DynamicCast<CScenario>(root))
        out.push_back(scenario);
    for (std::size_t index = 0; index < root->GetChildCount(); ++index)
        CollectScenarios(root->GetChild(index), out);
}

} // namespace

// Parents and clones.

std::shared_ptr<CHierarchyObject> CHOEffects::GetNamedChild(const char* name) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    CHierarchy* hierarchy = owner ? owner->GetOwningHierarchy() : nullptr;
    // Nothing is created in the editor, so the helper children do not become part of the edited
    // hierarchy. Callers take null to mean that no animation is played.
    if (!hierarchy || hierarchy->IsEditorMode())
        return nullptr;
    // The child is created on first use and found by name afterwards, so later clones share it.
    if (std::shared_ptr<CHierarchyObject> child = owner->FindChild(name))
        return child;
    return owner->CreateChild("CHierarchyObject", name);
}

std::shared_ptr<CHierarchyObject> CHOEffects::GetTempObjectsParent() const { return GetNamedChild(kTempObjectsParent); }

std::shared_ptr<CHierarchyObject> CHOEffects::GetFoundItemsParent() const { return GetNamedChild(kFoundItemsParent); }

std::shared_ptr<CHierarchyObject2D> CHOEffects::GetLabelsContainer() const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    return owner ? owner->GetLabelsArea() : nullptr;
}

std::shared_ptr<CScenario> CHOEffects::CloneScenario(const std::shared_ptr<CHierarchyObject>& scenarioTemplate,
                                                     const std::shared_ptr<CHierarchyObject>& parent) const {
    const auto source = DynamicCast<CScenario>(scenarioTemplate);
    if (!source || !parent)
        return nullptr;
    std::shared_ptr<CScenario> clone = CloneScenarioInto(source, parent);
    if (clone)
        clone->SetAutoDelete(true);
    return clone;
}

namespace {

// Tries the keys of track 0 from the chosen end until one accepts the point, passing over keys
// that refuse it. With four keys and fromEnd set, the order is 3, 2, 1, 0.
void SetScenarioKey(const std::shared_ptr<CScenario>& scenario, const vec2& point, bool fromEnd) {
    const std::shared_ptr<CTrack> track = scenario ? scenario->GetTrack(0) : nullptr;
    if (!track)
        return;
    const std::uint32_t count = track->GetKeyCount();
    for (std::uint32_t step = 0; step < count; ++step) {
        const std::uint32_t index = fromEnd ? count - 1 - step : step;
        if (track->SetKeyVec2(index, point))
            return;
    }
}

} // namespace

void CHOEffects::SetScenarioStart(const std::shared_ptr<CScenario>& scenario, const vec2& point) {
    SetScenarioKey(scenario, point, false);
}

void CHOEffects::SetScenarioEnd(const std::shared_ptr<CScenario>& scenario, const vec2& point) {
    SetScenarioKey(scenario, point, true);
}

// The result is about the callback as well as the start: a scenario without track 0 is not played
// and gives false, while a failed trigger connection gives false although the scenario runs.
// Without a callback name or target a started scenario gives true.
bool CHOEffects::PlayScenario(const std::shared_ptr<CScenario>& scenario, const std::shared_ptr<CHierarchyObject>& target,
                              const std::shared_ptr<CHierarchyObject>& callbackTarget,
                              const std::string& callbackName) const {
    if (!scenario || !scenario->GetTrack(0))
        return false;
    bool bound = true;
    // Connected before Play, so that even a scenario that ends at once can report it.
    if (!callbackName.empty() && callbackTarget)
        bound = scenario->ConnectTrigger("OnEnd", std::static_pointer_cast<CRttiClass>(callbackTarget), callbackName,
                                         false);
    if (target)
        for (std::uint32_t index = 0; index < scenario->GetTrackCount(); ++index)
            if (const std::shared_ptr<CTrack> track = scenario->GetTrack(index))
                track->SetTargetObject(target);
    scenario->Play();
    return bound;
}

// Track 0 animates the object itself, while the later tracks keep their own helper targets, which
// are fitted to the object first. True means that a clone was started.
bool CHOEffects::PlayScenarioOnObject(const std::shared_ptr<CHierarchyObject>& scenarioTemplate,
                                      const std::shared_ptr<CHierarchyObject>& object, const std::string& callbackName,
                                      bool instant) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const auto source = DynamicCast<CScenario>(scenarioTemplate);
    CHierarchy* hierarchy = owner ? owner->GetOwningHierarchy() : nullptr;
    if (!owner || !source || !hierarchy || hierarchy->IsEditorMode())
        return false;
    const std::shared_ptr<CHierarchyObject> parent = GetTempObjectsParent();
    const std::shared_ptr<CScenario> clone = parent ? CloneScenarioInto(source, parent) : nullptr;
    if (!clone)
        return false;
    if (const auto target = DynamicCast<CHierarchyObject2D>(object)) {
        // The object's centre in the inventory's coordinates.
        const vec2 half = owner->LocalVectorToWorld(vec2{target->GetWidth() * 0.5f, target->GetHeight() * 0.5f});
        const vec2& position = target->GetPositionAbsolute();
        const vec2 centre = owner->WorldToLocal(vec2{position.x + half.x, position.y + half.y}, true);
        // Starts at 1 because track 0 is aimed at the object below. Giving the centre to each key
        // that accepts it keeps the helper target on the object for the whole run.
        for (std::uint32_t index = 1; index < clone->GetTrackCount(); ++index) {
            const std::shared_ptr<CTrack> track = clone->GetTrack(index);
            if (!track)
                continue;
            for (std::uint32_t key = 0; key < track->GetKeyCount(); ++key)
                track->SetKeyVec2(key, centre);
            if (const auto animated = DynamicCast<CHierarchyObject2D>(track->GetTargetObject())) {
                animated->SetWidth(target->GetWidth());
                animated->SetPosition(centre);
            }
        }
    }
    if (object)
        if (const std::shared_ptr<CTrack> first = clone->GetTrack(0))
            first->SetTargetObject(object);
    // The clone stays after its end, so its marks last until ClearTempObjects removes them at the
    // next rebuild.
    clone->SetAutoDelete(false);
    if (!callbackName.empty())
        clone->ConnectTrigger("OnEnd", std::static_pointer_cast<CRttiClass>(owner->GetSelf()), callbackName, false);
    clone->Play();
    // Instant mode starts and stops in one call, so marks for earlier finds are not played through
    // again at each rebuild.
    if (instant)
        clone->StopAnimations();
    return true;
}

void CHOEffects::Fade(const std::shared_ptr<CWidget>& widget, bool fadeIn, float seconds,
                      const std::string& callbackName) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!widget)
        return;
    // Connected before the fade starts, so that a fade of zero seconds can still report its end.
    if (!callbackName.empty() && owner)
        widget->ConnectTrigger(fadeIn ? "OnFadeInFinished" : "OnFadeOutFinished",
                               std::static_pointer_cast<CRttiClass>(owner->GetSelf()), callbackName, false);
    if (fadeIn) {
        // A hidden widget may still have full alpha, so it is set to 0 for the fade to begin from
        // nothing. A visible widget starts from its present alpha and does not jump.
        if (!widget->IsVisible()) {
            color shade = widget->GetColor();
            shade.a = 0.0f;
            widget->SetColor(shade);
        }
        widget->FadeIn(seconds);
    } else {
        widget->FadeOut(seconds);
    }
}

// The found item.

bool CHOEffects::PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>& item,
                                      const std::shared_ptr<CHierarchyObject>& callbackTarget,
                                      const std::string& callbackName, bool particlesOnHitmap) {
    // The steps are the found effect at the list place, the flight of a copy, and the particles
    // along with it. The original is hidden and not moved, so its position can still be read for
    // the later steps.
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner || !item)
        return false;
    IParticleEffectService* particles = GetParticleEffectService();
    const vec2 listTarget = item->GetListTarget();
    if (particles)
        if (const std::shared_ptr<CHierarchyObject> fx = owner->invItemFoundFx_.Lock())
            if (const std::shared_ptr<CHierarchyObject> clone = particles->CloneEffect(fx, owner->GetSelf())) {
                if (const auto placed = DynamicCast<CHierarchyObject2D>(clone))
                    placed->SetPositionAbsolute(listTarget);
                particles->SetAutoDelete(clone, true);
                particles->Play(clone);
            }
    // The effect at the list place has already started here; an instance without item effects
    // skips only the flight. False tells the caller that the callback was not bound.
    if (const std::shared_ptr<CHOInstance> instance = item->GetInstanceOwner(); instance && !instance->GetShowItemEffects())
        return false;
    // Flights into the inventory use FoundItemsParent and not the temporary parent, because
    // ClearTempObjects runs at each list rebuild and would cut them short.
    const std::shared_ptr<CHierarchyObject> flightParent = owner->itemFlyToInventory_ ? GetFoundItemsParent() : item->GetScene();
    const std::shared_ptr<CScenario> scenario = CloneScenario(owner->itemFoundScenario_.Lock(), flightParent);
    if (!scenario)
        return false;
    CHierarchy* hierarchy = owner->GetOwningHierarchy();
    const auto copy = hierarchy ? DynamicCast<CHOItemBase>(hierarchy->CloneObject(item, scenario)) : nullptr;
    if (copy) {
        // The copy stands for an item that is already taken, so its find state is reset first and
        // then marked collected.
        copy->ResetFindState();
        copy->MarkCollected();
        copy->SetPositionAbsolute(item->GetPositionAbsolute());
    }
    const vec2 target = owner->WorldToLocal(listTarget, true);
    // On the curved path FlyTo moves the copy, and the scenario supplies the duration and the end
    // callback. Otherwise the scenario's own keys describe the flight.
    if (owner->itemFlyToInventory_ && owner->curvedFlight_ && copy) {
        const vec2 start = owner->WorldToLocal(copy->GetPositionAbsolute(), true);
        const float duration = scenario->ComputeDuration();
        const float distance = std::hypot(target.x - start.x, target.y - start.y);
        // The sign mirrors the bow with the direction. From x 600 to x 200 at equal height the
        // distance is 400 and the amplitude 100; the way back gives -100.
        const float amplitude = (target.x < start.x ? 0.25f : -0.25f) * distance;
        copy->FlyTo(start, target, duration, false, 0, std::make_shared<CObject2DSinFlight>(amplitude, 1));
        // The template's own target is no longer needed, since PlayScenario aims the tracks at the
        // copy. This has to happen before that call, or the first track would name the copy and
        // the copy would be deleted.
        if (const std::shared_ptr<CTrack> first = scenario->GetTrack(0))
            if (const std::shared_ptr<CHierarchyObject> placeholder = first->GetTargetObject())
                if (CHierarchy* placeholderHierarchy = placeholder->GetOwningHierarchy())
                    placeholderHierarchy->DeleteObject(placeholder);
    } else {
        // The flight starts where the item lies, whatever point the template was made at.
        if (copy)
            SetScenarioStart(scenario, copy->GetPosition());
        SetScenarioEnd(scenario, target);
    }
    // Hidden only after cloning, so the copy is taken from an item that has not been hidden here
    // yet.
    item->Hide();
    // Without a copy the tracks keep the targets they have, and the scenario still runs and
    // carries the callback.
    const bool started = PlayScenario(scenario, copy, callbackTarget, callbackName);
    if (particles)
        if (const std::shared_ptr<CHierarchyObject> fx = owner->flyingParticle_.Lock())
            if (const std::shared_ptr<CHierarchyObject> clone = particles->CloneEffect(fx, flightParent)) {
                clone->MoveBackward();
                if (const auto placed = DynamicCast<CHierarchyObject2D>(clone)) {
                    // In hitmap mode the particles take the item's shape and size, so the effect
                    // sits at the item's centre and turns with it. Otherwise the item's position
                    // is enough.
                    if (particlesOnHitmap) {
                        const vec2 centre = item->LocalToWorld(vec2{item->GetWidth() * 0.5f, item->GetHeight() * 0.5f}, true);
                        placed->SetPositionAbsolute(centre);
                        placed->SetRotationAbsolute(item->GetRotationAbsolute());
                    } else {
                        placed->SetPositionAbsolute(item->GetPositionAbsolute());
                    }
                }
                particles->SetLooped(clone, false);
                particles->SetAutoDelete(clone, true);
                if (particlesOnHitmap) {
                    particles->SetShapeImage(clone, item->GetHitmapFile());
                    particles->SetShapeSize(clone, vec2{item->GetWidth(), item->GetHeight()});
                }
                particles->Play(clone);
            }
    // An optional second scenario runs beside the flight. It carries no callback and does not
    // affect the result.
    if (const std::shared_ptr<CScenario> flight = CloneScenario(owner->itemFlightScenario_.Lock(), flightParent)) {
        SetScenarioStart(flight, owner->WorldToLocal(item->GetPositionAbsolute(), true));
        SetScenarioEnd(flight, target);
        flight->Play();
    }
    return started;
}

// The item list's layout.

void CHOEffects::LayoutLabels(const std::vector<std::shared_ptr<CHierarchyObject2D>>& labels) const {
    // Labels are sorted widest first and fill the columns from top to bottom, so the first label
    // of a column gives that column's width. The steps are an estimate of the column count, a
    // search for a grid that fits, a fallback when none does, and the placement.
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHierarchyObject2D> area = owner ? owner->GetLabelsArea() : nullptr;
    if (!area || labels.empty())
        return;
    std::vector<std::shared_ptr<CHierarchyObject2D>> sorted;
    for (const auto& label : labels)
        if (label)
            sorted.push_back(label);
    if (sorted.empty())
        return;
    // The sort is stable, so labels of equal width keep the caller's order and do not swap places
    // between rebuilds.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->GetWidth() > b->GetWidth(); });
    const auto n = static_cast<std::int64_t>(sorted.size());
    float sumWidths = 0.0f;
    for (const auto& label : sorted)
        sumWidths += std::trunc(label->GetWidth());
    const float areaWidth = area->GetWidth();
    const float areaHeight = area->GetHeight();
    const float lineHeight = sorted[0]->GetHeight();
    const float nameSpacing = owner->itemNameSpacing_;
    // A total width of 0 (no font) gives no start column count rather than a division by zero.
    std::int64_t startColumns = 0;
    // The estimate is the area width divided by the mean label width. Ten labels with a total
    // width of 1000 in an area of 450 give 450 / 100, cut to 4 columns, then capped by the label
    // count and maxLabelColumns_.
    if (sumWidths > 0.0f) {
        const float columns = std::trunc(areaWidth / (sumWidths / static_cast<float>(n)));
        startColumns = columns > 0.0f ? static_cast<std::int64_t>(std::min(columns, static_cast<float>(n))) : 0;
        startColumns = std::min<std::int64_t>(startColumns, owner->maxLabelColumns_);
    }
    // Sums the widths of the column heads. Seven labels in rows of 3 have their heads at 0, 3 and
    // 6; a column that would start past the last label adds nothing.
    const auto columnWidth = [&](std::int64_t rows, std::int64_t columns) {
        float width = 0.0f;
        for (std::int64_t column = 0; column < columns && column * rows < n; ++column)
            width += sorted[static_cast<std::size_t>(column * rows)]->GetWidth();
        return width;
    };
    std::int64_t chosen = 0;
    std::int64_t rows = 0;
    float width = 0.0f;
    // Pass 0 takes only column counts that divide n evenly, and each later pass allows one more
    // empty cell in the last row. With 7 labels and a start of 4, pass 0 tries just 1 column; if
    // that is too tall, pass 1 tries 4 columns, where the rest of 3 leaves one cell empty.
    for (std::int64_t pass = 0; pass <= startColumns && chosen == 0; ++pass)
        for (std::int64_t columns = startColumns; columns >= 1; --columns) {
            const std::int64_t rest = n % columns;
            if (rest != 0 && (pass == 0 || rest < columns - pass))
                continue;
            // Rounded up: 7 labels in 4 columns give (7 + 3) / 4 = 2 rows.
            const std::int64_t tryRows = (n + columns - 1) / columns;
            const float tryWidth = columnWidth(tryRows, columns);
            const float mean = tryWidth / static_cast<float>(columns);
            // A grid fits when the columns fit with their smallest gaps and the rows fit with
            // their smallest line spacing. For a line height of 20 and a minimum spacing of 0.25,
            // four rows need a height of 4 * 25 = 100.
            if (tryWidth < areaWidth && tryWidth + nameSpacing * mean * static_cast<float>(columns - 1) < areaWidth &&
                areaHeight >= static_cast<float>(tryRows) * (lineHeight + owner->minLineSpacing_ * lineHeight)) {
                chosen = columns;
                rows = tryRows;
                width = tryWidth;
                break;
            }
        }
    float x = 0.0f;
    float gap = 0.0f;
    if (chosen > 0) {
        const float mean = width / static_cast<float>(chosen);
        // Free width is shared out with one part per column, so half a gap remains at each side.
        // Four columns with a total of 400 in an area of 600 get a gap of 50 and start at (600 -
        // 550) / 2 = 25, unless the name spacing asks for more.
        gap = std::max(nameSpacing * mean, (areaWidth - width) / static_cast<float>(chosen));
        x = (areaWidth - (static_cast<float>(chosen - 1) * gap + width)) / 2.0f;
    } else {
        // The old layout leaves the labels where they are; the new one spreads them from the left.
        if (owner->useOldLogic_ || startColumns == 0)
            return;
        // The starting column count is used although no grid passed the fit test. The width stays
        // 0, which marks this case for the placement below.
        chosen = startColumns;
        rows = (n + chosen - 1) / chosen;
        if (chosen > 1) {
            // Rounding up can leave the last columns empty. Five labels in 4 columns make 2 rows,
            // so the fourth column would start at 6; stepping back gives 4, the head of the last
            // column in use.
            std::int64_t lastStart = (chosen - 1) * rows;
            while (lastStart >= n)
                lastStart -= rows;
            // Here the gap is the step from one column start to the next, chosen so that the last
            // column ends near the right edge.
            gap = (areaWidth - sorted[static_cast<std::size_t>(lastStart)]->GetWidth()) / static_cast<float>(chosen - 1) -
                  nameSpacing;
        }
    }
    // Begins with the widest spacing and shrinks it until the rows just fill the height. Five rows
    // of 20 in a height of 110 get 110 / 5 - 20 = 2. In the fallback grid the result can be
    // negative, which draws the rows together.
    float spacing = owner->maxLineSpacing_ * lineHeight;
    if (static_cast<float>(rows) * (lineHeight + spacing) > areaHeight)
        spacing = areaHeight / static_cast<float>(rows) - lineHeight;
    const float top = (areaHeight - (static_cast<float>(rows - 1) * spacing + static_cast<float>(rows) * lineHeight)) / 2.0f;
    // The width is 0 only for the fallback grid, whose gap already includes the column, so the
    // column width must not be added when x advances.
    const bool spread = width == 0.0f && chosen > 0 && gap != 0.0f && !owner->useOldLogic_;
    const vec2& pivot = area->GetPivot();
    for (std::int64_t column = 0; column < chosen && column * rows < n; ++column) {
        const float columnW = sorted[static_cast<std::size_t>(column * rows)]->GetWidth();
        for (std::int64_t row = 0; row < rows && column * rows + row < n; ++row) {
            const std::shared_ptr<CHierarchyObject2D>& label = sorted[static_cast<std::size_t>(column * rows + row)];
            const auto text = DynamicCast<CBaseLabel>(label);
            // A label has to be as wide as its column before centring, or its text would be
            // centred in its own width only.
            if (owner->centerLabels_) {
                label->SetWidth(columnW);
                if (text)
                    text->SetHorizontalAlign(2);
            } else if (text) {
                text->SetHorizontalAlign(0);
            }
            const float y = top + static_cast<float>(row) * (lineHeight + spacing);
            // Offsets are counted from the area's corner, while child positions are relative to
            // its pivot, hence the subtraction after rounding.
            label->SetPosition(vec2{RoundHalfUp(x) - pivot.x, RoundHalfUp(y) - pivot.y});
        }
        x += spread ? gap : columnW + gap;
    }
}

// Places the objects in one row, in the given order and centred vertically. Nothing wraps, so a
// row that is wider than the area extends past both sides.
void CHOEffects::ArrangeInLabelsArea(const std::vector<std::shared_ptr<CHierarchyObject2D>>& objects) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHierarchyObject2D> area = owner ? owner->GetLabelsArea() : nullptr;
    if (!area || objects.empty())
        return;
    const float areaWidth = area->GetWidth();
    const float areaHeight = area->GetHeight();
    const vec2& origin = area->GetPivot();
    float total = 0.0f;
    for (const auto& object : objects)
        total += object ? object->GetWidth() : 0.0f;
    const std::shared_ptr<CHOInstance> instance = owner->GetCurrentHOInstance();
    const bool superFrog = instance && instance->IsSuperFrog();
    const float count = static_cast<float>(objects.size());
    // Three objects with a total width of 300 in an area of 600 get a gap of 100, if the name
    // spacing asks for no more, and start at x 50. A super frog row is packed without gaps and
    // centred as a block.
    const float gap = superFrog ? 0.0f : std::max(total / count * owner->itemNameSpacing_, (areaWidth - total) / count);
    float x = superFrog ? (areaWidth - total) / 2.0f : (areaWidth - (total + gap * (count - 1.0f))) / 2.0f;
    for (const auto& object : objects) {
        if (!object)
            continue;
        // Reparenting comes first because SetPosition is relative to the parent.
        object->Reparent(area, true);
        const float w = object->GetWidth();
        const float h = object->GetHeight();
        const vec2& pivot = object->GetPivot();
        // The super frog branch puts the object's pivot at the middle of its width, the other
        // branch lines up its left edge. Both give the same place when the pivot is at half the
        // width.
        if (superFrog)
            object->SetPosition(vec2{x + w / 2.0f - origin.x, areaHeight / 2.0f - h / 2.0f + pivot.y - origin.y});
        else
            object->SetPosition(vec2{x + pivot.x - origin.x, areaHeight / 2.0f - h / 2.0f + pivot.y - origin.y});
        x += superFrog ? w : w + gap;
    }
}

// Running effects.

bool CHOEffects::FinishAllScenarios(const std::shared_ptr<CHierarchyObject>& root) {
    // The scenarios are gathered before the first one is stopped, so a callback that adds or
    // removes children cannot disturb the walk, and the shared pointers keep the gathered ones
    // alive.
    std::vector<std::shared_ptr<CScenario>> scenarios;
    CollectScenarios(root, scenarios);
    bool anyPlaying = false;
    for (const std::shared_ptr<CScenario>& scenario : scenarios)
        if (scenario->IsPlaying()) {
            anyPlaying = true;
            scenario->StopAnimations();
        }
    return anyPlaying;
}

void CHOEffects::ClearTempObjects() const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    // Looked up with FindChild and not through GetTempObjectsParent, which would create the parent
    // just to empty it.
    const std::shared_ptr<CHierarchyObject> parent = owner ? owner->FindChild(kTempObjectsParent) : nullptr;
    if (!parent)
        return;
    FinishAllScenarios(parent);
    CHierarchy* hierarchy = owner->GetOwningHierarchy();
    // The count is fixed at the start, so the loop ends even if a deletion leaves its child in
    // place or adds others. Taking the last child each time means no index has to be corrected.
    for (std::size_t left = parent->GetChildCount(); left > 0 && hierarchy; --left) {
        const std::shared_ptr<CHierarchyObject> child = parent->GetChild(parent->GetChildCount() - 1);
        if (!child)
            break;
        hierarchy->DeleteObject(child);
    }
}

void CHOEffects::FinishAllEffects() const {
    if (finishingAllEffects)
        return;
    finishingAllEffects = true;
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    // A scenario's end may start another; bounded so a scenario that restarts itself cannot hang.
    for (int round = 0; round < 64; ++round) {
        ClearTempObjects();
        const std::shared_ptr<CHierarchyObject> found = owner ? owner->FindChild(kFoundItemsParent) : nullptr;
        // These clones are only stopped, since CloneScenario has set them to delete themselves.
        // Another round follows only if one of them was still playing.
        if (!FinishAllScenarios(found))
            break;
    }
    finishingAllEffects = false;
}

// Sonar.

void CHOEffects::OnLabelMouseEnter(const std::shared_ptr<CHierarchyObject>& label) {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner || !label)
        return;
    // Several items can share a label; the first listed one supplies the hint.
    for (const std::weak_ptr<CHOItemBase>& entry : owner->GetListedItems())
        if (const std::shared_ptr<CHOItemBase> item = entry.lock(); item && item->GetListLabel() == label) {
            ShowSonarHint(true, item, DynamicCast<CHierarchyObject2D>(label));
            // Zero switches the countdown off, so the hint stays for as long as the pointer rests
            // on the label.
            sonarTimeLeft_ = 0.0f;
            return;
        }
}

void CHOEffects::OnLabelMouseLeave() {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    // Only the label's background goes at once. The image panel stays until UpdateSonar has
    // counted this time down.
    sonarTimeLeft_ = owner->imageHintShowTime_;
    ShowLabelBackground(false, nullptr);
}

void CHOEffects::ShowSonarHint(bool show, const std::shared_ptr<CHOItemBase>& item,
                               const std::shared_ptr<CHierarchyObject2D>& label) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CPanel> panel = owner ? owner->imageHintPanel_.Lock() : nullptr;
    if (panel) {
        if (item) {
            std::string image = item->GetHintImage();
            if (image.empty())
                image = item->GetTextureName();
            float width = item->GetWidth();
            float height = item->GetHeight();
            // The image's pixel size decides the proportions. Without a renderer or a readable
            // size, the item's own size is used.
            IKyve* core = GetEngineCore();
            if (const std::shared_ptr<IGfxRenderer> renderer = core ? core->GetRenderer() : nullptr) {
                int pixelsWide = 0;
                int pixelsHigh = 0;
                if (!image.empty() && renderer->GetImageSize(image, pixelsWide, pixelsHigh) && pixelsWide > 0 &&
                    pixelsHigh > 0) {
                    width = static_cast<float>(pixelsWide);
                    height = static_cast<float>(pixelsHigh);
                }
            }
            float sx = owner->imageHintPanelSize_.x;
            float sy = owner->imageHintPanelSize_.y;
            // The longer side keeps its configured size and the other follows the image. In a
            // panel of 200 by 200, an image of 50 by 100 gives 100 by 200, and one of 400 by 100
            // gives 200 by 50.
            if (width > 0.0f && height > 0.0f) {
                if (height >= width)
                    sx = sy * width / height;
                else
                    sy = sx * height / width;
            }
            // A copy and not a reference, since the old position has to survive the two size
            // changes before it is set again.
            const vec2 keep = panel->GetPositionAbsolute();
            panel->SetWidth(sx);
            panel->SetHeight(sy);
            panel->SetPositionAbsolute(keep);
            panel->SetTexture(image);
            panel->SetColor(owner->imageHintPanelColor_);
        }
        if (show)
            panel->ShowNow();
        else
            panel->Hide();
    }
    ShowLabelBackground(show, label);
}

void CHOEffects::ShowLabelBackground(bool show, const std::shared_ptr<CHierarchyObject2D>& label) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CPanel> background = owner ? owner->imageHintLabelBackground_.Lock() : nullptr;
    if (!background)
        return;
    if (label) {
        background->SetWidth(label->GetWidth());
        background->SetHeight(label->GetHeight());
        const vec2& position = label->GetPositionAbsolute();
        const vec2& pivot = label->GetPivot();
        // The label's position is that of its pivot, so subtracting the pivot gives the corner and
        // adding half the size gives the centre. Position 300, pivot 20 and width 100 lead to 330.
        background->SetPositionAbsolute(vec2{position.x - pivot.x + label->GetWidth() * 0.5f,
                                             position.y - pivot.y + label->GetHeight() * 0.5f});
        background->SetVisible(true);
    }
    if (show)
        background->ShowNow();
    else
        background->Hide();
}

// Crossing zero hides the hint once; later calls leave at the first test until OnLabelMouseLeave
// sets a new time.
void CHOEffects::UpdateSonar(float seconds) {
    if (sonarTimeLeft_ <= 0.0f)
        return;
    sonarTimeLeft_ -= seconds;
    if (sonarTimeLeft_ <= 0.0f) {
        ShowSonarHint(false, nullptr, nullptr);
        sonarTimeLeft_ = 0.0f;
    }
}

void CHOEffects::PrepareLabelForSonar(const std::shared_ptr<CWidget>& label) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    // The standard list switches input off for its labels, so they react to the pointer only when
    // sonar can be shown.
    if (!owner || !label || !owner->CanShowSonar())
        return;
    label->SetNoInput(false);
    owner->BindLabelMouseEvents(label);
}

bool CHOEffects::PlayMechanicsSound(const std::string& name) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    return owner && owner->PlayNamedSound(name);
}

// Direct route for a callback that no animation could carry. It knows two names and ignores
// others.
void CHOEffects::CallOwner(const std::string& functionName) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner || functionName.empty())
        return;
    if (functionName == "InventoryEffectsOnItemFoundFinished")
        owner->InventoryEffectsOnItemFoundFinished();
    else if (functionName == "SuperFrogGameFinished")
        owner->SuperFrogGameFinished();
}

void CHOEffects::CompleteFrogElement(const std::shared_ptr<CFrogElement>& element, bool immediate,
                                     const std::string& callbackName) const {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner || !element)
        return;
    const float fadeTime = immediate ? 0.0f : 1.5f;
    const std::shared_ptr<CPanel> panel = element->GetCompletedImage();
    const std::shared_ptr<CHierarchyObject> flyTemplate = owner->frogFlyScenario_.Lock();
    // Each item's picture flies to the completed image. Without a flight scenario or a panel to
    // aim at, it fades out instead.
    for (const std::shared_ptr<CFrogItem>& item : element->GetFrogItems()) {
        const auto picture = DynamicCast<CWidget>(item ? item->GetListLabel() : nullptr);
        if (!picture)
            continue;
        const std::shared_ptr<CScenario> flight = flyTemplate ? CloneScenario(flyTemplate, GetTempObjectsParent()) : nullptr;
        if (flight && panel) {
            for (std::uint32_t index = 0; index < flight->GetTrackCount(); ++index)
                if (const std::shared_ptr<CTrack> track = flight->GetTrack(index))
                    track->SetTargetObject(picture);
            SetScenarioStart(flight, picture->GetPosition());
            const auto parent = DynamicCast<CHierarchyObject2D>(picture->GetParent());
            // The flight's keys are relative to the picture's parent. A panel at x 500 and a
            // parent at x 120 give an end point of 380.
            const vec2 from = parent ? parent->GetPositionAbsolute() : vec2{};
            const vec2& to = panel->GetPositionAbsolute();
            SetScenarioEnd(flight, vec2{to.x - from.x, to.y - from.y});
            flight->Play();
        } else {
            Fade(picture, false, fadeTime, std::string());
        }
    }
    if (!panel)
        return;
    // Immediate is used for elements other than that of the item just found, so their callback
    // must not run.
    const std::string callback = immediate ? std::string() : callbackName;
    const std::shared_ptr<CHOInstance> instance = owner->GetCurrentHOInstance();
    // With a target minigame the inventory is told at once and the panel gets no animation.
    // Otherwise the panel's scenario carries the callback, or a fade does when that scenario
    // cannot be played.
    if (instance && instance->FindTargetMinigame()) {
        owner->InventoryEffectsOnItemFoundFinished();
    } else if (!PlayScenarioOnObject(owner->frogCompletedScenario_.Lock(), panel, callback, immediate)) {
        Fade(panel, true, fadeTime, callback);
    }
    // Shown last, because Fade clears the alpha only while the panel is still hidden. Showing it
    // earlier would lose the fade from nothing.
    panel->ShowNow();
}

// The standard list: one label per name.

void CHOStdEffects::OnItemFound(const HOItemEntries& entries, const std::shared_ptr<CHOItemBase>& foundItem,
                                const SHOLabelStyle& style, const std::string& callbackName) {
    // The list is rebuilt in a fixed order: labels are reused or made, measured and laid out, then
    // counters get their final text, and only then do animations start, since they read the
    // labels' final position and size.
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    const std::shared_ptr<CHierarchyObject2D> area = owner ? owner->GetLabelsArea() : nullptr;
    if (!area)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = owner->GetSelf();
    std::vector<std::shared_ptr<CLabel>> existing;
    for (std::size_t index = 0; index < area->GetChildCount(); ++index)
        if (auto label = DynamicCast<CLabel>(area->GetChild(index)))
            existing.push_back(label);
    ShowSonarHint(false, nullptr, nullptr);
    // The marks of the previous rebuild go first, because the labels they lie on may be reused for
    // other names.
    ClearTempObjects();

    struct SUsed {
        std::shared_ptr<CLabel> label;
        std::string name;
        std::string finalText;
        bool counted = false;
    };
    std::vector<SUsed> used;
    std::vector<std::shared_ptr<CLabel>> foundLabels;
    std::vector<std::shared_ptr<CLabel>> blockedLabels;
    bool foundFirst = false;
    std::vector<std::shared_ptr<CHOItemBase>> items;
    // Expired entries stay as null, so that items and names keep matching indices.
    for (const std::weak_ptr<CHOItemBase>& entry : entries)
        items.push_back(entry.lock());
    // This key decides which items share a label. Frog items use their display name, which is the
    // path of their element.
    const auto nameOf = [](const std::shared_ptr<CHOItemBase>& item) {
        if (const auto named = DynamicCast<CHOItem>(item))
            return named->GetNameKey();
        return item->GetDisplayName();
    };
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items)
        names.push_back(item ? nameOf(item) : std::string());
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    for (std::size_t at = 0; at < items.size(); ++at) {
        if (!items[at])
            continue;
        bool seen = false;
        // Only the first item with a name makes a label, and the loop below counts the others. The
        // names A, B, A give a label for A with a total of 2 and one for B with 1.
        for (std::size_t before = 0; before < at && !seen; ++before)
            seen = items[before] && names[before] == names[at];
        if (seen)
            continue;
        std::shared_ptr<CLabel> label;
        // The labels used so far serve as the index into the old ones, so a new label is created
        // only when those run out. Old ones left over are deleted after the loop.
        if (used.size() < existing.size())
            label = existing[used.size()];
        else
            label = DynamicCast<CLabel>(area->CreateChild("CLabel", kLabelName));
        if (!label)
            continue;
        label->SetNoInput(true);
        label->SetHorizontalAlign(0);
        std::int32_t total = 0;
        std::int32_t missing = 0;
        bool open = false;
        bool blocked = false;
        // Starts at the first item of the name, as no earlier one can match. An item that is found
        // but not yet collected still counts as missing, yet no longer opens the label for sonar.
        for (std::size_t same = at; same < items.size(); ++same) {
            const std::shared_ptr<CHOItemBase>& item = items[same];
            if (!item || names[same] != names[at])
                continue;
            ++total;
            if (const auto named = DynamicCast<CHOItem>(item))
                named->SetListObject(label);
            if (!item->IsCollected())
                ++missing;
            if (!item->IsItemFound()) {
                open = true;
                // One unfound item that is inactive or lies in a hidden zoom is enough to mark the
                // whole label as blocked.
                const auto zoom = DynamicCast<CVisibleObject>(item->GetZoomContent());
                if (!item->IsItemActive() || (zoom && !zoom->IsVisible()))
                    blocked = true;
            }
        }
        if (open)
            PrepareLabelForSonar(label);
        if (blocked)
            blockedLabels.push_back(label);
        const std::string name = names[at].empty() ? std::string(kNoName) : names[at];
        label->SetFontName(style.font);
        if (missing == 0) {
            if (style.changeFoundColor)
                label->SetColor(style.found);
            if (foundItem && nameOf(foundItem) == names[at]) {
                // The name completed by this find goes to the front, because only index 0 is
                // animated and given the callback below.
                foundLabels.insert(foundLabels.begin(), label);
                foundFirst = true;
            } else {
                foundLabels.push_back(label);
            }
        } else {
            label->SetColor(style.notFound);
        }
        SUsed entry{label, name, name, total > 1};
        if (total == 1) {
            label->SetText(name);
        } else {
            // The counter is joined to finished text, so the name is translated here first;
            // without a locale system the name itself is used.
            std::string translated = name;
            if (locale)
                locale->GetText(name.c_str(), translated);
            // Three items with one missing give the name followed by 2/3.
            entry.finalText =
                translated + " " + std::to_string(total - missing) + "/" + std::to_string(total);
            // Room for a counter while the layout measures.
            label->SetPlainText(translated + " 0/0");
        }
        label->SetVerticalAlign(0);
        // One line, as wide as its text; without a font nothing can be measured.
        if (label->FindFont()) {
            label->SetWidth(100000.0f);
            label->RefreshText();
        }
        label->LayoutText();
        used.push_back(std::move(entry));
    }
    CHierarchy* hierarchy = owner->GetOwningHierarchy();
    for (std::size_t index = used.size(); index < existing.size(); ++index)
        if (hierarchy)
            hierarchy->DeleteObject(existing[index]);
    std::vector<std::shared_ptr<CHierarchyObject2D>> placed;
    placed.reserve(used.size());
    for (const SUsed& entry : used)
        placed.push_back(entry.label);
    LayoutLabels(placed);
    // The final counters come after the layout, which measured the placeholder, so a change in the
    // digits does not move the columns.
    for (const SUsed& entry : used)
        if (entry.counted) {
            entry.label->SetText(entry.finalText);
            entry.label->LayoutText();
        }
    const std::shared_ptr<CHierarchyObject> crossOut = owner->invItemFoundScenario_.Lock();
    for (std::size_t index = 0; index < foundLabels.size(); ++index) {
        // Only the label completed by this find plays its animation and carries the callback.
        // Names finished earlier, or a refresh without a found item, are marked instantly.
        const bool animated = index == 0 && foundItem && foundFirst;
        PlayScenarioOnObject(crossOut, foundLabels[index], animated ? callbackName : std::string(), !animated);
    }
    if (foundItem)
        PlayMechanicsSound("HO_Erasing");
    const std::shared_ptr<CHierarchyObject> deactivated = owner->labelScenario_.Lock();
    // Played instantly and without a callback, since these marks show a state and not an event.
    for (const std::shared_ptr<CLabel>& label : blockedLabels)
        PlayScenarioOnObject(deactivated, label, std::string(), true);
}

// The frog list: elements in place of names.

void CHOFrogEffects::OnItemFound(const HOItemEntries& entries, const std::shared_ptr<CHOItemBase>& foundItem,
                                 const SHOLabelStyle&, const std::string& callbackName) {
    const std::shared_ptr<CHOInventory> owner = owner_.lock();
    if (!owner)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = owner->GetSelf();
    ShowSonarHint(false, nullptr, nullptr);
    ClearTempObjects();
    std::vector<std::shared_ptr<CFrogElement>> elements;
    std::shared_ptr<CFrogElement> foundElement;
    for (const std::weak_ptr<CHOItemBase>& entry : entries)
        if (const auto frog = DynamicCast<CFrogItem>(entry.lock()))
            if (std::shared_ptr<CFrogElement> element = frog->GetFrogElement()) {
                // Several items belong to one element, so each element enters the row once, in the
                // order of its first item.
                if (std::find(elements.begin(), elements.end(), element) == elements.end())
                    elements.push_back(element);
                if (frog == foundItem)
                    foundElement = element;
            }
    std::vector<std::shared_ptr<CHierarchyObject2D>> row(elements.begin(), elements.end());
    ArrangeInLabelsArea(row);
    // The one scenario that carries the callback; without it the callback is called directly.
    bool callbackCarried = false;
    const std::shared_ptr<CHierarchyObject> crossOut = owner->invItemFoundScenario_.Lock();
    for (const std::weak_ptr<CHOItemBase>& entry : entries) {
        const auto frog = DynamicCast<CFrogItem>(entry.lock());
        if (!frog)
            continue;
        const std::shared_ptr<CFrogElement> element = frog->GetFrogElement();
        // The pictures of a completed element are left to CompleteFrogElement below, which moves
        // or fades them together.
        if (element && element->IsCompleted())
            continue;
        const std::shared_ptr<CHierarchyObject> picture = frog->GetListLabel();
        if (frog->IsCollected()) {
            const bool own = frog == foundItem;
            const bool played = PlayScenarioOnObject(crossOut, picture, own ? callbackName : std::string(), !own);
            // Stays false when the found item's scenario could not be played, so that the
            // completed element or the direct call can take over the callback.
            callbackCarried = callbackCarried || (own && played && !callbackName.empty());
        } else if (!frog->IsItemFound()) {
            // An unfound picture returns to plain white before a possible inactive mark. One that
            // is found but not yet collected matches neither branch and keeps its look.
            if (const auto widget = DynamicCast<CHierarchyObject2D>(picture))
                widget->SetColor(color{1.0f, 1.0f, 1.0f, 1.0f});
            if (!frog->IsItemActive())
                PlayScenarioOnObject(owner->labelScenario_.Lock(), picture, std::string(), true);
        }
    }
    const std::size_t count = elements.size();
    for (std::size_t index = 0; index < owner->superFrogBackgrounds_.size(); ++index)
        if (const std::shared_ptr<CWidget> background = owner->superFrogBackgrounds_[index].Lock()) {
            // Shows the background made for this number of elements: three elements show index 2.
            // With no elements, or more than there are backgrounds, none is shown.
            if (count >= 1 && index == count - 1)
                background->ShowNow();
            else
                background->Hide();
        }
    const std::shared_ptr<CHOInstance> instance = owner->GetCurrentHOInstance();
    const bool superFrog = instance && instance->IsSuperFrog();
    for (const std::shared_ptr<CFrogElement>& element : elements) {
        // A super frog game leaves the other elements as they are and handles only that of the
        // found item.
        if (superFrog && element != foundElement)
            continue;
        if (element->IsCompleted()) {
            const bool own = element == foundElement;
            // Only the found item's element carries the callback, so the count rises once per find.
            const std::string callback = own && !callbackCarried ? callbackName : std::string();
            // Without a completed image CompleteFrogElement returns before it can bind the
            // callback, so the panel has to exist for it to count as carried.
            if (!callback.empty() && element->GetCompletedImage())
                callbackCarried = true;
            CompleteFrogElement(element, !own, callback);
        } else if (!superFrog) {
            if (const std::shared_ptr<CPanel> panel = element->GetCompletedImage())
                panel->Hide();
        }
    }
    // The last resort, so that a find without a playable scenario or completed element is still
    // reported. A refresh without a found item reports nothing.
    if (foundItem && !callbackCarried)
        CallOwner(callbackName);
}

void CHOFrogEffects::OnRoundFinished(const HOItemEntries& entries) {
    // Counterpart of CFrogItem::OnRoundStarted, which shows the element. Items that share one
    // simply hide it again.
    for (const std::weak_ptr<CHOItemBase>& entry : entries)
        if (const auto frog = DynamicCast<CFrogItem>(entry.lock()))
            if (const std::shared_ptr<CFrogElement> element = frog->GetFrogElement())
                element->SetVisible(false);
}

} // namespace Velto
