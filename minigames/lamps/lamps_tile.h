#pragma once
// CLampsTile: one cell of the lamps board, and the light overlay of that cell, shown while
// the light of at least one lantern reaches it.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CLampsTile : public CPanel {
public:
    CLampsTile();
    ~CLampsTile() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool IsSolution() const { return solution_; }
    bool IsInitiallyOccupied() const { return initiallyOccupied_; }
    // A wall: no lantern stands on it, light stops in front of it, the win does not need it.
    bool IsDisabled() const { return disabled_; }
    bool IsOccupied() const { return occupied_; }
    void SetSolution(bool on) { solution_ = on; }
    void SetInitiallyOccupied(bool on) { initiallyOccupied_ = on; }
    void SetDisabled(bool on) { disabled_ = on; }
    void SetOccupied(bool on) { occupied_ = on; }

    // The lanterns whose light reaches the cell; not saved.
    std::int32_t GetLightCount() const { return lightCount_; }
    void SetLightCount(std::int32_t count) { lightCount_ = count; }

private:
    bool solution_ = false;
    bool initiallyOccupied_ = false;
    bool disabled_ = false;
    bool occupied_ = false;
    std::int32_t lightCount_ = 0;
};

} // namespace Velto
