/*
 * Wraps a label's text paragraph by paragraph and places the lines with an extra gap at each
 * paragraph boundary. LayoutText splits the text, wraps each piece and records in paragraphOfLine_
 * which paragraph a line came from; GetLineY reads that map to add the gaps. The spacing therefore
 * affects positions only, not where lines break.
 */
#include "widgets/text.h"

#include "hierarchy/gfx_interfaces.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/typed_field.h"
#include "widgets/text_lines.h"

namespace Velto {

VELTO_RTTI_CLASS(CText, CLabel, "CText", 0);

bool CText::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    SetFieldDescription(
        classInfo->AddField(CreateFloatField("", "Paragraph Spacing", VELTO_FIELD_OFFSET(CText, paragraphSpacing_))),
        "This property specifies the distance between paragraphs.");
    return true;
}

void CText::OnNotification(const std::shared_ptr<CClassField>& field) {
    CLabel::OnNotification(field);
    // The spacing enters GetLineY but not LayoutText, so only the alignment is marked. The name
    // must match the one given in RegisterMembers.
    if (field && field->GetName() == "Paragraph Spacing")
        MarkAlignment();
}

void CText::LayoutText() {
    const std::shared_ptr<IGfxFont> font = FindFont();
    if (!font)
        return;
    paragraphOfLine_.clear();
    std::vector<std::string> paragraphs;
    SplitTextLines(ResolveText(), paragraphs);
    std::vector<std::string> lines;
    std::vector<std::string> wrapped;
    for (std::uint32_t paragraph = 0; paragraph < paragraphs.size(); ++paragraph) {
        // An empty paragraph wraps to no line but still uses up its number: "a\n\nb" gives two
        // lines, in paragraphs 0 and 2, so two gaps separate them.
        WrapTextLines(paragraphs[paragraph], StoredWidth(), font, wrapped);
        for (std::string& line : wrapped) {
            lines.push_back(std::move(line));
            paragraphOfLine_.push_back(paragraph);
        }
    }
    if (!EnsureLineObjects(lines.size()))
        return;
    if (SetLineTexts(lines))
        SetLinesDone();
}

float CText::GetLineY(std::uint32_t index) {
    if (index >= GetLineCount())
        return 0.0f;
    if (lineHeight_ <= 0.0f)
        RefreshFontMetrics();
    const std::int32_t g = RoundedLineHeight();
    const std::int32_t step = RoundedLineStep();
    const std::int32_t gap = static_cast<std::int32_t>(paragraphSpacing_ + 0.5f);
    const std::int32_t height = static_cast<std::int32_t>(StoredHeight() + 0.5f);
    const auto count = static_cast<std::int32_t>(lines_.size());
    const std::int32_t last = count >= 2 ? count - 1 : 0;
    const std::int32_t top = count > 0 ? g : 0;
    const auto i = static_cast<std::int32_t>(index);
    const auto paragraphOf = [&](std::size_t line) -> std::int32_t {
        if (paragraphOfLine_.empty())
            return 0;
        return static_cast<std::int32_t>(line < paragraphOfLine_.size() ? paragraphOfLine_[line]
                                                                        : paragraphOfLine_.back());
    };
    const std::int32_t paragraph = paragraphOf(index);
    const std::int32_t lastParagraph = paragraphOfLine_.empty() ? 0 : paragraphOf(paragraphOfLine_.size() - 1);
    switch (verticalAlign_) {
    case 0:
    case 1:
        return static_cast<float>(i * step + gap * paragraph);
    case 2:
        // Centres the block. With line height 20, step 24, gap 10, height 100 and three lines in
        // paragraphs 0, 0, 1, the free space is 100 - 20 - 48 - 10 = 22, so the last line lands at
        // 48 + 10 + 11 = 69.
        return static_cast<float>(i * step + gap * paragraph + (height - top - step * last - gap * lastParagraph) / 2);
    case 3:
        return static_cast<float>(height - top + step * (i - last) - gap * (lastParagraph - paragraph));
    case 4:
        // Spreads the lines over the full height, without paragraph gaps. The first line returns
        // early, which spares a single line the division by zero.
        return i == 0 ? 0.0f : static_cast<float>(i * (height - g) / (count - 1));
    default:
        return 0.0f;
    }
}

} // namespace Velto
