#pragma once
// Workbook texts for the locale tests.
#include <string>
#include <utility>
#include <vector>

namespace Velto::LocaleTest {

using Rows = std::vector<std::pair<std::string, std::string>>;

// A workbook around the raw Table content, with the worksheet element named as given.
inline std::string Workbook(const std::string& tableContent, const std::string& worksheet = "Worksheet") {
    return "<?xml version=\"1.0\"?>\n"
           "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
           "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
           " <" + worksheet + " ss:Name=\"Sheet1\">\n"
           "  <Table>\n" + tableContent + "  </Table>\n"
           " </" + worksheet + ">\n"
           "</Workbook>\n";
}

// One row of two cells; both texts go in as they stand.
inline std::string Row(const std::string& key, const std::string& value) {
    return "   <Row><Cell><Data ss:Type=\"String\">" + key + "</Data></Cell><Cell><Data ss:Type=\"String\">" + value +
           "</Data></Cell></Row>\n";
}

inline std::string Dictionary(const Rows& rows) {
    std::string content;
    for (const auto& [key, value] : rows) content += Row(key, value);
    return Workbook(content);
}

} // namespace Velto::LocaleTest
