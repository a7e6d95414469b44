#pragma once
// The renderer factory: a renderer type number to a low-level renderer. Types
// 0, 6 and 7 ask the Direct3D 9 creator, which its back end registers; every
// other type, and a Direct3D 9 request that nothing answers, gives the null
// renderer, so the engine always has one. The renderer is not initialised.
#include <functional>
#include <memory>

namespace Velto {

class IRenderer;

using RendererCreator = std::function<std::shared_ptr<IRenderer>()>;

// An empty creator removes the registration.
void SetDirect3D9RendererCreator(RendererCreator creator);

std::shared_ptr<IRenderer> CreateRenderer(int type);

} // namespace Velto
