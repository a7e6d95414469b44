/*
 * Hands out silent sounds and remembers the volume it was given, so code that needs an audio
 * device can run without output.
 */
#include "audio/null_device.h"

namespace Velto {

bool CNullDevice::Initialize(std::shared_ptr<IFileSystem>) { return true; }

bool CNullDevice::Deinitialize() { return true; }

std::shared_ptr<ISoundLow> CNullDevice::CreateSound() { return std::make_shared<CNullSound>(); }

std::shared_ptr<IMusicLow> CNullDevice::CreateMusic() { return std::make_shared<CNullSound>(); }

void CNullDevice::SetVolume(float volume) { volume_ = volume; }

float CNullDevice::GetVolume() { return volume_; }

// The fades leave the stored volume alone, so GetVolume still answers the last value set.
void CNullDevice::FadeOut(float) {}

void CNullDevice::FadeIn(float) {}

bool CNullDevice::IsPaused() { return false; }

void CNullDevice::Reserved1() {}

void CNullDevice::Reserved2() {}

} // namespace Velto
