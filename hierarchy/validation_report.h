#pragma once
// The check pass over loaded objects: each object reports what it finds wrong with
// itself through the report, naming itself by its full path.
#include <cstdint>
#include <string>

namespace Velto {

class IValidationReport {
public:
    virtual ~IValidationReport() = default;
    // The third argument has no meaning yet; callers pass 0.
    virtual void AddMessage(const std::string& text, const std::string& objectPath, std::int32_t kind) = 0;
};

} // namespace Velto
