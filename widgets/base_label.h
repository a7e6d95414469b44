#pragma once
// CBaseLabel: the widget that shows text. It keeps a text or a dictionary key, a font
// name, line spacing and two alignments; it breaks the text into lines that fit its Width,
// shows each line through a text drawable of its own and either places the lines inside
// its Height or, with vertical align "None" (0), sizes its Height to them. Work is lazy:
// changes only mark the label, and the next update, render or size query lays it out once.
// A label runs at most one effect (the typing effect).
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CLabelEffect;
class IGfxFont;
class IGfxText2D;

class CBaseLabel : public CWidget {
public:
    static constexpr std::uint32_t kClampText = 0x200;
    static constexpr std::uint32_t kTranslateText = 0x8000;
    static constexpr std::uint32_t kDisableTextAlignment = 0x40000000;

    CBaseLabel();
    ~CBaseLabel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // A dictionary key: "Translate text" on. Marks the label; no notification.
    virtual void SetText(const std::string& key);
    // A text shown as it is: "Translate text" off.
    virtual void SetPlainText(const std::string& text);
    virtual const std::string& GetText() const { return text_; }
    // The setters below go through the property interface, so the change is notified.
    virtual void SetFontName(const std::string& name);
    virtual const std::string& GetFontName() const { return fontName_; }
    virtual void SetLineSpacing(float spacing);
    virtual float GetLineSpacing() const { return lineSpacing_; }
    virtual void SetHorizontalAlign(std::int32_t align);
    virtual std::int32_t GetHorizontalAlign() const { return horizontalAlign_; }
    virtual void SetVerticalAlign(std::int32_t align);
    virtual std::int32_t GetVerticalAlign() const { return verticalAlign_; }
    virtual std::uint32_t GetLineCount();
    virtual float GetAscent() const { return ascent_; }
    virtual float GetDescent() const { return descent_; }
    virtual float GetLineHeight() const { return lineHeight_; }
    virtual float GetLineTop(std::uint32_t index);
    virtual float GetLineBaseline(std::uint32_t index);
    virtual float GetLineBottom(std::uint32_t index);
    // Rebuilds the lines from the text; stays pending when there is no line drawable.
    virtual void LayoutText();
    // Places the lines; with vertical align 0 the Height follows them.
    virtual void AlignLines();
    // In whole pixels from the label's top-left corner; 0 past the last line.
    virtual float GetLineY(std::uint32_t index);
    virtual float GetLineX(std::uint32_t index);
    virtual void SetNoInputProperty();
    // After every AlignLines.
    virtual void OnLinesAligned();

    // The registered "Clear": an empty key.
    void Clear() { SetText(std::string()); }
    // Sets Width to the widest line of the text; nothing without a font.
    void RefreshText();
    void RefreshFontMetrics();
    // Creates or removes drawables at the end only; false when one cannot be made.
    bool EnsureLineObjects(std::size_t count);
    // False, nothing changed, when the count differs from the drawables'.
    bool SetLineTexts(const std::vector<std::string>& lines);
    // Finishes a running effect, lays the key's text out and types it in over typingTime;
    // with a positive fadeOutDelay the label hides that long after the start.
    void StartTypingEffect(const std::string& key, float typingTime, float fadeOutDelay);
    CLabelEffect* GetEffect() const { return effect_.get(); }
    // The text to lay out: translated when "Translate text" is on, backslash-n made line feeds.
    std::string ResolveText() const;
    // The font of "Font Name" from the renderer; empty without one.
    std::shared_ptr<IGfxFont> FindFont() const;
    const std::vector<std::shared_ptr<IGfxText2D>>& GetLineObjects() const { return lines_; }
    bool IsTranslateText() const { return (objectFlags_ & kTranslateText) != 0; }
    bool IsClampText() const { return (objectFlags_ & kClampText) != 0; }
    bool IsTextAlignmentDisabled() const { return (objectFlags_ & kDisableTextAlignment) != 0; }
    bool IsLayoutPending() const { return layoutPending_; }
    bool IsAlignmentPending() const { return alignmentPending_; }
    // Layouts that rebuilt the lines, for the tests of deferred work.
    std::uint32_t GetLayoutCount() const { return layoutCount_; }

    bool IsAnimating() const override;
    using CWidget::IsAnimating;
    // The widget's, then the effect is finished and dropped.
    void StopAnimations() override;
    void FinishAnimations() { StopAnimations(); }
    void OnActivatedLate() override;
    void Update(float seconds) override;
    void Render() override;
    bool Validate(IValidationReport& report) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Both lay out and align first when marked: alignment may change the Height.
    float GetHeight() const override;
    float GetWidth() const override;
    void ResizeByHandle(const vec2& worldDelta, std::int32_t handle) override;
    // The hook a language change runs: the text is laid out again.
    void RefreshTexts() override;

protected:
    void MarkLayout() { layoutPending_ = alignmentPending_ = true; }
    void MarkAlignment() { alignmentPending_ = true; }
    // Lays out and aligns what is marked.
    void CatchUp();
    // Stores the text under the switch and marks the label.
    void StoreText(const std::string& text, bool translate);
    // Finish, delete, detach.
    void EndEffect();
    void SetLinesDone() {
        linesTranslated_ = IsTranslateText();
        layoutPending_ = false;
        alignmentPending_ = true;
        ++layoutCount_;
    }
    // The stored sizes, without laying out.
    float StoredWidth() const { return CHierarchyObject2D::GetWidth(); }
    float StoredHeight() const { return CHierarchyObject2D::GetHeight(); }
    // The font's ascent minus descent, rounded, and the pitch of consecutive lines.
    std::int32_t RoundedLineHeight() const;
    std::int32_t RoundedLineStep() const;

    float lineSpacing_ = 0.0f;
    std::string fontName_ = "Default";
    std::string text_;
    std::int32_t horizontalAlign_ = 0;
    std::int32_t verticalAlign_ = 0;
    bool layoutPending_ = true;
    bool alignmentPending_ = true;
    bool selfSizing_ = false;
    bool catchingUp_ = false;
    std::vector<std::shared_ptr<IGfxText2D>> lines_;
    float ascent_ = 0.0f;
    float descent_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::unique_ptr<CLabelEffect> effect_;
    std::uint32_t layoutCount_ = 0;
    // The "Translate text" switch the last layout read the text under.
    bool linesTranslated_ = true;
};

} // namespace Velto
