/*
 * Drives a pick-two puzzle through click triggers. BuildBoard binds the widgets under the root to
 * ObjectSelected, which hands the sender to SelectObject. There selected_ is the state that
 * decides what a click means: empty makes it a first pick, set makes it a second one, and a second
 * pick empties it again. A right pair reaches Finish at once or, when a proper scenario is set,
 * through that scenario's OnEnd trigger and DelayedFinish. Triggers name their handlers by string,
 * so RegisterMembers and the bindings share the same constants.
 */
#include "minigames/pack_a/match_minigame.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CMatchMinigame, CBaseMinigame, "CMatchMinigame", 0);

namespace {

constexpr const char* kMatchSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kMatchObjectSelected = "ObjectSelected";
constexpr const char* kMatchDelayedFinish = "DelayedFinish";
constexpr vec2 kParkedMarker{-1000.0f, -1000.0f};

// The widgets of the subtree, the root first, an object before its children.
void CollectMatchWidgets(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<CWidget>>& out) {
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        out.push_back(widget);
    // The recursion also goes through objects that are not widgets, so a widget grouped under a
    // plain object is still found.
    for (CHierarchyObject* child : object->GetChildren())
        if (child != nullptr)
            CollectMatchWidgets(child->GetSelf(), out);
}

} // namespace

bool CMatchMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMatchMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        // The null test stands before ok, so one failed field makes the result false for good
        // while later fields are still added.
        ok = added != nullptr && ok;
        return added;
    };
    const auto addSound = [&](const char* name, std::uint16_t offset) {
        if (const auto added = add(SetFieldSecondText(CreateStringField("", name, offset), kMatchSoundFilter)))
            ApplyFieldFlags(added, kFieldFlagFileName);
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateReferenceField<CHierarchyObject>("", "Objects Root", VELTO_FIELD_OFFSET(C, objectsRoot_)));
    add(CreateReferenceField<CPanel>("", "Select Panel", VELTO_FIELD_OFFSET(C, selectPanel_)));
    add(CreateReferenceField<CPanel>("", "Select Effect Panel", VELTO_FIELD_OFFSET(C, selectEffectPanel_)));
    add(CreateReferenceField<CScenario>("", "Proper Match Scenario", VELTO_FIELD_OFFSET(C, properScenario_)));
    add(CreateReferenceField<CScenario>("", "Wrong Match Scenario", VELTO_FIELD_OFFSET(C, wrongScenario_)));
    addSound("Select Sound", VELTO_FIELD_OFFSET(C, selectSound_));
    addSound("Proper Select Sound", VELTO_FIELD_OFFSET(C, properSelectSound_));
    addSound("Wrong Select Sound", VELTO_FIELD_OFFSET(C, wrongSelectSound_));
    add(CreateReferenceField<CHierarchyObject2D>("", "Pair Element 1", VELTO_FIELD_OFFSET(C, pairElement1_)));
    add(CreateReferenceField<CHierarchyObject2D>("", "Pair Element 2", VELTO_FIELD_OFFSET(C, pairElement2_)));
    if (const auto selected = add(CreateReferenceField<CWidget>("", "Selected", VELTO_FIELD_OFFSET(C, selected_))))
        ApplyFieldFlags(selected, kFieldFlagReported);
    // AddFunction is the left operand so that it runs even when ok is already false.
    ok = classInfo->AddFunction(MakeFunctionDef(kMatchObjectSelected, &C::ObjectSelected)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kMatchDelayedFinish, &C::DelayedFinish)) != nullptr && ok;
    return ok;
}

CMatchMinigame::CMatchMinigame() = default;
CMatchMinigame::~CMatchMinigame() = default;

std::shared_ptr<CWidget> CMatchMinigame::GetSelected() const { return selected_.Lock(); }

void CMatchMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    const std::shared_ptr<CHierarchyObject> root = objectsRoot_.Lock();
    if (!root)
        return;
    std::vector<std::shared_ptr<CWidget>> widgets;
    CollectMatchWidgets(root, widgets);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // Once per widget however often the minigame starts: a doubled binding would select and
    // deselect in one click.
    for (const std::shared_ptr<CWidget>& widget : widgets)
        widget->ConnectTriggerOnce("OnClick", self, kMatchObjectSelected, false);
}

// Drops a pending first pick, so the next click counts as a first one again.
void CMatchMinigame::Reset() {
    if (const std::shared_ptr<CPanel> marker = selectPanel_.Lock())
        marker->SetPositionAbsolute(kParkedMarker);
    selected_ = std::shared_ptr<CRttiClass>();
}

void CMatchMinigame::ObjectSelected(const SEventCallInfo& info) { SelectObject(DynamicCast<CHierarchyObject>(info.sender)); }

void CMatchMinigame::PlayMatchSound(const std::string& name) {
    if (!name.empty())
        PlaySound(name);
}

void CMatchMinigame::SelectObject(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object);
    // A click that is refused here leaves the selection and the marker as they were.
    if (!IsActive() || !widget)
        return;
    // Holds this object until the method returns, since the scenarios and Finish started below may
    // run code that releases other references to it.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CPanel> marker = selectPanel_.Lock();
    const std::shared_ptr<CWidget> selected = GetSelected();
    if (!selected) {
        selected_ = widget;
        if (marker)
            marker->SetPositionAbsolute(widget->GetPositionAbsolute());
        PlayMatchSound(selectSound_);
        if (selectEffectPanel_.Lock())
            ShowSelectEffect(widget);
        return;
    }
    // Any second click parks the marker, whether it deselects, matches or misses.
    if (marker)
        marker->SetPositionAbsolute(kParkedMarker);
    if (selected == widget) {
        selected_ = std::shared_ptr<CRttiClass>();
        return;
    }
    const std::shared_ptr<CHierarchyObject2D> first = pairElement1_.Lock();
    const std::shared_ptr<CHierarchyObject2D> second = pairElement2_.Lock();
    const auto is = [](const std::shared_ptr<CHierarchyObject2D>& element, const std::shared_ptr<CWidget>& candidate) {
        // The test is for the same object, not an equal name, and an unset pair element matches
        // nothing.
        return element && element.get() == candidate.get();
    };
    // Cleared before sounds, scenarios or Finish run, so a click arriving from then on starts a
    // new pick; the local selected still holds the first widget for the code below.
    selected_ = std::shared_ptr<CRttiClass>();
    // Either order counts: with elements A and B, picking B then A passes the second half, while B
    // then C fails both.
    if ((is(first, selected) && is(second, widget)) || (is(second, selected) && is(first, widget))) {
        PlayMatchSound(properSelectSound_);
        if (const std::shared_ptr<CScenario> proper = properScenario_.Lock()) {
            // Connected before Play so that an end reported during Play is not missed.
            proper->ConnectTriggerOnce("OnEnd", GetSelf(), kMatchDelayedFinish, false);
            proper->Play();
        } else {
            Finish();
        }
        return;
    }
    PlayMatchSound(wrongSelectSound_);
    if (const std::shared_ptr<CScenario> wrong = wrongScenario_.Lock()) {
        PlayWrongCopy(wrong, selected);
        PlayWrongCopy(wrong, widget);
    }
}

// Clones the effect panel into the object on its first selection; later selections find that clone
// by name and only replay its scenarios.
void CMatchMinigame::ShowSelectEffect(const std::shared_ptr<CWidget>& object) {
    std::shared_ptr<CPanel> effect = DynamicCast<CPanel>(object->FindChild(kSelectEffectName));
    if (!effect) {
        const std::shared_ptr<CPanel> effectTemplate = selectEffectPanel_.Lock();
        CHierarchy* hierarchy = object->GetOwningHierarchy();
        if (!effectTemplate || hierarchy == nullptr)
            return;
        effect = DynamicCast<CPanel>(hierarchy->CloneObject(effectTemplate, object));
        if (!effect)
            return;
        // This name is what FindChild looks for next time; without it each selection would add
        // another clone.
        effect->SetName(kSelectEffectName);
        effect->SetPosition({0.0f, 0.0f});
    }
    for (CHierarchyObject* child : effect->GetChildren())
        if (const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(child ? child->GetSelf() : nullptr))
            scenario->Play();
}

void CMatchMinigame::PlayWrongCopy(const std::shared_ptr<CScenario>& scenario,
                                   const std::shared_ptr<CHierarchyObject>& object) {
    // Each of the two objects gets its own copy, so both can play at the same time and the shared
    // scenario keeps its own target.
    const std::shared_ptr<CScenario> copy = scenario->CloneForTarget(GetSelf(), object);
    if (!copy)
        return;
    // Nothing here keeps the copy after this method, so it is set to delete itself.
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMatchMinigame::DelayedFinish() { Finish(); }

} // namespace Velto
