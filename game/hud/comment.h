#pragma once
// Comment bubbles. A CComment drives a label child (the text) and an optional background
// widget (the bubble): it styles the label from a named CCommentPreset of the project's
// CProject_CommentPresets, shows for a given time and fades out. Code that shows a comment
// takes the first live comment of the wanted "Comment Type". Main thread only.
#include "game/objects/game_object.h"
#include "reflection/reference_ptr.h"
#include "scripting/targets/hud_targets.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CLabel;

class CComment : public CGameObject, public ICommentTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CComment();
    ~CComment() override;

    // The label takes the text with the preset's font and colour over the captured defaults;
    // nothing without a text label.
    virtual void ApplyText(const std::string& text, const std::string& presetName);
    // With the "Default" preset.
    virtual void SetText(const std::string& text);
    virtual void ShowComment(float duration);
    // Nothing while hidden; else "OnHideComment", then a fade or hidden at once.
    virtual void CloseComment(bool fade);
    virtual void HideComment();
    const std::string& GetCommentType() const override { return commentType; }

    void ShowCommentText(const std::string& presetName, const std::string& textKey, float fadeOutDelay) override;
    // The preset's font, else the label's; false without a text label.
    bool GetPresetFont(const std::string& presetName, std::string& outFont) override;

    bool IsAnimating(float& remainingSeconds) const override;
    using CGameObject::IsAnimating;
    // While time is left the comment closes at once, without a fade.
    void StopAnimations() override;
    void RemoveChildAt(std::size_t index) override;
    void AddChild(const std::shared_ptr<CHierarchyObject>& child) override;
    void Update(float seconds) override;
    void OnLeave() override;
    void OnLoaded() override;
    bool CanGlimmer() const override { return false; }

    bool IsShown() const { return shown_; }
    float GetTimeLeft() const { return timeLeft_; }

    // HideComment on every live comment.
    static void HideAllComments();

    reference_ptr<CLabel> textLabel;
    std::string commentType = "Minor";
    reference_ptr<CHierarchyObject> background;
    color defaultFontColor{0.0f, 0.0f, 0.0f, 0.0f};
    std::string defaultFont;
    bool firstLoad = true;
    float backgroundSizeAdd = 0.0f;

private:
    void FireCommentEvent(const std::string& name);

    float timeLeft_ = 0.0f;
    bool shown_ = false;
};

class CCommentPreset : public CHierarchyObject, public ICommentPresetTarget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CCommentPreset() override;

    const std::string& GetPresetFontName() const override { return fontName; }
    const color& GetPresetFontColor() const override { return fontColor; }

    std::string presetName;
    std::string fontName;
    color fontColor{0.0f, 0.0f, 0.0f, 0.0f};
};

// The presets listed by its "Presets" entry; the one that joined a hierarchy last is the
// project's until it is destroyed.
class CProject_CommentPresets : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    ~CProject_CommentPresets() override;

    std::vector<std::shared_ptr<CCommentPreset>> GetPresets() const;

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void Destroy() override;
};

// The comments that finished loading and still live, in that order (one loaded twice is
// listed twice).
std::vector<std::shared_ptr<CComment>> GetLiveComments();
// The first live comment of exactly that type asked for the preset's font; false, and the
// output untouched, without one.
bool GetCommentFont(const std::string& type, const std::string& presetName, std::string& outFont);
bool GetMinorCommentFont(std::string& outFont);
// The first preset named exactly so; empty without the presets node.
std::shared_ptr<CCommentPreset> FindCommentPreset(const std::string& name);
std::shared_ptr<CProject_CommentPresets> GetCommentPresets();

// The comment services of the game, the scripts and the hierarchy over this module, for
// the life of the process; the game's class registration installs them into the slots that
// are empty, so a service installed in their place stays.
void InstallCommentServices();

} // namespace Velto
