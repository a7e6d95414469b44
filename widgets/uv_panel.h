#pragma once
// CUVPanel: a panel that shows a rectangle of its texture, repeating the texture outside
// 0..1 when "No Texture Clamp" is set.
#include "widgets/panel.h"

namespace Velto {

class CUVPanel : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    SPanelUVRect GetUVRect() const override { return rect_; }
    bool GetTextureWrap() const override { return noTextureClamp_; }
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

private:
    SPanelUVRect rect_;
    bool noTextureClamp_ = false;
};

} // namespace Velto
