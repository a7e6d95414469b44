/*
 * Labels under test run against doubles whose measures are simple enough to work out by hand. A
 * label asks the installed LabelRenderer for drawables, and each drawable looks its font up by
 * name in that same renderer, so changing the fonts table or a font's numbers changes what the
 * next measurement gives. The fixture joins these parts to the core before the widget fixture sets
 * up, and its helpers make a label, run its pending layout and read its lines back. Fonts,
 * drawables, renderer and dictionary keep their state in public fields, so a test can set a value
 * or read a counter directly.
 */
#pragma once
// The label suites' fixture: the widget fixture with a renderer whose fonts are doubles of
// fixed advance (10 px, ascent 8, descent -2, line height 12 unless a test says otherwise),
// whose text drawables measure their text with their font and count their creations, and
// a dictionary that translates the keys a test gives it.
#include "widget_test_support.h"

#include "core/utf8.h"
#include "hierarchy/validation_report.h"
#include "io/locale_system.h"
#include "reflection/field_property.h"
#include "support/gfx_doubles.h"
#include "widgets/base_label.h"
#include "widgets/label.h"
#include "widgets/text.h"
#include "widgets/text_lines.h"

#include <map>

namespace Velto::Test {

// Every code point advances by the same width, or by a width the table gives it.
class FixedAdvanceFont final : public IGfxFont {
public:
    explicit FixedAdvanceFont(float advanceWidth = 10.0f) : advance(advanceWidth) {}
    int GetSize() override { return 12; }
    int GetGenSize() override { return 12; }
    int GetTop() override { return ascent; }
    int GetBottom() override { return descent; }
    int GetBaselineOffset() override { return 0; }
    int GetLineHeight() override { return lineHeight; }
    // The descent is negative, so subtracting it adds: 8 - (-2) = 10. This is less than the line
    // height of 12, which lets a test tell the two measures apart.
    int GetFullHeight() override { return ascent - descent; }
    int GetInkTop() override { return ascent; }
    int GetInkBottom() override { return descent; }
    int GetInkHeight() override { return ascent - descent; }
    bool HasShadow() override { return false; }
    const vec2& GetShadowOffset() override { return shadowOffset; }
    const color& GetShadowColor() override { return shadowColor; }
    // The count is in code points, not bytes, and the text may end sooner; entries past its end
    // are left as they were. Either array may be null. For "ab" the offsets are 0 and 10 and the
    // advances 10 and 10.
    void GetAdvances(const char* text, int count, float* outOffsets, float* outAdvances) override {
        float pen = 0.0f;
        const char* cursor = text;
        for (int i = 0; i < count && *cursor != '\0'; ++i) {
            // Utf8DecodeNext moves the cursor past the whole sequence, which is what keeps i a
            // count of code points.
            const float width = AdvanceOf(Utf8DecodeNext(cursor));
            if (outOffsets != nullptr)
                outOffsets[i] = pen;
            if (outAdvances != nullptr)
                outAdvances[i] = width;
            pen += width;
        }
    }
    // Counting the code points first lets MeasureText cover the whole string. The two outputs are
    // passed on but never written.
    float MeasureString(const std::string& text, float* outTop, float* outBottom) override {
        return MeasureText(static_cast<int>(Utf8Length(text)), text.c_str(), outTop, outBottom);
    }
    // Stops at the count or at the terminating zero, whichever comes first. A caller that passes
    // pointers for top and bottom finds them unchanged.
    float MeasureText(int count, const char* text, float*, float*) override {
        float width = 0.0f;
        const char* cursor = text;
        for (int i = 0; i < count && *cursor != '\0'; ++i)
            width += AdvanceOf(Utf8DecodeNext(cursor));
        return width;
    }
    bool Reload() override { return true; }

    // A width in the table wins over the common one, so a test can make a single character wider
    // or narrower.
    float AdvanceOf(std::uint32_t codePoint) const {
        const auto found = advances.find(codePoint);
        return found == advances.end() ? advance : found->second;
    }

    // The measures are read at each call, so a test may change them while labels already use the
    // font; lines placed earlier keep their places until they are aligned or laid out again.
    float advance;
    std::map<std::uint32_t, float> advances;
    int ascent = 8;
    int descent = -2;
    int lineHeight = 12;
    vec2 shadowOffset{};
    color shadowColor{};
};

// A text drawable as the label meets it: its width is its text measured by its font, or a
// width a test sets.
class LineDrawable final : public IGfxText2D {
public:
    // Takes a way to find fonts and not a font, so the current fontName is resolved at each
    // measurement and a font registered later is found.
    explicit LineDrawable(std::function<std::shared_ptr<IGfxFont>(const std::string&)> fonts)
        : findFont(std::move(fonts)) {}

    bool IsVisible() override { return visible; }
    bool SetVisible(bool on) override {
        visible = on;
        return true;
    }
    // Returns true just when the state changes: exchange gives back the old value, so activating
    // twice answers true and then false. Deactivate follows the same rule.
    bool Activate() override { return !std::exchange(active, true); }
    bool Deactivate() override { return std::exchange(active, false); }
    bool IsActive() override { return active; }
    // The owner is held weakly, so this gives null once the object is gone. The result is written
    // to the caller's pointer, and the reference returned is to that pointer.
    std::shared_ptr<CHierarchyObject>& GetOwner(std::shared_ptr<CHierarchyObject>& out) override {
        return out = owner.lock();
    }
    bool SetOwner(const std::shared_ptr<CHierarchyObject>& object) override {
        owner = object;
        return true;
    }
    const Matrix4* GetMatrix() override { return &matrix; }
    bool SetMatrix(const Matrix4& value) override {
        matrix = value;
        return true;
    }
    // There is no parent transform here, so an absolute matrix and a local one are stored alike.
    bool SetAbsoluteMatrix(const Matrix4& value) override { return SetMatrix(value); }
    std::uint32_t GetOrder() override { return order; }
    bool SetOrder(std::uint32_t value) override {
        order = value;
        return true;
    }
    std::uint32_t GetGroup() override { return group; }
    bool SetGroup(std::uint32_t value) override {
        group = value;
        return true;
    }
    bool SetTimeSource(const std::shared_ptr<IAVSyncTimer>&) override { return false; }
    const color* GetColor() override { return &tint; }
    bool SetColor(const color& value) override {
        tint = value;
        return true;
    }
    std::int32_t GetBlendMode() override { return 1; }
    bool SetBlendMode(std::int32_t) override { return true; }
    void Update(float) override {}
    const std::string& GetText() override { return text; }
    // The counter rises at each call, even when the text is the same as before.
    bool SetText(const std::string& value) override {
        text = value;
        ++textChanges;
        return true;
    }
    const std::string& GetFontName() override { return fontName; }
    bool SetFont(const std::string& name) override {
        fontName = name;
        return true;
    }
    float GetWidth() override {
        // Any negative value means "measure the text", so a test can set a width of 0 and have it
        // used.
        if (fixedWidth >= 0.0f)
            return fixedWidth;
        const std::shared_ptr<IGfxFont> font = GetFont();
        // With no font for the name the line is 0 wide, and the call does not fail.
        return font ? font->MeasureString(text, nullptr, nullptr) : 0.0f;
    }
    float GetFontHeight() override { return 0.0f; }
    bool SetPixelSnap(bool on) override {
        pixelSnap = on;
        return true;
    }
    bool GetPixelSnap() override { return pixelSnap; }
    std::shared_ptr<IGfxFont> GetFont() override { return findFont ? findFont(fontName) : nullptr; }
    float GetFontTop() override { return 0.0f; }
    float GetFontBottom() override { return 0.0f; }
    float GetFullHeight() override { return 0.0f; }
    float GetLineHeight() override { return 0.0f; }
    float GetTextTop() override { return 0.0f; }
    float GetTextBottom() override { return 0.0f; }
    float GetTextHeight() override { return 0.0f; }

    // The translation the label gave the line.
    vec2 Position() const { return {matrix(3, 0), matrix(3, 1)}; }

    // May be empty; GetFont then answers null.
    std::function<std::shared_ptr<IGfxFont>(const std::string&)> findFont;
    std::string text;
    std::string fontName = "Default";
    float fixedWidth = -1.0f;
    bool visible = true;
    bool active = false;
    bool pixelSnap = true;
    int textChanges = 0;
    std::weak_ptr<CHierarchyObject> owner;
    std::uint32_t order = 0;
    std::uint32_t group = 0;
    color tint{};
    Matrix4 matrix;
};

class LabelRenderer final : public StubGfxRenderer {
public:
    std::shared_ptr<IGfxText2D> CreateText2D() override {
        // Counted before the refusal, so the number is of requests made and not of drawables
        // handed out.
        ++textCreations;
        if (refuseTexts)
            return nullptr;
        // The lambda keeps a plain pointer to this renderer, so the renderer has to be alive
        // whenever one of its drawables looks up a font.
        return std::make_shared<LineDrawable>([this](const std::string& name) { return GetFont(name); });
    }
    std::shared_ptr<IGfxImage2D> CreateImage2D() override {
        ++imageCreations;
        if (refuseImages)
            return nullptr;
        return std::make_shared<RecordingGfxObject>("image");
    }
    // An unknown name gives null, with no fall back to "Default"; tests use this to take a label's
    // font away.
    std::shared_ptr<IGfxFont> GetFont(const std::string& name) override {
        const auto found = fonts.find(name);
        return found == fonts.end() ? nullptr : found->second;
    }
    std::int32_t NextId() override { return nextId++; }

    std::map<std::string, std::shared_ptr<IGfxFont>> fonts;
    int textCreations = 0;
    int imageCreations = 0;
    bool refuseTexts = false;
    bool refuseImages = false;
    std::int32_t nextId = 1;
};

// Keys it holds translate; others answer themselves.
class DictionaryDouble final : public ILocaleSystem {
public:
    void LoadTexts(const std::vector<std::string>&) override {}
    void LoadTextFiles(const std::string&) override {}
    // The return value tells a translation from an echo: a key not held is copied to outText, yet
    // the answer is false. An empty key also answers false but leaves outText as it was. Both
    // count as a look-up.
    bool GetText(const char* key, std::string& outText) override {
        ++lookUps;
        if (*key == '\0')
            return false;
        const auto found = texts.find(key);
        outText = found == texts.end() ? std::string(key) : found->second;
        return found != texts.end();
    }
    // Goes through the overload above, so it counts one look-up, and an empty key gives an empty
    // string.
    std::string GetText(const char* key) override {
        std::string text;
        GetText(key, text);
        return text;
    }
    std::string ExpandText(const std::string& text) override { return text; }
    // Does not touch the look-up counter.
    bool TextExists(const std::string& key) override { return texts.count(key) != 0; }
    LocaleCharacterSet GetCharacterSet() override { return LocaleCharacterSet(); }
    std::shared_ptr<ILocaleEditor> GetLocaleEditor() override { return nullptr; }
    void SetFlag(bool) override {}
    bool GetFlag() override { return false; }

    std::map<std::string, std::string> texts;
    int lookUps = 0;
};

class RecordingReport final : public IValidationReport {
public:
    void AddMessage(const std::string& text, const std::string& path, std::int32_t kind) override {
        // One string per message lets a test compare text, path, kind and order in a single
        // vector: "text", "a/b" and 0 become "text @a/b 0".
        messages.push_back(text + " @" + path + " " + std::to_string(kind));
    }
    std::vector<std::string> messages;
};

class LabelFixture : public WidgetFixture {
protected:
    void SetUp() override {
        // Font and dictionary are put in place before the base SetUp, so whatever it builds can
        // already find them.
        renderer->fonts["Default"] = font;
        core.locale = dictionary;
        WidgetFixture::SetUp();
    }

    // A label of that class, Width and vertical align, showing the text plainly.
    template <class T = CLabel>
    std::shared_ptr<T> MakeLabel(const std::string& text, float width = 100.0f, std::int32_t verticalAlign = 1) {
        auto label = Make<T>("Label");
        if (!label)
            return nullptr;
        // Width and alignment go in before the text, so the first line count asked for is already
        // made with them. An alignment of 0 also lets the height follow the lines.
        label->SetWidth(width);
        label->SetVerticalAlign(verticalAlign);
        label->SetPlainText(text);
        return label;
    }
    // Reads the lines as they stand and does not run a pending layout, so ask for GetLineCount or
    // call Update first after a change. Gives null past the last line. The label keeps ownership,
    // so fetch the pointer again after a layout.
    static LineDrawable* Line(const CBaseLabel& label, std::size_t index) {
        return index < label.GetLineObjects().size() ? dynamic_cast<LineDrawable*>(label.GetLineObjects()[index].get())
                                                     : nullptr;
    }
    static std::vector<std::string> LineTexts(CBaseLabel& label) {
        std::vector<std::string> texts;
        // Called for its effect: it runs a pending layout. Without it the loop could read the
        // lines from before the last change.
        label.GetLineCount();
        for (const auto& line : label.GetLineObjects())
            texts.push_back(line->GetText());
        return texts;
    }
    template <class T>
    static bool SetProperty(CRttiClass& object, const char* name, T value) {
        // The property is looked up by its displayed name, and an unknown name gives false, so
        // wrapping the call in ASSERT_TRUE also catches a misspelt one.
        const std::shared_ptr<IProperty> property = object.FindProperty(name, "");
        if (!property)
            return false;
        // The type of the argument picks the setter, so pass exactly bool, float or std::int32_t.
        // Any other type goes to SetString, which is why 10.0f needs its f.
        if constexpr (std::is_same_v<T, bool>)
            return property->SetBool(value);
        else if constexpr (std::is_same_v<T, float>)
            return property->SetFloat(value);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return property->SetInt(value);
        else
            return property->SetString(value);
    }

    std::shared_ptr<FixedAdvanceFont> font = std::make_shared<FixedAdvanceFont>();
    std::shared_ptr<LabelRenderer> renderer = std::make_shared<LabelRenderer>();
    // Members are built in the order declared, so the renderer exists before it is installed. On
    // destruction the installation goes first, while the renderer is still held.
    RendererInstallation installation{renderer};
    std::shared_ptr<DictionaryDouble> dictionary = std::make_shared<DictionaryDouble>();
};

} // namespace Velto::Test
