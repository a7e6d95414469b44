/*
 * Keeps the banner's place and running state in step with its scene, and shows a placeholder image
 * in the editor. Creation or loading sizes and places the widget, builds the image and connects to
 * the owner's dialog events. From then on scene entry and exit, dialogs and the script calls each
 * look up the ad service, pass the step on and raise the matching event; without a service they do
 * neither. Edits in the editor arrive through OnNotification, which matches fields by their
 * registered names.
 */
#include "featurepack/widgets/ad_widget.h"

#include "featurepack/scripting/feature_pack_action.h"
#include "game/project/project.h"
#include "hierarchy/gfx_interfaces.h"
#include "hierarchy/hierarchy.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function_def_impl.h"
#include "reflection/rtti_cast.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"
#include "scene/base_scene_2d.h"
#include "scripting/action_logic.h"

namespace Velto {

VELTO_RTTI_CLASS(CFPAdWidget, CHierarchyObject2D, "CFPAdWidget", 0);

namespace {

// Each name is registered both as an action group and as a trigger, and Raise is called with the
// same text, so a name changed here must also change in those calls.
constexpr const char* kEventNames[] = {"OnStart", "OnStop", "OnSkip", "OnPause", "OnResume"};

// Looked up afresh at every step: the library's core, its hub, the hub's ad service.
std::shared_ptr<IAdService> AdService() { return GetFeaturePackService(&IFeaturePack::GetAdService); }

} // namespace

// Each step is written with ok after the call, so one failed registration does not keep the later
// members from being registered. The field names are compared as text in OnNotification and the
// two function names are used in ConnectDialogNotifications; both places must follow a change
// here.
bool CFPAdWidget::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CFPAdWidget;
    CClassTypeInfo::BeginGroup("");
    bool ok = classInfo->AddField(CreateBoolField("", "Place at the top", VELTO_FIELD_OFFSET(C, placeAtTop))) != nullptr;
    ok = SetFieldSecondText(
             SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateStringField(
                                                     "", "Texture Name", VELTO_FIELD_OFFSET(C, textureName))),
                                                 kFieldFlagFileName),
                                 "Name of the image file to be used as a texture for this object."),
             "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All image formats (*.dds "
             "*.jpg *.jpeg *.png)") != nullptr &&
         ok;
    ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateUIntField(
                                                 "", "Alpha Blend Mode", VELTO_FIELD_OFFSET(C, alphaBlendMode))),
                                             kFieldFlag40),
                             "The texture will blend with the background using the selected method.") != nullptr &&
         ok;
    CClassTypeInfo::BeginGroup("Logic");
    for (const char* name : kEventNames)
        ok = AddActionGroupField(classInfo, "Events", name) != nullptr && ok;
    for (const char* name : kEventNames)
        ok = classInfo->AddTrigger(CreateVoidTriggerDef(name)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = classInfo->AddFunction(MakeFunctionDef("DoShowDialogNotify", &C::DoShowDialogNotify)) != nullptr && ok;
    ok = classInfo->AddFunction(MakeFunctionDef("DoHideDialogNotify", &C::DoHideDialogNotify)) != nullptr && ok;
    return ok;
}

void CFPAdWidget::Raise(const char* name) {
    FireTrigger(name);
    RunEventActions(name);
}

void CFPAdWidget::SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) {
    CHierarchyObject2D::SetHierarchy(hierarchy);
    CHierarchyObject2D::SetWidth(kDefaultWidth);
    CHierarchyObject2D::SetHeight(kDefaultHeight);
}

void CFPAdWidget::OnCreated(bool createdWhileLoading) {
    CHierarchyObject2D::OnCreated(createdWhileLoading);
    // The service's banner size wins over the default set in SetHierarchy.
    if (const auto ads = AdService()) {
        CHierarchyObject2D::SetWidth(static_cast<float>(ads->GetBannerWidth()));
        CHierarchyObject2D::SetHeight(static_cast<float>(ads->GetBannerHeight()));
    } else {
        CHierarchyObject2D::SetWidth(kDefaultWidth);
        CHierarchyObject2D::SetHeight(kDefaultHeight);
    }
    // During a load the rest is left to OnLoaded, which does the same three steps once the stored
    // fields are in. Doing them here too would connect the dialog events twice.
    if (createdWhileLoading)
        return;
    Place(PlacementKind());
    CreateImage();
    ConnectDialogNotifications();
}

void CFPAdWidget::OnLoaded() {
    // The loaded size stands.
    CHierarchyObject2D::OnLoaded();
    Place(PlacementKind());
    CreateImage();
    ConnectDialogNotifications();
}

// Without a 2D scene nothing moves and the service is not told either. The position is worked out
// from the current size, so the size must be set first.
void CFPAdWidget::Place(std::int32_t kind) {
    const auto scene = DynamicCast<CBaseScene2D>(GetScene());
    if (!scene)
        return;
    const rect visible = scene->GetVisibleRect().visible;
    // Half of the free width goes to the left: with a visible area from 0 to 1024 and a width of
    // 768, x is (1024 - 768) * 0.5 = 128. At the bottom, an area ending at 768 and a height of 75
    // give y = 693.
    const float x = visible.left + ((visible.right - visible.left) - GetWidth()) * 0.5f;
    vec2 position{0.0f, 0.0f};
    if (kind == 0 || kind == 1)
        position = vec2{x, visible.top};
    else if (kind == 2)
        position = vec2{x, visible.bottom - GetHeight()};
    // The base version is named on purpose: this class's own SetPosition refuses every move.
    CHierarchyObject2D::SetPosition(position);
    if (const auto ads = AdService())
        ads->SetPlacement(kind);
}

void CFPAdWidget::OnEnter() {
    CHierarchyObject2D::OnEnter();
    const auto ads = AdService();
    if (!ads)
        return;
    // Passed again before the start, because Place may have run when there was no scene or no
    // service to tell.
    ads->SetPlacement(PlacementKind());
    ads->Start();
    Raise("OnStart");
}

void CFPAdWidget::OnLeave() {
    CHierarchyObject2D::OnLeave();
    const auto ads = AdService();
    if (!ads)
        return;
    ads->Stop();
    Raise("OnStop");
}

// Compares the project's current scene with the widget's own hierarchy by address. An owner that
// is not a project, or a project without a current scene, gives false.
bool CFPAdWidget::IsOverCurrentScene() const {
    const auto project = DynamicCast<CProject>(GetHierarchyOwner());
    const std::shared_ptr<CHierarchy> current = project ? project->GetCurrentScene() : nullptr;
    return current && current.get() == GetOwningHierarchy();
}

void CFPAdWidget::DoShowDialogNotify() {
    const auto ads = AdService();
    // The owner's dialog events can reach widgets of scenes that are not current; without this
    // check those would stop or start the one service for a banner that is not on show.
    if (!ads || !IsOverCurrentScene())
        return;
    ads->Stop();
    // Scripts get the same event here as on leaving the scene, and closing the dialog raises the
    // same "OnStart" as entering it.
    Raise("OnStop");
}

void CFPAdWidget::DoHideDialogNotify() {
    const auto ads = AdService();
    if (!ads || !IsOverCurrentScene())
        return;
    ads->SetPlacement(PlacementKind());
    ads->Start();
    Raise("OnStart");
}

// Unlike the dialog handlers, this and the next two act whether or not the widget's scene is the
// current one.
void CFPAdWidget::Pause() {
    if (const auto ads = AdService()) {
        ads->Pause();
        Raise("OnPause");
    }
}

void CFPAdWidget::Resume() {
    if (const auto ads = AdService()) {
        ads->Resume();
        Raise("OnResume");
    }
}

void CFPAdWidget::Skip() {
    if (const auto ads = AdService()) {
        ads->Skip();
        Raise("OnSkip");
    }
}

void CFPAdWidget::CreateImage() {
    if (textureName.empty())
        return;
    // When no image can be made, image_ stays null, and a later edit of the texture name tries
    // again through OnNotification.
    image_ = std::dynamic_pointer_cast<IGfxImage2D>(CreateImage2D());
    if (!image_)
        return;
    // A new image knows nothing of the widget, so blend mode, matrix, size and visibility are all
    // copied over. Edits made while there was no image take effect here.
    image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode));
    image_->SetMatrix(GetWorldMatrix());
    image_->SetSize(GetWidth(), GetHeight());
    image_->SetImage(textureName);
    image_->SetVisible(IsVisible());
}

void CFPAdWidget::ConnectDialogNotifications() {
    const std::shared_ptr<CHierarchyObject> owner = GetHierarchyOwner();
    const std::shared_ptr<CHierarchyObject> self = GetSelf();
    // The owner calls back by function name on self, so both ends must exist before connecting.
    if (!owner || !self)
        return;
    owner->ConnectTrigger("OnShowDialog", self, "DoShowDialogNotify", false);
    owner->ConnectTrigger("OnHideDialog", self, "DoHideDialogNotify", false);
}

void CFPAdWidget::OnNotification(const std::shared_ptr<CClassField>& field) {
    // A null field gives an empty name, which matches no branch, so nothing happens.
    const std::string name = field ? field->GetName() : std::string();
    if (name == "Place at the top") {
        Place(PlacementKind());
        CHierarchyObject2D::OnNotification(field);
    } else if (name == "Width" || name == "Height") {
        // Without the service the edit is not passed on.
        const auto ads = AdService();
        if (!ads)
            return;
        // The edited value is overwritten with the banner's own size, so a width or height typed
        // in the editor does not last while a service is there.
        if (name == "Width")
            CHierarchyObject2D::SetWidth(static_cast<float>(ads->GetBannerWidth()));
        else
            CHierarchyObject2D::SetHeight(static_cast<float>(ads->GetBannerHeight()));
        CHierarchyObject2D::OnNotification(field);
    } else if (name == "Visible") {
        // The widget has nothing to do itself, but without this branch the change would not reach
        // the base class.
        CHierarchyObject2D::OnNotification(field);
    } else if (name == "Texture Name") {
        // A new name reuses the image if there is one and creates it otherwise; an emptied name
        // takes the image away.
        if (!textureName.empty()) {
            if (image_)
                image_->SetImage(textureName);
            else
                CreateImage();
        } else if (image_) {
            // Removed from the drawn objects first, since the reset alone only gives up the
            // widget's own reference.
            RemoveGfxObject(image_);
            image_.reset();
        }
        CHierarchyObject2D::OnNotification(field);
    } else if (name == "Alpha Blend Mode" && image_) {
        image_->SetBlendMode(static_cast<std::int32_t>(alphaBlendMode));
        CHierarchyObject2D::OnNotification(field);
    }
}

bool CFPAdWidget::IsVisible() const {
    const CHierarchy* hierarchy = GetOwningHierarchy();
    // All three must hold: the widget is in a hierarchy, that hierarchy is in editor mode, and the
    // base class says it is visible.
    return hierarchy && hierarchy->IsEditorMode() && CHierarchyObject2D::IsVisible();
}

} // namespace Velto
