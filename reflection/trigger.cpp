/*
 * Keeps the ordered list of functions bound to one event and calls them when the event fires. A
 * definition made by one of the Create functions builds the trigger, once its self pointer and its
 * signature are set. CTrigger answers searches through the virtual GetConnection, while the
 * template below it owns the entries and does the adding, copying, removing and firing. A called
 * function may change the list it is called from, so each entry carries a rising serial by which a
 * firing finds its place again. The two functions at the end pick which triggers of an object get
 * saved.
 */
#include "reflection/trigger.h"

#include "core/math_types.h"
#include "reflection/function.h"
#include "reflection/function_def.h"
#include "reflection/function_type.h"
#include "reflection/rtti_class.h"
#include "reflection/trigger_def.h"

#include <algorithm>

namespace Velto {

ITrigger::~ITrigger() = default;

CTrigger::CTrigger(std::shared_ptr<CTriggerDef> definition) : definition_(std::move(definition)) {}

CTrigger::~CTrigger() = default;

int CTrigger::FindConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) {
    const KYVE_GUID wanted = target ? target->GetGuid() : KYVE_GUID{};
    const int count = GetConnectionCount();
    for (int i = 0; i < count; ++i) {
        const FunctionBase* connection = GetConnection(i);
        // Unbound connections stay in the list to keep their index, but they never match, not even
        // a search without a target.
        if (connection == nullptr || connection->GetCaller(false) == nullptr)
            continue;
        if (connection->GetTargetGuid() == wanted && connection->GetFunctionName() == functionName)
            return i;
    }
    return -1;
}

bool CTrigger::HasConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) {
    return FindConnection(target, functionName) >= 0;
}

bool CTrigger::ListCompatibleFunctions(const std::shared_ptr<CRttiClass>& target, std::vector<std::string>& names) {
    const std::shared_ptr<CFunctionType> signature = GetSignature();
    if (!target || !signature)
        return false;
    // Names are appended to what the caller already had, so only growth counts as success: 3 names
    // before and 5 after is true, 3 and 3 is false.
    const std::size_t before = names.size();
    target->ListFunctionsOfType(signature.get(), names);
    return names.size() > before;
}

const std::string& CTrigger::GetName() const {
    // The result is a reference, so a trigger without a definition needs a string that outlives
    // the call.
    static const std::string kNoName;
    return definition_ ? definition_->GetName() : kNoName;
}

std::shared_ptr<CFunctionType> CTrigger::GetSignature() const {
    return definition_ ? definition_->GetFunctionType() : nullptr;
}

namespace {

// Holds one reference for a scope. The pointer must not be null, and copying is barred because a
// copy would release a reference it never took.
struct CallerHold {
    explicit CallerHold(CallerBase* held) : caller(held) { caller->AddRef(); }
    ~CallerHold() { caller->Release(); }
    CallerHold(const CallerHold&) = delete;
    CallerHold& operator=(const CallerHold&) = delete;
    CallerBase* caller;
};

// The trigger of one event signature; Sig is the connections' Function signature.
template <class Sig>
class CTriggerImpl final : public CTrigger {
    using Connection = Function<Sig>;

    // The serial tells a firing which connections it has already called: serials grow
    // along the list, since connections are only ever appended.
    struct Entry {
        Connection function;
        std::uint64_t serial = 0;
    };

public:
    // One element more than the signature's arguments, for the call info in front: void() needs 1,
    // void(bool) needs 2. The static type is dereferenced here, so it must resolve before a
    // trigger is made; CreateTrigger tests the definition's copy of it first.
    explicit CTriggerImpl(std::shared_ptr<CTriggerDef> definition)
        : CTrigger(std::move(definition)), needed_(1 + Connection::StaticFunctionType()->GetArgumentCount()) {}

    int GetConnectionCount() const override { return static_cast<int>(entries_.size()); }

    FunctionBase* GetConnection(int index) override {
        if (index < 0 || index >= GetConnectionCount())
            return nullptr;
        return &entries_[static_cast<std::size_t>(index)].function;
    }

    bool AddCallable(const IFunctionBase& callable) override {
        const std::shared_ptr<CFunctionType>& type = callable.GetFunctionType();
        const std::shared_ptr<CFunctionType> own = GetSignature();
        CallerBase* caller = callable.GetCaller(false);
        if (!type || !own || !type->StartsWith(own.get()) || caller == nullptr)
            return false;
        // Bound as a local and appended only on success, so a refusal leaves the list as it was.
        Connection connection;
        if (!connection.SetCaller(caller))
            return false;
        Append(std::move(connection));
        return true;
    }

    bool AddConnection(const std::shared_ptr<CRttiClass>& target, const std::string& functionName) override {
        if (!target)
            return false;
        Connection connection;
        if (!target->BindFunction(functionName, connection))
            return false;
        Append(std::move(connection));
        return true;
    }

    bool CopyConnectionsFrom(const ITrigger* other, bool replace) override {
        const std::shared_ptr<CFunctionType> own = GetSignature();
        const std::shared_ptr<CFunctionType> theirs = other ? other->GetSignature() : nullptr;
        if (!own || !theirs || !own->Equals(theirs.get()))
            return false;
        // Equal signatures are not enough: the entries can only be read from a trigger of this
        // same template type.
        const auto* source = dynamic_cast<const CTriggerImpl*>(other);
        if (source == nullptr)
            return false;
        // Taken before clearing: the source may be this trigger.
        const std::vector<Entry> copies = source->entries_;
        if (replace)
            ClearConnections();
        // Append gives each copy a new serial, so the list stays sorted by serial. Copying a
        // trigger of 2 connections onto itself without replace gives 4.
        for (const Entry& copy : copies)
            Append(copy.function);
        // With replace, an empty source has already cleared this list although the answer is
        // false.
        return !copies.empty();
    }

    void ClearConnections() override { entries_.clear(); }

    bool RemoveConnection(int index) override {
        if (index < 0 || index >= GetConnectionCount())
            return false;
        // The entries behind keep their serials, which still rise, so a firing under way can
        // search them.
        entries_.erase(entries_.begin() + index);
        return true;
    }

    int Fire(int count, void* const* arguments) override {
        if (count < needed_ || arguments == nullptr)
            return kFireTooFewArguments;
        // A called function may remove this trigger from its object, clear
        // the list or remove its own connection: the trigger is held for the
        // whole firing and each connection's caller is held while it is called.
        const std::shared_ptr<CTrigger> pin = weak_from_this().lock();
        return FireHeld(count, arguments);
    }

    // Each connection present at the start and still there at its turn is called once, in
    // list order, whatever earlier calls removed; connections added meanwhile are called
    // too. Nested firings keep their own place.
    int FireHeld(int count, void* const* arguments) override {
        if (count < needed_ || arguments == nullptr)
            return kFireTooFewArguments;
        int called = 0;
        std::uint64_t lastSerial = 0;
        std::size_t index = 0;
        // With serials 1, 2, 3, suppose the first call removes its own connection. The list is
        // then 2, 3 and index is 1, but entry 0 has serial 2 instead of 1, so NextAfter(1) gives 0
        // and connection 2 is called next. At index 0 nothing has been visited and there is no
        // place to check.
        while (true) {
            // Unchanged list: the next entry is at index; otherwise find it again.
            if (index > 0 && (index > entries_.size() || entries_[index - 1].serial != lastSerial))
                index = NextAfter(lastSerial);
            if (index >= entries_.size())
                break;
            // Everything needed from the entry is read before the call, because the called
            // function may move or erase it.
            lastSerial = entries_[index].serial;
            CallerBase* caller = entries_[index].function.GetCaller(false);
            ++index;
            // An unbound connection has nothing to call. A bound one's caller is held through
            // the call, as a copy of the connection would hold it.
            if (caller == nullptr)
                continue;
            const CallerHold hold(caller);
            if (caller->CallIfValid(count, arguments))
                ++called;
        }
        // An empty list, only unbound connections and only refused calls all give the same result.
        return called > 0 ? kFireCalled : kFireNothingCallable;
    }

    FunctionBase* AddEmptyConnection() override {
        Append(Connection());
        // Points into the list, so bind it before adding the next connection, which may move the
        // entries.
        return &entries_.back().function;
    }

    void ReserveConnections(int count) override {
        // A negative count cast to size_t would become a huge request and make reserve throw.
        if (count > 0)
            entries_.reserve(static_cast<std::size_t>(count));
    }

private:
    // Counts up before use: the first serial is 1, which leaves 0 to mean that a firing has
    // visited nothing yet.
    void Append(Connection connection) { entries_.push_back(Entry{std::move(connection), ++lastSerial_}); }

    // Binary search, valid only while serials rise along the list. For serials 2, 5, 7, a search
    // after 5 gives index 2 and one after 7 gives 3, the end.
    std::size_t NextAfter(std::uint64_t serial) const {
        const auto found = std::upper_bound(entries_.begin(), entries_.end(), serial,
                                            [](std::uint64_t value, const Entry& entry) { return value < entry.serial; });
        return static_cast<std::size_t>(found - entries_.begin());
    }

    int needed_;
    // Highest serial handed out. Clearing the list does not reset it, so connections added after a
    // clear during a firing still count as new.
    std::uint64_t lastSerial_ = 0;
    std::vector<Entry> entries_;
};

template <class Sig>
class cTriggerDefImpl final : public CTriggerDef {
public:
    using CTriggerDef::CTriggerDef;

    std::shared_ptr<CTrigger> CreateTrigger() override {
        // Empty until SetSelf has run. The trigger takes this shared_ptr and so keeps its
        // definition alive.
        std::shared_ptr<CTriggerDef> self = GetSelf();
        if (!self || !functionType_)
            return nullptr;
        return std::make_shared<CTriggerImpl<Sig>>(std::move(self));
    }

    bool InitSignature() override {
        functionType_ = Function<Sig>::StaticFunctionType();
        return functionType_ != nullptr;
    }
};

template <class Sig>
std::shared_ptr<CTriggerDef> MakeTriggerDef(const std::string& name) {
    auto definition = std::make_shared<cTriggerDefImpl<Sig>>(name);
    // The constructor cannot know its own shared_ptr, so it is handed over here. It is stored
    // weakly and the definition does not keep itself alive.
    definition->SetSelf(definition);
    return definition;
}

} // namespace

std::shared_ptr<CTriggerDef> CreateVoidTriggerDef(const std::string& name) { return MakeTriggerDef<void()>(name); }
std::shared_ptr<CTriggerDef> CreateBoolTriggerDef(const std::string& name) {
    return MakeTriggerDef<void(bool)>(name);
}
std::shared_ptr<CTriggerDef> CreateVec2TriggerDef(const std::string& name) {
    return MakeTriggerDef<void(vec2)>(name);
}
std::shared_ptr<CTriggerDef> CreateGestureTriggerDef(const std::string& name) {
    return MakeTriggerDef<void(SGestureEventInfo*)>(name);
}
std::shared_ptr<CTriggerDef> CreateDragGestureTriggerDef(const std::string& name) {
    return MakeTriggerDef<void(SDragGestureEventInfo*)>(name);
}
std::shared_ptr<CTriggerDef> CreateGrabGestureTriggerDef(const std::string& name) {
    return MakeTriggerDef<void(SGrabGestureEventInfo*)>(name);
}

std::vector<std::shared_ptr<CTrigger>> ListTriggersToSave(const CRttiClass& object) {
    std::vector<std::shared_ptr<CTrigger>> triggers;
    for (std::shared_ptr<CTrigger> trigger = object.GetFirstTrigger(); trigger; trigger = trigger->GetNext()) {
        if (trigger->GetConnectionCount() > 0)
            triggers.push_back(trigger);
    }
    return triggers;
}

// Unlike ListTriggersToSave, this keeps empty triggers that are older than the first one with
// connections. For A(0), B(2), C(0), D(1), newest first, the other list is B, D and this one is D,
// C, B.
std::vector<std::shared_ptr<CTrigger>> ListTriggersForXml(const CRttiClass& object) {
    std::vector<std::shared_ptr<CTrigger>> triggers;
    std::shared_ptr<CTrigger> trigger = object.GetFirstTrigger();
    while (trigger && trigger->GetConnectionCount() == 0)
        trigger = trigger->GetNext();
    for (; trigger; trigger = trigger->GetNext())
        triggers.push_back(trigger);
    return std::vector<std::shared_ptr<CTrigger>>(triggers.rbegin(), triggers.rend());
}

} // namespace Velto
