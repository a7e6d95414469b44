#pragma once
// The text form of a function's signature that saved trigger connections
// carry: "void CWidget::Show()", "void CBox::SetOpen(bool,)", every
// parameter followed by a comma, "const" after ")" for a const member.
#include <memory>
#include <string>

namespace Velto {

class CFunctionDef;
class CFunctionType;

std::string FormatFunctionSignature(const CFunctionDef& definition);

struct ParsedFunctionSignature {
    // Empty for a function of no class.
    std::string className;
    std::string functionName;
    std::shared_ptr<CFunctionType> type;
};

// False for an unregistered type name, a missing "(" or function name, a
// missing comma after a parameter, more than ten parameters or an early end.
bool ParseFunctionSignature(const std::string& text, ParsedFunctionSignature& out);

// The class's function of the parsed name and signature (exact, else a
// leading part); empty when the text does not parse or names no function.
std::shared_ptr<CFunctionDef> FindFunctionBySignatureText(const std::string& text);

} // namespace Velto
