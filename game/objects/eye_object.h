#pragma once
// CEyeObject: a panel whose "Eye Panel" follows the pointer, kept within "Move Radius"
// pixels of the eye object's position, like a pupil looking at the cursor.
#include "reflection/reference_ptr.h"
#include "widgets/panel.h"

#include <memory>

namespace Velto {

class CEyeObject : public CPanel {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CEyeObject();
    ~CEyeObject() override;

    void Update(float seconds) override;

    reference_ptr<CPanel> eyePanel;
    // Pixels.
    float moveRadius = 50.0f;
};

} // namespace Velto
