#pragma once
// Viewports and render targets of the frame pass: the main render window (or
// another window) and named render textures, which image drawables can show
// by name. Every live render target is in one process-wide set, which the
// renderer walks when the low-level renderer changes.
#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "Source/LowLevel/renderer_types.h"
#include "hierarchy/gfx_interfaces.h"

namespace Velto {

class IRenderTarget;

class IGfxViewport {
public:
    virtual ~IGfxViewport() = default;
    virtual float GetX() = 0;
    virtual float GetY() = 0;
    virtual float GetWidth() = 0;
    virtual float GetHeight() = 0;
    // Fractions of the target.
    virtual bool SetRect(float x, float y, float width, float height) = 0;
    virtual bool GetClearFlag() = 0;
    virtual bool SetClearFlag(bool clear) = 0;
    virtual const color* GetClearColor() = 0;
    virtual bool SetClearColor(const color& value) = 0;
};

class IGfxRenderTarget {
public:
    virtual ~IGfxRenderTarget() = default;
    virtual bool AddScene(std::shared_ptr<IGfxScene> scene) = 0;
    virtual bool RemoveScene(std::shared_ptr<IGfxScene> scene) = 0;
    virtual bool QueryReserved() = 0;
    virtual std::uint32_t GetWidth() = 0;
    virtual std::uint32_t GetHeight() = 0;
    // Rendered, before the main window, in the next frame pass.
    virtual bool RequestRender() = 0;
    virtual bool GetDrawsDefaultScene() = 0;
    virtual void SetDrawsDefaultScene(bool draws) = 0;
    // Quarter turns, 0 to 3.
    virtual int GetRotation() = 0;
    virtual bool SetRotation(int rotation) = 0;
};

class IGfxRenderWindow : public virtual IGfxRenderTarget {
public:
    virtual void* GetWindowHandle() = 0;
    virtual bool SetWindowHandle(void* handle) = 0;
    virtual bool Resize(int width, int height) = 0;
};

class IGfxRenderTexture : public virtual IGfxRenderTarget {
public:
    virtual const std::string* GetName() = 0;
    virtual bool SetViewMatrix(const Matrix4x4& matrix) = 0;
    virtual bool Create() = 0;
    virtual bool Release() = 0;
    virtual bool IsCreated() = 0;
};

class CGfxViewport final : public IGfxViewport {
public:
    float GetX() override { return x_; }
    float GetY() override { return y_; }
    float GetWidth() override { return width_; }
    float GetHeight() override { return height_; }
    bool SetRect(float x, float y, float width, float height) override;
    bool GetClearFlag() override { return clear_; }
    bool SetClearFlag(bool clear) override {
        clear_ = clear;
        return true;
    }
    const color* GetClearColor() override { return &color_; }
    bool SetClearColor(const color& value) override {
        color_ = value;
        return true;
    }

private:
    color color_{0, 0, 0, 1};
    float x_ = 0, y_ = 0, width_ = 1, height_ = 1;
    bool clear_ = true;
};

class CGfxRenderTarget : public virtual IGfxRenderTarget {
public:
    CGfxRenderTarget();
    ~CGfxRenderTarget() override;
    CGfxRenderTarget(const CGfxRenderTarget&) = delete;
    CGfxRenderTarget& operator=(const CGfxRenderTarget&) = delete;

    bool AddScene(std::shared_ptr<IGfxScene> scene) final { return DoAddScene(std::move(scene)); }
    bool RemoveScene(std::shared_ptr<IGfxScene> scene) final { return DoRemoveScene(std::move(scene)); }
    bool QueryReserved() final { return false; }
    std::uint32_t GetWidth() final { return DoGetWidth(); }
    std::uint32_t GetHeight() final { return DoGetHeight(); }
    bool RequestRender() final { return DoRequestRender(); }
    bool GetDrawsDefaultScene() final { return drawsDefaultScene_ != 0; }
    void SetDrawsDefaultScene(bool draws) final { drawsDefaultScene_ = draws ? 1 : 0; }
    int GetRotation() final { return DoGetRotation(); }
    bool SetRotation(int rotation) final { return DoSetRotation(rotation); }

    virtual std::shared_ptr<IRenderTarget> GetLowLevelTarget() = 0;
    virtual const Matrix4x4* GetViewMatrix();
    virtual void ReleaseDeviceData() {}
    virtual void RestoreDeviceData() {}

    void SetSelf(const std::shared_ptr<CGfxRenderTarget>& self) { self_ = self; }
    static const std::set<CGfxRenderTarget*>& GetRegistry();

protected:
    virtual bool DoAddScene(std::shared_ptr<IGfxScene>) { return false; }
    virtual bool DoRemoveScene(std::shared_ptr<IGfxScene>) { return false; }
    virtual std::uint32_t DoGetWidth() { return 0; }
    virtual std::uint32_t DoGetHeight() { return 0; }
    virtual bool DoRequestRender();
    virtual bool DoSetRotation(int) { return false; }
    virtual int DoGetRotation() { return 0; }

private:
    std::weak_ptr<CGfxRenderTarget> self_;
    int drawsDefaultScene_ = 0;
};

class CGfxRenderWindow final : public CGfxRenderTarget, public IGfxRenderWindow {
public:
    CGfxRenderWindow();

    std::shared_ptr<IRenderTarget> GetLowLevelTarget() override { return target_; }
    void ReleaseDeviceData() override { target_.reset(); }
    void RestoreDeviceData() override;
    void* GetWindowHandle() override { return window_; }
    // 0 is the device's own window.
    bool SetWindowHandle(void* handle) override;
    bool Resize(int width, int height) override;

protected:
    std::uint32_t DoGetWidth() override;
    std::uint32_t DoGetHeight() override;
    bool DoSetRotation(int rotation) override {
        rotation_ = rotation;
        return true;
    }
    int DoGetRotation() override { return rotation_; }

private:
    std::shared_ptr<IRenderTarget> target_;
    void* window_ = nullptr;
    int rotation_ = 0;
};

class CGfxRenderTexture final : public CGfxRenderTarget, public IGfxRenderTexture {
public:
    CGfxRenderTexture(std::string name, int width, int height, bool keepBackup);
    ~CGfxRenderTexture() override;

    std::shared_ptr<IRenderTarget> GetLowLevelTarget() override { return texture_; }
    const Matrix4x4* GetViewMatrix() override { return &view_; }
    const std::string* GetName() override { return &name_; }
    bool SetViewMatrix(const Matrix4x4& matrix) override {
        view_ = matrix;
        return true;
    }
    bool Create() override;
    bool Release() override;
    bool IsCreated() override { return created_; }

protected:
    std::uint32_t DoGetWidth() override { return static_cast<std::uint32_t>(width_); }
    std::uint32_t DoGetHeight() override { return static_cast<std::uint32_t>(height_); }

private:
    bool created_ = false;
    bool keepBackup_;
    int width_;
    int height_;
    std::string name_;
    std::shared_ptr<IRenderTarget> texture_;
    Matrix4x4 view_;
};

} // namespace Velto
