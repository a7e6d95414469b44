/*
 * Writes game files out for the player in two ways. The soundtrack action, and the wallpaper
 * action when it has no logos, pass a source path and a folder choice to CopyOut, which has the
 * file system extract the file. A wallpaper with at least one logo goes through SaveWallpaper
 * instead, with a size from GetResolutionSize and a callback that opens pictures through the same
 * file system. Both ways answer false and log a warning when the write fails, and answer false
 * without a warning when there is no file system.
 */
#include "scripting/copy_out_actions.h"

#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/path_utils.h"
#include "core/string_utils.h"
#include "io/file_system.h"
#include "io/stream_reader.h"
#include "io/wallpaper_export.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CSaveSoundtrackAction, CActionLogic, "CSaveSoundtrackAction", 0);
VELTO_RTTI_CLASS(CSaveWallpaperAction, CActionLogic, "CSaveWallpaperAction", 0);

namespace {

constexpr const char* kImageFilter = "PNG (*.png);; JPG (*.jpg *.jpeg);; DDS (*.dds);; KYVE image (*.kyveimage);;All "
                                     "image formats (*.dds *.jpg *.jpeg *.png)";

// Gives an empty pointer also when there is no engine core, so callers have one test for both
// cases.
std::shared_ptr<IFileSystem> FileSystem() {
    IKyve* core = GetEngineCore();
    return core != nullptr ? core->GetFileSystem() : nullptr;
}

// Copies a game file (packages included) into the desktop or documents folder.
bool CopyOut(const std::string& source, const std::string& targetName, bool toDesktop) {
    const std::shared_ptr<IFileSystem> files = FileSystem();
    if (!files)
        return false;
    // An empty targetName is passed on as it is. The warning below then prints the source in its
    // place, since that is the name the copy would have had.
    const bool copied =
        toDesktop ? files->ExtractToDesktop(source, targetName) : files->ExtractToDocuments(source, targetName);
    if (!copied)
        VELTO_LOG(LogWarning, "Could not save %s as %s into the %s folder", Quoted(source).c_str(),
                  Quoted(targetName.empty() ? source : targetName).c_str(), toDesktop ? "desktop" : "documents");
    return copied;
}

std::shared_ptr<CClassField> AddImageFileField(const std::shared_ptr<CClassTypeInfo>& classInfo,
                                               const std::string& name, std::uint16_t offset) {
    return SetFieldSecondText(ApplyFieldFlags(classInfo->AddField(CreateStringField("", name, offset)),
                                              kFieldFlagFileName),
                              kImageFilter);
}

} // namespace

bool CSaveSoundtrackAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSaveSoundtrackAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddImageFileField(classInfo, "Soundtrack file", VELTO_FIELD_OFFSET(C, soundtrack)) != nullptr;
    // The call stands before ok in the expression, so this field is registered even when an
    // earlier one failed. With ok first, the && would skip it.
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Save to desktop", VELTO_FIELD_OFFSET(C, toDesktop))),
             "By default soundtrack is being saved to MyDocuments folder.") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateStringField("", "Custom file name", VELTO_FIELD_OFFSET(C, customName))),
             "Optional custom name for saved file (without extension).") != nullptr &&
         ok;
    return ok;
}

// With the custom name "Main theme" and the source "music/intro.ogg" the result is "Main
// theme.ogg". An empty result tells CopyOut that no custom name was given.
std::string CSaveSoundtrackAction::TargetName() const {
    // A last dot inside a folder name gives no extension, and the name ends in the dot.
    return customName.empty() ? std::string() : customName + "." + GetExtension(soundtrack);
}

bool CSaveSoundtrackAction::Execute() { return CopyOut(soundtrack, TargetName(), toDesktop); }

bool CSaveWallpaperAction::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CSaveWallpaperAction;
    CClassTypeInfo::BeginGroup("");
    bool ok = AddImageFileField(classInfo, "Wallpaper file", VELTO_FIELD_OFFSET(C, wallpaper)) != nullptr;
    // The group is chosen by a static call and not through classInfo, so the order of calls
    // matters: the four corners belong to this group, and the empty name after them ends it before
    // "Resolution".
    CClassTypeInfo::BeginGroup("Logo file");
    ok = AddImageFileField(classInfo, "Top Left", VELTO_FIELD_OFFSET(C, topLeft)) != nullptr && ok;
    ok = AddImageFileField(classInfo, "Top Right", VELTO_FIELD_OFFSET(C, topRight)) != nullptr && ok;
    ok = AddImageFileField(classInfo, "Bottom Left", VELTO_FIELD_OFFSET(C, bottomLeft)) != nullptr && ok;
    ok = AddImageFileField(classInfo, "Bottom Right", VELTO_FIELD_OFFSET(C, bottomRight)) != nullptr && ok;
    CClassTypeInfo::BeginGroup("");
    ok = ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Resolution", VELTO_FIELD_OFFSET(C, resolution))),
                         kFieldFlag40) != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Save to desktop", VELTO_FIELD_OFFSET(C, toDesktop))),
             "By default wallpaper is being saved to MyDocuments folder.") != nullptr &&
         ok;
    return ok;
}

// Both outputs are written for any code, so the caller needs no check. The member's initial value
// 0 takes the default branch, 1920 x 1080, while 2 gives 1366 x 768.
void CSaveWallpaperAction::GetResolutionSize(std::int32_t code, std::int32_t& outWidth, std::int32_t& outHeight) {
    switch (code) {
    case 1: outWidth = 1400, outHeight = 1050; break;
    case 2: outWidth = 1366, outHeight = 768; break;
    case 3: outWidth = 1024, outHeight = 768; break;
    case 4: outWidth = 1024, outHeight = 600; break;
    default: outWidth = 1920, outHeight = 1080; break;
    }
}

bool CSaveWallpaperAction::Execute() {
    // One filled corner is enough to leave this branch. "Resolution" plays no part here, because
    // the file is copied and not composed.
    if (topLeft.empty() && topRight.empty() && bottomLeft.empty() && bottomRight.empty())
        return CopyOut(wallpaper, std::string(), toDesktop);
    const std::shared_ptr<IFileSystem> files = FileSystem();
    if (!files)
        return false;
    std::int32_t width = 0;
    std::int32_t height = 0;
    GetResolutionSize(resolution, width, height);
    // Game files by name, and paths below the program folder as the file system opens them.
    const ImageFileOpener open = [files](const std::string& path) { return files->OpenForRead(path, false); };
    // The overlays are filled by position and all four are strings, so swapping two of them would
    // still compile and put the logos in the wrong corners. The opener holds its own shared
    // pointer to the file system.
    const bool saved = SaveWallpaper(wallpaper, WallpaperOverlays{topLeft, topRight, bottomLeft, bottomRight},
                                     toDesktop, width, height, open);
    if (!saved)
        VELTO_LOG(LogWarning, "Could not save the wallpaper %s into the %s folder", Quoted(wallpaper).c_str(),
                  toDesktop ? "desktop" : "documents");
    return saved;
}

} // namespace Velto
