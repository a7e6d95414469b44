#pragma once
// CMMExplosiveItem: a board object that blows up the cells around its own as its destruction
// starts, whatever started it (a group beside it, another blast, the end of the board). The
// blast goes off at once; the explosive itself leaves after its own delay.
#include "minigames/matchmany/mm_object.h"

namespace Velto {

class CParticleEffect2D;

// The blasts' shapes. HORIZONTAL takes the centre's column and VERTICAL its row, as stored
// levels expect; any other value takes the centre alone.
enum ExplosionType : std::int32_t {
    kExplosionRectangle = 0,
    kExplosionCross = 1,
    kExplosionHorizontal = 2,
    kExplosionVertical = 3,
};
// "RECTANGLE", "CROSS", "HORIZONTAL", "VERTICAL"; "Unknown" otherwise.
const char* ExplosionTypeName(std::int32_t type);

class CMMExplosiveItem : public CMMObject {
public:
    CMMExplosiveItem();
    ~CMMExplosiveItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The base's countdown, then, once and only on a board: the shield with the same delay,
    // the blast around the explosive's cell, the particle effect.
    void StartDestruction(float delay) override;

    std::int32_t GetExplosionType() const { return explosionType_; }
    void SetExplosionType(std::int32_t type) { explosionType_ = type; }
    std::int32_t GetExplosionSize() const { return explosionSize_; }
    void SetExplosionSize(std::int32_t size) { explosionSize_ = size; }
    bool HasExploded() const { return exploded_; }

private:
    std::int32_t explosionType_ = kExplosionCross;
    std::int32_t explosionSize_ = 1;
    reference_ptr<CParticleEffect2D> particleEffect_;
    bool exploded_ = false;
};

} // namespace Velto
