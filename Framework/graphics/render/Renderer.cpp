#include "Framework/graphics/render/Renderer.h"

#include <GL/glew.h>

namespace zor {

bool isSoftwareRendererName(std::string_view renderer) {
    for (const std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"})
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

bool softwareRenderer() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    return name && isSoftwareRendererName(name);
}

} // namespace zor
