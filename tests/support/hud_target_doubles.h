#pragma once
// Recording stand-ins, registered under the real class names, for the HUD classes the
// scripts reach through scripting/targets/hud_targets.h (comments, comment presets), and the comment services.
// Each logs the interface calls it takes. Registered by RegisterHudTargetDoubles before
// InitAllTypes; a stand-in gives way when its real class lands.
#include "scripting/targets/hud_targets.h"
#include "widgets/widget.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

#define VELTO_HUD_DOUBLE_BODY                                                      \
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();                \
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;       \
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo)

// "CComment": its "Comment Type"; shows log "preset|text|delay"; fonts by preset name,
// else `labelFont`; no font at all without a text label.
class CCommentDouble : public CWidget, public ICommentTarget {
public:
    VELTO_HUD_DOUBLE_BODY;

    const std::string& GetCommentType() const override { return commentType; }
    void ShowCommentText(const std::string& presetName, const std::string& textKey, float fadeOutDelay) override;
    bool GetPresetFont(const std::string& presetName, std::string& outFont) override;

    std::string commentType = "Minor";
    bool hasLabel = true;
    std::string labelFont = "CommentLabelFont";
    std::map<std::string, std::string> presetFonts;
    std::vector<std::string> shown;
};

// "CCommentPreset" with its three fields.
class CCommentPresetDouble : public CHierarchyObject, public ICommentPresetTarget {
public:
    VELTO_HUD_DOUBLE_BODY;

    const std::string& GetPresetFontName() const override { return fontName; }
    const color& GetPresetFontColor() const override { return fontColor; }

    std::string presetName;
    std::string fontName;
    color fontColor{0.0f, 0.0f, 0.0f, 0.0f};
};

#undef VELTO_HUD_DOUBLE_BODY

// Installed for its lifetime. Presets are found by "Preset Name" among `presets`, in order;
// voices are logged "key" or "key (stop on leave)", and the current voice is `voice`.
class RecordingCommentServices final : public ICommentServicesTarget {
public:
    RecordingCommentServices() { CommentServicesTargetSlot() = this; }
    ~RecordingCommentServices() { CommentServicesTargetSlot() = nullptr; }
    RecordingCommentServices(const RecordingCommentServices&) = delete;
    RecordingCommentServices& operator=(const RecordingCommentServices&) = delete;

    std::vector<std::shared_ptr<CHierarchyObject>> GetLiveComments() override;
    std::shared_ptr<CHierarchyObject> FindCommentPreset(const std::string& presetName) override;
    void PlayCommentVoiceOver(const std::string& textKey, bool stopOnLocationLeave) override;
    std::weak_ptr<CSoundInstance> GetCurrentCommentVoice() override { return voice; }

    std::vector<std::weak_ptr<CHierarchyObject>> liveComments;
    std::vector<std::weak_ptr<CCommentPresetDouble>> presets;
    std::vector<std::string> voices;
    std::weak_ptr<CSoundInstance> voice;
};

void RegisterHudTargetDoubles();

} // namespace Velto::Test
