#include "reflection/function_def.h"

#include "reflection/function_type.h"

#include <atomic>

namespace Velto {
namespace {

std::atomic<std::uint32_t> g_nextFunctionId{1};

} // namespace

CFunctionDef::CFunctionDef(std::string name, std::uint32_t kind)
    : kind_(kind), name_(std::move(name)), id_(g_nextFunctionId.fetch_add(1)) {}

CFunctionDef::~CFunctionDef() = default;

bool CFunctionDef::Bind(IFunctionBase*, const KYVE_GUID&) { return false; }

bool CFunctionDef::CallWithText(const char* const*, int, CRttiClass*, bool) { return false; }

bool CFunctionDef::Initialize() { return false; }

std::shared_ptr<CFunctionDef> SetFunctionDescription(std::shared_ptr<CFunctionDef> definition,
                                                     const std::string& text) {
    if (definition)
        definition->SetDescription(text);
    return definition;
}

std::uint32_t NextFunctionId() { return g_nextFunctionId.load(); }

} // namespace Velto
