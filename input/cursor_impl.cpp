/*
 * Builds mouse cursors from image files, caches and animates them, and puts them on the game
 * window through Win32. LoadCursor decodes the pictures, cuts frames out with RenderCursorFrame,
 * has the back end turn each into a handle and passes the cached result to SetAnimation, which
 * shows the first frame; Animate then changes frames as time passes. The base class keeps the
 * cache and the running animation, while the back end decides what reaches the window. The Windows
 * back end remembers its current handle apart from the hidden flag, so the cursor can change while
 * hidden.
 */
#include "input/cursor_impl.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Source/LowLevel/gfx_file_system.h"
#include "core/host.h"
#include "core/kyve_interface.h"
#include "input/cursor.h"
#include "io/image_data.h"
#include "io/image_readers.h"
#include "io/kyve_image_parser.h"
#include "platform/win32/win32_cursor.h"

namespace Velto {

namespace {

// trunc(value), held inside a range the pixel arithmetic cannot overflow; NaN gives 0.
std::int32_t TruncClamped(double value) {
    // Casting a double outside the int32 range is undefined, hence the clamp. Two clamped values
    // can still add up to 2^31, one more than int32 holds, so RenderCursorFrame adds them as
    // int64.
    constexpr double kLimit = 1 << 30;
    // NaN is the one value unequal to itself; std::clamp would let it through to the cast.
    if (!(value == value))
        return 0;
    return static_cast<std::int32_t>(std::clamp(value, -kLimit, kLimit));
}

// Seconds. A current frame shorter than this stops Animate, which is how a picture holds on a
// frame for good.
constexpr float kShortestFrame = 0.0001f;

} // namespace

SCursorImplServices MakeCoreCursorServices() {
    SCursorImplServices services;
    // The graphics file access is the core's file system while it lives.
    services.exists = [](const std::string& path) {
        const std::shared_ptr<IGfxFileAccess> files = GetGfxFileAccess();
        return files && files->FileExists(path);
    };
    services.open = [](const std::string& path) -> std::shared_ptr<IStreamReader> {
        const std::shared_ptr<IGfxFileAccess> files = GetGfxFileAccess();
        return files ? files->OpenRead(path, 0) : nullptr;
    };
    // Without a parser LoadCursor falls back to treating the name as a plain picture.
    services.createParser = []() -> std::shared_ptr<IKyveImageParser> {
        IKyve* core = GetEngineCore();
        return core ? core->CreateImageParser() : nullptr;
    };
    // Null without a core or host; the back ends then leave the class cursor alone.
    services.window = []() -> HWND {
        IKyve* core = GetEngineCore();
        IHost* host = core ? core->GetHost() : nullptr;
        return host ? host->GetWindowHandle() : nullptr;
    };
    return services;
}

// All or nothing: every source must load and every frame must become a handle before the entry is
// cached and shown. On failure the handles built so far are given back, nothing is cached, the
// cursor shown before stays, and a later request tries again. The cache key is the picture name
// alone, so a repeated name also keeps the tint of its first build.
bool ICursorImpl::LoadCursor(const SCursorDesc& description) {
    const std::string& name = description.presetImage.empty() ? description.name : description.presetImage;
    if (name.empty())
        return false;
    const std::int32_t hotX = TruncClamped(static_cast<double>(description.hotSpot.x) + 0.5);
    const std::int32_t hotY = TruncClamped(static_cast<double>(description.hotSpot.y) + 0.5);

    // The cached cursor keeps the hot spot it was built with.
    if (auto cached = cache_.find(name); cached != cache_.end()) {
        if (cached->second.frameCount < 1)
            return false;
        SetAnimation(cached->second);
        return true;
    }

    // A plain picture is handled as one source with one default frame, so the loops below serve
    // both kinds.
    std::vector<std::string> sources{name};
    std::vector<SImageFrame> frames{SImageFrame{}};
    // If the description cannot be parsed, the name itself stays the only source; its extension is
    // not one LoadCursorImage decodes, so the load fails there.
    if (name.find(".kyveimage") != std::string::npos) {
        if (std::shared_ptr<IKyveImageParser> parser = services_.createParser ? services_.createParser() : nullptr;
            parser && parser->ParseAnimatedImage(name)) {
            sources = parser->GetSources();
            frames = parser->GetFrames();
        }
    }

    // Frames refer to images by index, so the order of the sources must be kept.
    std::vector<std::shared_ptr<SImageData>> images;
    for (const std::string& source : sources) {
        std::shared_ptr<SImageData> image = LoadCursorImage(source);
        if (!image)
            return false;
        images.push_back(std::move(image));
    }

    SCursorCacheEntry entry;
    for (const SImageFrame& frame : frames) {
        SCursorFramePicture picture;
        const bool rendered = frame.source >= 0 && static_cast<std::size_t>(frame.source) < images.size() &&
                              RenderCursorFrame(*images[static_cast<std::size_t>(frame.source)],
                                                rect{frame.left, frame.top, frame.right, frame.bottom},
                                                description.colour, picture);
        // A frame over the back end's size limit rejects the whole cursor; nothing is scaled down.
        if (!rendered || picture.width > GetMaxCursorWidth() || picture.height > GetMaxCursorHeight()) {
            ReleaseHandles(entry.handles);
            return false;
        }
        // The description counts the hot spot from the centre, the handle from the top-left
        // corner. For a picture 32 wide, a hot spot x of -1 is rounded by trunc(-0.5) to 0 and
        // gives 16 + 0 - 1 = 15.
        picture.hotX = picture.width / 2 + hotX - 1;
        picture.hotY = picture.height / 2 + hotY - 1;
        HCURSOR handle = CreateCursorHandle(picture);
        if (!handle) {
            ReleaseHandles(entry.handles);
            return false;
        }
        entry.handles.push_back(handle);
        entry.durations.push_back(frame.duration);
        // Overwritten by each frame, so GetCursorSize reports the last frame's size for the whole
        // animation.
        entry.width = picture.width;
        entry.height = picture.height;
    }
    if (entry.handles.empty())
        return false;
    entry.frameCount = static_cast<std::int32_t>(entry.handles.size());
    SetAnimation(cache_.emplace(name, std::move(entry)).first->second);
    return true;
}

void ICursorImpl::ReleaseHandles(const std::vector<HCURSOR>& handles) {
    for (HCURSOR handle : handles)
        ReleaseCursorHandle(handle);
}

// Has to be called from the derived destructor: by the time the base destructor runs,
// ReleaseCursorHandle resolves to the empty base version and the handles would stay. The animation
// is cleared too, since it holds copies of the same handles.
void ICursorImpl::ReleaseCache() {
    for (const auto& [name, entry] : cache_)
        ReleaseHandles(entry.handles);
    cache_.clear();
    animation_ = SCursorCacheEntry{};
}

// Starts the animation from its first frame and marks the system cursor as not in use, which lets
// Animate run. The entry is copied, but its handles still belong to the cache.
void ICursorImpl::SetAnimation(const SCursorCacheEntry& entry) {
    systemCursorInUse_ = false;
    animation_ = entry;
    frame_ = 0;
    accumulated_ = 0.0f;
    SetCursorHandle(animation_.handles.empty() ? nullptr : animation_.handles.front());
}

// Adds the step to the time already spent on the current frame and walks on while that time covers
// a frame. With two frames of 0.25 s, a step of 1.75 s from the start of frame 0 exceeds two
// cycles of 0.5 s and is reduced to 0.25 s, which uses up frame 0 and stops on frame 1 with
// nothing left over.
void ICursorImpl::Animate(float seconds) {
    const std::size_t count = animation_.durations.size();
    if (systemCursorInUse_ || animation_.frameCount < 2 || count < 2 ||
        animation_.durations[static_cast<std::size_t>(frame_)] < kShortestFrame)
        return;
    const std::int32_t start = frame_;
    accumulated_ += seconds;
    // A frame of no (or negative) duration is passed over without time; each cycle takes at
    // least the current frame's 0.0001 s, and a step of many cycles skips the whole ones first.
    float cycle = 0.0f;
    for (float duration : animation_.durations)
        cycle += std::max(duration, 0.0f);
    if (accumulated_ > 2.0f * cycle)
        accumulated_ = std::fmod(accumulated_, cycle);
    // Only the frame a step starts on holds the animation; a short one inside the step is walked past.
    while (animation_.durations[static_cast<std::size_t>(frame_)] <= accumulated_) {
        accumulated_ -= std::max(animation_.durations[static_cast<std::size_t>(frame_)], 0.0f);
        frame_ = (frame_ + 1) % static_cast<std::int32_t>(count);
    }
    // The handle is set only when the frame changed, which spares the window a call on most short
    // steps.
    if (frame_ != start)
        SetCursorHandle(animation_.handles[static_cast<std::size_t>(frame_)]);
}

// Picks the decoder by the text after the last dot, case-sensitively, so "PNG" gives no image.
std::shared_ptr<SImageData> ICursorImpl::LoadCursorImage(const std::string& path) {
    const std::size_t dot = path.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    if (!services_.exists || !services_.open || !services_.exists(path))
        return nullptr;
    std::shared_ptr<IStreamReader> stream = services_.open(path);
    if (!stream)
        return nullptr;
    std::shared_ptr<SImageData> image;
    if (extension == "bmp")
        image = LoadBmpImage(stream);
    else if (extension == "dds")
        image = LoadDdsImage(stream);
    else if (extension == "png")
        image = LoadPngImage(stream);
    else if (extension == "jpg")
        image = LoadJpegImage(stream);
    // An image without pixels counts as a failure, so callers need only test the pointer.
    if (image && !image->data)
        return nullptr;
    return image;
}

bool ICursorImpl::RenderCursorFrame(const SImageData& image, const rect& area, const color& tint,
                                    SCursorFramePicture& outPicture) {
    outPicture = SCursorFramePicture{};
    // An empty picture has no pixel size to divide by.
    if (image.width <= 0 || image.height <= 0 || image.dataSize == 0 || !image.data)
        return false;
    // Rounded down: 50 bytes for 4 x 4 pixels count as 3 per pixel. This also keeps the reads
    // below in bounds, as pixelCount * bytesPerPixel never exceeds dataSize.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height);
    const std::uint64_t bytesPerPixel = image.dataSize / pixelCount;
    if (bytesPerPixel != 3 && bytesPerPixel != 4)
        return false;

    const double imageWidth = image.width;
    const double imageHeight = image.height;
    // Size and origin are rounded separately. On an image 64 wide, left 0.25 and right 0.75 give a
    // width of 32 starting at 16, so columns 16 to 47 are copied.
    const std::int32_t width = TruncClamped((static_cast<double>(area.right) - area.left) * imageWidth + 0.5);
    const std::int32_t height = TruncClamped((static_cast<double>(area.bottom) - area.top) * imageHeight + 0.5);
    const std::int32_t x0 = TruncClamped(static_cast<double>(area.left) * imageWidth + 0.5);
    const std::int32_t y0 = TruncClamped(static_cast<double>(area.top) * imageHeight + 0.5);
    // Frames that reach outside the picture keep the part inside it.
    const std::int64_t left = std::max<std::int64_t>(x0, 0);
    const std::int64_t top = std::max<std::int64_t>(y0, 0);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{x0} + width, image.width);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{y0} + height, image.height);
    if (right <= left || bottom <= top)
        return false;

    outPicture.width = static_cast<std::int32_t>(right - left);
    outPicture.height = static_cast<std::int32_t>(bottom - top);
    outPicture.pixels.assign(static_cast<std::size_t>(outPicture.width) * outPicture.height, 0u);
    const std::uint8_t* data = image.data.get();
    for (std::int32_t y = 0; y < outPicture.height; ++y) {
        for (std::int32_t x = 0; x < outPicture.width; ++x) {
            const std::uint64_t index = (static_cast<std::uint64_t>(top + y) * image.width + (left + x)) * bytesPerPixel;
            const std::uint8_t* b = data + index;
            // The first of four bytes goes to the top as alpha, the others fill the value from the
            // low byte up: FF 10 20 30 becomes 0xFF302010. Three bytes 10 20 30 give the same
            // value, with full alpha supplied.
            std::uint32_t value;
            if (bytesPerPixel == 4)
                value = (std::uint32_t{b[0]} << 24) | (std::uint32_t{b[3]} << 16) | (std::uint32_t{b[2]} << 8) | b[1];
            else
                value = 0xFF000000u | (std::uint32_t{b[2]} << 16) | (std::uint32_t{b[1]} << 8) | b[0];
            outPicture.pixels[static_cast<std::size_t>(y) * outPicture.width + x] = value;
        }
    }

    // White is skipped so that untinted pixels keep their exact bytes; in the loop a component of
    // 1 becomes 255, and 255 * 255 >> 8 is 254. A component of 0.5 becomes 127 and takes a channel
    // of 200 to 99.
    if (tint.r != 1.0f || tint.g != 1.0f || tint.b != 1.0f || tint.a != 1.0f) {
        const auto factor = [](float component) {
            return static_cast<std::uint32_t>(TruncClamped(static_cast<double>(component) * 255.0)) & 0xFFu;
        };
        const std::uint32_t r = factor(tint.r);
        const std::uint32_t g = factor(tint.g);
        const std::uint32_t b = factor(tint.b);
        const std::uint32_t a = factor(tint.a);
        for (std::uint32_t& pixel : outPicture.pixels) {
            const std::uint32_t low = ((pixel & 0xFFu) * b) >> 8;
            const std::uint32_t second = (((pixel >> 8) & 0xFFu) * g) >> 8;
            const std::uint32_t third = (((pixel >> 16) & 0xFFu) * r) >> 8;
            const std::uint32_t top = ((pixel >> 24) * a) >> 8;
            pixel = (top << 24) | (third << 16) | (second << 8) | low;
        }
    }
    return true;
}

vec2 ICursorImpl::GetCursorSize() {
    if (systemCursorInUse_)
        return vec2{static_cast<float>(GetMaxCursorWidth()), static_cast<float>(GetMaxCursorHeight())};
    return vec2{static_cast<float>(animation_.width), static_cast<float>(animation_.height)};
}

// Only builds the hidden cursor; the window keeps its cursor until a later call sets one.
WindowsCursorImpl::WindowsCursorImpl(SCursorImplServices services) : ICursorImpl(std::move(services)) {
    // "Hidden" is an almost fully transparent cursor, so the window keeps a cursor of its own.
    SCursorFramePicture hidden;
    hidden.width = 4;
    hidden.height = 4;
    // 4 x 4 pixels of grey with alpha 1 of 255. CreateCursorHandle refuses a pixel count that does
    // not match the size.
    hidden.pixels.assign(16, 0x01808080u);
    hiddenHandle_ = CreateCursorHandle(hidden);
}

// The order matters: ResetToArrow makes the arrow current, so ReleaseCursorHandle no longer spares
// a built handle, and Show takes the hidden cursor off the window before it is destroyed.
WindowsCursorImpl::~WindowsCursorImpl() {
    SetSystemCursorInUse(true);
    ResetToArrow();
    Show();
    // The window no longer shows any of them once the arrow is back.
    ReleaseCache();
    if (hiddenHandle_)
        DestroyCursor(hiddenHandle_);
}

// The cursor belongs to the window class, so it applies to every window of that class.
void WindowsCursorImpl::SetClassCursor(HCURSOR handle) {
    if (HWND window = Window())
        SetClassLongA(window, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(handle));
}

// While hidden, a new handle is only remembered in current_; Show brings it to the window.
void WindowsCursorImpl::ApplyClassCursor() { SetClassCursor(hidden_ ? hiddenHandle_ : current_); }

void WindowsCursorImpl::Show() {
    hidden_ = false;
    SetClassCursor(current_);
}

void WindowsCursorImpl::Hide() {
    hidden_ = true;
    SetClassCursor(hiddenHandle_);
}

std::int32_t WindowsCursorImpl::GetMaxCursorWidth() { return GetSystemMetrics(SM_CXCURSOR); }

std::int32_t WindowsCursorImpl::GetMaxCursorHeight() { return GetSystemMetrics(SM_CYCURSOR); }

// The arrow is a shared system cursor and must not be destroyed. The in-use flag is left to the
// caller, as in the destructor.
void WindowsCursorImpl::ResetToArrow() {
    current_ = LoadCursorA(nullptr, IDC_ARROW);
    ApplyClassCursor();
}

void WindowsCursorImpl::SetCursorHandle(HCURSOR handle) {
    current_ = handle;
    ApplyClassCursor();
}

// Draws the colours into a 32-bit section, writes the alpha bytes by hand, then lets
// CreateIconIndirect copy the bitmaps, which is why both can be deleted here afterwards.
HCURSOR WindowsCursorImpl::CreateCursorHandle(const SCursorFramePicture& picture) {
    const std::int32_t width = picture.width;
    const std::int32_t height = picture.height;
    if (width <= 0 || height <= 0 || picture.pixels.size() != static_cast<std::size_t>(width) * height)
        return nullptr;
    HDC screen = GetDC(nullptr);
    BITMAPV4HEADER header{};
    header.bV4Size = sizeof(BITMAPV4HEADER);
    header.bV4Width = width;
    // Bottom-up rows.
    header.bV4Height = height;
    header.bV4Planes = 1;
    header.bV4BitCount = 32;
    header.bV4V4Compression = BI_BITFIELDS;
    header.bV4RedMask = 0x00FF0000u;
    header.bV4GreenMask = 0x0000FF00u;
    header.bV4BlueMask = 0x000000FFu;
    header.bV4AlphaMask = 0xFF000000u;
    void* bits = nullptr;
    HBITMAP colour = CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0);
    HCURSOR cursor = nullptr;
    if (colour && bits) {
        HDC memory = CreateCompatibleDC(screen);
        SetBkMode(memory, TRANSPARENT);
        HGDIOBJ previous = SelectObject(memory, colour);
        // SetPixel takes 0x00BBGGRR and converts it to the section's masks, so the alpha byte is
        // masked off: 0x80FF0000 is drawn as pure blue and its 0x80 is written later.
        for (std::int32_t y = 0; y < height; ++y)
            for (std::int32_t x = 0; x < width; ++x)
                SetPixel(memory, x, y, picture.pixels[static_cast<std::size_t>(y) * width + x] & 0x00FFFFFFu);
        // CreateIconIndirect needs bitmaps that are not selected into a device context.
        if (previous)
            SelectObject(memory, previous);
        HBITMAP mask = CreateBitmap(width, height, 1, 1, nullptr);
        // SetPixel leaves no alpha: the picture's goes straight into the section, whose rows run
        // bottom-up while the picture's run top-down.
        auto* rows = static_cast<std::uint8_t*>(bits);
        for (std::int32_t y = 0; y < height; ++y) {
            // With a height of 4, picture row 0 lands in memory row 3. Rows of 4-byte pixels need
            // no padding.
            std::uint8_t* row = rows + static_cast<std::size_t>(height - 1 - y) * width * 4;
            for (std::int32_t x = 0; x < width; ++x)
                row[x * 4 + 3] = static_cast<std::uint8_t>(picture.pixels[static_cast<std::size_t>(y) * width + x] >> 24);
        }
        ICONINFO info{};
        // FALSE makes a cursor, for which the hot spot fields count.
        info.fIcon = FALSE;
        info.xHotspot = static_cast<DWORD>(picture.hotX);
        info.yHotspot = static_cast<DWORD>(picture.hotY);
        info.hbmMask = mask;
        info.hbmColor = colour;
        cursor = CreateIconIndirect(&info);
        if (mask)
            DeleteObject(mask);
        DeleteDC(memory);
    }
    if (colour)
        DeleteObject(colour);
    ReleaseDC(nullptr, screen);
    return cursor;
}

// The current handle may be on the window and is kept.
void WindowsCursorImpl::ReleaseCursorHandle(HCURSOR handle) {
    if (handle != current_)
        DestroyCursor(handle);
}

// Sets the hand directly, since the overrides that could show a cursor are empty here. The window
// must exist by now, as nothing sets the hand later.
iPhoneSimulatorCursorImpl::iPhoneSimulatorCursorImpl(SCursorImplServices services)
    : ICursorImpl(std::move(services)) {
    if (HWND window = Window())
        SetClassLongA(window, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(LoadCursorA(nullptr, IDC_HAND)));
}

} // namespace Velto
