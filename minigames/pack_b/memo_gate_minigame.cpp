/*
 * Runs one round of a gem puzzle: gems are made for the slot widgets below a root object, launched
 * from shuffled slots, and counted as the player puts them back. OnEnter and OnLoaded lead to
 * BuildBoard, which creates and shuffles the gems and queues the visual steps; Update feeds
 * elapsed time to ProcessCommands, which hands due names to ExecuteCommand. The gems call back
 * through GemInserted, and the last one home queues the closing steps that end in Finish. Gems and
 * slots are held weakly, so they can vanish between calls. A queue that is not empty also works as
 * a lock: script messages and Reset are ignored until it drains.
 */
#include "minigames/pack_b/memo_gate_minigame.h"

#include "core/random.h"
#include "game/effects/particle_effect_2d.h"
#include "hierarchy/hierarchy.h"
#include "minigames/pack_b/memo_gem.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "widgets/widget.h"

#include <cstdio>

namespace Velto {

VELTO_RTTI_CLASS(CMemoGateMinigame, CBaseMinigame, "CMemoGateMinigame", 0);

namespace {

constexpr const char* kGateSoundFilter = "Sounds (*.snd *.wav);; Sound script (*.snd);; WAV (*.wav)";
constexpr const char* kGateEffectFilter = "Effect (*.kyveeffect);; All files (*.*)";
// Used both to register the action groups and to run them, so the two sides cannot drift apart in
// spelling.
constexpr const char* kGemsReady = "GemsReady";
constexpr const char* kInCodeReset = "InCodeReset";

// Each pick moves a random entry to the end, the others keep their order.
template <class T>
std::vector<T> GateShuffled(std::vector<T> list) {
    // The first m entries are those not yet picked, so r stays below m. With A, B, C and draws 0,
    // 1, 0 the list becomes B C A, then B A C, then A C B, which is the order of picking. An empty
    // list skips the loop and so never divides by zero.
    for (std::size_t m = list.size(); m >= 1; --m) {
        const std::size_t r = static_cast<std::size_t>(EngineRand()) % m;
        T picked = list[r];
        list.push_back(picked);
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(r));
    }
    return list;
}

} // namespace

bool CMemoGateMinigame::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMemoGateMinigame;
    bool ok = true;
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        // A failed field makes the result false for good, yet the remaining fields are still
        // added.
        ok = field != nullptr && ok;
        return field;
    };
    // An unfiltered sound still gets the file name flag; only the filter text is left out.
    const auto addSound = [&](const char* name, std::uint16_t offset, bool filtered) {
        std::shared_ptr<CClassField> field = CreateStringField("", name, offset);
        if (filtered)
            field = SetFieldSecondText(field, kGateSoundFilter);
        add(ApplyFieldFlags(classInfo->AddField(field), kFieldFlagFileName));
    };
    const auto addEffect = [&](const char* name, std::uint16_t offset) {
        add(classInfo->AddField(
            SetFieldSecondText(CreateReferenceField<CParticleEffect2D>("", name, offset), kGateEffectFilter)));
    };
    CClassTypeInfo::BeginGroup("");
    add(ApplyFieldFlags(
        classInfo->AddField(SetFieldSecondText(CreateStringListField("", "Textures", VELTO_FIELD_OFFSET(C, textures_)),
                                               kImageFileFilter)),
        kFieldFlagFileName));
    add(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Objects Root", VELTO_FIELD_OFFSET(C, objectsRoot_))));
    add(classInfo->AddField(CreateFloatField("", "Gem Radius", VELTO_FIELD_OFFSET(C, gemRadius_))));
    add(classInfo->AddField(
        CreateReferenceField<CWidget>("", "Gem Boundry Widget", VELTO_FIELD_OFFSET(C, boundaryWidget_))));
    add(classInfo->AddField(CreateBoolField("", "Use Simple Physics", VELTO_FIELD_OFFSET(C, useSimplePhysics_))));
    addEffect("Appear Effect", VELTO_FIELD_OFFSET(C, appearEffect_));
    addEffect("Appear Effect 2", VELTO_FIELD_OFFSET(C, appearEffect2_));
    addEffect("Disappear Effect", VELTO_FIELD_OFFSET(C, disappearEffect_));
    addEffect("Good Effect", VELTO_FIELD_OFFSET(C, goodEffect_));
    addEffect("Bad Effect", VELTO_FIELD_OFFSET(C, badEffect_));
    add(classInfo->AddField(CreateMemoGemRefField("", "Reference Gem", VELTO_FIELD_OFFSET(C, referenceGem_))));
    add(classInfo->AddField(CreateIntField("", "Num Of Gems", VELTO_FIELD_OFFSET(C, numOfGems_))));
    addEffect("Gem Hit particle", VELTO_FIELD_OFFSET(C, gemHitParticle_));
    addSound("Appear Sound", VELTO_FIELD_OFFSET(C, appearSound_), true);
    addSound("Disappear Sound", VELTO_FIELD_OFFSET(C, disappearSound_), true);
    addSound("Good Sound", VELTO_FIELD_OFFSET(C, goodSound_), true);
    addSound("Bad Sound", VELTO_FIELD_OFFSET(C, badSound_), false);
    add(classInfo->AddField(CreateBoolField("", "Clear Gems On End", VELTO_FIELD_OFFSET(C, clearGemsOnEnd_))));
    add(classInfo->AddField(CreateFloatField("", "Appear Effect Time", VELTO_FIELD_OFFSET(C, appearEffectTime_))));
    add(AddActionGroupField(classInfo, "Events", kGemsReady));
    add(AddActionGroupField(classInfo, "Events", kInCodeReset));
    CClassTypeInfo::BeginGroup("");
    // The call stands before "&& ok" so that the function is added even when an earlier field
    // failed.
    ok = classInfo->AddFunction(MakeFunctionDef("ReceiveCustomValue", &C::ReceiveCustomValue)) != nullptr && ok;
    return ok;
}

CMemoGateMinigame::CMemoGateMinigame() = default;
CMemoGateMinigame::~CMemoGateMinigame() = default;

// Returns strong pointers to the gems still alive. Callers can therefore delete gems or clear
// gems_ while they walk the result, but an index into it need not match one into gems_.
std::vector<std::shared_ptr<CMemoGem>> CMemoGateMinigame::GetGems() const {
    std::vector<std::shared_ptr<CMemoGem>> gems;
    for (const std::weak_ptr<CMemoGem>& weak : gems_)
        if (std::shared_ptr<CMemoGem> gem = weak.lock())
            gems.push_back(std::move(gem));
    return gems;
}

void CMemoGateMinigame::PlayGateSound(const std::string& name) {
    if (!name.empty())
        PlaySound(name);
}

// Plays a copy and leaves the source effect alone, so several gems can show the same effect at
// once. Auto-delete is set because no pointer to the copy is kept here.
void CMemoGateMinigame::PlayEffectAtGem(const std::shared_ptr<CMemoGem>& gem,
                                        const reference_ptr<CParticleEffect2D>& effect) {
    const std::shared_ptr<CParticleEffect2D> source = effect.Lock();
    if (!gem || !source)
        return;
    const std::shared_ptr<CParticleEffect2D> copy = CloneParticleEffect2D(GetSelf(), source);
    if (!copy)
        return;
    copy->SetPositionAbsolute(gem->GetPositionAbsolute());
    copy->SetAutoDelete(true);
    copy->Play();
}

void CMemoGateMinigame::PlayEffectOnGems(const reference_ptr<CParticleEffect2D>& effect) {
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        PlayEffectAtGem(gem, effect);
}

// Switching off also stops the motion, because a gem's Update skips its physics while the simple
// physics flag is false. The gate must still be active, so callers do this before they finish.
void CMemoGateMinigame::EnableGems(bool on) {
    if (!IsActive())
        return;
    for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
        gem->SetNoInput(!on);
        gem->SetUseSimplePhysics(on);
    }
}

// Makes the gems or adopts existing ones; true means that the board can be shuffled. Live gems are
// kept as they are, so a repeated build adds no second set.
bool CMemoGateMinigame::CreateGems() {
    if (!GetGems().empty())
        return true;
    // Only expired entries can be left at this point.
    gems_.clear();
    const std::shared_ptr<CHierarchyObject> root = objectsRoot_.Lock();
    if (!root || textures_.empty())
        return false;
    // From scratch: a list kept from an earlier build would name every slot twice. Gems
    // below the root are no slots; those a saved game brought back are this gate's again.
    slots_.clear();
    const std::shared_ptr<CMemoGateMinigame> self = DynamicCast<CMemoGateMinigame>(GetSelf());
    for (CHierarchyObject* child : root->GetChildren()) {
        if (child == nullptr)
            continue;
        // The gem test comes before the widget test, so a gem is never taken for a slot. Owner is
        // not among a gem's registered fields and has to be set again; the source slot follows
        // when ShuffleGems launches the gem.
        if (const std::shared_ptr<CMemoGem> saved = DynamicCast<CMemoGem>(child->GetSelf())) {
            saved->SetOwner(self);
            saved->SetBoundary(boundaryWidget_.Lock());
            gems_.push_back(saved);
        } else if (const std::shared_ptr<CWidget> widget = DynamicCast<CWidget>(child->GetSelf())) {
            slots_.push_back(widget);
        }
    }
    // Gems found below the root replace creation altogether, whatever their number.
    if (!gems_.empty())
        return true;
    std::vector<std::shared_ptr<CHierarchyObject>> slots;
    for (const std::weak_ptr<CHierarchyObject>& weak : slots_)
        slots.push_back(weak.lock());
    const std::shared_ptr<CMemoGem> reference = referenceGem_.Lock();
    // A negative count turns into a huge unsigned one and so means one gem per slot: -1 with 5
    // slots gives 5. More gems than slots are never made here, which keeps shuffled[i] in range.
    const std::size_t n = std::min(slots.size(), static_cast<std::size_t>(static_cast<std::uint32_t>(numOfGems_)));
    const std::vector<std::shared_ptr<CHierarchyObject>> shuffled = GateShuffled(slots);
    CHierarchy* hierarchy = root->GetOwningHierarchy();
    for (std::size_t i = 0; i < n; ++i) {
        std::shared_ptr<CMemoGem> gem;
        if (reference) {
            gem = CloneAsMemoGem(reference, root);
        } else if (hierarchy != nullptr) {
            char name[32];
            std::snprintf(name, sizeof name, "Gem %zu", i);
            gem = DynamicCast<CMemoGem>(hierarchy->NewObjectOfClass(name, CMemoGem::StaticClassInfo(), root));
        }
        if (!gem)
            return false;
        gems_.push_back(gem);
        const std::shared_ptr<CHierarchyObject2D> slot = DynamicCast<CHierarchyObject2D>(shuffled[i]);
        if (slot)
            gem->SetPositionAbsolute(slot->GetPositionAbsolute());
        gem->SetWidth(2.0f * gemRadius_);
        gem->SetHeight(2.0f * gemRadius_);
        // Textures repeat when there are fewer of them than gems: 3 textures over 5 gems give 0,
        // 1, 2, 0, 1. The list is known not to be empty from the check at the top.
        gem->SetTexture(textures_[i % textures_.size()]);
        gem->SetAlphaBlendMode(1);
        gem->SetSource(shuffled[i]);
        gem->SetOwner(self);
        gem->SetPivotInCenter(true);
        gem->SetForceColor(true);
        // Alpha starts at zero, so the gem is visible to the engine but not yet seen; the queued
        // "show" starts the fade when a fade time is set.
        gem->SetColor(color{1.0f, 1.0f, 1.0f, 0.0f});
        gem->SetVisible(true);
        gem->SetBoundary(boundaryWidget_.Lock());
    }
    return true;
}

// Deals textures and slots anew, shuffled apart from each other, so a gem's picture says nothing
// about its slot. Launch makes the dealt slot the gem's new home and holds the gem there until
// "release".
void CMemoGateMinigame::ShuffleGems() {
    if (!IsActive() || textures_.empty())
        return;
    const std::vector<std::string> textures = GateShuffled(textures_);
    const std::vector<std::weak_ptr<CHierarchyObject>> slots = GateShuffled(slots_);
    for (std::size_t i = 0; i < gems_.size(); ++i) {
        // Walks gems_ itself so that i stays tied to the entry: an expired gem leaves its slot
        // unused, and no two gems share one.
        const std::shared_ptr<CMemoGem> gem = gems_[i].lock();
        if (!gem)
            continue;
        gem->SetTexture(textures[i % textures.size()]);
        // Gems beyond the number of slots get a texture but keep their place and their former
        // source.
        if (i < slots.size())
            if (const std::shared_ptr<CHierarchyObject> slot = slots[i].lock())
                gem->Launch(slot);
    }
}

void CMemoGateMinigame::ShowGems(bool show) {
    for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
        if (appearEffectTime_ > 0.0f) {
            if (show)
                gem->FadeIn(appearEffectTime_);
            else
                gem->FadeOut(appearEffectTime_);
        } else {
            gem->SetVisible(show);
        }
    }
}

void CMemoGateMinigame::BuildBoard() {
    CBaseMinigame::BuildBoard();
    // Without gems nothing is queued, so the "GemsReady" actions do not run either.
    if (!CreateGems())
        return;
    ShuffleGems();
    QueueCommand("appeareffect", 0.0f);
    QueueCommand("appeareffect2", 0.0f);
    QueueCommand("show", 0.0f);
    QueueCommand("OnGemsReady", 0.0f);
}

void CMemoGateMinigame::OnEnter() {
    CBaseMinigame::OnEnter();
    if (IsActive())
        BuildBoard();
}

void CMemoGateMinigame::OnLoaded() {
    CBaseMinigame::OnLoaded();
    // OnEnter may have built the board already; CreateGems then keeps those gems.
    if (IsActive())
        BuildBoard();
}

// Runs the commands that fall due within the elapsed time. A delay counts from the command before
// it, not from the moment of queueing, and unused time passes on: after 0.5 s, a first delay of
// 0.3 leaves 0.2, which also covers a second delay of 0.1. Several commands can thus run in one
// call, and a zero delay means right after the previous one.
void CMemoGateMinigame::ProcessCommands(float seconds) {
    // A command can run script actions or finish the game, so this reference keeps the object
    // alive while the loop still reads its queue.
    const std::shared_ptr<CRttiClass> keepAlive = LockSelf();
    float x = seconds;
    while (!commands_.empty()) {
        const float left = commands_.front().delay - x;
        if (left > 0.0f) {
            commands_.front().delay = left;
            return;
        }
        // The entry is copied and removed before it runs, because the command may add to the queue
        // or clear it. It also means that "OnGemsReady", queued last, runs with an empty queue, so
        // a "release" sent straight from its actions is accepted.
        const std::string name = commands_.front().name;
        commands_.erase(commands_.begin());
        x = -left;
        ExecuteCommand(name);
    }
}

// Names must match those given to QueueCommand exactly; an unknown one is dropped silently.
void CMemoGateMinigame::ExecuteCommand(const std::string& name) {
    if (name == "goodeffect") {
        PlayEffectOnGems(goodEffect_);
        PlayGateSound(goodSound_);
    } else if (name == "badeffect") {
        PlayEffectOnGems(badEffect_);
        PlayGateSound(badSound_);
    } else if (name == "appeareffect") {
        PlayEffectOnGems(appearEffect_);
        PlayGateSound(appearSound_);
    } else if (name == "appeareffect2") {
        PlayEffectOnGems(appearEffect2_);
    } else if (name == "disappeareffect") {
        PlayEffectOnGems(disappearEffect_);
        PlayGateSound(disappearSound_);
    } else if (name == "reset") {
        ShuffleGems();
    } else if (name == "hide") {
        ShowGems(false);
    } else if (name == "show") {
        ShowGems(true);
    } else if (name == "OnGemsReady") {
        RunEventActions(kGemsReady);
    } else if (name == "FinishGame") {
        Finish();
    }
}

void CMemoGateMinigame::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    ProcessCommands(seconds);
}

// With a fade time of 2 the two effects start at once, "hide" comes 2 seconds later, and
// "FinishGame" follows it in the same pass.
void CMemoGateMinigame::QueueClosing() {
    QueueCommand("goodeffect", 0.0f);
    QueueCommand("disappeareffect", 0.0f);
    QueueCommand("hide", appearEffectTime_);
    QueueCommand("FinishGame", 0.0f);
}

void CMemoGateMinigame::ReceiveCustomValue(const std::string& text) {
    // Messages that arrive while steps are waiting are dropped, not kept for later.
    if (!commands_.empty())
        return;
    if (text == "release") {
        for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
            gem->SetNoInput(false);
            gem->SetUseSimplePhysics(useSimplePhysics_);
            // A non-negative draw gives -100 to 99: 0 becomes -100, 199 becomes 99 and 250 becomes
            // -50. The first draw goes to y, the second to x.
            const int r1 = EngineRand() % 200 - 100;
            const int r2 = EngineRand() % 200 - 100;
            gem->AddVelocity(static_cast<float>(r2), static_cast<float>(r1));
        }
    } else if (text == "check") {
        if (!IsActive())
            return;
        // One gem away from home fails the check, but the loop goes on so that the others show
        // their effect too. A failed check changes nothing else, and the player can carry on.
        bool failed = false;
        for (const std::shared_ptr<CMemoGem>& gem : GetGems()) {
            if (gem->IsHome()) {
                PlayEffectAtGem(gem, goodEffect_);
            } else {
                PlayEffectAtGem(gem, badEffect_);
                failed = true;
            }
        }
        if (failed)
            return;
        PlayEffectOnGems(goodEffect_);
        EnableGems(false);
        // This ending skips the "disappeareffect" and "hide" steps of QueueClosing and only waits
        // out the fade time.
        QueueCommand("FinishGame", appearEffectTime_);
    } else if (text == "reset") {
        if (IsActive())
            Reset();
    }
}

bool CMemoGateMinigame::IsGateSlot(const std::shared_ptr<CHierarchyObject>& object) const {
    // An expired slot locks to null, so without this test a null object would match it.
    if (!object)
        return false;
    for (const std::weak_ptr<CHierarchyObject>& slot : slots_)
        if (slot.lock() == object)
            return true;
    return false;
}

// Called by a gem's Drop once the gem knows whether it is home; a gem in a wrong slot is ignored
// here. While others are still out, only this gem shows the good effect. The last one leaves that
// to the closing steps, which play it on the whole set.
void CMemoGateMinigame::GemInserted(const std::shared_ptr<CMemoGem>& gem) {
    if (!gem || !gem->IsHome())
        return;
    for (const std::shared_ptr<CMemoGem>& each : GetGems())
        if (!each->IsHome()) {
            PlayEffectAtGem(gem, goodEffect_);
            return;
        }
    QueueClosing();
}

void CMemoGateMinigame::OnGemFirstHit(const std::shared_ptr<CMemoGem>& gem) { PlayEffectAtGem(gem, gemHitParticle_); }

// Moves the gems onto their source slots and closes the round directly, without going through
// GemInserted; their home flags are not touched. A gem whose source is gone stays where it is.
void CMemoGateMinigame::Solve() {
    if (!IsActive())
        return;
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        if (const std::shared_ptr<CHierarchyObject2D> source = DynamicCast<CHierarchyObject2D>(gem->GetSource()))
            gem->SetPositionAbsolute(source->GetPositionAbsolute());
    EnableGems(false);
    QueueClosing();
}

void CMemoGateMinigame::Reset() {
    // A second reset during the first would mix two runs of the same steps.
    if (!IsActive() || !commands_.empty())
        return;
    QueueCommand("badeffect", 0.0f);
    QueueCommand("disappeareffect", 0.0f);
    QueueCommand("hide", appearEffectTime_);
    // This is the queue's own "reset", which calls ShuffleGems and not this method. It stands
    // after "hide" and before "show", so the new deal falls between the two.
    QueueCommand("reset", 0.0f);
    QueueCommand("appeareffect", 0.0f);
    QueueCommand("appeareffect2", 0.0f);
    QueueCommand("show", 0.0f);
    QueueCommand("OnGemsReady", 0.0f);
}

void CMemoGateMinigame::DeleteGems() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // The gem's own hierarchy is preferred, the gate's is the fallback. With neither, the gem is
    // only forgotten.
    for (const std::shared_ptr<CMemoGem>& gem : GetGems())
        if (CHierarchy* owning = gem->GetOwningHierarchy() ? gem->GetOwningHierarchy() : hierarchy)
            owning->DeleteObject(gem);
    gems_.clear();
}

void CMemoGateMinigame::Finish() {
    if (!IsActive())
        return;
    // Gems are stilled and removed ahead of the base call, since EnableGems does nothing once the
    // gate is inactive.
    EnableGems(false);
    if (clearGemsOnEnd_)
        DeleteGems();
    CBaseMinigame::Finish();
}

void CMemoGateMinigame::StopAnimations() {
    CBaseMinigame::StopAnimations();
    DeleteGems();
    // Emptied before the actions run, so that messages they send are not turned away. If a command
    // led here, the loop in ProcessCommands finds the queue empty and ends.
    commands_.clear();
    RunEventActions(kInCodeReset);
}

bool CMemoGateMinigame::IsAnimating(float& remainingSeconds) const {
    // A fixed long time instead of a measured one: a round lasts as long as the player needs.
    if (IsActive() && !gems_.empty()) {
        remainingSeconds = kBusySeconds;
        return true;
    }
    return CBaseMinigame::IsAnimating(remainingSeconds);
}

} // namespace Velto
