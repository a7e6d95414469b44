#pragma once
// Stand-ins for what the console commands reach: a tree of plain reflected objects (registered
// in the GUID registry, so "cd" finds them by GUID text), a project holding one scene root, and
// an audio device that records its fades. Each hook installs itself for its own lifetime.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "audio/audio_device.h"
#include "core/kyve_guid.h"
#include "engine/console_hooks.h"
#include "reflection/class_type_info.h"
#include "reflection/guid_registry.h"
#include "reflection/rtti_class.h"

namespace Velto::Test {

class FakeConsoleTree final : public IConsoleTree {
public:
    FakeConsoleTree() { SetConsoleTree(this); }
    ~FakeConsoleTree() override { SetConsoleTree(nullptr); }
    FakeConsoleTree(const FakeConsoleTree&) = delete;
    FakeConsoleTree& operator=(const FakeConsoleTree&) = delete;

    // A node under the parent (none for a root); the tree keeps it alive until Destroy.
    std::shared_ptr<CRttiClass> Add(const std::string& name, const std::shared_ptr<CRttiClass>& parent = nullptr) {
        std::shared_ptr<CRttiClass> object = CRttiClass::StaticClassInfo()->CreateInstance(CreateGuid(), name);
        RegisterObjectGuid(object);
        nodes_[object.get()] = Node{name, parent, {}};
        if (parent)
            nodes_[parent.get()].children.push_back(object);
        else
            roots_.push_back(object);
        return object;
    }
    // A chain of the given length under the parent, named "<prefix>1", "<prefix>2", ...
    std::shared_ptr<CRttiClass> AddChain(const std::string& prefix, int length, std::shared_ptr<CRttiClass> parent) {
        for (int level = 1; level <= length; ++level)
            parent = Add(prefix + std::to_string(level), parent);
        return parent;
    }
    // Drops the tree's hold on a leaf, which then dies with its last holder.
    void Destroy(const std::shared_ptr<CRttiClass>& leaf) {
        Node& node = nodes_[leaf.get()];
        if (auto parent = node.parent.lock())
            std::erase(nodes_[parent.get()].children, leaf);
        std::erase(roots_, leaf);
        nodes_.erase(leaf.get());
    }
    const std::string& NameOf(const std::shared_ptr<CRttiClass>& object) { return nodes_[object.get()].name; }

    std::shared_ptr<CRttiClass> AsHierarchyObject(const std::shared_ptr<CRttiClass>& object) override {
        return object && nodes_.count(object.get()) ? object : nullptr;
    }
    std::shared_ptr<CRttiClass> GetParent(const CRttiClass& object) override {
        return nodes_[&object].parent.lock();
    }
    std::size_t GetChildCount(const CRttiClass& object) override {
        listed.push_back(nodes_[&object].name);
        return nodes_[&object].children.size();
    }
    std::shared_ptr<CRttiClass> GetChild(const CRttiClass& object, std::size_t index) override {
        const auto& children = nodes_[&object].children;
        return index < children.size() ? children[index] : nullptr;
    }
    std::shared_ptr<CRttiClass> FindChild(const CRttiClass& object, const std::string& name) override {
        for (const auto& child : nodes_[&object].children)
            if (nodes_[child.get()].name == name)
                return child;
        return nullptr;
    }
    void SetHierarchyActive(const CRttiClass& object, bool active) override {
        activations.push_back((active ? "activate " : "deactivate ") + nodes_[&object].name);
    }

    // The objects whose children were asked for, in order.
    std::vector<std::string> listed;
    std::vector<std::string> activations;

private:
    struct Node {
        std::string name;
        std::weak_ptr<CRttiClass> parent;
        std::vector<std::shared_ptr<CRttiClass>> children;
    };
    std::map<const CRttiClass*, Node> nodes_;
    std::vector<std::shared_ptr<CRttiClass>> roots_;
};

class FakeConsoleProject final : public IConsoleProject {
public:
    FakeConsoleProject() { SetConsoleProject(this); }
    ~FakeConsoleProject() override { SetConsoleProject(nullptr); }
    FakeConsoleProject(const FakeConsoleProject&) = delete;
    FakeConsoleProject& operator=(const FakeConsoleProject&) = delete;

    void RequestSave() override { ++saves; }
    bool JumpToCheatName(const std::string& name) override {
        jumps.push_back(name);
        return true;
    }
    std::shared_ptr<CRttiClass> GetSceneRoot() override { return sceneRoot; }
    std::shared_ptr<CRttiClass> HitTestAtPointer() override { return underPointer; }
    void ReadAchievements() override { ++achievementReads; }
    void GainAchievements() override { ++achievementGains; }

    std::shared_ptr<CRttiClass> sceneRoot;
    std::shared_ptr<CRttiClass> underPointer;
    int saves = 0;
    std::vector<std::string> jumps;
    int achievementReads = 0;
    int achievementGains = 0;
};

// Only the fades are real; the device plays nothing.
class RecordingAudioDevice final : public IAudioDevice {
public:
    bool Initialize(std::shared_ptr<IFileSystem>) override { return true; }
    bool Deinitialize() override { return true; }
    std::shared_ptr<ISoundLow> CreateSound() override { return nullptr; }
    std::shared_ptr<IMusicLow> CreateMusic() override { return nullptr; }
    void SetVolume(float) override {}
    float GetVolume() override { return 1.0f; }
    void FadeOut(float seconds) override { fades.emplace_back("out", seconds); }
    void FadeIn(float seconds) override { fades.emplace_back("in", seconds); }
    bool IsPaused() override { return false; }
    void Reserved1() override {}
    void Reserved2() override {}

    std::vector<std::pair<std::string, float>> fades;
};

} // namespace Velto::Test
