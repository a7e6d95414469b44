#pragma once
// CMMGem: a gem; a click removes a group of three or more equal gems.
// For now an object of its kind and no more; the board's turns give it its behaviour.
#include "minigames/matchmany/mm_object.h"

namespace Velto {

class CMMGem : public CMMObject {
public:
    CMMGem();
    ~CMMGem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

} // namespace Velto
