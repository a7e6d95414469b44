#pragma once
// A render companion: an object the hierarchy draws after its root, through
// the drawable it points to. The hierarchy holds companions weakly.
#include <memory>

namespace Velto {

class IRenderCompanionDrawable {
public:
    virtual ~IRenderCompanionDrawable() = default;
    virtual void Render() = 0;
};

class CRenderCompanion {
public:
    virtual ~CRenderCompanion() = default;

    std::weak_ptr<IRenderCompanionDrawable> drawable;
};

} // namespace Velto
