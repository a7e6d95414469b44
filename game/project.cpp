/*
 * Describes the project root object to the reflection system and keeps its small amount of
 * run-time state. RegisterMembers ties names to member offsets and methods, so a field such as the
 * resolution index gets its value through reflection and is later read by GetWindowSize.
 * ShowFirstScene starts a countdown that Update runs down in scaled time. Render hands drawing to
 * the owning hierarchy and is entered again from inside that pass, with one member flag telling
 * the two entries apart. The remaining methods set or clear single flags and references, or have
 * empty bodies.
 */
#include "game/project.h"

#include "hierarchy/hierarchy.h"

#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/function.h"
#include "reflection/function_def_impl.h"
#include "reflection/trigger.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CProject, CHierarchyRoot, "CProject", 0);

namespace {

// The editor's drop-down marker.
constexpr std::uint32_t kDropDown = kFieldFlag40;
// One constant for the group name, so the reporting fields cannot drift into separate groups
// through a misspelt literal.
constexpr const char* kReportingGroup = "Event Reporting";

// Design sizes by "Native Resolution".
constexpr SWindowSize kNativeSizes[] = {{1024, 768}, {1280, 768}, {1366, 768}};

} // namespace

CProject::CProject() = default;

// Each field pairs a name with the offset of a member, so the create call has to match the
// member's type: a bool member goes with CreateBoolField, an unsigned one with CreateUIntField.
// Renaming a member is harmless here, while changing a name string changes what the field is
// looked up by.
bool CProject::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CProject;
    classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CHierarchyObject>("", "StartUp Hierarchy", VELTO_FIELD_OFFSET(C, startupHierarchy_)),
        "Select a hierarchy to load as the first one when the game is launched."));
    classInfo->AddField(SetFieldDescription(
        CreateReferenceField<CHierarchyObject>("", "Common ZoomScene", VELTO_FIELD_OFFSET(C, commonZoomScene_)),
        "Default zoom scene to be used if a custom one is not set for a location."));
    classInfo->AddField(CreateStringField("", "SurveyUrl", VELTO_FIELD_OFFSET(C, surveyUrl_)));
    classInfo->AddField(CreateStringField("", "Game ID CE", VELTO_FIELD_OFFSET(C, gameIdCE_)));
    classInfo->AddField(CreateStringField("", "Game ID SE", VELTO_FIELD_OFFSET(C, gameIdSE_)));
    // AddField hands back the field it added, which is what lets the flags be applied in the same
    // statement.
    ApplyFieldFlags(classInfo->AddField(CreateBoolField("", "is_ce", VELTO_FIELD_OFFSET(C, isCE_))),
                    kFieldFlagReported);
    classInfo->AddField(CreateBoolField("", "Survey", VELTO_FIELD_OFFSET(C, survey_)));
    classInfo->AddField(CreateBoolField("", "Widescreen Project", VELTO_FIELD_OFFSET(C, widescreen_)));
    // The value is a position in kNativeSizes, not a width. Reordering that table would give
    // projects with an already chosen value a different design size.
    ApplyFieldFlags(
        classInfo->AddField(CreateUIntField("", "Native Resolution", VELTO_FIELD_OFFSET(C, nativeResolution_))),
        kDropDown);
    classInfo->AddField(CreateStringField("", "Game name", VELTO_FIELD_OFFSET(C, gameName_)));
    classInfo->AddField(CreateStringField("", "Company name", VELTO_FIELD_OFFSET(C, companyName_)));
    classInfo->AddField(CreateStringField("", "Version", VELTO_FIELD_OFFSET(C, version_)));
    classInfo->AddField(
        CreateBoolField("", "Override Scene Deformation", VELTO_FIELD_OFFSET(C, overrideSceneDeformation_)));
    ApplyFieldFlags(
        classInfo->AddField(CreateIntField("", "Default Credentials", VELTO_FIELD_OFFSET(C, defaultCredentials_))),
        kDropDown);
    ApplyFieldFlags(classInfo->AddField(CreateStringField("", "In Game Menu Class Name",
                                                          VELTO_FIELD_OFFSET(C, inGameMenuClassName_))),
                    kDropDown);
    classInfo->AddField(SetFieldDescription(
        CreateFloatField("", "Screen scroll speed", VELTO_FIELD_OFFSET(C, screenScrollSpeed_)),
        "Speed of scrolling the screen with item"));
    classInfo->AddField(CreateFloatField("", "Default sound volume", VELTO_FIELD_OFFSET(C, defaultSoundVolume_)));
    // The five fields of this group all carry the reported flag, as is_ce does above; a new
    // reporting field needs both the group and the flag to match them.
    ApplyFieldFlags(classInfo->AddField(CreateBoolField(kReportingGroup, "Enable Event Reporting",
                                                        VELTO_FIELD_OFFSET(C, eventReporting_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(
                        CreateUIntField(kReportingGroup, "Tracked Users", VELTO_FIELD_OFFSET(C, trackedUsers_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateUIntField(kReportingGroup, "Reporting Period Low",
                                                        VELTO_FIELD_OFFSET(C, reportingPeriodLow_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateUIntField(kReportingGroup, "Reporting Period High",
                                                        VELTO_FIELD_OFFSET(C, reportingPeriodHigh_))),
                    kFieldFlagReported);
    ApplyFieldFlags(classInfo->AddField(CreateStringField(kReportingGroup, "Reporting App ID",
                                                          VELTO_FIELD_OFFSET(C, reportingAppId_))),
                    kFieldFlagReported);

    for (const char* event : {"OnFocusLost", "OnShowInGameMenu", "OnLoadingThreadDone", "OnSavingThreadDone",
                              "OnOpenDialog", "SwitchMap", "OnShowDialog", "OnHideDialog", "UpdateWorkingThread"})
        classInfo->AddTrigger(CreateVoidTriggerDef(event));

    // The string is the name the method is reached by through reflection, so it has to stay the
    // same even if the C++ method is renamed.
    classInfo->AddFunction(MakeFunctionDef("QueryRenderToBitmap", &C::QueryRenderToBitmap));
    classInfo->AddFunction(MakeFunctionDef("NotifyOnFadeOutEnd", &C::NotifyOnFadeOutEnd));
    classInfo->AddFunction(MakeFunctionDef("OnInGameMenuDialogHide", &C::OnInGameMenuDialogHide));
    classInfo->AddFunction(MakeFunctionDef("DoSwitchMap", &C::DoSwitchMap));
    return true;
}

SWindowSize CProject::GetWindowSize() {
    // Taken from the array itself, so adding a size widens the accepted range. With three entries,
    // index 2 gives 1366x768, while 3 or more falls back to entry 1, 1280x768.
    const std::size_t count = sizeof(kNativeSizes) / sizeof(kNativeSizes[0]);
    // An index past the table keeps the default design size.
    return kNativeSizes[nativeResolution_ < count ? nativeResolution_ : 1];
}

void CProject::Start() {}

// Calling this again restarts the countdown at 2.0, whatever was left of it.
void CProject::ShowFirstScene() { renderToBitmapCountdown_ = 2.0f; }

void CProject::Update(double frameTime) {
    // The time scale stretches the countdown: at scale 0.5 a frame time of 0.1 takes off 0.05, and
    // at scale 0 it stands still. Nothing stops it at zero, so it goes on into negative values.
    const double scaled = frameTime * timeScale_;
    renderToBitmapCountdown_ -= static_cast<float>(scaled);
}

// The least until the project's own drawing lands: the host's render is the hierarchy render of
// the project's tree, which ends with the graphics renderer's frame pass. The hierarchy render
// calls this again as the root object's render, which draws the children.
void CProject::Render() {
    CHierarchy* hierarchy = GetOwningHierarchy();
    // Without an owning hierarchy there is no outer pass to start, so the root draws its children
    // directly. The nested entry also leaves here and does not touch the flag, which belongs to
    // the outer call.
    if (renderingTree_ || !hierarchy) {
        CHierarchyRoot::Render();
        return;
    }
    // Has to be set before the hierarchy renders; otherwise the nested call would start the
    // hierarchy's render again and recurse without end. Clearing it afterwards lets the next frame
    // take the outer path.
    renderingTree_ = true;
    hierarchy->Render();
    renderingTree_ = false;
}

// Without a renderer there is no kept frame to repaint with.
void CProject::RepaintWindow() {}

void CProject::ShowInGameMenu(bool) {}

void CProject::ShowBadScreenSizeDialog() {}

// No renderer answers the switch yet.
bool CProject::SwitchRendererFullscreen() { return false; }

void CProject::CommitFullscreenToggle(bool switched) {
    // The flag flips only after a switch that succeeded, so it keeps matching the window when the
    // renderer refuses.
    if (switched)
        fullscreen_ = !fullscreen_;
}

// Lets go of both ends of a map switch, whichever value the argument has.
void CProject::Shutdown(bool) {
    switchLeaving_.reset();
    switchTarget_.reset();
}

void CProject::OnGameContentChanged(const std::shared_ptr<CHierarchyObject>&,
                                    const std::shared_ptr<CHierarchyObject>&) {}

void CProject::StartAutoPlay() {
    autoPlay_ = true;
    autoPlayStopAfterStep_ = true;
}

// The bool reference is left unwritten, so a caller has to give it a value beforehand.
std::shared_ptr<CHierarchyObject> CProject::FindInputTarget(const vec2&, bool, bool&) { return nullptr; }

void CProject::QueryRenderToBitmap() {}

// Registered above under the same name, so a fade's end can reach it as an event; the call info is
// not used.
void CProject::NotifyOnFadeOutEnd(const SEventCallInfo&) { fadeOutPending_ = false; }

void CProject::OnInGameMenuDialogHide(const SEventCallInfo&) {}

void CProject::DoSwitchMap() {}

} // namespace Velto
