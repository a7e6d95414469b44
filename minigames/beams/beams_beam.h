#pragma once
// CBeamsMGBeam: one straight segment of a light beam, a thin panel stretched from its start to
// its end under the frame's "Beam Root". It knows the source at the root of its chain, the
// piece that emitted it, the piece it ends on, its colour flags and how many reflections lie
// between it and its source. The frame lends segments out and takes them back; none is ever
// destroyed while the frame lives.
#include "widgets/panel.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Velto {

class CBeamsMGElement;
class CBeamsMGSource;
class CParticleEffect2D;

class CBeamsMGBeam : public CPanel {
public:
    // Seconds a segment's particle effects are run ahead, so they fill a new length at once.
    static constexpr float kParticlePreRun = 100.0f;

    CBeamsMGBeam();
    ~CBeamsMGBeam() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Stores the flags and tints the panel (flag, flag, flag, 1).
    void SetColorComponents(bool red, bool green, bool blue);
    // Pivot, position and width from start and end; the rotation is the caller's.
    void UpdateGeometry();
    void SetEnd(const vec2& point);
    // Parked: start (0, 0), end (0, 10), hidden; links, colour and rotation kept.
    void ResetBeam();
    // The crossing with the piece's rectangle nearest to the start.
    std::optional<vec2> IntersectElement(const CBeamsMGElement& piece) const;

    void SetOrigin(const std::shared_ptr<CBeamsMGSource>& source) { origin_ = source; }
    std::shared_ptr<CBeamsMGSource> GetOrigin() const { return origin_.lock(); }
    void SetEmitter(const std::shared_ptr<CBeamsMGElement>& piece) { emitter_ = piece; }
    std::shared_ptr<CBeamsMGElement> GetEmitter() const { return emitter_.lock(); }
    void SetHitElement(const std::shared_ptr<CBeamsMGElement>& piece) { hitPiece_ = piece; }
    std::shared_ptr<CBeamsMGElement> GetHitElement() const { return hitPiece_.lock(); }
    // Identity tests without a counted copy.
    bool IsOrigin(const std::weak_ptr<CBeamsMGSource>& source) const {
        return !origin_.owner_before(source) && !source.owner_before(origin_);
    }
    bool IsEmitter(const CBeamsMGElement* piece) const;

    void SetStart(const vec2& point) { start_ = point; }
    const vec2& GetStart() const { return start_; }
    const vec2& GetEnd() const { return end_; }
    bool GetRed() const { return red_; }
    bool GetGreen() const { return green_; }
    bool GetBlue() const { return blue_; }
    void SetDepth(std::uint32_t depth) { depth_ = depth; }
    std::uint32_t GetDepth() const { return depth_; }
    const std::weak_ptr<CBeamsMGSource>& GetOriginLink() const { return origin_; }

private:
    std::weak_ptr<CBeamsMGSource> origin_;
    std::weak_ptr<CBeamsMGElement> emitter_;
    std::weak_ptr<CBeamsMGElement> hitPiece_;
    vec2 start_{};
    vec2 end_{};
    bool red_ = true;
    bool green_ = true;
    bool blue_ = true;
    std::uint32_t depth_ = 0;
    // Scratch of UpdateGeometry, kept so a warm segment allocates nothing.
    std::vector<std::shared_ptr<CParticleEffect2D>> effects_;
};

} // namespace Velto
