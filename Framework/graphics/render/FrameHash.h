#pragma once
// Telling whether a frame shows the same picture as the frame before without drawing it.
// While a frame is hashed the quad and shape batches draw nothing: each of their draws
// mixes into the active hash all that decides its pixels (geometry, colours, textures and
// their contents, effect and its settings, blending, transforms, viewport, scissor). A draw
// whose effect cannot tell its settings leaves the frame without a hash: it is drawn.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zor {

class FrameHash {
public:
    // The hash being made, or null: the batches draw.
    static FrameHash* active();

    FrameHash() = default;
    ~FrameHash();
    FrameHash(const FrameHash&) = delete;
    FrameHash& operator=(const FrameHash&) = delete;

    // Starts a new hash and makes it the active one until end.
    void begin();
    void end();

    void add(const void* data, std::size_t size);
    template <class T>
    void add(const T& value) {
        add(&value, sizeof value);
    }
    // Mixes in the GL viewport and scissor that a draw now would use.
    void addViewportAndScissor();
    // Something was drawn that the hash cannot tell.
    void addUnknown() { m_known = false; }

    // The frame's hash; none when a draw could not tell what it draws.
    std::optional<std::uint64_t> value() const;

private:
    std::uint64_t m_value = 0;
    bool m_known = true;
};

} // namespace zor
