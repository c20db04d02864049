#pragma once
// Lightning beams as flickering segments, and the three-quad light stroke that draws
// lasers and beam lights.

#include "Framework/core/math/Color.h"
#include "Framework/core/math/Vector.h"
#include "game/presentation/VisualizerDrawables.h"

#include <cstddef>

namespace zor {
class Beam;
class Randomizer;
} // namespace zor

namespace zor::presentation {

class WorldQuads;

// The segments a lightning beam of length L needs: two per stretch of the first texture's
// height less the overlap. 0 when the list is empty or the overlap leaves no stretch
// (`usable` then false), so that such a beam draws nothing instead of growing for ever.
std::size_t lightningSegmentCount(float length, const BeamTextureList& textures, float overlap, bool& usable);

// A new look for segment `index`: texture, flips and place along the beam.
void randomizeBeamSegment(BeamSegment& segment, const Beam& beam, const BeamTextureList& textures,
                          std::uint32_t index, Randomizer& random);

// Ages the segments by t, re-rolls those whose time is up and grows or cuts the list to
// `count`; new segments alternate their timers so that neighbours flicker out of step.
void stepLightningSegments(std::vector<BeamSegment>& segments, std::size_t count, const Beam& beam,
                           const BeamTextureList& textures, float t, Randomizer& random);

// The beam's fade: 1 until it starts fading, then down to 0 along its definition's fade
// curve, as its sound fades.
float beamFade(const Beam& beam);

// Three quads at depth 0 from p0 to p1, half-width w: a rounded start cap, the body and a
// rounded end cap, across the texture's horizontal axis. Nothing for a stroke of no length.
void drawLightStroke(WorldQuads& quads, const fpVector2& p0, const fpVector2& p1, float w, PackedColor color,
                     const TextureSetReference& texture);

} // namespace zor::presentation
