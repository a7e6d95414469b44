#pragma once
// The pictures of an item of the second item system. A CItemV2Appearance is a widget that
// draws the item, marks its hint point with a small child and decides hits; the ones a
// definition makes are hidden templates that item widgets clone. A CItemAppearancePreset binds
// an appearance state to a texture, a hit map and a hint offset.
#include "core/math_types.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Velto {

class IGfxImage2D;

class CItemV2Appearance : public CWidget {
public:
    static constexpr const char* kTemplateName = "__DefAppearance";
    static constexpr const char* kHintTargetName = "__HINT_TARGET";

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    virtual bool HitTestPoint(const vec2& point) const { return HitTest(point.x, point.y); }
    // The hint target, once made, stays where it was put.
    virtual void SetHintOffset(const vec2& offset) { hintOffset = offset; }
    virtual std::shared_ptr<CHierarchyObject2D> GetHintTarget() const { return hintTarget.Lock(); }
    // A 2 x 2 centre-pivoted "__HINT_TARGET" child at the hint offset, unless one resolves.
    void EnsureHintTarget();

    vec2 hintOffset{};
    reference_ptr<CHierarchyObject2D> hintTarget;
};

// Draws one texture over the widget; the plain image steps aside while the widget's
// highlighter draws.
class CItemV2SimpleAppearance : public CItemV2Appearance {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    CItemV2SimpleAppearance();
    ~CItemV2SimpleAppearance() override;

    virtual void SetTextureName(const std::string& name);
    const std::string& GetTextureName() const { return textureName; }
    const std::shared_ptr<IGfxImage2D>& GetImage() const { return image_; }
    bool IsHighlighterRunning() const { return highlighterRunning_; }

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void SetHighlight(bool pulse) override;
    void HighlighterEnded() override;

    std::string textureName;

private:
    std::shared_ptr<IGfxImage2D> image_;
    bool highlighterRunning_ = false;
};

class CItemAppearancePreset : public CHierarchyObject {
public:
    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    std::int32_t appearanceState = 0;
    std::string textureName;
    std::string hitmapName;
    reference_ptr<CItemV2Appearance> appearance;
    vec2 hintOffset{};
};

} // namespace Velto
