#pragma once
// The services this program's own libraries build, as creators for the engine core.
namespace Velto {

struct SServiceCreators;

// Fills every creator that is still unset and that a linked library can answer: the
// configuration file, the process-wide background I/O manager, the load description, the
// game settings, the input service, the file system (which also backs the graphics file access), the locale
// system, the atlas manager, the font loading, the renderer chosen by type and the audio
// device (opening sounds through the file system). Slots of services not built yet stay
// without a creator.
void InstallDefaultServiceCreators(SServiceCreators& creators);

} // namespace Velto
