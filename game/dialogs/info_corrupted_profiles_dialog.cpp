/*
 * Fills a fixed set of labels with profile names in their order, using nameCount_ as the index of
 * the next row. Hide clears the texts and the index, so the next showing starts again at row 0.
 */
#include "game/dialogs/info_corrupted_profiles_dialog.h"

#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"
#include "widgets/label.h"

namespace Velto {

VELTO_RTTI_CLASS(CInfoCorruptedProfilesDialog, CInfoDialog, "CInfoCorruptedProfilesDialog", 0);

bool CInfoCorruptedProfilesDialog::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CInfoCorruptedProfilesDialog;
    classInfo->AddField(CreateReferenceVectorField<CLabel>("", "Profile Labels", VELTO_FIELD_OFFSET(C, profileLabels)));
    return true;
}

void CInfoCorruptedProfilesDialog::AddCorruptedProfileName(const std::string& text) {
    // With three labels the indices run 0, 1, 2; a fourth name finds nameCount_ at 3 and is
    // dropped.
    if (nameCount_ >= static_cast<int>(profileLabels.size()))
        return;
    if (const std::shared_ptr<CLabel> label =
            DynamicCast<CLabel>(profileLabels[static_cast<std::size_t>(nameCount_)].Lock()))
        label->SetText(text);
    ++nameCount_;
}

void CInfoCorruptedProfilesDialog::Hide() {
    CInfoDialog::Hide();
    // The count and the texts are reset together: with the count left alone, new names would start
    // below empty rows.
    nameCount_ = 0;
    for (const reference_ptr<CLabel>& entry : profileLabels)
        if (const std::shared_ptr<CLabel> label = DynamicCast<CLabel>(entry.Lock()))
            label->SetText(std::string());
}

void CInfoCorruptedProfilesDialog::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CInfoDialog::CollectPropertyPairs(list);
    for (const reference_ptr<CLabel>& entry : profileLabels)
        if (const std::shared_ptr<CLabel> label = DynamicCast<CLabel>(entry.Lock())) {
            // A row's text ends in a number, so its font is listed with a space and the digits
            // besides the key.
            list.emplace_back(label->GetFontName(), " 0123456789");
            list.emplace_back(label->GetFontName(), kCorruptedProfileNameKey);
        }
}

void CInfoCorruptedProfilesDialog::CollectCodeResourceNames(std::vector<std::string>& sounds,
                                                           std::vector<std::string>& textKeys) const {
    CInfoDialog::CollectCodeResourceNames(sounds, textKeys);
    // The key is a constant in the code, not a registered field, so it is reported here.
    textKeys.push_back(kCorruptedProfileNameKey);
}

} // namespace Velto
