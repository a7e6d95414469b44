#pragma once
// Frog items: CFrogItem is a hidden-object item that belongs to a CFrogElement, a widget that
// groups frog items and shows its "Completed image" once all of them are collected. A
// "Super Frog" game collects the items of the elements numbered with its "Order Number".
#include "game/hidden_objects/ho_item_base.h"
#include "widgets/widget.h"

#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CFrogElement;

class CFrogItem : public CHOItemBase {
public:
    CFrogItem();
    ~CFrogItem() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    std::string GetDisplayName() const override { return displayName_; }
    vec2 GetListTarget() const override;
    std::shared_ptr<CHierarchyObject> GetListLabel() const override;
    void OnRoundStarted(bool first) override;
    bool IsFrogItem() const override { return true; }

    std::shared_ptr<CFrogElement> GetFrogElement() const;

private:
    reference_ptr<CPanel> elementImage_;
    mutable std::weak_ptr<CFrogElement> element_;
    std::string displayName_;
};

class CFrogElement : public CWidget {
public:
    CFrogElement();
    ~CFrogElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnLoaded() override;
    void Destroy() override;

    // Every registered frog item is found and in the list; true without items.
    bool IsCompleted() const;
    void AddFrogItem(const std::shared_ptr<CFrogItem>& item);
    // Back under the parent it was loaded under, keeping its place on screen.
    void ReturnHome();
    std::int32_t GetInstanceNumber() const { return instanceNumber_; }
    const std::vector<std::shared_ptr<CFrogItem>>& GetFrogItems() const { return items_; }
    // The "Completed image": the element's panel.
    std::shared_ptr<CPanel> GetCompletedImage() const { return completedImage_.Lock(); }
    void SetInstanceNumber(std::int32_t number) { instanceNumber_ = number; }

private:
    reference_ptr<CPanel> completedImage_;
    std::int32_t instanceNumber_ = 1;
    std::weak_ptr<CHierarchyObject> homeParent_;
    std::vector<std::shared_ptr<CFrogItem>> items_;
};

} // namespace Velto
