#pragma once
// CCharcoalSubRegion: marks a part of a charcoal target's picture with a widget placed over it
// and runs its own "OnFinished" once that part is revealed far enough, so a script can react
// to one detail of the picture before the whole target is done. It finishes once.
#include "hierarchy/hierarchy_object.h"
#include "reflection/reference_ptr.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CCharcoalTarget;
class CWidget;

class CCharcoalSubRegion : public CHierarchyObject {
public:
    CCharcoalSubRegion();
    ~CCharcoalSubRegion() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Maps the region onto the target's grid and takes the range's maximum; nothing without a region.
    void Attach(const std::shared_ptr<CCharcoalTarget>& target);
    // Counts the range's coverage and finishes at the threshold.
    void Update(const std::shared_ptr<CCharcoalTarget>& target);

    bool IsFinished() const { return finished_; }
    std::int32_t GetSum() const { return sum_; }
    std::int32_t GetCurrentCoverage() const { return coverage_; }
    std::int32_t GetMappedX() const { return mappedX_; }
    std::int32_t GetMappedY() const { return mappedY_; }
    std::int32_t GetMappedW() const { return mappedW_; }
    std::int32_t GetMappedH() const { return mappedH_; }
    void SetRegion(const std::shared_ptr<CWidget>& region);

    float threshold = 0.6f;

private:
    reference_ptr<CWidget> region_;
    std::int32_t mappedX_ = 0;
    std::int32_t mappedY_ = 0;
    std::int32_t mappedW_ = 0;
    std::int32_t mappedH_ = 0;
    std::int32_t sum_ = 0;
    std::int32_t coverage_ = 0;
    bool finished_ = false;
};

} // namespace Velto
