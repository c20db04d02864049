#pragma once
// A copy of what the current viewport shows, taken from the back buffer and drawn back
// pixel for pixel: a picture that stands still (the world behind a pause menu) is then
// one opaque quad rather than all the passes that made it, and a recorded frame
// (FrameRecorder) can draw it. Render thread only.

#include "Framework/core/math/Vector.h"

#include <memory>

namespace zor {

class QuadBatch;
class Texture;

class ViewportPicture {
public:
    ViewportPicture();
    ~ViewportPicture();
    ViewportPicture(const ViewportPicture&) = delete;
    ViewportPicture& operator=(const ViewportPicture&) = delete;

    // Copies the current viewport's pixels of the back buffer (a new texture when the size
    // changed).
    void take();
    // Taken, at the current viewport's size.
    bool fitsViewport() const;
    void drop();
    // Draws the picture over the current viewport's visible area, unblended, in the screen
    // projection, through the batch (quads queued before are flushed first); the batch's
    // blend mode is left as it was. Nothing before take.
    void draw(QuadBatch& batch) const;

private:
    std::shared_ptr<Texture> m_texture;
    iVector2 m_size;
};

} // namespace zor
