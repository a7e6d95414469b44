#pragma once
// CRadioGroup: an invisible widget that keeps at most one of its toggle buttons on and one
// of its check boxes checked. It collects its direct children of those classes once, after
// loading, and settles them: the first toggled member stays on, any later one goes off.
#include "widgets/widget.h"

#include <memory>
#include <vector>

namespace Velto {

class CCheckbox;
class CToggleButton;

class CRadioGroup : public CWidget {
public:
    CRadioGroup();
    ~CRadioGroup() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The chosen member on, every other off, with their events in member order; then the
    // "OnSelectionChanged" actions.
    void SelectToggle(const std::shared_ptr<CToggleButton>& chosen);
    // Unchecks every other check box of the group that still exists.
    void UncheckOthers(const std::shared_ptr<CCheckbox>& checked);
    // Every member off with its events; no "OnSelectionChanged".
    void Reset();

    const std::vector<std::shared_ptr<CToggleButton>>& GetMembers() const { return members_; }

    void OnLoaded() override;
    void Destroy() override;

private:
    std::vector<std::shared_ptr<CToggleButton>> members_;
    std::vector<std::weak_ptr<CCheckbox>> checkboxes_;
};

} // namespace Velto
