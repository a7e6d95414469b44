#include "game/effects/particle_states.h"

#include <algorithm>

namespace Velto {

void CParticleStates::reserve(std::size_t wanted) {
    if (wanted <= capacity_)
        return;
    // Fields a whole number of cache lines apart, but never a multiple of 4 KiB: arrays that
    // far apart share cache sets, and a step that touches every field at one index would evict
    // its own lines.
    // A quarter more than asked, so that deaths at the front run a while before the window has
    // to slide back.
    std::size_t room = (wanted + wanted / 4 + 15) / 16 * 16;
    if (room * sizeof(float) % 4096 == 0)
        room += 16;
    std::vector<float> block(room * kArrayCount);
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        const float* from = Array(static_cast<Field>(field));
        std::copy(from, from + size_, block.data() + field * room);
    }
    block_.swap(block);
    capacity_ = room;
    head_ = 0;
}

void CParticleStates::DropFront(std::size_t count) {
    count = std::min(count, size_);
    size_ -= count;
    head_ = size_ == 0 ? 0 : head_ + count;
}

void CParticleStates::Slide() {
    for (std::size_t field = 0; field < kFieldCount; ++field) {
        float* to = block_.data() + field * capacity_;
        std::copy(to + head_, to + head_ + size_, to);
    }
    head_ = 0;
}

void CParticleStates::push_back(const SParticleState& particle) {
    if (head_ + size_ == capacity_) {
        if (head_ != 0)
            Slide();
        else
            reserve(std::max<std::size_t>(8, 2 * capacity_));
    }
    ++size_;
    Set(size_ - 1, particle);
}

SParticleState CParticleStates::operator[](std::size_t k) const {
    const auto at = [&](Field field) { return Array(field)[k]; };
    SParticleState particle;
    particle.lifeTime = at(kLifeTime);
    particle.birthWidth = at(kBirthWidth);
    particle.birthHeight = at(kBirthHeight);
    particle.birthColor = {at(kBirthRed), at(kBirthGreen), at(kBirthBlue), at(kBirthAlpha)};
    particle.rotationSpeed = at(kRotationSpeed);
    particle.gravity = {at(kGravityX), at(kGravityY)};
    particle.damping = {at(kDampingX), at(kDampingY)};
    particle.age = at(kAge);
    particle.velocity = {at(kVelocityX), at(kVelocityY), at(kVelocityZ)};
    return particle;
}

void CParticleStates::Set(std::size_t k, const SParticleState& particle) {
    const auto put = [&](Field field, float value) { Array(field)[k] = value; };
    put(kLifeTime, particle.lifeTime);
    put(kBirthWidth, particle.birthWidth);
    put(kBirthHeight, particle.birthHeight);
    put(kBirthRed, particle.birthColor.r);
    put(kBirthGreen, particle.birthColor.g);
    put(kBirthBlue, particle.birthColor.b);
    put(kBirthAlpha, particle.birthColor.a);
    put(kRotationSpeed, particle.rotationSpeed);
    put(kGravityX, particle.gravity.x);
    put(kGravityY, particle.gravity.y);
    put(kDampingX, particle.damping.x);
    put(kDampingY, particle.damping.y);
    put(kAge, particle.age);
    put(kVelocityX, particle.velocity.x);
    put(kVelocityY, particle.velocity.y);
    put(kVelocityZ, particle.velocity.z);
}

} // namespace Velto
