// The XML form of a tree: "HIERARCHY" > "OBJECT" elements with the name,
// class, identifier and hidden flag as attributes, the fields in "SCHEMA"
// and the children as nested "OBJECT" elements.
#include "core/data_source.h"
#include "core/kyve_interface.h"
#include "core/log.h"
#include "core/string_utils.h"
#include "core/thread.h"
#include "core/value_text.h"
#include "hierarchy/data_check.h"
#include "hierarchy/hierarchy.h"
#include "hierarchy/hierarchy_load_options.h"
#include "hierarchy/hierarchy_load_state.h"
#include "hierarchy/hierarchy_locks.h"
#include "hierarchy/hierarchy_object.h"
#include "hierarchy/missing_class.h"
#include "io/file_system.h"
#include "io/stream_writer.h"
#include "io/xml_node.h"
#include "io/xml_node_ex.h"
#include "reflection/guid_registry.h"
#include "reflection/guid_replacer.h"
#include "reflection/object_write_context.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace Velto {
namespace {

// The engine core's factory is preferred; without a core the free function supplies the node, so a
// tree can still be put into XML.
std::shared_ptr<IXMLNode> NewXmlNode() {
    if (IKyve* core = GetEngineCore())
        return core->CreateXMLNode();
    return CreateXMLNode();
}

// GetAttribute can give null for an attribute that is absent, and building a std::string from null
// is undefined, so null becomes the empty string here.
std::string Text(const char* text) { return text != nullptr ? std::string(text) : std::string(); }

} // namespace

// Fills the node in a fixed order: attributes, then "SCHEMA", then one nested "OBJECT" for each
// child. The object passed in is written even if it is one that saves leave out; that test is made
// for its children only.
void CHierarchy::WriteXmlObject(IXMLNode& node, const CHierarchyObject& object, bool recursive) {
    node.SetName("OBJECT");
    node.SetAttribute("NAME", object.GetName());
    node.SetAttribute("CLASSNAME", object.GetClassName());
    // Written only for hidden objects: LoadXmlObject reads a missing attribute as not hidden.
    if (object.IsHidden())
        node.SetAttribute("HIDDEN", "1");
    node.SetAttribute("GUID", FormatGuid(object.GetGuid()));
    if (const std::shared_ptr<IXMLNode> schema = node.CreateChild()) {
        schema->SetName("SCHEMA");
        object.WriteXml(*schema);
        // An object that wrote no fields leaves no empty "SCHEMA" behind. The last child is the
        // schema only because no "OBJECT" has been added yet, so this has to stay ahead of the
        // loop over the children.
        if (schema->GetChildCount() == 0)
            node.RemoveChild(node.GetChildCount() - 1);
    }
    if (!recursive)
        return;
    for (const CHierarchyObject* child : object.GetChildren()) {
        // Skipping the child drops its whole subtree from the document, as the recursion never
        // reaches it.
        if (child->IsKeptOutOfSaves())
            continue;
        if (const std::shared_ptr<IXMLNode> childNode = node.CreateChild())
            WriteXmlObject(*childNode, *child, true);
    }
}

void CHierarchy::SaveObjectToXml(IXMLNode& node, const CHierarchyObject& object, bool recursive) {
    SetWritingFlag(false);
    node.SetName("HIERARCHY");
    if (const std::shared_ptr<IXMLNode> child = node.CreateChild())
        WriteXmlObject(*child, object, recursive);
}

bool CHierarchy::SaveObjectToXmlFile(const std::string& fileName, const std::string& folder,
                                     const CHierarchyObject& object, bool recursive) {
    SetWritingFlag(false);
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core != nullptr ? core->GetFileSystem() : nullptr;
    if (!files)
        return false;
    // A folder outside the search folders is opened with kWriteUnmapped. SaveToXmlFile makes no
    // such distinction and passes 0 for every folder.
    const std::uint32_t flags = files->IsInSearchFolders(folder) ? 0 : kWriteUnmapped;
    const std::shared_ptr<IStreamWriter> writer = files->OpenForWrite(fileName, folder, flags);
    const std::shared_ptr<IXMLNode> node = writer ? NewXmlNode() : nullptr;
    if (!node)
        return false;
    SaveObjectToXml(*node, object, recursive);
    node->WriteXML(writer.get());
    return true;
}

bool CHierarchy::SaveToXml(IXMLNode& node) {
    // The shared pointer keeps the root alive for the whole save. The root itself becomes the
    // single "OBJECT" under "HIERARCHY", a form that LoadFromXml unwraps when it loads under a
    // parent.
    const std::shared_ptr<CHierarchyObject> root = GetRoot();
    if (!root)
        return false;
    SaveObjectToXml(node, *root, true);
    return true;
}

bool CHierarchy::SaveToXmlStream(IStreamWriter& writer) {
    SetWritingFlag(false);
    const std::shared_ptr<IXMLNode> node = NewXmlNode();
    // The tree is built completely before the writer is touched, so a hierarchy without a root
    // writes nothing to the stream.
    if (!node || !SaveToXml(*node))
        return false;
    node->WriteXML(&writer);
    return true;
}

bool CHierarchy::SaveToXmlFile(const std::string& fileName, const std::string& folder) {
    SetWritingFlag(false);
    IKyve* core = GetEngineCore();
    const std::shared_ptr<IFileSystem> files = core != nullptr ? core->GetFileSystem() : nullptr;
    const std::shared_ptr<IStreamWriter> writer = files ? files->OpenForWrite(fileName, folder, 0) : nullptr;
    return writer && SaveToXmlStream(*writer);
}

// The first of the load's two passes: it reserves the identifiers of the whole document before any
// object exists. LoadXmlObject drops an element whose identifier is not registered, and the
// replacer it hands to ReadXml must already cover objects further down the document.
CGuidReplacer CHierarchy::ReadXmlGuids(const IXMLNode& node, SLoadState& state) {
    CGuidReplacer replacer;
    // The registry stays locked by hand for the whole walk; an early return added before the
    // unlock would leave it locked.
    LockGuidRegistry();
    // Every element in document order, those inside "SCHEMA" included; a
    // stack instead of recursion, as documents may nest deeply.
    std::vector<std::pair<const IXMLNode*, int>> stack;
    const auto visit = [&](const IXMLNode& element) {
        if (element.NameIs("OBJECT")) {
            KYVE_GUID guid = ParseGuid(element.GetAttribute("GUID"));
            // A missing or malformed attribute parses as the null identifier.
            if (!IsNullGuid(guid))
                ReserveStoredGuid(guid, replacer, &state.reserved);
        }
        stack.emplace_back(&element, 0);
    };
    visit(node);
    // Each element is held by its parent, so the plain pointers stay valid.
    while (!stack.empty()) {
        // The element and its index are copied out, and the index advanced, before visit runs: its
        // emplace_back may reallocate the stack and would leave a reference to the top entry
        // dangling. An element with two children is looked at three times, with next 0, 1 and 2,
        // and popped at 2.
        const IXMLNode* element = stack.back().first;
        const int next = stack.back().second++;
        if (next >= element->GetChildCount()) {
            stack.pop_back();
            continue;
        }
        if (const std::shared_ptr<IXMLNode> child = element->GetChild(next))
            visit(*child);
    }
    UnlockGuidRegistry();
    return replacer;
}

// The second pass: makes the object of one "OBJECT" element, then its fields, then its children by
// recursion. Null means the element was left out, and its descendants with it; the caller goes on
// with the next sibling.
std::shared_ptr<CHierarchyObject> CHierarchy::LoadXmlObject(const IXMLNode& element,
                                                            const std::shared_ptr<CHierarchyObject>& parent,
                                                            CGuidReplacer& replacer, SLoadState& state,
                                                            std::size_t depth) {
    KYVE_GUID guid{};
    const bool guidInRange = ParseGuidInRange(element.GetAttribute("GUID"), guid);
    // Kept for the range message below, since guid is changed twice before that is logged.
    const KYVE_GUID stored = guid;
    if (IsNullGuid(guid))
        return nullptr;
    // The registry is asked with the current tag in place of the stored trailing part. Only after
    // that check is the identifier mapped to the one the object will carry.
    guid.trailing = GetGuidTag();
    if (!IsGuidRegistered(guid))
        return nullptr;
    guid = replacer.Map(guid);
    // Only the attribute's presence counts, so EDITORONLY="0" is skipped outside the editor too.
    // Its identifiers have been through ReadXmlGuids all the same.
    if (element.HasAttribute("EDITORONLY") && !IsEditorMode())
        return nullptr;
    // Deeper documents than the binary forms allow are cut there.
    if (depth >= kMaxChunkDepth)
        return nullptr;
    const std::string name = Text(element.GetAttribute("NAME"));
    const std::string className = Text(element.GetAttribute("CLASSNAME"));
    const std::string place = DataPlace(state.dataFile, element.GetLine());
    if (!guidInRange)
        VELTO_LOG(LogError, "%s%s%s: GUID %s: %s; it is read as %s", place.c_str(), place.empty() ? "" : ": ",
                  EscapedForQuotes(PathOfChild(parent.get(), name)).c_str(),
                  Quoted(element.GetAttribute("GUID")).c_str(), kGuidRangesText,
                  FormatGuidAsWritten(stored).c_str());
    const std::shared_ptr<CHierarchyObject> object = ReportMissingClass(*this, guid, name, className, parent, true);
    if (!object) {
        WarnOfMissingClass(place, PathOfChild(parent.get(), name), className);
        return nullptr;
    }
    // Set before the fields and children are read, so that messages about this object can name its
    // file and line; the warning about a second name below reads the first object's line from
    // here.
    object->SetDataSource(state.dataFile, element.GetLine());
    // Lets LoadFromXml match read problems to objects by element address; the map is left empty
    // when the document had no problems.
    if (!state.xmlProblems.empty())
        state.xmlObjects.emplace(&element, object);
    // Exactly "1" hides the object; any other text, or no attribute, shows it.
    const char* hidden = element.GetAttribute("HIDDEN");
    object->SetHidden(hidden != nullptr && std::strcmp(hidden, "1") == 0);
    std::shared_ptr<IXMLNode> schema;
    // With several "SCHEMA" elements the last one wins. The search runs ahead of the child loop,
    // so the fields are read before the child objects are made, wherever the schema stands in the
    // element.
    for (int index = 0; index < element.GetChildCount(); ++index) {
        std::shared_ptr<IXMLNode> child = element.GetChild(index);
        if (child && child->NameIs("SCHEMA"))
            schema = std::move(child);
    }
    if (schema)
        object->ReadXml(*schema, replacer);
    // The texts as the maker wrote them: once shown, a label's caption may be a text of its own.
    if (!IsEditorMode() && IsLogSinkSet())
        WarnOfMissingTexts(*object);
    for (int index = 0; index < element.GetChildCount(); ++index) {
        const std::shared_ptr<IXMLNode> child = element.GetChild(index);
        if (!child || !child->NameIs("OBJECT"))
            continue;
        const std::shared_ptr<CHierarchyObject> loaded = LoadXmlObject(*child, object, replacer, state, depth + 1);
        // A second child of a name is renamed as it joins: a path to the name finds only the
        // first, so the maker hears of both.
        const std::string written = Text(child->GetAttribute("NAME"));
        // A rename shows as a difference between the written and the actual name. With two
        // children written as "door", the second ends up with another name, and FindChild("door")
        // returns the first one for the message.
        const std::shared_ptr<CHierarchyObject> first =
            loaded && !written.empty() && loaded->GetName() != written ? object->FindChild(written) : nullptr;
        if (first)
            VELTO_LOG(LogWarning, "%s: a second object named %s under %s, the first at line %u; a path to the name "
                      "finds only one of them", DataPlaceOf(*loaded).c_str(), Quoted(written).c_str(),
                      EscapedForQuotes(object->GetFullPath()).c_str(), static_cast<unsigned>(first->GetDataLine()));
    }
    return object;
}

// Reserves identifiers, makes the objects, reports the reader's problems and leaves the rest to
// FinishLoad, all under the creation lock. LoadFromXmlLocked already holds that lock when it calls
// here, so it must be re-entrant.
bool CHierarchy::LoadFromXml(const IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent,
                             SHierarchyLoadOptions& options) {
    ScopedLock lock(HierarchyCreationLock());
    SLoadState state;
    state.previousRoot = root_;
    state.dataFile = InternDataFile(node.GetSourceName() != nullptr ? node.GetSourceName() : "");
    CGuidReplacer replacer = ReadXmlGuids(node, state);
    // Taken before the first object is made, because LoadXmlObject records elements only while
    // this list is not empty.
    state.xmlProblems = node.TakeReadProblems();
    const IXMLNode* top = &node;
    std::shared_ptr<IXMLNode> savedRoot;
    // A saved whole tree loaded under a parent loses its root: "HIERARCHY" > root > A, B under P
    // gives P > A, B. Only the first child is tested, and once it matches, its siblings are not
    // loaded. Without a parent the root element is loaded as an object like any other. savedRoot
    // keeps the element alive while top points to it.
    if (parent && node.GetChildCount() > 0) {
        std::shared_ptr<IXMLNode> first = node.GetChild(0);
        const char* className = first ? first->GetAttribute("CLASSNAME") : nullptr;
        if (first && first->NameIs("OBJECT") && className != nullptr && std::strcmp(className, "CHierarchyRoot") == 0) {
            savedRoot = std::move(first);
            top = savedRoot.get();
        }
    }
    for (int index = 0; index < top->GetChildCount(); ++index) {
        const std::shared_ptr<IXMLNode> child = top->GetChild(index);
        if (!child || !child->NameIs("OBJECT"))
            continue;
        if (std::shared_ptr<CHierarchyObject> object = LoadXmlObject(*child, parent, replacer, state, 0))
            state.loaded.push_back(std::move(object));
    }
    for (const SXmlReadProblem& problem : state.xmlProblems) {
        // The innermost object made from an element open there, else the load's parent.
        std::shared_ptr<CHierarchyObject> found;
        // Walks outwards from the element open at the problem. One inside "SCHEMA" has no object
        // of its own, so the enclosing "OBJECT" is found; an object that was left out or has since
        // died passes the search on to the next one out.
        for (const SXmlOpenElement* open = problem.open; open != nullptr && !found; open = open->outer)
            if (const auto made = state.xmlObjects.find(open->element); made != state.xmlObjects.end())
                found = made->second.lock();
        const CHierarchyObject* object = found ? found.get() : parent.get();
        std::string place = DataPlace(state.dataFile, problem.line);
        const std::string path = object != nullptr ? EscapedForQuotes(object->GetFullPath()) : std::string();
        if (!path.empty())
            place += (place.empty() ? "" : ": ") + path;
        VELTO_LOG(LogWarning, "%s: %s", place.c_str(), problem.message.c_str());
    }
    return FinishLoad(state, std::move(replacer), options, false);
}

bool CHierarchy::LoadFromXml(const IXMLNode& node, const std::shared_ptr<CHierarchyObject>& parent) {
    SHierarchyLoadOptions options;
    return LoadFromXml(node, parent, options);
}

// Clearing and loading share one hold of the lock, so no other thread that takes it finds the
// hierarchy empty in between. The old objects are destroyed before the document is looked at.
bool CHierarchy::LoadFromXmlLocked(const IXMLNode& node, bool clearFirst, SHierarchyLoadOptions& options) {
    ScopedLock lock(HierarchyCreationLock());
    if (clearFirst)
        DestroyAll();
    return LoadFromXml(node, nullptr, options);
}

bool CHierarchy::LoadFromXmlLocked(const IXMLNode& node, bool clearFirst) {
    SHierarchyLoadOptions options;
    return LoadFromXmlLocked(node, clearFirst, options);
}

} // namespace Velto
