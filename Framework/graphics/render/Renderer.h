#pragma once
// What draws: whether the context's renderer fills pixels on the CPU, where every pixel of
// every pass costs the frame time (Mesa's llvmpipe and softpipe, SwiftShader, Windows' GDI).

#include <string_view>

namespace zor {

// Whether a GL_RENDERER string names a renderer that runs on the CPU.
bool isSoftwareRendererName(std::string_view renderer);
// The same for the current context. Render thread only.
bool softwareRenderer();

// Whether a GL_RENDERER string names one of Mesa's CPU rasterizers, whose draw module reads
// a draw's vertices before the draw call returns: a buffer drawn from may be written again
// in the next frame without waiting for anything.
bool readsVerticesAtDrawName(std::string_view renderer);
// The same for the current context. Render thread only.
bool readsVerticesAtDraw();

} // namespace zor
