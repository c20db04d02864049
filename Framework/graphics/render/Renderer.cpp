#include "Framework/graphics/render/Renderer.h"

#include <GL/glew.h>

namespace zor {

bool isSoftwareRendererName(std::string_view renderer) {
    for (const std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

namespace {

std::string_view rendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name ? std::string_view(name) : std::string_view();
}

} // namespace

bool softwareRenderer() { return isSoftwareRendererName(rendererName()); }

bool readsVerticesAtDrawName(std::string_view renderer) {
    // SwiftShader and the others rasterize later from the buffers themselves.
    for (const std::string_view name : {"llvmpipe", "softpipe"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool readsVerticesAtDraw() { return readsVerticesAtDrawName(rendererName()); }

} // namespace zor
