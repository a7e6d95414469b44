#include "gfx/animated_element.h"

namespace Velto {

namespace {

AnimatedElementFactory& Factory() {
    static AnimatedElementFactory factory;
    return factory;
}

} // namespace

void SetAnimatedElementFactory(AnimatedElementFactory factory) { Factory() = std::move(factory); }

std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name) {
    const AnimatedElementFactory& factory = Factory();
    return factory ? factory(name) : nullptr;
}

} // namespace Velto
