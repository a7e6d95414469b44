#pragma once
// The actions that turn a page container's pages (next, previous, a given number) and the
// label that shows the current page number. Each finds its container by "Page Container" or,
// when that was never set, as its nearest page-container ancestor.
#include "reflection/reference_ptr.h"
#include "scripting/action_logic.h"
#include "widgets/dynamic_label.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class CPageContainer;

// The reference when it resolves; the nearest container above the object when it was never
// set; empty for a set reference whose object is gone or of another class.
std::shared_ptr<CPageContainer> FindPageContainerOf(const CHierarchyObject& object,
                                                    const reference_ptr<CPageContainer>& reference);

class CPageContainerAction : public CActionLogic {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CPageContainer> FindPageContainer() const { return FindPageContainerOf(*this, pageContainer); }

    reference_ptr<CPageContainer> pageContainer;
};

class CShowNextPageAction : public CPageContainerAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    // False without a container.
    bool Execute() override;
};

class CShowPrevPageAction : public CPageContainerAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    bool Execute() override;
};

class CShowPageAction : public CPageContainerAction {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // The number goes to the container unchanged; it refuses what it has no child for.
    bool Execute() override;

    std::int32_t pageNumber = 1;
};

class CPageNumberLabel : public CDynamicLabel {
public:
    ~CPageNumberLabel() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::shared_ptr<CPageContainer> FindPageContainer() const { return FindPageContainerOf(*this, pageContainer); }
    // "<page>", or "<page><divider><count>" with "Display Page Count"; nothing without a
    // container.
    void UpdatePageNumber();

    // The characters the text can hold, for the resource tools.
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    void OnEnter() override;
    // Follows the container's page switches, unless loaded for inspection.
    void OnLoaded() override;

    reference_ptr<CPageContainer> pageContainer;
    bool displayPageCount = false;
    std::string dividerString = " / ";
};

} // namespace Velto
