/*
 * Makes an SDL window cover its display on X11 when no window manager runs. It looks for the
 * supporting-WM property on the root window; if none is found, it moves and resizes the X window
 * to the display's bounds itself.
 */
#include "Framework/platform/FullScreenWindow.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace zor {

namespace {

// A window manager that follows the desktop conventions names its check window on the root.
bool windowManagerRuns(Display* display) {
    // Passing True means the atom is only looked up, never created; if it does not exist, no
    // manager has set it.
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    // One window-typed element is enough: any value present means a manager announced itself.
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &remaining, &data);
    if (data) XFree(data);
    return status == Success && count > 0;
}

} // namespace

bool coverDisplayWithoutWindowManager(SDL_Window* window) {
    if (!window) return false;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only the X11 backend gives a Display to act on; every other video subsystem returns false
    // here.
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    Display* display = info.info.x11.display;
    if (windowManagerRuns(display)) return false;
    SDL_Rect bounds{};
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &bounds) != 0 || bounds.w <= 0 || bounds.h <= 0)
        return false;
    XMoveResizeWindow(display, info.info.x11.window, bounds.x, bounds.y, unsigned(bounds.w), unsigned(bounds.h));
    // Flushes so the request reaches the server now, not with some later Xlib call.
    XFlush(display);
    return true;
}

} // namespace zor
