#pragma once
// Small drawing helpers for the generated user-interface images, and the list of image
// families: each file below draw/ draws one family and registers it with a static
// ImageFamilyRegistration, so a new screen's images need no change elsewhere.

#include "tools/spriteset_writer/writer/PngWriter.h"

#include <functional>
#include <string>

namespace zor::art {

using spriteset::RgbaImage;

struct Rgba {
    float r, g, b, a;
};

// Fills every pixel with `colour(x, y)` weighted by the share of its 4 x 4 samples `inside`.
RgbaImage draw(int width, int height, const std::function<bool(float, float)>& inside,
               const std::function<Rgba(float, float)>& colour);

std::function<bool(float, float)> roundedRect(float width, float height, float radius);

// A border `border` pixels wide in `edge`, the rest in `fill`, shaded a little towards the bottom.
std::function<Rgba(float, float)> framed(float width, float height, float border, Rgba fill, Rgba edge);

// Writes `name`.png into the output folder.
using ImageSaver = std::function<void(const std::string& name, const RgbaImage& image)>;
using ImageFamily = void (*)(const ImageSaver& save);

struct ImageFamilyRegistration {
    ImageFamilyRegistration(const char* name, ImageFamily drawFamily);
};

// Draws every registered family, in name order so the output does not depend on link order.
void drawAllImageFamilies(const ImageSaver& save);

} // namespace zor::art
