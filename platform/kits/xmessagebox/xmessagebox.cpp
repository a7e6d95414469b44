/*
 * Shows a modal message box and turns the chosen button's index into a return code. The captions
 * come from the parameters, or a single "OK" stands in. The box is offered to the button-box
 * capture first, and only when that declines is an SDL box built or, failing that, the text
 * printed to stderr.
 */
#include "platform/kits/xmessagebox/xmessagebox.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/sdl_window.h"
#include "platform/win32/window_hooks.h"

namespace Velto {
namespace {

// Empty lines count as captions: "Yes\nNo" gives two buttons, and "Yes\n" gives "Yes" and one with
// no text.
std::vector<std::string> ButtonCaptions(const XMSGBOXPARAMS* params) {
    std::vector<std::string> buttons;
    if (!params)
        return buttons;
    const char* text = params->szCustomButtons;
    // The length is bounded by the array, so a text that fills it without a terminating zero is
    // not read past its end.
    const std::size_t length = strnlen(text, sizeof(params->szCustomButtons));
    if (length == 0)
        return buttons;
    std::size_t start = 0;
    // Runs one step past the last character, because no newline closes the final caption.
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\n') {
            buttons.emplace_back(text + start, i - start);
            start = i + 1;
        }
    }
    return buttons;
}

Uint32 IconFlags(UINT style) {
    switch (style & 0xF0) {
    case MB_ICONERROR: return SDL_MESSAGEBOX_ERROR;
    case MB_ICONWARNING: return SDL_MESSAGEBOX_WARNING;
    default: return SDL_MESSAGEBOX_INFORMATION;
    }
}

} // namespace

int XMessageBox(HWND owner, const char* text, const char* caption, UINT style, const XMSGBOXPARAMS* params) {
    const std::string message = text ? text : "";
    const std::string title = caption ? caption : "";
    std::vector<std::string> buttons = ButtonCaptions(params);
    const bool custom = !buttons.empty();
    if (!custom)
        buttons.push_back("OK");
    const int last = static_cast<int>(buttons.size()) - 1;
    // Clamped to the last button: style 0x300 asks for index 3, which becomes 1 when there are two
    // buttons.
    const int defaultButton = std::min(static_cast<int>((style >> kXMessageBoxDefaultButtonShift) & 0xF), last);

    int pressed = -1;
    if (!AnswerFromButtonBoxCapture(message, title, buttons, defaultButton, pressed)) {
        std::vector<SDL_MessageBoxButtonData> data(buttons.size());
        for (int i = 0; i <= last; ++i) {
            data[i].buttonid = i;
            // SDL gets pointers into buttons, so that vector must stay unchanged until the box has
            // closed.
            data[i].text = buttons[i].c_str();
            data[i].flags = i == defaultButton ? SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT : 0;
        }
        SDL_MessageBoxData box{};
        box.flags = IconFlags(style) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        box.window = GetSdlWindow(owner);
        box.title = title.c_str();
        box.message = message.c_str();
        box.numbuttons = static_cast<int>(data.size());
        box.buttons = data.data();
        if (IsHeadlessVideo() || SDL_ShowMessageBox(&box, &pressed) != 0) {
            std::fprintf(stderr, "%s: %s\n", title.c_str(), message.c_str());
            std::fflush(stderr);
            pressed = defaultButton;
        }
    }
    // SDL reports -1 for a box closed without a button; an out-of-range answer from the capture
    // ends here too.
    if (pressed < 0 || pressed > last)
        return IDCANCEL;
    return custom ? IDCUSTOM1 + pressed : IDOK;
}

} // namespace Velto
