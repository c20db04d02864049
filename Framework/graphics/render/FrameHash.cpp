/*
 * Keeps one process-wide pointer to the active hash. begin sets it, and end or destruction clears
 * it. Bytes fold into a 64-bit FNV-1a value.
 */
#include "Framework/graphics/render/FrameHash.h"

#include <GL/glew.h>

namespace zor {

namespace {

FrameHash* activeHash = nullptr;

constexpr std::uint64_t FnvOffset = 14695981039346656037ull;
constexpr std::uint64_t FnvPrime = 1099511628211ull;

} // namespace

FrameHash* FrameHash::active() { return activeHash; }

FrameHash::~FrameHash() {
    // Clears the pointer only while this hash is still the active one, so ending an older hash
    // leaves a newer one active.
    if (activeHash == this) activeHash = nullptr;
}

void FrameHash::begin() {
    m_value = FnvOffset;
    // begin also clears the unknown flag, so one draw that cannot be hashed affects only its own
    // frame.
    m_known = true;
    activeHash = this;
}

void FrameHash::end() {
    if (activeHash == this) activeHash = nullptr;
}

void FrameHash::add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::uint64_t value = m_value;
    for (std::size_t i = 0; i < size; ++i) value = (value ^ bytes[i]) * FnvPrime;
    m_value = value;
}

void FrameHash::addViewportAndScissor() {
    // Zeroed so that a disabled scissor always adds the same four zeros, whatever box GL still
    // holds.
    GLint box[8] = {};
    glGetIntegerv(GL_VIEWPORT, box);
    const bool scissored = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    // A scissor box that is not in use decides nothing.
    if (scissored) glGetIntegerv(GL_SCISSOR_BOX, box + 4);
    // All eight ints go in, then the flag, so an enabled scissor with a zero box differs from a
    // disabled one.
    add(box);
    add(scissored);
}

std::optional<std::uint64_t> FrameHash::value() const {
    if (!m_known) return std::nullopt;
    return m_value;
}

} // namespace zor
