/*
 * The GL half of the quad batch. The constructor checks the capacity and builds one static index
 * buffer that turns each quad's four vertices into two triangles. Between begin and flush,
 * m_vertexBuffer shows where the quads go: when it is set, the batch writes straight into a mapped
 * pool buffer; when it is not, the quads stay in the batch's own array and flush copies them into
 * a pool buffer. drawRuns then either issues one indexed draw per texture run or, while a frame is
 * hashed, mixes the draw into the hash. Unless FlushKeep is set, it releases the buffer and
 * empties the batch.
 */
#include "Framework/graphics/batch/QuadBatch.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/graphics/debug/PerfOverlay.h"
#include "Framework/graphics/render/RenderThread.h"
#include "Framework/graphics/screen/Projection.h"
#include "Framework/graphics/texture/Texture.h"

#include <GL/glew.h>

#include <stdexcept>
#include <vector>

namespace zor {

namespace {

constexpr std::uint32_t kQuadBytes = sizeof(Quad);
// Six 16-bit indices (two triangles) per quad, so a run starting at quad q starts at byte q * 12
// of the index buffer.
constexpr std::uint32_t kQuadIndexBytes = 6 * sizeof(std::uint16_t);

// While a buffer is bound, GL takes offsets into it in the place of pointers.
const void* byteOffset(std::uintptr_t offset) { return reinterpret_cast<const void*>(offset); }

// The static is set on the first call, so GLEW must be initialised by then.
bool canMapBuffers() {
    static const bool can = GLEW_VERSION_3_0 || GLEW_ARB_map_buffer_range;
    return can;
}

// 16384 quads are 65536 vertices, so the highest index fits 16 bits: the last quad's first vertex
// is 4 * 16383 = 65532, and 65532 + 3 = 65535.
int checkedCapacity(int capacity) {
    if (capacity < 1 || capacity > QuadBatch::kMaxCapacity)
        throw std::invalid_argument("a quad batch holds 1 to 16384 quads, not " + std::to_string(capacity));
    return capacity;
}

} // namespace

// The capacity is checked in the base's argument, so a bad value throws before CommonBatch is
// built.
QuadBatch::QuadBatch(int capacity)
    : CommonBatch(checkedCapacity(capacity), 0.0f), m_defaultEffect(std::make_unique<ColorTextureEffect>()) {
    glGenBuffers(1, &m_indexBuffer);
    setScreenProjection();
    buildIndices();
}

QuadBatch::~QuadBatch() {
    // A batch in a static lives past the context.
    if (!renderContextAlive()) return;
    // A mapped buffer is unmapped before it goes back to the pool.
    if (!writesOwnArray()) {
        unmapBuffer();
        VertexBufferPool::release(m_vertexBuffer);
    }
    glDeleteBuffers(1, &m_indexBuffer);
}

// Each quad's vertices a, a+1, a+2, a+3 give triangles (a, a+1, a+2) and (a+3, a+2, a+1); for i =
// 2 that is 8, 9, 10, 11, 10, 9. The upload target does not matter; setupDrawState binds the
// buffer as the element array.
void QuadBatch::buildIndices() {
    std::vector<std::uint16_t> indices(static_cast<std::size_t>(m_capacity) * 6);
    for (int i = 0; i < m_capacity; ++i) {
        const auto first = static_cast<std::uint16_t>(4 * i);
        std::uint16_t* quad = &indices[static_cast<std::size_t>(i) * 6];
        quad[0] = first;
        quad[1] = first + 1;
        quad[2] = first + 2;
        quad[3] = first + 3;
        quad[4] = first + 2;
        quad[5] = first + 1;
    }
    m_indexBufferSize = static_cast<std::uint32_t>(m_capacity) * kQuadIndexBytes;
    glBindBuffer(GL_ARRAY_BUFFER, m_indexBuffer);
    glBufferData(GL_ARRAY_BUFFER, m_indexBufferSize, indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void QuadBatch::begin() {
    setTransform(fpMatrix4::identity());
    m_transformChanged = true;
    blendMode = Blend::PremultipliedOver;
    currentEffect = m_defaultEffect.get();
    clearCurrentTexture();
    // A hashed frame reads the quads back from the batch's own array.
    if (m_count == 0 && writesOwnArray() && !m_vertexBuffer && !FrameHash::active()) mapBuffer();
}

// Maps room for the whole capacity, since the number of quads to come is not known. INVALIDATE
// drops the old contents, and UNSYNCHRONIZED keeps GL from waiting on draws that still read the
// buffer. If mapping fails, the buffer goes back to the pool and m_vertexBuffer stays null.
bool QuadBatch::mapBuffer() {
    if (!canMapBuffers()) return false;
    const std::uint32_t bytes = kQuadBytes * static_cast<std::uint32_t>(m_capacity);
    // The pool's buffers are never smaller than asked for.
    VertexBuffer* buffer = VertexBufferPool::acquire(bytes);
    glBindBuffer(GL_ARRAY_BUFFER, buffer->name);
    void* mapped = glMapBufferRange(GL_ARRAY_BUFFER, 0, bytes,
                                    GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (!mapped) {
        VertexBufferPool::release(buffer);
        return false;
    }
    m_vertexBuffer = buffer;
    writeInto(static_cast<Quad*>(mapped));
    return true;
}

// Needs m_vertexBuffer to be set, as it is after a successful mapBuffer.
void QuadBatch::unmapBuffer() {
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer->name);
    // False when the driver lost the contents (a display mode change): that frame's quads
    // are not drawn right, and the next frame writes them again.
    if (glUnmapBuffer(GL_ARRAY_BUFFER) == GL_FALSE)
        LogHandler::log(LogHandler::Warning, "QuadBatch", "The driver lost a mapped vertex buffer's contents");
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    writeInto(nullptr);
}

void QuadBatch::setScreenProjection() {
    transformBlock.projection = screenOrtho(-1024.0f, 1024.0f);
    transformBlock.modelView = fpMatrix4::identity();
    // The changed flag is what setupDrawState hands to the effect as transformChanged.
    transformBlock.projection.multiply(transformBlock.modelView, transformBlock.combined);
    transformBlock.changed = true;
}

// With m_count 0, the mapped path releases its buffer, so drawRuns draws nothing. The copy path
// updates the pool buffer in place when its recorded size holds the quads; otherwise it
// reallocates the buffer and records the new size.
void QuadBatch::flush(unsigned flags) {
    m_transformChanged = false;
    if (FrameHash::active()) {
        keepQuadsInOwnArray();
    } else if (!writesOwnArray()) {
        // Written in place: only the writes end.
        unmapBuffer();
        if (m_count > 0) {
            closeRuns();
        } else {
            VertexBufferPool::release(m_vertexBuffer);
            m_vertexBuffer = nullptr;
        }
    } else if (m_count > 0) {
        closeRuns();
        const std::uint32_t bytes = kQuadBytes * static_cast<std::uint32_t>(m_count);
        m_vertexBuffer = VertexBufferPool::acquire(bytes);
        glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer->name);
        if (bytes <= m_vertexBuffer->size) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, m_quads.get());
        } else {
            glBufferData(GL_ARRAY_BUFFER, bytes, m_quads.get(), GL_DYNAMIC_DRAW);
            m_vertexBuffer->size = bytes;
        }
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    drawRuns(flags);
}

// Vertex layout with a stride of sizeof(Vertex): the position as 3 floats at byte 0, the colour as
// 4 normalised bytes at 12, and the texture coordinates as 2 floats at 16. A location of -1 means
// the effect's shader has no such attribute. The element buffer stays bound for drawRuns.
void QuadBatch::setupDrawState() {
    setBlendMode(blendMode);
    if (depthTest) {
        glEnable(GL_DEPTH_TEST);
        glDepthMask(GL_TRUE);
    } else {
        glDisable(GL_DEPTH_TEST);
        glDepthMask(GL_FALSE);
    }
    OGLTextureEffect& effect = *currentEffect;
    effect.setProjection(transformBlock.projection);
    effect.setModelView(transformBlock.modelView);
    effect.transformChanged = transformBlock.changed;
    effect.apply();
    glDisable(GL_CULL_FACE);
    glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer->name);
    const int position = effect.positionLocation();
    const int color = effect.colorLocation();
    const int texCoord = effect.texCoordLocation();
    if (position != -1) {
        glVertexAttribPointer(static_cast<GLuint>(position), 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(0));
        glEnableVertexAttribArray(static_cast<GLuint>(position));
    }
    if (color != -1) {
        glVertexAttribPointer(static_cast<GLuint>(color), 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                              byteOffset(12));
        glEnableVertexAttribArray(static_cast<GLuint>(color));
    }
    if (texCoord != -1) {
        glVertexAttribPointer(static_cast<GLuint>(texCoord), 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), byteOffset(16));
        glEnableVertexAttribArray(static_cast<GLuint>(texCoord));
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
}

// The hash reads m_quads, so mapped quads are copied back; the unmap comes first, because a mapped
// buffer cannot be read through glGetBufferSubData.
void QuadBatch::keepQuadsInOwnArray() {
    if (!writesOwnArray()) {
        // Mapped before the frame was hashed: the quads come back from the buffer.
        unmapBuffer();
        if (m_count > 0) {
            glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer->name);
            glGetBufferSubData(GL_ARRAY_BUFFER, 0, kQuadBytes * static_cast<std::uint32_t>(m_count), m_quads.get());
            glBindBuffer(GL_ARRAY_BUFFER, 0);
        }
        VertexBufferPool::release(m_vertexBuffer);
        m_vertexBuffer = nullptr;
    }
    if (m_count > 0) closeRuns();
}

void QuadBatch::hashDraw(FrameHash& hash) const {
    // An effect that cannot describe its settings marks the draw unknown, and nothing else is
    // added.
    if (!currentEffect->addSettings(hash)) return hash.addUnknown();
    hash.add(currentEffect);
    hash.add(currentEffect->shader.get());
    hash.add(blendMode);
    hash.add(depthTest);
    hash.add(transformBlock.projection);
    hash.add(transformBlock.modelView);
    hash.addViewportAndScissor();
    for (const TextureRun& run : runs()) {
        hash.add(run.firstQuad);
        // The closing run has no texture.
        const Texture::CachedTexture* texture = run.texture ? run.texture->cached().get() : nullptr;
        if (!texture) continue;
        hash.add(texture->glTexture);
        hash.add(texture->contentStamp);
    }
    hash.add(m_quads.get(), sizeof(Quad) * static_cast<std::size_t>(m_count));
}

// The runs end with a closing run that has no texture, and its firstQuad marks the end. With runs
// at 0, 5, 5 and 9, the loop draws 5 quads, skips the empty run and draws 4 from byte 60.
void QuadBatch::drawRuns(unsigned flags) {
    FrameHash* hash = FrameHash::active();
    if (hash && m_count > 0 && !(flags & FlushNoDraw)) {
        hashDraw(*hash);
    } else if (m_count > 0 && !(flags & FlushNoDraw)) {
        setupDrawState();
        OGLTextureEffect& effect = *currentEffect;
        const TextureRuns allRuns = runs();
        for (std::size_t i = 0; i + 1 < allRuns.size(); ++i) {
            const TextureRun& run = allRuns[i];
            effect.bindTexture(*run.texture);
            const int quads = allRuns[i + 1].firstQuad - run.firstQuad;
            if (quads > 0) {
                glDrawElements(GL_TRIANGLES, 6 * quads, GL_UNSIGNED_SHORT,
                               byteOffset(static_cast<std::uintptr_t>(run.firstQuad) * kQuadIndexBytes));
                PerfOverlay::countDrawCall(2 * quads);
            }
        }
        for (const int location : {effect.positionLocation(), effect.colorLocation(), effect.texCoordLocation()})
            if (location != -1) glDisableVertexAttribArray(static_cast<GLuint>(location));
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    // With FlushKeep, the buffer and the quads stay for another drawRuns call.
    if (!(flags & FlushKeep)) {
        if (m_vertexBuffer) {
            VertexBufferPool::release(m_vertexBuffer);
            m_vertexBuffer = nullptr;
        }
        discardQuads();
    }
}

} // namespace zor
