#pragma once
// CEditBox: a one-line text entry. It draws its text and a blinking caret "|" with two text
// drawables, takes only the characters of its "Valid Charset" (a locale key or a literal set),
// limits the text to a number of characters or a drawn width, moves the caret with the arrow
// keys and runs "OnAccept" on Enter and "OnCancel" on Escape. Keys reach it only while it is
// "Active", visible and inside the top open dialog. Every length and position counts code
// points of the UTF-8 text. The typed text is data only: nothing here makes a path or a
// command of it.
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class IGfxText2D;

class CEditBox : public CWidget {
public:
    // The default "Valid Charset": 95 printable ASCII characters, the apostrophe twice.
    static const char* const kDefaultCharset;

    CEditBox();
    ~CEditBox() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual bool IsActive() const;
    // The setters of registered values go through the property, which notifies the change.
    virtual void SetActive(bool active);
    virtual std::string GetText() const;
    // Clamped to the limit; the caret stays where it was, within the text. No notification.
    virtual void SetText(const std::string& text);
    virtual float GetMaxWidth() const;
    virtual void SetMaxWidth(float maxWidth);
    virtual bool IsPixelWidth() const;
    virtual void SetPixelWidth(bool pixelWidth);
    // The size of the renderer's font "Font Name"; 10 without a renderer or such a font.
    virtual float GetFontSize() const;
    virtual std::string GetFontName() const;
    virtual void SetFontName(const std::string& name);
    virtual void SetValidCharset(const std::string& charset);
    // "Valid Charset" looked up as a locale key; a value that is no key comes back unchanged.
    virtual std::string GetValidCharset();
    virtual void Clear();

    // SetText, then the caret at the end.
    void SetTextCaretAtEnd(const std::string& text);
    // The next accepted character, Backspace or Delete first clears the text; an arrow key
    // drops the flag.
    void SetReplaceOnInput(bool replace) { replaceOnInput_ = replace; }
    bool IsReplaceOnInput() const { return replaceOnInput_; }
    std::int32_t GetCaretIndex() const { return caretIndex_; }
    bool IsCaretShown() const { return caretShown_; }
    std::int32_t GetHorizontalAlign() const { return horizontalAlign_; }
    const std::shared_ptr<IGfxText2D>& GetTextObject() const { return textObject_; }
    const std::shared_ptr<IGfxText2D>& GetCaretObject() const { return caretObject_; }
    // The character limit: "Max Width" rounded to the nearest integer, 0 for a negative one.
    std::int32_t GetCharacterLimit() const;
    // The caret's x inside the text: its centre sits on the insertion point.
    float GetCaretOffset();
    // The first dialog ancestor is the hierarchy's top dialog; false without a dialog ancestor.
    bool HasInputFocus() const;

    void Update(float seconds) override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    bool KeyDown(std::int32_t key) override;
    bool Char(std::uint32_t character) override;

private:
    bool TakesInput() const;
    void ClampText();
    void UpdateText();
    void UpdateCaretVisibility();
    void CreateTextObjects();
    void ShowTextInput();
    std::size_t Length() const;
    // Removes the code point with that index.
    void EraseCodePoint(std::size_t index);
    template <class T>
    void SetProperty(const char* name, const T& value);

    bool active_ = false;
    bool pixelWidth_ = false;
    bool replaceOnInput_ = false;
    float maxWidth_ = 16.0f;
    std::string text_;
    std::string fontName_ = "Default";
    std::string validCharset_;
    std::string resolvedCharset_;
    std::shared_ptr<IGfxText2D> textObject_;
    std::shared_ptr<IGfxText2D> caretObject_;
    bool caretShown_ = false;
    std::int32_t caretIndex_ = 0;
    float blinkTimer_ = 0.0f;
    std::int32_t horizontalAlign_ = 0;
};

} // namespace Velto
