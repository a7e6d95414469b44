#pragma once
// CText: a label laid out paragraph by paragraph (a paragraph ends at a mandatory break),
// with "Paragraph Spacing" added once per paragraph boundary. "Clamp text" has no effect.
#include "widgets/label.h"

#include <cstdint>
#include <vector>

namespace Velto {

class CText : public CLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Without a font nothing changes and the label stays pending.
    void LayoutText() override;
    float GetLineY(std::uint32_t index) override;

    float GetParagraphSpacing() const { return paragraphSpacing_; }
    // The paragraph of each line, from 0; paragraphs without a line still count.
    const std::vector<std::uint32_t>& GetParagraphOfLine() const { return paragraphOfLine_; }

private:
    float paragraphSpacing_ = 0.0f;
    std::vector<std::uint32_t> paragraphOfLine_;
};

} // namespace Velto
