#pragma once
// The resource information service's look-up, as the package writer asks it:
// whether the project uses a resource. The editor tools implement it.
#include <string>

namespace Velto {

class IResourceUseQuery {
public:
    virtual ~IResourceUseQuery() = default;

    // 0 when the name (compared ignoring case) is among the project's resources, 2 when not.
    virtual int GetResourceUse(const std::string& name) = 0;
};

} // namespace Velto
