#include "reflection/type_info.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace Velto {
namespace {

// Constant-initialised, so descriptions made by any static initialiser find it.
CTypeInfo* g_typeListHead = nullptr;
std::atomic<std::uint32_t> g_nextTypeId{1};
// Constant-initialised as well: any file's static initialiser may join it.
SPendingClass* g_pendingClasses = nullptr;

// The stand-ins' descriptions; made on the main thread before any type registers.
std::vector<const CTypeInfo*>& StandIns() {
    static std::vector<const CTypeInfo*> standIns;
    return standIns;
}

// The classes the stand-ins replaced, each with its stand-in's name; read by the loader's
// threads as well, after start-up.
struct SReplaced {
    std::mutex mutex;
    std::map<std::string, std::string, std::less<>> standInOf;
};
SReplaced& Replaced() {
    static SReplaced* replaced = new SReplaced();
    return *replaced;
}

// Constant-initialised, so a static initialiser may set it.
ReplacedClassHook g_replacedClassHook = nullptr;
// Whether any class gave way to a stand-in: look-ups by name are many, and only a suite's
// program has any.
std::atomic<bool> g_anyClassReplaced{false};

} // namespace

void NoteReplacedClass(const std::string& className, const std::string& standIn) {
    SReplaced& replaced = Replaced();
    std::lock_guard<std::mutex> lock(replaced.mutex);
    replaced.standInOf.emplace(className, standIn);
    g_anyClassReplaced.store(true, std::memory_order_release);
}

std::string StandInReplacing(const std::string& className) {
    SReplaced& replaced = Replaced();
    std::lock_guard<std::mutex> lock(replaced.mutex);
    const auto found = replaced.standInOf.find(className);
    return found != replaced.standInOf.end() ? found->second : std::string();
}

std::string ClassesReplacedBy(const std::string& standIn) {
    SReplaced& replaced = Replaced();
    std::lock_guard<std::mutex> lock(replaced.mutex);
    std::string names;
    for (const auto& [className, by] : replaced.standInOf) {
        if (by == standIn)
            names += (names.empty() ? "" : ", ") + className;
    }
    return names;
}

void SetReplacedClassHook(ReplacedClassHook hook) { g_replacedClassHook = hook; }

void NoteClassMadeByName(std::string_view className) {
    if (g_replacedClassHook == nullptr || !g_anyClassReplaced.load(std::memory_order_acquire))
        return;
    std::string standIn;
    {
        SReplaced& replaced = Replaced();
        std::lock_guard<std::mutex> lock(replaced.mutex);
        const auto found = replaced.standInOf.find(className);
        if (found == replaced.standInOf.end())
            return;
        standIn = found->second;
    }
    g_replacedClassHook(std::string(className), standIn, ByName::kMade);
}

void NoteClassLookedUpByName(std::string_view className) {
    if (g_replacedClassHook == nullptr || !g_anyClassReplaced.load(std::memory_order_acquire))
        return;
    std::string standIn;
    {
        SReplaced& replaced = Replaced();
        std::lock_guard<std::mutex> lock(replaced.mutex);
        const auto found = replaced.standInOf.find(className);
        if (found == replaced.standInOf.end())
            return;
        standIn = found->second;
    }
    g_replacedClassHook(std::string(className), standIn, ByName::kLookedUp);
}

CTypeInfo::CTypeInfo(std::string name, std::size_t size, std::int32_t editorKind, std::int32_t valueKind,
                     std::int32_t typeKind)
    : editorKind_(editorKind), name_(std::move(name)), typeKind_(typeKind), valueKind_(valueKind), size_(size),
      typeId_(g_nextTypeId.fetch_add(1)) {
    nextInTypeList_ = g_typeListHead;
    g_typeListHead = this;
}

CTypeInfo::~CTypeInfo() {
    for (CTypeInfo** link = &g_typeListHead; *link != nullptr; link = &(*link)->nextInTypeList_) {
        if (*link == this) {
            *link = nextInTypeList_;
            break;
        }
    }
}

std::int32_t CTypeInfo::GetDistanceTo(const CTypeInfo* type) const {
    if (type == nullptr)
        return -1;
    const std::int32_t d = type->postOrderIndex_ - postOrderIndex_;
    if (d < 0 || d > type->descendantCount_)
        return -1;
    return depth_ - type->depth_;
}

bool CTypeInfo::SetUpBase() { return true; }

bool CTypeInfo::Initialize(void*, std::size_t) {
    MarkInitialised();
    return true;
}

SPendingClass::SPendingClass(const char* className, const CTypeInfo* (*makeDescription)(), Kind classKind)
    : name(className), make(makeDescription), next(g_pendingClasses), kind(classKind) {
    g_pendingClasses = this;
}

void MakePendingClasses() {
    std::vector<SPendingClass*> pending;
    for (SPendingClass* entry = g_pendingClasses; entry != nullptr; entry = entry->next)
        pending.push_back(entry);
    g_pendingClasses = nullptr;
    // A class defined in a header joins once from each file that includes it; the first make
    // describes it and the others find it made. A stand-in goes first among its name's entries,
    // and the classes it stands in for are not described.
    std::stable_sort(pending.begin(), pending.end(), [](const SPendingClass* a, const SPendingClass* b) {
        const int order = std::strcmp(a->name, b->name);
        return order != 0 ? order < 0 : a->kind == SPendingClass::kStandIn && b->kind != SPendingClass::kStandIn;
    });
    const char* replaced = nullptr;
    for (SPendingClass* entry : pending) {
        if (replaced != nullptr && std::strcmp(replaced, entry->name) == 0 && entry->kind != SPendingClass::kStandIn) {
            NoteReplacedClass(entry->name, replaced);
            continue;
        }
        replaced = entry->kind == SPendingClass::kStandIn ? entry->name : nullptr;
        const CTypeInfo* made = entry->make();
        if (replaced != nullptr && !IsStandIn(made))
            StandIns().push_back(made);
    }
}

bool IsStandIn(const CTypeInfo* type) {
    const std::vector<const CTypeInfo*>& standIns = StandIns();
    return type != nullptr && std::find(standIns.begin(), standIns.end(), type) != standIns.end();
}

CTypeInfo* CTypeInfo::FirstInTypeList() {
    MakePendingClasses();
    return g_typeListHead;
}

std::shared_ptr<CTypeInfo> MakeTypeInfo(const std::string& name, std::size_t size, std::int32_t editorKind,
                                        std::int32_t valueKind) {
    return AttachTypeSelf(std::make_shared<CTypeInfo>(name, size, editorKind, valueKind, kTypePlain));
}

namespace {

struct PlainTypeRow {
    const char* name;
    std::size_t size;
    std::int32_t editorKind;
    std::int32_t valueKind;
};

// In PlainType order. The gesture records belong to the input layer, above
// this one; they only appear behind pointers, so their size is not needed.
constexpr PlainTypeRow kPlainTypes[kPlainTypeCount] = {
    {"TNone", 0, 0, kValueNone},
    {"void", 0, 0, kValueVoid},
    {"bool", 1, 5, kValueBool},
    {"byte", 1, 0, kValueByte},
    {"char", 1, 0, kValueChar},
    {"int16", 2, 0, kValueInt16},
    {"uint16", 2, 0, kValueUInt16},
    {"int32", 4, 2, kValueInt32},
    {"uint32", 4, 2, kValueUInt32},
    {"float", 4, 3, kValueFloat},
    {"double", 8, 4, kValueDouble},
    {"string", sizeof(std::string), 6, kValueString},
    {"vec2", 8, 8, kValueVec2},
    {"vec3", 12, 9, kValueVec3},
    {"color", 16, 11, kValueColor},
    {"quaternion", 16, 10, kValueQuaternion},
    {"SGestureEventInfo", 0, 1, kValueNone},
    {"SDragGestureEventInfo", 0, 1, kValueNone},
    {"SGrabGestureEventInfo", 0, 1, kValueNone},
};

struct PlainTypes {
    std::shared_ptr<CTypeInfo> types[kPlainTypeCount];
    PlainTypes() {
        for (int i = 0; i < kPlainTypeCount; ++i) {
            const PlainTypeRow& row = kPlainTypes[i];
            types[i] = MakeTypeInfo(row.name, row.size, row.editorKind, row.valueKind);
        }
    }
};

PlainTypes& AllPlainTypes() {
    static PlainTypes types;
    return types;
}

// The plain types exist from static initialisation on, like every class.
[[maybe_unused]] const bool g_plainTypesMade = (AllPlainTypes(), true);

} // namespace

std::shared_ptr<CTypeInfo> GetPlainType(PlainType type) {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kPlainTypeCount)
        return nullptr;
    return AllPlainTypes().types[index];
}

std::uint32_t NextTypeId() { return g_nextTypeId.load(); }

} // namespace Velto
