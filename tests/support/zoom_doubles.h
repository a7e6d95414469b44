#pragma once
// A zoom scene that records the project's calls ("CTestRecordingZoomScene"), the zoom-scene
// list that installs itself for its lifetime, and a feature pack whose tracking does nothing.
#include "core/feature_pack.h"
#include "core/kyve_interface.h"
#include "game/zoom/zoom_scene.h"
#include "hierarchy/hierarchy_object.h"
#include "scene/zoom_peers.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto::Test {

// The real zoom scene recording the project's peer calls instead of carrying them out.
class CZoomSceneStandIn : public CZoomScene {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>&) { return true; }

    bool ApplyForceOneScene(bool targetHasOwn) override {
        calls.push_back(targetHasOwn ? "force one scene 1" : "force one scene 0");
        return false;
    }
    void ReleaseChildContents() override { calls.push_back("release"); }
    // With the visibility at the time, so a test sees what binding happened before.
    void AttachZoomContents() override {
        calls.push_back(IsVisibleLocal() ? "bind (visible)" : "bind (hidden)");
    }
    void Hide() override {
        calls.push_back("hide");
        SetVisible(false);
    }

    std::vector<std::string> calls;
};

// The global zoom-scene list: the scenes a test adds, in that order.
class FakeZoomSceneList final : public IZoomSceneList {
public:
    FakeZoomSceneList() : previous_(ZoomSceneListSlot()) { SetZoomSceneList(this); }
    ~FakeZoomSceneList() override { SetZoomSceneList(previous_); }
    FakeZoomSceneList(const FakeZoomSceneList&) = delete;
    FakeZoomSceneList& operator=(const FakeZoomSceneList&) = delete;

    std::shared_ptr<CHierarchyObject> FindZoomSceneByHierarchy(const CHierarchy* hierarchy,
                                                                bool visibleOnly) override {
        for (const auto& weak : scenes) {
            const std::shared_ptr<CZoomSceneStandIn> scene = weak.lock();
            if (scene && scene->GetOwningHierarchy() == hierarchy && (scene->IsVisible() || !visibleOnly))
                return scene;
        }
        return nullptr;
    }
    std::shared_ptr<CHierarchyObject> GetOpenZoomContent() override { return openContent.lock(); }

    std::vector<std::weak_ptr<CZoomSceneStandIn>> scenes;
    // What GetOpenZoomContent answers.
    std::weak_ptr<CHierarchyObject> openContent;

private:
    IZoomSceneList* previous_;
};

class FakeEventTrackingService final : public IEventTrackingService {
public:
    void Init(const std::string&, const std::string&, const std::string&, bool, std::uint32_t, std::uint32_t,
              std::uint32_t) override {}
    void StartSession(const std::string&, bool) override {}
    void TrackEvent(const std::string&) override {}
    void TrackSessionEvent(const std::string&, std::int32_t) override {}
    void SendQueuedEvents() override {}
    void EnableAndTrackDeviceInfo() override {}
    void TrackDeviceInfo(bool) override {}
    void SendBatchAsync(const std::string&) override {}
};

// A test sets it as the engine core's feature pack.
class FakeFeaturePack final : public IFeaturePack {
public:
    std::shared_ptr<IEventTrackingService> GetEventTrackingService() override { return tracking; }

    std::shared_ptr<IEventTrackingService> tracking;
};

} // namespace Velto::Test
