// The resource information manager's reports: the hidden-object items with their pictures,
// the missing texts, the used sounds and music, and the used texts as a spreadsheet for the
// translators. Every text that goes into a report is escaped for it.
#include <algorithm>
#include <set>
#include <unordered_set>

#include "core/engine_core_access.h"
#include "core/kyve_interface.h"
#include "core/string_utils.h"
#include "io/file_system.h"
#include "io/locale_system.h"
#include "io/memory_stream_writer.h"
#include "io/stream_reader.h"
#include "io/stream_writer.h"
#include "io/xml_node_ex.h"
#include "tools/resourceinfo/resource_information_manager.h"

namespace Velto {
namespace {

const char kReportFolder[] = "dumps/";
// The item rows link their pictures as "images/_name" relative to "dumps/hoItems.html", so this
// folder must stay the one those links resolve to.
const char kPicturesFolder[] = "dumps/images/";
const char kCellStart[] = "<Data ss:Type=\"String\">";
const char kCellEnd[] = "</Data>";
// Texts the game shows before any scene: always offered to the translators.
const char* const kFixedKeys[] = {"GAME_TITLE", "GAME_TITLE_SE", "GAME_ALREADY_RUN", "CORRUPTED_DATA"};

// The buffer starts at the reported size and is cut to the bytes really read, so a short read
// leaves no zero bytes at the end and an empty stream is not read.
std::string ReadAll(IStreamReader& reader) {
    std::string bytes(reader.GetSize(), '\0');
    const std::uint32_t read = bytes.empty() ? 0 : reader.Read(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    bytes.resize(read);
    return bytes;
}

std::shared_ptr<IXMLNode> AddElement(const std::shared_ptr<IXMLNode>& parent, const char* name) {
    std::shared_ptr<IXMLNode> child = parent->CreateChild();
    child->SetName(name);
    return child;
}

void AddCell(const std::shared_ptr<IXMLNode>& row, const std::string& text) {
    const std::shared_ptr<IXMLNode> data = AddElement(AddElement(row, "Cell"), "Data");
    data->SetAttribute("ss:Type", "String");
    // An empty cell is written as a closed tag.
    if (!text.empty())
        data->SetText(HtmlEscape(text));
}

} // namespace

// Walks the name part by part, taking both slashes as separators. "a/../b.png" fails at its second
// part, while "a..b.png" passes because only a whole ".." part counts. In the drive letter test,
// OR with 0x20 folds upper case to lower, so "C:x.png" and "c:x.png" both fail.
bool IsSafePictureName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.front() == '\\')
        return false;
    const auto letter = static_cast<unsigned char>(name[0]);
    if (name.size() >= 2 && name[1] == ':' && ((letter | 0x20) >= 'a' && (letter | 0x20) <= 'z'))
        return false;
    std::size_t start = 0;
    // The bound includes the size itself, so the empty part after a trailing separator is still
    // looked at; the next start is then past the end and stops the loop.
    while (start <= name.size()) {
        const std::size_t end = std::min(name.find_first_of("/\\", start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

// Looks for the whole cell, both tags included, so that "DOOR" is not found inside the cell of
// "DOOR_OPEN". With keys A, B, A and the cells of B at 120 and of A at 300, the pairs sort to
// (120, B), (300, A) and the result is B, A.
std::vector<std::string> FindTextKeysInSheet(const std::string& sheet, const std::vector<std::string>& keys) {
    std::vector<std::pair<std::size_t, std::string>> found;
    std::unordered_set<std::string> seen;
    std::string cell;
    for (const std::string& key : keys) {
        // Each key once: the list holds every text field of every scene.
        if (!seen.insert(key).second)
            continue;
        cell.assign(kCellStart).append(key).append(kCellEnd);
        const std::size_t at = sheet.find(cell);
        if (at != std::string::npos)
            found.emplace_back(at, key);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> ordered;
    ordered.reserve(found.size());
    for (auto& [position, key] : found)
        ordered.push_back(std::move(key));
    return ordered;
}

std::string MakeUsedTextsSheet(const std::vector<std::pair<std::string, std::string>>& rows) {
    auto workbook = std::make_shared<CXMLNodeEx>();
    workbook->SetName("Workbook");
    workbook->SetAttribute("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
    workbook->SetAttribute("xmlns:x", "urn:schemas-microsoft-com:office:excel");
    const std::shared_ptr<IXMLNode> sheet = AddElement(workbook, "Worksheet");
    sheet->SetAttribute("ss:Name", "Arkusz1");
    const std::shared_ptr<IXMLNode> table = AddElement(sheet, "Table");
    // Must agree with the two Column elements and the two cells of each row below; Excel may
    // refuse a sheet that has more columns than it declares.
    table->SetAttribute("ss:ExpandedColumnCount", "2");
    table->SetAttribute("x:FullColumns", "1");
    table->SetAttribute("x:FullRows", "1");
    for (const char* width : {"200", "500"}) {
        const std::shared_ptr<IXMLNode> column = AddElement(table, "Column");
        column->SetAttribute("ss:AutoFitWidth", "0");
        column->SetAttribute("ss:Width", width);
    }
    for (const auto& [key, text] : rows) {
        const std::shared_ptr<IXMLNode> row = AddElement(table, "Row");
        AddCell(row, key);
        AddCell(row, text);
    }
    CMemoryStreamWriter writer;
    // These two lines stand before the root element and are no part of the node tree, so they are
    // written raw first. The second one lets Office recognise the XML file as an Excel sheet.
    writer.WriteRaw("<?xml version=\"1.0\"?>\n<?mso-application progid=\"Excel.Sheet\"?>\n");
    workbook->WriteXML(&writer);
    return std::string(writer.GetBytes().begin(), writer.GetBytes().end());
}

// Writes one table row per distinct item and, when asked, copies its picture. A picture that
// cannot be copied costs only the copy: the row is already written, and the loop goes on so that
// the closing tags are reached.
void CResourceInformationManager::WriteHoItemsReport(const std::string& /*path*/,
                                                     const std::vector<std::string>& itemNames,
                                                     const std::vector<std::string>& textureNames, bool copyImages) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    const std::shared_ptr<IStreamWriter> report =
        files ? files->OpenForWrite("hoItems.html", kReportFolder, kWriteUnmapped) : nullptr;
    if (!report) {
        Message("Cannot write \"hoItems.html\"");
        return;
    }
    report->WriteRaw("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"></head>"
                     "<body><table border=\"1\" CELLPADDING=\"1\" CELLSPACING=\"0\">\n");
    std::set<std::string> written;
    // Lists of unequal length are read up to the shorter one: three names with two textures give
    // two rows.
    const std::size_t count = std::min(itemNames.size(), textureNames.size());
    for (std::size_t index = 0; index < count; ++index) {
        const std::string& name = itemNames[index];
        const std::string& texture = textureNames[index];
        std::string text;
        // A failed lookup gives an empty cell, whatever GetText left in the string.
        if (!locale || !locale->GetText(name.c_str(), text))
            text.clear();
        // A row is skipped only when name, text and texture all repeat. The test stands before the
        // copying, so a repeated item does not copy its picture again.
        if (!written.insert(name + "\t" + text + "\t" + texture + "\n").second)
            continue;
        report->WriteRaw("<tr><td>" + HtmlEscape(name) + "</td><td>" + HtmlEscape(text) +
                         "</td><td><img src=\"images/_" + HtmlEscape(texture) + "\" /></td></tr>\n");
        if (!copyImages)
            continue;
        if (!IsSafePictureName(texture)) {
            Message("The picture " + Quoted(texture) + " of the item " + Quoted(name) +
                    " is not copied: its name leads out of the pictures folder");
            continue;
        }
        const std::shared_ptr<IStreamReader> source = files->OpenForRead(texture);
        if (!source)
            continue;
        // The leading underscore has to match the one in the row's link: "door.png" is copied to
        // "dumps/images/_door.png".
        const std::shared_ptr<IStreamWriter> copy = files->OpenForWrite("_" + texture, kPicturesFolder, kWriteUnmapped);
        if (!copy) {
            Message("Cannot write the picture " + Quoted("_" + texture));
            continue;
        }
        const std::string bytes = ReadAll(*source);
        if (!bytes.empty())
            copy->Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    }
    report->WriteRaw("</table></body></html>");
}

// Writes the reports one after another, and one that cannot be opened only leaves a message while
// the others still follow. The report lines go in as ready HTML, so the caller must have escaped
// the texts in them. Without a file system nothing is written.
void CResourceInformationManager::WriteTextReports(const std::string& /*path*/, std::vector<std::string>& textKeys,
                                                   const std::vector<std::string>& reportLines) {
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core ? core->GetFileSystem() : nullptr;
    const std::shared_ptr<ILocaleSystem> locale = core ? core->GetLocaleSystem() : nullptr;
    if (!files)
        return;
    const auto write = [&](const char* name, const std::string& text) {
        const std::shared_ptr<IStreamWriter> writer = files->OpenForWrite(name, kReportFolder, kWriteUnmapped);
        if (!writer) {
            Message("Cannot write " + Quoted(name));
            return;
        }
        writer->WriteRaw(text);
    };

    std::string missing = "<h3>Missing texts</h3>";
    for (const std::string& line : reportLines)
        missing += line;
    write("missingTexts.html", missing);

    std::string sounds = "<h3>Used sounds and music</h3>";
    // The names come from a sorted set, so each is listed once and in byte order.
    for (const std::string& name : GetUsedResources())
        sounds += HtmlEscape(name) + "</br>";
    write("usedSoundsAndMusic.html", sounds);

    const std::shared_ptr<IStreamReader> sheetReader = files->OpenForRead("text.xml");
    if (!sheetReader)
        return;
    const std::string sheet = ReadAll(*sheetReader);
    // Reached only when "text.xml" opens, so without it the caller's list stays as it was. A fixed
    // key that a scene names as well does no harm, as FindTextKeysInSheet keeps each key once.
    textKeys.insert(textKeys.end(), std::begin(kFixedKeys), std::end(kFixedKeys));
    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::string& key : FindTextKeysInSheet(sheet, textKeys)) {
        // A key with a cell in the sheet but no text in the current locale gets no row; without a
        // locale system the spreadsheet is written with no rows.
        if (!locale || !locale->TextExists(key))
            continue;
        std::string text;
        locale->GetText(key.c_str(), text);
        rows.emplace_back(key, text);
    }
    write("usedTexts.xml", MakeUsedTextsSheet(rows));
}

} // namespace Velto
