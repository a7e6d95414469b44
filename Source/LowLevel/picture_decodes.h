#pragma once
// Picture decodes on a few background workers, so that the pictures a scene takes at once are
// decoded side by side while the frame goes on. A decode waits in a queue until a worker takes
// it; whoever needs its pixels finishes it: waits for the worker, or runs it on its own thread
// when no worker has begun it.
#include <cstddef>
#include <functional>
#include <memory>

namespace Velto {

struct SPictureDecode;

// The job queued, or empty when background work runs inline (the caller then decodes itself).
// The job must stay valid to run on any thread until FinishPictureDecode returns.
std::shared_ptr<SPictureDecode> StartPictureDecode(std::function<bool()> job);
// The job's result once it has run, on a worker or here; the job's writes are seen after it.
bool FinishPictureDecode(SPictureDecode& decode);
// Starts every worker now (the renderer's start), so that a game's first pictures do not wait
// for threads to begin; nothing when background work runs inline.
void StartPictureDecodeWorkers();
// The workers started and not stopped.
std::size_t PictureDecodeWorkers();
// Ends the workers once the decodes queued have run (the renderer's shutdown, its textures
// gone); the next decode starts them again.
void StopPictureDecodes();

} // namespace Velto
