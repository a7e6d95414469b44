#pragma once
// CParticleStates: what the live particles of one emitter keep from their birth and their
// motion, one flat array a field in one block, so that a step streams over plain floats.
// Read as records (a gathered copy each) by code outside the step. The oldest die first, so
// the live ones are a window into the block that deaths at the front move up without a copy.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/math_types.h"

namespace Velto {

// One live particle's state, gathered.
struct SParticleState {
    // Seconds.
    float lifeTime = 0.0f;
    // The drawn size at birth, after the world-space transform.
    float birthWidth = 0.0f;
    float birthHeight = 0.0f;
    color birthColor;
    // Radians per second.
    float rotationSpeed = 0.0f;
    vec2 gravity;
    vec2 damping;
    // Seconds since birth.
    float age = 0.0f;
    // Scene units per second; z stays 0.
    vec3 velocity;
};

class CParticleStates {
public:
    enum Field : std::uint8_t {
        kLifeTime,
        kBirthWidth,
        kBirthHeight,
        kBirthRed,
        kBirthGreen,
        kBirthBlue,
        kBirthAlpha,
        kRotationSpeed,
        kGravityX,
        kGravityY,
        kDampingX,
        kDampingY,
        kAge,
        kVelocityX,
        kVelocityY,
        kVelocityZ,
        kFieldCount,
        // Room for one float a particle that a step may use as it likes; never kept.
        kWork = kFieldCount,
        kArrayCount
    };

    class ConstIterator {
    public:
        ConstIterator(const CParticleStates& states, std::size_t k) : states_(&states), k_(k) {}
        SParticleState operator*() const { return (*states_)[k_]; }
        ConstIterator& operator++() {
            ++k_;
            return *this;
        }
        bool operator==(const ConstIterator& other) const { return k_ == other.k_; }

    private:
        const CParticleStates* states_;
        std::size_t k_;
    };

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    void reserve(std::size_t room);
    void clear() {
        size_ = 0;
        head_ = 0;
    }
    // Keeps the first count (no more than are held).
    void Truncate(std::size_t count) { size_ = count < size_ ? count : size_; }
    // Removes the first count (no more than are held), keeping the order of the others.
    void DropFront(std::size_t count);
    void push_back(const SParticleState& particle);

    SParticleState operator[](std::size_t k) const;
    void Set(std::size_t k, const SParticleState& particle);
    ConstIterator begin() const { return {*this, 0}; }
    ConstIterator end() const { return {*this, size_}; }

    // The array of one field, size() long; a push_back may move it.
    float* Array(Field field) { return block_.data() + static_cast<std::size_t>(field) * capacity_ + head_; }
    const float* Array(Field field) const {
        return block_.data() + static_cast<std::size_t>(field) * capacity_ + head_;
    }

private:
    // Moves the window to the start of the block.
    void Slide();

    std::vector<float> block_;
    std::size_t capacity_ = 0;
    // Where the window starts in each field's array.
    std::size_t head_ = 0;
    std::size_t size_ = 0;
};

} // namespace Velto
