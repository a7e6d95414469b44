#pragma once
// IPackageFactory: writes one streamed data package, one stream after another.
#include <memory>

namespace Velto {

class IStreamReader;

class IPackageFactory {
public:
    virtual ~IPackageFactory() = default;
    virtual bool AddStream(std::shared_ptr<IStreamReader> stream) = 0;
    // Writes the trailer and closes the package.
    virtual bool Finish() = 0;
};

} // namespace Velto
