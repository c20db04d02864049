/*
 * Checks the two tests applied to GL renderer strings: which strings name a software renderer, and
 * which renderers read vertex data at the draw call. Matching is case-sensitive, and an empty
 * string matches neither.
 */
#include "Framework/graphics/render/Renderer.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

TEST(SoftwareRenderer, IsKnownByTheNamesOfTheCPURenderers) {
    const struct {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
        {"Apple Software Rasterizer", true},
        {"GDI Generic", true},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
        {"LLVMPIPE", false},  // the drivers spell their names one way only
    };
    for (const auto& c : cases) EXPECT_EQ(isSoftwareRendererName(c.renderer), c.software) << c.renderer;
}

// SwiftShader and GDI Generic count as software in the test above, yet they do not read vertices
// at the draw.
TEST(SoftwareRenderer, OnlyMesasRasterizersReadVerticesAtTheDraw) {
    const struct {
        const char* renderer;
        bool atDraw;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", false},
        {"GDI Generic", false},
        {"Mesa DRI Intel(R) HD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(readsVerticesAtDrawName(c.renderer), c.atDraw) << c.renderer;
}

} // namespace
} // namespace zor
