#pragma once
// CGfxObject: what the frame pass asks of every graphics object: whether it
// takes part in this frame, its sort key, and its prepare and draw steps.
#include <cstdint>
#include <memory>

namespace Velto {

class IRenderer;

class CGfxObject {
public:
    virtual ~CGfxObject() = default;

    // Visible (initially) and active (after activation).
    virtual bool IsDrawable() const { return visible_ && active_; }
    // Layer in the top 4 bits, order within the layer in the low 28.
    std::uint32_t GetSortKey() const { return sortKey_; }
    void SetLayer(std::uint32_t layer) { sortKey_ = (layer << 28) | (sortKey_ & 0x0FFFFFFFu); }
    void SetOrder(std::uint32_t order) { sortKey_ = (sortKey_ & 0xF0000000u) | (order & 0x0FFFFFFFu); }

    void SetVisible(bool visible) { visible_ = visible; }
    void Activate() { active_ = true; }
    void Deactivate() { active_ = false; }

    // Run for every listed object before any target is drawn.
    virtual bool Prepare(std::shared_ptr<IRenderer> renderer) {
        renderer.reset();
        return true;
    }
    virtual bool Draw(std::shared_ptr<IRenderer> renderer) {
        renderer.reset();
        return true;
    }

private:
    std::uint32_t sortKey_ = 0x70000000u;
    bool visible_ = true;
    bool active_ = false;
};

} // namespace Velto
