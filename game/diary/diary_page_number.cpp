/*
 * Turns the page position of the enclosing diary tab into label text. Refresh gets the tab from
 * FindTab, reads its index and count, and formats them by the three reflected fields.
 * CollectPropertyPairs reports the font together with the characters such text can need.
 */
#include "game/diary/diary_page_number.h"

#include "core/value_text.h"
#include "game/diary/diary_tab.h"
#include "reflection/class_field.h"
#include "reflection/class_registration.h"
#include "reflection/field_offset.h"
#include "reflection/rtti_cast.h"
#include "reflection/typed_field.h"

namespace Velto {

VELTO_RTTI_CLASS(CDiaryPageNumber, CLabel, "CDiaryPageNumber", 0);

bool CDiaryPageNumber::RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    using C = CDiaryPageNumber;
    bool ok = true;
    // The registration stands left of && ok, so a field that fails makes the result false without
    // keeping the later ones from being added.
    ok = SetFieldDescription(ApplyFieldFlags(classInfo->AddField(CreateIntField("", "Page number type",
                                                                                VELTO_FIELD_OFFSET(C, pageNumberType))),
                                             kFieldFlag40),
                             "Select a the type of the page number.") != nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateBoolField("", "Display Page Count", VELTO_FIELD_OFFSET(C, displayPageCount))),
             "If set to true, label will add page count to displayed information. \nFormat: PageNumber / PageCount") !=
             nullptr &&
         ok;
    ok = SetFieldDescription(
             classInfo->AddField(CreateStringField("", "Divider String", VELTO_FIELD_OFFSET(C, dividerString))),
             "Custom divider string used when displaying PageCount.\n Default: ' / '  ") != nullptr &&
         ok;
    return ok;
}

CDiaryPageNumber::~CDiaryPageNumber() = default;

std::shared_ptr<CDiaryTab> CDiaryPageNumber::FindTab() {
    // A search that finds no tab leaves the reference null, so the next call walks the parents
    // again.
    if (tab_.IsNull())
        for (CHierarchyObject* parent = GetParentObject(); parent != nullptr; parent = parent->GetParentObject())
            if (dynamic_cast<CDiaryTab*>(parent) != nullptr) {
                tab_.AssignObject(parent->GetSelf());
                break;
            }
    return DynamicCast<CDiaryTab>(tab_.Lock());
}

void CDiaryPageNumber::Refresh() {
    const std::shared_ptr<CDiaryTab> tab = FindTab();
    if (!tab)
        return;
    std::int32_t current = tab->GetCurrentPageIndex();
    std::int32_t count = tab->GetPageCount();
    // Without a page the index can be -1 and the count 0. Raised to 0 and 1, they make type 0 read
    // 1 / 2 instead of -1 / 0.
    if (current < 0)
        current = 0;
    if (count <= 0)
        count = 1;
    std::int32_t number = current;
    std::int32_t total = count;
    // Index 2 of 5 pages gives 5 / 10 for type 0, 6 / 10 for type 1, 3 / 5 for type 2 and 2 / 5
    // for any other.
    switch (pageNumberType) {
    case 0:
        number = 2 * current + 1;
        total = 2 * count;
        break;
    case 1:
        number = 2 * current + 2;
        total = 2 * count;
        break;
    case 2:
        number = current + 1;
        break;
    default:
        break;
    }
    std::string text = IntToString(number);
    if (displayPageCount)
        text += dividerString + IntToString(total);
    SetText(text);
}

void CDiaryPageNumber::CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) {
    CHierarchyObject::CollectPropertyPairs(list);
    list.emplace_back(GetFontName(), "0123456789 /");
    list.emplace_back(GetFontName(), dividerString);
}

} // namespace Velto
