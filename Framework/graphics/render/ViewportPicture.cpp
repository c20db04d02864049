#include "Framework/graphics/render/ViewportPicture.h"

#include "Framework/graphics/batch/QuadBatch.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/graphics/texture/Texture.h"

#include <GL/glew.h>

namespace zor {

namespace {

iVector2 viewportSize() {
    const Screen::Viewport& view = Screen::currentViewport();
    return {view.width, view.height};
}

} // namespace

ViewportPicture::ViewportPicture() = default;
ViewportPicture::~ViewportPicture() = default;

void ViewportPicture::take() {
    const Screen::Viewport& view = Screen::currentViewport();
    const iVector2 size = viewportSize();
    if (size.x <= 0 || size.y <= 0) return drop();
    if (!m_texture || size != m_size) {
        // Nearest sampling: drawn back at one texel a pixel, the copy is exact.
        m_texture = Texture::createDynamic(PixelFormatRGBA8, size, TextureSampling{0, 0, 0, 0});
        m_size = size;
    }
    glBindTexture(GL_TEXTURE_2D, m_texture->glTexture());
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, view.x, view.windowHeight - view.y - view.height, size.x, size.y);
    m_texture->contentChanged();
}

bool ViewportPicture::fitsViewport() const { return m_texture && m_size == viewportSize(); }

void ViewportPicture::drop() {
    m_texture.reset();
    m_size = iVector2();
}

void ViewportPicture::draw(QuadBatch& batch) const {
    if (!m_texture) return;
    const BlendMode blendMode = batch.blendMode;
    batch.flush(0);
    batch.begin();
    batch.setScreenProjection();
    batch.blendMode = Blend::Off;
    // The copy's first row is the viewport's bottom one: drawn from the top down, the rows
    // are read upwards.
    const fpRect source(0.0f, float(m_size.y), float(m_size.x), -float(m_size.y));
    batch.addTexturedRect(*m_texture, Screen::currentViewport().visibleArea, source, PackedColor(0xFFFFFFFFu), 0.0f);
    batch.flush(0);
    batch.begin();
    batch.blendMode = blendMode;
}

} // namespace zor
