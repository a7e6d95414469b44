/*
 * Carries a modal dialog from showing to closing and back to its former place. Show records the
 * place, may move the dialog into another hierarchy, converts its position and scale, and then
 * opens it on the stack of the hierarchy that owns it by then. Closing has two stages: Hide with
 * arguments asks that hierarchy to close the dialog, and Hide without arguments finishes the job
 * and undoes the move. The saved place and its two flags link the stages, so a dialog shown away
 * from home cannot be shown again until the second stage has run.
 */
#include "game/dialogs/dialog.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "game/project/project.h"
#include "hierarchy/gfx_hooks.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_object_collection.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"

#include <vector>

namespace Velto {

VELTO_RTTI_CLASS(CDialog, CPanel, "CDialog", 0);

namespace {

// Filled by RegisterMembers and compared in OnNotification, to tell a change of the background
// settings from a change of any other field.
CFieldHandle screenBackgroundField;
CFieldHandle screenBackgroundColorField;

// The platforms that order the accept and cancel buttons the other way (Mac OS X, iOS).
bool ReversesButtons() {
    IKyve* core = GetEngineCore();
    // Without an engine core the index is -1, which matches neither platform, so the buttons keep
    // their order.
    const std::int32_t platform = core != nullptr ? core->GetPlatformIndex() : -1;
    return platform == 1 || platform == 2;
}

// The scene drawn on top: the first scene of the last child of the root that holds one.
std::shared_ptr<CHierarchyObject> FindTopScene(CHierarchy& hierarchy) {
    const std::shared_ptr<CHierarchyObject> root = hierarchy.HasRoot() ? hierarchy.GetRoot() : nullptr;
    if (!root)
        return nullptr;
    const std::shared_ptr<CClassTypeInfo>& sceneClass = CBaseScene2D::StaticClassInfo();
    const std::vector<CHierarchyObject*> children = root->GetChildren();
    // Goes from the last child to the first. With scenes under the first and second of three
    // children, the third yields nothing and the first scene under the second is returned.
    for (auto child = children.rbegin(); child != children.rend(); ++child) {
        const std::shared_ptr<CHierarchyObjectCollection> scenes = (*child)->CollectDescendantsOfClass(sceneClass);
        if (scenes && !scenes->GetObjects().empty())
            return scenes->GetObjects().front();
    }
    return nullptr;
}

} // namespace

bool CDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDialog;
    // Works on the field that AddField returns, not on the one passed in, so descriptions, flags
    // and handles belong to what the class info gave back.
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        field = classInfo->AddField(std::move(field));
        return description != nullptr ? SetFieldDescription(field, description) : field;
    };
    add(CreateBoolField("", "Treat as FullScreen Dialog", VELTO_FIELD_OFFSET(C, treatAsFullScreen)),
        "When selected, no objects behind dialog will render.");
    add(CreateBoolField("", "Permanent Dialog", VELTO_FIELD_OFFSET(C, permanent)),
        "When selected, dialog will not hide when entering background.");
    add(CreateBoolField("", "Allow Reversed Buttons", VELTO_FIELD_OFFSET(C, allowReversedButtons)),
        "When selected, dialog Ok/Cancel buttons change positions automaticly");
    screenBackgroundField.Assign(add(CreateBoolField("", "Screen Background", VELTO_FIELD_OFFSET(C, screenBackgroundOn)),
                                     "When selected, the background will be stretched to fill the screen."));
    screenBackgroundColorField.Assign(
        add(CreateColorField("", "Screen Background Color", VELTO_FIELD_OFFSET(C, screenBackgroundColor)),
            "Select the color value from the pallete or edit the primaries directly."));
    add(MarkSoundNameField(CreateStringField("", "Widget Over Sound", VELTO_FIELD_OFFSET(C, widgetOverSound))), nullptr);
    add(MarkSoundNameField(CreateStringField("", "Widget Click Sound", VELTO_FIELD_OFFSET(C, widgetClickSound))), nullptr);
    add(CreateReferenceField<CWidget>("", "Exit Widget", VELTO_FIELD_OFFSET(C, exitWidget)), nullptr);
    // Show sets this after swapping the buttons. A dialog loaded with it already true is never
    // swapped by Show.
    ApplyFieldFlags(add(CreateBoolField("", "Buttons Already Reversed", VELTO_FIELD_OFFSET(C, buttonsAlreadyReversed)),
                        nullptr),
                    kFieldFlagReported);
    for (const char* group : {"OnCancel", "OnAccept", "OnOpen"})
        AddActionGroupField(classInfo, "Events", group);
    // The exit widget's "OnClick" carries the click point; the plain form comes last so that
    // a call by name finds it.
    classInfo->AddFunction(MakeFunctionDef("OnExitClick", &C::OnExitClickAt));
    classInfo->AddFunction(MakeFunctionDef("OnExitClick", &C::OnExitClickScript));
    classInfo->AddFunction(MakeFunctionDef("OnWidgetOver", &C::OnWidgetOverScript));
    // Hide fires two of these by name: "OnDialogHide" when a close is requested and
    // "OnDialogHiden" when it is complete. The strings here and in the FireTrigger calls must stay
    // identical.
    for (const char* name : {"OnDialogHide", "OnDialogHiden", "OnCancel", "OnAccept"})
        classInfo->AddTrigger(CreateVoidTriggerDef(name));
    return true;
}

CDialog::CDialog() = default;
CDialog::~CDialog() = default;

// Showing.

void CDialog::Show(const std::shared_ptr<CHierarchy>& over, float fadeSeconds) {
    if (!over)
        return;
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    CHierarchy* own = GetOwningHierarchy();
    if (!self || own == nullptr)
        return;
    // Always over the scene the player sees.
    std::shared_ptr<CHierarchy> target = over;
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    // The project's current scene hierarchy replaces the one passed in when they differ; without a
    // project or a current scene the argument stands.
    if (const auto* project = dynamic_cast<const CProject*>(owner.get()))
        if (const std::shared_ptr<CHierarchy> current = project->GetCurrentScene(); current && current != over)
            target = current;
    // Must be read before the move below, because afterwards GetScene answers for the new place
    // and the conversion would have no source.
    const std::shared_ptr<CHierarchyObject> oldScene = GetScene();
    // A second Show while away would record the borrowed place as the one to return to.
    if (away_)
        return;
    // A dialog open already stays as it is: starting it over would leave it transparent on
    // the stack, modal and unseen.
    if (own->IsDialogOpen(self.get()) || target->IsDialogOpen(self.get()))
        return;
    if (own != target.get()) {
        const std::shared_ptr<CHierarchyObject> scene = FindTopScene(*target);
        // A scene that has a child of the dialog's name cannot take it: shown anyway, the
        // dialog would stay marked away, on no stack the player sees, and never open again.
        if (scene && scene->FindChild(GetName())) {
            VELTO_LOG(LogWarning, "Dialog %s is not shown: the scene %s has a child of that name",
                      Quoted(GetName()).c_str(), Quoted(scene->GetName()).c_str());
            return;
        }
        // The place and the home hierarchy are recorded before ReparentObject, which changes the
        // parent they are read from.
        RememberPlace();
        homeHierarchy_ = own->GetSelfPointer();
        away_ = true;
        if (scene)
            own->ReparentObject(self, scene, false);
    } else {
        // Nothing moves between hierarchies here, but the closing still puts position and scale
        // back, so they are saved as well.
        RememberPlace();
    }
    if (screenBackground_) {
        // The size is read again at each Show, as the resolution may have changed since the
        // background was created.
        const SIntSize screen = CProject::GetScreenResolution();
        screenBackground_->SetSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
        screenBackground_->SetVisible(true);
    }
    PlaceOnScreenOf(oldScene);
    // Starts fully transparent, so that the fade-in begins from nothing when the stack opens the
    // dialog.
    SetAlpha(0.0f);
    // The flag outlives the closing, so the swap happens once. With Cancel at x 100 and OK at x
    // 300, the first Show makes them 300 and 100; a swap at the next Show would turn them back.
    if (ReversesButtons() && allowReversedButtons && !buttonsAlreadyReversed) {
        SwapButtons();
        buttonsAlreadyReversed = true;
    }
    // Asked anew, because after a move the owner is no longer the hierarchy held in own, and the
    // dialog must go on the stack of the one it is now in.
    if (CHierarchy* now = GetOwningHierarchy())
        now->OpenDialog(self, fadeSeconds);
    SetGfxParamInSubtree(kDialogGfxParam);
    InvalidateTransformInSubtree();
}

void CDialog::RememberPlace() {
    const std::shared_ptr<CHierarchyObject> parent = GetParent();
    // Held weakly, so a dialog that is shown does not keep its former parent alive. RestorePlace
    // copes with a parent that has gone.
    savedParent_ = parent;
    savedChildIndex_ = parent ? parent->GetChildIndex(this) : 0;
    savedPosition_ = GetPosition();
    savedScale_ = GetScale();
    placeSaved_ = true;
}

// The same place and size on screen in the scene the dialog now belongs to as in the scene
// it came from; in one scene the two conversions cancel out.
void CDialog::PlaceOnScreenOf(const std::shared_ptr<CHierarchyObject>& oldScene) {
    // Goes through screen coordinates. If a unit is 2 pixels in the old scene and 1 in the new,
    // with no offset, position 50 becomes 100 on screen and 100 in the new scene, and scale 1
    // becomes 2. An old scene of another class leaves the values unconverted; a new one of another
    // class leaves the dialog as it is.
    vec2 screenPosition = GetPosition();
    vec2 screenScale = GetScale();
    if (const auto* from = dynamic_cast<const CBaseScene2D*>(oldScene.get())) {
        screenPosition = from->LocalToScreen(screenPosition);
        screenScale = from->LocalToScreenVector(screenScale);
    }
    const std::shared_ptr<CHierarchyObject> newScene = GetScene();
    if (const auto* to = dynamic_cast<const CBaseScene2D*>(newScene.get())) {
        SetPosition(to->ScreenToLocal(screenPosition));
        SetScale(to->ScreenToLocalVector(screenScale));
    }
}

void CDialog::FadeIn(float seconds) { CWidget::FadeIn(seconds); }

// Closing.

void CDialog::Hide(bool cancel, float fadeSeconds) {
    // The strong pointer keeps the dialog alive while the hierarchy closes it. If the fade ends
    // inside that call, "OnDialogHiden" comes before "OnDialogHide".
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && self)
        hierarchy->CloseOpenDialogs(self, cancel, fadeSeconds);
    FireTrigger("OnDialogHide");
}

void CDialog::FadeOut(float seconds) {
    CWidget::FadeOut(seconds);
    // Follows CWidget::FadeOut because it ends the fade just started. A time of 0 finishes here,
    // while kFadeSeconds, 0.125, runs its course.
    if (seconds <= 0.001f)
        StopFade();
}

void CDialog::Hide() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    CPanel::Hide();
    FireTrigger("OnDialogHiden");
    // The dialog has to leave the stack before RestorePlace, which may move it home; after that
    // GetOwningHierarchy would name a hierarchy whose stack it was never on.
    if (CHierarchy* hierarchy = GetOwningHierarchy(); hierarchy != nullptr && self)
        hierarchy->RemoveOpenDialog(self);
    if (screenBackground_)
        screenBackground_->SetVisible(false);
    RestorePlace();
}

void CDialog::RestorePlace() {
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    if (away_) {
        away_ = false;
        const std::shared_ptr<CHierarchy> home = homeHierarchy_.lock();
        homeHierarchy_.reset();
        CHierarchy* current = GetOwningHierarchy();
        std::shared_ptr<CHierarchyObject> parent = savedParent_.lock();
        // If the former parent is gone or now belongs to another hierarchy, the home root takes
        // the dialog instead. If the home hierarchy itself is gone, the dialog stays where it is,
        // but with away_ cleared it can be shown again.
        if (home && (!parent || parent->GetOwningHierarchy() != home.get()))
            parent = home->GetRoot();
        if (home && parent && current != nullptr && self && GetParent() != parent &&
            current->ReparentObject(self, parent, false)) {
            // Steps the dialog back to its old index among its siblings. If it arrives at index 4
            // and stood at 1, three steps run, at 4, 3 and 2. An arrival at or below the saved
            // index needs none, and kNotAChild ends the loop at once.
            for (std::size_t index = parent->GetChildIndex(this); index != kNotAChild && index > savedChildIndex_;
                 --index)
                parent->MoveChildBackward(this);
        }
    }
    savedParent_.reset();
    // Hide can be called on a dialog that was never shown; without this test it would be given the
    // initial values of the saved fields as its place.
    if (!placeSaved_)
        return;
    placeSaved_ = false;
    // Applied after the move home, since both values were measured under the former parent.
    SetScale(savedScale_);
    SetPosition(savedPosition_);
}

// The virtual operations' base behaviour.

bool CDialog::CancelsOnEscape() const { return true; }
bool CDialog::AcceptsOnEnter() const { return false; }
bool CDialog::IsPermanent() const { return permanent; }
bool CDialog::CountsAsOpenDialog() const { return false; }
void CDialog::OnCancelled() {}
void CDialog::OnAccepted() {}

void CDialog::OnExitClick() {
    PlayClickSound();
    // A virtual call, so a derived dialog can refuse the close or add to it, as
    // CCreateNewProfileDialog does.
    Hide(true, kFadeSeconds);
}

void CDialog::OnWidgetOver() {
    if (!widgetOverSound.empty())
        PlaySound(widgetOverSound);
}

void CDialog::SwapButtons() {}

std::shared_ptr<CDialog> CDialog::FindDialogByClass(const std::string& className) const {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const auto* project = dynamic_cast<const CProject*>(owner.get());
    return project != nullptr ? DynamicCast<CDialog>(project->FindDialogForContent(className)) : nullptr;
}

void CDialog::PlayClickSound() {
    if (!widgetClickSound.empty())
        PlaySound(widgetClickSound);
}

void CDialog::SwapWidgetPositions(const std::shared_ptr<CWidget>& a, const std::shared_ptr<CWidget>& b) {
    // Positions are relative to the parent, so exchanging them between different parents would put
    // both widgets in the wrong spots.
    if (!a || !b || a->GetParentObject() != b->GetParentObject())
        return;
    const vec2 first = a->GetPosition();
    a->SetPosition(b->GetPosition());
    b->SetPosition(first);
}

// Loading and the editor.

void CDialog::ConnectOkCancel(const reference_ptr<CWidget>& ok, const reference_ptr<CWidget>& cancel) {
    if (IsInspectionHierarchy())
        return;
    // Connected by name, so a dialog using this helper must register functions called "OnOKClick"
    // and "OnCancelClick".
    ConnectWidget(DynamicCast<CWidget>(ok.Lock()), "OnOKClick");
    ConnectWidget(DynamicCast<CWidget>(cancel.Lock()), "OnCancelClick");
}

void CDialog::SwapOkCancel(const reference_ptr<CWidget>& ok, const reference_ptr<CWidget>& cancel) {
    SwapWidgetPositions(DynamicCast<CWidget>(ok.Lock()), DynamicCast<CWidget>(cancel.Lock()));
}

bool CDialog::IsInspectionHierarchy() const { return IsInInspectionHierarchy(*this); }

void CDialog::ConnectWidget(const std::shared_ptr<CWidget>& widget, const char* clickFunction) {
    const std::shared_ptr<CRttiClass> self = LockSelf();
    if (!widget || !self)
        return;
    widget->ConnectTriggerOnce("OnClick", self, clickFunction, false);
    widget->ConnectTriggerOnce("OnMouseEnter", self, "OnWidgetOver", false);
}

void CDialog::OnLoaded() {
    CPanel::OnLoaded();
    // Done before the inspection test, so a dialog loaded for inspection has its background too;
    // only the connections are left out.
    UpdateScreenBackground();
    if (IsInspectionHierarchy())
        return;
    ConnectWidget(DynamicCast<CWidget>(exitWidget.Lock()), "OnExitClick");
}

void CDialog::OnNotification(const std::shared_ptr<CClassField>& field) {
    CPanel::OnNotification(field);
    // Applies an edited background switch or colour at once, without loading the dialog again.
    if (screenBackgroundField.Matches(field) || screenBackgroundColorField.Matches(field))
        UpdateScreenBackground();
}

void CDialog::UpdateScreenBackground() {
    if (!screenBackgroundOn) {
        if (screenBackground_) {
            // The graphics object is destroyed explicitly before the pointer is dropped.
            DestroyGfxObject(screenBackground_);
            screenBackground_.reset();
        }
        return;
    }
    if (!screenBackground_) {
        screenBackground_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
        // When no image of the expected kind can be made the pointer stays empty, and the next
        // update tries again.
        if (!screenBackground_)
            return;
        screenBackground_->SetImage(kWhiteTexture);
        screenBackground_->SetBlendMode(GfxBlendNormal);
        // Only the starting state: afterwards Show turns the background on and the final Hide
        // turns it off.
        screenBackground_->SetVisible(IsVisible());
        const SIntSize screen = CProject::GetScreenResolution();
        screenBackground_->SetSize(static_cast<float>(screen.width), static_cast<float>(screen.height));
        // Drawn in screen space, not in the dialog's.
        screenBackground_->SetAbsoluteMatrix(Matrix4::Identity());
    }
    // Multiplied by the dialog's absolute colour, alpha included: at a dialog alpha of 0.5, the
    // default background alpha of 200/255, about 0.78, becomes about 0.39.
    screenBackground_->SetColor(screenBackgroundColor.Multiply(GetColorAbsolute()));
}

// Drawing.

void CDialog::UpdateGfxObjects() {
    CPanel::UpdateGfxObjects();
    // The background fades with the dialog.
    if (screenBackground_)
        screenBackground_->SetColor(screenBackgroundColor.Multiply(GetColorAbsolute()));
}

void CDialog::UpdateGfxLayer(bool changed) {
    IGfxRenderer* renderer = GetGfxRendererPointer();
    if (renderer == nullptr) {
        CPanel::UpdateGfxLayer(changed);
        return;
    }
    // Taken before CPanel::UpdateGfxLayer, so the background is ordered ahead of whatever the
    // panel numbers after it and lies behind the dialog's own content. The occluder mark uses the
    // same number, which keeps the background itself out of what is skipped. During a fade nothing
    // is marked, because the scene still shows through.
    const std::int32_t order = renderer->NextId();
    // Once fully shown, whatever was drawn before the dialog is not drawn at all.
    if (treatAsFullScreen && IsVisible() && !IsFading())
        renderer->MarkFullscreenOccluder(GetGfxParam(), order);
    CPanel::UpdateGfxLayer(changed);
    if (screenBackground_)
        screenBackground_->SetOrder(static_cast<std::uint32_t>(order));
}

} // namespace Velto
