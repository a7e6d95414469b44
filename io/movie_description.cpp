#include "io/movie_description.h"

#include <iterator>
#include <memory>

#include "core/path_utils.h"
#include "core/string_utils.h"
#include "io/data_file_source.h"
#include "io/load_info.h"
#include "io/stream_reader.h"
#include "io/xml_node_ex.h"

namespace Velto {
namespace {

constexpr const char* kQualityNames[] = {"VeryLow", "Low", "Default", "High", "VeryHigh"};

bool OverrideMatches(const IXMLNode& entry, int selector, const std::string& device) {
    if (selector == kMovieSelectByDevice)
        return entry.HasAttribute("device") && EqualsNoCase(entry.GetAttribute("device"), device);
    return entry.HasAttribute("quality") && StrEqualNoCase(entry.GetAttribute("quality"), GetMovieQualityName(selector));
}

// Without a file source there are no files.
bool Has(IDataFileSource* files, const std::string& name) { return files && files->Exists(name); }

} // namespace

const char* GetMovieQualityName(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kQualityNames))) return "Unknown";
    return kQualityNames[index];
}

bool ResolveMovieSource(const std::string& path, std::string& outPath, int selector,
                        const SMovieServices& services) {
    IDataFileSource* files = services.files;
    if (services.loadInfo && services.loadInfo->IsLoaded() && GetExtension(path) == "veltomovie" &&
        !Has(files, path)) {
        outPath = RemoveExtension(path) + "." + services.loadInfo->GetVideoExtension();
        return Has(files, outPath);
    }

    if (path.find(".veltomovie") == std::string::npos && path.find(".ogv") == std::string::npos &&
        path.find(".webm") == std::string::npos)
        return false;

    const std::string descriptionPath = path.substr(0, path.rfind('.')) + ".veltomovie";
    if (!Has(files, descriptionPath)) return false;
    std::shared_ptr<IStreamReader> stream = files->OpenForRead(descriptionPath, false);
    if (!stream) return false;
    std::shared_ptr<IXMLNode> root = LoadXML(stream.get());
    stream.reset();
    if (!root || !StrEqualNoCase(root->GetName(), "movie")) return false;

    outPath = root->GetAttribute("source");
    const std::optional<std::string> device = services.deviceName ? services.deviceName() : std::nullopt;
    if (!device) return true;
    for (int i = 0; i < root->GetChildCount(); ++i) {
        std::shared_ptr<IXMLNode> entry = root->GetChild(i);
        if (!StrEqualNoCase(entry->GetName(), "override")) continue;
        if (OverrideMatches(*entry, selector, *device)) {
            outPath = entry->GetAttribute("source");
            break;
        }
    }
    return true;
}

} // namespace Velto
