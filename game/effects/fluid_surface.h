#pragma once
// The water surface: a grid mesh lying in a 3D plane seen through a fixed perspective camera,
// its vertices raised by circular sine waves of the elapsed time and coloured by a sphere map
// looked up along the reflected view ray. Wave generators and probes are found among its
// children by group name; a probe moves another widget so that it rides on the water.
#include "hierarchy/fluid_surface_geometry.h"
#include "hierarchy/matrix3.h"
#include "hierarchy/matrix4.h"
#include "reflection/reference_ptr.h"
#include "widgets/widget.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Velto {

class CFluidWaveGenerator : public CHierarchyObject {
public:
    CFluidWaveGenerator();
    ~CFluidWaveGenerator() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    float amplitude = 0.3f;
    // A wavelength, in plane units.
    float frequency = 0.8f;
    float phaseSpeed = 3.0f;
    vec2 origin{0.0f, 0.0f};
};

class CFluidSurfaceProbe : public CHierarchyObject {
public:
    CFluidSurfaceProbe();
    ~CFluidSurfaceProbe() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    reference_ptr<CWidget> target;
    float x = 0.0f;
    float y = 0.0f;
};

// One wave of an evaluation.
struct SFluidWave {
    float amplitude = 0.0f;
    float k = 0.0f;
    float omega = 0.0f;
    float originX = 0.0f;
    float originY = 0.0f;
    bool enabled = false;
};

// A generator's wave; a wavelength of 0 or less (or not a number) gives a disabled wave.
SFluidWave MakeFluidWave(const CFluidWaveGenerator& generator);

// The left-handed perspective of a field of view (radians) and an aspect ratio.
Matrix4 MatrixPerspectiveFovLH(float fieldOfView, float aspect, float nearPlane, float farPlane);

class CFluidSurface : public CWidget {
public:
    struct SFluidCamera {
        vec3 position{0.0f, -1.0f, 7.0f};
        vec3 rotation{0.0f, 0.0f, 0.0f};
        Matrix4 camera;
        Matrix4 rotationMatrix;
        void Update();
    };
    struct SPoint {
        float x, y, z;
    };
    // What a frame hands the water mesh for one cell's vertex.
    struct SCellVertex {
        float x, y, z, u, v, secondU, secondV;
    };
    // Height fields up to this many points live in a buffer kept by the surface.
    static constexpr std::size_t kKeptPoints = 65 * 65;

    CFluidSurface();
    ~CFluidSurface() override;

    static const std::shared_ptr<CClassTypeInfo>& StaticClassInfo();
    const std::shared_ptr<CClassTypeInfo>& GetClassTypeInfo() const override;
    static bool RegisterMembers(const std::shared_ptr<CClassTypeInfo>& classInfo);

    void Update(float seconds) override;
    void OnCreated(bool createdWhileLoading) override;
    void OnLoaded() override;
    void OnNotification(const std::shared_ptr<CClassField>& field) override;
    void UpdateGfxVisibility() override;
    void Destroy() override;

    void BuildMesh();
    void ApplyTextures();
    void UpdateTransforms();
    void Evaluate(float waveTime);

    // The drawn counts: clamped to 16-bit indices, 0 by 0 below 2.
    void GetMeshSize(std::int32_t& nx, std::int32_t& ny) const;
    float GetTime() const { return time_; }
    const std::shared_ptr<IGfxCustom2D>& GetWaterMesh() const { return mesh_.surface; }
    const std::shared_ptr<IGfxCustom2D>& GetGridMesh() const { return mesh_.grid; }
    bool IsMeshReady() const { return mesh_.built; }
    const Matrix4& GetProjection() const { return projection_; }
    const Matrix4& GetView() const { return view_; }
    const Matrix4& GetFullTransform() const { return full_; }
    const Matrix3& GetNormalRotation() const { return normalRotation_; }
    // The last evaluation's height field, (nx + 1) x (ny + 1) points row by row.
    const std::vector<SPoint>& GetHeightField() const { return field_; }
    const std::vector<SFluidWave>& GetWaves() const { return waves_; }
    // The wave height of the last evaluation's waves at a plane point.
    float HeightAt(float x, float y, float waveTime) const;

private:
    void ResetProjection() { projection_ = MatrixPerspectiveFovLH(kProjectionFov, 1.0f, -10.0f, 10.0f); }
    void CollectWaves();
    void PlaceProbes(std::int32_t nx, std::int32_t ny);
    Matrix4 DetailMatrix() const;
    static constexpr float kProjectionFov = 0.78539816f;

    std::int32_t objectVersion_ = 0;
    std::int32_t segmentsX_ = 24;
    std::int32_t segmentsY_ = 24;
    float reflectionAngleAdjust_ = 0.0698132f;
    float time_ = 0.0f;
    float waveSpeedMultiplier_ = 1.0f;
    vec2 topLeft_{-4.0f, -4.0f};
    vec2 topRight_{4.0f, -4.0f};
    vec2 bottomLeft_{-4.0f, 4.0f};
    vec2 bottomRight_{4.0f, 4.0f};
    float verticalStretch_ = 0.0f;
    float waveMultiplier_ = 1.0f;
    float waves3DMultiplier_ = 1.0f;
    vec2 sphereTopLeft_{0.0f, 0.0f};
    vec2 sphereBottomRight_{1.0f, 1.0f};
    std::string sphereMap_ = "sph.png";
    std::string detailTexture_;
    SFluidMesh mesh_;
    reference_ptr<CWidget> detailHelper_;
    bool showGrid_ = true;
    bool waves3D_ = true;
    bool screenSpaceDetail_ = false;
    std::int32_t detailAlphaOp_ = 0;
    std::int32_t detailColorOp_ = 0;
    std::uint32_t alphaMode_ = 1;
    SFluidCamera camera_;
    Matrix4 projection_;
    Matrix4 view_;
    Matrix4 full_;
    Matrix3 normalRotation_;
    float horizontalMultiplier_ = 0.0f;
    float legacyWidth_ = 8.0f;
    float legacyHeight_ = 8.0f;

    // Kept between frames (reserved for kKeptPoints) so that the steady state allocates nothing.
    std::vector<SPoint> field_;
    // Worked out before any is handed to the mesh, so that the arithmetic runs without a call
    // between cells; kept like the field.
    std::vector<SCellVertex> cellVertices_;
    std::vector<SFluidWave> waves_;
    std::vector<SFluidWave> builtInWaves_;
};

} // namespace Velto
