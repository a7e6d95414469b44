// The label layout of any text (a label's or what an edit box took in): break classes,
// mandatory splits and wrapping over a font of fixed advances, in the rules of no language,
// Chinese and Japanese. The first byte picks the language and the width.
#include <cstring>

#include "core/utf8.h"
#include "fuzz_support.h"
#include "hierarchy/gfx_interfaces.h"
#include "widgets/text_lines.h"

namespace {

// Ten units a code point, a code point's advance as the engine's decoder walks the text.
class FixedFont final : public Velto::IGfxFont {
public:
    int GetSize() override { return 12; }
    int GetGenSize() override { return 12; }
    int GetTop() override { return 10; }
    int GetBottom() override { return -2; }
    int GetBaselineOffset() override { return 0; }
    int GetLineHeight() override { return 14; }
    int GetFullHeight() override { return 12; }
    int GetInkTop() override { return 10; }
    int GetInkBottom() override { return -2; }
    int GetInkHeight() override { return 12; }
    bool HasShadow() override { return false; }
    const Velto::vec2& GetShadowOffset() override { return offset_; }
    const Velto::color& GetShadowColor() override { return shadow_; }
    void GetAdvances(const char* text, int count, float* outOffsets, float* outAdvances) override {
        const char* cursor = text;
        const char* const end = text + std::strlen(text);
        for (int i = 0; i < count && cursor < end; ++i) {
            Velto::Utf8DecodeNext(cursor, end);
            if (outOffsets != nullptr)
                outOffsets[i] = 10.0f * static_cast<float>(i);
            if (outAdvances != nullptr)
                outAdvances[i] = 10.0f;
        }
    }
    float MeasureString(const std::string& text, float*, float*) override {
        return 10.0f * static_cast<float>(text.size());
    }
    float MeasureText(int count, const char*, float*, float*) override { return 10.0f * static_cast<float>(count); }
    bool Reload() override { return true; }

private:
    Velto::vec2 offset_;
    Velto::color shadow_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    static const char* const languages[] = {"", "zh", "ja"};
    const std::string language = languages[data[0] % 3];
    const float width = static_cast<float>(data[0] / 3) * 4.0f;
    const std::string text = Velto::Fuzz::Text(data + 1, size - 1);
    std::vector<char> breaks;
    Velto::ComputeLineBreaks(text, language, breaks);
    if (breaks.size() != text.size())
        __builtin_trap();
    std::vector<std::string> lines;
    Velto::SplitTextLines(text, lines);
    FixedFont font;
    Velto::WrapTextLines(text, width, font, language, lines);
    return 0;
}
