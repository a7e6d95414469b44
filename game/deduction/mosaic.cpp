#include "game/deduction/mosaic.h"

#include "game/deduction/deduction.h"
#include "game/deduction/evidence.h"
#include "core/kyve_interface.h"
#include "game/effects/particle_effect_2d.h"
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
    static std::weak_ptr<CMosaic> mosaic;
    return mosaic;
}

// Walks the list once, erasing expired entries and the one entry of the object, whose flag
// is then cleared.
template <class T>
void EraseRegistered(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& object) {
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

template <class T>
void AppendRegistered(std::vector<std::weak_ptr<T>>& list, const std::shared_ptr<T>& object) {
    if (!object || object->IsRegisteredWithMosaic())
        return;
    list.push_back(object);
    object->SetRegisteredWithMosaic(true);
}

} // namespace

std::shared_ptr<CMosaic> GetMosaic() { return LiveMosaic().lock(); }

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

std::shared_ptr<CDeduction> MosaicLists::FindDeductionAt(const CEvidence& piece) {
    const vec2 point = piece.GetPositionAbsolute();
    candidates_.clear();
    for (auto it = deductions_.begin(); it != deductions_.end();) {
        const std::shared_ptr<CDeduction> deduction = it->lock();
        if (!deduction) {
            it = deductions_.erase(it);
            continue;
        }
        ++it;
        if (!deduction->IsInputEnabled())
            continue;
        const vec2 local = deduction->WorldToLocal(point, true);
        if (local.x >= 0.0f && local.x < deduction->GetWidth() && local.y >= 0.0f && local.y < deduction->GetHeight())
            candidates_.push_back(deduction.get());
    }
    if (candidates_.empty())
        return nullptr;
    // Stable, so that list order decides among equal layers.
    std::stable_sort(candidates_.begin(), candidates_.end(), [](const CDeduction* a, const CDeduction* b) {
        return static_cast<std::uint32_t>(a->GetLayer()) > static_cast<std::uint32_t>(b->GetLayer());
    });
    CDeduction* chosen = candidates_.front();
    for (CDeduction* candidate : candidates_) {
        if (candidate->IsDropBlocked() || candidate->ContainsEvidence(&piece)) {
            chosen = candidate;
            break;
        }
    }
    candidates_.clear();
    return std::static_pointer_cast<CDeduction>(chosen->GetSelf());
}

void MosaicLists::OnEvidenceSet(const std::shared_ptr<CEvidence>& piece) {
    if (!piece)
        return;
    // By index: a finished minor deduction's actions may register others.
    for (std::size_t index = 0; index < minorDeductions_.size(); ++index) {
        const std::shared_ptr<CMinorDeduction> minor = minorDeductions_[index].lock();
        if (minor && minor->ContainsEvidence(piece.get()))
            minor->CheckFinished();
    }
}

void MosaicLists::Clear() {
    deductions_.clear();
    minorDeductions_.clear();
    evidences_.clear();
}

bool IsUnderGlass(const CHierarchyObject2D* glass, const CHierarchyObject2D& object) {
    if (glass == nullptr)
        return false;
    const vec2 local = glass->WorldToLocal(object.GetPositionAbsolute(), true);
    return local.x > 0.0f && local.x < glass->GetWidth() && local.y > 0.0f && local.y < glass->GetHeight();
}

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
    ok = classInfo->AddField(CreateVectorField<std::string>(kGroup, "All Evidence count label prefix",
                                                            at(offsetof(C, allPrefixes)))) != nullptr && ok;
    ok = classInfo->AddField(CreateVectorField<std::string>(kGroup, "Collected Evidence count label prefix",
                                                            at(offsetof(C, collectedPrefixes)))) != nullptr && ok;
    ok = classInfo->AddField(CreateVectorField<std::string>(kGroup, "Collected/All Evidence count label prefix",
                                                            at(offsetof(C, combinedPrefixes)))) != nullptr && ok;
    ok = classInfo->AddField(CreateStringField(kGroup, "Separator", at(offsetof(C, separator)))) != nullptr && ok;
    return ok;
}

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
    ok = AddActionGroupField(classInfo, "Events", "OnEvidencePickup") != nullptr && ok;
    ok = AddActionGroupField(classInfo, "Events", "OnEvidenceDrop") != nullptr && ok;
    ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", "OnEvidenceCollected"),
                             "This event is called every time when new evidence is collected") != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CMosaic::CMosaic() = default;

CMosaic::~CMosaic() = default;

void CMosaic::OnCreated(bool createdWhileLoading) {
    CBaseMinigame::OnCreated(createdWhileLoading);
    if (!createdWhileLoading)
        SetDontTouchHud(true);
    const CHierarchy* hierarchy = GetOwningHierarchy();
    if (hierarchy != nullptr && hierarchy->IsResourceScan()) {
        RegisterMechanicsSound("Mosaic_Opening");
        return;
    }
    LiveMosaic() = DynamicCast<CMosaic>(GetSelf());
}

void CMosaic::Destroy() {
    std::weak_ptr<CMosaic>& slot = LiveMosaic();
    if (slot.lock().get() == this)
        slot.reset();
    CBaseMinigame::Destroy();
    lists_.Clear();
}

bool CMosaic::IsUnderMagnifyGlass(const CHierarchyObject2D& object) const {
    const std::shared_ptr<CWidget> glass = glass_.Lock();
    return IsUnderGlass(glass.get(), object);
}

void CMosaic::SetHeldEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (piece)
        held_ = piece;
}

void CMosaic::RunEvidencePickup() { RunEventActions("OnEvidencePickup"); }

void CMosaic::EndEvidenceDrag(const std::shared_ptr<CEvidence>&) {
    RunEventActions("OnEvidenceDrop");
    held_.reset();
}

void CMosaic::CollectEvidence(const std::shared_ptr<CEvidence>& piece) {
    if (!piece || piece->IsVisible())
        return;
    piece->Appear();
    ++collected_;
    countLabels_.Update(collected_, lists_.GetEvidences().size());
    RunEventActions("OnEvidenceCollected");
}

std::shared_ptr<CParticleEffect2D> CMosaic::CreateEvidenceAppearParticle() { return CloneMosaicParticle(appearParticle_); }

std::shared_ptr<CParticleEffect2D> CMosaic::CreateMainEvidenceSetParticle() {
    return CloneMosaicParticle(mainSetParticle_);
}

vec2 CMosaic::ToWorld(const vec2& local) const { return LocalToWorld(local, false); }

vec2 CMosaic::FromWorld(const vec2& world) const { return WorldToLocal(world, false); }

} // namespace Velto
