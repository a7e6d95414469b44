#pragma once
// CHierarchyObjectCollection: the snapshot list in which groups and class
// collections are handed out. It shares ownership of its members, so the
// tree may change while a caller works through it.
#include <cstddef>
#include <memory>
#include <vector>

namespace Velto {

class CHierarchyObject;

class IHierarchyObjectCollection {
public:
    virtual ~IHierarchyObjectCollection() = default;
    virtual std::size_t GetCount() const = 0;
    // Empty past the end.
    virtual std::shared_ptr<CHierarchyObject> GetItem(std::size_t index) const = 0;
    virtual void Append(const IHierarchyObjectCollection& other) = 0;
};

class CHierarchyObjectCollection final : public IHierarchyObjectCollection {
public:
    std::size_t GetCount() const override { return objects_.size(); }
    std::shared_ptr<CHierarchyObject> GetItem(std::size_t index) const override {
        return index < objects_.size() ? objects_[index] : nullptr;
    }
    void Append(const IHierarchyObjectCollection& other) override;
    void PushBack(const std::shared_ptr<CHierarchyObject>& object) { objects_.push_back(object); }
    void Reserve(std::size_t count) { objects_.reserve(count); }
    const std::vector<std::shared_ptr<CHierarchyObject>>& GetObjects() const { return objects_; }

private:
    std::vector<std::shared_ptr<CHierarchyObject>> objects_;
};

} // namespace Velto
