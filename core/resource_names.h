#pragma once
// Name tables of the enumerations that describe resources per device, and of three
// unrelated kinds kept beside them (input filters, movement directions, gestures).
// Name-to-index look-ups compare whole strings, byte-wise and case-sensitive.
#include <string>

namespace Velto {

// Scene kinds: 0 "Location", 1 "HO", 2 "Cutscene", 3 "Minigame", 4 "Diary", 5 "Zoom",
// 6 "Mainmenu", 7 "Dialog", 8 "Unspecified", 9 "HUD". The first eight have per-device
// atlas and zoom settings.
inline constexpr int kResourceGroupKindCount = 10;
inline constexpr int kSceneKindsWithDeviceSettings = 8;
inline constexpr int kResourceGroupUnspecified = 8;
// "Unspecified" outside 0..9.
const char* GetResourceGroupKindName(int kind);
// 8 for an unknown name.
int GetResourceGroupKindByName(const std::string& name);

// 0 "DDS", 1 "PVR", 2 "PKM"; 4 for an unknown name.
int GetTextureContainerByName(const std::string& name);
// 0 "DXT5", 1 "A8R8G8B8", 2 "OGLPVRTC4", 3 "OGL4444", 4 "OGL8888", 5 "ETC1"; 7 for an unknown name.
int GetTextureFormatByName(const std::string& name);
// 0 "Compressed", 1 "Optimize For Size", 2 "Optimize For Size (gradients)", 3 "Best Quality";
// "Unknown" otherwise.
const char* GetCompressionQualityName(int quality);
// 0 "Sound", 1 "VoiceOver", 2 "Music"; "Unknown" otherwise, and 4 for an unknown name.
const char* GetSoundKindName(int kind);
int GetSoundKindByName(const std::string& name);
// 0 "ogv", 1 "webm", 2 "mp4", 3 "bik"; "Unknown" otherwise.
const char* GetVideoExtensionName(int extension);
// index + 1 for 0..3, else 1.
int GetAtlasCategoryNumber(int index);

// The active-widgets input filter: 0 "EVIDENCE" ... 11 "DIALOG"; 4 and the rest "UNKNOWN".
const char* GetFilterKindName(int kind);
// 0 "Forward" ... 11 "Custom"; "" otherwise.
const char* GetDirectionName(int direction);
// 0 "Tap" ... 10 "FourTap", 11..20 "UserGesture0".."UserGesture9", 21 "SecondDrag",
// 22 "OneTwoThree"; "Unknown" otherwise.
std::string GetGestureName(int kind);

} // namespace Velto
