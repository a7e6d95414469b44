/*
 * Presents a particle effect as an editable object tree. The system at the root is tied to an
 * effect instance, an emitter below it edits part of one SEmitterData record in that instance, and
 * a particle object below the emitter edits another part of the same record. A record is found by
 * the emitter's position among its siblings, so the system repeats adding, removing and moving
 * children on the record list. Attaching an object reads its values from the record; a property
 * change goes the other way and raises the instance's revision. Curves are set directly in the
 * record.
 */
#include "game/effects/particle_document.h"

#include <array>
#include <utility>

#include "game/effects/effect_instance.h"
#include "game/effects/effect_manager.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/image_file_filter.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "scene/curve.h"
#include "scene/curve_manager.h"

namespace Velto {

VELTO_RTTI_CLASS(CParticleSystem, CHierarchyRoot, "CParticleSystem", 0);
VELTO_RTTI_CLASS(CEmitter2D, CHierarchyObject, "CEmitter2D", 0);
VELTO_RTTI_CLASS(CParticle2D, CHierarchyObject, "CParticle2D", 0);

namespace {

constexpr const char* kValueText = "Fixed value of the effect parameter.";
constexpr const char* kMinText = "Lower bound of the random value.";
constexpr const char* kMaxText = "Upper bound of the random value.";
constexpr const char* kUseCurveText = "Use curves to determine the value for each particle over time.";
constexpr const char* kUseRandomText = "Use randomized values for each particle.";
constexpr const char* kProportionalText = "Constrain proportions on randomization.";

// The order is the index order of GetCurveParamName. The names are also compared as text in
// CurveSlots and used as field groups, so a new group has to be spelled the same in those places.
constexpr std::array<const char*, 5> kCurveGroups = {"Color", "Size", "Rotation Speed", "Gravity", "Dump Force"};

// Collects the outcome of a run of AddField calls: one failure makes ok false for good, but the
// fields after it are still added. It holds a reference to the caller's pointer, so it is meant
// for use inside one RegisterMembers call.
struct SFieldAdder {
    const std::shared_ptr<CClassTypeInfo>& classInfo;
    bool ok = true;

    std::shared_ptr<CClassField> operator()(const std::shared_ptr<CClassField>& field, const char* description) {
        std::shared_ptr<CClassField> added = classInfo->AddField(field);
        ok = added != nullptr && ok;
        return SetFieldDescription(std::move(added), description);
    }
};

// An empty source means the object's own properties are asked; otherwise the caller's views are
// used and the object is not consulted.
std::shared_ptr<IProperty> ViewOf(const CRttiClass& object, const PropertyViewSource& views, const std::string& group,
                                  const std::string& name) {
    return views ? views(group, name) : object.FindProperty(name, group);
}

void Hint(const CRttiClass& object, const PropertyViewSource& views, const std::string& group, const char* name,
          bool inactive) {
    if (const std::shared_ptr<IProperty> view = ViewOf(object, views, group, name))
        view->SetInactive(inactive);
}

bool IsField(const CClassField& field, const char* group, const char* name) {
    return field.GetGroupPrefix() == group && field.GetName() == name;
}

// The record's slots of a curve group, in component order; empty for another name.
std::vector<std::shared_ptr<ICurve>*> CurveSlots(SEmitterData& record, const std::string& group) {
    // The pointers aim into the record itself, so writing through them changes the effect; they
    // must not be kept past a change to the record list.
    if (group == "Color")
        return {&record.color.curves[0], &record.color.curves[1], &record.color.curves[2], &record.color.curves[3]};
    if (group == "Size")
        return {&record.size.curves[0], &record.size.curves[1]};
    if (group == "Rotation Speed")
        return {&record.rotationSpeed.curve};
    if (group == "Gravity")
        return {&record.gravity.curves[0], &record.gravity.curves[1]};
    if (group == "Dump Force")
        return {&record.dumpForce.curves[0], &record.dumpForce.curves[1]};
    return {};
}

} // namespace

// The particle system.

bool CParticleSystem::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CParticleSystem;
    // The names given here are matched again as text in OnNotification, so a rename has to be made
    // in both places. A name that no longer matches would still raise the revision there, but its
    // value would not reach the instance.
    SFieldAdder add{classInfo};
    add(CreateFloatField("", "Offset Start Time", VELTO_FIELD_OFFSET(C, startOffset_)),
        "Delay start of the particle system by a specific time offset.");
    SetFieldSecondText(ApplyFieldFlags(add(CreateStringField("", "Particles GenMap", VELTO_FIELD_OFFSET(C, genMapName_)),
                                           "Hitmap(GenMap) that will be used to generate particle positions"),
                                       kFieldFlagFileName),
                       "");
    add(CreateVec2Field("", "Particles GenMap size", VELTO_FIELD_OFFSET(C, genMapSize_)), "Size of GenMap");
    return add.ok;
}

std::shared_ptr<CParticleSystem> CParticleSystem::From(const std::shared_ptr<CHierarchyObject>& object) {
    return DynamicCast<CParticleSystem>(object);
}

// An index without a record, negative ones included, gives null, which callers take as nothing to
// read or write. The pointer leads into the instance's own list, so fetch it again after records
// are added, removed or moved instead of keeping it.
SEmitterData* CParticleSystem::GetEmitterRecord(std::int32_t index) const {
    const std::shared_ptr<CEffectInstance2D> instance = GetInstance();
    if (!instance || index < 0 || static_cast<std::size_t>(index) >= instance->GetEmitters().size())
        return nullptr;
    return &instance->GetEmitters()[static_cast<std::size_t>(index)];
}

std::shared_ptr<CEffectInstance2D> CParticleSystem::LiveInstance() const {
    // The manager drops a document right after it filled the instance: the records must
    // outlive the document's own tear-down.
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // Without a live hierarchy, child changes leave the records alone. Field changes in
    // OnNotification use GetInstance directly and have no such limit.
    if (hierarchy == nullptr || !hierarchy->IsAlive() || hierarchy->IsClearing())
        return nullptr;
    return GetInstance();
}

void CParticleSystem::OnCreated(bool createdWhileLoading) {
    CHierarchyRoot::OnCreated(createdWhileLoading);
    // Here the values flow from an instance already tied to the document; OnLoaded copies them the
    // opposite way, from the loaded fields into the instance.
    if (const std::shared_ptr<CEffectInstance2D> instance = GetInstance()) {
        startOffset_ = instance->GetStartOffset();
        genMapName_ = instance->GetGenMapName();
        genMapSize_ = instance->GetGenMapSize();
    }
}

// Ties the loaded document to an instance: the one the manager has pending, or else the effect of
// the document's name. With neither, or without a manager, it returns before touching any records.
void CParticleSystem::OnLoaded() {
    CHierarchyRoot::OnLoaded();
    std::shared_ptr<CEffectManager> manager = GetEffectManager();
    std::shared_ptr<CEffectInstance2D> instance;
    if (manager) {
        // A load the manager runs for an instance fills that one, whatever the document's name.
        instance = manager->TakePendingInstance();
        if (!instance)
            instance = manager->GetEffect(GetName(), false);
    }
    if (!instance)
        return;
    instance_ = instance;
    // A second load of the document replaces the records instead of adding to them.
    if (!instance->GetEmitters().empty()) {
        instance->GetEmitters().clear();
        instance->IncrementRevision();
    }
    // One record per child is needed, as an emitter reaches its data by index: three children need
    // records 0, 1 and 2.
    for (std::size_t k = 0; k < GetChildCount(); ++k)
        instance->AppendEmitterRecord();
    instance->SetStartOffset(startOffset_);
    instance->SetGenMapName(genMapName_);
    instance->SetGenMapSize(genMapSize_);
}

void CParticleSystem::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyRoot::OnNotification(field);
    const std::shared_ptr<CEffectInstance2D> instance = GetInstance();
    if (!instance || !field)
        return;
    if (IsField(*field, "", "Offset Start Time"))
        instance->SetStartOffset(startOffset_);
    else if (IsField(*field, "", "Particles GenMap"))
        instance->SetGenMapName(genMapName_);
    else if (IsField(*field, "", "Particles GenMap size"))
        instance->SetGenMapSize(genMapSize_);
    instance->IncrementRevision();
}

// The new record goes to the end of the list, and the child has to stand last too for the indices
// to agree.
void CParticleSystem::AddChild(const std::shared_ptr<CHierarchyObject>& child) {
    CHierarchyRoot::AddChild(child);
    if (const std::shared_ptr<CEffectInstance2D> instance = LiveInstance())
        instance->AppendEmitterRecord();
}

void CParticleSystem::RemoveChildAt(std::size_t index) {
    // Checked before the base call, as the count drops with the removal: taking out index 2 of 3
    // children leaves a count of 2, and the test would then fail.
    const bool present = index < GetChildCount();
    CHierarchyRoot::RemoveChildAt(index);
    const std::shared_ptr<CEffectInstance2D> instance = LiveInstance();
    if (present && instance)
        instance->EraseEmitterRecord(static_cast<std::int32_t>(index));
}

// The base moves the child first, so the index found afterwards is its new place and the old one
// lies one higher: a child moved from 2 to 1 gives at = 1, and record 2 is moved to 1.
bool CParticleSystem::MoveChildBackward(const CHierarchyObject* child) {
    if (!CHierarchyRoot::MoveChildBackward(child))
        return false;
    const std::size_t at = GetChildIndex(child);
    if (const std::shared_ptr<CEffectInstance2D> instance = LiveInstance(); instance && at != kNotAChild)
        instance->MoveEmitterRecord(static_cast<std::int32_t>(at + 1), static_cast<std::int32_t>(at));
    return true;
}

bool CParticleSystem::MoveChildForward(const CHierarchyObject* child) {
    if (!CHierarchyRoot::MoveChildForward(child))
        return false;
    const std::size_t at = GetChildIndex(child);
    // The old place is one lower here: a move from 1 to 2 gives at = 2. Testing at > 0 keeps the
    // unsigned subtraction from wrapping round to a huge index.
    if (const std::shared_ptr<CEffectInstance2D> instance = LiveInstance(); instance && at != kNotAChild && at > 0)
        instance->MoveEmitterRecord(static_cast<std::int32_t>(at - 1), static_cast<std::int32_t>(at));
    return true;
}

// The emitter.

bool CEmitter2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEmitter2D;
    SFieldAdder add{classInfo};
    SetFieldStep(SetFieldPrecision(add(CreateVec2Field("", "Position", VELTO_FIELD_OFFSET(C, position_)), "Pozycja"), 0),
                 1.0f);
    ApplyFieldFlags(
        SetFieldStep(SetFieldPrecision(add(CreateFloatField("", "Rotation", VELTO_FIELD_OFFSET(C, rotation_)), "Rotacja"), 2),
                     0.01f),
        kFieldFlagAngle);
    add(CreateIntField("", "Max Particles", VELTO_FIELD_OFFSET(C, maxParticles_)), "Maksymalna ilosc czasteczek");
    add(CreateFloatField("", "Start Offset", VELTO_FIELD_OFFSET(C, startOffset_)), "Offset rozpoczecia");
    add(CreateFloatField("", "Particle Frequency", VELTO_FIELD_OFFSET(C, particleFrequency_)),
        "Ilosc czasteczek na sekunde");
    SetFieldSecondText(
        ApplyFieldFlags(add(CreateStringField("", "Texture", VELTO_FIELD_OFFSET(C, texture_)), "Tekstura"),
                        kFieldFlagFileName),
        kImageFileFilter);
    add(CreateFloatField("", "Duration", VELTO_FIELD_OFFSET(C, duration_)), "Czas trwania");
    add(CreateBoolField("", "World Space", VELTO_FIELD_OFFSET(C, worldSpace_)), "Czasteczki w koordynatach swiata");
    ApplyFieldFlags(add(CreateUIntField("", "Initial Direction Type", VELTO_FIELD_OFFSET(C, initialDirectionType_)),
                        "Kierunek poczatkowej predkosci"),
                    kFieldFlag40);
    // The parts of a random value are separate fields under one group name, and OnNotification
    // copies the whole struct when one of them changes.
    add(CreateFloatField("Initial Speed", "Value", VELTO_FIELD_OFFSET(C, initialSpeed_.value)),
        "Fixed value of the effect parameter");
    add(CreateFloatField("Initial Speed", "Min", VELTO_FIELD_OFFSET(C, initialSpeed_.min)), kMinText);
    add(CreateFloatField("Initial Speed", "Max", VELTO_FIELD_OFFSET(C, initialSpeed_.max)), kMaxText);
    add(CreateBoolField("Initial Speed", "Use Random", VELTO_FIELD_OFFSET(C, initialSpeed_.useRandom)), kUseRandomText);
    add(CreateBoolField("Initial Speed", "Proportional Random", VELTO_FIELD_OFFSET(C, initialSpeed_.proportionalRandom)),
        kProportionalText);
    // Value, Min and Max of the direction share the angle flag, a precision of 2 and a step of 1.
    const auto angle = [](std::shared_ptr<CClassField> field) {
        ApplyFieldFlags(SetFieldStep(SetFieldPrecision(std::move(field), 2), 1.0f), kFieldFlagAngle);
    };
    angle(add(CreateFloatField("Initial Direction", "Value", VELTO_FIELD_OFFSET(C, initialDirection_.value)),
              kValueText));
    angle(add(CreateFloatField("Initial Direction", "Min", VELTO_FIELD_OFFSET(C, initialDirection_.min)), kMinText));
    angle(add(CreateFloatField("Initial Direction", "Max", VELTO_FIELD_OFFSET(C, initialDirection_.max)), kMaxText));
    add(CreateBoolField("Initial Direction", "Use Random", VELTO_FIELD_OFFSET(C, initialDirection_.useRandom)),
        kUseRandomText);
    add(CreateBoolField("Initial Direction", "Proportional Random",
                        VELTO_FIELD_OFFSET(C, initialDirection_.proportionalRandom)),
        kProportionalText);
    ApplyFieldFlags(add(CreateUIntField("", "Shape", VELTO_FIELD_OFFSET(C, shape_)), "Ksztalt emitera"), kFieldFlag40);
    add(CreateVec2Field("", "Field Size", VELTO_FIELD_OFFSET(C, fieldSize_)), "Rozmiar pola emitera");
    add(CreateBoolField("", "Emit On Edge", VELTO_FIELD_OFFSET(C, emitOnEdge_)),
        "Tworzenie czasteczek tylko na krawedzie obszaru");
    add(CreateBoolField("", "Explode On Start", VELTO_FIELD_OFFSET(C, explodeOnStart_)),
        "Emituje Max Particles na starcie po czym przestaje");
    ApplyFieldFlags(add(CreateUIntField("", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode_)), "Tryb blendingu"),
                    kFieldFlag40);
    return add.ok;
}

// The emitter's place among the system's children is its record number: the third child edits
// record 2. Null when the parent is not a particle system, the emitter is not in its list or no
// record stands at that index yet.
SEmitterData* CEmitter2D::GetData() const {
    const std::shared_ptr<CParticleSystem> system = CParticleSystem::From(GetParent());
    if (!system)
        return nullptr;
    const std::size_t index = system->GetChildIndex(this);
    return index == kNotAChild ? nullptr : system->GetEmitterRecord(static_cast<std::int32_t>(index));
}

std::shared_ptr<CEffectInstance2D> CEmitter2D::GetEffectInstance() const {
    const std::shared_ptr<CParticleSystem> system = CParticleSystem::From(GetParent());
    return system ? system->GetInstance() : nullptr;
}

// Copies the emitter's part and leaves the fields CParticle2D writes untouched, so the two objects
// can write the same record in either order. A new emitter field has to be added here, in
// ReadFromData and in OnNotification. The revision is not raised here.
void CEmitter2D::WriteToData() {
    SEmitterData* record = GetData();
    if (record == nullptr)
        return;
    record->initialSpeed = initialSpeed_;
    record->initialDirection = initialDirection_;
    record->position = position_;
    record->rotation = rotation_;
    record->maxParticles = maxParticles_;
    record->startOffset = startOffset_;
    record->particleFrequency = particleFrequency_;
    record->duration = duration_;
    record->texture = texture_;
    record->worldSpace = worldSpace_;
    record->shape = shape_;
    record->emitOnEdge = emitOnEdge_;
    record->explodeOnStart = explodeOnStart_;
    record->fieldSize = fieldSize_;
    record->alphaBlendMode = alphaBlendMode_;
    record->initialDirectionType = initialDirectionType_;
}

void CEmitter2D::ReadFromData() {
    const SEmitterData* record = GetData();
    if (record == nullptr)
        return;
    initialSpeed_ = record->initialSpeed;
    initialDirection_ = record->initialDirection;
    position_ = record->position;
    rotation_ = record->rotation;
    maxParticles_ = record->maxParticles;
    startOffset_ = record->startOffset;
    particleFrequency_ = record->particleFrequency;
    duration_ = record->duration;
    texture_ = record->texture;
    worldSpace_ = record->worldSpace;
    shape_ = record->shape;
    emitOnEdge_ = record->emitOnEdge;
    explodeOnStart_ = record->explodeOnStart;
    fieldSize_ = record->fieldSize;
    alphaBlendMode_ = record->alphaBlendMode;
    initialDirectionType_ = record->initialDirectionType;
    // The values just read may have changed the shape or a random switch, so the inactive marks
    // are worked out again.
    UpdatePropertyStates();
}

// With random on, the fixed value is inactive and the bounds are active; with it off, the reverse.
// Proportional randomizing needs several components, and these groups hold a single number, so it
// stays inactive.
void CEmitter2D::UpdateRandomGroupHints(const PropertyViewSource& views, const std::string& group, bool useRandom) {
    Hint(*this, views, group, "Value", useRandom);
    Hint(*this, views, group, "Min", !useRandom);
    Hint(*this, views, group, "Max", !useRandom);
    Hint(*this, views, group, "Proportional Random", true);
}

// The direction group is active only for a shape other than a point with the angle type chosen; in
// other cases the whole group goes inactive.
void CEmitter2D::UpdatePropertyStates(const PropertyViewSource& views) {
    UpdateRandomGroupHints(views, "Initial Speed", initialSpeed_.useRandom);
    Hint(*this, views, "", "Initial Direction Type", shape_ == kEmitterShapePoint);
    if (shape_ != kEmitterShapePoint && initialDirectionType_ == kDirectionAngle) {
        UpdateRandomGroupHints(views, "Initial Direction", initialDirection_.useRandom);
        // UpdateRandomGroupHints leaves this switch alone, so it must be made active again here
        // after the loop below has once turned it off.
        Hint(*this, views, "Initial Direction", "Use Random", false);
        return;
    }
    for (const char* name : {"Value", "Min", "Max", "Use Random", "Proportional Random"})
        Hint(*this, views, "Initial Direction", name, true);
}

// The children take over the emitter's name. It is read back with GetName, so they get the name
// the emitter really holds after the base call; if the base refuses, the children keep theirs.
bool CEmitter2D::Rename(const std::string& name) {
    if (!CHierarchyObject::Rename(name))
        return false;
    const std::string newName = GetName();
    for (std::size_t k = 0; k < GetChildCount(); ++k) {
        if (const std::shared_ptr<CHierarchyObject> child = GetChild(k))
            child->Rename(newName);
    }
    return true;
}

// The base call comes first because GetData finds the record through the parent. When a record is
// there, its values replace the emitter's; otherwise the emitter keeps its own.
void CEmitter2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchyObject::SetParent(parent);
    ReadFromData();
}

// Writes just the changed field or group to the record, so an edit does not push unrelated values.
// The name and group texts must match those in RegisterMembers.
void CEmitter2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    SEmitterData* record = GetData();
    if (record == nullptr || !field)
        return;
    const std::string& name = field->GetName();
    const std::string& group = field->GetGroupPrefix();
    if (group.empty()) {
        if (name == "Texture") {
            record->texture = texture_;
        } else if (name == "Position") {
            record->position = position_;
        } else if (name == "Rotation") {
            record->rotation = rotation_;
        } else if (name == "World Space") {
            record->worldSpace = worldSpace_;
        } else if (name == "Alpha Blend Mode") {
            record->alphaBlendMode = alphaBlendMode_;
        } else if (name == "Initial Direction Type") {
            record->initialDirectionType = initialDirectionType_;
            // Shape and direction type also decide which fields are active, hence the refresh in
            // these two branches.
            UpdatePropertyStates();
        } else if (name == "Shape") {
            record->shape = shape_;
            UpdatePropertyStates();
        } else if (name == "Max Particles") {
            record->maxParticles = maxParticles_;
        } else if (name == "Particle Frequency") {
            record->particleFrequency = particleFrequency_;
        } else if (name == "Start Offset") {
            record->startOffset = startOffset_;
        } else if (name == "Duration") {
            record->duration = duration_;
        } else if (name == "Emit On Edge") {
            record->emitOnEdge = emitOnEdge_;
        } else if (name == "Explode On Start") {
            record->explodeOnStart = explodeOnStart_;
        } else if (name == "Field Size") {
            record->fieldSize = fieldSize_;
        }
    } else if (group == "Initial Speed") {
        record->initialSpeed = initialSpeed_;
        if (name == "Use Random")
            UpdateRandomGroupHints({}, group, initialSpeed_.useRandom);
    } else if (group == "Initial Direction") {
        record->initialDirection = initialDirection_;
        // The speed group needs just its own marks redone, but the direction group also depends on
        // shape and direction type, so the full update runs.
        if (name == "Use Random")
            UpdatePropertyStates();
    }
    if (const std::shared_ptr<CEffectInstance2D> instance = GetEffectInstance())
        instance->IncrementRevision();
}

// The particle parameters.

bool CParticle2D::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CParticle2D;
    SFieldAdder add{classInfo};
    add(CreateColorField("Color", "Value", VELTO_FIELD_OFFSET(C, color_.value)), kValueText);
    add(CreateColorField("Color", "Min", VELTO_FIELD_OFFSET(C, color_.min)), kMinText);
    add(CreateColorField("Color", "Max", VELTO_FIELD_OFFSET(C, color_.max)), kMaxText);
    add(CreateBoolField("Color", "Use Curve", VELTO_FIELD_OFFSET(C, color_.useCurve)), kUseCurveText);
    add(CreateBoolField("Color", "Use Random", VELTO_FIELD_OFFSET(C, color_.useRandom)), kUseRandomText);
    add(CreateBoolField("Color", "Proportional Random", VELTO_FIELD_OFFSET(C, color_.proportionalRandom)),
        kProportionalText);
    add(CreateVec2Field("Size", "Value", VELTO_FIELD_OFFSET(C, size_.value)), kValueText);
    add(CreateVec2Field("Size", "Min", VELTO_FIELD_OFFSET(C, size_.min)), kMinText);
    add(CreateVec2Field("Size", "Max", VELTO_FIELD_OFFSET(C, size_.max)), kMaxText);
    add(CreateBoolField("Size", "Use Curve", VELTO_FIELD_OFFSET(C, size_.useCurve)), kUseCurveText);
    add(CreateBoolField("Size", "Use Random", VELTO_FIELD_OFFSET(C, size_.useRandom)), kUseRandomText);
    add(CreateBoolField("Size", "Proportional Random", VELTO_FIELD_OFFSET(C, size_.proportionalRandom)),
        kProportionalText);
    add(CreateFloatField("Rotation Speed", "Value", VELTO_FIELD_OFFSET(C, rotationSpeed_.value)), kValueText);
    add(CreateFloatField("Rotation Speed", "Min", VELTO_FIELD_OFFSET(C, rotationSpeed_.min)), kMinText);
    add(CreateFloatField("Rotation Speed", "Max", VELTO_FIELD_OFFSET(C, rotationSpeed_.max)), kMaxText);
    add(CreateBoolField("Rotation Speed", "Use Curve", VELTO_FIELD_OFFSET(C, rotationSpeed_.useCurve)), kUseCurveText);
    add(CreateBoolField("Rotation Speed", "Use Random", VELTO_FIELD_OFFSET(C, rotationSpeed_.useRandom)),
        kUseRandomText);
    add(CreateBoolField("Rotation Speed", "Proportional Random", VELTO_FIELD_OFFSET(C, rotationSpeed_.proportionalRandom)),
        kProportionalText);
    add(CreateVec2Field("Gravity", "Value", VELTO_FIELD_OFFSET(C, gravity_.value)), kValueText);
    add(CreateVec2Field("Gravity", "Min", VELTO_FIELD_OFFSET(C, gravity_.min)), kMinText);
    add(CreateVec2Field("Gravity", "Max", VELTO_FIELD_OFFSET(C, gravity_.max)), kMaxText);
    add(CreateBoolField("Gravity", "Use Curve", VELTO_FIELD_OFFSET(C, gravity_.useCurve)), kUseCurveText);
    add(CreateBoolField("Gravity", "Use Random", VELTO_FIELD_OFFSET(C, gravity_.useRandom)), kUseRandomText);
    add(CreateBoolField("Gravity", "Proportional Random", VELTO_FIELD_OFFSET(C, gravity_.proportionalRandom)),
        kProportionalText);
    add(CreateVec2Field("Dump Force", "Value", VELTO_FIELD_OFFSET(C, dumpForce_.value)), kValueText);
    add(CreateVec2Field("Dump Force", "Min", VELTO_FIELD_OFFSET(C, dumpForce_.min)), kMinText);
    add(CreateVec2Field("Dump Force", "Max", VELTO_FIELD_OFFSET(C, dumpForce_.max)), kMaxText);
    add(CreateBoolField("Dump Force", "Use Curve", VELTO_FIELD_OFFSET(C, dumpForce_.useCurve)), kUseCurveText);
    add(CreateBoolField("Dump Force", "Use Random", VELTO_FIELD_OFFSET(C, dumpForce_.useRandom)), kUseRandomText);
    add(CreateBoolField("Dump Force", "Proportional Random", VELTO_FIELD_OFFSET(C, dumpForce_.proportionalRandom)),
        kProportionalText);
    // This field sits in the "Dump Force" group but is a member of its own, not part of
    // dumpForce_. OnNotification therefore tests its name apart from the group.
    add(CreateBoolField("Dump Force", "Per Axis", VELTO_FIELD_OFFSET(C, perAxis_)),
        "Define damping force separately for every axis.");
    // Life time has no "Use Curve" field and is not among kCurveGroups: it can be fixed or random,
    // but not drawn from a curve.
    add(CreateFloatField("Life Time", "Value", VELTO_FIELD_OFFSET(C, lifeTime_.value)),
        "Fixed value of the effect parameter");
    add(CreateFloatField("Life Time", "Min", VELTO_FIELD_OFFSET(C, lifeTime_.min)), kMinText);
    add(CreateFloatField("Life Time", "Max", VELTO_FIELD_OFFSET(C, lifeTime_.max)), kMaxText);
    add(CreateBoolField("Life Time", "Use Random", VELTO_FIELD_OFFSET(C, lifeTime_.useRandom)), kUseRandomText);
    add(CreateBoolField("Life Time", "Proportional Random", VELTO_FIELD_OFFSET(C, lifeTime_.proportionalRandom)),
        kProportionalText);
    return add.ok;
}

// A particle object has no record of its own: it edits the one of the emitter above it, and
// without an emitter as parent there is nothing to read or write.
SEmitterData* CParticle2D::GetData() const {
    const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(GetParent());
    return emitter ? emitter->GetData() : nullptr;
}

std::shared_ptr<CEffectInstance2D> CParticle2D::GetEffectInstance() const {
    const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(GetParent());
    return emitter ? emitter->GetEffectInstance() : nullptr;
}

// Copies whole structs, and those of the curve groups carry their curve pointers with them. The
// object's curves must therefore match the record's before this runs, or older ones replace them.
void CParticle2D::WriteToData() {
    SEmitterData* record = GetData();
    if (record == nullptr)
        return;
    record->perAxis = perAxis_;
    record->lifeTime = lifeTime_;
    record->size = size_;
    record->gravity = gravity_;
    record->rotationSpeed = rotationSpeed_;
    record->color = color_;
    record->dumpForce = dumpForce_;
}

void CParticle2D::ReadFromData() {
    const SEmitterData* record = GetData();
    if (record == nullptr)
        return;
    perAxis_ = record->perAxis;
    lifeTime_ = record->lifeTime;
    size_ = record->size;
    gravity_ = record->gravity;
    rotationSpeed_ = record->rotationSpeed;
    color_ = record->color;
    dumpForce_ = record->dumpForce;
    UpdatePropertyStates();
}

// Proportional randomizing is active when random is on and the value has several components: for
// "Size" with random on, Value is inactive and the other three active, while for "Rotation Speed"
// it stays inactive.
void CParticle2D::UpdateGroupHints(const PropertyViewSource& views, const std::string& group, bool useRandom,
                                   bool severalComponents) {
    Hint(*this, views, group, "Value", useRandom);
    Hint(*this, views, group, "Min", !useRandom);
    Hint(*this, views, group, "Max", !useRandom);
    Hint(*this, views, group, "Proportional Random", severalComponents ? !useRandom : true);
}

// The last argument is true for the vector and colour groups and false for the two plain numbers.
// "Use Curve" and "Per Axis" are not touched.
void CParticle2D::UpdatePropertyStates(const PropertyViewSource& views) {
    UpdateGroupHints(views, "Life Time", lifeTime_.useRandom, false);
    UpdateGroupHints(views, "Size", size_.useRandom, true);
    UpdateGroupHints(views, "Gravity", gravity_.useRandom, true);
    UpdateGroupHints(views, "Rotation Speed", rotationSpeed_.useRandom, false);
    UpdateGroupHints(views, "Color", color_.useRandom, true);
    UpdateGroupHints(views, "Dump Force", dumpForce_.useRandom, true);
}

void CParticle2D::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    if (const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(GetParent()))
        Rename(emitter->GetName());
}

void CParticle2D::SetParent(const std::shared_ptr<CHierarchyObject>& parent) {
    CHierarchyObject::SetParent(parent);
    // The hierarchy attaches a new object only after OnCreated: it takes the name here.
    if (const std::shared_ptr<CEmitter2D> emitter = DynamicCast<CEmitter2D>(parent))
        Rename(emitter->GetName());
    ReadFromData();
}

// The struct of the changed field's group is copied whole, curves included, and the marks are
// refreshed only when its random switch was changed. Once a record is found, the revision is
// raised whatever the field was.
void CParticle2D::OnNotification(const std::shared_ptr<CClassField>& field) {
    CHierarchyObject::OnNotification(field);
    SEmitterData* record = GetData();
    if (record == nullptr || !field)
        return;
    const std::string& name = field->GetName();
    const std::string& group = field->GetGroupPrefix();
    if (name == "Per Axis")
        record->perAxis = perAxis_;
    const bool random = name == "Use Random";
    if (group == "Life Time") {
        record->lifeTime = lifeTime_;
        if (random)
            UpdateGroupHints({}, group, lifeTime_.useRandom, false);
    } else if (group == "Size") {
        record->size = size_;
        if (random)
            UpdateGroupHints({}, group, size_.useRandom, true);
    } else if (group == "Gravity") {
        record->gravity = gravity_;
        if (random)
            UpdateGroupHints({}, group, gravity_.useRandom, true);
    } else if (group == "Rotation Speed") {
        record->rotationSpeed = rotationSpeed_;
        if (random)
            UpdateGroupHints({}, group, rotationSpeed_.useRandom, false);
    } else if (group == "Color") {
        record->color = color_;
        if (random)
            UpdateGroupHints({}, group, color_.useRandom, true);
    } else if (group == "Dump Force") {
        record->dumpForce = dumpForce_;
        if (random)
            UpdateGroupHints({}, group, dumpForce_.useRandom, true);
    }
    if (const std::shared_ptr<CEffectInstance2D> instance = GetEffectInstance())
        instance->IncrementRevision();
}

std::int32_t CParticle2D::GetCurveParamCount() const { return static_cast<std::int32_t>(kCurveGroups.size()); }

std::string CParticle2D::GetCurveParamName(std::int32_t index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= kCurveGroups.size())
        return std::string();
    return kCurveGroups[static_cast<std::size_t>(index)];
}

// Empty slots come back as null entries, so positions in the list still match the components:
// "Color" gives four entries even when just one curve is set. The list shares the curves with the
// record. It is empty without a record or for another name.
CurveList CParticle2D::GetCurves(const std::string& group) const {
    SEmitterData* record = GetData();
    CurveList curves;
    if (record == nullptr)
        return curves;
    for (const std::shared_ptr<ICurve>* slot : CurveSlots(*record, group))
        curves.push_back(*slot);
    return curves;
}

// Entries past the group's slots are ignored: for "Size", a list of three sets two. The closing
// ReadFromData matters because OnNotification and WriteToData copy whole structs: an object still
// holding the old curves would put them back over the new ones at the next edit of that group.
void CParticle2D::SetCurves(const std::string& group, const CurveList& curves) {
    SEmitterData* record = GetData();
    if (record == nullptr)
        return;
    const std::vector<std::shared_ptr<ICurve>*> slots = CurveSlots(*record, group);
    // A list shorter than the group leaves the rest of its slots empty.
    for (std::size_t k = 0; k < slots.size(); ++k)
        *slots[k] = k < curves.size() ? curves[k] : nullptr;
    // The object's own copy follows the record.
    ReadFromData();
}

// Gives a curve to each empty slot and leaves existing curves as they are, so running it again
// replaces nothing. Without a record no slots are found, and without a manager empty slots stay
// empty.
void CParticle2D::EnsureCurves() {
    const std::shared_ptr<CCurveManager> manager = GetCurveManager();
    for (std::int32_t index = 0; index < GetCurveParamCount(); ++index) {
        const std::string group = GetCurveParamName(index);
        CurveList curves = GetCurves(group);
        for (std::shared_ptr<ICurve>& curve : curves) {
            if (curve || !manager)
                continue;
            // A new curve starts with the single point (0, 1); if creation fails, the slot stays
            // null.
            curve = manager->CreateCurve("", "", 1);
            if (curve)
                curve->AddPoint(vec2{0.0f, 1.0f});
        }
        SetCurves(group, curves);
    }
}

// A class whose name contains "CEmitter" is judged as an emitter alone and gets null when it is
// not a CEmitter2D; the particle test is not tried for it. The cast goes to the concrete class
// first, as the compiler needs that type to turn the pointer into one to its ICurveParams base.
// The result points into the object and lives no longer than it.
ICurveParams* AsCurveParams(CHierarchyObject& object) {
    if (object.GetClassName().find("CEmitter") != std::string::npos) {
        if (object.IsKindOf(ClassInfoOf<CEmitter2D>().get()))
            return static_cast<CEmitter2D*>(&object);
        return nullptr;
    }
    if (object.IsKindOf(ClassInfoOf<CParticle2D>().get()))
        return static_cast<CParticle2D*>(&object);
    return nullptr;
}

} // namespace Velto
