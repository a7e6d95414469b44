#pragma once
// The base of every reflected object: its weak self reference, its GUID, its
// flags, and the operations that answer from its class description (fields
// as property views, functions, class tests). The operations only objects in
// a hierarchy can answer have null answers here; the hierarchy object
// overrides them.
#include "core/kyve_guid.h"
#include "core/math_types.h"
#include "reflection/hit_data_stamp.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CClassField;
class CClassTypeInfo;
class CFunctionDef;
class CFunctionType;
class CGuidReplacer;
class CHierarchyObject;
class CObjectReadContext;
class CObjectWriteContext;
class CTrigger;
class CTriggerDef;
class IFunctionBase;
class IHierarchy;
class IProperty;
class IXMLNode;
class IStreamReader;
class IStreamWriter;

enum ObjectFlag : std::uint32_t {
    // Set while the object belongs to a hierarchy; references treat an
    // object without it as gone.
    kObjectInHierarchy = 0x01,
    kObjectHidden = 0x02,
    // The properties were read from the XML object form.
    kObjectReadFromXml = 0x10,
};

class CRttiClass {
public:
    CRttiClass();
    virtual ~CRttiClass();
    CRttiClass(const CRttiClass&) = delete;
    CRttiClass& operator=(const CRttiClass&) = delete;

    virtual const KYVE_GUID& GetGuid() const { return guid_; }

    // Properties: views of the fields of the class, inherited ones first.
    virtual std::size_t GetPropertyCount() const;
    // Empty past the end.
    virtual std::shared_ptr<IProperty> GetProperty(std::size_t index) const;
    // 0 past the end.
    virtual std::int32_t GetPropertyEditorKind(std::size_t index) const;
    // The field found by FindFieldQualified.
    virtual std::shared_ptr<IProperty> FindProperty(const std::string& name, const std::string& group) const;
    virtual std::shared_ptr<IProperty> GetPropertyOfField(const std::shared_ptr<CClassField>& field) const;
    virtual std::shared_ptr<IProperty> GetPropertyOfFieldRef(const std::weak_ptr<CClassField>& field) const;

    virtual std::string GetName() const;
    virtual const std::string& GetClassName() const;

    // Functions of the class in registration order, inherited first.
    virtual std::size_t GetFunctionCount() const;
    virtual std::shared_ptr<CFunctionDef> GetFunction(std::size_t index) const;
    // The definition added last under the name.
    virtual std::shared_ptr<CFunctionDef> FindFunction(const std::string& name) const;
    // The override chain newest first: the exact type, then a type that is a
    // leading part of it; as FindFunction without a type.
    virtual std::shared_ptr<CFunctionDef> FindFunctionOfType(const std::string& name,
                                                             const CFunctionType* type) const;

    // Events: the class's trigger definitions, and the object's trigger
    // instances, newest first, made on first connection or load. Operations
    // taking a definition answer empty or false unless the object's class is
    // the definition's class or derives from it.
    virtual std::size_t GetTriggerDefCount() const;
    virtual std::shared_ptr<CTriggerDef> GetTriggerDef(std::size_t index) const;
    virtual std::size_t GetTriggerCount() const;
    virtual std::shared_ptr<CTrigger> GetTrigger(std::size_t index) const;
    // Empty as well when a type is given and the definition's differs.
    virtual std::shared_ptr<CTrigger> FindTriggerOfType(const std::string& name, const CFunctionType* type) const;
    virtual std::shared_ptr<CTrigger> FindTriggerByDef(const std::shared_ptr<CTriggerDef>& definition) const;
    virtual std::shared_ptr<CTrigger> FindTrigger(const std::string& name) const;
    // A missing instance is made and put at the head of the list.
    virtual std::shared_ptr<CTrigger> GetOrCreateTriggerByDef(const std::shared_ptr<CTriggerDef>& definition);
    // As GetOrCreateTriggerByDef for a reader of a record that lists triggers in list order:
    // a missing instance joins the list right behind previous (at the head while previous is
    // null) and becomes previous, so the triggers one read makes keep the saved order. The
    // object holds what it answers.
    CTrigger* GetOrCreateLoadedTrigger(const std::shared_ptr<CTriggerDef>& definition, CTrigger*& previous);
    virtual std::shared_ptr<CTrigger> GetOrCreateTriggerOfType(const std::string& name, const CFunctionType* type);
    virtual std::shared_ptr<CTrigger> GetOrCreateTrigger(const std::string& name);
    // Appends the names of the class's functions of exactly that type, in
    // registration order; true when the list is not empty afterwards.
    virtual bool ListFunctionsOfType(const CFunctionType* type, std::vector<std::string>& names) const;
    virtual bool ListFunctionsForTriggerDef(const std::shared_ptr<CTriggerDef>& definition,
                                            std::vector<std::string>& names) const;
    virtual bool ListFunctionsForTrigger(const std::shared_ptr<CTrigger>& trigger,
                                         std::vector<std::string>& names) const;
    virtual bool ListTriggersForFunction(const std::shared_ptr<CFunctionDef>& definition,
                                         std::vector<std::string>& names) const;
    // Binds the function of that name fitting the value's signature into the
    // value, naming this object by its GUID.
    virtual bool BindFunction(const std::string& name, IFunctionBase& value) const;
    // Fires with this object as the sender; 3 when the object has no
    // instance for the event.
    virtual int FireTriggerByDef(const std::shared_ptr<CTriggerDef>& definition);
    virtual int FireTrigger(const std::string& name);
    // Connects the target's function of that name and the event's signature;
    // a trigger made for it joins the list only when the connection was
    // added. The flag has no effect.
    virtual bool ConnectTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                     const std::shared_ptr<CRttiClass>& target, const std::string& functionName,
                                     bool flag);
    virtual bool ConnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                const std::string& functionName, bool flag);
    // True without adding when the same target and function are connected.
    virtual bool ConnectTriggerOnceByDef(const std::shared_ptr<CTriggerDef>& definition,
                                         const std::shared_ptr<CRttiClass>& target,
                                         const std::string& functionName, bool flag);
    virtual bool ConnectTriggerOnce(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                    const std::string& functionName, bool flag);
    // Removes the first connection to that target and function; a trigger
    // left without connections leaves the list.
    virtual bool DisconnectTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                        const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    virtual bool DisconnectTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                   const std::string& functionName);
    // Unlinks the instance with all its connections.
    virtual bool RemoveTriggerByDef(const std::shared_ptr<CTriggerDef>& definition);
    virtual bool RemoveTrigger(const std::string& name);
    // The connect operations with the flag false.
    virtual bool LinkTriggerByDef(const std::shared_ptr<CTriggerDef>& definition,
                                  const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    virtual bool LinkTrigger(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                             const std::string& functionName);
    virtual bool LinkTriggerOnceByDef(const std::shared_ptr<CTriggerDef>& definition,
                                      const std::shared_ptr<CRttiClass>& target, const std::string& functionName);
    virtual bool LinkTriggerOnce(const std::string& triggerName, const std::shared_ptr<CRttiClass>& target,
                                 const std::string& functionName);
    // The head of the trigger list.
    const std::shared_ptr<CTrigger>& GetFirstTrigger() const { return firstTrigger_; }

    // Every reflected class answers its own description.
    virtual const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const;
    virtual bool HasFieldGroup(const std::string& group) const;
    // The object's class is the class or derives from it.
    virtual bool IsKindOf(const CClassTypeInfo* classInfo) const;
    bool IsKindOf(const std::shared_ptr<CClassTypeInfo>& classInfo) const { return IsKindOf(classInfo.get()); }
    virtual bool IsClassExactly(const CClassTypeInfo* classInfo) const;

    virtual bool IsInHierarchy() const { return (flags_ & kObjectInHierarchy) != 0; }
    virtual void SetHidden(bool hidden) { SetFlags(kObjectHidden, hidden); }
    virtual bool IsHidden() const { return (flags_ & kObjectHidden) != 0; }

    // Null answers of the hierarchy operations.
    virtual bool IsSameClassAs(const CRttiClass* object) const;
    virtual std::shared_ptr<IHierarchy> GetHierarchy() const;
    virtual std::shared_ptr<CHierarchyObject> GetSelf() const;
    virtual bool Rename(const std::string& name);
    virtual std::string GetFullPath() const;
    virtual std::shared_ptr<CHierarchyObject> GetParent() const;
    virtual std::size_t GetChildCount() const;
    virtual std::shared_ptr<CHierarchyObject> FindChild(const std::string& name) const;
    virtual std::shared_ptr<CHierarchyObject> GetChild(std::size_t index) const;
    virtual std::size_t GetChildIndex(const CHierarchyObject* child) const;
    virtual bool IsChildOf(const CHierarchyObject* parent) const;
    virtual bool IsDescendantOf(const CHierarchyObject* ancestor) const;
    virtual std::shared_ptr<CHierarchyObject> FindAncestorOfClass(const CClassTypeInfo* classInfo) const;
    virtual bool MoveBackward();
    virtual bool MoveForward();
    virtual bool IsEngaged() const;
    virtual std::string GetAuxText() const;
    virtual bool IsAnimating() const;
    virtual void StopAnimations();
    virtual std::shared_ptr<CHierarchyObject> CreateChild(const std::string& className, const std::string& name);
    virtual bool MoveToParent(const std::shared_ptr<CHierarchyObject>& parent, std::size_t index);
    virtual bool IsActiveState() const;
    virtual bool IsSecondaryState() const;
    virtual void RemoveChildAt(std::size_t index);
    virtual void RemoveChild(const std::shared_ptr<CHierarchyObject>& child);
    virtual bool RunEventActions(const std::string& name);
    virtual bool ContainsPoint(const vec2& point) const;
    virtual void NotifyById(std::int32_t id);
    virtual bool PlayNamedSound(const std::string& name);
    virtual bool HasMarkedProperty() const;
    virtual void OnActivatedLate();
    virtual void OnActivate();
    virtual void OnDeactivate();
    virtual void Update(float seconds);
    virtual void Render();
    virtual void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& ancestor, std::int32_t depth);
    virtual bool UpgradeAfterLoad(const std::shared_ptr<CRttiClass>& object);

    // Hooks of classes with state outside their fields: true, nothing read or written here.
    virtual bool ReadCustomBytes(IStreamReader& reader, CGuidReplacer& replacer);
    virtual bool WriteCustomBytes(IStreamWriter& writer) const;
    // The binary object stream (the record of the object) and the standalone
    // form of clones. Readers answer false for a record they could not read;
    // the object keeps the values of the fields that were not read.
    virtual bool WriteObject(CObjectWriteContext& context) const;
    virtual bool ReadObject(CObjectReadContext& context, CGuidReplacer& replacer);
    virtual bool WriteCustomData(CObjectWriteContext& context) const;
    virtual bool ReadCustomData(CObjectReadContext& context, CGuidReplacer& replacer);
    virtual bool WriteObjectFields(IStreamWriter& writer, std::uint32_t& outBytes) const;
    virtual bool ReadObjectFields(IStreamReader& reader, CGuidReplacer& replacer, std::uint32_t& outBytes);
    virtual bool WriteCustomDataStandalone(IStreamWriter& writer, std::uint32_t& outBytes) const;
    virtual bool ReadCustomDataStandalone(IStreamReader& reader, CGuidReplacer& replacer, std::uint32_t& outBytes);
    // The XML object form: the properties and triggers of a "SCHEMA" element.
    virtual void WriteXml(IXMLNode& schema) const;
    virtual void ReadXml(const IXMLNode& schema, const CGuidReplacer& replacer);
    virtual void WriteFieldsToXml(IXMLNode& schema, const CClassTypeInfo& classInfo) const;
    virtual void ReadFieldsFromXml(const CClassTypeInfo& classInfo, const IXMLNode& property,
                                   const CGuidReplacer& replacer);
    virtual void ReadTriggersXml(const IXMLNode& triggers);
    // Whether a writer of either form stores the field: always for 0x2000,
    // otherwise when the value differs from what a new object of the object's
    // own class holds (a reader leaves unwritten fields at that value).
    bool ShouldWriteField(const CClassField& field) const;
    // As ShouldWriteField, against the class's default object already looked up (null for none).
    bool ShouldWriteField(const CClassField& field, const CRttiClass* fresh) const;

    // Hierarchy objects keep the name; the base ignores it.
    virtual void SetName(const std::string& name);
    // A current field for an old property name of the XML form; none here.
    // outWhole set to true makes the reader set a vector field as a whole.
    virtual std::shared_ptr<CClassField> FindLegacyField(const std::string& name, const std::string& group,
                                                         bool& outWhole) const;
    virtual bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text);
    // The console's "log" pair; nothing here.
    virtual void Log(const char* text);
    virtual void LogDefault();

    // Empty while no shared pointer owns the object.
    std::shared_ptr<CRttiClass> LockSelf() const { return self_.lock(); }
    // LockSelf would answer empty; a plain read, no counted copy.
    bool IsSelfGone() const { return self_.expired(); }

    std::uint32_t GetFlags() const { return flags_; }
    void SetFlags(std::uint32_t mask, bool on) { flags_ = on ? (flags_ | mask) : (flags_ & ~mask); }
    void ClearFlags(std::uint32_t mask) { flags_ &= ~mask; }
    // The object flags word: boolean properties are bits of it (each class gives
    // its bits a meaning). The binary object stream keeps it whole, as the
    // record's extra word, when it is not 0; flag fields are not saved one by one.
    std::uint32_t GetExtraWord() const { return objectFlags_; }
    void SetExtraWord(std::uint32_t word) {
        objectFlags_ = word;
        NoteHitDataChanged();
    }

    // Where the object was read from: a data file (InternDataFile's number, 0 for none) and the
    // line of its element in the file's text form (0 where the form has no lines).
    void SetDataSource(std::uint32_t file, std::uint32_t line) {
        dataFile_ = file;
        dataLine_ = line;
    }
    std::uint32_t GetDataFile() const { return dataFile_; }
    std::uint32_t GetDataLine() const { return dataLine_; }

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // For create functions: the object has just been put into its first
    // shared pointer.
    void AttachSelf(const std::shared_ptr<CRttiClass>& self, const KYVE_GUID& guid);

protected:
    std::uint32_t objectFlags_ = 0;

private:
    // Beside the flags word, and below after the GUID, in what was padding: the data source
    // costs an object no bytes.
    std::uint32_t dataLine_ = 0;
    // The class test of the operations that take a definition.
    bool AcceptsTriggerDef(const std::shared_ptr<CTriggerDef>& definition) const;
    // The link holding the definition's instance, or an empty pointer.
    const std::shared_ptr<CTrigger>& FindTriggerInList(const CTriggerDef* definition) const;
    // The link holding the definition's instance; a missing one is made and linked behind
    // `behind` (at the head when null), and made says so. Empty when the class test fails or
    // no instance can be made.
    const std::shared_ptr<CTrigger>& GetOrLinkTrigger(const std::shared_ptr<CTriggerDef>& definition,
                                                      CTrigger* behind, bool& made);

    std::weak_ptr<CRttiClass> self_;
    KYVE_GUID guid_;
    std::uint32_t dataFile_ = 0;
    std::shared_ptr<CTrigger> firstTrigger_;
    std::uint32_t flags_ = 0;
};

// How a message about the object's data begins: "<file>:<line>: <path>" where the object was
// read from a file (the line given, or the object's own where that is 0), else the path alone.
std::string DataPlaceOf(const CRttiClass& object, std::uint32_t line = 0);

// With a group: group "." name, else the name alone, in the class's map of
// qualified field names; case matters.
std::shared_ptr<CClassField> FindFieldQualified(const CClassTypeInfo& classInfo, const std::string& name,
                                                const std::string& group);

} // namespace Velto
