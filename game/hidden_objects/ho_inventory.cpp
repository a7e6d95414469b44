/*
 * Runs the list side of a hidden-object game: it takes an instance, fills the list of items to
 * find, accepts finds, punishes runs of misses and closes the game. BeginInstance, LeaveInstance
 * and FinishInstance bracket a round through current_, a weak link that has to be locked before
 * use. A find enters at OnItemFound, and after its effects InventoryEffectsOnItemFoundFinished
 * counts it and may finish the game. The input hooks record clicks and Update judges them once a
 * frame. The strategy objects built by CreateStrategies vary all this by inventory size and type.
 */
#include "game/hidden_objects/ho_inventory.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "game/hidden_objects/frog_element.h"
#include "game/hidden_objects/ho_effects.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_item_find.h"
#include "game/hidden_objects/ho_mechanics.h"
#include "game/inventory/inv_open_behavior.h"
#include "game/inventory/inventory.h"
#include "game/objects/active_element.h"
#include "game/objects/game_services.h"
#include "game/profiles/profile_manager.h"
#include "game/project/project.h"
#include "game/project/project_nodes.h"
#include "game/project/project_settings.h"
#include "game/zoom/scene_switchers.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/achievement_codes.h"
#include "hierarchy/achievement_event.h"
#include "hierarchy/hierarchy.h"
#include "input/active_widgets_filter.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/input.h"
#include "core/in_game_console.h"
#include "core/string_utils.h"
#include "input/widgets_input_manager.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/scenario.h"
#include "scene/track.h"
#include "scripting/action_logic.h"
#include "scripting/targets/minigames.h"
#include "scripting/targets/project_targets.h"
#include "widgets/panel.h"

#include <algorithm>
#include <cmath>

namespace Velto {

VELTO_RTTI_CLASS(CHOInventory, CLogicObject, "CHOInventory", 0);

namespace {

// The input filter and the cursor are both changed on this layer, and EndPunishment clears the
// same one. Setting and clearing have to use the same number, or the denied classes and the cursor
// would outlast the punishment.
constexpr std::int32_t kPunishLayer = 2;
constexpr std::int32_t kPunishCursorType = 22;
constexpr const char* kAdvanced = "Advanced mode";
constexpr const char* kExpert = "Expert mode";
constexpr const char* kClickCount = "Click count to punish";
constexpr const char* kClickTime = "Click time to punish";

// Holds weak entries, so being listed does not keep an inventory alive and each reader has to lock
// an entry before using it. OnLoaded adds entries and drops the expired ones.
std::vector<std::weak_ptr<CHOInventory>>& HOLoadedInventories() {
    static std::vector<std::weak_ptr<CHOInventory>> inventories;
    return inventories;
}

std::shared_ptr<IInput> HOListCoreInput() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetInput() : nullptr;
}

// Gives a raw pointer into the input manager, or null when the engine core, the input or the
// manager is absent. Callers fetch it anew for each use and do not store it.
IActiveWidgetsFilter* HOListInputFilter() {
    const std::shared_ptr<IInput> input = HOListCoreInput();
    const std::shared_ptr<IWidgetsInputManager> manager = input ? input->GetWidgetsInputManager() : nullptr;
    return manager ? &manager->GetFilter() : nullptr;
}

IWidgetsInputManager* HOListInputManager() {
    const std::shared_ptr<IInput> input = HOListCoreInput();
    return input ? input->GetWidgetsInputManager().get() : nullptr;
}

std::shared_ptr<IProfileTarget> HOListActiveProfile() {
    const std::shared_ptr<IProfileManagerTarget> manager = GetProfileManagerTarget();
    return manager ? manager->GetActiveProfileTarget() : nullptr;
}

} // namespace

// Registers the fields, event groups, triggers and functions under the names by which data and
// scripts reach them. The names are keys: changing one here also means changing the strings used
// with FireTrigger, RunEventActions, OnNotification and FindLegacyField.
bool CHOInventory::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOInventory;
    bool ok = true;
    // Folds each result into ok without stopping, so one failed field makes the method return
    // false while the remaining fields are still registered.
    auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    auto described = [&](const std::shared_ptr<CClassField>& field, const char* text) {
        check(SetFieldDescription(field, text));
    };
    CClassTypeInfo::BeginGroup("Logic");
    check(classInfo->AddField(CreateBoolField("", "Mini Inventory", VELTO_FIELD_OFFSET(C, miniInventory_))));
    check(classInfo->AddField(CreateBoolField("", "Frog Inventory", VELTO_FIELD_OFFSET(C, frogInventory_))));
    check(classInfo->AddField(
        CreateBoolField("", "Particles generated on hitmap", VELTO_FIELD_OFFSET(C, particlesOnHitmap_))));
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Item found scenario",
                                                                         VELTO_FIELD_OFFSET(C, itemFoundScenario_))),
              "Scenario to be played after a HO item is found. The first track should animate the Position property "
              "of a HO item placeholder. In the placeholder object, the 'Editor only' flag must be set.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Inv Item found scenario",
                                                                         VELTO_FIELD_OFFSET(C, invItemFoundScenario_))),
              "Scenario to be played on the HOInventory after a HO item is found. The first track should animate the "
              "Position property.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                  "", "Frog element completed scenario", VELTO_FIELD_OFFSET(C, frogCompletedScenario_))),
              "Scenario to be played on a FROG element after completion. The first track should animate the Position "
              "property.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>(
                  "", "Frog item fly scenario on frog completed", VELTO_FIELD_OFFSET(C, frogFlyScenario_))),
              "Flight scenario of FROG items to the FROG element after completion. The first track should animate "
              "the Position property.");
    check(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Complete Super Frog Item Scenario",
                                                                     VELTO_FIELD_OFFSET(C, superFrogScenario_))));
    described(classInfo->AddField(
                  CreateUIntField("", "Max label columns count", VELTO_FIELD_OFFSET(C, maxLabelColumns_))),
              "Maximum number of columns in the HO inventory.");
    described(classInfo->AddField(CreateBoolField("", "Center horizontal labels", VELTO_FIELD_OFFSET(C, centerLabels_))),
              "Labels in inventory will be centered.");
    described(classInfo->AddField(CreateFloatField("", "Item name spacing", VELTO_FIELD_OFFSET(C, itemNameSpacing_))),
              "Minimum margin between columns in the HO inventory.");
    described(classInfo->AddField(CreateFloatField("", "Min line spacing", VELTO_FIELD_OFFSET(C, minLineSpacing_))),
              "Minimum line spacing between labels in the HO inventory.");
    described(classInfo->AddField(CreateFloatField("", "Max line spacing", VELTO_FIELD_OFFSET(C, maxLineSpacing_))),
              "Maximum line spacing between labels in the HO inventory.");
    described(classInfo->AddField(CreateFloatField("", "Speed of Ho Item", VELTO_FIELD_OFFSET(C, itemSpeed_))),
              "Animation speed of flying HO item.");
    described(classInfo->AddField(CreateStringField("", "Font", VELTO_FIELD_OFFSET(C, font_))),
              "Font used to display labels in HO inventory.");
    described(classInfo->AddField(CreateColorField("", "Not found items color", VELTO_FIELD_OFFSET(C, notFoundColor_))),
              "The color used to display names of items which have not been found yet.");
    described(classInfo->AddField(
                  CreateBoolField("", "Change found item label color", VELTO_FIELD_OFFSET(C, changeFoundColor_))),
              "Select this flag to change font color after an item is found.");
    described(classInfo->AddField(CreateColorField("", "Found items color", VELTO_FIELD_OFFSET(C, foundColor_))),
              "The color used to display names of items which have already been found.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Flying item particle",
                                                                         VELTO_FIELD_OFFSET(C, flyingParticle_))),
              "The Particle FX to follow the item after an item is found.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Inv Item found FX",
                                                                         VELTO_FIELD_OFFSET(C, invItemFoundFx_))),
              "The Particle FX to be played in the inventory after an item is found.");
    described(classInfo->AddField(
                  CreateReferenceField<CHierarchyObject2D>("", "Labels area", VELTO_FIELD_OFFSET(C, labelsArea_))),
              "Select a container for the HO item name labels.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Item Deactivated label scenario",
                                                                         VELTO_FIELD_OFFSET(C, labelScenario_))),
              "Scenario playen on the label after an item is found.");
    described(classInfo->AddField(
                  CreateReferenceField<CPanel>("", "Image Hint Panel", VELTO_FIELD_OFFSET(C, imageHintPanel_))),
              "A Panel object used as a container for the Image hint - Sonar. The sonar shows a silhouette of an item.");
    described(classInfo->AddField(CreateFloatField("", "Image Hint Show Time", VELTO_FIELD_OFFSET(C, imageHintShowTime_))),
              "Timeout for the Sonar hint.");
    described(classInfo->AddField(CreateVec2Field("", "Image Hint Panel Size", VELTO_FIELD_OFFSET(C, imageHintPanelSize_))),
              "The size of the Sonar Panel.");
    described(classInfo->AddField(
                  CreateColorField("", "Image Hint Panel Color", VELTO_FIELD_OFFSET(C, imageHintPanelColor_))),
              "the color of the Sonar Panel.");
    described(classInfo->AddField(CreateReferenceField<CPanel>("", "Image Hint Label Background",
                                                               VELTO_FIELD_OFFSET(C, imageHintLabelBackground_))),
              "The background displayed under the label of the item which is having its Image hint displayed.");
    constexpr const char* kCountText = "Exceeding the number of successive clicks or taps will temporarily disable "
                                       "input (i.e. punish the player) and show a visual.";
    constexpr const char* kTimeText = "The interval between punishable clicks or taps.";
    described(classInfo->AddField(CreateIntField(kAdvanced, kClickCount, VELTO_FIELD_OFFSET(C, advancedCount_))),
              kCountText);
    described(classInfo->AddField(CreateFloatField(kAdvanced, kClickTime, VELTO_FIELD_OFFSET(C, advancedTime_))),
              kTimeText);
    described(classInfo->AddField(CreateIntField(kExpert, kClickCount, VELTO_FIELD_OFFSET(C, expertCount_))),
              kCountText);
    described(classInfo->AddField(CreateFloatField(kExpert, kClickTime, VELTO_FIELD_OFFSET(C, expertTime_))),
              kTimeText);
    described(classInfo->AddField(
                  CreateReferenceField<CHierarchyObject>("", "Punishment FX", VELTO_FIELD_OFFSET(C, punishmentFx_))),
              "The Particle FX used to visualize a punishment having effect.");
    described(classInfo->AddField(CreateFloatField("", "Punishment Time", VELTO_FIELD_OFFSET(C, punishmentTime_))),
              "The duration of the punishment FX.");
    described(classInfo->AddField(CreateBoolField("", "Item fly to inventory", VELTO_FIELD_OFFSET(C, itemFlyToInventory_))),
              "When selected, the HO item will move to the HO inventory.");
    described(classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "Item to inventory flight scenario",
                                                                         VELTO_FIELD_OFFSET(C, itemFlightScenario_))),
              "Flight scenario of the found HO item to the HO inventory. The first track should animate the Position "
              "property.");
    check(classInfo->AddField(
        CreateReferenceVectorField<CWidget>("", "Super Frog Backgrounds", VELTO_FIELD_OFFSET(C, superFrogBackgrounds_))));
    check(classInfo->AddField(CreateBoolField("", "Use Curved HoItem Flight", VELTO_FIELD_OFFSET(C, curvedFlight_))));
    check(classInfo->AddField(
        CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Left", VELTO_FIELD_OFFSET(C, snapLeft_))));
    check(classInfo->AddField(
        CreateReferenceField<CHierarchyObject2D>("", "Snap To Object Right", VELTO_FIELD_OFFSET(C, snapRight_))));
    check(classInfo->AddField(CreateValuelessField("", "Open Behavior")));
    check(ApplyFieldFlags(
        classInfo->AddField(CreateBoolField("", "ShowVisualsOnHoItemFound", VELTO_FIELD_OFFSET(C, showVisuals_))),
        kFieldFlagReported));
    described(classInfo->AddField(CreateBoolField("", "Use old logic", VELTO_FIELD_OFFSET(C, useOldLogic_))),
              "If set to true, instance items will be selected using old logic");
    // These are the names RunEventActions is called with further down, and the two spellings must
    // agree.
    for (const char* event : {"OnHoItemFound", "OnHoPunish", "OnHoPunishEnd", "OnHoEnter", "OnHoLeave", "OnHoFinished"})
        check(AddActionGroupField(classInfo, "Events", event));
    CClassTypeInfo::BeginGroup("");
    for (const char* trigger : {"On HO Game Finished", "On HO Game Start", "On HO Game Paused"})
        classInfo->AddTrigger(CreateVoidTriggerDef(trigger));
    // The AddFunction call stands before "&& ok" so that it runs even after an earlier failure.
    // With the operands swapped, one failure would skip the registrations that follow.
    ok = classInfo->AddFunction(
             MakeFunctionDef("InventoryEffectsOnItemFoundFinished", &C::InventoryEffectsOnItemFoundFinished)) &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SuperFrogGameFinished", &C::SuperFrogGameFinished)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoItemLabelMouseEnter", &C::OnHoItemLabelMouseEnter)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoItemLabelMouseLeave", &C::OnHoItemLabelMouseLeave)) && ok;
    // The same name is registered a second time for the overload that takes the event info. That
    // overload unwraps the sender and forwards to the label version.
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoItemLabelMouseEnter", &C::OnLabelMouseEnterEvent)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnHoItemLabelMouseLeave", &C::OnLabelMouseLeaveEvent)) && ok;
    return ok;
}

CHOInventory::CHOInventory() = default;

CHOInventory::~CHOInventory() = default;

// The list of loaded inventories.

std::vector<std::shared_ptr<CHOInventory>> CHOInventory::GetLoadedInventories() {
    // Copies the living entries into strong references in the order they were loaded, so the
    // caller may go on using them even if the list changes meanwhile.
    std::vector<std::shared_ptr<CHOInventory>> alive;
    for (const std::weak_ptr<CHOInventory>& entry : HOLoadedInventories())
        if (std::shared_ptr<CHOInventory> inventory = entry.lock())
            alive.push_back(std::move(inventory));
    return alive;
}

// Returns the first loaded inventory whose two flags both match, or null. The listed_ test is
// needed because a destroyed inventory can still be locked while something else holds a reference
// to it.
std::shared_ptr<CHOInventory> CHOInventory::FindHOInventory(bool mini, bool frog) {
    for (const std::weak_ptr<CHOInventory>& entry : HOLoadedInventories())
        if (std::shared_ptr<CHOInventory> inventory = entry.lock())
            if (inventory->listed_ && inventory->miniInventory_ == mini && inventory->frogInventory_ == frog)
                return inventory;
    return nullptr;
}

// Prefers a match in the given hierarchy but settles for the first match elsewhere. With A in
// another hierarchy and B in the preferred one, A is remembered, the search goes on and B is
// returned; without B the result is A.
std::shared_ptr<CHOInventory> CHOInventory::FindHOInventory(bool mini, bool frog, const CHierarchy* preferred) {
    std::shared_ptr<CHOInventory> first;
    for (const std::weak_ptr<CHOInventory>& entry : HOLoadedInventories())
        if (std::shared_ptr<CHOInventory> inventory = entry.lock())
            if (inventory->listed_ && inventory->miniInventory_ == mini && inventory->frogInventory_ == frog) {
                if (inventory->GetOwningHierarchy() == preferred)
                    return inventory;
                if (!first)
                    first = std::move(inventory);
            }
    return first;
}

std::shared_ptr<CHOInventory> CHOInventory::GetActiveHOInventory() {
    for (const std::weak_ptr<CHOInventory>& entry : HOLoadedInventories())
        if (std::shared_ptr<CHOInventory> inventory = entry.lock())
            if (inventory->listed_ && inventory->IsActive())
                return inventory;
    return nullptr;
}

void CHOInventory::OnCreated(bool createdWhileLoading) {
    CLogicObject::OnCreated(createdWhileLoading);
    // The strategies depend on the mini and frog flags. For an object being loaded OnLoaded builds
    // them instead.
    if (!createdWhileLoading)
        CreateStrategies();
}

void CHOInventory::OnLoaded() {
    CLogicObject::OnLoaded();
    // listed_ keeps a repeated load from adding a second entry for the same inventory. The
    // strategies and open behaviours below are rebuilt each time regardless.
    if (!listed_) {
        if (std::shared_ptr<CHOInventory> self = DynamicCast<CHOInventory>(GetSelf())) {
            std::vector<std::weak_ptr<CHOInventory>>& all = HOLoadedInventories();
            // Expired entries go first, so the list does not grow with every load.
            std::erase_if(all, [](const std::weak_ptr<CHOInventory>& entry) { return entry.expired(); });
            all.push_back(self);
            listed_ = true;
        }
    }
    // This only warns and leaves the values as they are. IsPunishing and UpdatePunishment each
    // test for a limit below 1 themselves.
    if (advancedCount_ < 1 || expertCount_ < 1)
        VELTO_LOG(LogWarning, "HO inventory %s: a click count to punish below 1 never punishes",
                  Quoted(GetName()).c_str());
    CreateStrategies();
    CollectOpenBehaviors();
}

void CHOInventory::Destroy() {
    // Cleared first, so the lookups skip this inventory even though its weak entry stays in the
    // list until it has expired and a later load removes it. Once sizeMechanics_ is gone, IsActive
    // is false as well.
    listed_ = false;
    CLogicObject::Destroy();
    sizeMechanics_.reset();
    typeMechanics_.reset();
    effects_.reset();
    openBehaviors_.clear();
}

// Picks the strategies from two independent flags: the size flag decides sizeMechanics_, the frog
// flag decides typeMechanics_ and effects_. A mini frog inventory thus gets CHOMiniMechanics,
// CHOFrogMechanics and CHOFrogEffects. Without a self reference nothing is built, which is why
// users of the three pointers test them for null.
void CHOInventory::CreateStrategies() {
    const std::shared_ptr<CHOInventory> self = DynamicCast<CHOInventory>(GetSelf());
    if (!self)
        return;
    if (miniInventory_)
        sizeMechanics_ = std::make_shared<CHOMiniMechanics>(self);
    else
        sizeMechanics_ = std::make_shared<CHOFullscreenMechanics>(self);
    if (frogInventory_) {
        typeMechanics_ = std::make_shared<CHOFrogMechanics>(self);
        effects_ = std::make_shared<CHOFrogEffects>(self);
    } else {
        typeMechanics_ = std::make_shared<CHOStandardMechanics>(self);
        effects_ = std::make_shared<CHOStdEffects>(self);
    }
}

// Gathers the active open behaviours among the direct children and derives one common speed from
// the longest. With durations 0.5 and 2.0 the speed is 1 / 2.0 = 0.5 per second, so a full slide
// takes two seconds. The list starts fully open.
void CHOInventory::CollectOpenBehaviors() {
    openBehaviors_.clear();
    float longest = 0.0f;
    for (std::size_t index = 0; index < GetChildCount(); ++index) {
        auto behavior = DynamicCast<CInvOpenBehavior>(GetChild(index));
        // Activity is tested here and not during the slide, so a behaviour switched on or off
        // later is noticed only at the next collection.
        if (!behavior || !behavior->IsActive())
            continue;
        longest = std::max(longest, behavior->GetDuration());
        openBehaviors_.push_back(std::move(behavior));
    }
    if (openBehaviors_.empty())
        return;
    // Guards the division below: behaviours without a duration slide in one second.
    if (longest <= 0.0f)
        longest = 1.0f;
    openSpeed_ = 1.0f / longest;
    openProgress_ = 1.0f;
    openVelocity_ = openSpeed_;
    openAnimating_ = false;
    ApplyOpenProgress();
}

// Hands the same progress to each behaviour, from 0 for slid out to 1 for fully shown.
void CHOInventory::ApplyOpenProgress() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    for (const std::shared_ptr<CInvOpenBehavior>& behavior : openBehaviors_)
        behavior->ApplyProgress(openProgress_, self);
}

// Also false while no strategies exist, that is before CreateStrategies has succeeded and after
// Destroy.
bool CHOInventory::IsActive() const { return sizeMechanics_ && sizeMechanics_->IsRoundActive(); }

std::shared_ptr<CHierarchyObject> CHOInventory::GetCurrentInstance() { return current_.lock(); }

std::int32_t CHOInventory::GetRemainingItemCount() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    return instance ? instance->GetRemainingItemCount() : 0;
}

std::shared_ptr<CHierarchyObject> CHOInventory::FindRandomItem() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    return instance ? instance->FindRandomItem() : nullptr;
}

// Enter and leave.

void CHOInventory::OnEnter() {
    CLogicObject::OnEnter();
    // Starts with no misses counted and with the punishment's filter entries and cursor cleared,
    // whatever an earlier visit left.
    EndPunishment();
    if (IWidgetsInputManager* manager = HOListInputManager())
        if (const std::shared_ptr<CHierarchyObject> self = GetSelf()) {
            // Removing first keeps the inventory from being registered twice when it is entered
            // again without a leave in between.
            manager->RemoveInputListener(self.get());
            manager->AddInputListener(self, {0});
        }
    SnapLabelsArea();
}

void CHOInventory::OnLeave() {
    CLogicObject::OnLeave();
    // The input filter and the cursor belong to the engine and outlive this scene, so a punishment
    // still running has to be taken back here or its denied classes would stay in force elsewhere.
    EndPunishment();
    if (IWidgetsInputManager* manager = HOListInputManager())
        manager->RemoveInputListener(this);
}

// Falls back to the inventory itself when no area is set. The result can still be null, so callers
// have to test it.
std::shared_ptr<CHierarchyObject2D> CHOInventory::GetLabelsArea() {
    if (std::shared_ptr<CHierarchyObject2D> area = labelsArea_.Lock())
        return area;
    return DynamicCast<CHierarchyObject2D>(GetSelf());
}

// Fits the labels area between the two snap objects and does nothing unless both are set. Their
// world positions are converted into the space of the area's parent, because width and position
// are set there. With left at 100 and right at 420.7 the width becomes trunc(320.7) = 320 and x
// becomes 100 plus the pivot's x; y stays.
void CHOInventory::SnapLabelsArea() {
    const std::shared_ptr<CHierarchyObject2D> left = snapLeft_.Lock();
    const std::shared_ptr<CHierarchyObject2D> right = snapRight_.Lock();
    const std::shared_ptr<CHierarchyObject2D> area = GetLabelsArea();
    if (!left || !right || !area)
        return;
    const auto parent = DynamicCast<CHierarchyObject2D>(area->GetParent());
    if (!parent)
        return;
    const float l = parent->WorldToLocal(left->GetPositionAbsolute(), false).x;
    const float r = parent->WorldToLocal(right->GetPositionAbsolute(), false).x;
    const float width = std::trunc(std::fabs(r - l));
    if (width == area->GetWidth())
        return;
    area->SetWidth(width);
    area->SetPosition({l + area->GetPivot().x, area->GetPosition().y});
}

// Games.

bool CHOInventory::BeginInstance(const std::shared_ptr<CHOInstance>& instance) {
    if (!instance)
        return false;
    // The earlier game is paused while current_ still points to it, so anything that asks for the
    // current instance during the pause gets the right one. Beginning the same instance again
    // skips the pause.
    if (const std::shared_ptr<CHOInstance> previous = current_.lock(); previous && previous != instance)
        previous->Pause();
    current_ = instance;
    listedItems_.clear();
    // Items already assigned win over a new choice, so a game that is resumed keeps its list.
    // Otherwise the old logic returns its choice directly, while the newer logic selects for the
    // whole hierarchy and the list is read back from the instance.
    if (instance->IsItemsAssigned()) {
        instance->GetItemsToCollect(listedItems_);
    } else if (useOldLogic_) {
        std::vector<std::shared_ptr<CHOItemBase>> chosen;
        CHOItemFindLogic(DynamicCast<CHOInventory>(GetSelf())).SelectItemsOldLogic(instance, chosen);
        listedItems_.assign(chosen.begin(), chosen.end());
    } else if (CHierarchy* hierarchy = instance->GetOwningHierarchy()) {
        CHOItemFindLogic(DynamicCast<CHOInventory>(GetSelf())).SelectItems(*hierarchy);
        instance->GetItemsToCollect(listedItems_);
    }
    // Counts the listed items not yet found, for an instance whose needed count still has its
    // default of 2147483647. With 12 such items and 3 already found the game is set to need 15.
    // Entries whose item is gone are skipped.
    std::int32_t count = 0;
    for (const std::weak_ptr<CHOItemBase>& entry : listedItems_)
        if (const std::shared_ptr<CHOItemBase> item = entry.lock()) {
            // OnItemFound refuses an item whose owner is not the current instance, so each listed
            // item must belong to this one before play starts.
            if (item->GetInstanceOwner() != instance)
                item->SetInstanceOwner(instance);
            if (!item->IsItemFound())
                ++count;
        }
    // A game whose data lists its items without a count counts them.
    if (instance->GetRealItemsToFound() == 2147483647)
        instance->SetRealItemsToFound(count + instance->GetFoundItems());
    // Read once, so the items and the start trigger get the same answer even if a step in between
    // changes the flag. The trigger fires on the first start only, whereas "OnHoEnter" runs each
    // time a game begins.
    const bool first = instance->IsFirstTimeStarted();
    for (const std::weak_ptr<CHOItemBase>& entry : listedItems_)
        if (const std::shared_ptr<CHOItemBase> item = entry.lock())
            item->OnRoundStarted(first);
    if (sizeMechanics_)
        sizeMechanics_->OnRoundStarted();
    instance->StartPlayTime();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    using namespace AchievementCodes;
    // The context opens before the instance starts. LeaveInstance and FinishInstance post the
    // reverse order, ended and then closed, so the events nest.
    PostAchievementEvent(self, kHOInstance, kContextOpened, instance, kUntimed);
    PostAchievementEvent(self, kHOInstance, kInstanceStarted, instance, kUntimed);
    if (first)
        FireTrigger("On HO Game Start");
    RunEventActions("OnHoEnter");
    PlayNamedSound("HO_Enter");
    ShowNow();
    // A list that slid out at an earlier game's end slides in again.
    ShowList();
    ShowLabels();
    return true;
}

void CHOInventory::LeaveInstance() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    // Triggers and event actions run foreign handlers, which may drop the last outside reference
    // to this inventory. The local reference keeps it alive until the method returns, and it also
    // serves as the sender of the events.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (instance) {
        instance->StopPlayTime();
        using namespace AchievementCodes;
        PostAchievementEvent(keepAlive, kHOInstance, kInstanceEnded, kInterrupted, instance, kUntimed);
        PostAchievementEvent(keepAlive, kHOInstance, kContextClosed, instance, kUntimed);
    }
    // From here on the steps run even if the instance has gone, so the mechanics and the panel are
    // taken out of the round in any case.
    if (sizeMechanics_)
        sizeMechanics_->OnRoundLeft();
    if (typeMechanics_)
        typeMechanics_->OnRoundFinished();
    FireTrigger("On HO Game Paused");
    RunEventActions("OnHoLeave");
    Hide();
    // Cleared last, so handlers of the pause trigger and the leave event can still ask for the
    // instance being left.
    current_.reset();
}

// Ends a game for good, where LeaveInstance only breaks it off. The skipped flag changes nothing
// but the result posted with the ended event.
void CHOInventory::FinishInstance(bool skipped) {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (instance) {
        instance->StopPlayTime();
        using namespace AchievementCodes;
        PostAchievementEvent(keepAlive, kHOInstance, kInstanceEnded, skipped ? kSkipped : kPlain, instance,
                             kUntimed);
        PostAchievementEvent(keepAlive, kHOInstance, kContextClosed, instance, kUntimed);
        instance->CompleteInstance();
    }
    // Copied before the handlers run, because a handler that begins another game refills
    // listedItems_. The closing effects at the end need the items of the finished game.
    const std::vector<std::weak_ptr<CHOItemBase>> listed = listedItems_;
    FireTrigger("On HO Game Finished");
    RunEventActions("OnHoFinished");
    if (typeMechanics_)
        typeMechanics_->OnRoundFinished();
    if (sizeMechanics_)
        sizeMechanics_->End();
    current_.reset();
    // The finished game's list slides out.
    HideList();
    PlayNamedSound("HO_Finishing");
    // Requested after the instance has been completed and current_ cleared, so the save is not
    // asked for in the middle of the round's end. An owner that is no minigame host is passed
    // over.
    if (auto* host = dynamic_cast<IMinigameHost*>(GetHierarchyOwner().get()))
        host->RequestSave();
    if (effects_)
        effects_->OnRoundFinished(listed);
}

// Searches the descendants with an explicit stack and returns the first back switcher met, or
// null. Children are tested from the last to the first, so of two switchers under the same parent
// the later one is returned. The inventory itself is not tested.
std::shared_ptr<CBackSwitcher> CHOInventory::FindBackSwitcher() const {
    std::vector<const CHierarchyObject*> pending{this};
    while (!pending.empty()) {
        const CHierarchyObject* object = pending.back();
        pending.pop_back();
        for (std::size_t index = object->GetChildCount(); index-- > 0;) {
            const std::shared_ptr<CHierarchyObject> child = object->GetChild(index);
            if (!child)
                continue;
            if (auto switcher = DynamicCast<CBackSwitcher>(child))
                return switcher;
            pending.push_back(child.get());
        }
    }
    return nullptr;
}

// Finds.

bool CHOInventory::OnItemFound(const std::shared_ptr<CHOItemBase>& item) {
    // A false result means the find is refused and nothing has changed. That happens for a null
    // item, during a punishment, without a running current instance, and for an item that belongs
    // to another instance.
    if (!item || IsPunishing())
        return false;
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (!instance || !instance->IsActive() || item->GetInstanceOwner() != instance)
        return false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // A find wipes the run of misses: with a limit of 5 and 4 misses counted, the next miss is the
    // first again. No punishment can be running at this point, so "OnHoPunishEnd" does not run.
    EndPunishment();
    if (!instance->GetFindingSound().empty())
        PlaySound(instance->GetFindingSound());
    else
        PlayNamedSound("HO_Finding");
    RunEventActions("OnHoItemFound");
    // The item is marked as in flight now and counted as found only in
    // InventoryEffectsOnItemFoundFinished, once its effects are over.
    instance->AddItemInFlight();
    if (sizeMechanics_)
        sizeMechanics_->OnItemFound();
    // A loaded minigame that is visible suppresses the hit event, though the find itself still
    // goes through.
    const bool minigameShown = [&] {
        const auto minigame = DynamicCast<CVisibleObject>(instance->FindTargetMinigame());
        return minigame && minigame->IsVisible();
    }();
    if (!minigameShown) {
        using namespace AchievementCodes;
        PostAchievementEvent(keepAlive, kHOTap, kTap, kHit, instance, kUntimed);
    }
    return true;
}

// Sends the accepted item on its way to the inventory. The effects get the name of the method that
// completes the item, and the same method is called directly when they do not start, so the game
// advances on either path. That name is a string and has to follow a rename of the method.
void CHOInventory::PlayFoundItemEffects(const std::shared_ptr<CHOItemBase>& item) {
    if (!item)
        return;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Without visuals, or when they cannot start, the item completes now and the game advances.
    if (!showVisuals_ || !effects_ ||
        !effects_->PlayFoundItemEffects(item, item, "PerformOnFinishedFlightToInventory", particlesOnHitmap_))
        item->PerformOnFinishedFlightToInventory();
}

// An item can land after its game was left or finished. With current_ empty such a late arrival is
// dropped.
void CHOInventory::OnItemArrived(const std::shared_ptr<CHOItemBase>& item) {
    if (typeMechanics_ && current_.lock())
        typeMechanics_->OnItemFound(item);
}

// Redraws the labels when an item of the running game changes activation. Items already found, not
// accepting input or owned by another instance cannot cause a redraw.
void CHOInventory::OnItemActivationChanged(const std::shared_ptr<CHOItemBase>& item) {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (item && instance && instance->IsActive() && item->GetInstanceOwner() == instance && !item->IsItemFound() &&
        item->IsInputEnabled())
        ShowLabels();
}

void CHOInventory::InventoryEffectsOnItemFoundFinished() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (!instance)
        return;
    // Counting comes before the completeness test below. With 10 items needed and 9 found, this
    // call makes the tenth count; tested first, the last find would leave the game open.
    instance->CountFoundItem();
    bool allowed = true;
    // A loaded minigame may hold back the end although all the items are found.
    if (IMinigameTarget* minigame = dynamic_cast<IMinigameTarget*>(instance->FindTargetMinigame().get()))
        allowed = minigame->MayFinish();
    // A running host finishes the game itself when it is won.
    if (instance->IsHoMinigameRunning())
        allowed = false;
    // The argument false leaves out items still in flight, so the game ends when the last one has
    // landed rather than when it was clicked.
    if (!instance->IsComplete(false) || !allowed)
        return;
    if (instance->IsSuperFrog())
        StartSuperFrogFinale();
    else
        FinishInstance(false);
}

void CHOInventory::StartSuperFrogFinale() {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Several found items can share one frog element. The search before push_back keeps each
    // element once, so it flies once in the finale.
    std::vector<std::shared_ptr<CFrogElement>> elements;
    for (const std::weak_ptr<CHOItemBase>& entry : listedItems_)
        if (const auto frog = DynamicCast<CFrogItem>(entry.lock()))
            if (std::shared_ptr<CFrogElement> element = frog->GetFrogElement();
                element && std::find(elements.begin(), elements.end(), element) == elements.end())
                elements.push_back(std::move(element));
    const std::shared_ptr<CWidget> superFrog = instance ? instance->GetSuperFrogFinalImage() : nullptr;
    if (!effects_ || !superFrog) {
        // Nothing to show: the game ends at once rather than waiting for a finale that cannot come.
        FinishInstance(false);
        return;
    }
    const std::shared_ptr<CHierarchyObject> flight = superFrogScenario_.Lock();
    for (const std::shared_ptr<CFrogElement>& element : elements) {
        // Each element gets a clone of its own, since the flights play at the same time with
        // different targets and end points. An element whose clone cannot be made fades out
        // instead.
        const std::shared_ptr<CScenario> clone =
            flight ? effects_->CloneScenario(flight, effects_->GetTempObjectsParent()) : nullptr;
        if (!clone) {
            effects_->Fade(element, false, 1.0f, std::string());
            continue;
        }
        // The clone still points to the objects of its template, so its tracks are redirected to
        // this element before it plays.
        for (std::uint32_t index = 0; index < clone->GetTrackCount(); ++index)
            if (const std::shared_ptr<CTrack> track = clone->GetTrack(index))
                track->SetTargetObject(element);
        CHOEffects::SetScenarioStart(clone, element->GetPosition());
        const auto parent = DynamicCast<CHierarchyObject2D>(element->GetParent());
        // The end point is needed in the space of the element's parent, like the start point taken
        // from GetPosition. The image's world position is therefore converted, or used as it is
        // when there is no 2D parent.
        const vec2 target = parent ? parent->WorldToLocal(superFrog->GetPositionAbsolute(), true)
                                   : superFrog->GetPositionAbsolute();
        CHOEffects::SetScenarioEnd(clone, target);
        clone->Play();
    }
    // The finishing callback hangs on the image's own effect and not on the element flights. The
    // fallback fade carries the same name, so the finale reports its end when no scenario can be
    // played.
    if (!effects_->PlayScenarioOnObject(frogCompletedScenario_.Lock(), superFrog, "SuperFrogGameFinished", false))
        effects_->Fade(superFrog, true, 1.0f, "SuperFrogGameFinished");
    superFrog->ShowNow();
}

// Passes the whole list along with the newly found item. ShowLabels makes the same call with a
// null item, which redraws the list without a new find.
void CHOInventory::ShowFoundItem(const std::shared_ptr<CHOItemBase>& item, const std::string& callbackName) {
    if (effects_)
        effects_->OnItemFound(listedItems_, item, GetLabelStyle(), callbackName);
}

SHOLabelStyle CHOInventory::GetLabelStyle() const {
    return SHOLabelStyle{changeFoundColor_, font_, notFoundColor_, foundColor_};
}

// Applies to a full-size inventory with an unfinished game; mini inventories are left alone.
void CHOInventory::RefreshItemList() {
    if (miniInventory_ || !IsActive())
        return;
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (instance && !instance->IsComplete(false))
        ShowLabels();
}

// The mini counterpart of RefreshItemList: when its zoom closes in the middle of a game, the
// effects still playing are brought to their end at once. A complete game is left alone.
void CHOInventory::FlushFoundItemEffectsOnZoomClose() {
    if (!miniInventory_ || !IsActive() || !effects_)
        return;
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (instance && !instance->IsComplete(false))
        effects_->FinishAllEffects();
}

void CHOInventory::ShowLabels() {
    if (effects_)
        effects_->OnItemFound(listedItems_, nullptr, GetLabelStyle(), std::string());
}

// Sonar.

bool CHOInventory::CanShowSonar() const {
    // The sonar needs a panel to draw in and a current game without a loaded minigame.
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    return imageHintPanel_.Lock() && instance && !instance->FindTargetMinigame();
}

void CHOInventory::OnHoItemLabelMouseEnter(std::shared_ptr<CHierarchyObject> label) {
    if (effects_ && CanShowSonar())
        effects_->OnLabelMouseEnter(label);
}

// Does not ask CanShowSonar, so a sonar already open is closed even if its conditions have ceased
// to hold since the mouse entered.
void CHOInventory::OnHoItemLabelMouseLeave(std::shared_ptr<CHierarchyObject>) {
    if (effects_)
        effects_->OnLabelMouseLeave();
}

void CHOInventory::OnLabelMouseEnterEvent(const SEventCallInfo& info) {
    OnHoItemLabelMouseEnter(DynamicCast<CHierarchyObject>(info.sender));
}

void CHOInventory::OnLabelMouseLeaveEvent(const SEventCallInfo& info) {
    OnHoItemLabelMouseLeave(DynamicCast<CHierarchyObject>(info.sender));
}

// Connects a label's mouse triggers to this inventory by function name. Both names have to match
// those given in RegisterMembers.
void CHOInventory::BindLabelMouseEvents(const std::shared_ptr<CWidget>& label) {
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    if (!label || !self)
        return;
    label->ConnectTriggerOnce("OnMouseEnter", self, "OnHoItemLabelMouseEnter", false);
    label->ConnectTriggerOnce("OnMouseLeave", self, "OnHoItemLabelMouseLeave", false);
}

// Animations and texts.

bool CHOInventory::IsAnimating() const {
    if (CLogicObject::IsAnimating())
        return true;
    // A pending back switch makes the inventory count as animating, but only while its hierarchy
    // is finishing animations with the lowest reason bit set and the project's content type is 2.
    // In other cases the pending flag alone has no effect here.
    if (!backSwitchPending_)
        return false;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const auto* project = dynamic_cast<const IProjectTarget*>(GetHierarchyOwner().get());
    return hierarchy != nullptr && hierarchy->IsFinishingAnimations() && (hierarchy->GetFinishReason() & 1u) != 0 &&
           project != nullptr && project->GetGameContentType() == 2;
}

void CHOInventory::StopAnimations() {
    // Both flags are read before the base runs: finishing may clear them.
    const bool pending = IsAnimating() && backSwitchPending_;
    CLogicObject::StopAnimations();
    if (!pending)
        return;
    // Cleared before the steps below, so a nested call started by the minigame or the switch
    // cannot run the back switch a second time.
    backSwitchPending_ = false;
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // The first minigame among the descendants runs its step before the back switch.
    std::vector<std::shared_ptr<CHierarchyObject>> pendingObjects{keepAlive};
    // Walks the descendants until one is a minigame. The flag ends the outer loop as well, since
    // break leaves only the loop over the children.
    for (bool done = false; !pendingObjects.empty() && !done;) {
        const std::shared_ptr<CHierarchyObject> object = pendingObjects.back();
        pendingObjects.pop_back();
        for (std::size_t index = object->GetChildCount(); index-- > 0;) {
            const std::shared_ptr<CHierarchyObject> child = object->GetChild(index);
            if (auto* minigame = dynamic_cast<IMinigameTarget*>(child.get())) {
                minigame->BeforeFinishAnimations();
                done = true;
                break;
            }
            if (child)
                pendingObjects.push_back(child);
        }
    }
    if (const std::shared_ptr<CBackSwitcher> switcher = FindBackSwitcher())
        switcher->SwitchToTarget();
}

void CHOInventory::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CLogicObject::CollectPropertyPairs(list);
    list.emplace_back(font_, "0123456789/- ");
}

// Clicks and punishment.

void CHOInventory::OnPointerClick(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position,
                                  std::int32_t key) {
    CLogicObject::OnPointerClick(widget, position, key);
    // The click is only recorded and Update judges it. A second click in the same frame overwrites
    // the first, so a frame adds at most one miss. The target is held weakly and may be gone by
    // then.
    lastClickTarget_ = widget;
    lastClickPosition_ = position;
    clickPending_ = true;
}

void CHOInventory::OnPointerTap(const std::shared_ptr<CHierarchyObject>& widget, const vec2& position) {
    CLogicObject::OnPointerTap(widget, position);
    lastClickTarget_ = widget;
    lastClickPosition_ = position;
    clickPending_ = true;
    // Set for taps but not for clicks, which is why only taps bring up the tap indicator in
    // Update.
    tapPending_ = true;
}

// Decides whether a click counts for the current game, so that clicks on menus or in other scenes
// are not taken for misses.
bool CHOInventory::IsClickInInstanceScene(const std::shared_ptr<CHierarchyObject>& object) const {
    const std::shared_ptr<CHOInstance> instance = current_.lock();
    if (!instance || !object)
        return false;
    const std::shared_ptr<CHierarchyObject> scene = instance->GetSceneRoot();
    // Without a scene root the instance's scene is its whole hierarchy.
    if (!scene)
        return object->GetOwningHierarchy() == instance->GetOwningHierarchy();
    if (object == scene || object->IsDescendantOf(scene.get()))
        return true;
    // An object outside the scene root's branch still counts when the zoom content it lies in is
    // the scene or sits below it.
    const std::shared_ptr<CHierarchyObject> zoom = object->GetZoomContent();
    return zoom && (zoom == scene || zoom->IsDescendantOf(scene.get()));
}

// Difficulties 2 and 3 use the expert values and any other uses the advanced ones. PunishWindow
// splits the same way, so count and time come from the same group. Difficulty 0 is handled
// earlier, in UpdatePunishment, and is not punished there.
std::int32_t CHOInventory::PunishLimit(std::int32_t difficulty) const {
    return difficulty == 2 || difficulty == 3 ? expertCount_ : advancedCount_;
}

float CHOInventory::PunishWindow(std::int32_t difficulty) const {
    return difficulty == 2 || difficulty == 3 ? expertTime_ : advancedTime_;
}

// True once the misses reach the limit or while punishment time is left. With a limit of 5 the
// fifth miss turns it on. It is computed from the counters, so zeroing them ends the state.
// Without an active profile the advanced count applies.
bool CHOInventory::IsPunishing() const {
    const std::shared_ptr<IProfileTarget> profile = HOListActiveProfile();
    const std::int32_t limit = profile ? PunishLimit(profile->GetDifficulty()) : advancedCount_;
    // A count below 1 never punishes (it would refuse every find from the start).
    return (limit >= 1 && missCount_ >= limit) || punishTimeLeft_ > 0.0f;
}

// Runs each frame, with missed set when that frame's click was a miss. The returns for an inactive
// game, an open dialog, an open pop-up or a missing profile leave the timers untouched, so they
// stand still and resume later.
void CHOInventory::UpdatePunishment(float seconds, bool missed) {
    if (!IsActive())
        return;
    const auto project = DynamicCast<CProject>(GetHierarchyOwner());
    if (project && project->IsDialogOpen())
        return;
    if (DynamicCast<CPopUpContent>(GetOpenZoomContentOfHierarchy(GetOwningHierarchy())))
        return;
    const std::shared_ptr<IProfileTarget> profile = HOListActiveProfile();
    if (!profile)
        return;
    const std::int32_t difficulty = profile->GetDifficulty();
    if (difficulty == 0) {
        EndPunishment();
        return;
    }
    // Misses do not count against the player while a loaded minigame's time is running, and a
    // punishment in progress is ended.
    if (const std::shared_ptr<CHOInstance> instance = current_.lock())
        if (auto* minigame = dynamic_cast<IMinigameTarget*>(instance->FindTargetMinigame().get());
            minigame != nullptr && !minigame->IsTimeFrozen()) {
            punishTimeLeft_ = -1.0f;
            EndPunishment();
            return;
        }
    const std::int32_t limit = PunishLimit(difficulty);
    if (limit < 1)
        return;
    // Each miss reopens the full window, so the gap between neighbouring misses matters and not
    // the total time. With a limit of 3 and a window of 1 second, misses at 0, 0.8 and 1.6 seconds
    // punish, while a pause of over a second sets the count back to 0.
    if (missed) {
        ++missCount_;
        missWindowLeft_ = PunishWindow(difficulty);
    }
    float remaining = 0.0f;
    if (missCount_ >= limit) {
        // A miss registered during a punishment starts it afresh. With a time of 3 seconds and a
        // miss after 2, the player waits 5 seconds in all.
        if (missed) {
            punishTimeLeft_ = punishmentTime_;
            StartPunishment();
        }
        punishTimeLeft_ -= seconds;
        remaining = punishTimeLeft_;
    } else {
        missWindowLeft_ -= seconds;
        remaining = missWindowLeft_;
    }
    // With no misses the window is already at 0, so an idle frame gets here too and calls
    // EndPunishment. That method therefore has to stay cheap and must run its event only when a
    // punishment was really on.
    if (remaining <= 0.0f)
        EndPunishment();
}

void CHOInventory::StartPunishment() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursorType(kPunishLayer, kPunishCursorType);
    RunEventActions("OnHoPunish");
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ReleaseSelectedItem();
    if (IActiveWidgetsFilter* filter = HOListInputFilter()) {
        // A repeated miss comes through here again, and clearing first keeps the entries from
        // piling up. Only this layer is emptied, so denials on other layers stay.
        filter->ClearEntry(kPunishLayer);
        filter->AddDeniedClass("CGameObject", kPunishLayer);
        filter->AddDeniedClass("CHOItemBase", kPunishLayer);
        // Buttons are denied only when the HUD has a menu button to exempt, so the player can
        // still reach the menu. Without one the buttons are not denied on this layer.
        if (IGameHud* hud = GetGameHud())
            if (const std::shared_ptr<CHierarchyObject> menu = hud->GetMenuButtonObject()) {
                filter->AddDeniedClass("CButton", kPunishLayer);
                filter->AddDeniedClass("CImageButton", kPunishLayer);
                filter->AddAllowedObject(menu.get(), kPunishLayer);
            }
    }
    if (IParticleEffectService* particles = GetParticleEffectService())
        if (const std::shared_ptr<CHierarchyObject> fx = punishmentFx_.Lock())
            if (const std::shared_ptr<CHierarchyObject> clone = particles->CloneEffect(fx, keepAlive)) {
                // Shows the effect where the player last clicked or tapped. The stored point is
                // used as an absolute position.
                if (const auto placed = DynamicCast<CHierarchyObject2D>(clone))
                    placed->SetPositionAbsolute(lastClickPosition_);
                particles->Play(clone);
                particles->SetAutoDelete(clone, true);
            }
}

// Returns to the state without misses and may be called at any time: on entering and leaving, on a
// find and when a timer runs out.
void CHOInventory::EndPunishment() {
    // Tested before the counters are zeroed, since IsPunishing reads them. Moved below the resets,
    // the filter would stay in place and "OnHoPunishEnd" would not run.
    if (IsPunishing()) {
        if (IActiveWidgetsFilter* filter = HOListInputFilter())
            filter->ClearEntry(kPunishLayer);
        RunEventActions("OnHoPunishEnd");
    }
    missWindowLeft_ = 0.0f;
    punishTimeLeft_ = 0.0f;
    missCount_ = 0;
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kPunishLayer, std::string());
}

// Tests the cheat flag itself, although CheatKeys has done so, so that a call from elsewhere is
// held to the same condition.
void CHOInventory::CheatFindAllItems() {
    if (!IsCheatFlagSet() || !IsActive())
        return;
    if (const std::shared_ptr<CHOInstance> instance = current_.lock())
        instance->CheatFindAll();
}

void CHOInventory::CheatFindOneItem() {
    if (!IsCheatFlagSet() || !IsActive())
        return;
    if (const std::shared_ptr<CHOInstance> instance = current_.lock())
        instance->CheatFindOne();
}

// The list's slide.

void CHOInventory::ShowList() {
    // Without behaviours there is nothing to slide.
    if (openBehaviors_.empty())
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // While the hierarchy is finishing its animations, or when the list is already fully open, no
    // slide starts and one under way stops where it is.
    if ((hierarchy != nullptr && hierarchy->IsFinishingAnimations()) || openProgress_ >= 1.0f) {
        openAnimating_ = false;
        return;
    }
    // A request made while a dialog is open is dropped, not kept for later.
    if (const auto project = DynamicCast<CProject>(GetHierarchyOwner()); project && project->IsDialogOpen())
        return;
    if (openAnimating_ && openVelocity_ > 0.0f)
        return;
    // The progress is left as it is, so a list halfway out turns back from where it stands: at 0.4
    // it climbs from 0.4 and does not jump.
    openAnimating_ = true;
    openVelocity_ = openSpeed_;
}

void CHOInventory::ShowPanel() {
    // Unlike ShowList, this variant does nothing in editor mode, so the panel stays put while a
    // scene is being edited. HidePanel follows the same rule.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    ShowList();
}

void CHOInventory::HidePanel() {
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        return;
    HideList();
}

void CHOInventory::HideList() {
    // Without behaviours there is nothing to slide.
    if (openBehaviors_.empty())
        return;
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Mirrors ShowList with the opposite bound: at progress 0 the list is already out, and
    // otherwise the slide runs down from the current progress.
    if ((hierarchy != nullptr && hierarchy->IsFinishingAnimations()) || openProgress_ <= 0.0f) {
        openAnimating_ = false;
        return;
    }
    if (const auto project = DynamicCast<CProject>(GetHierarchyOwner()); project && project->IsDialogOpen())
        return;
    if (openAnimating_ && openVelocity_ < 0.0f)
        return;
    openAnimating_ = true;
    openVelocity_ = -openSpeed_;
}

// The frame.

void CHOInventory::CheatKeys() {
    if (!IsCheatFlagSet())
        return;
    // With the console open, Space and Enter are typed text and must not find items.
    if (const std::shared_ptr<IInGameConsole> console = GetInGameConsole(); console && console->IsOpen())
        return;
    const std::shared_ptr<IInput> input = HOListCoreInput();
    if (!input)
        return;
    // The engine's codes of F1, Space and Enter.
    constexpr std::int32_t kCodeF1 = 82;
    constexpr std::int32_t kCodeSpace = 18;
    constexpr std::int32_t kCodeEnter = 19;
    if (input->WasKeyReleased(kCodeF1) || input->WasKeyReleased(kCodeSpace))
        CheatFindAllItems();
    else if (input->WasKeyReleased(kCodeEnter))
        CheatFindOneItem();
}

// The order matters: the click is judged, the miss goes to UpdatePunishment, and only then is the
// tap indicator chosen, because it depends on whether that miss set off a punishment.
void CHOInventory::Update(float seconds) {
    CLogicObject::Update(seconds);
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CheatKeys();
    bool missed = false;
    // Null without a click or when the clicked object has died since, and then the frame counts as
    // neither a miss nor a hit.
    const std::shared_ptr<CHierarchyObject> target = clickPending_ ? lastClickTarget_.lock() : nullptr;
    if (target && IsClickInInstanceScene(target)) {
        const bool item = DynamicCast<CHOItemBase>(target) != nullptr;
        const bool element = DynamicCast<CActiveElement>(target) != nullptr;
        // During a punishment any click in the scene is a miss, even on an item. A proper item
        // click posts nothing here, because OnItemFound posts the hit.
        missed = IsPunishing() || (!item && !element);
        using namespace AchievementCodes;
        if (missed)
            PostAchievementEvent(keepAlive, kHOTap, kTap, kMiss, current_.lock(), kUntimed);
        else if (element)
            PostAchievementEvent(keepAlive, kHOTap, kTap, current_.lock(), kUntimed);
    }
    // Called in frames without a click as well, since the miss window and the punishment time run
    // down inside it.
    UpdatePunishment(seconds, missed);
    if (tapPending_ && IsActive())
        if (const auto project = DynamicCast<CProject>(GetHierarchyOwner())) {
            const bool hoNode = DynamicCast<CProject_HOGame>(project->GetCurrentNode()) != nullptr;
            const std::shared_ptr<CProject_TapSettings> taps = project->GetTapSettings();
            if (hoNode && taps) {
                // IsPunishing already includes this very tap. With a limit of 3 the third miss is
                // punishing by now, so the miss indicator is skipped and the plain tap indicator
                // appears if tapInGame is set.
                if (missed && !IsPunishing() && taps->missTapInHO)
                    project->ShowTapIndicator("OnHOMissTap", lastClickPosition_);
                else if (taps->tapInGame)
                    project->ShowTapIndicator("OnTap", lastClickPosition_);
            }
        }
    if (openAnimating_) {
        // A step usually overshoots the end: 0.95 plus 0.2 seconds at speed 0.5 gives 1.05. The
        // slide stops and the clamp brings the progress to exactly 1.0, the value ShowList tests
        // for.
        openProgress_ += seconds * openVelocity_;
        if ((openVelocity_ > 0.0f && openProgress_ >= 1.0f) || (openVelocity_ < 0.0f && openProgress_ <= 0.0f))
            openAnimating_ = false;
        openProgress_ = std::clamp(openProgress_, 0.0f, 1.0f);
        ApplyOpenProgress();
    }
    if (effects_)
        effects_->UpdateSonar(seconds);
    // Reset whether or not the click was used, so that it is judged in one frame only.
    clickPending_ = false;
    tapPending_ = false;
    lastClickTarget_.reset();
}

// Keeps the spacings within 0 to 1 and the minimum no larger than the maximum when a value is
// edited. The edited field wins and the other gives way: setting the minimum to 0.8 with a maximum
// of 0.5 raises the maximum to 0.8, and setting the maximum to 0.2 pulls a minimum of 0.5 down to
// 0.2.
void CHOInventory::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLogicObject::OnNotification(field);
    if (!field)
        return;
    const std::string& name = field->GetName();
    if (name == "Min line spacing") {
        minLineSpacing_ = std::clamp(minLineSpacing_, 0.0f, 1.0f);
        maxLineSpacing_ = std::max(maxLineSpacing_, minLineSpacing_);
    } else if (name == "Max line spacing") {
        maxLineSpacing_ = std::clamp(maxLineSpacing_, 0.0f, 1.0f);
        minLineSpacing_ = std::min(minLineSpacing_, maxLineSpacing_);
    } else if (name == "Item name spacing") {
        itemNameSpacing_ = std::clamp(itemNameSpacing_, 0.0f, 1.0f);
    }
}

// Maps field names that come without a group to the present fields. "Click time to punish" on its
// own resolves to "Expert mode.Click time to punish", so such a value fills the expert field and
// leaves the advanced one alone. Names not matched here go on to the base class.
std::shared_ptr<CClassField> CHOInventory::FindLegacyField(const std::string& name, const std::string& group,
                                                           bool& outWhole) const {
    const std::shared_ptr<CClassTypeInfo>& classInfo = GetClassTypeInfo();
    if (classInfo && group.empty()) {
        outWhole = false;
        if (name == kClickCount || name == kClickTime)
            return classInfo->FindField(std::string(kExpert) + "." + name);
        if (name == "Resize Hook A")
            return classInfo->FindField("Snap To Object Left");
        if (name == "Resize Hook B")
            return classInfo->FindField("Snap To Object Right");
    }
    return CLogicObject::FindLegacyField(name, group, outWhole);
}

} // namespace Velto
