#pragma once
// What a trigger's dictionary-form connections need of the object stream's
// write and read contexts: chunks, a few fixed-width values, GUIDs of 16
// bytes and function references through the stream's dictionary. The
// contexts of the object stream implement these.
#include "core/kyve_guid.h"

#include <cstdint>
#include <memory>

namespace Velto {

class CFunctionDef;

class IObjectWriteContext {
public:
    virtual ~IObjectWriteContext() = default;
    virtual bool BeginChunk(std::uint8_t kind, std::uint8_t version) = 0;
    virtual bool EndChunk() = 0;
    virtual bool WriteU8(std::uint8_t value) = 0;
    virtual bool WriteU16(std::uint16_t value) = 0;
    // The 16 GUID bytes; the trailing word is not written.
    virtual bool WriteGuid(const KYVE_GUID& guid) = 0;
    virtual bool WriteFunctionRef(const std::shared_ptr<CFunctionDef>& definition) = 0;
};

class IObjectReadContext {
public:
    virtual ~IObjectReadContext() = default;
    // False, the chunk skipped whole and nothing opened, for another kind.
    virtual bool BeginChunk(std::uint8_t expectedKind, std::uint8_t& outVersion) = 0;
    // Skips to the end of the open chunk and closes it.
    virtual bool EndChunk() = 0;
    virtual bool ReadU8(std::uint8_t& out) = 0;
    virtual bool ReadU16(std::uint16_t& out) = 0;
    // 16 bytes; the trailing word of the result is 0.
    virtual bool ReadGuid(KYVE_GUID& out) = 0;
    // Empty when the reference does not resolve. The context holds what it answers: valid
    // while the context stands.
    virtual const std::shared_ptr<CFunctionDef>& ReadFunctionRef() = 0;
    // Bytes from the reader to the end of the innermost open chunk (to the
    // end of the stream when none is open): saved counts are checked against it.
    virtual std::uint32_t GetBytesLeftInChunk() = 0;
};

} // namespace Velto
