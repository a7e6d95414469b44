/*
 * Holds the shared description of a particle effect and steps each playing object's own state
 * through it. The edits of the emitter list raise a revision, which Advance compares with the one
 * in the state to learn that the containers need sizing again. ResetState comes first, PreWarm may
 * then run the effect to its start offset, and Advance follows with each frame's time. These three
 * are const: they change only the state passed in.
 */
#include "game/effects/effect_instance.h"

#include <algorithm>

#include "game/effects/particle_simulation.h"
#include "hierarchy/matrix4.h"
#include "io/stream_reader.h"
#include "reflection/value.h"

namespace Velto {
namespace {

// The longest simulation step; longer frames and pre-warming run in steps of this length.
constexpr float kMaxStep = 0.05f;
// Only capacity is set aside, and the particles held stay. The clamp turns a negative maximum into
// 0 and caps a huge one before the cast to an unsigned size.
void Reserve(SEmitterParticles& container, const SEmitterData& record) {
    const auto room = static_cast<std::size_t>(std::clamp(record.maxParticles, 0, kMaxEmitterParticles));
    container.render.reserve(room);
    container.states.reserve(room);
}

} // namespace

void CEffectInstance2D::AppendEmitterRecord() {
    emitters_.emplace_back();
    ++revision_;
}

void CEffectInstance2D::EraseEmitterRecord(std::int32_t index) {
    if (index < 0 || static_cast<std::size_t>(index) >= emitters_.size())
        return;
    emitters_.erase(emitters_.begin() + index);
    ++revision_;
}

void CEffectInstance2D::MoveEmitterRecord(std::int32_t from, std::int32_t to) {
    const auto count = static_cast<std::int32_t>(emitters_.size());
    if (from == to || from < 0 || from >= count || to < 0 || to >= count)
        return;
    SEmitterData moved = emitters_[static_cast<std::size_t>(from)];
    emitters_.erase(emitters_.begin() + from);
    // The target index applies to the list after the erase, so the record ends up exactly at it:
    // moving 0 to 2 in A B C D leaves B C D, then B C A D.
    emitters_.insert(emitters_.begin() + to, std::move(moved));
    ++revision_;
}

bool CEffectInstance2D::ReadEffectStream(IStreamReader& reader) {
    // The header is read straight into this instance, so its old values are kept for a refusal to
    // put back.
    const float startOffset = startOffset_;
    const vec2 genMapSize = genMapSize_;
    const std::string genMapName = genMapName_;
    const auto refuse = [&] {
        startOffset_ = startOffset;
        genMapSize_ = genMapSize;
        genMapName_ = genMapName;
        emitters_.clear();
        return false;
    };
    const std::int32_t version = ReadEffectHeader(reader, *this);
    if (version < 0)
        return refuse();
    std::uint32_t count = 0;
    if (reader.ReadU32(count) != 4)
        return refuse();
    // Every record takes some bytes, so the count is checked before anything is made for it.
    const std::uint32_t least = MinEmitterRecordSize(static_cast<std::uint32_t>(version));
    // The product is taken in 64 bits so that a large count cannot wrap round and pass the check.
    if (count > kMaxEffectEmitters || static_cast<std::uint64_t>(count) * least > BytesLeft(reader))
        return refuse();
    std::vector<SEmitterData> records = emitters_;
    records.resize(count);
    for (SEmitterData& record : records)
        if (!ReadEmitterData(reader, static_cast<std::uint32_t>(version), record))
            return refuse();
    emitters_ = std::move(records);
    return true;
}

void CEffectInstance2D::SizeContainers(SParticleEffectState& state) const {
    // Container k belongs to emitter k by index alone; resizing adds or drops containers at the
    // end.
    state.containers.resize(emitters_.size());
    for (std::size_t k = 0; k < emitters_.size(); ++k)
        Reserve(state.containers[k], emitters_[k]);
}

void CEffectInstance2D::ResetState(SParticleEffectState& state, const Matrix4& world) const {
    // Emptied rather than made anew, so a restarted effect keeps the room it had.
    for (SEmitterParticles& container : state.containers) {
        container.accumulator = 0.0f;
        container.render.clear();
        container.states.clear();
    }
    SizeContainers(state);
    // Instance revisions start at 1, so 0 makes the next Advance size the containers and report a
    // change.
    state.revision = 0;
    state.time = 0.0f;
    state.lastPosition = {world.m[12], world.m[13]};
}

void CEffectInstance2D::PreWarm(SParticleEffectState& state, const Matrix4& world) const {
    // Only the missing time is run: with an offset of 2 s and 0.5 s already played, 1.5 s are
    // simulated.
    const float ahead = startOffset_ - state.time;
    if (ahead > 0.0f)
        Advance(state, world, ahead);
}

bool CEffectInstance2D::Advance(SParticleEffectState& state, const Matrix4& world, float dt) const {
    const bool changed = state.revision != revision_;
    if (changed) {
        SizeContainers(state);
        state.revision = revision_;
    }

    const Matrix4 inverse = Matrix4::Inverse(world);
    const float dx = world.m[12] - state.lastPosition.x;
    const float dy = world.m[13] - state.lastPosition.y;
    const float dz = world.m[14];
    // Only the inverse's rotation and scale are applied, since motion is a difference and not a
    // point. An object scaled by 2 that moves 10 along x in the world has moved 5 in its own
    // units.
    const vec2 motion{dx * inverse.m[0] + dy * inverse.m[4] + dz * inverse.m[8],
                      dx * inverse.m[1] + dy * inverse.m[5] + dz * inverse.m[9]};
    state.lastPosition = {world.m[12], world.m[13]};

    // A dt of 0.12 runs as 0.05, 0.05 and a final 0.02; a dt of 0 still gets its one final step.
    while (dt > kMaxStep) {
        // So large that a step no longer shortens it: the rest goes in the final step.
        const float rest = dt - kMaxStep;
        // Near 4 million, floats lie 0.25 apart, so taking off 0.05 rounds back to the same value
        // and the loop would never end.
        if (!(rest < dt))
            break;
        EmitterStep(*this, state, motion, world, kMaxStep);
        dt = rest;
    }
    EmitterStep(*this, state, motion, world, dt);
    return changed;
}

} // namespace Velto
