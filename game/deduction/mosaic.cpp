/*
 * Runs the board on which evidence pieces are collected, laid out and matched with deductions.
 * OnCreated publishes the board through GetMosaic and the mosaic service, and Destroy withdraws
 * it. Pieces and deductions enter its lists once, guarded by a flag that each carries.
 * CollectEvidence takes a piece in, finds it a free place, runs the script event, counts it and
 * rewrites the labels. Placing tries the piece, shrunk, against deductions that take input and
 * pieces on the board. Loops over the lists go by index where script actions may lengthen them.
 */
#include "game/deduction/mosaic.h"

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "game/deduction/evidence_object.h"
#include "core/kyve_interface.h"
#include "game/effects/particle_effect_2d.h"
#include "game/inventory/inventory.h"
#include "game/inventory/item.h"
#include "game/inventory/item_object.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "input/input.h"
#include "input/widgets_input_manager.h"
#include "hierarchy/hierarchy_object_2d.h"
#include "reflection/class_type_info.h"
#include "reflection/typed_field.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "scripting/action_logic.h"
#include "widgets/label.h"
#include "widgets/widget.h"

#include <algorithm>
#include <cstdint>

namespace Velto {

VELTO_RTTI_CLASS(CMosaic, CBaseMinigame, "CMosaic", 0);

namespace {

// Main thread only.
std::weak_ptr<CMosaic>& LiveMosaic() {
    // Weak, so the slot does not keep a board alive, and a board that is gone reads as null in
    // GetMosaic.
    static std::weak_ptr<CMosaic> mosaic;
    return mosaic;
}

// Walks the list once, erasing expired entries and the one entry of the object, whose flag
// is then cleared.
template <class T>
void EraseRegistered(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& object) {
    // The iterator moves on by itself only past an entry that stays, because erase already returns
    // the next one.
    for (auto it = list.begin(); it != list.end();) {
        const std::shared_ptr<T> entry = it->lock();
        if (!entry) {
            it = list.erase(it);
        } else if (entry == object) {
            it = list.erase(it);
            object->SetRegisteredWithMosaic(false);
        } else {
            ++it;
        }
    }
}

// The flag on the object stands in for a search of the list. The two must change together: a flag
// left set on an unlisted object would keep it out of every later list.
template <class T>
void AppendRegistered(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& object) {
    if (!object || object->IsRegisteredWithMosaic())
        return;
    list.push_back(object);
    object->SetRegisteredWithMosaic(true);
}

} // namespace

std::shared_ptr<CMosaic> GetMosaic() { return LiveMosaic().lock(); }

// Pieces are held by strong pointers, unlike the weak deduction lists. A piece therefore lives at
// least until it is removed or the list is cleared, and loops can use an entry without checking it
// for null.
void MosaicLists::AddEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (!piece || piece->IsRegisteredWithMosaic())
        return;
    evidences_.push_back(piece);
    piece->SetRegisteredWithMosaic(true);
}

void MosaicLists::RemoveEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (!piece || !piece->IsRegisteredWithMosaic())
        return;
    const auto found = std::find(evidences_.begin(), evidences_.end(), piece);
    if (found != evidences_.end())
        evidences_.erase(found);
    // Cleared even when the list did not hold the piece, so that it can register again.
    piece->SetRegisteredWithMosaic(false);
}

void MosaicLists::AddDeduction(const std::shared_ptr<CDeduction>& deduction) { AppendRegistered(deductions_, deduction); }

void MosaicLists::RemoveDeduction(const std::shared_ptr<CDeduction>& deduction) {
    if (deduction && deduction->IsRegisteredWithMosaic())
        EraseRegistered(deductions_, deduction);
}

void MosaicLists::AddMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) {
    AppendRegistered(minorDeductions_, deduction);
}

void MosaicLists::RemoveMinorDeduction(const std::shared_ptr<CMinorDeduction>& deduction) {
    if (deduction && deduction->IsRegisteredWithMosaic())
        EraseRegistered(minorDeductions_, deduction);
}

// Gathers the deductions whose rectangle contains the piece's position and orders them from the
// highest layer down. The first that blocks drops or already holds the piece wins, otherwise the
// topmost. With candidates on layers 5 and 3, layer 5 is chosen, unless layer 3 alone holds the
// piece or blocks drops.
std::shared_ptr<CDeduction> MosaicLists::FindDeductionAt(const CEvidence& piece) {
    const vec2 point = piece.GetPositionAbsolute();
    candidates_.clear();
    for (auto it = deductions_.begin(); it != deductions_.end();) {
        const std::shared_ptr<CDeduction> deduction = it->lock();
        if (!deduction) {
            // The search also prunes entries of deductions that no longer exist.
            it = deductions_.erase(it);
            continue;
        }
        ++it;
        if (!deduction->IsInputEnabled())
            continue;
        const vec2 local = deduction->WorldToLocal(point, true);
        // The near edges count as inside and the far ones do not: in a deduction 200 wide, x = 0
        // hits and x = 200 misses. Two deductions side by side thus do not both claim the shared
        // edge.
        if (local.x >= 0.0f && local.x < deduction->GetWidth() && local.y >= 0.0f && local.y < deduction->GetHeight())
            candidates_.push_back(deduction.get());
    }
    if (candidates_.empty())
        return nullptr;
    // Stable, so that list order decides among equal layers.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const CDeduction* a, const CDeduction* b) {
        // Layers compare as unsigned numbers, so a negative one ranks above the positive ones: -1
        // becomes 4294967295 and comes before 10.
        return static_cast<std::uint32_t>(a->GetLayer()) > static_cast<std::uint32_t>(b->GetLayer());
    });
    CDeduction* chosen = candidates_.front();
    for (CDeduction* candidate : candidates_) {
        if (candidate->IsDropBlocked() || candidate->ContainsEvidence(&piece)) {
            chosen = candidate;
            break;
        }
    }
    // The buffer is a member kept for reuse and holds raw pointers, so it is emptied before any of
    // them can go stale.
    candidates_.clear();
    return std::static_pointer_cast<CDeduction>(chosen->GetSelf());
}

void MosaicLists::OnEvidenceSet(const std::shared_ptr<CEvidence>& piece) {
    if (!piece)
        return;
    // By index: a finished minor deduction's actions may register others.
    for (std::size_t index = 0; index < minorDeductions_.size(); ++index) {
        // The lock keeps the deduction alive while CheckFinished runs its actions, even if they
        // remove it from the list.
        const std::shared_ptr<CMinorDeduction> minor = minorDeductions_[index].lock();
        if (minor && minor->ContainsEvidence(piece.get()))
            minor->CheckFinished();
    }
}

// Only empties the lists. The registered flags stay as they are, so Destroy clears those first.
void MosaicLists::Clear() {
    deductions_.clear();
    minorDeductions_.clear();
    evidences_.clear();
}

// Judges by the object's position alone, not by its outline. The bounds are strict on all sides,
// so a point exactly on the edge of the glass is outside.
bool IsUnderGlass(const CHierarchyObject2D* glass, const CHierarchyObject2D& object) {
    if (glass == nullptr)
        return false;
    const vec2 local = glass->WorldToLocal(object.GetPositionAbsolute(), true);
    return local.x > 0.0f && local.x < glass->GetWidth() && local.y > 0.0f && local.y < glass->GetHeight();
}

// Falls back to the key itself when there is no engine core or the key does not resolve, so plain
// text can be used in place of a key. A key that resolves to nothing gives an empty text.
std::string ResolveMosaicText(const std::string& key) {
    if (key.empty())
        return {};
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return key;
    std::string text;
    if (!core->ResolveText(key, text))
        return key;
    return text;
}

namespace {

// Labels and prefixes are matched by index, and an empty label reference still uses up its index.
// With two labels, the single prefix "Found " and the number 3, the first shows "Found 3" and the
// second "3".
void WriteLabels(const std::vector<reference_ptr<CLabel>>& labels, const std::vector<std::string>& prefixes,
                 const std::string& number) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::shared_ptr<CLabel> label = labels[index].Lock();
        if (!label)
            continue;
        const std::string prefix = index < prefixes.size() ? ResolveMosaicText(prefixes[index]) : std::string();
        label->SetText(prefix + number);
    }
}

// Pairs the font of each label present with the characters it may have to show: the digits, the
// separator where there is one, and its own prefix.
void CollectLabelPairs(const std::vector<reference_ptr<CLabel>>& labels, const std::vector<std::string>& prefixes,
                       const std::string* separator, std::vector<std::pair<std::string, std::string>>& list) {
    for (std::size_t index = 0; index < labels.size(); ++index) {
        const std::shared_ptr<CLabel> label = labels[index].Lock();
        if (!label)
            continue;
        list.emplace_back(label->GetFontName(), "0123456789");
        if (separator != nullptr)
            list.emplace_back(label->GetFontName(), *separator);
        if (index < prefixes.size())
            list.emplace_back(label->GetFontName(), prefixes[index]);
    }
}

} // namespace

// Registers the fields of a struct embedded in another class. The offset is where the struct
// starts in its owner, so a member 24 bytes into a struct at 200 is registered at 224. The sum is
// narrowed to 16 bits and must stay below 65536.
bool MosaicCountLabels::RegisterFields(const std::shared_ptr<CClassTypeInfo>& classInfo, std::uint16_t offset) {
    using C = MosaicCountLabels;
    const auto at = [offset](std::size_t member) { return static_cast<std::uint16_t>(offset + member); };
    constexpr const char* kGroup = "Evidence Count";
    bool ok = true;
    ok = classInfo->AddField(CreateReferenceVectorField<CLabel>(kGroup, "All Evidence count labels",
                                                                    at(offsetof(C, allLabels)))) != nullptr && ok;
    ok = classInfo->AddField(CreateReferenceVectorField<CLabel>(kGroup, "Collected Evidence count labels",
                                                                    at(offsetof(C, collectedLabels)))) != nullptr && ok;
    ok = classInfo->AddField(CreateReferenceVectorField<CLabel>(kGroup, "Collected/All Evidence count labels",
                                                                    at(offsetof(C, combinedLabels)))) != nullptr && ok;
    ok = classInfo->AddField(MarkTextKeyField(CreateVectorField<std::string>(kGroup, "All Evidence count label prefix",
                                                            at(offsetof(C, allPrefixes))))) != nullptr && ok;
    ok = classInfo->AddField(MarkTextKeyField(CreateVectorField<std::string>(kGroup, "Collected Evidence count label prefix",
                                                            at(offsetof(C, collectedPrefixes))))) != nullptr && ok;
    ok = classInfo->AddField(MarkTextKeyField(CreateVectorField<std::string>(kGroup, "Collected/All Evidence count label prefix",
                                                            at(offsetof(C, combinedPrefixes))))) != nullptr && ok;
    ok = classInfo->AddField(CreateStringField(kGroup, "Separator", at(offsetof(C, separator)))) != nullptr && ok;
    return ok;
}

// With 3 collected of 10 and "/" as the separator, the combined labels read "3/10" after their
// prefix. The separator goes through the text lookup like the prefixes do.
void MosaicCountLabels::Update(std::uint32_t collected, std::size_t all) const {
    const std::string sep = ResolveMosaicText(separator);
    const std::string collectedText = std::to_string(collected);
    const std::string allText = std::to_string(all);
    WriteLabels(allLabels, allPrefixes, allText);
    WriteLabels(collectedLabels, collectedPrefixes, collectedText);
    WriteLabels(combinedLabels, combinedPrefixes, collectedText + sep + allText);
}

void MosaicCountLabels::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) const {
    CollectLabelPairs(allLabels, allPrefixes, nullptr, list);
    CollectLabelPairs(collectedLabels, collectedPrefixes, nullptr, list);
    CollectLabelPairs(combinedLabels, combinedPrefixes, &separator, list);
}

std::shared_ptr<CParticleEffect2D> CloneMosaicParticle(const reference_ptr<CParticleEffect2D>& particleTemplate) {
    const std::shared_ptr<CParticleEffect2D> source = particleTemplate.Lock();
    if (!source)
        return nullptr;
    // Taken as a copy, since the name has to outlast the first Rename to be put back after
    // cloning. The template wears the placeholder just for the length of the clone call.
    const std::string name = source->GetName();
    source->Rename(kMosaicParticlePlaceholder);
    std::shared_ptr<CParticleEffect2D> clone = CloneParticleEffect2D(source, source);
    source->Rename(name);
    return clone;
}

// The board.

bool CMosaic::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CMosaic;
    bool ok = true;
    // Notes a refused field in ok without stopping, and hands the added field back so that flags
    // can be put on it below.
    const auto add = [&](const std::shared_ptr<CClassField>& field) {
        const std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return added;
    };
    CClassTypeInfo::BeginGroup("");
    add(CreateFloatField("", "Evidence flight speed", VELTO_FIELD_OFFSET(C, flightSpeed_)));
    add(CreateReferenceField<CWidget>("", "Background widget", VELTO_FIELD_OFFSET(C, backgroundWidget_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Evidence Appear Particle", VELTO_FIELD_OFFSET(C, appearParticle_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Evidence Set Particle", VELTO_FIELD_OFFSET(C, setParticle_)));
    add(CreateReferenceField<CWidget>("", "Magnify glass widget", VELTO_FIELD_OFFSET(C, glass_)));
    add(CreateReferenceField<CParticleEffect2D>("", "Main Evidence Set Particle",
                                                VELTO_FIELD_OFFSET(C, mainSetParticle_)));
    add(CreateReferenceField<CHierarchyObject>("", "Hint Effect", VELTO_FIELD_OFFSET(C, hintEffect_)));
    add(CreateBoolField("", "Force Touch Logic", VELTO_FIELD_OFFSET(C, forceTouchLogic_)));
    ok = MosaicCountLabels::RegisterFields(classInfo, VELTO_FIELD_OFFSET(C, countLabels_)) && ok;
    CClassTypeInfo::BeginGroup("");
    ApplyFieldFlags(add(CreateBoolField("", "Simple Mode", VELTO_FIELD_OFFSET(C, simpleMode_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateBoolField("", "NewGame", VELTO_FIELD_OFFSET(C, newGame_))), kFieldFlagReported);
    ApplyFieldFlags(add(CreateUIntField("", "CollectedEvidences", VELTO_FIELD_OFFSET(C, collected_))),
                    kFieldFlagReported);
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchToMagnifyMode", &C::SwitchToMagnifyMode)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchToNormalMode", &C::SwitchToNormalMode)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("SwitchToFullMode", &C::SwitchToFullMode)) && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("OnDeductionVisibilityChanged", &C::OnDeductionVisibilityChanged)) &&
         ok;
    ok = classInfo->AddFunction(MakeFunctionDef("ForceEvidencesSort", &C::ForceEvidencesSort)) && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnEvidencePickup") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnEvidenceDrop") != nullptr && ok;
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", "OnEvidenceCollected"),
                             "This event is called every time when new evidence is collected") != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMosaic::CMosaic() = default;

// The service is cleared only while it still points here, because a newer board may have taken it
// over. The weak slot behind GetMosaic needs no such step, as it expires by itself.
CMosaic::~CMosaic() {
    if (GetMosaicService() == this)
        SetMosaicService(nullptr);
}

namespace {

constexpr std::int32_t kCarryLayer = 15;
// Pieces are tried at three quarters of their target scale against neighbours at full scale. One
// that is 200 wide is tested as 150, so a place still counts as free when the edges would overlap
// slightly at full size.
constexpr float kPlacingShrink = 0.75f;
constexpr float kGridMargin = 150.0f;
constexpr float kGridStep = 100.0f;
// Where loose pieces wait while the board is sorted, so they never block each other.
const vec2 kParking{1000.0f, 1000.0f};

// The zero vector stands for "no preferred place", so a piece cannot ask for exactly (0, 0).
bool IsPreferred(const vec2& point) { return point.x != 0.0f || point.y != 0.0f; }

// Sets a scale only when it differs, since every SetScale notifies and dirties transforms.
void ScaleIfNeeded(CHierarchyObject2D& object, const vec2& scale) {
    if (object.GetScale().x != scale.x || object.GetScale().y != scale.y)
        object.SetScale(scale);
}

vec2 Shrunk(const vec2& scale) { return {scale.x * kPlacingShrink, scale.y * kPlacingShrink}; }

// Searches depth first, a parent before its children, and every level stops as soon as one is
// found.
void CollectItemObjects(CHierarchyObject* object, std::shared_ptr<CItemObject>& first) {
    if (object == nullptr || first)
        return;
    if (auto item = DynamicCast<CItemObject>(object->GetSelf())) {
        first = item;
        return;
    }
    for (std::size_t index = 0; index < object->GetChildCount() && !first; ++index)
        CollectItemObjects(object->GetChild(index).get(), first);
}

} // namespace

void CMosaic::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetDontTouchHud(true);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan()) {
        // In a resource scan the board just names its sound. It does not become the live board, so
        // GetMosaic and the service stay as they were.
        RegisterMechanicsSound("Mosaic_Opening");
        return;
    }
    LiveMosaic() = DynamicCast<CMosaic>(GetSelf());
    SetMosaicService(this);
}

void CMosaic::OnLoaded() {
    CBaseMinigame::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan())
        return;
    // Done before the "NewGame" test, because TrackHover needs the item object in a continued game
    // too.
    FindFirstItemObject();
    // Scripts clear "NewGame"; until then every load hides the pins again.
    if (!newGame_)
        return;
    for (std::size_t index = 0; index < lists_.GetEvidences().size(); ++index) {
        const std::shared_ptr<CEvidence> piece = lists_.GetEvidences()[index];
        piece->HidePins();
    }
    UpdateCountLabels();
}

void CMosaic::FindFirstItemObject() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy == nullptr)
        return;
    std::shared_ptr<CItemObject> first;
    CollectItemObjects(hierarchy->GetRoot().get(), first);
    // A search that finds nothing leaves the earlier find in place.
    if (first)
        firstItemObject_ = first;
}

void CMosaic::Destroy() {
    std::weak_ptr<CMosaic>& slot = LiveMosaic();
    // Withdrawn before the base teardown, so that code running during it no longer finds this
    // board. The comparison keeps a newer board's entry untouched.
    if (slot.lock().get() == this)
        slot.reset();
    if (GetMosaicService() == this)
        SetMosaicService(nullptr);
    // The lists are still filled at this point, so an object that unregisters itself during the
    // teardown is found in them.
    CBaseMinigame::Destroy();
    // A listed object that outlives the board (one under the HUD) must register with the
    // next board, so its flag is cleared with the list.
    for (const std::shared_ptr<CEvidence>& piece : lists_.GetEvidences())
        piece->SetRegisteredWithMosaic(false);
    for (const std::weak_ptr<CDeduction>& entry : lists_.GetDeductions())
        if (const std::shared_ptr<CDeduction> deduction = entry.lock())
            deduction->SetRegisteredWithMosaic(false);
    for (const std::weak_ptr<CMinorDeduction>& entry : lists_.GetMinorDeductions())
        if (const std::shared_ptr<CMinorDeduction> minor = entry.lock())
            minor->SetRegisteredWithMosaic(false);
    lists_.Clear();
}

void CMosaic::Update(float seconds) {
    CBaseMinigame::Update(seconds);
    TrackHover();
}

void CMosaic::TrackHover() {
    const std::shared_ptr<CItemObject> item = firstItemObject_.lock();
    // Without an item object in the hierarchy there is no hover tracking here at all, in either
    // mode.
    if (!item)
        return;
    // Outside magnify mode nothing is looked for: only a piece still hovered is left, and the
    // item object's input is made sure of without a notification per frame.
    std::shared_ptr<CEvidence> found;
    vec2 pointer{};
    if (magnifyMode_) {
        // The item object lies over the board; it must not hide the piece from the hit test.
        if (!item->IsNoInput())
            item->SetNoInput(true);
        IKyve* core = GetEngineCore();
        const std::shared_ptr<IInput> input = core != nullptr ? core->GetInput() : nullptr;
        // With no input device the pointer reads as (0, 0), and the hit test still runs there.
        pointer = input ? input->GetPointerPosition() : vec2{};
        if (CHierarchy* hierarchy = GetOwningHierarchy())
            found = DynamicCast<CEvidence>(hierarchy->HitTest(pointer, false));
    }
    const std::shared_ptr<CEvidence> previous = hovered_.lock();
    // The calls go out only when the hovered piece changes, leave before enter, each told about
    // the other piece. Leaving magnify mode makes found empty, so the last piece gets its leave on
    // the next update. A destroyed piece locks to null and gets none.
    if (found != previous) {
        if (previous)
            previous->MouseLeave(found);
        if (found)
            found->MouseEnter(previous, pointer);
        hovered_ = found;
    }
    // The item object is shut out just for the hit test. It takes input again before the function
    // returns, so clicks between frames reach it.
    if (item->IsNoInput())
        item->SetNoInput(false);
}

void CMosaic::OnEnter() {
    CBaseMinigame::OnEnter();
    for (std::size_t index = 0; index < lists_.GetEvidences().size(); ++index) {
        const std::shared_ptr<CEvidence> piece = lists_.GetEvidences()[index];
        piece->FireFirstEnterOnce();
    }
    PlayNamedSound("Mosaic_Opening");
}

void CMosaic::OnLeave() {
    CBaseMinigame::OnLeave();
    if (const std::shared_ptr<ICursor> cursor = GetCoreCursor())
        cursor->SetCursor(kCarryLayer, std::string());
    if (const std::shared_ptr<IWidgetsInputManager> manager = GetEngineWidgetsInputManager())
        manager->Reset();
    // The next entry starts in normal mode, whatever mode the board was left in.
    magnifyMode_ = false;
}

void CMosaic::RequestSkip() {
    // An inactive board drops the request without passing it to the base class.
    if (!IsActive())
        return;
    CBaseMinigame::RequestSkip();
}

// Shows one hint at most: the first possible deduction in list order, and a minor one only when no
// other is possible. The possibility checks are false for null, so the pointer can be used right
// after them. In simple mode both are false and nothing is shown.
void CMosaic::ShowOwnHint() {
    const std::shared_ptr<CHierarchyObject> effect = hintEffect_.Lock();
    const auto& deductions = lists_.GetDeductions();
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        const std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (IsDeductionPossible(deduction)) {
            deduction->ShowHint(effect);
            return;
        }
    }
    const auto& minors = lists_.GetMinorDeductions();
    for (std::size_t index = 0; index < minors.size(); ++index) {
        const std::shared_ptr<CMinorDeduction> minor = minors[index].lock();
        if (IsMinorDeductionPossible(minor)) {
            minor->ShowHint(effect);
            return;
        }
    }
}

void CMosaic::Solve() {
    if (simpleMode_)
        return;
    // By index, with the length read again: completing runs actions that may register more.
    const auto& deductions = lists_.GetDeductions();
    // Each deduction is judged at its turn, after the earlier ones have been completed, and the
    // minor ones follow on the board as these leave it. Those not possible at their turn are
    // passed over.
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        const std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (deduction && IsDeductionPossible(deduction) && !IsDeductionFinished(deduction))
            deduction->CompleteRequired();
    }
    const auto& minors = lists_.GetMinorDeductions();
    for (std::size_t index = 0; index < minors.size(); ++index) {
        const std::shared_ptr<CMinorDeduction> minor = minors[index].lock();
        if (minor && IsMinorDeductionPossible(minor) && !minor->AreRequiredEvidencesSet())
            minor->CompleteRequired();
    }
}

void CMosaic::CancelCursorObject() {
    CBaseMinigame::ReleaseCursorObject();
    CancelHeldEvidence();
}

void CMosaic::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    countLabels_.CollectPropertyPairs(list);
}

// Catches up on what simple mode left out. Pins appear on every listed piece, while
// PresentEvidence passes over those not yet on the board. The mode changes first, so actions run
// from the loop already meet the full board.
void CMosaic::SwitchToFullMode() {
    simpleMode_ = false;
    for (std::size_t index = 0; index < lists_.GetEvidences().size(); ++index) {
        const std::shared_ptr<CEvidence> piece = lists_.GetEvidences()[index];
        piece->ShowPins();
        PresentEvidence(piece);
    }
}

void CMosaic::SetStoredItem(const std::shared_ptr<CItem>& item) { storedItem_ = item; }

std::shared_ptr<CItem> CMosaic::GetStoredItem() const { return storedItem_.Lock(); }

bool CMosaic::IsUnderMagnifyGlass(const CHierarchyObject2D& object) const {
    const std::shared_ptr<CWidget> glass = glass_.Lock();
    return IsUnderGlass(glass.get(), object);
}

// Covers minor deductions as well as the others. Expired entries lock to null and count as not
// possible.
bool CMosaic::IsAnyDeductionPossible() const {
    if (simpleMode_)
        return false;
    const auto& deductions = lists_.GetDeductions();
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        if (IsDeductionPossible(deductions[index].lock()))
            return true;
    }
    const auto& minors = lists_.GetMinorDeductions();
    for (std::size_t index = 0; index < minors.size(); ++index) {
        if (IsMinorDeductionPossible(minors[index].lock()))
            return true;
    }
    return false;
}

// A finished deduction is no longer possible. For the rest the deduction itself decides.
bool CMosaic::IsDeductionPossible(const std::shared_ptr<CDeduction>& deduction) const {
    if (simpleMode_ || !deduction || IsDeductionFinished(deduction))
        return false;
    return deduction->IsPossible();
}

// Possible means that the required pieces are all collected but not yet all set. With two required
// and both collected, one set still gives true, both set gives false.
bool CMosaic::IsMinorDeductionPossible(const std::shared_ptr<CMinorDeduction>& deduction) const {
    if (simpleMode_ || !deduction || deduction->AreRequiredEvidencesSet())
        return false;
    return deduction->AreRequiredEvidencesCollected();
}

bool CMosaic::IsDeductionFinished(const std::shared_ptr<CDeduction>& deduction) const {
    return deduction && deduction->AreRequiredEvidencesSet();
}

// Being on the board is what counts as collected; there is no separate record for each piece.
bool CMosaic::IsEvidenceCollected(const std::shared_ptr<CEvidence>& piece) const {
    return piece && piece->IsOnBoard();
}

bool CMosaic::IsEvidenceSet(const std::shared_ptr<CHierarchyObject>& object) {
    std::shared_ptr<CEvidence> piece = DynamicCast<CEvidence>(object);
    // An evidence object is answered for by its piece. If it has none, the result is false.
    if (const std::shared_ptr<CEvidenceObject> found = DynamicCast<CEvidenceObject>(object))
        piece = found->GetMosaicEvidence();
    return piece && piece->IsSet();
}

// An empty piece does not end a hold; EndEvidenceDrag does that.
void CMosaic::SetHeldEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (piece)
        held_ = piece;
}

void CMosaic::RunEvidencePickup() { RunEventActions("OnEvidencePickup"); }

// The drop event runs while the piece is still recorded as held. The argument is unused: whatever
// held_ names is let go.
void CMosaic::EndEvidenceDrag(const std::shared_ptr<CEvidence>&) {
    RunEventActions("OnEvidenceDrop");
    held_.reset();
}

void CMosaic::ReturnHeldEvidence() {
    if (const std::shared_ptr<CEvidence> piece = held_.lock())
        piece->Release(false);
}

// Gives up both things that can be carried, the evidence piece first and then the inventory's
// selected item.
void CMosaic::CancelHeldEvidence() {
    ReturnHeldEvidence();
    if (const std::shared_ptr<CInventory> inventory = CInventory::GetInstance())
        inventory->ReleaseSelectedItem();
}

void CMosaic::CollectEvidence(const std::shared_ptr<CEvidence>& piece) {
    // Makes a repeated call harmless: the count, the event and the place are left alone once the
    // piece is on the board.
    if (!piece || piece->IsOnBoard())
        return;
    // Event actions below may let go of the board, and the count and the labels are still written
    // after them.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    piece->Appear();
    // The board must be the parent before placing, since the position read below is compared with
    // the preferred place, which is given in the board's coordinates.
    piece->Reparent(GetSelf(), false);
    PlaceEvidence(piece);
    const vec2& preferred = piece->GetPreferedShowPos();
    const vec2& placed = piece->GetPosition();
    // The preferred place was taken, so the loose pieces are laid out anew with preferred places
    // served first. A piece that wants (300, 200) but landed at (75, 225) starts this sort; one
    // without a preferred place does not.
    if (IsPreferred(preferred) && (preferred.x != placed.x || preferred.y != placed.y))
        ForceEvidencesSort();
    RunEventActions("OnEvidenceCollected");
    // Counted after the event, so its actions still meet the old number: while the fifth piece is
    // handled, the count reads 4.
    ++collected_;
    UpdateCountLabels();
    if (simpleMode_)
        piece->PlayFirstAppearEffect();
    else
        PresentEvidence(piece);
}

// The total is the number of pieces registered right now. A piece that registers later shows in
// the labels only from the next call on.
void CMosaic::UpdateCountLabels() { countLabels_.Update(collected_, lists_.GetEvidences().size()); }

// Decides how a collected piece comes into view. One that is no deduction's main evidence plays
// its appear effect. The main evidence of a deduction plays none here, and is put on the board if
// that deduction already holds it.
void CMosaic::PresentEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (!piece || !piece->IsOnBoard())
        return;
    const auto& deductions = lists_.GetDeductions();
    if (deductions.empty()) {
        piece->PlayFirstAppearEffect();
        return;
    }
    std::shared_ptr<CDeduction> naming;
    for (std::size_t index = 0; index < deductions.size() && !naming; ++index) {
        const std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (deduction && deduction->GetMainEvidence() == piece)
            naming = deduction;
    }
    if (!naming)
        piece->PlayFirstAppearEffect();
    else if (naming->ContainsEvidence(piece))
        piece->PlaceOnBoard();
}

// Moves the piece first and tests it there. It stays there even when the place is taken, so the
// caller has to move it on.
bool CMosaic::PutAtFreePlace(CEvidence& piece, const vec2& place, bool checkPieces) {
    piece.SetPositionAbsolute(LocalToWorld(place, true));
    return !IsPlaceTaken(std::static_pointer_cast<CEvidence>(piece.GetSelf()), checkPieces);
}

// Tries the preferred place, then a grid clear of deductions and pieces, then the same grid clear
// of deductions alone, and last the middle of the board. The scale is changed just for the tests
// and put back at the end.
void CMosaic::PlaceEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (!piece)
        return;
    const vec2 saved = piece->GetScale();
    ScaleIfNeeded(*piece, Shrunk(piece->GetTargetScale()));
    const float w = piece->GetWidth();
    const float h = piece->GetHeight();
    bool placed = IsPreferred(piece->GetPreferedShowPos()) && PutAtFreePlace(*piece, piece->GetPreferedShowPos(), true);
    // The grid's places are tested against the same obstacles, which stand still meanwhile, and
    // the piece moves only to a place its footprint cannot answer for, or to the one chosen.
    std::size_t deductionCount = 0;
    // False when an obstacle hangs under the piece and would move along with it. The grid is then
    // tested the slow way, through PutAtFreePlace.
    const bool gathered = !placed && GatherObstacles(*piece, deductionCount);
    if (gathered) {
        // Every place tried lies in the grid's rectangle.
        const float top = h / 2.0f + kGridMargin;
        const vec2 ends[4] = {LocalToWorld({w / 2.0f, top}, true), LocalToWorld({GetWidth(), top}, true),
                              LocalToWorld({w / 2.0f, GetHeight() - kGridMargin}, true),
                              LocalToWorld({GetWidth(), GetHeight() - kGridMargin}, true)};
        // The board may be turned or scaled in the world, so any corner can hold an extreme. The
        // bounds are taken over all four.
        vec2 low = ends[0];
        vec2 high = ends[0];
        for (const vec2& end : ends) {
            low = {std::min(low.x, end.x), std::min(low.y, end.y)};
            high = {std::max(high.x, end.x), std::max(high.y, end.y)};
        }
        footprint_.Read(*piece, obstacles_.data(), obstacles_.size(), low, high);
    }
    // The second pass ignores other pieces. Since obstacles_ lists the deductions first, it just
    // uses a shorter count: with 3 deductions and 8 pieces, the passes test 11 shapes and then 3.
    for (int pass = 0; pass < 2 && !placed; ++pass) {
        const bool checkPieces = pass == 0;
        const std::size_t count = checkPieces ? obstacles_.size() : deductionCount;
        // Rows run from the top and places from the left, and the first free one ends both loops.
        // On a board of 1024 by 768 with a piece of 100 by 100, y goes from 200 to 600 and x from
        // 50 to 950, which makes 50 places.
        for (float y = h / 2.0f + kGridMargin; y < GetHeight() - kGridMargin && !placed; y += kGridStep) {
            for (float x = w / 2.0f; x < GetWidth() && !placed; x += kGridStep) {
                if (!gathered) {
                    placed = PutAtFreePlace(*piece, {x, y}, checkPieces);
                    continue;
                }
                const vec2 target = LocalToWorld({x, y}, true);
                // The footprint settles clear cases without moving the piece. A taken place is
                // skipped and a free one accepted; anything else needs the exact test.
                const PlacingFootprint::EAnswer answer = footprint_.Test(target, count);
                if (answer == PlacingFootprint::EAnswer::kTaken)
                    continue;
                // The exact test reads the piece where it stands, so it has to be moved before
                // MeetsObstacle is asked.
                piece->SetPositionAbsolute(target);
                placed = answer == PlacingFootprint::EAnswer::kFree || !MeetsObstacle(*piece, count);
            }
        }
    }
    // Even the second pass found nothing, so the piece goes to the middle without a test and may
    // cover something.
    if (!placed)
        piece->SetPositionAbsolute(LocalToWorld({GetWidth() / 2.0f, GetHeight() / 2.0f}, true));
    ScaleIfNeeded(*piece, saved);
}

// Tests the piece where it stands, at its current scale, so callers shrink it first. Deductions
// that take no input do not block, nor do pieces off the board or the piece itself.
bool CMosaic::IsPlaceTaken(const std::shared_ptr<CEvidence>& piece, bool checkPieces) {
    if (!piece)
        return false;
    const auto& deductions = lists_.GetDeductions();
    // Each test holds its object once, as the class the test takes: a sort makes thousands.
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (!deduction || !deduction->IsInputEnabled())
            continue;
        if (piece->Intersects(std::shared_ptr<CHierarchyObject2D>(std::move(deduction)), false))
            return true;
    }
    if (!checkPieces)
        return false;
    const auto& pieces = lists_.GetEvidences();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        const std::shared_ptr<CHierarchyObject2D> held = pieces[index];
        auto& other = static_cast<CEvidence&>(*held);
        if (&other == piece.get() || !other.IsOnBoard())
            continue;
        const vec2 saved = other.GetScale();
        // A neighbour counts at its resting size, whatever scale it has at this moment. Its own
        // scale returns before the result is acted on, so an early return leaves nothing changed.
        ScaleIfNeeded(other, other.GetTargetScale());
        const bool overlaps = piece->Intersects(held, false);
        ScaleIfNeeded(other, saved);
        if (overlaps)
            return true;
    }
    return false;
}

// Lists the shapes IsPlaceTaken would test, with the same exclusions, deductions first. It gives
// up when an obstacle descends from the piece, because a stored shape would be out of date after
// the first move.
bool CMosaic::GatherObstacles(const CEvidence& piece, std::size_t& deductionCount) {
    obstacles_.clear();
    const auto& deductions = lists_.GetDeductions();
    const auto& pieces = lists_.GetEvidences();
    // Kept shapes are used only while the list lengths still match. Deductions come first and
    // pieces follow: with 3 deductions, the piece at index 2 has its shape at index 5.
    const bool kept = sortShapesKept_ && sortShapes_.size() == deductions.size() + pieces.size();
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        const std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (!deduction || !deduction->IsInputEnabled())
            continue;
        if (deduction->IsDescendantOf(&piece))
            return false;
        obstacles_.push_back(kept ? sortShapes_[index] : deduction->GetWorldShape());
    }
    deductionCount = obstacles_.size();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        CEvidence& other = *pieces[index];
        if (&other == &piece || !other.IsOnBoard())
            continue;
        if (other.IsDescendantOf(&piece))
            return false;
        obstacles_.push_back(kept ? sortShapes_[deductions.size() + index] : RestingShape(other));
    }
    return true;
}

// Sets the target scale just long enough to read the shape, which is why the piece cannot be
// const.
CHierarchyObject2D::SWorldShape CMosaic::RestingShape(CEvidence& piece) {
    const vec2 saved = piece.GetScale();
    ScaleIfNeeded(piece, piece.GetTargetScale());
    const CHierarchyObject2D::SWorldShape shape = piece.GetWorldShape();
    ScaleIfNeeded(piece, saved);
    return shape;
}

// With null it reads the shapes of all obstacles; with a moved piece, just that piece and what
// hangs under it. If the lists have changed length the stored indexes no longer fit, so everything
// is read again.
void CMosaic::KeepSortShapes(const CEvidence* moved) {
    const auto& deductions = lists_.GetDeductions();
    const auto& pieces = lists_.GetEvidences();
    if (sortShapes_.size() != deductions.size() + pieces.size())
        moved = nullptr;
    if (moved == nullptr)
        sortShapes_.assign(deductions.size() + pieces.size(), {});
    for (std::size_t index = 0; index < deductions.size(); ++index) {
        const std::shared_ptr<CDeduction> deduction = deductions[index].lock();
        if (deduction && deduction->IsInputEnabled() && (moved == nullptr || deduction->IsDescendantOf(moved)))
            sortShapes_[index] = deduction->GetWorldShape();
    }
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        CEvidence& other = *pieces[index];
        if (other.IsOnBoard() && (moved == nullptr || &other == moved || other.IsDescendantOf(moved)))
            sortShapes_[deductions.size() + index] = RestingShape(other);
    }
    // Raised only for the length of a sort. Outside one, objects move without telling this store,
    // so ForceEvidencesSort lowers the flag when it is done.
    sortShapesKept_ = true;
}

bool CMosaic::MeetsObstacle(const CEvidence& piece, std::size_t count) const {
    // The count limits the test to the front of the list, which is how the second pass leaves the
    // pieces out.
    return piece.IntersectsAnyShape(obstacles_.data(), count);
}

// Takes up the loose pieces and places each again. Pieces that are set, or not on the board, are
// not moved, though set ones on the board still count as obstacles.
void CMosaic::ForceEvidencesSort() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    sortWork_.clear();
    for (std::size_t index = 0; index < lists_.GetEvidences().size(); ++index) {
        const std::shared_ptr<CEvidence> piece = lists_.GetEvidences()[index];
        if (!piece->IsOnBoard() || piece->IsSet())
            continue;
        piece->SetPositionAbsolute(kParking);
        // The copy keeps the pieces alive and fixes what is sorted, even if the list changes
        // meanwhile.
        sortWork_.push_back(piece);
    }
    // Only the piece placed moves, with what it carries: the others' shapes are read once.
    KeepSortShapes(nullptr);
    // The preferred places first, so that the grid fills around them.
    for (const bool preferred : {true, false}) {
        // Within each round the list order holds: of A, B and C, where only B has a preferred
        // place, B is placed first, then A and C.
        for (const std::shared_ptr<CEvidence>& piece : sortWork_) {
            if (IsPreferred(piece->GetPreferedShowPos()) != preferred)
                continue;
            PlaceEvidence(piece);
            // The next piece must see this one in its new place. With the parked shape still
            // stored, both could be given the same spot.
            KeepSortShapes(piece.get());
        }
    }
    sortShapesKept_ = false;
    sortWork_.clear();
}

// Moves only the loose pieces whose place is now taken; the rest keep theirs, unlike in a full
// sort.
void CMosaic::OnDeductionVisibilityChanged() {
    for (std::size_t index = 0; index < lists_.GetEvidences().size(); ++index) {
        const std::shared_ptr<CEvidence> piece = lists_.GetEvidences()[index];
        if (!piece->IsOnBoard() || piece->IsSet())
            continue;
        const vec2 saved = piece->GetScale();
        // The same shrink as in PlaceEvidence. At full size, a piece placed with slightly
        // overlapping edges would count as blocked and be moved at every change.
        ScaleIfNeeded(*piece, Shrunk(piece->GetTargetScale()));
        const bool taken = IsPlaceTaken(piece, true);
        ScaleIfNeeded(*piece, saved);
        if (taken)
            PlaceEvidence(piece);
    }
}

// A piece already in the target is a success with nothing to do. A target with its required pieces
// set takes no more, and the piece then stays with its old holder.
bool CMosaic::MoveEvidenceToDeduction(const std::shared_ptr<CEvidence>& piece,
                                      const std::shared_ptr<CDeduction>& target) {
    if (!piece || !target)
        return false;
    if (target->ContainsEvidence(piece))
        return true;
    if (target->AreRequiredEvidencesSet())
        return false;
    const std::shared_ptr<CDeduction> holder = piece->GetDeduction();
    if (holder)
        holder->RemoveEvidence(piece);
    piece->Reparent(target, true);
    piece->SaveParent();
    target->AddEvidence(piece);
    // The old holder is checked last, when the piece is already part of the target, so anything it
    // sets off by finishing meets the completed move.
    if (holder)
        holder->TryFinish();
    return true;
}

// Like the two below, gives a new clone on each call, or null when the template is not set.
std::shared_ptr<CParticleEffect2D> CMosaic::CreateEvidenceSetParticle() { return CloneMosaicParticle(setParticle_); }

std::shared_ptr<CParticleEffect2D> CMosaic::CreateEvidenceAppearParticle() { return CloneMosaicParticle(appearParticle_); }

std::shared_ptr<CParticleEffect2D> CMosaic::CreateMainEvidenceSetParticle() {
    return CloneMosaicParticle(mainSetParticle_);
}

vec2 CMosaic::ToWorld(const vec2& local) const { return LocalToWorld(local, false); }

vec2 CMosaic::FromWorld(const vec2& world) const { return WorldToLocal(world, false); }

} // namespace Velto
