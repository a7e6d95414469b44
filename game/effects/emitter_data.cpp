/*
 * Reads a compiled effect stream into the instance's header values and SEmitterData records, and
 * draws a particle's birth values from the parameters so filled. Both reading functions wrap the
 * stream in a CRecordReader, whose intact flag outlasts a failed read, so the long field lists
 * need not test each one. ReadEffectHeader comes first, since its version picks the record form in
 * ReadEmitterData. The two forms lay out the emitter's own fields differently but end in the same
 * five particle blocks.
 */
#include "game/effects/emitter_data.h"

#include <bit>
#include <cstring>

#include "core/random.h"
#include "game/effects/effect_instance.h"
#include "io/stream_reader.h"
#include "reflection/value.h"
#include "scene/curve.h"
#include "scene/curve_manager.h"

namespace Velto {
namespace {

float Draw(float min, float max, float u) { return min + (max - min) * u; }

// Builds the word from single bytes, lowest first, so neither the machine's byte order nor the
// address's alignment matters: 01 02 00 00 gives 513.
std::uint32_t LoadU32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

float LoadF32(const std::uint8_t* bytes) { return std::bit_cast<float>(LoadU32(bytes)); }

// Reads field by field and remembers the first item the stream could not back; every read
// after it does nothing.
class CRecordReader {
public:
    explicit CRecordReader(IStreamReader& reader) : reader_(reader) {}

    bool IsIntact() const { return intact_; }

    // A byte other than 0 counts as true. On a failed read the caller's value stays as it was, as
    // in U32, I32 and F32.
    void Bool(bool& out) {
        std::uint8_t byte = 0;
        if (Check(intact_ && reader_.ReadU8(byte) == 1))
            out = byte != 0;
    }
    void U32(std::uint32_t& out) {
        std::uint32_t word = 0;
        if (Check(intact_ && reader_.ReadU32(word) == 4))
            out = word;
    }
    void I32(std::int32_t& out) {
        std::uint32_t word = 0;
        U32(word);
        if (intact_)
            out = static_cast<std::int32_t>(word);
    }
    void F32(float& out) {
        std::uint32_t word = 0;
        U32(word);
        if (intact_)
            out = std::bit_cast<float>(word);
    }
    void Vec2(vec2& out) {
        F32(out.x);
        F32(out.y);
    }
    void Color(color& out) {
        F32(out.r);
        F32(out.g);
        F32(out.b);
        F32(out.a);
    }
    // A length past the end is refused before anything is allocated for it.
    void Text(std::string& out) {
        std::uint32_t length = 0;
        U32(length);
        if (Check(intact_ && length <= BytesLeft(reader_)))
            Check(ReadUpTo(reader_, length, out) == length);
    }
    void Bytes(std::uint8_t* out, std::uint32_t count) { Check(intact_ && reader_.Read(out, count) == count); }
    void Skip(std::uint32_t count) {
        if (Check(intact_ && count <= BytesLeft(reader_)))
            reader_.SeekRelative(static_cast<std::int32_t>(count));
    }

    // A kind and a byte length, then for kind 1 a spline the curve manager reads; any other
    // kind is skipped by its length and leaves the slot empty.
    void Curve(std::shared_ptr<ICurve>& out) {
        out.reset();
        if (!intact_)
            return;
        // Remembered because the curve manager reads the block from its start, kind and length
        // included, although both are read here first to choose the path and bound the length.
        const std::uint32_t start = reader_.Tell();
        std::int32_t kind = 0;
        std::int32_t length = 0;
        I32(kind);
        I32(length);
        if (!Check(intact_ && length >= 0 && static_cast<std::uint32_t>(length) <= BytesLeft(reader_)))
            return;
        if (kind != 1) {
            reader_.SeekRelative(length);
            return;
        }
        reader_.Seek(start);
        if (!curves_)
            curves_ = GetCurveManager();
        out = curves_->ReadCurve(reader_, std::string());
        // A spline that cannot be read breaks the whole record, whereas a block of another kind
        // leaves an empty slot and reading goes on.
        Check(out != nullptr);
    }

private:
    bool Check(bool fine) {
        intact_ = intact_ && fine;
        return intact_;
    }

    IStreamReader& reader_;
    bool intact_ = true;
    std::shared_ptr<CCurveManager> curves_;
};

void ReadRandomBlock(CRecordReader& in, SRandomFloatParam& param) {
    in.F32(param.value);
    in.F32(param.min);
    in.F32(param.max);
    in.Bool(param.useRandom);
    in.Bool(param.proportionalRandom);
}

// The flags, the older form's spare byte, the mask and one curve per set bit of it.
template <std::size_t Count>
void ReadCurveTail(CRecordReader& in, bool olderForm, bool& useCurve, bool& useRandom, bool& proportionalRandom,
                   std::shared_ptr<ICurve> (&curves)[Count]) {
    in.Bool(useCurve);
    in.Bool(useRandom);
    in.Bool(proportionalRandom);
    if (olderForm)
        in.Skip(1);
    // Stays 0 when the stream broke before it, so the loop then empties the slots. Bit k stands
    // for curve k and bits from Count up are ignored: a colour block's mask 5 reads red and blue
    // and empties green and alpha.
    std::int32_t mask = 0;
    in.I32(mask);
    for (std::size_t k = 0; k < Count; ++k) {
        if ((static_cast<std::uint32_t>(mask) >> k) & 1u)
            in.Curve(curves[k]);
        else
            curves[k].reset();
    }
}

void ReadFloatCurveBlock(CRecordReader& in, bool olderForm, SFloatCurveParam& param) {
    in.F32(param.value);
    in.F32(param.min);
    in.F32(param.max);
    // ReadCurveTail takes an array by reference, so the single curve passes through an array of
    // one and is stored back afterwards.
    std::shared_ptr<ICurve> curves[1] = {param.curve};
    ReadCurveTail(in, olderForm, param.useCurve, param.useRandom, param.proportionalRandom, curves);
    param.curve = curves[0];
}

void ReadVec2CurveBlock(CRecordReader& in, bool olderForm, SVec2CurveParam& param) {
    in.Vec2(param.value);
    in.Vec2(param.min);
    in.Vec2(param.max);
    ReadCurveTail(in, olderForm, param.useCurve, param.useRandom, param.proportionalRandom, param.curves);
}

void ReadColorCurveBlock(CRecordReader& in, bool olderForm, SColorCurveParam& param) {
    in.Color(param.value);
    in.Color(param.min);
    in.Color(param.max);
    ReadCurveTail(in, olderForm, param.useCurve, param.useRandom, param.proportionalRandom, param.curves);
}

// The five blocks that close a record in both forms. Their order is the stream's order, and the
// older form has its spare byte in each.
void ReadParticleBlocks(CRecordReader& in, bool olderForm, SEmitterData& record) {
    ReadVec2CurveBlock(in, olderForm, record.size);
    ReadVec2CurveBlock(in, olderForm, record.gravity);
    ReadVec2CurveBlock(in, olderForm, record.dumpForce);
    ReadFloatCurveBlock(in, olderForm, record.rotationSpeed);
    ReadColorCurveBlock(in, olderForm, record.color);
}

void ReadCurrentForm(CRecordReader& in, SEmitterData& record) {
    in.Bool(record.worldSpace);
    in.Bool(record.emitOnEdge);
    in.Bool(record.perAxis);
    in.Bool(record.explodeOnStart);
    in.I32(record.maxParticles);
    in.U32(record.alphaBlendMode);
    in.U32(record.initialDirectionType);
    in.U32(record.shape);
    in.F32(record.rotation);
    in.F32(record.particleFrequency);
    in.F32(record.startOffset);
    in.F32(record.duration);
    in.Vec2(record.position);
    in.Vec2(record.fieldSize);
    in.Text(record.texture);
    ReadRandomBlock(in, record.initialSpeed);
    ReadRandomBlock(in, record.initialDirection);
    ReadRandomBlock(in, record.lifeTime);
    ReadParticleBlocks(in, false, record);
}

// Reads 14 bytes; the caller's block gives each such group 16, and the last two are left unread.
void UnpackRandom(const std::uint8_t* at, SRandomFloatParam& param) {
    param.value = LoadF32(at);
    param.min = LoadF32(at + 4);
    param.max = LoadF32(at + 8);
    param.useRandom = at[12] != 0;
    param.proportionalRandom = at[13] != 0;
}

void ReadOlderForm(CRecordReader& in, SEmitterData& record) {
    in.Text(record.texture);
    // The fixed middle part is fetched in one read and picked apart by offset. A lone flag takes
    // four bytes, of which the first is read: worldSpace is at 44 and the next field at 48.
    std::uint8_t block[108] = {};
    in.Bytes(block, sizeof block);
    // Without this return a short stream would overwrite the record's earlier values with the
    // zeroed block.
    if (!in.IsIntact())
        return;
    UnpackRandom(block + 0, record.initialSpeed);
    UnpackRandom(block + 16, record.initialDirection);
    record.position = {LoadF32(block + 32), LoadF32(block + 36)};
    record.rotation = LoadF32(block + 40);
    record.worldSpace = block[44] != 0;
    record.alphaBlendMode = LoadU32(block + 48);
    record.initialDirectionType = LoadU32(block + 52);
    record.shape = LoadU32(block + 56);
    record.maxParticles = static_cast<std::int32_t>(LoadU32(block + 60));
    record.particleFrequency = LoadF32(block + 64);
    record.startOffset = LoadF32(block + 68);
    record.duration = LoadF32(block + 72);
    record.emitOnEdge = block[76] != 0;
    record.fieldSize = {LoadF32(block + 80), LoadF32(block + 84)};
    UnpackRandom(block + 88, record.lifeTime);
    record.perAxis = block[104] != 0;
    ReadParticleBlocks(in, true, record);
}

} // namespace

// Without Use Random no number is drawn, so the random sequence does not advance. Proportional
// Random has no effect on a single component.
float DrawParam(const SRandomFloatParam& param) {
    return param.useRandom ? Draw(param.min, param.max, RandomUnitFloat()) : param.value;
}

float DrawParam(const SFloatCurveParam& param) {
    return param.useRandom ? Draw(param.min, param.max, RandomUnitFloat()) : param.value;
}

vec2 DrawParam(const SVec2CurveParam& param) {
    if (!param.useRandom)
        return param.value;
    // Separate locals fix the order, x before y. With min {10, 20} and max {20, 40}, a shared u of
    // 0.5 gives {15, 30} and keeps the proportions.
    const float ux = RandomUnitFloat();
    const float uy = param.proportionalRandom ? ux : RandomUnitFloat();
    return {Draw(param.min.x, param.max.x, ux), Draw(param.min.y, param.max.y, uy)};
}

color DrawParam(const SColorCurveParam& param) {
    if (!param.useRandom)
        return param.value;
    float u[4];
    u[0] = RandomUnitFloat();
    for (int k = 1; k < 4; ++k)
        u[k] = param.proportionalRandom ? u[0] : RandomUnitFloat();
    return {Draw(param.min.r, param.max.r, u[0]), Draw(param.min.g, param.max.g, u[1]),
            Draw(param.min.b, param.max.b, u[2]), Draw(param.min.a, param.max.a, u[3])};
}

float CurveFactor(const std::shared_ptr<ICurve>& curve, float t) { return curve ? curve->EvaluateFast(t) : 1.0f; }

// The sums mirror the read functions and must change with them. A random block takes 12 + 2 = 14
// bytes and a vector block 24 + 3 + 4 = 31, or 32 with the older form's spare byte. The totals are
// 265 bytes from version 2 on and 284 before.
std::uint32_t MinEmitterRecordSize(std::uint32_t version) {
    // Flags, four words, four floats, two vectors, the texture's length, then the blocks.
    if (version >= 2)
        return 4 + 16 + 16 + 16 + 4 + 3 * 14 + 3 * 31 + 19 + 55;
    return 4 + 108 + 3 * 32 + 20 + 56;
}

std::int32_t ReadEffectHeader(IStreamReader& reader, CEffectInstance2D& instance) {
    CRecordReader in(reader);
    std::uint32_t word = 0;
    in.U32(word);
    if (!in.IsIntact())
        return -1;
    // The upper 24 bits mark a stream that carries its version in the low byte: 0xFFFF3702 is
    // version 2. Read as a float, such a word is not a number, so no ordinary start offset can be
    // mistaken for the mark.
    if ((word >> 8) != 0xFFFF37u) {
        // The oldest streams open with the start offset itself.
        instance.SetStartOffset(std::bit_cast<float>(word));
        return 0;
    }
    const auto version = static_cast<std::int32_t>(word & 0xFFu);
    // Collected in locals and stored after the last read has succeeded, so a header that breaks
    // off halfway changes nothing in the instance.
    float startOffset = 0.0f;
    vec2 genMapSize;
    std::string genMapName;
    if (version >= 1) {
        in.F32(startOffset);
        in.Vec2(genMapSize);
        in.Text(genMapName);
        if (!in.IsIntact())
            return -1;
        instance.SetStartOffset(startOffset);
        instance.SetGenMapSize(genMapSize);
        instance.SetGenMapName(std::move(genMapName));
    } else {
        instance.SetStartOffset(std::bit_cast<float>(word));
    }
    return version;
}

// A header result of -1 must be caught before this call: converted to the unsigned version it
// would select the current form.
bool ReadEmitterData(IStreamReader& reader, std::uint32_t version, SEmitterData& record) {
    CRecordReader in(reader);
    if (version >= 2)
        ReadCurrentForm(in, record);
    else
        ReadOlderForm(in, record);
    return in.IsIntact();
}

} // namespace Velto
