/*
 * Turns what scripts ask of comments into short text lines a test can compare, and answers font,
 * preset and live-comment queries from fields the test filled. The services hold comments and
 * presets weakly, so each query locks them and passes over those already destroyed.
 */
#include "support/hud_target_doubles.h"

#include "hierarchy/hierarchy.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"

#include <cstdio>

namespace Velto::Test {

VELTO_RTTI_CLASS(CRecordingComment, CComment, "CRecordingComment", 0);

bool CRecordingComment::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& /*classInfo*/) { return true; }

void CRecordingComment::ShowCommentText(const std::string& presetName, const std::string& textKey,
                                        float fadeOutDelay) {
    char delay[32];
    // The format drops trailing zeros, so a delay of 2.0 is logged as "2" and 1.5 as "1.5".
    std::snprintf(delay, sizeof delay, "%g", static_cast<double>(fadeOutDelay));
    shown.push_back(presetName + "|" + textKey + "|" + delay);
}

// Without a label the output string is left untouched, so callers must check the result first.
bool CRecordingComment::GetPresetFont(const std::string& presetName, std::string& outFont) {
    if (!hasLabel)
        return false;
    const auto found = presetFonts.find(presetName);
    outFont = found != presetFonts.end() ? found->second : labelFont;
    return true;
}

std::vector<std::shared_ptr<CHierarchyObject>> RecordingCommentServices::GetLiveComments() {
    std::vector<std::shared_ptr<CHierarchyObject>> live;
    for (const auto& each : liveComments)
        if (auto comment = each.lock())
            live.push_back(comment);
    return live;
}

std::shared_ptr<CHierarchyObject> RecordingCommentServices::FindCommentPreset(const std::string& presetName) {
    for (const auto& each : presets) {
        auto preset = each.lock();
        // The first live match wins when two presets share a name.
        if (preset && preset->presetName == presetName)
            return preset;
    }
    return nullptr;
}

void RecordingCommentServices::PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) {
    voices.push_back(stopOnLocationLeave ? textKey + " (stop on leave)" : textKey);
}

void RegisterHudTargetDoubles() {
    CComment::StaticClassInfo();
    CCommentPreset::StaticClassInfo();
    CProject_CommentPresets::StaticClassInfo();
    CRecordingComment::StaticClassInfo();
}

} // namespace Velto::Test
