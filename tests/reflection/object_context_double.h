/*
 * Writes nested chunks into a byte string and reads them back. A chunk is a kind byte, a version
 * byte, a 32-bit size and the body. Both contexts keep their open chunks on a stack, so begin and
 * end calls must pair, innermost first. Functions travel as 16-bit ids, which the reader looks up
 * in a map built from the classes it is given.
 */
#pragma once
// Minimal object-stream contexts for the dictionary form of trigger
// connections: chunks over byte strings, function references by id.
#include "support/byte_streams.h"
#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/object_stream_context.h"

#include <cstring>
#include <map>
#include <vector>

namespace Velto::Test {

class TestWriteContext final : public IObjectWriteContext {
public:
    bool BeginChunk(std::uint8_t kind, std::uint8_t version) override {
        open_.push_back(writer_.Tell());
        writer_.Write8(kind);
        writer_.Write8(version);
        // A placeholder that EndChunk overwrites once the length is known.
        writer_.Write32(std::uint32_t{2});
        return true;
    }
    bool EndChunk() override {
        if (open_.empty())
            return false;
        const std::uint32_t start = open_.back();
        open_.pop_back();
        // The size counts from the kind byte, so a 4-byte body gives 10. The patch goes to start +
        // 2, just behind kind and version.
        const std::uint32_t size = writer_.Tell() - start;
        writer_.WriteAt(&size, 4, start + 2);
        return true;
    }
    bool WriteU8(std::uint8_t value) override { return writer_.Write8(value) == 1; }
    bool WriteU16(std::uint16_t value) override { return writer_.Write16(value) == 2; }
    bool WriteGuid(const KYVE_GUID& guid) override { return writer_.Write(&guid.guid, 16) == 16; }
    bool WriteFunctionRef(const std::shared_ptr<CFunctionDef>& definition) override {
        // A null definition writes nothing and returns false.
        return definition && WriteU16(static_cast<std::uint16_t>(definition->GetId()));
    }
    const std::string& Bytes() const { return writer_.Bytes(); }

private:
    ByteStringWriter writer_;
    std::vector<std::uint32_t> open_;
};

// Resolves function references among the functions of the given classes.
class TestReadContext final : public IObjectReadContext {
public:
    TestReadContext(std::string bytes, const std::vector<const CClassTypeInfo*>& classes) : reader_(std::move(bytes)) {
        for (const CClassTypeInfo* info : classes) {
            for (std::size_t i = 0; i < info->GetFunctionCount(); ++i)
                functions_[info->GetFunction(i)->GetId()] = info->GetFunction(i);
        }
    }
    bool BeginChunk(std::uint8_t expectedKind, std::uint8_t& outVersion) override {
        const std::uint32_t start = reader_.Tell();
        std::uint8_t kind = 0;
        std::uint32_t size = 0;
        reader_.ReadU8(kind);
        reader_.ReadU8(outVersion);
        reader_.ReadU32(size);
        if (kind != expectedKind) {
            // The size includes the envelope, so start + size is the end of the chunk, and one of
            // another kind is passed over whole.
            reader_.Seek(start + size);
            return false;
        }
        open_.push_back({start, size});
        return true;
    }
    bool EndChunk() override {
        if (open_.empty())
            return false;
        // Goes to the recorded end, whatever part of the body was read.
        reader_.Seek(open_.back().start + open_.back().size);
        open_.pop_back();
        return true;
    }
    bool ReadU8(std::uint8_t& out) override { return reader_.ReadU8(out) == 1; }
    bool ReadU16(std::uint16_t& out) override { return reader_.ReadU16(out) == 2; }
    bool ReadGuid(KYVE_GUID& out) override {
        out = KYVE_GUID{};
        return reader_.Read(&out.guid, 16) == 16;
    }
    const std::shared_ptr<CFunctionDef>& ReadFunctionRef() override {
        // Static because the function returns a reference, which must outlive the call.
        static const std::shared_ptr<CFunctionDef> none;
        std::uint16_t id = 0;
        if (!ReadU16(id))
            return none;
        const auto it = functions_.find(id);
        return it == functions_.end() ? none : it->second;
    }
    std::uint32_t GetBytesLeftInChunk() override {
        const std::uint32_t end = open_.empty() ? reader_.GetSize() : open_.back().start + open_.back().size;
        // The values are unsigned, so a reader past the end must give 0 and not a wrapped
        // difference.
        return end > reader_.Tell() ? end - reader_.Tell() : 0;
    }
    std::uint32_t Tell() { return reader_.Tell(); }

private:
    struct Open {
        std::uint32_t start;
        std::uint32_t size;
    };
    ByteStringReader reader_;
    std::vector<Open> open_;
    std::map<std::uint32_t, std::shared_ptr<CFunctionDef>> functions_;
};

} // namespace Velto::Test
