#pragma once
// CDiaryPageNumber: a label inside a diary tab that shows the tab's current page number,
// optionally with the page count. It never updates itself: its tab refreshes it when it
// switches pages, and the diary when it opens.
#include "reflection/reference_ptr.h"
#include "widgets/label.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CDiaryTab;

class CDiaryPageNumber : public CLabel {
public:
    ~CDiaryPageNumber() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Types 0 and 1 count the two sides of a spread (1, 3, 5 ... and 2, 4, 6 ... out of twice
    // the count), 2 counts from 1, any other from 0. Outside a tab the text stays.
    void Refresh();
    // The nearest tab above, found once and kept even when the label moves.
    std::shared_ptr<CDiaryTab> FindTab();

    // The characters the text can hold, for the resource tools.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;

    std::int32_t pageNumberType = 0;
    bool displayPageCount = false;
    std::string dividerString = " / ";

private:
    reference_ptr<CHierarchyObject> tab_;
};

} // namespace Velto
