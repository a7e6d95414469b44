#pragma once
// CActiveElement: a scene object the player uses, with or without an item, whose picture
// switches between named states. Its states are CActiveElementState children of its group
// "States"; the built-in state "Default" is the element's own default texture and size. A
// plain use fires "OnUse" and "OnUseNoGPA", an item used on it "OnUseItem"; an item that no
// "OnUseItem" action takes gets the HUD's bad-use reaction. While the pointer is over it the
// element shows its use cursor, its cursor-context text and the hover highlight.
#include "game/objects/game_object.h"
#include "game/objects/hover_highlight.h"
#include "scripting/targets/game_objects.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CActionLogic;
class CActiveElement;

class CActiveElementState : public CHierarchyObject {
public:
    CActiveElementState();
    ~CActiveElementState() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    // The nearest ancestor that is an active element; empty without one.
    std::shared_ptr<CActiveElement> FindOwnerElement() const;
    // A new "State Image" is measured on the owner.
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    std::string stateName;
    std::string stateImage;
    // Pixels.
    float width = 10.0f;
    float height = 10.0f;
    // The state image's size was measured.
    bool sizeOk = true;
};

class CActiveElement : public CGameObject, public IActiveElementTarget {
public:
    // The cursor-type table's "Close Up" and "Use".
    static constexpr std::int32_t kCloseUpCursor = 7;
    static constexpr std::int32_t kUseCursor = 9;
    static constexpr std::int32_t kCursorLayer = 5;

    CActiveElement();
    ~CActiveElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    bool SetState(const std::string& name, bool resize) override;
    void GetStateNames(std::vector<std::string>& list) const override;
    virtual std::int32_t GetCursorType() const { return cursorType_; }
    const std::string& GetStateName() const override { return currentState_; }
    // The first state of that exact name, in state order; empty without one.
    std::shared_ptr<CActiveElementState> FindState(const std::string& name) const;

    // Plays the use sound, then "OnUse" and "OnUseNoGPA".
    void PerformUse();
    // The inventory's selected item tried on "OnUseItem"; a probe never answers a refusal.
    void UseSelectedItem(bool probe);
    // The CActionLogic members of the named event group, in group order.
    void GetEventActions(const std::string& eventName, std::vector<std::shared_ptr<CActionLogic>>& list);
    void UpdateCursor();
    // The texture's pixel size, shown for a moment on this element; false (outputs kept)
    // when it does not load.
    bool MeasureTexture(const std::string& textureName, float& outWidth, float& outHeight);

    void UseObject(const std::shared_ptr<CHierarchyObject>& unused) override;
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
    bool TryUseItem(const std::shared_ptr<CHierarchyObject>& item) override;
    void TryItemHint() override;
    void FireUseEvent() override;
    const std::string& GetHintText() const override { return gpaHint_; }
    const std::string& GetSwitcherHintText() const override { return switcherHint_; }

    void MouseEnter(const std::shared_ptr<CHierarchyObject>& previous, const vec2& position) override;
    void MouseLeave(const std::shared_ptr<CHierarchyObject>& next) override;
    void MouseClick(std::int32_t button, const vec2& position) override;
    void Update(float seconds) override;
    void UpdateGfxLayer(bool changed) override;
    void UpdateGfxObjects() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void Destroy() override;
    bool CollectPropertyValues(const std::string& propertyName, std::int32_t index, std::vector<std::string>& list,
                               const std::string& characters) override;
    void CollectPropertyPairs(std::vector<std::pair<std::string, std::string>>& list) override;
    // The older text field "Cursor type" holds a cursor-type name.
    bool ApplyUnknownProperty(const std::string& name, const std::string& group, const std::string& text) override;

    const CHoverHighlight& GetHighlight() const { return highlight_; }
    bool IsHovered() const { return hovered_; }

private:
    // The HUD's bad-use action triggered and "Item_Wrong_Use" played; nothing in a probe or
    // without the HUD or its action.
    void AnswerWrongUse();

    std::int32_t cursorType_ = kUseCursor;
    std::string currentState_ = "Default";
    std::string defaultTexture_;
    std::string customUseCursor_;
    float defaultWidth_ = 10.0f;
    float defaultHeight_ = 10.0f;
    std::string gpaHint_;
    bool hovered_ = false;
    std::string switcherHint_;
    std::string cursorContext_;
    CHoverHighlight highlight_{"ActiveElement"};
};

} // namespace Velto
