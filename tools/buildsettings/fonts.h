#pragma once
// The font layer of a resources set: the font definitions file and the default gensize scale.
#include <string>

#include "tools/buildsettings/textures.h"

namespace Velto {

// The file dialog's filter of "Fonts Definitions File".
extern const char* const kFontsDefinitionsFileFilter;

class CBuildSettings_Fonts : public CBuildSettings_Textures {
public:
    CBuildSettings_Fonts();
    ~CBuildSettings_Fonts() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The definitions file becomes "fonts.kyvefont".
    void ApplyPlatformDefaults() override;

    const std::string& GetFontsDefinitionsFile() const { return fontsDefinitionsFile_; }
    float GetDefaultGenSizeFactor() const { return defaultGenSizeFactor_; }

private:
    std::string fontsDefinitionsFile_;
    float defaultGenSizeFactor_ = 1.0f;
    [[maybe_unused]] bool useVeltoFontFormat_ = true;
};

} // namespace Velto
