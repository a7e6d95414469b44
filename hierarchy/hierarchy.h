#pragma once
// CHierarchy (interface IHierarchy): one tree of hierarchy objects and the
// tables that own them. The object table holds every object by shared
// pointer; the tree's links are plain pointers (hierarchy/hierarchy_object.h).
#include "core/guid_table.h"
#include "core/kyve_guid.h"
#include "core/math_types.h"
#include "hierarchy/iteration_record.h"


#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Velto {

class CClassTypeInfo;
class CCompressedStreamReader;
class CGuidReplacer;
class CHierarchyObject;
class CHierarchyObjectCollection;
class CObjectReadContext;
class CObjectWriteContext;
class CRenderCompanion;
class CRenderWindow;
class CRttiClass;
class IDynamicBuffer;
class IStreamReader;
class IKyve;
class IStreamWriter;
class IXMLNode;
struct SHierarchyLoadOptions;
struct SMissingResource;
struct SNamedResource;

class IHierarchy {
public:
    virtual ~IHierarchy() = default;

    // Objects of the named class under the parent (the root when empty), with
    // a name made unique among the parent's children.
    virtual std::shared_ptr<CHierarchyObject> NewObjectOfClass(const std::string& name,
                                                               const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                               const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // Empty for an unknown class.
    virtual std::shared_ptr<CHierarchyObject> NewObject(const std::string& name, const std::string& className,
                                                        const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // Within this hierarchy or into the new parent's.
    virtual bool ReparentObject(const std::shared_ptr<CHierarchyObject>& object,
                                const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition) = 0;
    virtual void Clear() = 0;
    virtual bool IsClearing() const = 0;
    // Dotted names from the root down; the root's own name may lead or be left out.
    virtual std::shared_ptr<CHierarchyObject> FindObjectByPath(const std::string& path) = 0;
    // Made when missing; empty only when making it failed.
    virtual std::shared_ptr<CHierarchyObject> GetRoot() = 0;
    virtual bool HasRoot() const = 0;
    virtual bool HasNoRoot() const = 0;
    virtual bool IsAlive() const = 0;
    virtual const KYVE_GUID& GetGuid() const = 0;
    virtual void DestroyAll() = 0;
    virtual bool GetWritingFlag() const = 0;
    virtual void SetWritingFlag(bool flag) = 0;
    virtual float GetTotalTime() const = 0;
    virtual void RegisterName(const std::string& name) = 0;
    virtual std::size_t GetRegisteredNameCount() const = 0;
    // In ascending byte order.
    virtual std::vector<std::string> GetRegisteredNames() const = 0;
    virtual bool IsEditorMode() const = 0;
    virtual bool IsBinaryAllowedInEditorMode() const = 0;
    virtual float GetLastStep() const = 0;
    virtual float GetTimeSinceEntered() const = 0;
    virtual std::uint32_t GetGuidTag() const = 0;
    virtual void SetGuidTag(std::uint32_t tag) = 0;
    virtual bool HasFirstEnter() const = 0;
    virtual void MarkFirstEnter() = 0;
    virtual void SetOwner(const std::shared_ptr<CHierarchyObject>& owner) = 0;
    virtual std::shared_ptr<CHierarchyObject> GetOwner() const = 0;
    virtual const std::string& GetName() const = 0;
    virtual void SetName(const std::string& name) = 0;
    // Calls the root's OnRootNotify hook (none yet: only makes the root).
    virtual void NotifyRoot() = 0;
    // To the owner's registration list; nothing without an owner.
    virtual void HandToOwner(const std::shared_ptr<CHierarchyObject>& object) = 0;
    virtual bool MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                            const std::shared_ptr<CHierarchyObject>& newParent) = 0;
    virtual bool MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                                       const std::shared_ptr<CHierarchyObject>& newParent) = 0;
    // Thins the tree for a built game and, with a report writer, writes an
    // HTML fragment of what is left (hierarchy/hierarchy_statistics.h).
    virtual void OptimizeAndReport(const std::shared_ptr<IStreamWriter>& report) = 0;
    // While frozen, timers neither count nor raise their events.
    virtual bool IsFrozen() const = 0;
    virtual void SetFrozen(bool frozen) = 0;
};

class CSiblingNames;

class CHierarchy final : public IHierarchy {
public:
    // Use CreateHierarchy: the hierarchy keeps itself alive through SetSelf.
    CHierarchy(bool editorMode, bool binaryAllowedInEditorMode);
    ~CHierarchy() override;
    CHierarchy(const CHierarchy&) = delete;
    CHierarchy& operator=(const CHierarchy&) = delete;

    void SetSelf(const std::shared_ptr<CHierarchy>& self);
    std::shared_ptr<CHierarchy> GetSelfPointer() const { return self_; }

    std::shared_ptr<CHierarchyObject> NewObjectOfClass(const std::string& name,
                                                       const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                       const std::shared_ptr<CHierarchyObject>& parent) override;
    std::shared_ptr<CHierarchyObject> NewObject(const std::string& name, const std::string& className,
                                                const std::shared_ptr<CHierarchyObject>& parent) override;
    bool ReparentObject(const std::shared_ptr<CHierarchyObject>& object,
                        const std::shared_ptr<CHierarchyObject>& newParent, bool keepAbsolutePosition) override;
    void Clear() override;
    bool IsClearing() const override { return clearing_; }
    std::shared_ptr<CHierarchyObject> FindObjectByPath(const std::string& path) override;
    // The root's own name ignoring ASCII case; the names below stay exact.
    std::shared_ptr<CHierarchyObject> FindObjectByPathNoCase(const std::string& path);
    // The live object with the identifier when it belongs to this hierarchy.
    std::shared_ptr<CHierarchyObject> FindObjectByGuid(const KYVE_GUID& guid) const;
    // In walk order; an empty class gives an empty collection. Both hold the
    // creation lock.
    std::shared_ptr<CHierarchyObjectCollection> CollectObjectsOfClass(const std::shared_ptr<CClassTypeInfo>& classInfo);
    // Objects whose own schema is of the schema's class.
    std::shared_ptr<CHierarchyObjectCollection> CollectObjectsOfSchemaClass(const std::shared_ptr<CRttiClass>& schema);
    // Empties the list, then every object in walk order.
    void CollectAllObjects(std::vector<std::shared_ptr<CHierarchyObject>>& list);
    // False without a root.
    bool CollectAllPropertyPairs(std::vector<std::pair<std::string, std::string>>& list);
    std::shared_ptr<CHierarchyObject> GetRoot() override;
    bool HasRoot() const override { return root_ != nullptr; }
    bool HasNoRoot() const override { return root_ == nullptr; }
    bool IsAlive() const override { return selfHeld_; }
    const KYVE_GUID& GetGuid() const override { return guid_; }
    void DestroyAll() override;
    bool GetWritingFlag() const override { return writingFlag_; }
    void SetWritingFlag(bool flag) override { writingFlag_ = flag; }
    float GetTotalTime() const override { return totalTime_; }
    void RegisterName(const std::string& name) override;
    std::size_t GetRegisteredNameCount() const override { return nameRegistry_.size(); }
    std::vector<std::string> GetRegisteredNames() const override;
    bool IsEditorMode() const override { return editorMode_; }
    bool IsBinaryAllowedInEditorMode() const override { return binaryAllowedInEditorMode_; }
    // The hierarchies the editor-side texture and resource scans open only to inspect content,
    // never one the game loads for play; false until the scan that makes one says so. Objects
    // that build run-time state on load skip it there and declare the sounds they may play.
    bool IsResourceScan() const { return resourceScan_; }
    void SetResourceScan(bool scan) { resourceScan_ = scan; }
    float GetLastStep() const override { return lastStep_; }
    float GetTimeSinceEntered() const override { return timeSinceEntered_; }
    std::uint32_t GetGuidTag() const override { return guidTag_; }
    void SetGuidTag(std::uint32_t tag) override { guidTag_ = tag; }
    bool HasFirstEnter() const override { return firstEnterSeen_; }
    void MarkFirstEnter() override { firstEnterSeen_ = true; }
    void SetOwner(const std::shared_ptr<CHierarchyObject>& owner) override { owner_ = owner; }
    std::shared_ptr<CHierarchyObject> GetOwner() const override { return owner_.lock(); }
    const std::string& GetName() const override { return name_; }
    void SetName(const std::string& name) override { name_ = name; }
    void NotifyRoot() override;
    void HandToOwner(const std::shared_ptr<CHierarchyObject>& object) override;
    bool MoveObject(const std::shared_ptr<CHierarchyObject>& object,
                    const std::shared_ptr<CHierarchyObject>& newParent) override;
    bool MoveObjectToHierarchy(const std::shared_ptr<CHierarchyObject>& object,
                               const std::shared_ptr<CHierarchyObject>& newParent) override;
    void OptimizeAndReport(const std::shared_ptr<IStreamWriter>& report) override;
    bool IsFrozen() const override { return frozen_; }
    void SetFrozen(bool frozen) override { frozen_ = frozen; }

    // For the resource reports: the sounds (scripts with their samples, plain audio files)
    // and text keys the tree uses, and as HTML lines the keys the locale system lacks. A sound
    // is named by a file-name field, a field marked as naming one or the class's code, and is
    // found as the sound manager finds it: by its name as it stands. With `missing`, each
    // sound that is no file and each key the texts lack is added there too.
    void CollectSoundAndTextUsage(std::vector<std::string>& soundFiles, std::vector<std::string>& textKeys,
                                  std::vector<std::string>& missingTexts,
                                  std::vector<SMissingResource>* missing = nullptr);
    // The same in two steps: the names the tree holds, in the order the walk meets them, then
    // what the files and texts of the core make of them.
    void CollectResourceNames(std::vector<SNamedResource>& names);
    static void AddSoundAndTextUsage(IKyve* core, const std::vector<SNamedResource>& names,
                                     std::vector<std::string>& soundFiles, std::vector<std::string>& textKeys,
                                     std::vector<std::string>& missingTexts,
                                     std::vector<SMissingResource>* missing = nullptr);
    // Item names with their textures, in step.
    void CollectItemTextures(std::vector<std::string>& names, std::vector<std::string>& textures);

    // Object records (hierarchy/object_records.cpp). The object-stream
    // record: true when every byte went out.
    bool WriteObjectRecord(CObjectWriteContext& context, const CHierarchyObject& object, bool withChildren);
    // The raw record; answers its size, the children's records included.
    std::uint32_t WriteRawRecord(IStreamWriter& writer, const CHierarchyObject& object, bool withChildren);
    // Empty, with the record and its subtree passed over, for another
    // version, a class that does not resolve, an editor-only record outside
    // editor mode, or an object that cannot be created.
    std::shared_ptr<CHierarchyObject> ReadObjectRecord(CObjectReadContext& context,
                                                       const std::shared_ptr<CHierarchyObject>& parent,
                                                       CGuidReplacer& replacer);
    // The record's own object is not made: its children go under parent and
    // onto the list.
    void ReadRootRecordInto(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                            CGuidReplacer& replacer, std::vector<std::shared_ptr<CHierarchyObject>>& list);
    // Reserves every identifier of the table, a fresh one for each that is
    // taken (mapped old -> new); adds the bytes read to counter. With
    // outReserved, every identifier reserved is appended to it.
    CGuidReplacer ReadRawGuidTable(IStreamReader& reader, std::uint32_t& counter,
                                   std::vector<KYVE_GUID>* outReserved = nullptr);
    // One stored identifier of a load, the GUID tag set: reserved as it is,
    // or a fresh one mapped from it when it is taken. The caller holds the
    // GUID table's lock; outReserved (optional) collects what was reserved.
    void ReserveStoredGuid(KYVE_GUID guid, CGuidReplacer& replacer, std::vector<KYVE_GUID>* outReserved);
    // OnActivatedLate of the object, then of each child by index, parents first.
    static void RunSecondActivationHooks(CHierarchyObject& object);

    // The core creation. A load passes createdWhileLoading: an identifier this
    // hierarchy already owns, or one bound to a live object, is then replaced
    // by a fresh one, so a load never frees a live object.
    std::shared_ptr<CHierarchyObject> CreateObject(const KYVE_GUID& guid, const std::string& name,
                                                   const std::shared_ptr<CClassTypeInfo>& classInfo,
                                                   const std::shared_ptr<CHierarchyObject>& parent,
                                                   bool createdWhileLoading);
    // A fresh identifier carrying the GUID tag.
    KYVE_GUID MakeObjectGuid() const;
    void EnsureRoot();
    bool HasChildNamed(const std::shared_ptr<CHierarchyObject>& parent, const std::string& name) const;
    bool HasChildNamed(const CHierarchyObject* parent, const std::string& name) const;
    // Called only when the name is taken under the parent.
    std::string MakeUniqueName(const CHierarchyObject* parent, const std::string& name) const;
    // The name a creation gives: the name itself when free, else MakeUniqueName's, read
    // from the kept set of the parent's names when it has many children. Under the
    // creation lock.
    std::string NameForCreation(const CHierarchyObject* parent, const std::string& name);
    void AttachToParent(const std::shared_ptr<CHierarchyObject>& parent, const std::shared_ptr<CHierarchyObject>& object);
    void DetachFromParent(CHierarchyObject* parent, CHierarchyObject* object);
    void ForgetRoot(CHierarchyObject* object);
    bool UnregisterObject(const CHierarchyObject& object);
    // Deletes the object registered under the identifier with its subtree
    // (deferred while the root is updating); nothing when it is not ours.
    void DeleteObjectByGuid(const KYVE_GUID& guid);
    // Nothing for an empty object or one of another hierarchy. While the root
    // updates the object leaves its parent at once and is destroyed, once,
    // after the root's update.
    void DeleteObject(const std::shared_ptr<CHierarchyObject>& object);
    // The object standing in the tree afterwards: the same object for its own
    // class, empty for an unknown class (the tree unchanged), otherwise a
    // replacement with the old name, identifier, values and place.
    std::shared_ptr<CHierarchyObject> ChangeObjectClass(const std::shared_ptr<CHierarchyObject>& object,
                                                        const std::string& className);
    // Stops the animations ending first, runs a 0-second update, and again
    // until nothing animates. The reason word stays readable afterwards; bit 0
    // asks open close-ups to shut (the hierarchy is about to be left).
    // Objects that guard themselves from the pass (a recharge that must run its course) are
    // finished only when includeGuarded is set.
    // At most this many rounds: a warning, and the pass ends.
    static constexpr std::int32_t kFinishRoundCap = 10000;
    void FinishAllAnimations(const std::shared_ptr<CHierarchyObject>& object, std::uint32_t reason = 0,
                             bool includeGuarded = false);
    bool IsFinishingAnimations() const { return finishingAnimations_; }
    bool IsFinishIncludingGuarded() const { return finishingAnimations_ && finishIncludesGuarded_; }
    std::uint32_t GetFinishReason() const { return finishReason_; }
    std::shared_ptr<CHierarchyObject> GetFinishingObject() const { return finishingObject_.lock(); }
    // Runs the root's update under the update lock, then the deferred deletions.
    void Update(float seconds);
    void Activate();
    void Deactivate();
    // OnEnter on every object once; restarts the time since entered.
    void Enter();
    // Cancels every open dialog at once, then OnLeave on every object.
    void Leave();
    // The input target at the position: searched from the top open dialog
    // only, else from the root. Below (1, 1) nothing unless all is set.
    std::shared_ptr<CHierarchyObject> HitTest(const vec2& position, bool all);

    // The stack of open dialogs (hierarchy/open_dialog.h); the last is the top.
    void OpenDialog(const std::shared_ptr<CHierarchyObject>& dialog, float fadeSeconds);
    void RemoveOpenDialog(const std::shared_ptr<CHierarchyObject>& dialog);
    std::shared_ptr<CHierarchyObject> GetTopDialog() const;
    std::size_t GetOpenDialogCount() const { return openDialogs_.size(); }
    bool IsDialogOpen(const CHierarchyObject* dialog) const;
    // From the top down to the target (every dialog without one); only the
    // top may fade over the given seconds. The dialogs stay on the stack
    // until they finish hiding.
    void CloseOpenDialogs(const std::shared_ptr<CHierarchyObject>& target, bool cancel, float fadeSeconds);

    bool IsActive() const { return active_; }
    bool IsEntered() const { return entered_; }
    bool IsUpdating() const { return updating_; }
    // Counts the update passes; a pass keeps its number while it runs.
    std::uint64_t GetUpdatePass() const { return updatePass_; }
    bool IsCollectionValid() const { return collectionValid_; }
    IKyve* GetEngineCoreLink() const { return engineCore_; }
    std::size_t GetObjectCount() const { return objects_.size(); }
    // The owning entry for the identifier; empty when absent.
    std::shared_ptr<CHierarchyObject> FindOwnedObject(const KYVE_GUID& guid) const;
    bool IsPendingDeletion(const KYVE_GUID& guid) const;
    CIterationRecordPool& GetIterationRecordPool() { return iterationRecords_; }

    // Saving, loading and cloning whole trees (hierarchy_save_load.cpp,
    // hierarchy_xml.cpp, hierarchy_clone.cpp). Every load makes new objects
    // under the parent, or as the tree's root without one; identifiers in use
    // get fresh ones and references inside the load follow them. A load
    // answers false for a stream it cannot read (no file, wrong magic,
    // damaged bytes) and then leaves the hierarchy as it was; a class this
    // program lacks only drops its own subtree. Identifiers reserved for
    // objects that were never made are released at the end of every load.
    // The object-stream form, uncompressed and compressed (the form of files).
    bool Save(const std::shared_ptr<IStreamWriter>& writer);
    bool SaveCompressed(const std::shared_ptr<IStreamWriter>& writer, const std::shared_ptr<IDynamicBuffer>& workBuffer);
    bool SaveCompressed(const std::shared_ptr<IStreamWriter>& writer);
    // The raw record form of the object and its subtree; the bytes written.
    // The writer must take writes at earlier positions.
    std::uint32_t SaveRaw(IStreamWriter& writer, const CHierarchyObject& object);
    bool LoadFromObjectStream(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                              SHierarchyLoadOptions& options);
    bool LoadCompressedFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                            SHierarchyLoadOptions& options);
    bool LoadCompressedFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // The compressed object-stream form as the new tree; clearFirst destroys
    // the tree held only once the stream has opened as an object stream.
    bool LoadFromMemory(IStreamReader& reader, bool clearFirst, SHierarchyLoadOptions& options);
    bool LoadFromMemory(IStreamReader& reader, bool clearFirst);
    // LoadFromMemory of a file opened through the file system (the binary project).
    bool LoadBinaryFile(const std::string& path, bool clearFirst, SHierarchyLoadOptions& options);
    bool LoadBinaryFile(const std::string& path, bool clearFirst);
    bool LoadRaw(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent, SHierarchyLoadOptions& options);
    bool LoadRaw(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // Every top-level record of a raw stream under the parent.
    bool LoadRawList(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent,
                     SHierarchyLoadOptions& options);
    bool LoadRawList(IStreamReader& reader, const std::shared_ptr<CHierarchyObject>& parent);
    // A map file, its binary companion preferred outside editor mode.
    bool LoadFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent,
                  SHierarchyLoadOptions& options);
    bool LoadFile(const std::string& path, const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    // The hierarchy takes the file's base name, then loads it as the new tree
    // (the companion also in editor mode when binary is allowed there); the
    // text project goes through here.
    bool LoadHierarchyFile(const std::string& path, bool clearFirst, SHierarchyLoadOptions& options);
    bool LoadHierarchyFile(const std::string& path, bool clearFirst);
    // A path ending in ".kyvemap" with "bin" in place of "map"; empty for any other.
    static std::string GetBinaryCompanionPath(const std::string& path);

    // The XML form: "HIERARCHY" > "OBJECT" elements. The writers answer
    // false only when no writer or node could be had.
    void SaveObjectToXml(IXMLNode& node, const CHierarchyObject& object, bool recursive);
    bool SaveObjectToXmlFile(const std::string& fileName, const std::string& folder, const CHierarchyObject& object,
                             bool recursive);
    bool SaveToXml(IXMLNode& node);
    bool SaveToXmlStream(IStreamWriter& writer);
    bool SaveToXmlFile(const std::string& fileName, const std::string& folder);
    void WriteXmlObject(IXMLNode& node, const CHierarchyObject& object, bool recursive);
    // Under a parent a saved root ("CHierarchyRoot") gives only its children.
    bool LoadFromXml(const IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent,
                     SHierarchyLoadOptions& options);
    bool LoadFromXml(const IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent = nullptr);
    bool LoadFromXmlLocked(const IXMLNode& node, bool clearFirst, SHierarchyLoadOptions& options);
    bool LoadFromXmlLocked(const IXMLNode& node, bool clearFirst);

    // A copy of the object's subtree under the parent, with fresh identifiers
    // and its internal references following them; empty unless exactly one
    // top object was added. Through the raw form in this hierarchy, or
    // through the XML form into the parent's hierarchy.
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& object,
                                                  const std::shared_ptr<CHierarchyObject>& newParent,
                                                  SHierarchyLoadOptions& options);
    std::shared_ptr<CHierarchyObject> CloneObject(const std::shared_ptr<CHierarchyObject>& object,
                                                  const std::shared_ptr<CHierarchyObject>& newParent);
    std::shared_ptr<CHierarchyObject> CloneObjectViaXml(const std::shared_ptr<CHierarchyObject>& object,
                                                        const std::shared_ptr<CHierarchyObject>& newParent,
                                                        SHierarchyLoadOptions& options);
    std::shared_ptr<CHierarchyObject> CloneObjectViaXml(const std::shared_ptr<CHierarchyObject>& object,
                                                        const std::shared_ptr<CHierarchyObject>& newParent);
    // A clone of the owner's template, renamed; edition 5 is the owner's current one.
    std::shared_ptr<CHierarchyObject> InstantiateTemplateOfEdition(const std::string& newName,
                                                                   const std::string& templateName,
                                                                   const std::shared_ptr<CHierarchyObject>& parent,
                                                                   std::int32_t edition);
    std::shared_ptr<CHierarchyObject> InstantiateTemplate(const std::string& newName, const std::string& templateName,
                                                          const std::shared_ptr<CHierarchyObject>& parent);

    // Render, input broadcasts, render companions, dialog collection and the
    // missing text keys (hierarchy/hierarchy_passes.cpp).
    // The root's render under the render lock, the draw-order counter
    // restarted at 1, then the companions and the renderer's frame pass.
    // Nothing without a renderer.
    void Render();
    // The same, measuring the root's render and the frame pass in
    // milliseconds and taking the renderer's frame count. An output whose
    // step does not run is left unchanged.
    void RenderTimed(std::uint64_t& outRootRenderMs, std::uint64_t& outFramePassMs, std::int64_t& outFrameCount);
    // Every widget of the tree gets the key (each one, also after one
    // handled it); true when any handled it.
    bool BroadcastKey(std::int32_t key, bool down);
    bool BroadcastChar(std::uint32_t character);
    // At most one entry per companion: a second addition moves it to the end.
    // Held weakly; a window added again is kept once.
    void AddRenderWindow(const std::shared_ptr<CRenderWindow>& window);
    // In the order they were added; some may have gone.
    const std::vector<std::weak_ptr<CRenderWindow>>& GetRenderWindows() const { return renderWindows_; }
    void AddRenderCompanion(const std::shared_ptr<CRenderCompanion>& companion);
    void RemoveRenderCompanion(const std::shared_ptr<CRenderCompanion>& companion);
    // Drops the gone entries, keeping the order; the number left.
    std::size_t CompactRenderCompanions();
    // Empty out of range or for a gone companion.
    std::shared_ptr<CRenderCompanion> GetRenderCompanion(std::size_t index) const;
    // The lowest open dialog of the class (exactly, or derived too) and every
    // live dialog above it, bottom to top.
    void CollectDialogsFromClass(const std::string& className, bool exact,
                                 std::vector<std::shared_ptr<CHierarchyObject>>& list) const;
    // A line "path;\tproperty;\tkey\n" per text-key property whose key the
    // locale system lacks, then "\n\n".
    void ReportMissingTextKeys(std::string& text);
    // The widget under the pointer, kept by the widget input dispatch;
    // Leave sends it its mouse-leave and forgets it.
    std::shared_ptr<CHierarchyObject> GetObjectUnderPointer() const { return objectUnderPointer_.lock(); }
    void SetObjectUnderPointer(const std::shared_ptr<CHierarchyObject>& object) { objectUnderPointer_ = object; }

private:
    struct SLoadState;
    CGuidReplacer ReadGuidTable(CObjectReadContext& context, SLoadState& state);
    CGuidReplacer ReadXmlGuids(const IXMLNode& node, SLoadState& state);
    // A source whose blocks failed makes the load a damaged one.
    bool LoadObjectStream(CObjectReadContext& context, const std::shared_ptr<CHierarchyObject>& parent,
                          SHierarchyLoadOptions& options, const CCompressedStreamReader* source);
    bool LoadCompressedStream(IStreamReader& stream, const std::shared_ptr<CHierarchyObject>& parent,
                              bool clearFirst, SHierarchyLoadOptions& options);
    std::shared_ptr<CHierarchyObject> LoadRawObject(IStreamReader& reader, std::uint32_t limit,
                                                    const std::shared_ptr<CHierarchyObject>& parent,
                                                    CGuidReplacer& replacer, SLoadState& state, std::size_t depth);
    void LoadRawChildren(IStreamReader& reader, std::uint32_t limit, const std::shared_ptr<CHierarchyObject>& parent,
                         CGuidReplacer& replacer, SLoadState& state);
    bool LoadRawBytes(const std::vector<std::uint8_t>& bytes, const std::shared_ptr<CHierarchyObject>& parent,
                      SHierarchyLoadOptions& options, bool list);
    std::shared_ptr<CHierarchyObject> LoadXmlObject(const IXMLNode& element,
                                                    const std::shared_ptr<CHierarchyObject>& parent,
                                                    CGuidReplacer& replacer, SLoadState& state, std::size_t depth);
    // The common tail: references rewritten, OnLoaded (and activation when
    // active) parents first; a damaged load instead takes back what it made.
    bool FinishLoad(SLoadState& state, CGuidReplacer&& replacer, SHierarchyLoadOptions& options, bool damaged);
    void InitLoadedSubtree(const std::shared_ptr<CHierarchyObject>& object, const CGuidReplacer& replacer,
                           std::uint32_t dataFile);
    static void ResolveLoadedReferences(CHierarchyObject& object, const CGuidReplacer& replacer);
    static void ReleaseUnusedReservations(const std::vector<KYVE_GUID>& reserved);
    std::shared_ptr<CHierarchyObject> FinishClone(const std::shared_ptr<CHierarchyObject>& newParent,
                                                  std::size_t childCountBefore);

private:
    void RenderPass(std::uint64_t* outRootRenderMs, std::uint64_t* outFramePassMs, std::int64_t* outFrameCount);
    std::vector<std::weak_ptr<CRenderCompanion>> renderCompanions_;
    std::vector<std::weak_ptr<CRenderWindow>> renderWindows_;
    std::weak_ptr<CHierarchyObject> objectUnderPointer_;

    using ObjectTable = GuidTable<std::shared_ptr<CHierarchyObject>>;

    std::shared_ptr<CHierarchyObject> FindObjectByPathImpl(const std::string& path, bool rootNameNoCase);
    KYVE_GUID FreshGuidForLoad(const KYVE_GUID& stored) const;
    // Children first, first child first. An entry of the object table that
    // holds another object under the identifier (a replacement) is kept.
    void DestroyObject(const std::shared_ptr<CHierarchyObject>& object, bool unregister, bool alreadyDetached);
    void PrefetchNextToDestroy(const std::vector<CHierarchyObject*>& children) const;
    void CollectForFinishing(std::vector<std::weak_ptr<CHierarchyObject>>& list);
    void RunPendingDeletions();

    std::string name_;
    CHierarchyObject* root_ = nullptr;
    ObjectTable objects_;
    std::unique_ptr<CSiblingNames> siblingNames_;
    std::vector<KYVE_GUID> pendingDeletions_;
    // The ancestors of the pending deletions at the time they were asked for.
    std::vector<std::shared_ptr<CHierarchyObject>> pendingAncestors_;
    std::vector<std::weak_ptr<CHierarchyObject>> openDialogs_;
    // Objects replaced by a class change during an update: their identifier
    // already names the replacement, so they wait here by pointer.
    std::vector<std::shared_ptr<CHierarchyObject>> pendingReplaced_;
    bool replacingClass_ = false;
    bool finishingAnimations_ = false;
    bool finishIncludesGuarded_ = false;
    bool frozen_ = false;
    std::weak_ptr<CHierarchyObject> finishingObject_;
    std::uint32_t finishReason_ = 0;
    bool updating_ = false;
    std::uint64_t updatePass_ = 0;
    float totalTime_ = 0.0f;
    float lastStep_ = 0.0f;
    bool editorMode_;
    bool binaryAllowedInEditorMode_;
    bool resourceScan_;
    bool active_ = false;
    // The data's own checks ran on the tree's first activation.
    bool dataChecked_ = false;
    // The binary file a load reads while it runs (InternDataFile), which the bytes do not name.
    std::uint32_t loadingFile_ = 0;
    std::weak_ptr<CHierarchyObject> owner_;
    bool collectionValid_ = true;
    CIterationRecordPool iterationRecords_;
    float timeSinceEntered_ = 0.0f;
    bool clearing_ = false;
    bool entered_ = false;
    IKyve* engineCore_;
    std::shared_ptr<CHierarchy> self_;
    bool selfHeld_ = false;
    bool writingFlag_ = false;
    KYVE_GUID guid_;
    std::map<std::string, std::pair<std::uint8_t, std::uint8_t>> nameRegistry_;
    bool firstEnterSeen_ = false;
    std::uint32_t guidTag_ = 0;
};

// The engine core's hierarchy factory: a new hierarchy that holds itself.
std::shared_ptr<CHierarchy> CreateHierarchy(bool editorMode, bool binaryAllowedInEditorMode);

// Whether the object's hierarchy is opened only to inspect or convert content (the editor's,
// the reports' and the packing's, the resource scans), never to play. What an object wires
// or builds on load for play (trigger connections, children) is left out there: the packing
// would write it into the binary form, and the game's load would do it once more.
bool IsInInspectionHierarchy(const CHierarchyObject& object);

// Every object of the subtree from start, parent before children, children in
// list order. Holds weak pointers: objects destroyed before they are reached
// are skipped, objects added under one not reached yet are visited.
class CHierarchyTreeWalk {
public:
    explicit CHierarchyTreeWalk(const std::shared_ptr<CHierarchyObject>& start);
    // Empty once the walk is over or when the current object is gone.
    std::shared_ptr<CHierarchyObject> Current() const { return current_.lock(); }
    void Next();

private:
    void PushChildren(const CHierarchyObject& object);

    std::weak_ptr<CHierarchyObject> current_;
    std::vector<std::weak_ptr<CHierarchyObject>> pending_;
};

} // namespace Velto
