#pragma once
// cD3D9Renderer: the Direct3D 9 renderer the factory makes for types 0, 6 and 7:
// the base device plus the fixed-function stage and lighting appliers, the state
// commit before every draw and the full re-send after a reset.
#include "Source/LowLevel/DirectX9/d3d9_base_renderer.h"

namespace Velto {

class cD3D9Renderer : public cD3D9BaseRenderer {
public:
    cD3D9Renderer() = default;
    ~cD3D9Renderer() override;

    bool Init(void* windowData, int width, int height) override;
    bool Shutdown() override;
    // Desktop composition is never on here, so there is no frame to capture.
    bool CaptureFrame(int, int) override { return false; }
    bool PaintCapturedFrame() override { return false; }

    void ResetTextureStages() override;
    void RestoreDeviceState() override;
    void CommitRenderState() override;

    virtual void DoEnableLightening(bool on);
    virtual void DoSetTexCoordsIndex(int stage, std::uint8_t index);
    virtual void DoEnableStage(int stage, bool on);
    virtual void DoSetColorOp(int stage, int op);
    virtual void DoSetAlphaOp(int stage, int op);
    virtual void DoSetColorArg(int stage, int which, int argument);
    virtual void DoSetAlphaArg(int stage, int which, int argument);
    virtual void DoSetStageConstColor(int stage, const color& value);

private:
    struct SFixedStage {
        std::uint8_t texCoordIndex = 0;
        int colorOp = StageModulate;
        int alphaOp = StageModulate;
        int colorArgs[2] = {ArgTexture, ArgCurrent};
        int alphaArgs[2] = {ArgTexture, ArgCurrent};
        D3DCOLOR packedConstColor = 0xFFFFFFFF;
        color constColor{1, 1, 1, 1};
    };
    bool BoundTextureGone() const;
    // Projection, view and world, in that order, where they differ from what was sent.
    void CommitMatrices();
    bool MirrorMatchesCache() const;

    SFixedStage fixed_[kMaxTextureStages];
    // The last commit left every state but the transforms equal to the cache.
    bool settled_ = false;
    bool lighting_ = false;
    bool compositionEnabled_ = false;
};

// Registers the Direct3D 9 creator with the renderer factory.
void RegisterDirect3D9Renderer();

} // namespace Velto
