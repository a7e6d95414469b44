#pragma once
// What the classes below the evidence board ask of the live board (game/deduction/mosaic.h),
// which installs itself while it is the live one. Empty slot: no board, nothing possible.
#include <memory>

namespace Velto {

class CHierarchyObject;

class IMosaicService {
public:
    virtual ~IMosaicService() = default;
    // A deduction or a minor deduction can be finished now; false in the simple mode.
    virtual bool IsAnyDeductionPossible() const = 0;
    // The object's piece is set.
    virtual bool IsEvidenceSet(const std::shared_ptr<CHierarchyObject>& object) = 0;
};

IMosaicService* GetMosaicService();
void SetMosaicService(IMosaicService* service);

} // namespace Velto
