#pragma once
// The hierarchy operations the I/O manager's worker threads carry out. Hierarchies live a
// layer above this one: the hierarchy layer installs the implementation. Results are the
// hierarchy's own; the manager does not look at them.
#include <memory>
#include <string>

namespace Velto {

class CHierarchyObject;
class IHierarchy;
class IStreamWriter;
class IXMLNode;

class IHierarchyIOHook {
public:
    virtual ~IHierarchyIOHook() = default;
    // The binary form when the file has one, else the text form.
    virtual bool LoadFile(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path, bool flag) = 0;
    // clear empties the tree first.
    virtual bool LoadXml(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                         bool clear) = 0;
    virtual bool LoadFileInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::string& path,
                              const std::shared_ptr<CHierarchyObject>& parent) = 0;
    virtual bool LoadXmlInto(const std::shared_ptr<IHierarchy>& hierarchy, const std::shared_ptr<IXMLNode>& node,
                             const std::shared_ptr<CHierarchyObject>& parent) = 0;
    // Every object of the tree once.
    virtual bool Activate(const std::shared_ptr<IHierarchy>& hierarchy) = 0;
    // The compressed binary form.
    virtual bool SaveCompressed(const std::shared_ptr<IHierarchy>& hierarchy,
                                const std::shared_ptr<IStreamWriter>& writer) = 0;
};

// Installed once at start-up (null removes it); read from the worker threads. Without a hook
// a request does nothing but still ends as usual.
void SetHierarchyIOHook(IHierarchyIOHook* hook);
IHierarchyIOHook* GetHierarchyIOHook();

} // namespace Velto
