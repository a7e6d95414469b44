// The resource reports' readers over arbitrary bytes: the text spreadsheet searched for the
// keys a collection gathered (some of them cut from the input itself), and the used-texture
// dump read back by the resource information manager through a real file system over a
// folder of its own.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "dump_world.h"
#include "io/xml_node_ex.h"
#include "tools/resourceinfo/resource_information_manager.h"

namespace {

void SearchSheet(const std::string& sheet) {
    std::vector<std::string> keys = {"GAME_TITLE", "", "A_KEY", "A_KEY"};
    // Pieces of the input as keys, so that some of them are found.
    for (std::size_t at = 0; at + 1 < sheet.size() && keys.size() < 24; at += 1 + sheet.size() / 16)
        keys.push_back(sheet.substr(at, 1 + (static_cast<unsigned char>(sheet[at]) % 12)));
    const std::vector<std::string> found = Velto::FindTextKeysInSheet(sheet, keys);
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& key : found) {
        if (sheet.find(key) == std::string::npos)
            std::abort();
        rows.emplace_back(key, sheet.substr(0, 32));
    }
    if (found.size() > keys.size() || Velto::MakeUsedTextsSheet(rows).empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Velto::Fuzz::DumpWorld world("velto_used_texts_fuzz");
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    SearchSheet(bytes);

    world.Write(data, size);
    Velto::CResourceInformationManager manager;
    manager.LoadUsedTextures("none.kyveres");
    for (const std::string& name : manager.GetUsedResources())
        if (manager.GetResourceState(name) != 0 || manager.GetResourceUse(name) != 0)
            std::abort();
    return 0;
}
