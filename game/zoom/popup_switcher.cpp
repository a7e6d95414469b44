/*
 * Opens a pop-up from a switcher and describes how it should move. OpenZoom shows the target with
 * the switcher as its opener, runs the "OnCloseUp" actions and then fades the switcher out if
 * asked. AdjustZoomParameters fills the transition record from the registered fields. The
 * CSGPopupSwitcher variant works out a texture name on loading and gives it to the target before
 * the common opening runs.
 */
#include "game/zoom/popup_switcher.h"

#include "game/zoom/zoom_content.h"
#include "game/zoom/zoom_transition.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/image_file_filter.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CPopupSwitcher, CZoomSwitcher, "CPopupSwitcher", 0);
VELTO_RTTI_CLASS(CSGPopupSwitcher, CPopupSwitcher, "CSGPopupSwitcher", 0);

namespace {

// Shared by the five fields that AdjustZoomParameters reads; the other two pass an empty string in
// its place.
constexpr const char* kZoomParams = "Zoom Params";

} // namespace

bool CPopupSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CPopupSwitcher;
    CClassTypeInfo::BeginGroup("Logic");
    bool ok = classInfo->AddField(CreateReferenceField<CWidget>(kZoomParams, "Hide Target",
                                                                VELTO_FIELD_OFFSET(C, hideTarget_))) != nullptr;
    ok = SetFieldStep(SetFieldPrecision(classInfo->AddField(CreateFloatField(kZoomParams, "Start Rotation",
                                                                             VELTO_FIELD_OFFSET(C, startRotation_))),
                                        2),
                      0.01f) != nullptr &&
         ok;
    ok = classInfo->AddField(CreateFloatField(kZoomParams, "Start Width", VELTO_FIELD_OFFSET(C, startWidth_))) &&
         ok;
    ok = classInfo->AddField(CreateFloatField(kZoomParams, "Start Height", VELTO_FIELD_OFFSET(C, startHeight_))) &&
         ok;
    ok = classInfo->AddField(CreateBoolField(kZoomParams, "Use Custom Size", VELTO_FIELD_OFFSET(C, useCustomSize_))) &&
         ok;
    ok = classInfo->AddField(CreateBoolField("", "Fade On Pick", VELTO_FIELD_OFFSET(C, fadeOnPick_))) && ok;
    ok = classInfo->AddField(CreateIntField("", "Cursor", VELTO_FIELD_OFFSET(C, cursor_))) && ok;
    CClassTypeInfo::BeginGroup("");
    return ok;
}

CPopupSwitcher::CPopupSwitcher() = default;

CPopupSwitcher::~CPopupSwitcher() = default;

void CPopupSwitcher::OpenZoom() {
    if (const std::shared_ptr<CZoomContent> target = GetTarget()) {
        // The glimmer is turned off only when there is a target to open, so a switcher without one
        // keeps drawing attention.
        if ((objectFlags_ & kNoGlimmerAfterVisit) != 0)
            SetGlimmerEnabled(false);
        target->ShowFrom(LockSelf());
        RunEventActions("OnCloseUp");
    }
    // Over the object's own "Fade Time".
    if (fadeOnPick_)
        CGameObject::FadeOut();
}

void CPopupSwitcher::AdjustZoomParameters(SZoomTransition& transition) {
    // Without a hide target both of its entries keep what the caller put in the record. The
    // position is read now, when the record is filled.
    if (const std::shared_ptr<CWidget> hideTarget = hideTarget_.Lock()) {
        transition.hasHideTarget = 1;
        transition.hideTargetPosition = hideTarget->GetPositionAbsolute();
    }
    transition.hideOpenerOnShow = 0;
    transition.scaleFromOpenerOnShow = 1;
    // Width and height are handed over only along with their flag. With the fields' defaults the
    // flag is on and the size sent is 0 by 0.
    if (useCustomSize_) {
        transition.useCustomSize = 1;
        transition.customWidth = startWidth_;
        transition.customHeight = startHeight_;
    }
    // Rotation is marked as used even when the angle is 0, the default.
    transition.useRotation = 1;
    transition.rotation = startRotation_;
    transition.showParticles = 1;
    transition.scaleFromOpenerOnHide = 1;
}

void CPopupSwitcher::OnCreated(bool createdWhileLoading) {
    CZoomSwitcher::OnCreated(createdWhileLoading);
    // Objects being loaded are skipped so that a saved choice about the glimmer is not
    // overwritten.
    if (!createdWhileLoading)
        objectFlags_ |= kNoGlimmerAfterVisit;
    if (const CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && hierarchy->IsEditorMode())
        RegisterMechanicsSound("Piece_of_Evidence_Finding");
}

// Runs the same actions as OpenZoom without showing the target or fading the switcher; without a
// target nothing happens.
void CPopupSwitcher::FireUseEvent() {
    if (GetTarget())
        RunEventActions("OnCloseUp");
}

bool CSGPopupSwitcher::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    // The calls nest from the inside out: the field is added, marked as a file name, then given
    // the image filter. Success is judged by the result of the description step that follows.
    const std::shared_ptr<CClassField> field = SetFieldSecondText(
        ApplyFieldFlags(classInfo->AddField(CreateStringField("", "Popup Texture Name",
                                                              VELTO_FIELD_OFFSET(CSGPopupSwitcher, popupTextureName_))),
                        kFieldFlagFileName),
        kImageFileFilter);
    return SetFieldDescription(field, "Name of the image file to be used as a texture for this popUp.") != nullptr;
}

void CSGPopupSwitcher::OnLoaded() {
    CPopupSwitcher::OnLoaded();
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // In the game a name that is already set is kept. In the editor it is worked out anew on each
    // load, so it follows a changed switcher texture and replaces a name set by hand.
    if (popupTextureName_.empty() || (hierarchy != nullptr && hierarchy->IsEditorMode())) {
        popupTextureName_ = WithoutThumbSuffix(GetTextureName());
        LoadTexture();
    }
}

void CSGPopupSwitcher::OpenZoom() {
    // The texture goes in before the base call, because that call shows the target.
    if (const std::shared_ptr<CZoomContent> target = GetTarget())
        target->SetTexture(popupTextureName_);
    CPopupSwitcher::OpenZoom();
}

std::string WithoutThumbSuffix(const std::string& textureName) {
    // Searching from the end removes only the last match: "a_thumb_b_thumb" becomes "a_thumb_b".
    const std::size_t at = textureName.rfind("_thumb");
    if (at == std::string::npos)
        return textureName;
    // 6 is the length of "_thumb", and what follows it is kept: in "note_thumb.png" the match is
    // at 4, so "note" and ".png" join to "note.png". With the suffix at the very end the second
    // part is empty.
    return textureName.substr(0, at) + textureName.substr(at + 6);
}

} // namespace Velto
