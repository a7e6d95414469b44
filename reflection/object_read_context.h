#pragma once
// CObjectReadContext: reads one binary object stream. BeginRead resolves the
// name dictionary once, by name, against the classes of this program; the
// chunks then refer to classes, fields, triggers and functions by id. Every
// read is bounded by the end of the chunk it stands in.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/kyve_guid.h"
#include "io/bounded_stream_reader.h"
#include "reflection/object_stream_context.h"

namespace Velto {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CTriggerDef;
class IStreamReader;

// Dictionary ids to what they resolved to: dense when the ids are compact,
// a map when a file names a few far-apart ids.
template <class T>
class CIdTable {
public:
    void Reset(std::uint32_t bound) {
        bound_ = bound;
        dense_.clear();
        sparse_.clear();
    }
    void Build(const std::vector<std::pair<std::uint32_t, std::shared_ptr<T>>>& entries);
    std::shared_ptr<T> Find(std::uint32_t id) const;
    // As Find, without taking a count: the table keeps the thing alive.
    T* Peek(std::uint32_t id) const {
        if (id >= bound_)
            return nullptr;
        return id < dense_.size() ? dense_[id].get() : PeekSparse(id);
    }
    // As Find, as a reference into the table (or to an empty pointer): no count is taken.
    const std::shared_ptr<T>& FindHeld(std::uint32_t id) const;
    std::uint32_t GetBound() const { return bound_; }
    std::size_t GetDenseSize() const { return dense_.size(); }

private:
    T* PeekSparse(std::uint32_t id) const;

    std::uint32_t bound_ = 0;
    std::vector<std::shared_ptr<T>> dense_;
    std::unordered_map<std::uint32_t, std::shared_ptr<T>> sparse_;
};

class CObjectReadContext final : public IObjectReadContext {
public:
    CObjectReadContext();
    ~CObjectReadContext() override;
    CObjectReadContext(const CObjectReadContext&) = delete;
    CObjectReadContext& operator=(const CObjectReadContext&) = delete;

    // False (and the reader dropped) for a wrong magic or a dictionary that
    // does not lie inside the stream.
    bool BeginRead(std::shared_ptr<IStreamReader> reader);
    // A chunk of another kind is skipped whole and answers false; so does one
    // that does not fit in its parent, or one past the depth limit.
    bool BeginChunk(std::uint8_t expectedKind, std::uint8_t& outVersion) override;
    // Positions at the chunk's start + size, whichever side the reader is.
    bool EndChunk() override;

    // True when the whole value was there; a string cut by the chunk's end
    // answers false and holds the bytes there were.
    bool ReadU8(std::uint8_t& out) override { return view_ && view_->ReadU8(out) == 1; }
    bool ReadU16(std::uint16_t& out) override { return view_ && view_->ReadU16(out) == 2; }
    bool ReadU32(std::uint32_t& out) { return view_ && view_->ReadU32(out) == 4; }
    bool ReadString(std::string& out);
    // 16 bytes; the trailing word is 0.
    bool ReadGuid(KYVE_GUID& out) override;

    std::shared_ptr<CClassTypeInfo> ReadTypeRef();
    std::shared_ptr<CClassField> ReadFieldRef();
    // Reads a field reference and answers its field when the class has that
    // very field under its name (a stream can name a field of another class,
    // whose offsets are not this object's); null otherwise. The context holds it.
    CClassField* ReadFieldRefOf(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // As ReadFieldRefOf for an id already read.
    CClassField* FieldOf(std::uint32_t id, const std::shared_ptr<CClassTypeInfo>& classInfo) {
        CClassField* field = fields_.Peek(id);
        if (field == nullptr || !classInfo)
            return nullptr;
        if (id < fieldOwners_.size() && fieldOwners_[id] == classInfo)
            return field;
        return CheckFieldOwner(id, field, classInfo);
    }
    // The field the dictionary resolved for an id, without reading.
    std::shared_ptr<CClassField> FindField(std::uint32_t id) const;
    // As FindField; the context holds it.
    CClassField* PeekField(std::uint32_t id) const { return fields_.Peek(id); }
    // The dictionary has an entry for the id, resolved or not.
    bool IsFieldListed(std::uint32_t id) const;
    // The context holds what it answers: valid while the context stands.
    const std::shared_ptr<CTriggerDef>& ReadTriggerDefRef();
    const std::shared_ptr<CFunctionDef>& ReadFunctionRef() override;

    // The stream as values read it: it ends at the current chunk's end.
    // Only valid between BeginRead and the context's destruction.
    IStreamReader& GetReader();
    // The same stream with its own type, for calls that need not be virtual.
    CBoundedStreamReader& GetView() { return *view_; }
    bool HasReader() const { return reader_ != nullptr; }
    // A chunk's envelope was cut short or overran its parent: the bytes are
    // damaged, not merely of another program build.
    bool IsDamaged() const { return damaged_; }
    std::size_t GetDepth() const { return stack_.size(); }
    // Bytes between the position and the current chunk's end.
    std::uint32_t BytesLeft();
    std::uint32_t GetBytesLeftInChunk() override { return BytesLeft(); }

private:
    struct Chunk {
        std::uint8_t kind;
        std::uint8_t version;
        std::uint32_t size;
        std::uint32_t start;
    };
    bool ReadDictionary(std::uint32_t position);
    // FieldOf's look-up by name, which it keeps for the next object of the class.
    CClassField* CheckFieldOwner(std::uint32_t id, CClassField* field, const std::shared_ptr<CClassTypeInfo>& classInfo);
    std::uint32_t CurrentLimit() const;

    std::shared_ptr<IStreamReader> reader_;
    std::unique_ptr<CBoundedStreamReader> view_;
    std::vector<Chunk> stack_;
    CIdTable<CClassTypeInfo> classes_;
    CIdTable<CTriggerDef> triggers_;
    CIdTable<CClassField> fields_;
    CIdTable<CFunctionDef> functions_;
    std::vector<std::uint32_t> listedFields_;
    // Per dense field id, the class last found to have that field: a class's
    // field names are looked up once per read, not once per object.
    std::vector<std::shared_ptr<CClassTypeInfo>> fieldOwners_;
    bool damaged_ = false;
};

// The check of a field entry: the stored 16-bit value kind against the
// field's, which for a vector field is its element's. The 0x0100 mark that
// earlier builds of this program added for vectors needs a vector field.
bool FieldMatchesStoredKind(const CClassField& field, std::uint16_t storedKind);

} // namespace Velto
