/*
 * Deals a shuffled board of texture pairs and runs the pick-two-and-compare play on it. BuildBoard
 * swaps placeholder widgets for template copies and binds their clicks to ObjectSelected. The
 * turn's state is selected1_ and selected2_: the second pick plays a scenario whose end calls
 * CheckSelected, which collects the pair or turns it back, then empties both. Matching rests on
 * the widget tag, written at the deal and blanked on a match. The "End" scenario of a collected
 * piece leads to DoCollectEffect, and Update deletes the effect copies made there once their time
 * is up.
 */
#include "minigames/pack_b/memo_minigame.h"

#include "core/log.h"

#include "core/random.h"
#include "core/string_utils.h"
#include "game/items2/widget_template.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/trigger_def.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_flights.h"
#include "scene/scenario.h"
#include "scripting/action_logic.h"
#include "widgets/panel.h"
#include "widgets/widget.h"

#include <cstdio>

namespace Velto {

VELTO_RTTI_CLASS(CMemoMinigame, CBaseMinigame, "CMemoMinigame", 0);

namespace {

constexpr const char* kMemoSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kMemoEffectFilter = "Effect (*.kyveeffect);; All files (*.*)";
constexpr const char* kPairCollected = "OnPairCollected";
constexpr const char* kObjectSelected = "ObjectSelected";
constexpr const char* kCheckSelected = "CheckSelected";
constexpr const char* kDoCollectEffect = "DoCollectEffect";
constexpr const char* kOnEnd = "OnEnd";

// Every widget of the subtree, the root first, an object before its children.
void CollectWidgets(const std::shared_ptr<CHierarchyObject>& object, std::vector<std::shared_ptr<CWidget>>& out) {
    // An object that is no widget is left out, yet its children are still walked, so widgets
    // nested under plain grouping objects are found too.
    if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(object))
        out.push_back(widget);
    for (CHierarchyObject* child : object->GetChildren())
        if (child != nullptr)
            CollectWidgets(child->GetSelf(), out);
}

std::shared_ptr<CScenario> ScenarioOf(const std::shared_ptr<CWidget>& piece, const char* name) {
    return piece ? DynamicCast<CScenario>(piece->FindChild(name)) : nullptr;
}

// Stops the scenario, drops every binding of its end, binds the end to the function when
// one is named, and plays it the given way; false without a scenario. The binding comes
// before the play, so a scenario that ends at once still reaches it.
bool Replay(const std::shared_ptr<CScenario>& scenario, bool forward, const std::shared_ptr<CHierarchyObject>& target,
            const char* function) {
    if (!scenario)
        return false;
    scenario->Stop();
    // The same "Select" scenario serves a second pick, whose end calls CheckSelected, and a turn
    // back, whose end calls nothing. A binding left from the former could run the check at the end
    // of the latter.
    scenario->RemoveTrigger(kOnEnd);
    if (target && function != nullptr)
        scenario->ConnectTriggerOnce(kOnEnd, target, function, false);
    if (forward)
        scenario->PlayForward();
    else
        scenario->PlayBackward();
    return true;
}

} // namespace

bool CMemoMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMemoMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // One null result keeps ok false for good, while the remaining fields are still
        // registered.
        ok = field != nullptr && ok;
        return field;
    };
    const auto addSound = [&](const char* name, std::uint16_t offset) {
        add(ApplyFieldFlags(classInfo->AddField(SetFieldSecondText(CreateStringField("", name, offset), kMemoSoundFilter)),
                            kFieldFlagFileName));
    };
    CClassTypeInfo::BeginGroup("");
    add(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Objects Root", VELTO_FIELD_OFFSET(C, objectsRoot_))));
    add(classInfo->AddField(CreateReferenceField<CWidget>("", "Piece Template", VELTO_FIELD_OFFSET(C, pieceTemplate_))));
    add(ApplyFieldFlags(
        classInfo->AddField(SetFieldSecondText(CreateStringListField("", "Textures", VELTO_FIELD_OFFSET(C, textures_)),
                                               kImageFileFilter)),
        kFieldFlagFileName));
    addSound("Select Sound", VELTO_FIELD_OFFSET(C, selectSound_));
    addSound("Proper Select Sound", VELTO_FIELD_OFFSET(C, properSelectSound_));
    addSound("Wrong Select Sound", VELTO_FIELD_OFFSET(C, wrongSelectSound_));
    add(classInfo->AddField(SetFieldSecondText(
        CreateReferenceField<CHierarchyObject2D>("", "Collect Effect", VELTO_FIELD_OFFSET(C, collectEffect_)),
        kMemoEffectFilter)));
    add(classInfo->AddField(CreateReferenceField<CHierarchyObject2D>("", "Flight Destination Object",
                                                                     VELTO_FIELD_OFFSET(C, flightDestination_))));
    // The pair count and both picks are play state, not settings. BuildBoard returns early on a
    // dealt board without counting pairs again, so a restored game depends on the values held by
    // these fields.
    add(classInfo->AddField(CreateIntField("", "Pairs", VELTO_FIELD_OFFSET(C, pairs_))));
    add(classInfo->AddField(CreateReferenceField<CWidget>("", "Selected 1", VELTO_FIELD_OFFSET(C, selected1_))));
    add(classInfo->AddField(CreateReferenceField<CWidget>("", "Selected 2", VELTO_FIELD_OFFSET(C, selected2_))));
    add(AddActionGroupField(classInfo, "Events", kPairCollected));
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddTrigger(CreateVoidTriggerDef(kPairCollected)) != nullptr && ok;
    // The function names are the constants that BuildBoard and Replay bind by and IsDealt searches
    // for; a binding under any other spelling would not be recognised there.
    ok = classInfo->AddFunction(MakeFunctionDef(kObjectSelected, &C::ObjectSelected)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kCheckSelected, &C::CheckSelected)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef(kDoCollectEffect, &C::DoCollectEffect)) != nullptr && ok;
    return ok;
}

CMemoMinigame::CMemoMinigame() = default;
CMemoMinigame::~CMemoMinigame() = default;

std::shared_ptr<CWidget> CMemoMinigame::GetSelected1() const { return selected1_.Lock(); }
std::shared_ptr<CWidget> CMemoMinigame::GetSelected2() const { return selected2_.Lock(); }

// Null for an index past the end, and also for an entry whose copy is already gone. Such an entry
// still counts in GetEffectCopyCount until its time runs out.
std::shared_ptr<CHierarchyObject2D> CMemoMinigame::GetEffectCopy(std::size_t index) const {
    return index < effectCopies_.size() ? effectCopies_[index].copy.lock() : nullptr;
}

void CMemoMinigame::PlayMemoSound(const std::string& name) {
    if (!name.empty())
        PlaySound(name);
}

// No flag records the deal; the click binding itself is the evidence, and one bound widget is
// enough. A match blanks a piece's tag but leaves its binding, so collected pieces count as well.
bool CMemoMinigame::IsDealt(const std::shared_ptr<CHierarchyObject>& root) const {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    std::vector<std::shared_ptr<CWidget>> widgets;
    CollectWidgets(root, widgets);
    for (const std::shared_ptr<CWidget>& widget : widgets)
        if (const std::shared_ptr<CTrigger> click = widget->FindTrigger("OnClick"))
            if (click->HasConnection(self, kObjectSelected))
                return true;
    return false;
}

void CMemoMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    const std::shared_ptr<CHierarchyObject> root = objectsRoot_.Lock();
    const std::shared_ptr<CWidget> pieceTemplate = pieceTemplate_.Lock();
    // The texture list must not be empty further down, where the type is taken modulo its size.
    if (!root || !pieceTemplate || textures_.empty())
        return;
    // Dealt before (an earlier activation, or a saved game whose copies keep their bindings):
    // dealing again would take the pieces' own panels for placeholders and lose the progress.
    if (IsDealt(root))
        return;
    // Copies dealt inside their own template would each hold the ones before.
    if (root == pieceTemplate || root->IsDescendantOf(pieceTemplate.get())) {
        LogMessage(LogWarning, __FILE__, __LINE__, __func__, "%s: the board %s is inside the piece template",
                   GetName().c_str(), Quoted(root->GetName()).c_str());
        return;
    }
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    std::vector<std::shared_ptr<CWidget>> remaining;
    CollectWidgets(root, remaining);
    // CollectWidgets puts the root first when the root is itself a widget. It has to go from the
    // list, or it would be dealt as a placeholder and deleted.
    if (!remaining.empty() && remaining.front() == root)
        remaining.erase(remaining.begin());
    std::vector<std::shared_ptr<CWidget>> shuffled;
    shuffled.reserve(remaining.size());
    while (!remaining.empty()) {
        // Draws without replacement: the loop condition keeps the size above zero, and each widget
        // drawn leaves the list, so it lands in the shuffled order exactly once.
        const std::size_t u = static_cast<std::size_t>(EngineRand()) % remaining.size();
        shuffled.push_back(remaining[u]);
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(u));
    }
    // Integer division leaves an odd widget out: 7 widgets give 3 pairs, the loop below replaces
    // shuffled[0] to shuffled[5], and the seventh stays on the board untouched.
    pairs_ = static_cast<std::int32_t>(shuffled.size() / 2);
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    std::size_t type = 0;
    for (std::size_t i = 0; i < 2 * static_cast<std::size_t>(pairs_); ++i) {
        // Two neighbours in the shuffled order share a type, and types repeat when pairs outnumber
        // textures. With 3 textures and 4 pairs the types run 0,0,1,1,2,2,0,0, so four pieces
        // carry type 0 and any two of them match.
        if (i % 2 == 0)
            type = (i / 2) % textures_.size();
        const std::shared_ptr<CWidget>& placeholder = shuffled[i];
        // Position, rotation and name are read before the placeholder is deleted, because the copy
        // takes them over.
        const vec2 position = placeholder->GetPosition();
        const float rotation = placeholder->GetRotation();
        const std::string name = placeholder->GetName();
        hierarchy->DeleteObject(placeholder);
        const std::shared_ptr<CWidget> copy = CloneWidgetTemplate(pieceTemplate, root);
        if (!copy)
            continue;
        copy->SetName(name);
        copy->SetRotation(rotation);
        copy->SetPosition(position);
        // Besides routing the click, this binding is what IsDealt finds at a later activation.
        copy->ConnectTriggerOnce("OnClick", self, kObjectSelected, false);
        copy->SetNoInput(false);
        // The panel is optional: a copy without it shows no texture from the list but is still
        // tagged and can be matched.
        if (const std::shared_ptr<CPanel> gfx = DynamicCast<CPanel>(copy->FindChild("GFX")))
            gfx->SetTexture(textures_[type]);
        // The tag is the piece's identity in CheckSelected and must not be empty, since
        // SelectObject ignores untagged pieces. "Type " plus the 20 digits of the largest 64-bit
        // value and the terminator take 26 bytes, within the 32.
        char tag[32];
        std::snprintf(tag, sizeof tag, "Type %zu", type);
        copy->SetTag(tag);
    }
}

void CMemoMinigame::ObjectSelected(const SEventCallInfo& info) {
    SelectObject(DynamicCast<CHierarchyObject>(info.sender));
}

void CMemoMinigame::SelectObject(const std::shared_ptr<CHierarchyObject>& object) {
    if (!IsActive())
        return;
    const std::shared_ptr<CWidget> first = GetSelected1();
    // With both picks taken, clicks are ignored until CheckSelected or OnLeave empties them.
    if (first && GetSelected2())
        return;
    const std::shared_ptr<CWidget> piece = DynamicCast<CWidget>(object);
    // A blank tag marks a collected piece. The comparison with the first pick keeps a piece from
    // being paired with itself.
    if (!piece || piece->GetTag().empty() || piece == first)
        return;
    const std::shared_ptr<CScenario> select = ScenarioOf(piece, "Select");
    // CheckSelected releases an unequal pair at once, while its pieces are still turning back.
    // This test holds off a click on a piece until its scenario has stopped playing.
    if (select && select->IsPlaying())
        return;
    PlayMemoSound(selectSound_);
    if (first) {
        // Stored before the replay, because CheckSelected reads it and may run before Replay
        // returns.
        selected2_ = piece;
        // Without a "Select" scenario there is no end to wait for, so the comparison happens right
        // here.
        if (!Replay(select, true, GetSelf(), kCheckSelected))
            CheckSelected();
        return;
    }
    selected1_ = piece;
    // A first pick has nothing to be compared with, so no function is bound to the scenario's end.
    Replay(select, true, nullptr, nullptr);
}

void CMemoMinigame::CheckSelected() {
    // The trigger, the event actions and Finish run other code that may release this object, while
    // the selection members are still written at the end.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    const std::shared_ptr<CWidget> first = GetSelected1();
    const std::shared_ptr<CWidget> second = GetSelected2();
    if (!first || !second)
        return;
    if (first->GetTag() == second->GetTag()) {
        // Blank tags take both pieces out of play at once, before their "End" scenarios have
        // finished.
        first->SetTag("");
        second->SetTag("");
        // Each piece binds its own end, so a pair sends off up to two effects; a piece without an
        // "End" scenario sends none.
        for (const std::shared_ptr<CWidget>& piece : {first, second})
            Replay(ScenarioOf(piece, "End"), true, GetSelf(), kDoCollectEffect);
        // Counted down before the trigger fires, so listeners that ask GetPairs see the pairs
        // still open. From 2, the matches give 1 and then 0, and the second one finishes without
        // waiting for the "End" scenarios.
        --pairs_;
        PlayMemoSound(properSelectSound_);
        FireTrigger(kPairCollected);
        RunEventActions(kPairCollected);
        if (pairs_ < 1)
            Finish();
    } else {
        for (const std::shared_ptr<CWidget>& piece : {first, second})
            Replay(ScenarioOf(piece, "Select"), false, nullptr, nullptr);
        PlayMemoSound(wrongSelectSound_);
    }
    // Cleared last: while the trigger and event actions run, GetSelected1 and GetSelected2 still
    // name the pair, and SelectObject refuses new picks.
    selected1_ = std::shared_ptr<CRttiClass>();
    selected2_ = std::shared_ptr<CRttiClass>();
}

void CMemoMinigame::DoCollectEffect(const SEventCallInfo& info) {
    CollectEffectFrom(DynamicCast<CHierarchyObject>(info.sender));
}

void CMemoMinigame::CollectEffectFrom(const std::shared_ptr<CHierarchyObject>& object) {
    const std::shared_ptr<CScenario> scenario = DynamicCast<CScenario>(object);
    // The sender is a scenario, so the place to start from is taken from its parent, the piece.
    const std::shared_ptr<CHierarchyObject2D> piece =
        scenario ? DynamicCast<CHierarchyObject2D>(scenario->GetParent()) : nullptr;
    const std::shared_ptr<CHierarchyObject2D> effect = collectEffect_.Lock();
    const std::shared_ptr<CHierarchyObject2D> destination = flightDestination_.Lock();
    CHierarchy* hierarchy = effect ? effect->GetOwningHierarchy() : nullptr;
    if (!piece || !effect || !destination || hierarchy == nullptr)
        return;
    const std::shared_ptr<CHierarchyObject2D> copy =
        DynamicCast<CHierarchyObject2D>(hierarchy->CloneObject(effect, GetSelf()));
    if (!copy)
        return;
    // Absolute positions are used because piece and destination may hang under different parents.
    copy->FlyTo(piece->GetPositionAbsolute(), destination->GetPositionAbsolute(), kEffectFlightSeconds, true,
                CObject2DFlight::kFixedTime, std::make_shared<CObject2DSinFlight>(kEffectAmplitude, 1));
    // The flight takes 1.5 seconds and the entry lasts 10, which leaves the copy about 8.5 seconds
    // after arrival. The entry holds a weak pointer and does not keep the copy alive.
    effectCopies_.push_back({kEffectLifeSeconds, copy});
}

void CMemoMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The index advances only past entries that stay. Erasing entry 0 moves entry 1 into its
    // place, and the next round handles it at index 0 with the same time step.
    for (std::size_t i = 0; i < effectCopies_.size();) {
        SEffectCopy& entry = effectCopies_[i];
        entry.secondsLeft -= seconds;
        if (entry.secondsLeft > 0.0f) {
            ++i;
            continue;
        }
        // The copy may have been deleted elsewhere by now; the entry is dropped either way.
        if (const std::shared_ptr<CHierarchyObject2D> copy = entry.copy.lock(); copy && hierarchy != nullptr)
            hierarchy->DeleteObject(copy);
        effectCopies_.erase(effectCopies_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void CMemoMinigame::OnLeave() {
    // Pointers to the members are walked, so the assignment below empties the members themselves
    // and not copies.
    for (reference_ptr<CWidget>* selected : {&selected1_, &selected2_}) {
        const std::shared_ptr<CWidget> piece = selected->Lock();
        if (!piece)
            continue;
        if (const std::shared_ptr<CScenario> select = ScenarioOf(piece, "Select")) {
            // Replay also removes the end binding, so a second pick interrupted in mid-turn does
            // not call CheckSelected after the player has left.
            Replay(select, false, nullptr, nullptr);
            select->StopAnimations();
        }
        *selected = std::shared_ptr<CRttiClass>();
    }
    CBaseMinigame::OnLeave();
}

} // namespace Velto
