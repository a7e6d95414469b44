#pragma once
// CVisibleObject: a hierarchy object with the "Visible" flag (bit 0 of the
// flags word). It is visible when its own flag is set and its nearest visible
// ancestor is visible; plain hierarchy objects in between are skipped.
#include "hierarchy/hierarchy_object.h"

#include <cstdint>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Velto {

struct SEventCallInfo;

class CVisibleObject : public CHierarchyObject {
public:
    static constexpr std::uint32_t kVisible = 0x1;

    CVisibleObject();

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // Called whenever the visibility on screen may have changed; empty here.
    virtual void UpdateGfxVisibility();
    // Set the flag, notify "Visible" and fire "OnShow"; nothing when shown.
    virtual void Show(const SEventCallInfo& info);
    virtual void ShowNow();
    // Clear the flag, notify "Visible" and fire "OnHide"; nothing when hidden.
    virtual void Hide();

    bool IsVisible() const override;
    bool IsVisibleLocal() const { return (objectFlags_ & kVisible) != 0; }
    // True when IsVisible is this class's walk for the object's own type: then it equals
    // IsVisibleLocal() and the nearest visible ancestor's IsVisible(). A type derived from
    // the marked one may override IsVisible and is asked instead.
    bool HasPlainVisibility() const { return plainVisibilityType_ == &typeid(*this); }

    void SetParent(const std::shared_ptr<CHierarchyObject>& parent) override;
    void OnAncestorChanged(const std::shared_ptr<CHierarchyObject>& movedObject, std::int32_t depth) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    // This object when it is a visible object, then every visible descendant, parent first.
    void CollectVisibleSubtree(std::vector<std::shared_ptr<CHierarchyObject>>& list);
    void UpdateSubtreeVisibility();

protected:
    // For a class's constructor: its objects' visibility is the walk above.
    template <class Self>
    void MarkPlainVisibility() {
        static_assert(std::is_same_v<decltype(&Self::IsVisible), bool (CVisibleObject::*)() const>,
                      "a class that overrides IsVisible must not be marked");
        plainVisibilityType_ = &typeid(Self);
    }

    // The notification of the named field of this object's class.
    void PostFieldNotification(const char* fieldName);

private:
    void ChangeVisibleFlag(bool visible);

    const std::type_info* plainVisibilityType_ = nullptr;
};

} // namespace Velto
