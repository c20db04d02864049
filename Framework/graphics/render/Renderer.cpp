/*
 * Classifies the GL_RENDERER string by substring match against fixed lists of CPU rasterizer
 * names. The name-taking functions depend only on their argument, while the context versions query
 * GL on every call.
 */
#include "Framework/graphics/render/Renderer.h"

#include <GL/glew.h>

#include <initializer_list>

namespace zor {

namespace {

// A case-sensitive search in which any listed name contained anywhere counts; an empty renderer
// matches nothing.
bool namesAnyOf(std::string_view renderer, std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names)
        if (renderer.find(name) != std::string_view::npos) return true;
    return false;
}

std::string_view rendererName() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A null string becomes empty, which matches no list, so it classifies as neither kind.
    return name ? std::string_view(name) : std::string_view();
}

} // namespace

bool isSoftwareRendererName(std::string_view renderer) {
    return namesAnyOf(renderer, {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer", "GDI Generic"});
}

bool softwareRenderer() { return isSoftwareRendererName(rendererName()); }

bool readsVerticesAtDrawName(std::string_view renderer) {
    // SwiftShader and the others rasterize later from the buffers themselves.
    return namesAnyOf(renderer, {"llvmpipe", "softpipe"});
}

bool readsVerticesAtDraw() { return readsVerticesAtDrawName(rendererName()); }

} // namespace zor
