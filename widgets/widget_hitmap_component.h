#pragma once
// CWidgetHitmapComponent: an editor-side component whose "Generate hitmap" command builds the
// widget's hit map from its PNG or DDS texture (or a named base image), writes it as a 1-bit
// BMP beside the texture and names it in the widget's "Hitmap file".
#include "widgets/widget_component.h"

#include <cstdint>
#include <string>

namespace Velto {

class CWidgetHitmapComponent : public CWidgetComponent {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // True when a file was written and the widget's "Hitmap file" names it.
    bool GenerateHitmap();

    std::int32_t GetGenerationMode() const { return generationMode_; }
    std::int32_t GetGenerationQuality() const { return generationQuality_; }
    const std::string& GetGenerationBase() const { return generationBase_; }

private:
    std::int32_t generationMode_ = 0;
    std::int32_t generationQuality_ = 0;
    std::string generationBase_;
};

} // namespace Velto
