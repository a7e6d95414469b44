#pragma once
// The text layer of a resources set: the localized text dictionaries it uses.
#include <string>
#include <vector>

#include "tools/buildsettings/fonts.h"

namespace Velto {

// The file dialog's filter of "Text Files".
extern const char* const kTextFilesFilter;

class CBuildSettings_Texts : public CBuildSettings_Fonts {
public:
    CBuildSettings_Texts();
    ~CBuildSettings_Texts() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // "text.xml" alone, followed by "text_ios.xml" on iOS.
    void ApplyPlatformDefaults() override;

    const std::vector<std::string>& GetTextFiles() const { return textFiles_; }

private:
    std::vector<std::string> textFiles_;
};

} // namespace Velto
