#pragma once
// The trees the texture and resource scans open to inspect content.
#include <memory>

namespace Velto {

class CHierarchy;

// A new editor-mode hierarchy of the engine core that answers as a resource scan, so that the
// objects loaded into it skip their play set-up; empty without a core.
std::shared_ptr<CHierarchy> CreateScanHierarchy();

} // namespace Velto
