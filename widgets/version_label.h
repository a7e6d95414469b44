#pragma once
// CVersionLabel: a label whose text is made from the game project's edition and version
// and the program's build date, composed again before every layout.
#include "widgets/base_label.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto {

// The eight digits "yyyymmdd" of a date in the compiler's form "Mmm dd yyyy"; the month
// is 0 for a name it does not know.
std::string FormatBuildDate(const char* compilerDate);
// The program's build date so: from SOURCE_DATE_EPOCH when the build had one, else the
// compiler's date.
std::string GetBuildDateText();

class CVersionLabel : public CBaseLabel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void BuildVersionText(std::string& outText) const;

    // For the editor's font reports: the font and every character the text can hold.
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void RefreshTexts() override;
    void LayoutText() override;

private:
    std::vector<std::string> CharacterSets() const;

    std::string prefix_;
    bool appendBuildDate_ = true;
};

} // namespace Velto
