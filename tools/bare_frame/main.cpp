// The yardstick of the frame-cost measurement: the least an SDL2 and OpenGL program does
// to show frames in a window like the game's. Same window size and the OpenGL attributes the
// frame-cost goals were set against: a depth and stencil buffer, which the game's window no
// longer has, so its figures stay comparable with those goals (without them this program
// costs about half). Each frame cleared (colour, depth and stencil) and swapped, at most
// 60 frames a second; nothing drawn. What the game costs beyond this is its own drawing.
// Usage: bare_frame [width height]   (1280 720 by default; ends on its window's close,
// SIGINT or SIGTERM). ZOR_FRAME_COUNT_FILE names a file that counts the frames shown.

#include "Framework/platform/DeadlineSleep.h"
#include "Framework/platform/FrameCountFile.h"

#include <GL/gl.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double FrameSeconds = 1.0 / 60.0;

int sizeArgument(int argc, char** argv, int index, int fallback) {
    if (index >= argc) return fallback;
    const int value = std::atoi(argv[index]);
    return value > 0 ? value : fallback;
}

bool quitRequested() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        if (event.type == SDL_QUIT) return true;
    return false;
}

} // namespace

int main(int argc, char** argv) {
    const int width = sizeArgument(argc, argv, 1, 1280);
    const int height = sizeArgument(argc, argv, 2, 720);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) {
        std::fprintf(stderr, "bare_frame: SDL could not start: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BUFFER_SIZE, 32);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_Window* window = SDL_CreateWindow("bare_frame", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) {
        std::fprintf(stderr, "bare_frame: no window with an OpenGL context: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    // Paced by the clock, as the game is where vertical sync paces nothing.
    SDL_GL_SetSwapInterval(0);
    zor::FrameCountFile frames;
    double deadline = zor::monotonicSeconds();
    while (!quitRequested()) {
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        frames.countFrame(true);
        // A late frame moves the next deadline on rather than bunching frames to catch up.
        deadline = std::max(deadline + FrameSeconds, zor::monotonicSeconds());
        zor::sleepUntil(deadline);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
