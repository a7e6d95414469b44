#pragma once
// The description of one type, plain value type or reflected class, as the
// class registry keeps it.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Velto {

class CClassTypeInfo;
class cRTTISystemImpl;

// The kind number of a value (stored with fields in the binary object stream).
enum ValueKind : std::int32_t {
    kValueNone = 0,
    kValueVoid = 1,
    kValueBool = 2,
    kValueByte = 3,
    kValueChar = 4,
    kValueInt16 = 5,
    kValueUInt16 = 6,
    kValueInt32 = 7,
    kValueUInt32 = 8,
    kValueFloat = 9,
    kValueDouble = 10,
    kValueString = 11,
    kValueGuid = 12,
    kValueObjectReference = 13,
    kValueVec2 = 14,
    kValueVec3 = 15,
    kValueColor = 16,
    kValueQuaternion = 17,
};

enum TypeKind : std::int32_t {
    kTypePlain = 0,
    kTypeClass = 3,
};

// A reflected class waiting to be described: its file's static initialiser joins it to a list
// instead of making the description there, and MakePendingClasses makes every waiting one in
// the order of their names. Static initialisers run in link order, which differs between
// builds (batched or not, and how the linker lays out archive members); descriptions take the
// next type id as they are made, and a saved object stream carries those ids.
// A test suite's stand-in for a class of a higher layer is registered under that class's name
// and takes its place: where both are linked into one program, only the stand-in is described.
class CTypeInfo;
struct SPendingClass {
    enum Kind { kClass, kStandIn };
    SPendingClass(const char* className, const CTypeInfo* (*makeDescription)(), Kind kind = kClass);
    const char* name;
    const CTypeInfo* (*make)();
    SPendingClass* next;
    Kind kind;
};
// Makes every class description still waiting, ordered by class name.
void MakePendingClasses();
// Whether the description is a stand-in's: the class of its name it stands in for is then
// never registered, nor are the classes derived from it.
bool IsStandIn(const CTypeInfo* type);
// The name of the stand-in a class of this name gave way to (the class of the stand-in's name,
// or one derived from it, left unregistered), or empty.
std::string StandInReplacing(const std::string& className);
// The classes the stand-in of this name replaced, by name, comma-separated.
std::string ClassesReplacedBy(const std::string& standIn);
// Told where an object is about to be made, or a class looked up, by the name of a class a
// stand-in replaced: a test suite fails its case there, naming the stand-in. Set once, before
// the types register.
enum class ByName { kMade, kLookedUp };
using ReplacedClassHook = void (*)(const std::string& className, const std::string& standIn, ByName how);
void SetReplacedClassHook(ReplacedClassHook hook);
// Called where an object is made by class name; costs no allocation unless a stand-in replaced
// the class.
void NoteClassMadeByName(std::string_view className);
// Called where a class is looked up by name (FindClass does).
void NoteClassLookedUpByName(std::string_view className);
// The registry's record of a class left out for a stand-in.
void NoteReplacedClass(const std::string& className, const std::string& standIn);

class CTypeInfo {
public:
    // Takes the next type id and joins the type list (newest first).
    CTypeInfo(std::string name, std::size_t size, std::int32_t editorKind, std::int32_t valueKind,
              std::int32_t typeKind);
    // Leaves the type list.
    virtual ~CTypeInfo();
    CTypeInfo(const CTypeInfo&) = delete;
    CTypeInfo& operator=(const CTypeInfo&) = delete;

    // Two comparisons on the registry's post-order numbering.
    bool IsKindOf(const CTypeInfo* type) const {
        return type != nullptr && type->postOrderIndex_ - type->descendantCount_ <= postOrderIndex_ &&
               postOrderIndex_ <= type->postOrderIndex_;
    }
    bool IsSameType(const CTypeInfo* type) const { return type == this; }
    // Levels between this type and a base; -1 when type is not this or a base.
    std::int32_t GetDistanceTo(const CTypeInfo* type) const;
    void MarkInitialised() { initialised_ = true; }

    // Sets the base (a plain type answers true and has none).
    virtual bool SetUpBase();
    // Registers the members; a plain type only marks itself initialised.
    virtual bool Initialize(void* buffer, std::size_t bufferSize);

    void SetBaseType(const std::shared_ptr<CTypeInfo>& base) { base_ = base; }
    std::shared_ptr<CTypeInfo> GetBaseType() const { return base_.lock(); }
    std::shared_ptr<CTypeInfo> GetSelf() const { return self_.lock(); }
    // A class description, or nullptr for a plain type.
    virtual CClassTypeInfo* AsClass() { return nullptr; }

    const std::string& GetName() const { return name_; }
    std::int32_t GetTypeKind() const { return typeKind_; }
    std::int32_t GetValueKind() const { return valueKind_; }
    std::int32_t GetEditorKind() const { return editorKind_; }
    std::size_t GetSize() const { return size_; }
    std::uint32_t GetTypeId() const { return typeId_; }
    bool IsRegistered() const { return registered_; }
    bool IsInitialised() const { return initialised_; }

    std::int32_t GetPostOrderIndex() const { return postOrderIndex_; }
    std::int32_t GetDescendantCount() const { return descendantCount_; }
    std::int32_t GetDerivedCount() const { return derivedCount_; }
    std::int32_t GetDepth() const { return depth_; }
    CTypeInfo* NextSibling() const { return nextSibling_; }

    // The type list: every description made and not yet destroyed.
    static CTypeInfo* FirstInTypeList();
    CTypeInfo* NextInTypeList() const { return nextInTypeList_; }

protected:
    friend class cRTTISystemImpl;
    template <class T>
    friend std::shared_ptr<T> AttachTypeSelf(std::shared_ptr<T> type);

    std::weak_ptr<CTypeInfo> base_;
    std::weak_ptr<CTypeInfo> self_;
    std::int32_t editorKind_;
    std::string name_;
    std::int32_t typeKind_;
    std::int32_t valueKind_;
    CTypeInfo* nextInTypeList_ = nullptr;
    // Full size: a 16-bit size would let a large class be built in the
    // prototype buffer.
    std::size_t size_;

    // The registry's tree links and numbering.
    CTypeInfo* nextSibling_ = nullptr;
    CTypeInfo* previousSibling_ = nullptr;
    CTypeInfo* firstDerived_ = nullptr;
    std::int32_t derivedCount_ = 0;
    std::int32_t descendantCount_ = 0;
    std::int32_t postOrderIndex_ = -1;
    std::int32_t depth_ = 0;

    std::uint32_t typeId_;
    bool initialised_ = false;
    bool registered_ = false;
};

template <class T>
std::shared_ptr<T> AttachTypeSelf(std::shared_ptr<T> type) {
    type->self_ = type;
    return type;
}

// A plain value type (type kind 0).
std::shared_ptr<CTypeInfo> MakeTypeInfo(const std::string& name, std::size_t size, std::int32_t editorKind,
                                        std::int32_t valueKind);

// The plain types every program has, made at static initialisation.
enum class PlainType {
    None, Void, Bool, Byte, Char, Int16, UInt16, Int32, UInt32, Float, Double, String,
    Vec2, Vec3, Color, Quaternion, GestureEventInfo, DragGestureEventInfo, GrabGestureEventInfo,
};
constexpr int kPlainTypeCount = 19;
std::shared_ptr<CTypeInfo> GetPlainType(PlainType type);

// The id the next type description will take: the number handed out so far plus 1.
std::uint32_t NextTypeId();

} // namespace Velto
