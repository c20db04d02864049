#pragma once
// Full screen on an X server without a window manager.

struct SDL_Window;

namespace zor {

// SDL asks the window manager for full screen. Where none runs (a virtual X server, a bare
// session), nobody carries the request out: the window keeps its size and place while SDL
// reports the display's size. There the window is moved over its whole display directly;
// with a window manager, or on another video driver, nothing is done. True when the window
// was placed.
bool coverDisplayWithoutWindowManager(SDL_Window* window);

} // namespace zor
