#pragma once
// The lip-sync files: a character file mapping mouth-shape codes to bitmaps (text
// "#bitmaps" form and binary ".lipbcha"), and a voice line's timeline of mouth shapes
// (XML ".liptext" and binary ".lipbtex"). Readers answer false on content they reject
// and then leave the map empty; writers write the binary forms the readers try first.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Velto {

class IStreamReader;
class IStreamWriter;

// Two bytes: the first two characters of the name, the second 0 for a one-letter name.
using MouthCode = std::uint16_t;
using MouthBitmaps = std::map<MouthCode, std::string>;
// Milliseconds to the shape that starts there.
using LipTimeline = std::map<std::int32_t, MouthCode>;

inline constexpr std::uint32_t kLipTimelineMagic = 0x3130534C;  // "LS01"
inline constexpr std::uint32_t kLipCharacterMagic = 0x3130434C; // "LC01"

MouthCode MouthCodeOf(std::string_view name);
// The closed mouth, shown whenever no other shape applies.
inline const MouthCode kClosedMouth = MouthCodeOf("x");
// The code as its one or two letters.
std::string MouthCodeName(MouthCode code);

bool ReadLipTimelineBinary(IStreamReader& stream, LipTimeline& outTimeline);
bool ReadLipTimelineText(IStreamReader& stream, LipTimeline& outTimeline);
// Nothing is written for an empty timeline (false).
bool WriteLipTimelineBinary(const LipTimeline& timeline, IStreamWriter& stream);

bool ReadCharacterText(std::string_view text, MouthBitmaps& outBitmaps);
bool ReadCharacterBinary(IStreamReader& stream, MouthBitmaps& outBitmaps);
bool WriteCharacterBinary(const MouthBitmaps& bitmaps, IStreamWriter& stream);

// The binary companions' names: the key plus ".lipbtex"; the character file up to its
// last "." plus ".lipbcha".
std::string LipTimelineBinaryName(const std::string& key);
std::string LipTimelineTextName(const std::string& key);
std::string CharacterBinaryName(const std::string& characterFile);

} // namespace Velto
