#pragma once
// The cursor service's platform back ends: WindowsCursorImpl turns cursor pictures (single
// images or animated image descriptions) into cursor handles, animates them and shows them as
// the game window's class cursor; iPhoneSimulatorCursorImpl sets the hand once and ignores
// every later request. Main thread only.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/math_types.h"
#include "platform/win32/win32_window.h"

namespace Velto {

class IKyve;
class IKyveImageParser;
class IStreamReader;
struct SCursorDesc;
struct SImageData;

// One built cursor picture: its frames' handles and durations (seconds).
struct SCursorCacheEntry {
    std::int32_t frameCount = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::vector<HCURSOR> handles;
    std::vector<float> durations;
};

// The input of CreateCursorHandle: 32-bit pixels, row-major, top row first, the top byte
// alpha and the lower 24 bits the colour given to SetPixel (0x00BBGGRR); the hot spot from the
// top-left corner.
struct SCursorFramePicture {
    std::vector<std::uint32_t> pixels;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t hotX = 0;
    std::int32_t hotY = 0;
};

// What a back end reads pictures through and which window it sets the cursor on.
struct SCursorImplServices {
    std::function<bool(const std::string& path)> exists;
    std::function<std::shared_ptr<IStreamReader>(const std::string& path)> open;
    std::function<std::shared_ptr<IKyveImageParser>()> createParser;
    std::function<HWND()> window;
};
// The core's file system, image parser and host window, looked up at each use, so a back end
// that outlives the core asks nothing of it.
SCursorImplServices MakeCoreCursorServices();

class ICursorImpl {
public:
    explicit ICursorImpl(SCursorImplServices services) : services_(std::move(services)) {}
    virtual ~ICursorImpl() = default;
    ICursorImpl(const ICursorImpl&) = delete;
    ICursorImpl& operator=(const ICursorImpl&) = delete;

    // Builds (or takes from the cache) and shows the description's picture.
    virtual bool LoadCursor(const SCursorDesc& description);
    virtual void ApplyClassCursor() = 0;
    virtual void ReservedNotice() {}
    virtual std::int32_t ReservedQuery() { return 0; }
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual bool IsShown() = 0;
    virtual std::int32_t GetMaxCursorWidth() = 0;
    virtual std::int32_t GetMaxCursorHeight() = 0;
    virtual void ResetToArrow() = 0;
    virtual void SetCursorHandle(HCURSOR handle) = 0;
    // Null on failure.
    virtual HCURSOR CreateCursorHandle(const SCursorFramePicture& picture) = 0;

    void SetAnimation(const SCursorCacheEntry& entry);
    void Animate(float seconds);
    // "bmp", "dds", "png" or "jpg" exactly; empty for anything else or a file that fails.
    std::shared_ptr<SImageData> LoadCursorImage(const std::string& path);
    // The frame's rectangle (fractions of the image) clipped to the image, tinted by a colour
    // other than white. False for an empty image, pixels of other than 3 or 4 bytes, or a
    // rectangle wholly outside the image.
    static bool RenderCursorFrame(const SImageData& image, const rect& area, const color& tint,
                                  SCursorFramePicture& outPicture);

    bool IsSystemCursorInUse() const { return systemCursorInUse_; }
    void SetSystemCursorInUse(bool inUse) { systemCursorInUse_ = inUse; }
    // The system cursor's size while it is in use, else the current animation's.
    vec2 GetCursorSize();
    std::int32_t GetCurrentFrame() const { return frame_; }
    float GetAccumulatedTime() const { return accumulated_; }
    const SCursorCacheEntry& GetAnimation() const { return animation_; }
    const std::map<std::string, SCursorCacheEntry>& GetCache() const { return cache_; }

protected:
    // Gives back a handle built for a cursor that could not be completed.
    virtual void ReleaseCursorHandle(HCURSOR) {}
    void ReleaseCache();
    HWND Window() const { return services_.window ? services_.window() : nullptr; }

private:
    void ReleaseHandles(const std::vector<HCURSOR>& handles);

    SCursorImplServices services_;
    std::map<std::string, SCursorCacheEntry> cache_;
    bool systemCursorInUse_ = true;
    SCursorCacheEntry animation_;
    std::int32_t frame_ = 0;
    float accumulated_ = 0.0f;
};

class WindowsCursorImpl final : public ICursorImpl {
public:
    explicit WindowsCursorImpl(SCursorImplServices services);
    // Puts the arrow back on the window, then gives back every handle it built.
    ~WindowsCursorImpl() override;

    void ApplyClassCursor() override;
    void Show() override;
    void Hide() override;
    bool IsShown() override { return !hidden_; }
    std::int32_t GetMaxCursorWidth() override;
    std::int32_t GetMaxCursorHeight() override;
    void ResetToArrow() override;
    void SetCursorHandle(HCURSOR handle) override;
    HCURSOR CreateCursorHandle(const SCursorFramePicture& picture) override;

    HCURSOR GetCurrentHandle() const { return current_; }
    HCURSOR GetHiddenHandle() const { return hiddenHandle_; }

protected:
    void ReleaseCursorHandle(HCURSOR handle) override;

private:
    void SetClassCursor(HCURSOR handle);

    HCURSOR current_ = nullptr;
    HCURSOR hiddenHandle_ = nullptr;
    bool hidden_ = false;
};

class iPhoneSimulatorCursorImpl final : public ICursorImpl {
public:
    // What CreateCursorHandle answers; it counts as success and is never shown.
    static inline HCURSOR const kDummyHandle = reinterpret_cast<HCURSOR>(std::uintptr_t{0xDEADBEEF});

    explicit iPhoneSimulatorCursorImpl(SCursorImplServices services);

    void ApplyClassCursor() override {}
    void Show() override {}
    void Hide() override {}
    bool IsShown() override { return true; }
    std::int32_t GetMaxCursorWidth() override { return 999; }
    std::int32_t GetMaxCursorHeight() override { return 999; }
    void ResetToArrow() override {}
    void SetCursorHandle(HCURSOR) override {}
    HCURSOR CreateCursorHandle(const SCursorFramePicture&) override { return kDummyHandle; }
};

} // namespace Velto
