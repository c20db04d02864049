/*
 * Turns a Beam into drawable pieces. Lightning is a list of textured segments laid end to end
 * along the beam's direction: lightningSegmentCount sizes the list, and stepLightningSegments ages
 * each segment and re-rolls it through randomizeBeamSegment about every 0.1 s. Lasers and beam
 * lights go through drawLightStroke, which claims three quads from WorldQuads. beamFade gives the
 * 1-to-0 factor of a fading beam, and every random draw comes from the Randomizer passed in.
 */
#include "game/presentation/BeamDrawing.h"

#include "Framework/core/math/Curve.h"
#include "Framework/core/math/Randomizer.h"
#include "Framework/graphics/texture/Texture.h"
#include "game/definitions/BeamDefinition.h"
#include "game/presentation/WorldQuads.h"
#include "game/world/entity/Beam.h"

#include <cmath>

namespace zor::presentation {

std::size_t lightningSegmentCount(float length, const BeamTextureList& textures, float overlap, bool& usable) {
    usable = !textures.empty() && textures.front().rect.h - overlap > 0.0f;
    if (!usable || !(length > 0.0f)) return 0;
    // Segments 2k and 2k+1 start at the same place, so each stretch is covered twice; e.g. a
    // texture height of 32, an overlap of 4 and a length of 100 give ceil(100 / 28) = 4 stretches,
    // which is 8 segments.
    return 2 * std::size_t(std::ceil(length / (textures.front().rect.h - overlap)));
}

void randomizeBeamSegment(BeamSegment& segment, const Beam& beam, const BeamTextureList& textures,
                          std::uint32_t index, Randomizer& random) {
    // Multiplies a 32-bit draw by the list size and keeps the high 32 bits, which gives an index
    // in [0, size); e.g. a draw of 0x80000000 over 3 textures picks 1. The list must not be empty.
    segment.texture = std::uint32_t((std::uint64_t(random.next()) * textures.size()) >> 32);
    const TextureSetReference& texture = textures[segment.texture];
    segment.source = texture.rect;
    // Both segments of a pair start k stretches in; e.g. height 32, overlap 4 and index 5 start at
    // 28 * 2 = 56.
    const float start = (texture.rect.h - beam.definition->segmentOverlap) * float(index / 2);
    const bool flipAlong = (random.next() & 0x80000000u) != 0;
    const bool flipAcross = (random.next() & 0x80000000u) != 0;
    const float left = beam.length - start;
    // The last stretch is cropped to what is left of the beam. When the segment is flipped along,
    // the crop keeps the texture's far end instead of its near end.
    if (left < segment.source.h) {
        if (flipAlong) segment.source.y += segment.source.h - left;
        segment.source.h = left;
    }
    segment.angle = beam.angle;
    const fpVector2 origin = beam.getPosition();
    // A segment flipped along is anchored at its far end, because the negative y scale draws it
    // back towards the start. Either way it covers from start to start plus its height.
    const float along = start + (flipAlong ? segment.source.h : 0.0f);
    segment.position = {origin.x + beam.direction.x * along, origin.y + beam.direction.y * along};
    segment.scale = {flipAcross ? -1.0f : 1.0f, flipAlong ? -1.0f : 1.0f};
}

void stepLightningSegments(std::vector<BeamSegment>& segments, std::size_t count, const Beam& beam,
                           const BeamTextureList& textures, float t, Randomizer& random) {
    // Extra segments are cut from the end, so a shrinking beam keeps its earlier segments and
    // their timers.
    if (segments.size() > count) segments.resize(count);
    for (std::size_t i = 0; i < segments.size(); ++i) {
        BeamSegment& segment = segments[i];
        segment.timer -= t;
        if (segment.timer <= 0.0f) {
            // Adding 0.1 instead of setting it keeps the overshoot, so uneven steps still average
            // one re-roll per 0.1 s.
            segment.timer += 0.1f;
            randomizeBeamSegment(segment, beam, textures, std::uint32_t(i), random);
        }
    }
    while (segments.size() < count) {
        BeamSegment segment;
        if (segments.empty())
            segment.timer = 0.1f;
        else
            segment.timer = segments.back().timer <= 0.05f ? segments.back().timer + 0.05f
                                                           : segments.back().timer - 0.05f;
        randomizeBeamSegment(segment, beam, textures, std::uint32_t(segments.size()), random);
        segments.push_back(segment);
    }
}

float beamFade(const Beam& beam) {
    if (!beam.fading) return 1.0f;
    // A fading beam without a positive fade time is gone at once, and the curve never sees a zero
    // time.
    if (!(beam.fadeTime > 0.0f)) return 0.0f;
    return CurveTimer{beam.fadeTimer, beam.fadeTime, beam.definition->fadeInterpolation}.value();
}

void drawLightStroke(WorldQuads& quads, const fpVector2& p0, const fpVector2& p1, float w, PackedColor color,
                     const TextureSetReference& texture) {
    const float dx = p1.x - p0.x;
    const float dy = p1.y - p0.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    // Returns before the division by length below.
    if (!texture.texture || !(length > 0.0f)) return;
    // d is the unit direction scaled to the half-width, and n is d turned a quarter turn. Offsets
    // of plus or minus n span the stroke's width, and d reaches one half-width past each end for
    // the caps.
    const fpVector2 d(w * dx / length, w * dy / length);
    const fpVector2 n(-d.y, d.x);
    const Texture& image = *texture.texture;
    const float left = texture.rect.x * image.reciprocalWidth();
    const float right = (texture.rect.x + texture.rect.w) * image.reciprocalWidth();
    const float top = texture.rect.y * image.reciprocalHeight();
    const float bottom = (texture.rect.y + texture.rect.h) * image.reciprocalHeight();
    // The caps map the texture's top and bottom halves and the body stretches its middle row, so a
    // round light image gives round ends and an even body.
    const float mid = (top + bottom) / 2.0f;
    const auto quad = [&](fpVector2 a, fpVector2 b, fpVector2 c, fpVector2 e, float va, float vb) {
        Quad& out = quads.claim(image);
        const fpVector2 corners[4] = {a, b, c, e};
        const float us[4] = {left, left, right, right};
        const float vs[4] = {va, vb, va, vb};
        for (int i = 0; i < 4; ++i) out.vertices[i] = {corners[i].x, corners[i].y, 0.0f, color, us[i], vs[i]};
    };
    const auto at = [](fpVector2 p, float s, fpVector2 a, float t, fpVector2 b) {
        return fpVector2(p.x + s * a.x + t * b.x, p.y + s * a.y + t * b.y);
    };
    quad(at(p0, -1, n, 0, d), at(p0, -1, d, -1, n), at(p0, 1, n, 0, d), at(p0, -1, d, 1, n), mid, top);
    quad(at(p0, -1, n, 0, d), at(p1, -1, n, 0, d), at(p0, 1, n, 0, d), at(p1, 1, n, 0, d), mid, mid);
    quad(at(p1, 1, d, -1, n), at(p1, -1, n, 0, d), at(p1, 1, d, 1, n), at(p1, 1, n, 0, d), bottom, mid);
}

} // namespace zor::presentation
