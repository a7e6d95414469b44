/*
 * Script actions that control particle effects, wavers, faders, physics bodies and cloth. An
 * Execute resolves its reference, answers false when that gives no usable target, and otherwise
 * passes its stored properties on. ResolveEffectTarget serves the targets reached through an
 * interface, while the fader is locked directly through its typed reference. The RegisterMembers
 * methods thread one ok value through AddEffectField, so a single failed field turns the whole
 * answer false. The impulse action draws its random strength and direction from the engine's
 * generator.
 */
#include "scripting/effect_actions.h"

#include "core/random.h"
#include "hierarchy/matrix4.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scene/object_2d_ref.h"
#include "scripting/targets/effects.h"

namespace Velto {

VELTO_RTTI_CLASS(CPlayFXAction, CActionLogic, "CPlayFXAction", 0);
VELTO_RTTI_CLASS(CStopFXAction, CActionLogic, "CStopFXAction", 0);
VELTO_RTTI_CLASS(CCollapseFXAction, CActionLogic, "CCollapseFXAction", 0);
VELTO_RTTI_CLASS(CTriggerWaverAction, CActionLogic, "CTriggerWaverAction", 0);
VELTO_RTTI_CLASS(CTriggerFaderAction, CActionLogic, "CTriggerFaderAction", 0);
VELTO_RTTI_CLASS(CForceImpulseAction, CActionLogic, "CForceImpulseAction", 0);
VELTO_RTTI_CLASS(CChangeClothParams, CActionLogic, "CChangeClothParams", 0);

namespace {

// Adds the field; false when it was not added or ok was false already.
bool AddEffectField(const std::shared_ptr<CClassTypeInfo>& classInfo, bool ok, std::shared_ptr<CClassField> field,
         const char* description = nullptr) {
    // A null field skips the description but still goes to AddField, so its failure is reported
    // from one place.
    if (field && description != nullptr)
        field = SetFieldDescription(field, description);
    // AddField stands to the left of ok and so runs even after an earlier failure. Swapping the
    // two would leave out every field after the first failed one.
    return classInfo->AddField(field) != nullptr && ok;
}

// Shared by the three particle actions. The reference is typed only as CHierarchyObject, so the
// check for a particle effect happens in Execute and not when the property is set.
std::shared_ptr<CClassField> ParticleField(const char* name, std::uint16_t offset) {
    return CreateReferenceField<CHierarchyObject>("", name, offset);
}

// The interface of what the reference names, when it is of the class.
template <class Interface>
Interface* ResolveEffectTarget(const reference_ptr<CHierarchyObject>& reference, const CNamedClass& namedClass,
                   std::shared_ptr<CHierarchyObject>& outKeepAlive) {
    // The owning pointer is handed to the caller because the interface pointer returned below owns
    // nothing. It has to stay in scope for as long as the interface is used.
    outKeepAlive = ResolveNamedClass(reference, namedClass);
    return AsScriptTarget<Interface>(outKeepAlive, namedClass);
}

// 0 to 9999 from the engine's generator, as the impulse draws its numbers.
int DrawTenThousandth() { return EngineRand() % 10000; }

} // namespace

// Particle effects.

bool CPlayFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return AddEffectField(classInfo, true, ParticleField(kParticleName, VELTO_FIELD_OFFSET(CPlayFXAction, particle)),
               "Target ParticleEffect to be played by this action.");
}

bool CPlayFXAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IParticleEffectTarget* effect = ResolveEffectTarget<IParticleEffectTarget>(particle, kParticleEffect2DClass, keepAlive);
    if (effect == nullptr)
        return false;
    // One call both resumes and plays, so the action does not need to know which state the effect
    // is in.
    effect->ResumeAndPlay();
    return true;
}

bool CStopFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CStopFXAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddEffectField(classInfo, true, ParticleField(kParticleName, VELTO_FIELD_OFFSET(C, particle)),
                  "Select a ParticleEffect to be stopped by this action.");
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kStopOnlyEmittersName, VELTO_FIELD_OFFSET(C, stopOnlyEmitters)),
             "When selected, only particle emitters will be stopped. Already generated particles will remain in "
             "the game until they expire.");
    return ok;
}

bool CStopFXAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IParticleEffectTarget* effect = ResolveEffectTarget<IParticleEffectTarget>(particle, kParticleEffect2DClass, keepAlive);
    if (effect == nullptr)
        return false;
    // The two calls are alternatives: stopping only the emitters leaves the particles already in
    // the air to run out, so the effect can stay visible after this action has answered true.
    if (stopOnlyEmitters)
        effect->StopEmitters();
    else
        effect->Stop();
    return true;
}

bool CCollapseFXAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CCollapseFXAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddEffectField(classInfo, true, ParticleField("Particle", VELTO_FIELD_OFFSET(C, particle)),
                  "Target ParticleEffect to collapse by this action.");
    ok = AddEffectField(classInfo, ok, CreateObject2DRefField("", "Reference Point Object", VELTO_FIELD_OFFSET(C, referencePoint)),
             "Collapse effect center point (pivot position will be used)");
    ok = AddEffectField(classInfo, ok, CreateFloatField("", "Collapse Effect Duration", VELTO_FIELD_OFFSET(C, duration)),
             "Duration of effect (seconds)");
    ok = AddEffectField(classInfo, ok, CreateFloatField("", "Particle Lifetime To Set", VELTO_FIELD_OFFSET(C, particleLifetime)),
             "Lifetime of particles to set (seconds)");
    return ok;
}

bool CCollapseFXAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IParticleEffectTarget* effect = ResolveEffectTarget<IParticleEffectTarget>(particle, kParticleEffect2DClass, keepAlive);
    // The centre is a second, independent reference. Both are resolved before the check, so an
    // effect without a reference point is left untouched instead of collapsing to a default place.
    const std::shared_ptr<CHierarchyObject2D> centre = ResolveObject2DRef(referencePoint);
    if (effect == nullptr || !centre)
        return false;
    // The position is read at this moment and passed as a point; the effect is not given the
    // object itself.
    effect->Collapse(centre->GetPositionAbsolute(), duration, particleLifetime);
    return true;
}

// Wavers and faders.

bool CTriggerWaverAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTriggerWaverAction;
    CClassTypeInfo::BeginGroup("");
    // These fields pass no description, so AddEffectField adds them as they are.
    bool ok = AddEffectField(classInfo, true, CreateReferenceField<CHierarchyObject>("", kWaverName, VELTO_FIELD_OFFSET(C, waver)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kActivateName, VELTO_FIELD_OFFSET(C, activate)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kChangeAmplitudeName, VELTO_FIELD_OFFSET(C, changeAmplitude)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kChangeFrequencyName, VELTO_FIELD_OFFSET(C, changeFrequency)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kClearWaverChangesName, VELTO_FIELD_OFFSET(C, clearChanges)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kAmplitudeName, VELTO_FIELD_OFFSET(C, amplitude)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kFrequencyName, VELTO_FIELD_OFFSET(C, frequency)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kChangeTimeName, VELTO_FIELD_OFFSET(C, changeTime)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kChangeDelayName, VELTO_FIELD_OFFSET(C, changeDelay)));
    return ok;
}

bool CTriggerWaverAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IWaverTarget* target = ResolveEffectTarget<IWaverTarget>(waver, kWaverBaseClass, keepAlive);
    if (target == nullptr)
        return false;
    // Set on every run, whatever the other switches say, so an action meant only to change the
    // amplitude also turns the waver on or off according to activate.
    target->SetActive(activate);
    // Gathers the chosen values into a single change. The mask tells which of them count, so an
    // amplitude or frequency that was not selected is neither copied nor marked.
    SWaverChange change;
    change.time = changeTime;
    if (changeAmplitude) {
        change.mask |= SWaverChange::kAmplitude;
        change.amplitude = amplitude;
    }
    if (changeFrequency) {
        change.mask |= SWaverChange::kFrequency;
        change.frequency = frequency;
    }
    // Clearing comes before adding; the other way round, the change made by this run would be
    // cleared together with the older ones.
    if (clearChanges)
        target->ClearChanges();
    // With neither value selected nothing is added, and changeTime and changeDelay have no effect.
    // The action can then still switch the waver or clear its changes.
    if (change.mask != 0)
        target->AddChange(change, changeDelay);
    return true;
}

bool CTriggerFaderAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CTriggerFaderAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddEffectField(classInfo, true, CreateBoolField("", kActivateName, VELTO_FIELD_OFFSET(C, activate)));
    ok = AddEffectField(classInfo, ok, CreateReferenceField<CFader>("", kFaderName, VELTO_FIELD_OFFSET(C, fader)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kSetDampingName, VELTO_FIELD_OFFSET(C, setDamping)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kDampingTimeName, VELTO_FIELD_OFFSET(C, dampingTime)));
    ok = AddEffectField(classInfo, ok, CreateBoolField("", kSetFadeName, VELTO_FIELD_OFFSET(C, setFade)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kMinimumFadeName, VELTO_FIELD_OFFSET(C, minimumFade)));
    ok = AddEffectField(classInfo, ok, CreateFloatField("", kMaximumFadeName, VELTO_FIELD_OFFSET(C, maximumFade)));
    return ok;
}

bool CTriggerFaderAction::Execute() {
    // The reference is typed as CFader, so locking it is enough and no named class or interface is
    // involved. The shared_ptr holds the fader during the calls below.
    const std::shared_ptr<CFader> target = fader.Lock();
    if (!target)
        return false;
    target->SetActive(activate);
    // One switch covers both bounds: they are set together or both left alone. Damping has its own
    // switch, so an action can change either without touching the other.
    if (setFade) {
        target->SetMinFade(minimumFade);
        target->SetMaxFade(maximumFade);
    }
    if (setDamping)
        target->SetDampingTime(dampingTime);
    return true;
}

// Physics and cloth.

bool CForceImpulseAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CForceImpulseAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddEffectField(classInfo, true, CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target)),
                  "The force will be applied to target PhysicsObject.");
    ok = AddEffectField(classInfo, ok, CreateBoolField("", "Randomize value", VELTO_FIELD_OFFSET(C, randomizeValue)),
             "Toggles randomization of the impulse force vector value.");
    ok = AddEffectField(classInfo, ok, CreateFloatField("", "Min value", VELTO_FIELD_OFFSET(C, minValue)),
             "Lower bound of the random force value.");
    ok = AddEffectField(classInfo, ok, CreateFloatField("", "Max value", VELTO_FIELD_OFFSET(C, maxValue)),
             "Upper bound of the random force value.");
    ok = AddEffectField(classInfo, ok, CreateFloatField("", "Value", VELTO_FIELD_OFFSET(C, value)),
             "Fixed value of the generated impulse.");
    ok = AddEffectField(classInfo, ok, CreateBoolField("", "Randomize direction", VELTO_FIELD_OFFSET(C, randomizeDirection)),
             "Toggles randomization of the impulse force vector direction.");
    ok = AddEffectField(classInfo, ok, CreateVec2Field("", "Direction", VELTO_FIELD_OFFSET(C, direction)),
             "Direction vector of the generated impulse.");
    return ok;
}

bool CForceImpulseAction::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    // From here on the body is known to exist, so no random number is drawn for a target that
    // cannot be pushed.
    IPhysicsObjectTarget* body = ResolveEffectTarget<IPhysicsObjectTarget>(target, kPhysicsObject2DClass, keepAlive);
    if (body == nullptr)
        return false;
    // With both randomised the strength draws first.
    float strength = value;
    // The fixed value is ignored once this is on. With minValue 2 and maxValue 6 a draw of 2500
    // gives 2 + 4 * 2500 / 10000 = 3. The draw ends at 9999, so the largest result is about 5.9996
    // and maxValue itself is not reached.
    if (randomizeValue)
        strength = static_cast<float>(minValue + (maxValue - minValue) * DrawTenThousandth() / 10000.0);
    vec2 heading = direction;
    // A number is drawn only when its switch is on. The draws come from the engine's shared
    // generator, so changing a switch or the order also changes the numbers that later callers
    // get.
    if (randomizeDirection) {
        // A draw of 2500 gives a quarter of 6.2831855, about 1.5708. The stored direction is not
        // used in this case.
        const auto angle = static_cast<float>(DrawTenThousandth() / 10000.0 * 6.2831855);
        // The unit vector along x is turned about the z axis and its x and y are kept, so the
        // random heading already has length one, apart from rounding.
        const vec3 turned = TransformVector(vec3{1.0f, 0.0f, 0.0f}, Matrix4::MakeRotationZ(angle));
        heading = {turned.x, turned.y};
    }
    // A zero vector stays zero.
    heading.SetNormalized(heading);
    // After normalising, the length of the direction no longer matters and strength alone sets the
    // size. Direction (3, 4) becomes (0.6, 0.8), and strength 10 makes it (6, 8). A negative
    // strength pushes the opposite way, and a zero direction applies a zero impulse and still
    // answers true.
    body->ApplyImpulse(vec2{heading.x * strength, heading.y * strength});
    return true;
}

bool CChangeClothParams::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CChangeClothParams;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddEffectField(classInfo, true, CreateReferenceField<CHierarchyObject>("", "Target", VELTO_FIELD_OFFSET(C, target)));
    ok = AddEffectField(classInfo, ok,
             CreateStringField("", kPointsDescriptionRelativeName, VELTO_FIELD_OFFSET(C, pointsDescription)));
    return ok;
}

bool CChangeClothParams::Execute() {
    std::shared_ptr<CHierarchyObject> keepAlive;
    IClothTarget* cloth = ResolveEffectTarget<IClothTarget>(target, kCloth2DClass, keepAlive);
    if (cloth == nullptr)
        return false;
    // The text is handed over as stored, without being parsed or checked here. The true below
    // therefore means that a cloth was found, not that the description was accepted.
    cloth->SetPointsDescriptionRelative(pointsDescription);
    return true;
}

} // namespace Velto
