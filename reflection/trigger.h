#pragma once
// The run-time instance of one named event of one reflected object: an
// ordered list of connections, each a Function naming a registered function
// of a target object by GUID. Firing calls every connection that can be
// called at that moment, in list order. The scripting layer builds on this
// base; it lives here because the reflected object base connects and fires
// its triggers.
#include "core/kyve_guid.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CFunctionType;
class CRttiClass;
class CTrigger;
class CTriggerDef;
class FunctionBase;
class IFunctionBase;
class IObjectReadContext;
class IObjectWriteContext;
class IStreamReader;
class IStreamWriter;
class IXMLNode;

// Fire results.
enum FireResult : int {
    kFireCalled = 1,
    kFireNothingCallable = 2,
    kFireNoTrigger = 3,
    kFireTooFewArguments = 4,
};

class ITrigger {
public:
    virtual ~ITrigger();
    virtual int GetConnectionCount() const = 0;
    // Null when the index is not below the count; valid until the list changes.
    virtual FunctionBase* GetConnection(int index) = 0;
    // Appends a connection sharing the callable's caller, when the callable
    // is bound and its signature starts with the trigger's.
    virtual bool AddCallable(const IFunctionBase& callable) = 0;
    // Binds the target's function of that name and appends it.
    virtual bool AddConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) = 0;
    // Other of the same signature: appends copies of its connections (this
    // list cleared first with replace); true when other had any.
    virtual bool CopyConnectionsFrom(const ITrigger* other, bool replace) = 0;
    virtual bool HasConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) = 0;
    // The first bound connection to the target's GUID (the zero GUID for no
    // target) and that function name; -1 when none.
    virtual int FindConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) = 0;
    // The target's functions whose signature is the trigger's.
    virtual bool ListCompatibleFunctions(const std::shared_ptr<CRttiClass>& target,
                                         std::vector<std::string>& names) = 0;
    virtual const std::string& GetName() const = 0;
    virtual std::shared_ptr<CFunctionType> GetSignature() const = 0;

    // Stream form: chunk 6/2 with names spelled out; outBytes is the chunk's size.
    virtual bool WriteConnections(IStreamWriter& writer, std::uint32_t& outBytes) = 0;
    virtual bool WriteXml(IXMLNode& node) = 0;
    // guidTag is the owning hierarchy's GUID flag, put into every loaded
    // target GUID. False for a chunk of another kind or version (skipped
    // by its size) and for a corrupt one (skipped to its end when it can be).
    virtual bool ReadConnections(IStreamReader& reader, std::uint32_t guidTag, std::uint32_t& outBytes) = 0;
    // One "TRIGGER" element of this trigger's name.
    virtual bool ReadXml(const IXMLNode& node, std::uint32_t guidTag) = 0;
    // True and the "name" attribute for a "TRIGGER" element.
    virtual bool ReadXmlName(const IXMLNode& node, std::string& outName) = 0;

    virtual void ClearConnections() = 0;
    // Later connections move up by one.
    virtual bool RemoveConnection(int index) = 0;
    virtual void RemoveAllConnections() = 0;
    virtual CTrigger* GetImpl() = 0;
    // Element 0 points to the SEventCallInfo, element 1 to the event
    // argument of one-argument signatures. The count of connections is read
    // again after every call, so connections added by a called function are
    // called in the same firing.
    virtual int Fire(int count, void* const* arguments) = 0;
};

class CTrigger : public ITrigger, public std::enable_shared_from_this<CTrigger> {
public:
    explicit CTrigger(std::shared_ptr<CTriggerDef> definition);
    ~CTrigger() override;
    CTrigger(const CTrigger&) = delete;
    CTrigger& operator=(const CTrigger&) = delete;

    int FindConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) override;
    bool HasConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) override;
    bool ListCompatibleFunctions(const std::shared_ptr<CRttiClass>& target, std::vector<std::string>& names) override;
    const std::string& GetName() const override;
    std::shared_ptr<CFunctionType> GetSignature() const override;
    bool WriteConnections(IStreamWriter& writer, std::uint32_t& outBytes) override;
    bool WriteXml(IXMLNode& node) override;
    bool ReadConnections(IStreamReader& reader, std::uint32_t guidTag, std::uint32_t& outBytes) override;
    bool ReadXml(const IXMLNode& node, std::uint32_t guidTag) override;
    bool ReadXmlName(const IXMLNode& node, std::string& outName) override;
    void RemoveAllConnections() override { ClearConnections(); }
    CTrigger* GetImpl() override { return this; }

    FunctionBase* GetConnectionAt(int index) { return GetConnection(index); }
    const std::shared_ptr<CTriggerDef>& GetDefinition() const { return definition_; }
    // Fire for a caller that holds a reference to this trigger for the whole call, so the
    // trigger need not hold itself.
    virtual int FireHeld(int count, void* const* arguments) = 0;
    // Dictionary form: the 16-bit count and one chunk 5/2 per connection.
    virtual bool SaveConnections(IObjectWriteContext& context);
    // False, and no connection read, when the count is more than the chunk
    // can hold.
    virtual bool LoadConnections(IObjectReadContext& context);
    void ResetConnections() { ClearConnections(); }
    // An unbound connection at the end, for a loader to bind.
    virtual FunctionBase* AddEmptyConnection() = 0;
    // Room for that many connections in all, for a loader that knows its count.
    virtual void ReserveConnections(int count) = 0;

    // The object's trigger list, newest first.
    const std::shared_ptr<CTrigger>& GetNext() const { return next_; }
    void SetNext(std::shared_ptr<CTrigger> next) { next_ = std::move(next); }
    // Links the trigger right behind this one, before the rest of the list.
    void InsertNext(std::shared_ptr<CTrigger> trigger) {
        trigger->next_ = std::move(next_);
        next_ = std::move(trigger);
    }

protected:
    std::shared_ptr<CTriggerDef> definition_;
    std::shared_ptr<CTrigger> next_;
};

// Trigger definitions of the six event signatures, self pointer set, for
// CClassTypeInfo::AddTrigger.
std::shared_ptr<CTriggerDef> CreateVoidTriggerDef(const std::string& name);
std::shared_ptr<CTriggerDef> CreateBoolTriggerDef(const std::string& name);
std::shared_ptr<CTriggerDef> CreateVec2TriggerDef(const std::string& name);
std::shared_ptr<CTriggerDef> CreateGestureTriggerDef(const std::string& name);
std::shared_ptr<CTriggerDef> CreateDragGestureTriggerDef(const std::string& name);
std::shared_ptr<CTriggerDef> CreateGrabGestureTriggerDef(const std::string& name);

// Dictionary form: reads and drops one trigger's connections (an entry whose
// trigger does not resolve); false when its count is more than the chunk holds.
bool SkipSavedConnections(IObjectReadContext& context);

// What an object's records save of its triggers. The binary forms: the
// triggers with connections, in list order (newest first).
std::vector<std::shared_ptr<CTrigger>> ListTriggersToSave(const CRttiClass& object);
// The XML form: from the newest trigger with connections to the oldest,
// written oldest first.
std::vector<std::shared_ptr<CTrigger>> ListTriggersForXml(const CRttiClass& object);

// The "TRIGGERS" child of an object's element, made only when there is a
// trigger to write.
void WriteTriggersXml(const CRttiClass& object, IXMLNode& objectNode);
// Every "TRIGGER" child of a "TRIGGERS" element into the object's triggers
// of those names; elements of names the class lacks are passed over.
void ReadTriggersXml(CRttiClass& object, const IXMLNode& triggersNode, std::uint32_t guidTag);
// Stream form of an object record: per trigger to save its name and its
// chunk. Answers the number of triggers written.
int WriteTriggerBlocks(const CRttiClass& object, IStreamWriter& writer, std::uint32_t& outBytes);
// One name and chunk; a name the object has no trigger for is skipped by
// the chunk's size. False at a corrupt or unreadable block.
bool ReadTriggerBlock(CRttiClass& object, IStreamReader& reader, std::uint32_t guidTag, std::uint32_t& outBytes);

} // namespace Velto
