#pragma once
// Which animated element a texture name gives: stop motion for animated
// images, else a movie whose decoder is chosen by which file exists, in a
// fixed order of container kinds, not by the extension the caller wrote.
#include <memory>
#include <string>

namespace Velto {

class CGfxAnimatedElement;
class CGfxMoviePanel;
class CMovieDecoder;
class IMovieFileSource;

// A ready, opened element, or empty when the name is nothing animated.
std::shared_ptr<CGfxAnimatedElement> CreateAnimatedElement(const std::string& name);
std::shared_ptr<CGfxAnimatedElement> CreateStopMotionElement(const std::string& name);
std::shared_ptr<CGfxMoviePanel> CreateMovieElement(const std::string& name);

std::shared_ptr<CMovieDecoder> CreateWebmDecoder();
std::shared_ptr<CMovieDecoder> CreateOggDecoder();
std::shared_ptr<CMovieDecoder> CreateDXVADecoder();

// The movie files as the graphics file access sees them.
std::shared_ptr<IMovieFileSource> MakeGfxMovieFiles();

// Lets the 2D images make their elements through CreateAnimatedElement.
void InstallAnimatedElementFactory();

} // namespace Velto
