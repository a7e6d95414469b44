#pragma once
// The cloth widgets: a texture on a vertex image whose control points sway with sine waves
// every frame, for curtains, flags and banners in the wind. CSimpleCloth sways the interior
// columns and rows of a regular grid; CCloth2D sways points described in two text tables
// (one in its own units, one relative to its size) or laid out as a column, row or grid wave,
// every point with its own sine terms.
#include "scripting/targets/effects.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CVertexImage;
class IGfxAnimatedCustom2D;

class CSimpleCloth : public CWidget {
public:
    static constexpr std::uint32_t kMinCells = 1;
    static constexpr std::uint32_t kMaxCells = 8;

    CSimpleCloth();
    ~CSimpleCloth() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnLeave() override {}
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void CreateMesh();
    void ReleaseMesh();
    void Rebuild();
    void Animate(float t);

    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return vertexImage_; }
    const std::vector<vec2>& GetBaseGrid() const { return grid_; }
    std::uint32_t GetColumnsCount() const { return columns_; }
    std::uint32_t GetRowsCount() const { return rows_; }

private:
    // The counts as drawn: within 1..8 whatever was stored.
    std::uint32_t Columns() const;
    std::uint32_t Rows() const;

    std::string textureName_;
    std::uint32_t columns_ = 3;
    std::uint32_t rows_ = 1;
    float columnAmplitude_ = 0.1f;
    float rowAmplitude_ = 0.1f;
    float columnPhaseShift_ = 137.0f;
    float rowPhaseShift_ = 137.0f;
    float columnStartPhase_ = 0.0f;
    float rowStartPhase_ = 0.0f;
    float columnSpeed_ = 1.0f;
    float rowSpeed_ = 1.0f;
    std::uint32_t alphaBlendMode_ = 0;
    std::vector<vec2> grid_;
    std::shared_ptr<IGfxAnimatedCustom2D> shape_;
    std::shared_ptr<CVertexImage> vertexImage_;
    // Per frame: sized at rebuild.
    std::vector<vec2> positions_;
};

class CCloth2D : public CWidget, public IClothTarget {
public:
    static constexpr std::uint32_t kMinDensity = 2;
    static constexpr std::uint32_t kMaxDensity = 20;
    // A point record: x, y, then groups of x_amp, x_speed, x_shift, y_amp, y_speed, y_shift.
    using SPointRecord = std::vector<float>;

    CCloth2D();
    ~CCloth2D() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void Render() override;
    void OnEnter() override;
    void Destroy() override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;

    void CreateMesh();
    void ReleaseMesh();
    void Rebuild();
    void Animate(float t, float t0);
    void BuildPointRecords();
    // Appends a record per line that holds a number other than 0.
    void ParsePointsDescription(const std::string& text);
    // Rebuilds from the new relative table and carries on from the current shape.
    void SetRelativePointsDescription(const std::string& text);
    void SetPointsDescriptionRelative(const std::string& description) override {
        SetRelativePointsDescription(description);
    }

    // Group j of the record: false when the record has none.
    struct SWave {
        float xAmplitude, xSpeed, xShift, yAmplitude, ySpeed, yShift;
    };
    // Inline: the animation reads every point's groups each frame.
    static bool GetPointWave(const SPointRecord& record, std::size_t group, SWave& outWave) {
        const std::size_t at = 2 + 6 * group;
        if (at >= record.size())
            return false;
        const auto value = [&](std::size_t k, float fallback) {
            return at + k < record.size() ? record[at + k] : fallback;
        };
        outWave = {record[at], value(1, 1.0f), value(2, 0.0f), value(3, 1.0f), value(4, 1.0f), value(5, 0.0f)};
        return true;
    }

    const std::vector<SPointRecord>& GetPointRecords() const { return records_; }
    const std::shared_ptr<CVertexImage>& GetVertexImage() const { return vertexImage_; }
    const std::vector<vec2>& GetPositions() const { return positions_; }
    bool IsIncremental() const { return incremental_; }
    const std::string& GetPointsDescriptionRelative() const { return pointsDescriptionRelative_; }
    std::uint32_t GetXDensity() const { return xDensity_; }
    std::uint32_t GetYDensity() const { return yDensity_; }
    float GetClothTime() const { return clothTime_; }

private:
    std::string textureName_;
    std::uint32_t alphaBlendMode_ = 0;
    std::int32_t clothType_ = 0;
    std::string pointsDescription_;
    std::string pointsDescriptionRelative_;
    float timeMultiplier_ = 1.0f;
    float clothTime_ = 0.0f;
    float xConstAmplitude_ = 0.0f;
    float xIncrementalAmplitude_ = -20.0f;
    float xSpeed_ = 10.0f;
    std::uint32_t xDensity_ = 10;
    float yConstAmplitude_ = 5.0f;
    float yIncrementalAmplitude_ = 0.0f;
    float ySpeed_ = 10.0f;
    std::uint32_t yDensity_ = 10;
    float xGlobalPhaseShift_ = 0.0f;
    float yGlobalPhaseShift_ = 0.0f;
    std::vector<SPointRecord> records_;
    std::shared_ptr<IGfxAnimatedCustom2D> shape_;
    std::shared_ptr<CVertexImage> vertexImage_;
    std::vector<vec2> positions_;
    bool incremental_ = false;
    // The record positions handed to the vertex image.
    std::vector<vec2> built_;
};

// One decimal token as the points tables write it, in the C locale: white space, a sign,
// digits with a point and an exponent; 0 when it holds no number or none a float can hold.
float ReadClothNumber(const std::string& token);

} // namespace Velto
