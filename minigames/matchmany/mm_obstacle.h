#pragma once
// CMMObstacle: an obstacle, taking hits through its texture stages.
// For now an object of its kind and no more; the board's turns give it its behaviour.
#include "minigames/matchmany/mm_object.h"

namespace Velto {

class CMMObstacle : public CMMObject {
public:
    CMMObstacle();
    ~CMMObstacle() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }
};

} // namespace Velto
