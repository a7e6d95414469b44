#include "widgets/hitmap_generation.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/platform_helpers.h"
#include "core/string_utils.h"
#include "io/file_system.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/stream_writer.h"
#include "scene/hitmap_image.h"


namespace Velto {
namespace {

// A file name of any folder depth (no characters Windows forbids in names) ending in the
// extension; searched anywhere in the upper-cased name.
constexpr const char* kPngNamePattern = "[^\\\\/:*?\"<>|]+[.]PNG";
constexpr const char* kDdsNamePattern = "[^\\\\/:*?\"<>|]+[.]DDS";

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
// its file name when the whole name is unknown. A loose file lies under one of the search
// folders; a package entry's path is its stored name, with no folder on disk.
std::string FindRealPath(IFileSystem& files, const std::string& name) {
    for (const std::string& tried : {name, FileNameOf(name)}) {
        std::string path = files.GetFullPath(tried);
        if (!path.empty())
            return files.GetMountFolder(tried).empty() ? std::string() : path;
    }
    return {};
}

std::shared_ptr<IStreamReader> OpenImage(IFileSystem& files, const std::string& name) {
    if (std::shared_ptr<IStreamReader> stream = files.OpenForRead(name))
        return stream;
    if (LastSeparator(name) == std::string::npos)
        return nullptr;
    return files.OpenForRead(FileNameOf(name));
}

} // namespace

std::string GenerateHitmapFile(const SHitmapGeneration& request) {
    IKyve* core = GetEngineCore();
    if (core == nullptr)
        return {};
    const std::shared_ptr<IFileSystem> files = core->GetFileSystem();
    const std::string& base = request.base;
    // Names come from projects: nothing outside the game's own files.
    if (!files || base.empty() || !IsSafeRelativePath(base))
        return {};

    std::string upper = base;
    ToUpperAscii(upper);
    const bool isPng = core->RegexSearch(kPngNamePattern, upper);
    if (!isPng && !core->RegexSearch(kDdsNamePattern, upper))
        return {};

    const std::shared_ptr<IStreamReader> stream = OpenImage(*files, upper);
    if (!stream)
        return {};
    const std::shared_ptr<SImageData> image = isPng ? LoadPngImage(stream) : LoadDdsImage(stream);
    if (!image)
        return {};
    const std::shared_ptr<CHitmapImage> mask = CHitmapImage::CreateFromImage(*image, request.factor, request.mode);
    if (!mask || !mask->IsValid())
        return {};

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
        return {};
    std::shared_ptr<IStreamWriter> writer = files->OpenForWrite(fileName, folder, 0);
    if (!writer)
        return {};
    mask->Save(writer);
    return name;
}

} // namespace Velto
