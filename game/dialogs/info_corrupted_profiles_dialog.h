#pragma once
// CInfoCorruptedProfilesDialog: lists the profiles set aside because they could not be read,
// one name a row; the rows empty again when it has faded out.
#include "game/dialogs/info_dialog.h"

#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CLabel;

class CInfoCorruptedProfilesDialog : public CInfoDialog {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Into the next row; ignored once every row has had one. Unset rows count.
    void AddCorruptedProfileName(const std::string& text);
    int GetNameCount() const { return nameCount_; }

    void Hide() override;
    using CInfoDialog::Hide;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // The key its rows' names are made from.
    void CollectCodeResourceNames(std::vector<std::string>& sounds, std::vector<std::string>& textKeys) const override;

    // The text of each row, followed by the profile's number.
    static constexpr const char* kCorruptedProfileNameKey = "CORRUPTED_PROFILE_NAME";

    std::vector<reference_ptr<CLabel>> profileLabels;

private:
    int nameCount_ = 0;
};

} // namespace Velto
