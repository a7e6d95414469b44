#pragma once
// CObjectWriteContext: writes one binary object stream: the header, the nested
// chunks, and at the end the name dictionary of every class, trigger, field
// and function the chunks referenced.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/kyve_guid.h"
#include "reflection/object_stream_context.h"

namespace Velto {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CMemoryStreamWriter;
class CTriggerDef;
class IStreamWriter;

// Chunk kinds and the versions written.
enum ObjectChunkKind : std::uint8_t {
    kChunkFieldList = 1,
    kChunkNode = 2,
    kChunkObjectRecord = 4,
    kChunkConnection = 5,
    kChunkTriggerList = 6,
    kChunkHierarchy = 7,
};
constexpr std::uint8_t kFieldListVersion = 3;
constexpr std::uint8_t kNodeVersion = 1;
constexpr std::uint8_t kObjectRecordVersion = 2;
constexpr std::uint8_t kConnectionVersion = 2;
constexpr std::uint8_t kTriggerListVersion = 2;
constexpr std::uint8_t kHierarchyVersion = 1;

constexpr std::uint32_t kObjectStreamMagic = 0x12345678;
constexpr std::uint32_t kObjectStreamHeaderSize = 12;
constexpr std::uint32_t kChunkEnvelopeSize = 6;
// Both contexts refuse to open a chunk deeper than this.
constexpr std::size_t kMaxChunkDepth = 4096;

class CObjectWriteContext final : public IObjectWriteContext {
public:
    CObjectWriteContext();
    ~CObjectWriteContext() override;
    CObjectWriteContext(const CObjectWriteContext&) = delete;
    CObjectWriteContext& operator=(const CObjectWriteContext&) = delete;

    bool BeginWrite(std::shared_ptr<IStreamWriter> writer);
    // False when no stream is begun or the depth limit is reached.
    bool BeginChunk(std::uint8_t kind, std::uint8_t version) override;
    bool EndChunk() override;
    bool EndWrite();

    // True when every byte went out.
    bool WriteU8(std::uint8_t value) override;
    bool WriteU16(std::uint16_t value) override;
    bool WriteU32(std::uint32_t value);
    bool WriteString(const std::string& text);
    // The 16 GUID bytes; the trailing word is not written.
    bool WriteGuid(const KYVE_GUID& guid) override;
    // Counts bytes that a field wrote straight into GetWriter.
    void CountBytes(std::uint32_t bytes);
    // Only inside the body of the current chunk.
    bool PatchU32(std::uint32_t value, std::uint32_t position);
    bool PatchU16(std::uint16_t value, std::uint32_t position);
    std::uint32_t Tell();

    bool WriteTypeRef(const CClassTypeInfo* classInfo);
    bool WriteFieldRef(const CClassField* field);
    bool WriteTriggerDefRef(const CTriggerDef* definition);
    bool WriteFunctionRef(const CFunctionDef* definition);
    bool WriteFunctionRef(const std::shared_ptr<CFunctionDef>& definition) override {
        return WriteFunctionRef(definition.get());
    }

    // Null while no stream is begun.
    IStreamWriter* GetWriter() const { return writer_.get(); }
    std::size_t GetDepth() const { return stack_.size(); }
    std::uint32_t GetTotal() const { return total_; }

    // A buffer for bytes an object gathers before writing them (its custom data): taken
    // empty with its capacity kept, handed back when done. A nested taker gets a new one.
    std::vector<std::uint8_t> TakeScratch();
    void ReturnScratch(std::vector<std::uint8_t> scratch);

private:
    struct Chunk {
        std::uint8_t kind;
        std::uint8_t version;
        std::uint32_t size;
        std::uint32_t start;
    };
    void Count(std::uint32_t bytes);
    // The bytes, through the plain memory writer inline when that is the writer.
    std::uint32_t Put(const void* bytes, std::uint32_t count);
    void MarkClass(const std::shared_ptr<CClassTypeInfo>& classInfo);
    void WriteDictionary();

    std::shared_ptr<IStreamWriter> writer_;
    // The writer when it is exactly a CMemoryStreamWriter, whose appends are inline.
    CMemoryStreamWriter* memory_ = nullptr;
    std::vector<std::uint8_t> scratch_;
    std::vector<Chunk> stack_;
    std::uint32_t start_ = 0;
    std::uint32_t total_ = 0;
    // One entry per id below the section's bound, set when referenced.
    std::vector<std::shared_ptr<CClassTypeInfo>> classes_;
    std::vector<std::shared_ptr<CTriggerDef>> triggers_;
    std::vector<std::shared_ptr<CClassField>> fields_;
    std::vector<std::shared_ptr<CFunctionDef>> functions_;
};

} // namespace Velto
