#pragma once
// The comment texts and the one current comment voice: a text key goes into a live comment
// of the HUD, and its voice-over ("<key>.snd") plays as the single current voice while both
// voice permissions allow it. Main thread only.
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class CSoundInstance;

// Nothing when a permission forbids voices or the same key still plays; a key whose sound
// does not start leaves the current voice as it was.
void PlayCommentVoiceOver(const std::string& textKey, bool flag);
// The first live comment of that name shows the key with the preset for the seconds; false
// when there is none (or no comment service). The owner is held only during the call.
bool InvokeCommentText(const std::string& commentName, const std::string& presetName, const std::string& textKey,
                       float seconds, const std::shared_ptr<CHierarchyObject>& owner, bool playVoice,
                       bool voiceFlag);
// On the "Minor" comment with the "Default" preset; an empty key shows nothing and answers true.
bool InvokeDefaultComment(const std::string& textKey, float seconds, const std::shared_ptr<CHierarchyObject>& owner,
                          bool playVoice, bool voiceFlag);

// The two voice permissions, both true at start; unless both let voices play, the current
// voice stops and is forgotten.
void SetCommentVoiceAllowed(bool allowed);
void SetCommentVoiceSuppressed(bool suppressed);
void SetVoiceOversEnabled(bool enabled);
// A playing current voice ends: let finish (at half volume when asked) or stopped at once.
void EndCommentVoice(bool letFinish, bool halfVolume);
// The end of a scene: a voice started to end with its scene lets itself finish.
void EndCommentVoiceOnLeave();
std::weak_ptr<CSoundInstance> GetCurrentCommentVoiceSound();
bool IsCommentVoiceAllowed();
bool IsCommentVoiceSuppressed();
// The current voice's key; empty without one.
std::string GetCurrentCommentVoiceKey();
bool IsCurrentCommentVoicePlaying();
// Forgets the current voice without stopping it, and allows voices again (engine shutdown, tests).
void ResetCommentVoice();

} // namespace Velto
