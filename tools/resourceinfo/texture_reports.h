#pragma once
// The texture reports' text: the page of missing, unused and used textures.
#include <string>
#include <vector>

namespace Velto {

// "&", "<", ">" and '"' as character references.
std::string EscapeHtmlText(const std::string& text);
// The page as one line of HTML without a head; every name escaped.
std::string MakeTexturesPage(const std::vector<std::string>& missing, const std::vector<std::string>& unused,
                             const std::vector<std::string>& used);

} // namespace Velto
