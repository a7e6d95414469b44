#pragma once
// CCommentLabel: a label that remembers the font and colour it was loaded with, so that
// comments naming none of their own fall back to them.
#include "widgets/label.h"

#include <string>

namespace Velto {

class CCommentLabel : public CLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;

    const std::string& GetDefaultFont() const { return defaultFont_; }
    const color& GetDefaultColor() const { return defaultColor_; }

private:
    std::string defaultFont_;
    color defaultColor_{0.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace Velto
