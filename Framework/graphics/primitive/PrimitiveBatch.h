#pragma once
// The 2-D primitive batch: draws its shapes in the current viewport's screen projection
// through a ColorEffect. While a frame is hashed (FrameHash) the shapes are mixed into the
// hash instead of drawn. Main thread only.

#include "Framework/graphics/effects/ColorEffect.h"
#include "Framework/graphics/primitive/CommonPrimitiveBatch.h"

#include <memory>

namespace zor {

struct BatchTransform;
class FrameHash;

class PrimitiveBatch : public CommonPrimitiveBatch {
public:
    PrimitiveBatch();

    // A shader that failed to build draws nothing; the queue is emptied all the same.
    void flush() override;

    const ColorEffect& effect() const { return *m_effect; }

private:
    void hashDraw(FrameHash& hash, const BatchTransform& transform) const;
    void draw(const BatchTransform& transform);

    std::unique_ptr<ColorEffect> m_effect;
};

} // namespace zor
