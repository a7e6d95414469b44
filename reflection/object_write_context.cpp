#include "reflection/object_write_context.h"

#include <typeinfo>

#include "io/guid_stream.h"
#include "io/memory_stream_writer.h"
#include "io/stream_writer.h"
#include "reflection/class_field.h"
#include "reflection/class_type_info.h"
#include "reflection/function_def.h"
#include "reflection/trigger_def.h"

namespace Velto {
namespace {

// False when the id already holds that very thing: what it refers to was marked then too.
// Otherwise it is set from self(), the thing's own counted pointer.
template <class T, class Self>
bool Mark(std::vector<std::shared_ptr<T>>& table, std::uint32_t id, const void* thing, Self&& self) {
    // Things made after BeginWrite lie past the bound: grow rather than drop them.
    if (id >= table.size())
        table.resize(id + 1);
    if (table[id].get() == thing && thing != nullptr)
        return false;
    table[id] = self();
    return true;
}

std::uint32_t OwnerId(const std::shared_ptr<CClassTypeInfo>& owner) { return owner ? owner->GetTypeId() : 0; }

} // namespace

CObjectWriteContext::CObjectWriteContext() = default;
CObjectWriteContext::~CObjectWriteContext() = default;

bool CObjectWriteContext::BeginWrite(std::shared_ptr<IStreamWriter> writer) {
    if (!writer || writer_)
        return false;
    writer_ = std::move(writer);
    const IStreamWriter& written = *writer_;
    memory_ = typeid(written) == typeid(CMemoryStreamWriter) ? static_cast<CMemoryStreamWriter*>(writer_.get()) : nullptr;
    stack_.clear();
    total_ = 0;
    start_ = writer_->Tell();
    classes_.assign(NextTypeId(), nullptr);
    triggers_.assign(NextTriggerId(), nullptr);
    fields_.assign(NextFieldId(), nullptr);
    functions_.assign(NextFunctionId(), nullptr);
    writer_->Write32(kObjectStreamMagic);
    writer_->Write32(std::uint32_t{0});
    writer_->Write32(std::uint32_t{0});
    total_ = kObjectStreamHeaderSize;
    return true;
}

void CObjectWriteContext::Count(std::uint32_t bytes) {
    total_ += bytes;
    if (!stack_.empty())
        stack_.back().size += bytes;
}

void CObjectWriteContext::CountBytes(std::uint32_t bytes) { Count(bytes); }

std::uint32_t CObjectWriteContext::Put(const void* bytes, std::uint32_t count) {
    if (memory_ != nullptr) {
        memory_->AppendInline(bytes, count);
        return count;
    }
    return writer_->Write(bytes, count);
}

std::vector<std::uint8_t> CObjectWriteContext::TakeScratch() {
    std::vector<std::uint8_t> scratch = std::move(scratch_);
    scratch_ = {};
    scratch.clear();
    return scratch;
}

void CObjectWriteContext::ReturnScratch(std::vector<std::uint8_t> scratch) {
    if (scratch.capacity() > scratch_.capacity())
        scratch_ = std::move(scratch);
}

bool CObjectWriteContext::BeginChunk(std::uint8_t kind, std::uint8_t version) {
    if (!writer_ || stack_.size() >= kMaxChunkDepth)
        return false;
    const std::uint32_t position = Tell();
    if (memory_ != nullptr) {
        // The size is patched at the end; 2 stands until then.
        const std::uint8_t envelope[kChunkEnvelopeSize] = {kind, version, 2, 0, 0, 0};
        memory_->AppendInline(envelope, kChunkEnvelopeSize);
    } else {
        writer_->Write8(kind);
        writer_->Write8(version);
        writer_->Write32(std::uint32_t{2});
    }
    stack_.push_back({kind, version, 0, position});
    Count(kChunkEnvelopeSize);
    return true;
}

bool CObjectWriteContext::EndChunk() {
    if (!writer_ || stack_.empty())
        return false;
    const Chunk chunk = stack_.back();
    if (memory_ != nullptr)
        memory_->PatchInline(&chunk.size, 4, chunk.start + 2);
    else
        writer_->WriteAt(&chunk.size, 4, chunk.start + 2);
    stack_.pop_back();
    // The total already holds the chunk's bytes; only the parent grows.
    if (!stack_.empty())
        stack_.back().size += chunk.size;
    return true;
}

bool CObjectWriteContext::WriteU8(std::uint8_t value) {
    if (!writer_)
        return false;
    const std::uint32_t bytes = memory_ != nullptr ? Put(&value, 1) : writer_->Write8(value);
    Count(bytes);
    return bytes == 1;
}

bool CObjectWriteContext::WriteU16(std::uint16_t value) {
    if (!writer_)
        return false;
    const std::uint32_t bytes = memory_ != nullptr ? Put(&value, 2) : writer_->Write16(value);
    Count(bytes);
    return bytes == 2;
}

bool CObjectWriteContext::WriteU32(std::uint32_t value) {
    if (!writer_)
        return false;
    const std::uint32_t bytes = memory_ != nullptr ? Put(&value, 4) : writer_->Write32(value);
    Count(bytes);
    return bytes == 4;
}

bool CObjectWriteContext::WriteString(const std::string& text) {
    if (!writer_)
        return false;
    std::uint32_t bytes = 0;
    if (memory_ != nullptr) {
        const auto length = static_cast<std::uint32_t>(text.size());
        bytes = Put(&length, 4) + Put(text.data(), length);
    } else {
        bytes = writer_->WriteString(text);
    }
    Count(bytes);
    return bytes == 4 + text.size();
}

bool CObjectWriteContext::WriteGuid(const KYVE_GUID& guid) {
    if (!writer_)
        return false;
    const std::uint32_t bytes = Put(&guid.guid, 16);
    Count(bytes);
    return bytes == 16;
}

bool CObjectWriteContext::PatchU32(std::uint32_t value, std::uint32_t position) {
    if (!writer_ || stack_.empty() || position < stack_.back().start + kChunkEnvelopeSize)
        return false;
    return (memory_ != nullptr ? memory_->PatchInline(&value, 4, position) : writer_->WriteAt(&value, 4, position)) == 4;
}

bool CObjectWriteContext::PatchU16(std::uint16_t value, std::uint32_t position) {
    if (!writer_ || stack_.empty() || position < stack_.back().start + kChunkEnvelopeSize)
        return false;
    return (memory_ != nullptr ? memory_->PatchInline(&value, 2, position) : writer_->WriteAt(&value, 2, position)) == 2;
}

std::uint32_t CObjectWriteContext::Tell() {
    if (memory_ != nullptr)
        return memory_->TellInline();
    return writer_ ? writer_->Tell() : 0;
}

void CObjectWriteContext::MarkClass(const std::shared_ptr<CClassTypeInfo>& classInfo) {
    if (classInfo)
        Mark(classes_, classInfo->GetTypeId(), classInfo.get(), [&] { return classInfo; });
}

// Each reference marks its thing and the thing's class; a thing met again in the same
// stream has both marked already and takes no count.
bool CObjectWriteContext::WriteTypeRef(const CClassTypeInfo* classInfo) {
    if (!writer_ || classInfo == nullptr)
        return false;
    Mark(classes_, classInfo->GetTypeId(), classInfo, [&] { return classInfo->GetSelfClass(); });
    return WriteU16(static_cast<std::uint16_t>(classInfo->GetTypeId()));
}

bool CObjectWriteContext::WriteFieldRef(const CClassField* field) {
    if (!writer_ || field == nullptr)
        return false;
    if (Mark(fields_, field->GetId(), field, [&] { return field->GetSelf(); }))
        MarkClass(field->GetOwnerClass());
    return WriteU32(field->GetId());
}

bool CObjectWriteContext::WriteTriggerDefRef(const CTriggerDef* definition) {
    if (!writer_ || definition == nullptr)
        return false;
    if (Mark(triggers_, definition->GetId(), definition, [&] { return definition->GetSelf(); }))
        MarkClass(definition->GetOwner());
    return WriteU16(static_cast<std::uint16_t>(definition->GetId()));
}

bool CObjectWriteContext::WriteFunctionRef(const CFunctionDef* definition) {
    if (!writer_ || definition == nullptr)
        return false;
    if (Mark(functions_, definition->GetId(), definition, [&] { return definition->GetSelf(); }))
        MarkClass(definition->GetObjectClass());
    return WriteU16(static_cast<std::uint16_t>(definition->GetId()));
}

void CObjectWriteContext::WriteDictionary() {
    // Each section: count placeholder, id bound, the entries by increasing id.
    auto section = [this](std::size_t bound, auto&& writeEntry) {
        const std::uint32_t countPosition = writer_->Tell();
        WriteU32(0);
        WriteU32(static_cast<std::uint32_t>(bound));
        std::uint32_t count = 0;
        for (std::size_t id = 0; id < bound; ++id) {
            if (writeEntry(static_cast<std::uint32_t>(id)))
                ++count;
        }
        writer_->WriteAt(&count, 4, countPosition);
    };
    section(classes_.size(), [this](std::uint32_t id) {
        if (!classes_[id])
            return false;
        WriteU32(id);
        WriteString(classes_[id]->GetName());
        return true;
    });
    section(triggers_.size(), [this](std::uint32_t id) {
        if (!triggers_[id])
            return false;
        WriteU32(id);
        WriteU32(OwnerId(triggers_[id]->GetOwner()));
        WriteString(triggers_[id]->GetName());
        return true;
    });
    section(fields_.size(), [this](std::uint32_t id) {
        const auto& field = fields_[id];
        if (!field)
            return false;
        WriteU32(id);
        WriteU32(OwnerId(field->GetOwnerClass()));
        WriteString(field->GetQualifiedName());
        // A vector field has its element's value kind.
        WriteU16(static_cast<std::uint16_t>(field->GetValueKind() & 0xFF));
        return true;
    });
    section(functions_.size(), [this](std::uint32_t id) {
        if (!functions_[id])
            return false;
        WriteU32(id);
        WriteU32(OwnerId(functions_[id]->GetObjectClass()));
        WriteString(functions_[id]->GetSignatureText());
        return true;
    });
}

bool CObjectWriteContext::EndWrite() {
    if (!writer_ || !stack_.empty())
        return false;
    const std::uint32_t dictionaryPosition = writer_->Tell();
    writer_->WriteAt(&dictionaryPosition, 4, start_ + 4);
    WriteDictionary();
    writer_->WriteAt(&total_, 4, start_ + 8);
    writer_.reset();
    memory_ = nullptr;
    classes_.clear();
    triggers_.clear();
    fields_.clear();
    functions_.clear();
    return true;
}

} // namespace Velto
