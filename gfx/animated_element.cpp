/*
 * Runs the play, pause and stop state of an animated element and holds the one factory that makes
 * such elements. Each state call sets the flags first and then returns its hook's result; a call
 * that does not fit the present state returns false and reaches no hook.
 */
#include "gfx/animated_element.h"

namespace Velto {

namespace {

AnimatedElementFactory& ElementFactory() {
    static AnimatedElementFactory factory;
    return factory;
}

constexpr float kWholeFrame[4] = {0.0f, 0.0f, 1.0f, 1.0f};

} // namespace

const float* CGfxAnimatedElement::GetFrameRect() { return kWholeFrame; }

bool CGfxAnimatedElement::Play(bool loop) {
    if (playing)
        return false;
    looping = loop;
    playing = true;
    paused = false;
    // Seek is virtual and runs with the flags already set; only OnPlay decides the result.
    Seek(0);
    return OnPlay();
}

bool CGfxAnimatedElement::Stop() {
    if (!playing)
        return false;
    playing = paused = false;
    return OnStop();
}

bool CGfxAnimatedElement::Pause() {
    if (!playing || paused)
        return false;
    paused = true;
    return OnPause();
}

bool CGfxAnimatedElement::Resume() {
    if (!playing || !paused)
        return false;
    paused = false;
    return OnResume();
}

void SetAnimatedElementFactory(AnimatedElementFactory factory) { ElementFactory() = std::move(factory); }

std::shared_ptr<CGfxAnimatedElement> RequestAnimatedElement(const std::string& name) {
    const AnimatedElementFactory& factory = ElementFactory();
    return factory ? factory(name) : nullptr;
}

} // namespace Velto
