#pragma once
// CGfxScene and CGfxScene2D: lists of graphics objects drawn together, and
// weakly held child scenes. A scene owns nothing; each listed object names
// the one scene that lists it.
#include <cstdint>
#include <memory>
#include <vector>

#include "hierarchy/gfx_interfaces.h"

namespace Velto {

class CGfxDrawList;
class CGfxObject;

class CGfxScene : public virtual IGfxScene, public std::enable_shared_from_this<CGfxScene> {
public:
    CGfxScene() = default;
    ~CGfxScene() override;
    CGfxScene(const CGfxScene&) = delete;
    CGfxScene& operator=(const CGfxScene&) = delete;

    bool AddObject(const std::shared_ptr<IGfxObject>& object) final { return DoAddObject(object); }
    bool RemoveObject(const std::shared_ptr<IGfxObject>& object) final { return DoRemoveObject(object); }
    bool Clear() final { return DoClear(); }
    // Refuses a scene that is already a child, and one that would close a cycle.
    bool AddScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool RemoveScene(const std::shared_ptr<IGfxScene>& scene) override;
    bool ClearScenes() override;
    bool GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& inOutScenes) override;
    bool OnObjectCountExceeded() override { return true; }

    const std::vector<CGfxObject*>& GetObjects() const { return objects_; }
    std::uint32_t GetObjectCountThreshold() const { return threshold_; }
    // A destroyed object takes every copy of its pointer out.
    void ForgetObject(CGfxObject* object);

protected:
    virtual bool DoAddObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool DoRemoveObject(const std::shared_ptr<IGfxObject>& object);
    virtual bool DoClear();

    std::vector<CGfxObject*> objects_;
    std::vector<std::weak_ptr<CGfxScene>> children_;

private:
    // Whether this scene is the candidate or lies below it.
    bool IsReachableFrom(const CGfxScene& candidate) const;

    std::uint32_t threshold_ = 2048;
};

class CGfxScene2D : public CGfxScene, public IGfxScene2D {
public:
    // This scene's objects, then those of every live 2D child; expired children are erased.
    virtual void CollectObjectsRecursive(CGfxDrawList& list);
    virtual void CollectObjects(CGfxDrawList& list);

    bool IsMainPass() const { return mainPass_; }
    void SetMainPass(bool mainPass) { mainPass_ = mainPass; }

private:
    bool mainPass_ = true;
};

} // namespace Velto
