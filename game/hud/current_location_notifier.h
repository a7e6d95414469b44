#pragma once
// CCurrentLocationNotifier: a button that shows itself only in the scene of its "Hierarchy"
// node. It decides each time its parent turns visible; in between scripts may hide it.
#include "reflection/reference_ptr.h"
#include "widgets/button.h"

#include <memory>

namespace Velto {

class CProject_Hierarchy;

class CCurrentLocationNotifier : public CButton {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CCurrentLocationNotifier();
    ~CCurrentLocationNotifier() override;

    void Update(float seconds) override;
    // Visible exactly when the node's scene is this button's own; nothing changes when the
    // node or its scene is missing.
    void Refresh();

    reference_ptr<CProject_Hierarchy> hierarchy;

private:
    bool parentWasVisible_ = false;
};

} // namespace Velto
