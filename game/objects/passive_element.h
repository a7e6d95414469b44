#pragma once
// CPassiveElement: a scene object that only answers a plain click: it fires "OnCloseUp" and
// plays "Close_up". It has no states and ignores items. Hovering shows its cursor-context text,
// its cursor type when "Close up cursor" is set, and the hover highlight of the highlight
// settings' group "PasiveElement".
#include "game/objects/game_object.h"
#include "game/objects/hover_highlight.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CPassiveElement : public CGameObject {
public:
    static constexpr std::uint32_t kCloseUpCursorFlag = 0x8000000u;
    // The cursor-type table's "Comment".
    static constexpr std::int32_t kCommentCursor = 34;
    static constexpr std::int32_t kCursorLayer = 4;

    CPassiveElement();
    ~CPassiveElement() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void UpdateCursor(bool hovered);

    void UseObject(const std::shared_ptr<CHierarchyObject>& unused) override;
    // The item is ignored.
    void UseOnObject(std::shared_ptr<CHierarchyObject> item) override;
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

    std::int32_t GetCursorType() const { return cursorType_; }
    const CHoverHighlight& GetHighlight() const { return highlight_; }

protected:
    std::int32_t cursorType_ = kCommentCursor;
    std::string cursorContext_;
    CHoverHighlight highlight_{"PasiveElement"};
};

} // namespace Velto
