#pragma once
// The comment actions: a text shown in the live comment of a type (with an expert text for
// the harder difficulties), the same skipped for listed languages or followed by a lip
// sync, and a text typed into a label styled by a comment preset. Voice-overs are flag
// bits of the object: 0x1000 plays the text's voice, 0x2000 ends it when the location
// changes; both are on for a new action.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;
class CLipsync;
class IOptimizeHooks;

class CInvokeCommentAction : public CActionLogic {
public:
    static constexpr const char* kCommentName = "Comment";
    static constexpr const char* kMinorCommentTypeName = "Minor Comment Type";
    static constexpr const char* kExpertCommentName = "Expert Comment";
    static constexpr const char* kTypeName = "type";
    static constexpr const char* kFadeOutDelayName = "Fade out delay";
    static constexpr const char* kPlayVoiceoverName = "Play voiceover";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    static constexpr std::uint32_t kPlayVoiceover = 0x1000;
    static constexpr std::uint32_t kStopVoiceOnLocationLeave = 0x2000;

    CInvokeCommentAction();

    bool Execute() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    bool PlaysVoiceover() const { return (objectFlags_ & kPlayVoiceover) != 0; }
    bool StopsVoiceOnLocationLeave() const { return (objectFlags_ & kStopVoiceOnLocationLeave) != 0; }
    void SetVoiceFlags(bool play, bool stopOnLocationLeave);

    std::string comment;
    std::string expertComment;
    std::string type = "Minor";
    std::string minorCommentType = "Default";
    float fadeOutDelay = 10.0f;

protected:
    // "DEFAULT", exactly, is the old name of "Minor".
    void NormaliseType();
};

// Skipped, answering false, when the current language is one of "Ignored Languages".
class CInvokeSubtitleCommentAction : public CInvokeCommentAction {
public:
    static constexpr const char* kIgnoredLanguagesName = "Ignored Languages";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;

    std::vector<std::string> ignoredLanguages;
};

// Once the comment showed, the lip sync speaks "Comment" (also when the expert text
// showed) with the current comment voice.
class CInvokeLipsyncCommentAction : public CInvokeCommentAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    // Build time: converts the lip data of "Comment".
    void PrepareResources();

    reference_ptr<CLipsync> lipsync;
};

class CInvokeMajorCommentAction : public CActionLogic {
public:
    static constexpr const char* kLabelName = "Label";
    static constexpr const char* kCommentName = "Comment";
    static constexpr const char* kFadeOutDelayName = "Fade out delay";
    static constexpr const char* kTypingTimeName = "Typing time";
    static constexpr const char* kMajorCommentTypeName = "Major Comment Type";
    static constexpr const char* kPlayVoiceoverName = "Play voiceover";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CInvokeMajorCommentAction();

    bool Execute() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    bool PlaysVoiceover() const { return (objectFlags_ & CInvokeCommentAction::kPlayVoiceover) != 0; }
    bool StopsVoiceOnLocationLeave() const {
        return (objectFlags_ & CInvokeCommentAction::kStopVoiceOnLocationLeave) != 0;
    }
    void SetVoiceFlags(bool play, bool stopOnLocationLeave);

    std::string comment;
    reference_ptr<CLabel> label;
    float typingTime = 1.0f;
    float fadeOutDelay = 10.0f;
    std::string majorCommentType;
};

class CInvokeLipsyncMajorCommentAction : public CInvokeMajorCommentAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool Execute() override;
    void PrepareResources();

    reference_ptr<CLipsync> lipsync;
};

// The content optimisation's answers with every layer up to this one: the scene's for
// tracks, the widgets' for panels, and the lip-sync actions' PrepareResources.
IOptimizeHooks& GetScriptingOptimizeHooks();

} // namespace Velto
