#include "widgets/widget_hitmap_component.h"

#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "io/file_system.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/field_property.h"
#include "reflection/typed_field.h"
#include "scene/hitmap_image.h"
#include "widgets/widget.h"

namespace Velto {

VELTO_RTTI_CLASS(CWidgetHitmapComponent, CWidgetComponent, "CWidgetHitmapComponent", 0);

namespace {

// A valueless entry the editor shows as a button; using it notifies the object.
constexpr std::uint32_t kFieldFlagEditorCommand = 0x80000;
constexpr const char* kGenerateCommand = "Generate hitmap";

// A file name of any folder depth (no characters Windows forbids in names) ending in the
// extension; searched anywhere in the upper-cased name.
constexpr const char* kPngNamePattern = "[^\\\\/:*?\"<>|]+[.]PNG";
constexpr const char* kDdsNamePattern = "[^\\\\/:*?\"<>|]+[.]DDS";

std::string ReadStringProperty(const CRttiClass& object, const char* name) {
    std::string value;
    if (const std::shared_ptr<IProperty> property = object.FindProperty(name, ""))
        property->GetString(value);
    return value;
}

std::size_t LastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

// Up to and without the last separator; empty without one.
std::string FolderOf(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? std::string() : path.substr(0, separator);
}

std::string FileNameOf(const std::string& path) {
    const std::size_t separator = LastSeparator(path);
    return separator == std::string::npos ? path : path.substr(separator + 1);
}

// The file map knows files by their bare names: a name with a folder part is looked up by
// its file name when the whole name is unknown.
std::string FindRealPath(IFileSystem& files, const std::string& name) {
    std::string path = files.GetFullPath(name);
    if (path.empty() && LastSeparator(name) != std::string::npos)
        path = files.GetFullPath(FileNameOf(name));
    return path;
}

std::shared_ptr<IStreamReader> OpenImage(IFileSystem& files, const std::string& name) {
    if (std::shared_ptr<IStreamReader> stream = files.OpenForRead(name))
        return stream;
    if (LastSeparator(name) == std::string::npos)
        return nullptr;
    return files.OpenForRead(FileNameOf(name));
}

} // namespace

bool CWidgetHitmapComponent::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CWidgetHitmapComponent;
    const auto add = [&](std::shared_ptr<CClassField> field, const char* description) {
        return SetFieldDescription(classInfo->AddField(std::move(field)), description);
    };
    ApplyFieldFlags(add(CreateValuelessField("", kGenerateCommand),
                        "When this button is clicked hitmap will be generated."),
                    kFieldFlagEditorCommand);
    ApplyFieldFlags(add(CreateIntField("", "Generation mode", VELTO_FIELD_OFFSET(C, generationMode_)),
                        "Select the desired hitmap generation mode from the drop-down list."),
                    kFieldFlag40);
    ApplyFieldFlags(add(CreateIntField("", "Generation quality", VELTO_FIELD_OFFSET(C, generationQuality_)),
                        "Select the desired hitmap generation quality from the drop-down list."),
                    kFieldFlag40);
    ApplyFieldFlags(add(CreateStringField("", "Hitmap generation base", VELTO_FIELD_OFFSET(C, generationBase_)),
                        "An image file name to use as a base for hitmap generation."),
                    kFieldFlagFileName);
    return true;
}

void CWidgetHitmapComponent::OnNotification(const std::shared_ptr<CClassField>& field) {
    CWidgetComponent::OnNotification(field);
    if (field && field->GetName() == kGenerateCommand)
        GenerateHitmap();
}

bool CWidgetHitmapComponent::GenerateHitmap() {
    const std::shared_ptr<CWidget> widget = GetWidget();
    IKyve* core = GetEngineCore();
    if (!widget || core == nullptr)
        return false;
    const std::shared_ptr<IFileSystem> files = core->GetFileSystem();
    if (!files)
        return false;

    std::string base = generationBase_;
    if (base.empty())
        base = ReadStringProperty(*widget, "Texture Name");
    if (base.empty())
        base = ReadStringProperty(*widget, "Texture");
    // Names come from projects: nothing outside the game's own files.
    if (base.empty() || !IsSafeRelativePath(base))
        return false;

    std::string upper = base;
    ToUpperAscii(upper);
    const bool isPng = core->RegexSearch(kPngNamePattern, upper);
    if (!isPng && !core->RegexSearch(kDdsNamePattern, upper))
        return false;

    const std::shared_ptr<IStreamReader> stream = OpenImage(*files, upper);
    if (!stream)
        return false;
    const std::shared_ptr<SImageData> image = isPng ? LoadPngImage(stream) : LoadDdsImage(stream);
    if (!image)
        return false;
    const int factor = generationQuality_ == 0 ? 2 : 1;
    const std::shared_ptr<CHitmapImage> mask = CHitmapImage::CreateFromImage(*image, factor, generationMode_);
    if (!mask || !mask->IsValid())
        return false;

    std::string name = core->RegexReplace(isPng ? "[.]PNG" : "[.]DDS", upper, "_hitmap.bmp");
    ToLowerAscii(name);
    std::string lowerBase = base;
    ToLowerAscii(lowerBase);
    std::string realPath = FindRealPath(*files, name);
    if (realPath.empty())
        realPath = FindRealPath(*files, lowerBase);
    const std::string folder = FolderOf(realPath);
    // Only the file name is written, beside the texture: no folder part of the name may lead
    // elsewhere, and the file system refuses folders outside its roots.
    const std::string fileName = FileNameOf(name);
    if (folder.empty() || !IsSafePathComponent(fileName))
        return false;
    std::shared_ptr<IStreamWriter> writer = files->OpenForWrite(fileName, folder, 0);
    if (!writer)
        return false;
    mask->Save(writer);
    writer.reset();

    if (const std::shared_ptr<IProperty> property = widget->FindProperty("Hitmap file", ""))
        property->SetString(name);
    return true;
}

} // namespace Velto
