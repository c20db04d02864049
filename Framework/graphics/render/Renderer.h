#pragma once
// What draws: whether the context's renderer fills pixels on the CPU, where every pixel of
// every pass costs the frame time (Mesa's llvmpipe and softpipe, SwiftShader, Windows' GDI).

#include <string_view>

namespace zor {

// Whether a GL_RENDERER string names a renderer that runs on the CPU.
bool isSoftwareRendererName(std::string_view renderer);
// The same for the current context. Render thread only.
bool softwareRenderer();

} // namespace zor
