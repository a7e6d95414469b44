#pragma once
// A recording comment and recording comment services for the HUD classes the scripts
// reach through scripting/targets/hud_targets.h. Registered by RegisterHudTargetDoubles
// before InitAllTypes, with the real comment and preset classes.
#include "game/hud/comment.h"
#include "scripting/targets/hud_targets.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// A real comment that logs its shows "preset|text|delay" in place of showing them, and
// answers fonts by preset name, else `labelFont`, none at all without `hasLabel`.
// Registered under a test-only class name.
class CRecordingComment : public CComment {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void ShowCommentText(const std::string& presetName, const std::string& textKey, float fadeOutDelay) override;
    bool GetPresetFont(const std::string& presetName, std::string& outFont) override;

    bool hasLabel = true;
    std::string labelFont = "CommentLabelFont";
    std::map<std::string, std::string> presetFonts;
    std::vector<std::string> shown;
};

// Installed for its lifetime. Presets are found by "Preset Name" among `presets`, in order;
// voices are logged "key" or "key (stop on leave)", and the current voice is `voice`.
class RecordingCommentServices final : public ICommentServicesTarget {
public:
    RecordingCommentServices() : previous_(CommentServicesTargetSlot()) { CommentServicesTargetSlot() = this; }
    ~RecordingCommentServices() { CommentServicesTargetSlot() = previous_; }
    RecordingCommentServices(const RecordingCommentServices&) = delete;
    RecordingCommentServices& operator=(const RecordingCommentServices&) = delete;

    std::vector<std::shared_ptr<CHierarchyObject>> GetLiveComments() override;
    std::shared_ptr<CHierarchyObject> FindCommentPreset(const std::string& presetName) override;
    void PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) override;
    std::weak_ptr<CSoundInstance> GetCurrentCommentVoice() override { return voice; }

    std::vector<std::weak_ptr<CHierarchyObject>> liveComments;
    std::vector<std::weak_ptr<CCommentPreset>> presets;
    std::vector<std::string> voices;
    std::weak_ptr<CSoundInstance> voice;

private:
    ICommentServicesTarget* previous_;
};

void RegisterHudTargetDoubles();

} // namespace Velto::Test
