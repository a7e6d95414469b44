#pragma once
// The input layer's registration list: the cursor preset and the cursor object.
namespace Velto {

void RegisterInputClasses();

} // namespace Velto
