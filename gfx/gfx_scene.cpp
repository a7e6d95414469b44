/*
 * Keeps a scene's object list and each object's link back to its scene in step, and walks the
 * child scenes below it. Adding an object first takes it out of the scene it is linked to.
 * Children are held weakly, so a walk locks each entry before using it. CollectObjectsRecursive
 * hands the objects to a draw list, a parent's before its children's.
 */
#include "gfx/gfx_scene.h"

#include <algorithm>

#include "gfx/draw_list.h"
#include "gfx/gfx_object.h"

namespace Velto {

CGfxScene::~CGfxScene() {
    // Objects point back with a plain pointer, which would dangle after this; a link to another
    // scene is left alone.
    for (CGfxObject* object : objects_)
        if (object->GetSceneLink() == this)
            object->SetSceneLink(nullptr);
    objects_.clear();
    children_.clear();
}

// Leaves the object's link as it is, unlike DoRemoveObject, which nulls it.
void CGfxScene::ForgetObject(CGfxObject* object) { std::erase(objects_, object); }

bool CGfxScene::DoAddObject(const std::shared_ptr<IGfxObject>& object) {
    auto* gfxObject = dynamic_cast<CGfxObject*>(object.get());
    if (gfxObject == nullptr)
        return false;
    // Also when the link is this scene: a re-added object moves to the end.
    if (CGfxScene* previous = gfxObject->GetSceneLink())
        previous->RemoveObject(object);
    // Must follow the removal above, which nulls the link.
    gfxObject->SetSceneLink(this);
    objects_.push_back(gfxObject);
    // The 2049th object raises the limit from 2048 to 3072 and calls the hook once; the next call
    // comes at the 3073rd. Removals don't lower the limit.
    if (objects_.size() > threshold_) {
        threshold_ += 1024;
        OnObjectCountExceeded();
    }
    return true;
}

bool CGfxScene::DoRemoveObject(const std::shared_ptr<IGfxObject>& object) {
    auto* gfxObject = dynamic_cast<CGfxObject*>(object.get());
    if (gfxObject == nullptr)
        return false;
    const auto found = std::find(objects_.begin(), objects_.end(), gfxObject);
    if (found == objects_.end())
        return false;
    gfxObject->SetSceneLink(nullptr);
    objects_.erase(found);
    return true;
}

bool CGfxScene::DoClear() {
    for (CGfxObject* object : objects_)
        object->SetSceneLink(nullptr);
    objects_.clear();
    return true;
}

// Searches downwards from the candidate: if A lists B, B.AddScene(A) finds B among A's children
// and is refused.
bool CGfxScene::IsReachableFrom(const CGfxScene& candidate) const {
    if (&candidate == this)
        return true;
    for (const auto& entry : candidate.children_)
        if (const std::shared_ptr<CGfxScene> child = entry.lock())
            if (IsReachableFrom(*child))
                return true;
    return false;
}

bool CGfxScene::AddScene(const std::shared_ptr<IGfxScene>& scene) {
    const std::shared_ptr<CGfxScene> child = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!child)
        return false;
    for (const auto& entry : children_)
        if (entry.lock() == child)
            return false;
    // A child that is this scene or lists it below would make the walks endless.
    if (IsReachableFrom(*child))
        return false;
    children_.push_back(child);
    return true;
}

bool CGfxScene::RemoveScene(const std::shared_ptr<IGfxScene>& scene) {
    const std::shared_ptr<CGfxScene> child = std::dynamic_pointer_cast<CGfxScene>(scene);
    if (!child)
        return false;
    for (auto entry = children_.begin(); entry != children_.end(); ++entry)
        if (entry->lock() == child) {
            children_.erase(entry);
            return true;
        }
    return false;
}

bool CGfxScene::ClearScenes() {
    children_.clear();
    return true;
}

// Appends depth first, without this scene itself; a scene listed under two parents appears twice.
bool CGfxScene::GatherScenes(std::vector<std::shared_ptr<IGfxScene>>& inOutScenes) {
    for (const auto& entry : children_)
        if (const std::shared_ptr<CGfxScene> child = entry.lock()) {
            inOutScenes.push_back(child);
            child->GatherScenes(inOutScenes);
        }
    return true;
}

void CGfxScene2D::CollectObjects(CGfxDrawList& list) { list.Collect(objects_); }

void CGfxScene2D::CollectObjectsRecursive(CGfxDrawList& list) {
    CollectObjects(list);
    // The index stays put after an erase, because the next entry has moved into that slot.
    for (std::size_t index = 0; index < children_.size();) {
        const std::shared_ptr<CGfxScene> child = children_[index].lock();
        if (!child) {
            children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
            continue;
        }
        // A child that is not 2D stays listed, but nothing below it is collected.
        if (auto* child2D = dynamic_cast<CGfxScene2D*>(child.get()))
            child2D->CollectObjectsRecursive(list);
        ++index;
    }
}

} // namespace Velto
