/*
 * Carries an item of a hidden-object scene from click to inventory, with its state kept as bits of
 * objectFlags_. Input is off after loading; a round start opens it for active items, a click leads
 * to PickItem, and the serving inventory accepts or refuses the find. An accepted item remembers
 * that inventory until its flight ends, when it is hidden, marked as collected and handed over.
 * ResetFindState returns it to the unowned, unfound state. The ordinary item adds a cached,
 * localised name and aims effects at its label in the list.
 */
#include "game/hidden_objects/ho_item_base.h"
#include "game/hidden_objects/ho_survey.h"

#include "config/porting_manager.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "hierarchy/data_check.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_settings.h"
#include "game/zoom/zoom_content.h"
#include "hierarchy/hierarchy.h"
#include "io/locale_system.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

#include <cmath>
#include <utility>

namespace Velto {

VELTO_RTTI_CLASS(CHOItemBase, CPanel, "CHOItemBase", 0);
VELTO_RTTI_CLASS(CHOItem, CHOItemBase, "CHOItem", 0);

namespace {

// One string names the action group field, the trigger definition, the fired trigger and the event
// whose actions run. They must stay the same text, or a find would set off something other than
// what was registered.
constexpr const char* kOnItemFound = "On HO Item Found";
// Inches per centimetre, in single precision.
constexpr float kInchesPerCentimetre = 0.39370078f;

// Without a project or its tap settings the size falls back to 1 cm.
float MinimalItemCentimetres() {
    const std::shared_ptr<CProject> project = CProject::GetProject();
    const std::shared_ptr<CProject_TapSettings> settings = project ? project->GetTapSettings() : nullptr;
    return settings ? settings->minimalHOItemSize : 1.0f;
}

// 96 dpi stands in while there is no engine core, so a margin can still be worked out.
float ScreenDpi() {
    IKyve* core = GetEngineCore();
    return core ? GetDeviceDpi(core->GetDeviceTypeInfo().get(), core->IsDeviceSimulation()) : 96.0f;
}

} // namespace

bool CHOItemBase::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOItemBase;
    bool ok = true;
    // Records a failed registration without stopping there, so the fields after it are still
    // added. The AddFunction calls below stand on the left of && for the same reason: on the right
    // they would be skipped once ok is false.
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    CClassTypeInfo::BeginGroup("Logic");
    // The three flag fields share one word, objectFlags_, at the same offset; the bit given to
    // each is what tells them apart.
    check(SetFieldDescription(
        classInfo->AddField(CreateFlagField("", "Item active", VELTO_FIELD_OFFSET(C, objectFlags_), kItemActive)),
        "Item active"));
    check(ApplyFieldFlags(
        classInfo->AddField(CreateFlagField("", "Item found", VELTO_FIELD_OFFSET(C, objectFlags_), kItemFound)),
        kFieldFlagReported));
    check(ApplyFieldFlags(classInfo->AddField(CreateFlagField("", "Item in inventory",
                                                              VELTO_FIELD_OFFSET(C, objectFlags_), kItemInInventory)),
                          kFieldFlagReported));
    check(SetFieldDescription(
        ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Item difficulty", VELTO_FIELD_OFFSET(C, difficulty_))),
                        kFieldFlag40),
        "Difficulty of the HO item"));
    check(SetFieldDescription(
        SetFieldSecondText(
            ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Hint image", VELTO_FIELD_OFFSET(C, hintImage_))),
                            kFieldFlagFileName),
            kImageFileFilter),
        "Hint image"));
    check(ApplyFieldFlags(
        classInfo->AddField(CreateReferenceField<CHOInstance>("", "InstanceOwner", VELTO_FIELD_OFFSET(C, instanceOwner_))),
        kFieldFlagReported));
    check(AddActionGroupField(classInfo, "Events", "OnHoSceneStarted"));
    check(AddActionGroupField(classInfo, "Events", kOnItemFound));
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(
             MakeFunctionDef("PerformOnFinishedFlightToInventory", &C::PerformOnFinishedFlightToInventory)) &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef("PickItem", &C::PickItem)) && ok;
    classInfo->AddTrigger(CreateVoidTriggerDef(kOnItemFound));
    classInfo->AddTrigger(CreateVoidTriggerDef("On HO Item Finished Flight To Inventory"));
    return ok;
}

CHOItemBase::CHOItemBase() { objectFlags_ |= kItemActive; }

CHOItemBase::~CHOItemBase() = default;

void CHOItemBase::OnLoaded() {
    CPanel::OnLoaded();
    // An item takes clicks only once its game has started.
    SetNoInput(true);
}

void CHOItemBase::OnRoundStarted(bool first) {
    // Worked out again at each start, so an item switched on or off while its game was not being
    // served gets the matching input state here.
    SetNoInput(!IsItemActive());
    if (first)
        RunEventActions("OnHoSceneStarted");
}

bool CHOItemBase::IsMiniSceneItem() const {
    // An item outside a zoom content gives a null cast, and the answer is false.
    const auto content = DynamicCast<CZoomContent>(GetZoomContent());
    return content && !content->IsHOZoom();
}

std::string CHOItemBase::GetDisplayName() const { return GetName(); }

vec2 CHOItemBase::GetListTarget() const { return GetPositionAbsolute(); }

vec2 CHOItemBase::GetEffectTarget() const {
    // The cast decides, not the virtual call alone: an item that is no CHOItem is aimed at where
    // it lies, even if its class overrides GetListTarget.
    return dynamic_cast<const CHOItem*>(this) != nullptr ? GetListTarget() : GetPositionAbsolute();
}

void CHOItemBase::MouseClick(std::int32_t button, const vec2& position) {
    // Holds the item for the whole call, since the actions that a click or a find sets off may
    // drop the last other reference to it.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CPanel::MouseClick(button, position);
    if (button != 0 && button != 3)
        return;
    // In a play test the survey asks about the item first and picks it after the answer.
    if (const std::shared_ptr<CHOSurvey> survey = CHOSurvey::GetActiveSurvey(); survey && survey->IsSurveyMode())
        return;
    // The active test belongs to the click. PickItem does not repeat it, so a scripted PickItem
    // can also pick an inactive item.
    if (!IsItemActive())
        return;
    PickItem();
}

void CHOItemBase::PickItem() {
    if (IsItemFound())
        return;
    const std::shared_ptr<CHOInstance> owner = GetInstanceOwner();
    // An item without an owner belongs to no game and cannot be picked; nor can one whose game is
    // not active or has a minigame in progress.
    if (!owner || !owner->IsActive() || owner->IsMinigameInProgress())
        return;
    const std::shared_ptr<CHOInventory> inventory = GetServingInventory();
    const std::shared_ptr<CHOItemBase> self = DynamicCast<CHOItemBase>(GetSelf());
    if (!inventory || !self)
        return;
    // The inventory decides first: a refused find leaves the item findable.
    if (!inventory->OnItemFound(self))
        return;
    // The inventory and the found bit are stored before the trigger, the actions and the effects
    // run. Handlers then see a found item, a PickItem called from one of them returns at its first
    // test, and the end of the flight knows which inventory to report to.
    acceptedBy_ = inventory;
    SetItemFlag(kItemFound, true);
    FireTrigger(kOnItemFound);
    RunEventActions(kOnItemFound);
    OnPicked();
    inventory->PlayFoundItemEffects(self);
}

void CHOItemBase::PerformOnFinishedFlightToInventory() {
    // Takes the remembered inventory and clears it in one step, so one acceptance serves one
    // arrival. If it was not set, as when a script calls this without a pick, or the inventory is
    // gone, the active inventory takes its place.
    std::shared_ptr<CHOInventory> inventory = std::exchange(acceptedBy_, {}).lock();
    if (!inventory)
        inventory = GetServingInventory();
    const std::shared_ptr<CHOItemBase> self = DynamicCast<CHOItemBase>(GetSelf());
    if (!inventory || !self)
        return;
    Hide();
    // Sets the found bit again because this function is registered and can run without PickItem.
    // Both bits are set before OnItemArrived, so the inventory sees a collected item.
    SetItemFlag(kItemFound, true);
    SetItemFlag(kItemInInventory, true);
    inventory->OnItemArrived(self);
    FireTrigger("On HO Item Finished Flight To Inventory");
}

// A found item keeps its state. The bit changes in any other case, but input and the inventory's
// notice follow only while the inventory serves this item's game; otherwise OnRoundStarted sets
// the input from the bit later.
void CHOItemBase::Activate() {
    if (IsItemActive() || IsItemFound())
        return;
    SetItemFlag(kItemActive, true);
    const std::shared_ptr<CHOInventory> inventory = GetServingInventory();
    // The current game is tested for null first, so an item without an owner does not match an
    // inventory without a game.
    if (inventory && inventory->GetCurrentHOInstance() && inventory->GetCurrentHOInstance() == GetInstanceOwner()) {
        SetNoInput(false);
        inventory->OnItemActivationChanged(DynamicCast<CHOItemBase>(GetSelf()));
    }
}

void CHOItemBase::Deactivate() {
    // Mirrors Activate: an item already inactive or found is left alone, so the inventory hears of
    // real changes only.
    if (!IsItemActive() || IsItemFound())
        return;
    SetItemFlag(kItemActive, false);
    const std::shared_ptr<CHOInventory> inventory = GetServingInventory();
    if (inventory && inventory->GetCurrentHOInstance() && inventory->GetCurrentHOInstance() == GetInstanceOwner()) {
        inventory->OnItemActivationChanged(DynamicCast<CHOItemBase>(GetSelf()));
        SetNoInput(true);
    }
}

// Clears the find but leaves "Item active" as it is. Input stays off until the next
// OnRoundStarted, and dropping the owner makes the item free for a new selection.
void CHOItemBase::ResetFindState() {
    ShowNow();
    SetNoInput(true);
    SetItemFlag(kItemFound, false);
    SetItemFlag(kItemInInventory, false);
    acceptedBy_.reset();
    instanceOwner_ = std::shared_ptr<CHOInstance>();
}

std::shared_ptr<CHOInstance> CHOItemBase::GetInstanceOwner() const { return instanceOwner_.Lock(); }

void CHOItemBase::SetInstanceOwner(const std::shared_ptr<CHOInstance>& owner) { instanceOwner_ = owner; }

std::shared_ptr<CHOInventory> CHOItemBase::GetServingInventory() { return CHOInventory::GetActiveHOInventory(); }

float CHOItemBase::GetHitMarginPixels() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsEditorMode())
        return 0.0f;
    // Centimetres to inches to pixels: 1 cm at 96 dpi gives 1 * 0.3937 * 96, about 37.8 pixels.
    return MinimalItemCentimetres() * kInchesPerCentimetre * ScreenDpi();
}

bool CHOItemBase::ContainsPoint(const vec2& worldPoint) const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    const bool editor = hierarchy != nullptr && hierarchy->IsEditorMode();
    if (IsNoInput() && !editor)
        return true;
    const float pixels = GetHitMarginPixels();
    // The same margin on screen on both axes, in the widget's own units.
    const vec2 local = WorldVectorToLocal(vec2{pixels, pixels});
    // A turned or mirrored widget can give negative components, which would shrink the area
    // instead of widening it.
    const vec2 margin{std::fabs(local.x), std::fabs(local.y)};
    const vec2 offset = GetActiveAreaOffset();
    return HitTestArea(worldPoint, vec2{offset.x + margin.x, offset.y + margin.y}, true);
}

// The ordinary item.

bool CHOItem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOItem;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField("", "HO Item name",
                                                                                        VELTO_FIELD_OFFSET(C, nameKey_))),
                                                  kFieldFlagStringEditor14),
                                  "HO item name") != nullptr;
    // AddField stands on the left of &&, so the hint offset is registered even if the name field
    // failed.
    ok = classInfo->AddField(CreateVec2Field("", "Hint Offset", VELTO_FIELD_OFFSET(C, hintOffset_))) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CHOItem::CHOItem() = default;

CHOItem::~CHOItem() = default;

// Writes warnings to the log and changes nothing. The two checks are independent, so one item can
// get both messages.
void CHOItem::WarnOfDataMistakes() const {
    std::string box;
    if (LiesWhollyOffScreen(*this, box))
        VELTO_LOG(LogWarning, "%s: the hidden object lies wholly off the screen (%s): it cannot be found",
                  DataPlaceOf(*this).c_str(), box.c_str());
    // Its picture, or one of a panel under it.
    bool drawn = !GetTextureName().empty();
    for (CHierarchyTreeWalk walk(GetSelf()); const std::shared_ptr<CHierarchyObject> object = walk.Current() ; walk.Next())
        if (const auto panel = DynamicCast<CPanel>(object); panel && !panel->GetTextureName().empty())
            drawn = true;
    if (!drawn)
        VELTO_LOG(LogWarning, "%s: the hidden object has no picture (\"Texture Name\" is empty): the list asks for it "
                  "and there is nothing to find", DataPlaceOf(*this).c_str());
}

void CHOItem::OnLoaded() {
    CHOItemBase::OnLoaded();
    // The name is looked up once here and cached; GetDisplayName returns the cached text without
    // asking the locale again.
    UpdateDisplayName();
}

// A later change of the key or the language shows only after another call. With a locale and a key
// the name is the text looked up; with a locale and no key it is empty; without a locale it is the
// key itself.
void CHOItem::UpdateDisplayName() {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    displayName_.clear();
    if (locale && !nameKey_.empty())
        locale->GetText(nameKey_.c_str(), displayName_);
    else if (!locale)
        displayName_ = nameKey_;
}

// Aims at the middle of the label, or at the item itself once the label is gone, since the list
// object is held weakly. Half the size is converted as a vector, so the label's own transform
// counts. Where local and world axes match, a 120 x 30 label at (400, 700) gives (460, 715).
vec2 CHOItem::GetListTarget() const {
    const auto label = DynamicCast<CHierarchyObject2D>(listObject_.lock());
    if (!label)
        return GetPositionAbsolute();
    const vec2 centre = label->LocalVectorToWorld(vec2{label->GetWidth() * 0.5f, label->GetHeight() * 0.5f});
    const vec2& position = label->GetPositionAbsolute();
    return vec2{position.x + centre.x, position.y + centre.y};
}

bool CHOItem::CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                                    const std::string& characters) {
    // Only the name property is answered here, with the prefix "HOItem" and the edition suffix of
    // the index; other properties go to the base class.
    if (propertyName == "HO Item name") {
        list.push_back("HOItem" + GetEditionSuffix(index));
        return true;
    }
    return CHOItemBase::CollectPropertyValues(propertyName, index, list, characters);
}

void CHOItem::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHOItemBase::CollectPropertyPairs(list);
    std::string font;
    // The pair is added only if the comment service exists and supplies a font; otherwise the list
    // keeps just the base class's pairs.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font))
        list.emplace_back(font, "HO Item name");
}

} // namespace Velto
