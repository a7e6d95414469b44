#pragma once
// CLockButton: a plain button that a rotating field locks while it turns. Locked, it looks
// pressed (its up and over images show the down texture) and takes no input. The class has
// nothing of its own to save: the minigame finds its buttons by class.
#include "widgets/button.h"

#include <memory>

namespace Velto {

class CLockButton : public CButton {
public:
    CLockButton();
    ~CLockButton() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Lock();
    void Unlock();
};

} // namespace Velto
