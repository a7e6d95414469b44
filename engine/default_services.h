#pragma once
// The services this program's own libraries build, as creators for the engine core.
namespace Velto {

struct SServiceCreators;

// Fills every creator of the table that is still unset, so that one a test or tool set first
// stays: each slot gets the service this program's libraries build for it (the sound device
// opens sounds through the file system, which also backs the graphics file access). The
// feature pack is not among them: its library hands the core its hub.
void InstallDefaultServiceCreators(SServiceCreators& creators);

} // namespace Velto
