#pragma once
// The hierarchy's answers to the I/O manager: each background request carried out by the
// CHierarchy operation of the same meaning. The engine core installs the one instance where
// it makes the manager and removes it at shut-down.
#include "reflection/hierarchy_io_hook.h"

namespace Velto {

class CHierarchyIO final : public IHierarchyIOHook {
public:
    // Each answers false for a hierarchy that is no CHierarchy (or none).
    // The binary companion when the file has one, else the text form; flag clears the tree.
    bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) override;
    bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                 bool clear) override;
    bool LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                      const std::shared_ptr<CHierarchyObject>& parent) override;
    bool LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                     const std::shared_ptr<CHierarchyObject>& parent) override;
    bool Activate(const std::shared_ptr<IHierarchy>& hierarchy) override;
    bool SaveCompressed(const std::shared_ptr<IHierarchy>& hierarchy,
                        const std::shared_ptr<IStreamWriter>& writer) override;
};

CHierarchyIO& GetHierarchyIO();

} // namespace Velto
