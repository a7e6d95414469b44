// Copies of a subtree under a parent (through the raw form or the XML form)
// and the instantiation of the owner's templates.
#include "core/kyve_interface.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_owner.h"
#include "io/memory_stream_reader.h"
#include "io/memory_stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"

#include <vector>

namespace Velto {
namespace {

// InstantiateTemplate passes this edition. It selects the owner's lookup for current content,
// while any other number goes to FindTemplate together with the edition.
constexpr std::int32_t kCurrentEdition = 5;

// Under its own parent the source carries "_cloned" while it is written,
// so that the copy is told apart by name; the rename is refused when a
// sibling already has that name.
class CloneNaming {
public:
    // The name is taken before the rename, so Restore can put it back. With "Door" cloned under
    // its own parent, the source is written as "Door_cloned" and then becomes "Door" again. Under
    // a different parent renamed_ is false and the name is left alone.
    CloneNaming(CHierarchyObject& object, const std::shared_ptr<CHierarchyObject>& newParent)
        : object_(object), renamed_(object.GetParentObject() == newParent.get()), name_(object.GetName()) {
        if (renamed_)
            object_.Rename(name_ + "_cloned");
    }
    void Restore() {
        if (renamed_)
            object_.Rename(name_);
        // Cleared so that the destructor does not rename a second time after an explicit Restore.
        renamed_ = false;
    }
    ~CloneNaming() { Restore(); }
    // A copied guard would restore the name twice, the first time possibly while the source is
    // still being written.
    CloneNaming(const CloneNaming&) = delete;
    CloneNaming& operator=(const CloneNaming&) = delete;

private:
    CHierarchyObject& object_;
    bool renamed_;
    std::string name_;
};

} // namespace

// Judges the load by its effect on the parent: exactly one child must have been added, and it is
// taken from the end of the child list. With 3 children before, there must be 4 now and the copy
// is child 3. Any other count gives null.
std::shared_ptr<CHierarchyObject> CHierarchy::FinishClone(const std::shared_ptr<CHierarchyObject>& newParent,
                                                          std::size_t childCountBefore) {
    if (newParent->GetChildCount() != childCountBefore + 1)
        return nullptr;
    std::shared_ptr<CHierarchyObject> copy = newParent->GetChild(childCountBefore);
    if (copy && IsEntered()) {
        // The copied subtree is collected before any OnEnter runs, so a handler that adds, moves
        // or removes objects cannot disturb the walk. The shared pointers also keep each object
        // alive until its turn.
        std::vector<std::shared_ptr<CHierarchyObject>> copied;
        for (CHierarchyTreeWalk walk(copy); auto object = walk.Current(); walk.Next())
            copied.push_back(object);
        for (const auto& object : copied)
            object->OnEnter();
    }
    return copy;
}

// Writes the source to a byte buffer in raw form and reads it back under newParent. A null object
// or parent gives null. Of the caller's options, wantGuidMap is read and guidMap is written;
// workBuffer and savedFirstWord have no effect here.
std::shared_ptr<CHierarchyObject> CHierarchy::CloneObject(const std::shared_ptr<CHierarchyObject>& object,
                                                          const std::shared_ptr<CHierarchyObject>& newParent,
                                                          SHierarchyLoadOptions& options) {
    if (!object || !newParent)
        return nullptr;
    const std::size_t childCountBefore = newParent->GetChildCount();
    SHierarchyLoadOptions local;
    local.wantGuidMap = options.wantGuidMap;
    std::vector<std::uint8_t> bytes;
    {
        // The inner block ends the renaming before the bytes are loaded, so the source has its own
        // name back by the time the copy is created beside it.
        CloneNaming naming(*object, newParent);
        CMemoryStreamWriter writer(bytes);
        SaveRaw(writer, *object);
    }
    CMemoryStreamReader reader(bytes);
    LoadRawList(reader, newParent, local);
    options.guidMap = local.guidMap;
    return FinishClone(newParent, childCountBefore);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneObject(const std::shared_ptr<CHierarchyObject>& object,
                                                          const std::shared_ptr<CHierarchyObject>& newParent) {
    SHierarchyLoadOptions options;
    return CloneObject(object, newParent, options);
}

// The XML route lets the source's hierarchy write and the new parent's hierarchy load, so the two
// may differ. Both objects must belong to a hierarchy, otherwise nothing is written and null comes
// back. Options are passed on as in CloneObject.
std::shared_ptr<CHierarchyObject> CHierarchy::CloneObjectViaXml(const std::shared_ptr<CHierarchyObject>& object,
                                                                const std::shared_ptr<CHierarchyObject>& newParent,
                                                                SHierarchyLoadOptions& options) {
    if (!object || !newParent)
        return nullptr;
    CHierarchy* source = object->GetOwningHierarchy();
    CHierarchy* target = newParent->GetOwningHierarchy();
    if (source == nullptr || target == nullptr)
        return nullptr;
    const std::size_t childCountBefore = newParent->GetChildCount();
    SHierarchyLoadOptions local;
    local.wantGuidMap = options.wantGuidMap;
    IKyve* core = GetEngineCore();
    // The engine core makes the node when there is one; without a core the library's own factory
    // does.
    const std::shared_ptr<IXMLNode> node = core != nullptr ? core->CreateXMLNode() : CreateXMLNode();
    if (!node)
        return nullptr;
    {
        CloneNaming naming(*object, newParent);
        source->SaveObjectToXml(*node, *object, true);
    }
    target->LoadFromXml(*node, newParent, local);
    options.guidMap = local.guidMap;
    return FinishClone(newParent, childCountBefore);
}

std::shared_ptr<CHierarchyObject> CHierarchy::CloneObjectViaXml(const std::shared_ptr<CHierarchyObject>& object,
                                                                const std::shared_ptr<CHierarchyObject>& newParent) {
    SHierarchyLoadOptions options;
    return CloneObjectViaXml(object, newParent, options);
}

// Looks the template up through the owner, clones it under parent and renames the clone. Null
// comes back without a parent, without an owner that implements IHierarchyOwner, or when the
// template is not found. In an entered hierarchy OnEnter has already run on the copy before it
// gets newName.
std::shared_ptr<CHierarchyObject> CHierarchy::InstantiateTemplateOfEdition(
    const std::string& newName, const std::string& templateName, const std::shared_ptr<CHierarchyObject>& parent,
    std::int32_t edition) {
    // Held for the whole call, since hooks is a plain pointer into this object.
    const std::shared_ptr<CHierarchyObject> owner = GetOwner();
    IHierarchyOwner* hooks = AsHierarchyOwner(owner.get());
    if (!parent || hooks == nullptr)
        return nullptr;
    const std::shared_ptr<CHierarchyObject> found = edition == kCurrentEdition
                                                        ? hooks->FindTemplateForCurrentContent(templateName)
                                                        : hooks->FindTemplate(templateName, edition);
    if (!found)
        return nullptr;
    std::shared_ptr<CHierarchyObject> copy = CloneObject(found, parent);
    if (copy)
        copy->Rename(newName);
    return copy;
}

std::shared_ptr<CHierarchyObject> CHierarchy::InstantiateTemplate(const std::string& newName,
                                                                  const std::string& templateName,
                                                                  const std::shared_ptr<CHierarchyObject>& parent) {
    return InstantiateTemplateOfEdition(newName, templateName, parent, kCurrentEdition);
}

} // namespace Velto
