/*
 * Turns a scene object into a one-time find that hands a piece of evidence to the board. A left
 * click, a touch or a flag checked on entering the scene all lead to PickUp, which opens the
 * close-up, gives the piece to the mosaic, runs the scripted event and then fades the object out
 * with its input off. The close-up, the piece and the hide target are optional references set as
 * registered fields, and each is tested before use. AdjustZoomParameters supplies the size,
 * rotation and hide position for the close-up's transition from those same fields.
 */
#include "game/deduction/evidence_object.h"

#include "game/deduction/evidence.h"
#include "game/deduction/mosaic.h"
#include "game/objects/game_services.h"
#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_transition.h"
#include "hierarchy/hierarchy.h"
#include "input/core_services.h"
#include "input/cursor.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "scripting/action_logic.h"
#include "scripting/edition_suffix.h"

namespace Velto {

VELTO_RTTI_CLASS(CEvidenceObject, CGameObject, "CEvidenceObject", 0);

namespace {

constexpr const char* kZoomParamsGroup = "Zoom Params";
// Shared by the field registration and both property hooks below, which find the field by
// comparing this text, so all three must keep using the same constant.
constexpr const char* kTextHintOnCollect = "Text hint on collect";
constexpr std::int32_t kEvidenceLeftButton = 0;
// Touches reach MouseClick as a button code of their own, so it has to accept this value beside
// the left button.
constexpr std::int32_t kEvidenceTouch = 3;

} // namespace

// Each registration call stands to the left of "&& ok", so it runs even after an earlier one has
// failed; the result is false if one of them returned null.
bool CEvidenceObject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CEvidenceObject;
    bool ok = SetFieldDescription(AddActionGroupField(classInfo, "Events", "OnZoom"), "") != nullptr;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddField(CreateReferenceField<CZoomContent>("", "Zoom", VELTO_FIELD_OFFSET(C, zoom_))) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CEvidence>("", "Mosaic evidence",
                                                             VELTO_FIELD_OFFSET(C, mosaicEvidence_))) != nullptr &&
         ok;
    ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                 "", kTextHintOnCollect, VELTO_FIELD_OFFSET(C, textHintOnCollect_))),
                                             kFieldFlagStringEditor14),
                             "Hint text for GPA action on this evidence object.") != nullptr &&
         ok;
    ok = classInfo->AddField(CreateReferenceField<CWidget>(kZoomParamsGroup, "Hide Target",
                                                           VELTO_FIELD_OFFSET(C, hideTarget_))) != nullptr &&
         ok;
    ok = ApplyFieldFlags(SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField(
                                                            kZoomParamsGroup, "Start Rotation",
                                                            VELTO_FIELD_OFFSET(C, startRotation_))),
                                                        2),
                                      0.01f),
                         kFieldFlagAngle) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField(kZoomParamsGroup, "Start Width", VELTO_FIELD_OFFSET(C, startWidth_))) !=
             nullptr &&
         ok;
    ok = classInfo->AddField(
             CreateFloatField(kZoomParamsGroup, "Start Height", VELTO_FIELD_OFFSET(C, startHeight_))) != nullptr &&
         ok;
    // Saved with the game: a script may ask for the pick-up in a scene the player has not seen.
    ok = ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "Pick On Enter", VELTO_FIELD_OFFSET(C, pickOnEnter_))),
                         kFieldFlagReported) != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CEvidenceObject::CEvidenceObject() = default;

CEvidenceObject::~CEvidenceObject() = default;

std::shared_ptr<CEvidence> CEvidenceObject::GetMosaicEvidence() const { return mosaicEvidence_.Lock(); }

std::shared_ptr<CZoomContent> CEvidenceObject::GetZoom() const { return zoom_.Lock(); }

std::shared_ptr<CWidget> CEvidenceObject::GetHideTarget() const { return hideTarget_.Lock(); }

bool CEvidenceObject::CollectPropertyValues(const std::string& propertyName, std::int32_t index,
                                            std::vector<std::string>& list, const std::string& characters) {
    // Only this field is answered here, with one name per call that varies with the edition index;
    // other names go to the base class.
    if (propertyName == kTextHintOnCollect) {
        list.push_back("BlackBar" + GetEditionSuffix(index));
        return true;
    }
    return CGameObject::CollectPropertyValues(propertyName, index, list, characters);
}

void CEvidenceObject::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CGameObject::CollectPropertyPairs(list);
    std::string font;
    // The service is tested before it is asked for the font. With no service or no font, the list
    // keeps just what the base class added.
    if (ICommentService* comments = GetCommentService(); comments != nullptr && comments->GetMinorCommentFont(font))
        list.emplace_back(font, kTextHintOnCollect);
}

void CEvidenceObject::OnEnter() {
    CGameObject::OnEnter();
    if (pickOnEnter_) {
        // PickUp runs scripted actions that may drop the last reference to this object, and the
        // flag is still written afterwards.
        const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
        PickUp();
        // Cleared so that the next entry does not collect the piece again.
        pickOnEnter_ = false;
    }
}

void CEvidenceObject::OnCreated(bool createdWhileLoading) {
    CGameObject::OnCreated(createdWhileLoading);
    // Registers the same sound constant that PickUp plays, and only during a resource scan.
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsResourceScan())
        RegisterMechanicsSound(kFindingSound);
}

void CEvidenceObject::AdjustZoomParameters(SZoomTransition& transition) {
    // Without a hide target, both hide fields keep the values they came in with.
    if (const std::shared_ptr<CWidget> hideTarget = GetHideTarget()) {
        transition.hasHideTarget = 1;
        transition.hideTargetPosition = hideTarget->GetPositionAbsolute();
    }
    // The close-up grows out of this object on show but does not shrink back into it on hide,
    // since PickUp has faded the object out by then.
    transition.scaleFromOpenerOnShow = 1;
    transition.useCustomSize = 1;
    transition.customWidth = startWidth_;
    transition.customHeight = startHeight_;
    transition.scaleFromOpenerOnHide = 0;
    transition.useRotation = 1;
    transition.rotation = startRotation_;
    // The transition leaves the opener visible because PickUp does its own fade.
    transition.hideOpenerOnShow = 0;
    transition.showParticles = 1;
}

void CEvidenceObject::MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) {
    CGameObject::MouseEnter(previous, position);
    if (!IsActive())
        return;
    if (const std::shared_ptr<ICursor> pointer = GetCoreCursor())
        pointer->SetCursor(kPickUpCursorLayer, kPickUpCursor);
}

void CEvidenceObject::MouseLeave(const std::shared_ptr<CHierarchyObject>& next) {
    CGameObject::MouseLeave(next);
    // Done without testing IsActive, so a cursor set while the object was active does not linger
    // if it was deactivated under the pointer.
    if (const std::shared_ptr<ICursor> pointer = GetCoreCursor())
        pointer->RemoveLayer(kPickUpCursorLayer);
}

void CEvidenceObject::MouseClick(std::int32_t button, const vec2& position) {
    // Taken before the base handler, because PickUp still needs this object after that call
    // returns.
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    CGameObject::MouseClick(button, position);
    if (button == kEvidenceLeftButton || button == kEvidenceTouch)
        PickUp();
}

void CEvidenceObject::PickUp() {
    const std::shared_ptr<CHierarchyObject> keepAlive = GetSelf();
    // Opened before the fade starts, with this object passed as the opener.
    if (const std::shared_ptr<CZoomContent> zoom = GetZoom())
        zoom->ShowFrom(LockSelf());
    // Without a piece there is no sound either, but the event, the input lock and the fade below
    // still happen.
    if (const std::shared_ptr<CEvidence> piece = GetMosaicEvidence()) {
        // Without a live board the find is still heard; nothing else happens board-side.
        if (const std::shared_ptr<CMosaic> mosaic = GetMosaic())
            mosaic->CollectEvidence(piece);
        PlayNamedSound(kFindingSound);
    }
    RunEventActions("OnZoom");
    // PickUp keeps no record of having run, so switching input off is what stops another click
    // from collecting again during the fade.
    SetInputEnabled(false);
    SetNoInput(true);
    FadeOut();
}

} // namespace Velto
