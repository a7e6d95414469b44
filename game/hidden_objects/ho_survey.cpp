/*
 * Drives a play-test questionnaire: an item click opens the panel, a button click inside the panel
 * logs the answer and then picks the item. OnLoaded names the log file and connects the panel's
 * own buttons. The first OnEnter only moves the panel under the HUD and stores the guid of the
 * current scene. Later entries either hook the scene's items or, when the guid matches the stored
 * one, look for scenes that need another game. ShowPanel leaves the item and its name in members
 * that LogSurvey reads, so a question has to be shown before an answer means anything.
 */
#include "game/hidden_objects/ho_survey.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "game/hidden_objects/ho_instance.h"
#include "game/hidden_objects/ho_inventory.h"
#include "game/hidden_objects/ho_item_base.h"
#include "game/objects/game_services.h"
#include "game/project/project.h"
#include "game/project/project_peers.h"
#include "game/zoom/hierarchy_switcher.h"
#include "game/zoom/ho_switcher.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "input/core_services.h"
#include "input/input.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/base_label.h"
#include "widgets/button.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <limits>

namespace Velto {

VELTO_RTTI_CLASS(CHOSurvey, CPanel, "CHOSurvey", 0);

namespace {

constexpr std::size_t kOwnerNameBytes = 25;
constexpr std::int32_t kPrimaryButton = 1;

// A weak reference, so the slot never keeps a closed survey alive. A survey that loads later takes
// the place of the earlier one.
std::weak_ptr<CHOSurvey>& ActiveSurveySlot() {
    static std::weak_ptr<CHOSurvey> survey;
    return survey;
}

// A name as one double-quoted field: embedded quotes doubled, so a quote, a semicolon or a
// line break stays inside the field for any reader of quoted fields.
std::string QuotedField(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // An embedded quote is written twice: the name a"b comes out as "a""b".
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

// Six decimals, so 1.5 becomes 1.500000. snprintf cuts a longer text at the buffer's size instead
// of writing past it.
std::string FormatDouble(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%f", value);
    return buffer;
}

// Returns owning pointers, so the objects stay alive while a caller loops over them and changes
// the scene. A null root gives an empty list, and objects that fail the cast are left out.
template <class T>
std::vector<std::shared_ptr<T>> DescendantsOf(const std::shared_ptr<CHierarchyObject>& root) {
    std::vector<std::shared_ptr<T>> found;
    if (!root)
        return found;
    const std::shared_ptr<CHierarchyObjectCollection> collection = root->CollectDescendantsOfClass(T::StaticClassInfo());
    for (std::size_t index = 0; collection && index < collection->GetCount(); ++index)
        if (auto object = DynamicCast<T>(collection->GetItem(index)))
            found.push_back(std::move(object));
    return found;
}

std::shared_ptr<CHierarchyObject> RootOf(CHierarchy* hierarchy) { return hierarchy ? hierarchy->GetRoot() : nullptr; }

} // namespace

bool CHOSurvey::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CHOSurvey;
    bool ok = true;
    // The result is sticky: once one field fails, ok stays false, yet the remaining fields are
    // still added. The function lines below put AddFunction before "&& ok" for the same reason,
    // since the other order would skip the call after a failure.
    const auto check = [&ok](const std::shared_ptr<CClassField>& field) { ok = field != nullptr && ok; };
    check(SetFieldDescription(
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "HO Image Panel", VELTO_FIELD_OFFSET(C, imagePanel_))),
        "Select Panel container for HO images"));
    check(SetFieldDescription(
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "HO Label", VELTO_FIELD_OFFSET(C, nameLabel_))),
        "Select Label for HO name"));
    check(SetFieldDescription(
        classInfo->AddField(CreateReferenceField<CHierarchyObject>("", "HO Dialog", VELTO_FIELD_OFFSET(C, dialog_))),
        "Select Survey Dialog Panel"));
    // The click events carry the click point; the event forms take the sender as the object.
    // The plain forms come last so that a call by name finds them.
    ok = classInfo->AddFunction(MakeFunctionDef("ShowPanel", &C::ShowPanelFromEvent)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("LogSurvey", &C::LogSurveyFromEvent)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ShowPanel", &C::ShowPanel)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("LogSurvey", &C::LogSurvey)) && ok;
    return ok;
}

CHOSurvey::CHOSurvey() = default;
CHOSurvey::~CHOSurvey() = default;

std::shared_ptr<CHOSurvey> CHOSurvey::GetActiveSurvey() { return ActiveSurveySlot().lock(); }

// The cut to 25 bytes comes before the clean-up, so what is sanitized is exactly what goes into
// the name. Owner "Hall" at second 1000 gives SL_Hall_1000.csv, provided the clean-up leaves
// "Hall" as it is.
std::string CHOSurvey::MakeLogFileName(const std::string& ownerName, std::time_t seconds) {
    // The owner's name is data: it may only ever name a file in the working directory.
    const std::string owner = SanitizePathComponent(ownerName.substr(0, kOwnerNameBytes));
    return "SL_" + owner + "_" + std::to_string(static_cast<std::int32_t>(seconds)) + ".csv";
}

std::string CHOSurvey::FormatLogLine(std::int64_t calendarSeconds, double hierarchySeconds, double sinceLast,
                                     const std::string& scene, const std::string& item, const std::string& answer,
                                     std::int32_t clicks) {
    // Seven fields in fixed order: wall-clock seconds, scene time, time since the last answer,
    // scene, item, answer, clicks. For example 1000;12.500000;2.500000;"Hall";"Key";"Yes";1. Only
    // the three names are quoted, as the numbers cannot contain a semicolon.
    return std::to_string(calendarSeconds) + ";" + FormatDouble(hierarchySeconds) + ";" + FormatDouble(sinceLast) +
           ";" + QuotedField(scene) + ";" + QuotedField(item) + ";" + QuotedField(answer) + ";" +
           std::to_string(clicks) + "\n";
}

void CHOSurvey::OnLoaded() {
    // With one of the three designer references missing, the panel does not become the active
    // survey and gets no log file name, so LogSurvey writes nothing.
    if (!imagePanel_.Lock() || !nameLabel_.Lock() || !dialog_.Lock())
        return;
    CPanel::OnLoaded();
    const auto self = DynamicCast<CHOSurvey>(GetSelf());
    ActiveSurveySlot() = self;
    if (const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner())
        logFileName_ = MakeLogFileName(owner->GetName(), std::time(nullptr));
    // The handler is given by name and has to match a name added in RegisterMembers. Each button
    // under the panel counts as an answer, and its object name is the answer text.
    for (const std::shared_ptr<CButton>& button : DescendantsOf<CButton>(self))
        button->ConnectTriggerOnce("OnClick", self, "LogSurvey", false);
}

// The pointer carries no ownership. The methods here use it within one call and keep only a guid
// from it, so do not store it across scene changes.
CHierarchy* CHOSurvey::CurrentHierarchy() const {
    // Under the HUD the survey follows the scene the project plays.
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    if (const auto* host = dynamic_cast<const IMinigameHost*>(owner.get()))
        if (const std::shared_ptr<CHierarchy> scene = host->GetCurrentScene())
            return scene.get();
    return GetOwningHierarchy();
}

// Only an owner that is a CProject can map a hierarchy to its file name; with any other owner all
// scenes share the fallback name in the log.
std::string CHOSurvey::SceneNameOf(const CHierarchy* hierarchy) const {
    if (const auto project = DynamicCast<CProject>(GetHierarchyOwner()))
        return project->GetHierarchyFileNameOf(hierarchy);
    return "Unknown HO";
}

double CHOSurvey::HierarchyTime() const {
    const CHierarchy* hierarchy = CurrentHierarchy();
    return hierarchy ? hierarchy->GetTotalTime() : 0.0;
}

void CHOSurvey::OnEnter() {
    // The count starts again on each entry, so clicks made in one scene are not charged to the
    // first answer in the next.
    clickCount_ = 1;
    CPanel::OnEnter();
    sceneName_.clear();
    IGameHud* hudService = GetGameHud();
    const std::shared_ptr<CHierarchyObject> hud = hudService ? hudService->GetHudObject() : nullptr;
    if (!hud)
        return;
    // Holds the panel while it is moved between parents and while the rounds below are refreshed,
    // as members are still written afterwards.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    if (!surveyMode_) {
        if (hud.get() != GetParentObject())
            if (CHierarchy* hierarchy = GetOwningHierarchy())
                hierarchy->ReparentObject(keepAlive, hud, true);
        // Remembers the scene of the first entry. The comparison further down uses this guid to
        // tell a return to that scene from an entry into another one.
        if (const CHierarchy* current = CurrentHierarchy())
            origin_ = current->GetGuid();
        // Check only: the first entry creates no games. surveyMode_ is set after it, so from the
        // next OnEnter on the code below this block runs.
        RefreshSurveyRounds(true);
        surveyMode_ = true;
        return;
    }
    CHierarchy* current = CurrentHierarchy();
    sceneName_ = SceneNameOf(current);
    if (current != nullptr && GuidEquals(current->GetGuid(), origin_)) {
        // Here the items are not hooked, so clicking them in the starting scene asks no question.
        // The refresh also overwrites sceneName_ with the scenes it visits.
        RefreshSurveyRounds(false);
        return;
    }
    HookSceneItems();
    // The first answer in a scene is timed from the entry: entering at 10.0 and answering at 14.5
    // logs 4.5.
    lastAnswerTime_ = HierarchyTime();
}

void CHOSurvey::Update(float seconds) {
    CPanel::Update(seconds);
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
    // Counts releases of the button wherever they happen, including those that miss every item.
    // LogSurvey writes the number out and resets it.
    if (input && input->WasKeyReleased(kPrimaryButton))
        ++clickCount_;
}

void CHOSurvey::HookSceneItems() {
    const auto self = std::static_pointer_cast<CRttiClass>(GetSelf());
    for (const std::shared_ptr<CHOItemBase>& item : DescendantsOf<CHOItemBase>(RootOf(CurrentHierarchy())))
        item->ConnectTriggerOnce("OnClick", self, "ShowPanel", false);
}

void CHOSurvey::ShowPanelFromEvent(const SEventCallInfo& info, vec2) {
    ShowPanel(DynamicCast<CHierarchyObject>(info.sender));
}

void CHOSurvey::LogSurveyFromEvent(const SEventCallInfo& info, vec2) {
    LogSurvey(DynamicCast<CHierarchyObject>(info.sender));
}

void CHOSurvey::ShowPanel(std::shared_ptr<CHierarchyObject> clicked) {
    const auto item = DynamicCast<CHOItemBase>(clicked);
    // Items that are inactive or already found raise no question, and the previous question's item
    // and name stay as they were.
    if (!item || !item->IsItemActive() || item->IsItemFound())
        return;
    currentItem_ = item;
    itemName_ = item->GetName();
    if (const auto label = DynamicCast<CBaseLabel>(nameLabel_.Lock()))
        label->SetText(itemName_);
    const auto image = DynamicCast<CPanel>(imagePanel_.Lock());
    const auto frame = image ? DynamicCast<CHierarchyObject2D>(image->GetParent()) : nullptr;
    if (image && frame) {
        const float width = item->GetWidth();
        const float height = item->GetHeight();
        // Shrinks the picture to fit its parent and never enlarges it. An item of 400 by 100 in a
        // 200 by 200 frame gives factors 0.5 and 1, so the smaller one makes it 200 by 50. Using
        // one scale for both sides keeps the proportions.
        const float widthFactor = width > frame->GetWidth() ? frame->GetWidth() / width : 1.0f;
        const float heightFactor = height > frame->GetHeight() ? frame->GetHeight() / height : 1.0f;
        const float scale = std::min(widthFactor, heightFactor);
        image->SetTexture(item->GetTextureName());
        image->SetWidth(width * scale);
        image->SetHeight(height * scale);
        image->SetPosition(vec2{0.0f, 0.0f});
    }
    // The panel opens even when the label or the image is missing, so the item can still be
    // answered for and picked.
    SetVisible(true);
}

void CHOSurvey::LogSurvey(std::shared_ptr<CHierarchyObject> button) {
    // Picking the item runs other objects' code, and the panel is still used after it, so it is
    // held for the whole call.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const double now = HierarchyTime();
    const std::string answer = button ? button->GetName() : std::string();
    if (!logFileName_.empty())
        if (std::FILE* file = std::fopen(logFileName_.c_str(), "a")) {
            // One click is taken off before writing: a count of 3 is logged as 2, and counting
            // goes on from 0.
            --clickCount_;
            const std::string line = FormatLogLine(static_cast<std::int64_t>(std::time(nullptr)), now,
                                                   now - lastAnswerTime_, sceneName_, itemName_, answer, clickCount_);
            std::fwrite(line.data(), 1, line.size(), file);
            std::fclose(file);
            clickCount_ = 0;
            lastAnswerTime_ = now;
        }
    if (const std::shared_ptr<CHOItemBase> item = currentItem_) {
        // The item may have gone inactive while the question was open, so it is activated again
        // before the pick. Picking does not depend on the log: it happens even when nothing was
        // written.
        if (!item->IsItemActive() && !item->IsItemFound())
            item->Activate();
        item->PickItem();
    }
    SetVisible(false);
}

std::pair<std::int32_t, std::int32_t> CHOSurvey::CountSceneItems(const std::shared_ptr<CHierarchyObject>& scene) {
    const std::vector<std::shared_ptr<CHOItemBase>> items = DescendantsOf<CHOItemBase>(scene);
    const auto found = std::count_if(items.begin(), items.end(), [](const auto& item) { return item->IsItemFound(); });
    return {static_cast<std::int32_t>(found), static_cast<std::int32_t>(items.size())};
}

// Walks the switchers of the current scene and checks the scene each one leads to. Without a
// project as owner the targets stay null, and EnsureSurveyRound returns false for them at once.
void CHOSurvey::RefreshSurveyRounds(bool checkOnly) {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    const auto* project = dynamic_cast<const IProjectTarget*>(GetHierarchyOwner().get());
    for (const std::shared_ptr<CHOSwitcher>& switcher : DescendantsOf<CHOSwitcher>(RootOf(CurrentHierarchy()))) {
        const std::shared_ptr<CHierarchy> target =
            project ? project->GetHierarchyOfNode(switcher->GetTargetHierarchy()) : nullptr;
        EnsureSurveyRound(RootOf(target.get()), checkOnly, switcher);
    }
}

// Returns true when the scene has unfound items and a game is usable, was just created or, with
// checkOnly, is merely wanted. False means nothing is left to find or no game could be made.
bool CHOSurvey::EnsureSurveyRound(const std::shared_ptr<CHierarchyObject>& scene, bool checkOnly,
                                  const std::shared_ptr<CHierarchySwitcher>& switcher) {
    if (!scene)
        return false;
    const std::vector<std::shared_ptr<CHOInstance>> games = DescendantsOf<CHOInstance>(scene);
    // Set before the early returns because the new game's name is built from it. It is the same
    // member LogSurvey writes as the scene.
    sceneName_ = SceneNameOf(scene->GetOwningHierarchy());
    const auto [found, all] = CountSceneItems(scene);
    // Also covers a scene without items, where both counts are 0.
    if (found >= all)
        return false;
    std::int32_t largestOrder = std::numeric_limits<std::int32_t>::min();
    for (const std::shared_ptr<CHOInstance>& game : games) {
        largestOrder = std::max(largestOrder, game->GetOrderNumber());
        // One game of the current content that is active or not complete is enough, so no second
        // one is added beside it.
        if ((game->IsActive() || !game->IsComplete(false)) && game->IsInCurrentContent())
            return true;
    }
    if (checkOnly)
        return true;
    if (games.empty())
        return false;
    // The last existing game shows where to put the new one: beside that game's parent, under the
    // same grandparent.
    const std::shared_ptr<CHierarchyObject> parent = games.back()->GetParent();
    CHierarchy* hierarchy = parent ? parent->GetOwningHierarchy() : nullptr;
    if (hierarchy == nullptr)
        return false;
    const auto game =
        DynamicCast<CHOInstance>(hierarchy->NewObject("Survey_" + sceneName_, "CHOInstance", parent->GetParent()));
    if (!game)
        return false;
    if (const std::shared_ptr<IProperty> order = game->FindProperty("Order Number", ""))
        order->SetInt(largestOrder == std::numeric_limits<std::int32_t>::max() ? largestOrder : largestOrder + 1);
    game->SetNoInput(true);
    if (const std::shared_ptr<CHOInventory> inventory = game->GetHOInventoryFor()) {
        const std::shared_ptr<IProperty> columns = inventory->FindProperty("Max label columns count", "");
        std::uint32_t columnCount = 0;
        if (columns)
            columns->GetUInt(columnCount);
        const std::int64_t rows = 3 * static_cast<std::int64_t>(columnCount);
        // Asks for no more items than are left and no more than three per label column. With 20
        // items, 8 found and 3 columns, the smaller of 12 and 9 gives 9. The product is taken in
        // 64 bits so that a large column count cannot wrap.
        const std::int64_t required = std::min<std::int64_t>(all - found, rows);
        if (const std::shared_ptr<IProperty> count = game->FindProperty("HO Required Items count", ""))
            count->SetInt(static_cast<std::int32_t>(required));
    }
    if (const auto hoSwitcher = DynamicCast<CHOSwitcher>(switcher))
        hoSwitcher->AddInstance(game);
    return true;
}

} // namespace Velto
