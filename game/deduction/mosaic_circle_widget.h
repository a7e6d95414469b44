#pragma once
// CMosaicCircleWidget: a textured ring, or an arc of one, on the ellipse inscribed in the
// widget's rectangle. Its length follows "Progress" (0 nothing, 1 closed), its band is
// "Elipse Width" thick inwards from the rectangle, and "Segments" quads make a full turn.
// It knows nothing of the board; scripts and the editor drive it through its properties.
// The ring keeps its arrays and rewrites them in place, so an animated progress rebuilds
// every frame without allocating.
#include "widgets/widget.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class IGfxCustom2D;

class CMosaicCircleWidget : public CWidget {
public:
    static constexpr std::int32_t kMinSegments = 3;
    static constexpr std::int32_t kMaxSegments = 128;

    CMosaicCircleWidget();
    ~CMosaicCircleWidget() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    // Nothing without a drawable. Stored values out of range are drawn clamped, so a saved
    // count can never wrap the 16-bit indices nor a saved progress over-wind the ring; the
    // fields keep what was saved.
    virtual void RebuildGeometry();

    float GetProgress() const { return progress_; }
    std::int32_t GetSegments() const { return segments_; }
    float GetElipseWidth() const { return elipseWidth_; }
    const std::string& GetTexture() const { return texture_; }
    const std::shared_ptr<IGfxCustom2D>& GetDrawable() const { return ring_; }

    // The last geometry built: two vertices a pass, outer then inner.
    const std::vector<vec2>& GetVertices() const { return vertices_; }
    const std::vector<vec2>& GetTexCoords() const { return texCoords_; }
    const std::vector<std::array<std::uint16_t, 3>>& GetTriangles() const { return triangles_; }

private:
    void ApplyTexture();

    std::shared_ptr<IGfxCustom2D> ring_;
    float progress_ = 1.0f;
    float elipseWidth_ = 20.0f;
    std::int32_t segments_ = 32;
    std::string texture_;
    std::vector<vec2> vertices_;
    std::vector<vec2> texCoords_;
    std::vector<std::array<std::uint16_t, 3>> triangles_;
};

} // namespace Velto
