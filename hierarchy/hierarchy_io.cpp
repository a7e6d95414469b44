/*
 * Forwards load, activate and save requests made on an IHierarchy to the CHierarchy behind it.
 * Each method converts the pointer through AsHierarchy first, and a null result ends the request
 * with false before anything is touched. The converted pointer is held in a local, so the
 * hierarchy stays alive until the forwarded call returns.
 */
#include "hierarchy/hierarchy_io.h"

#include "hierarchy/hierarchy.h"
#include "io/xml_node.h"

namespace Velto {

namespace {

// The cast shares ownership with its argument and gives null for a null pointer or another
// implementation.
std::shared_ptr<CHierarchy> AsHierarchy(const std::shared_ptr<IHierarchy>& hierarchy) {
    return std::dynamic_pointer_cast<CHierarchy>(hierarchy);
}

} // namespace

bool CHierarchyIO::LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    return target && target->LoadHierarchyFile(path, flag);
}

bool CHierarchyIO::LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                           bool clear) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    // The node is dereferenced for the call, so a null one has to be answered with false first.
    return target && node && target->LoadFromXmlLocked(*node, clear);
}

bool CHierarchyIO::LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                                const std::shared_ptr<CHierarchyObject>& parent) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    return target && target->LoadFile(path, parent);
}

bool CHierarchyIO::LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                               const std::shared_ptr<CHierarchyObject>& parent) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    return target && node && target->LoadFromXml(*node, parent);
}

bool CHierarchyIO::Activate(const std::shared_ptr<IHierarchy>& hierarchy) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    if (!target)
        return false;
    target->Activate();
    // True says that Activate was called; it reports no result of its own.
    return true;
}

bool CHierarchyIO::SaveCompressed(const std::shared_ptr<IHierarchy>& hierarchy,
                                  const std::shared_ptr<IStreamWriter>& writer) {
    const std::shared_ptr<CHierarchy> target = AsHierarchy(hierarchy);
    return target && target->SaveCompressed(writer);
}

CHierarchyIO& GetHierarchyIO() {
    // Created on the first call and shared by all callers, so its address stays the same until
    // exit.
    static CHierarchyIO hook;
    return hook;
}

} // namespace Velto
