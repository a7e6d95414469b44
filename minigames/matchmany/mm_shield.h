#pragma once
// CMMShield: a shield over a tile's gem. It takes no input, so the gem below hears the
// pointer and refuses; it breaks when its gem is destroyed.
#include "minigames/matchmany/mm_object.h"

namespace Velto {

class CMMShield : public CMMObject {
public:
    CMMShield();
    ~CMMShield() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    void OnLoaded() override;
};

} // namespace Velto
