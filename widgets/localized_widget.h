#pragma once
// CLocalizedWidget: a container visible only while the game runs in one of its listed
// languages. It decides once per hierarchy assignment and load; a later mismatch does not
// hide it again.
#include "widgets/widget.h"

#include <string>
#include <vector>

namespace Velto {

class CLocalizedWidget : public CWidget {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void SetHierarchy(const std::shared_ptr<CHierarchy>& hierarchy) override;
    void OnLoaded() override;
    bool IsVisible() const override;

    const std::vector<std::string>& GetLocalizations() const { return localizations_; }
    void SetLocalizations(std::vector<std::string> list) { localizations_ = std::move(list); }
    bool IsMatched() const { return matched_; }

private:
    // Lower-cases the list in place and sets matched on an entry equal to the language.
    void UpdateMatch();

    std::vector<std::string> localizations_;
    bool matched_ = false;
};

} // namespace Velto
