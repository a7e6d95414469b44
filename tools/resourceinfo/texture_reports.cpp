/*
 * Turns the manager's texture tables into an XML list on the caller's stream and an HTML page in
 * the dumps folder. WriteUsedTextures does the first and then calls WriteTexturesDump for the
 * second, which can also run alone. Both read the tables as they stand, so these have to be filled
 * beforehand.
 */
#include "tools/resourceinfo/texture_reports.h"

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "io/file_system.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "tools/resourceinfo/texture_information_manager.h"

namespace Velto {
namespace {

// Escapes here, so callers pass raw names; a name escaped beforehand would show its character
// references on the page.
void AppendList(std::string& page, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        page += "<li>" + EscapeHtmlText(name) + "</li>";
}

} // namespace

std::string EscapeHtmlText(const std::string& text) {
    std::string escaped;
    escaped.reserve(text.size());
    // One pass over the source keeps an added ampersand from being escaped again: a&b gives
    // a&amp;b.
    for (const char character : text) {
        switch (character) {
        case '&': escaped += "&amp;"; break;
        case '<': escaped += "&lt;"; break;
        case '>': escaped += "&gt;"; break;
        case '"': escaped += "&quot;"; break;
        default: escaped += character; break;
        }
    }
    return escaped;
}

// The three lists share one type, so arguments in the wrong order compile and put names under the
// wrong heading.
std::string MakeTexturesPage(const std::vector<std::string>& missing, const std::vector<std::string>& unused,
                             const std::vector<std::string>& used) {
    std::string page = "<h3>Texture raport</h3></br><br><h4>Missing textures</h4><ul>";
    AppendList(page, missing);
    page += "</ul><h4 color=\"darkorange\">Unused textures</h4><ul>";
    AppendList(page, unused);
    page += "</ul><h4 color=\"green\">Used textures</h4><ul>";
    AppendList(page, used);
    page += "</ul>";
    return page;
}

void CTextureInformationManager::WriteUsedTextures(const std::shared_ptr<IStreamWriter>& writer) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IXMLNode> root = core ? core->CreateXMLNode() : nullptr;
    // Without a core or a stream only the XML is skipped; the page below is still written.
    if (root && writer) {
        root->SetName("used_textures");
        for (const auto& [name, descriptor] : used_) {
            const std::shared_ptr<IXMLNode> child = root->CreateChild();
            child->SetName("texture");
            // The writer escapes attribute values, so any name reads back as it was.
            child->SetAttribute("name", name);
        }
        root->WriteXML(writer.get());
    }
    WriteTexturesDump();
}

void CTextureInformationManager::WriteTexturesDump() {
    const std::shared_ptr<IFileSystem> files = FileSystem();
    std::vector<std::string> missing;
    std::vector<std::string> unused;
    std::vector<std::string> used;
    for (const auto& [name, descriptor] : missing_)
        missing.push_back(name);
    // The filter shortens the page alone and leaves unused_ as it is. Names whose file does not
    // exist are dropped too.
    for (const auto& [name, descriptor] : unused_) {
        // Textures kept in an atlas folder are not worth listing as unused.
        if (files && files->Exists(name) && files->GetFullPath(name).find("/atlas/") == std::string::npos)
            unused.push_back(name);
    }
    for (const auto& [name, descriptor] : used_)
        used.push_back(name);
    const std::shared_ptr<IStreamWriter> writer =
        files ? files->OpenForWrite("texturesDump.html", "dumps/", kWriteUnmapped) : nullptr;
    if (!writer) {
        NotifyMessage("Cannot write \"texturesDump.html\"");
        return;
    }
    writer->WriteRaw(MakeTexturesPage(missing, unused, used));
}

} // namespace Velto
