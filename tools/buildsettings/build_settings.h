#pragma once
// The build-settings tree: for each target platform, how the game's data is prepared. A
// plain root holds a node of resources-sets groups (one platform each, holding resources
// sets) and a node of builds. Every node derives from CBuildSettings; the game never reads
// such a tree while it plays.
#include <string>
#include <utility>
#include <vector>

#include "hierarchy/hierarchy_object.h"
#include "hierarchy/hierarchy_root.h"

namespace Velto {

// (class name, display name) pairs of the children a node can make.
using CreatableChildList = std::vector<std::pair<std::string, std::string>>;

class CBuildSettings : public CHierarchyObject {
public:
    CBuildSettings();
    ~CBuildSettings() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    // Appends the pair of the kind of child this node makes; the caller's pairs stay.
    virtual void ListCreatableChildren(CreatableChildList& list) const;
    // The editor's yes/no questions of a node.
    virtual bool EditorOptionA() const;
    virtual bool EditorOptionB() const;
    virtual bool EditorOptionC() const;
    // Fills a resources set with the defaults of its group's platform; other nodes do nothing.
    virtual void ApplyPlatformDefaults();

    // A node never takes a name with two underscores in a row: every run becomes one.
    bool Rename(const std::string& name) override;
};

class CBuildSettings_Root : public CHierarchyRoot {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
};

// Holds the resources-sets groups.
class CBuildSettings_ResSetDefinitions : public CBuildSettings {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;

    void ListCreatableChildren(CreatableChildList& list) const override;
};

// The resources sets of one platform.
class CBuildSettings_ResSetGroup : public CBuildSettings {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void ListCreatableChildren(CreatableChildList& list) const override;
    bool EditorOptionA() const override { return true; }
    bool EditorOptionB() const override { return true; }
    bool EditorOptionC() const override { return true; }

    // "Target platform": 0 Windows ... 6 QNX (GetPlatformName).
    int GetTargetPlatform() const { return targetPlatform_; }
    void SetTargetPlatform(int platform) { targetPlatform_ = platform; }

private:
    int targetPlatform_ = 0;
};

// Holds the builds and names every multivalue group of the project.
class CBuildSettings_BuildDefinitions : public CBuildSettings {
public:
    CBuildSettings_BuildDefinitions();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void ListCreatableChildren(CreatableChildList& list) const override;

    const std::vector<std::string>& GetMultivalueGroups() const { return multivalueGroups_; }

private:
    std::vector<std::string> multivalueGroups_;
};

} // namespace Velto
