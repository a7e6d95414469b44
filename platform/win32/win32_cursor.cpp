/*
 * Keeps cursors, bitmaps and device contexts as objects whose addresses are the handles, and looks
 * an address up in one process-wide registry before using it. A picture starts in the surface of
 * CreateDIBSection, is written through its bits or by SetPixel, and is copied by
 * CreateIconIndirect into a cursor that no longer needs the bitmaps. ApplyClassCursor records a
 * cursor and shows it, making SDL's cursor at that point. The registry's lock is not recursive, so
 * the helpers that take it must be called outside a locked block.
 */
#include "platform/win32/win32_cursor.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>

#include "platform/win32/cursor_handles.h"

namespace Velto {

// A cursor handle. SDL's cursor is made when the cursor is first shown, so a cursor built
// before the video starts (or without a display) still has its picture.
struct SCursorHandle {
    ECursorKind kind = ECursorKind::None;
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    // 0xAARRGGBB, top row first.
    std::vector<std::uint32_t> pixels;
    // Null until EnsureSdlCursor makes it; owned by the handle and freed by DestroyCursor.
    SDL_Cursor* sdl = nullptr;
    bool shared = false;
};

namespace {

struct SBitmap {
    int width = 0;
    int height = 0;
    // True when the header's height was positive: row 0 in memory is then the bottom row of the
    // picture.
    bool bottomUp = false;
    // The DIB section's memory, or none for a mask.
    SDL_Surface* surface = nullptr;
};

// The selected bitmap is borrowed, not owned: deleting a context leaves it alive. The background
// mode is only remembered for SetBkMode to return; SetPixel does not look at it.
struct SContext {
    HGDIOBJ selected = nullptr;
    int backgroundMode = OPAQUE;
};

// Holding the addresses in sets lets a handle be tested without reading through it, so a stale or
// foreign pointer is refused. The shared cursors and the screen's context are static and not
// listed here. The lock also guards the last class cursor record.
struct SRegistry {
    std::mutex lock;
    std::set<SCursorHandle*> cursors;
    std::set<SBitmap*> bitmaps;
    std::set<SContext*> contexts;
    SClassCursorRecord last;
};

SRegistry& Registry() {
    // Built on the first call, so it is ready however early a caller needs it.
    static SRegistry registry;
    return registry;
}

// The screen's context, handed out by GetDC for every window.
SContext& ScreenContext() {
    static SContext screen;
    return screen;
}

// Both cursors stay out of the registry, which is why DestroyCursor refuses them. Any kind but
// Arrow gives the hand, so callers pass only these two kinds.
SCursorHandle* SharedCursor(ECursorKind kind) {
    static SCursorHandle arrow{ECursorKind::Arrow, 0, 0, 0, 0, {}, nullptr, true};
    static SCursorHandle hand{ECursorKind::Hand, 0, 0, 0, 0, {}, nullptr, true};
    return kind == ECursorKind::Arrow ? &arrow : &hand;
}

bool IsCursor(HCURSOR cursor) {
    auto* handle = static_cast<SCursorHandle*>(cursor);
    if (handle == SharedCursor(ECursorKind::Arrow) || handle == SharedCursor(ECursorKind::Hand))
        return true;
    std::lock_guard<std::mutex> guard(Registry().lock);
    return Registry().cursors.count(handle) != 0;
}

// Null for anything not in the registry, null included. The lock is gone on return; the pointer
// stays good until DeleteObject.
SBitmap* AsBitmap(HGDIOBJ object) {
    auto* bitmap = static_cast<SBitmap*>(object);
    std::lock_guard<std::mutex> guard(Registry().lock);
    return Registry().bitmaps.count(bitmap) ? bitmap : nullptr;
}

SContext* AsContext(HDC context) {
    auto* found = static_cast<SContext*>(context);
    // The screen's context is in no set, so it has to be recognised by address first.
    if (found == &ScreenContext())
        return found;
    std::lock_guard<std::mutex> guard(Registry().lock);
    return Registry().contexts.count(found) ? found : nullptr;
}

// SDL's cursor for the handle, made on first use; null without video or when SDL cannot.
SDL_Cursor* EnsureSdlCursor(SCursorHandle& handle) {
    // Without video nothing is stored, so a later call tries again once SDL has started it.
    if (handle.sdl || !SDL_WasInit(SDL_INIT_VIDEO))
        return handle.sdl;
    if (handle.kind == ECursorKind::Arrow) {
        handle.sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    } else if (handle.kind == ECursorKind::Hand) {
        handle.sdl = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
    } else if (handle.kind == ECursorKind::Colour && handle.width > 0 && handle.height > 0) {
        // The surface borrows the handle's pixels, with rows of width * 4 bytes (128 for 32
        // pixels), so freeing it below leaves the vector alone.
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(handle.pixels.data(), handle.width, handle.height,
                                                                  32, handle.width * 4, SDL_PIXELFORMAT_ARGB8888);
        if (surface) {
            handle.sdl = SDL_CreateColorCursor(surface, handle.hotX, handle.hotY);
            SDL_FreeSurface(surface);
        }
    }
    return handle.sdl;
}

} // namespace

void ApplyClassCursor(HCURSOR cursor) {
    auto* handle = static_cast<SCursorHandle*>(cursor);
    // Null and unknown handles change neither the record nor the shown cursor.
    if (!handle || !IsCursor(cursor))
        return;
    {
        // The record is written even when SDL can show nothing, and setting the same cursor again
        // still counts as a change. The block ends before the SDL calls, so they run without the
        // lock.
        std::lock_guard<std::mutex> guard(Registry().lock);
        SClassCursorRecord& last = Registry().last;
        last.handle = cursor;
        last.kind = handle->kind;
        last.width = handle->width;
        last.height = handle->height;
        last.hotX = handle->hotX;
        last.hotY = handle->hotY;
        last.pixels = handle->pixels;
        ++last.changes;
    }
    if (SDL_Cursor* sdl = EnsureSdlCursor(*handle))
        SDL_SetCursor(sdl);
}

SClassCursorRecord GetLastClassCursor() {
    // The copy is made while the lock is held, so the caller gets one whole record.
    std::lock_guard<std::mutex> guard(Registry().lock);
    return Registry().last;
}

bool IsShownBySdl(HCURSOR cursor) {
    if (!IsCursor(cursor) || !SDL_WasInit(SDL_INIT_VIDEO))
        return false;
    auto* handle = static_cast<SCursorHandle*>(cursor);
    // The null test comes first, so a handle with no SDL cursor cannot match when SDL has no
    // current cursor either.
    return handle->sdl && SDL_GetCursor() == handle->sdl;
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance)
        return nullptr;
    // The name is a number in the shape of a pointer: it is compared as an address and must not be
    // read as text.
    if (name == IDC_ARROW)
        return SharedCursor(ECursorKind::Arrow);
    if (name == IDC_HAND)
        return SharedCursor(ECursorKind::Hand);
    return nullptr;
}

BOOL DestroyCursor(HCURSOR cursor) {
    auto* handle = static_cast<SCursorHandle*>(cursor);
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        // Erasing is both the test and the removal, so a second call for the same handle returns
        // FALSE without touching freed memory.
        if (!Registry().cursors.erase(handle))
            return FALSE;
        // Only the handle is cleared; kind, size and pixels stay readable. A later cursor at the
        // same address is then not taken for this one.
        if (Registry().last.handle == cursor)
            Registry().last.handle = nullptr;
    }
    if (handle->sdl) {
        // SDL keeps a freed current cursor's pointer; the default one takes its place first.
        if (SDL_GetCursor() == handle->sdl)
            SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(handle->sdl);
    }
    delete handle;
    return TRUE;
}

HDC GetDC(HWND) { return &ScreenContext(); }

// Only the screen's context is accepted; those from CreateCompatibleDC end with DeleteDC.
int ReleaseDC(HWND, HDC context) { return context == &ScreenContext() ? 1 : 0; }

HDC CreateCompatibleDC(HDC context) {
    // The given context is only checked; nothing is copied from it.
    if (context && !AsContext(context))
        return nullptr;
    auto* created = new SContext;
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().contexts.insert(created);
    return created;
}

BOOL DeleteDC(HDC context) {
    auto* found = static_cast<SContext*>(context);
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        if (!Registry().contexts.erase(found))
            return FALSE;
    }
    delete found;
    return TRUE;
}

// The modes are 1 and 2, which leaves 0 free to mean failure.
int SetBkMode(HDC context, int mode) {
    SContext* found = AsContext(context);
    if (!found || (mode != TRANSPARENT && mode != OPAQUE))
        return 0;
    const int previous = found->backgroundMode;
    found->backgroundMode = mode;
    return previous;
}

// The null returned by a first selection cannot be selected back, since AsBitmap refuses it; the
// bitmap stays selected until another replaces it or it is deleted.
HGDIOBJ SelectObject(HDC context, HGDIOBJ object) {
    SContext* found = AsContext(context);
    if (!found || !AsBitmap(object))
        return nullptr;
    HGDIOBJ previous = found->selected;
    found->selected = object;
    return previous;
}

COLORREF SetPixel(HDC context, int x, int y, COLORREF colour) {
    SContext* found = AsContext(context);
    SBitmap* bitmap = found ? AsBitmap(found->selected) : nullptr;
    if (!bitmap || !bitmap->surface || x < 0 || y < 0 || x >= bitmap->width || y >= bitmap->height)
        return CLR_INVALID;
    // In a bottom-up bitmap 32 rows high, y = 0 is row 31 in memory and y = 31 is row 0.
    const int row = bitmap->bottomUp ? bitmap->height - 1 - y : y;
    auto* pixels = static_cast<std::uint8_t*>(bitmap->surface->pixels) + row * bitmap->surface->pitch;
    // A COLORREF is 0x00BBGGRR; the section's pixels are 0xAARRGGBB.
    const std::uint32_t value = ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
    // Pure red, 0x000000FF, is stored as 0x00FF0000. Its alpha is 0, so a caller that wants the
    // pixel seen in a cursor must write the alpha through the section's bits afterwards.
    std::memcpy(pixels + x * 4, &value, 4);
    return colour & 0x00FFFFFFu;
}

HBITMAP CreateDIBSection(HDC context, const BITMAPV4HEADER* header, UINT usage, void** outBits, HANDLE section,
                         DWORD) {
    // Cleared before any check, so each failure below leaves the caller with null.
    if (outBits)
        *outBits = nullptr;
    // The masks must be exactly those of ARGB8888, because the caller and SDL share the same
    // memory with no conversion between them.
    if ((context && !AsContext(context)) || !header || usage != DIB_RGB_COLORS || section ||
        header->bV4Size < sizeof(BITMAPV4HEADER) || header->bV4Planes != 1 || header->bV4BitCount != 32 ||
        header->bV4V4Compression != BI_BITFIELDS || header->bV4RedMask != 0x00FF0000u ||
        header->bV4GreenMask != 0x0000FF00u || header->bV4BlueMask != 0x000000FFu)
        return nullptr;
    const LONG width = header->bV4Width;
    // The sign tells only the row order: -32 gives 32 rows stored top-down.
    const LONG height = header->bV4Height < 0 ? -header->bV4Height : header->bV4Height;
    // The limit keeps the largest surface at 4096 * 4096 * 4 bytes, 64 MiB.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface)
        return nullptr;
    SDL_memset(surface->pixels, 0, static_cast<std::size_t>(surface->pitch) * height);
    auto* bitmap = new SBitmap{width, height, header->bV4Height > 0, surface};
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        Registry().bitmaps.insert(bitmap);
    }
    // This is the surface's own memory: what the caller writes is seen by CreateIconIndirect at
    // once, and the pointer dies with DeleteObject.
    if (outBits)
        *outBits = surface->pixels;
    return bitmap;
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void*) {
    if (width <= 0 || height <= 0 || planes != 1 || bitsPerPixel != 1)
        return nullptr;
    // Only the size is kept, for CreateIconIndirect to compare with the colour bitmap. With no
    // surface, SetPixel refuses it.
    auto* bitmap = new SBitmap{width, height, false, nullptr};
    std::lock_guard<std::mutex> guard(Registry().lock);
    Registry().bitmaps.insert(bitmap);
    return bitmap;
}

BOOL DeleteObject(HGDIOBJ object) {
    auto* bitmap = static_cast<SBitmap*>(object);
    {
        std::lock_guard<std::mutex> guard(Registry().lock);
        if (!Registry().bitmaps.erase(bitmap))
            return FALSE;
        // A context keeps no dangling selection.
        for (SContext* context : Registry().contexts)
            if (context->selected == object)
                context->selected = nullptr;
    }
    // The screen's context is not in the set walked above, so it is cleared separately.
    if (ScreenContext().selected == object)
        ScreenContext().selected = nullptr;
    if (bitmap->surface)
        SDL_FreeSurface(bitmap->surface);
    delete bitmap;
    return TRUE;
}

HICON CreateIconIndirect(const ICONINFO* info) {
    SBitmap* colour = info ? AsBitmap(info->hbmColor) : nullptr;
    SBitmap* mask = info ? AsBitmap(info->hbmMask) : nullptr;
    // The hot spot is unsigned, so the upper bound is enough: a picture 32 wide allows 0 to 31.
    if (!colour || !colour->surface || !mask || mask->width != colour->width || mask->height != colour->height ||
        info->fIcon || info->xHotspot >= static_cast<DWORD>(colour->width) ||
        info->yHotspot >= static_cast<DWORD>(colour->height))
        return nullptr;
    auto handle = std::make_unique<SCursorHandle>();
    handle->kind = ECursorKind::Colour;
    handle->width = colour->width;
    handle->height = colour->height;
    handle->hotX = static_cast<int>(info->xHotspot);
    handle->hotY = static_cast<int>(info->yHotspot);
    handle->pixels.resize(static_cast<std::size_t>(colour->width) * colour->height);
    const auto* rows = static_cast<const std::uint8_t*>(colour->surface->pixels);
    for (int y = 0; y < colour->height; ++y) {
        // Rows are stored top first whatever the section's order, as the record and the surface
        // made in EnsureSdlCursor expect. Copying row by row also allows for a pitch wider than
        // the pixels.
        const int row = colour->bottomUp ? colour->height - 1 - y : y;
        std::memcpy(&handle->pixels[static_cast<std::size_t>(y) * colour->width],
                    rows + row * colour->surface->pitch, static_cast<std::size_t>(colour->width) * 4);
    }
    SCursorHandle* made = handle.release();
    std::lock_guard<std::mutex> guard(Registry().lock);
    // Registered last, so a handle in the set is already complete.
    Registry().cursors.insert(made);
    return made;
}

} // namespace Velto
