/*
 * Registers three small scene classes with the reflection system and turns a key release or a
 * newsletter state change into the actions attached to the object. The newsletter object
 * subscribes through OnCreated or OnLoaded, keeps the handle the service returns and hands it back
 * in Destroy. An event runs under the same name its action group was registered with, so the two
 * strings must stay equal.
 */
#include "featurepack/widgets/small_objects.h"

#include "featurepack/scripting/feature_pack_action.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPK4KeyTrigger, CWidget, "CFPK4KeyTrigger", 0);
VELTO_RTTI_CLASS(CFPNewsletter, CHierarchyObject, "CFPNewsletter", 0);
VELTO_RTTI_CLASS(CExampleObject, CHierarchyObject, "CExampleObject", 0);

bool CFPK4KeyTrigger::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    bool ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Character",
                                                                 VELTO_FIELD_OFFSET(CFPK4KeyTrigger, character))),
                              kFieldFlag40) != nullptr;
    // The group is added before ok is tested, so a failed field still leaves the event registered
    // while the result reports failure.
    return AddActionGroupField(classInfo, "Events", "OnKeyPressed") != nullptr && ok;
}

bool CFPK4KeyTrigger::KeyUp(std::int32_t key) {
    // A release the base class handles stops here and is never compared with character.
    if (CWidget::KeyUp(key))
        return true;
    if (key != character)
        return false;
    RunEventActions("OnKeyPressed");
    return true;
}

bool CFPNewsletter::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    bool ok = classInfo->AddTrigger(CreateVoidTriggerDef(kHideName)) != nullptr;
    return AddActionGroupField(classInfo, "Events", kHideName) != nullptr && ok;
}

void CFPNewsletter::RegisterListener() {
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    if (!newsletter)
        return;
    // The service may call back after the object is gone: the callback then does nothing.
    std::weak_ptr<CHierarchyObject> weak = GetSelf();
    // Capturing a strong pointer instead would keep the object alive for as long as the service
    // held the callback.
    listenerHandle_ = newsletter->AddStateListener([weak] {
        if (const auto self = DynamicCast<CFPNewsletter>(weak.lock()))
            self->OnNewsletterStateChanged();
    });
}

void CFPNewsletter::OnCreated(bool createdWhileLoading) {
    CHierarchyObject::OnCreated(createdWhileLoading);
    // During a load OnLoaded registers instead; registering twice would overwrite listenerHandle_,
    // and Destroy could then remove only the second listener.
    if (!createdWhileLoading)
        RegisterListener();
}

void CFPNewsletter::OnLoaded() {
    CHierarchyObject::OnLoaded();
    RegisterListener();
}

void CFPNewsletter::Destroy() {
    CHierarchyObject::Destroy();
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    if (!newsletter)
        return;
    if (listenerHandle_ != 0)
        newsletter->RemoveStateListener(listenerHandle_);
    // Clearing the handle makes a repeated Destroy skip the removal.
    listenerHandle_ = 0;
}

void CFPNewsletter::OnNewsletterStateChanged() {
    const auto newsletter = GetFeaturePackService(&IFeaturePack::GetNewsletterService);
    if (!newsletter || !newsletter->IsSent())
        return;
    FireTrigger(kHideName);
    RunEventActions(kHideName);
}

bool CExampleObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    CClassTypeInfo::BeginGroup("");
    return classInfo->AddField(CreateIntField("", "Example field", VELTO_FIELD_OFFSET(CExampleObject, exampleField))) !=
           nullptr;
}

} // namespace Velto
