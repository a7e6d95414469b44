#include "platform/win32/win32_window.h"

#include <SDL2/SDL.h>

#include <mutex>
#include <set>

#include "platform/win32/sdl_window.h"

// Windows are SDL windows; a handle is valid while CreateSdlWindow's window lives.
// The screen still measures nothing and frames add nothing until the host's layer.
struct Velto::HWND__ {
    SDL_Window* window = nullptr;
};

namespace Velto {
namespace {

std::mutex& WindowsLock() {
    static std::mutex lock;
    return lock;
}

std::set<HWND>& LiveWindows() {
    static std::set<HWND> windows;
    return windows;
}

HWND focusedWindow = nullptr;

SDL_Window* Lookup(HWND window) {
    std::lock_guard<std::mutex> guard(WindowsLock());
    return LiveWindows().count(window) ? window->window : nullptr;
}

} // namespace

SDL_Window* GetSdlWindow(HWND window) { return Lookup(window); }

HWND CreateSdlWindow(const char* title, int clientWidth, int clientHeight, bool visible) {
    if (clientWidth <= 0 || clientHeight <= 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* sdlWindow = SDL_CreateWindow(title ? title : "", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                             clientWidth, clientHeight, flags);
    if (!sdlWindow) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    HWND window = new HWND__{sdlWindow};
    std::lock_guard<std::mutex> guard(WindowsLock());
    LiveWindows().insert(window);
    return window;
}

BOOL IsWindow(HWND window) { return Lookup(window) ? TRUE : FALSE; }

BOOL DestroyWindow(HWND window) {
    {
        std::lock_guard<std::mutex> guard(WindowsLock());
        if (!LiveWindows().erase(window)) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        if (focusedWindow == window)
            focusedWindow = nullptr;
    }
    SDL_DestroyWindow(window->window);
    delete window;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return TRUE;
}

BOOL GetClientRect(HWND window, RECT* outRect) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !outRect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    *outRect = RECT{0, 0, width, height};
    return TRUE;
}

HWND SetFocus(HWND window) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    SDL_RaiseWindow(sdlWindow);
    std::lock_guard<std::mutex> guard(WindowsLock());
    HWND previous = focusedWindow;
    focusedWindow = window;
    return previous;
}

BOOL SetWindowPos(HWND window, HWND, int x, int y, int width, int height, UINT flags) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (!(flags & SWP_NOMOVE))
        SDL_SetWindowPosition(sdlWindow, x, y);
    if (!(flags & SWP_NOSIZE)) {
        if (width <= 0 || height <= 0) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
        SDL_SetWindowSize(sdlWindow, width, height);
    }
    return TRUE;
}

BOOL PostMessageA(HWND, UINT, WPARAM, LPARAM) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
}

BOOL ShowWindow(HWND window, int showCommand) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow)
        return FALSE;
    bool wasVisible = (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_SHOWN) != 0;
    if (showCommand == SW_MINIMIZE)
        SDL_MinimizeWindow(sdlWindow);
    else
        SDL_ShowWindow(sdlWindow);
    return wasVisible ? TRUE : FALSE;
}

int GetSystemMetrics(int) { return 0; }

BOOL SystemParametersInfoA(UINT, UINT, void*, UINT) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
}

BOOL GetWindowInfo(HWND window, WINDOWINFO* outInfo) {
    SDL_Window* sdlWindow = Lookup(window);
    if (!sdlWindow || !outInfo) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    SDL_GetWindowPosition(sdlWindow, &x, &y);
    SDL_GetWindowSize(sdlWindow, &width, &height);
    WINDOWINFO info{};
    info.cbSize = sizeof(WINDOWINFO);
    info.rcClient = RECT{x, y, x + width, y + height};
    info.rcWindow = info.rcClient;
    *outInfo = info;
    return TRUE;
}

BOOL AdjustWindowRect(RECT* rect, DWORD, BOOL) { return rect ? TRUE : FALSE; }

} // namespace Velto
