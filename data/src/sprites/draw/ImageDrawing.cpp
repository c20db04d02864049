/*
 * Keeps a name-keyed table of image families, filled by static ImageFamilyRegistration objects,
 * and draws them by calling each with the shared saver. draw turns a coverage predicate and a
 * colour function into an antialiased RGBA image by taking 16 samples per pixel. roundedRect and
 * framed build the usual predicate and colour function for panels.
 */
#include "data/src/sprites/draw/ImageDrawing.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace zor::art {
namespace {

// A function-local static is built on first call, so registrations made from other files' static
// initialisers find the map ready whatever order those files are initialised in.
std::map<std::string, ImageFamily>& families() {
    static std::map<std::string, ImageFamily> registered;
    return registered;
}

} // namespace

ImageFamilyRegistration::ImageFamilyRegistration(const char* name, ImageFamily drawFamily) {
    // emplace keeps an existing entry, so a second family registered under a name already taken is
    // dropped.
    families().emplace(name, drawFamily);
}

void drawAllImageFamilies(const ImageSaver& save) {
    for (const auto& [name, drawFamily] : families()) drawFamily(save);
}

RgbaImage draw(int width, int height, const std::function<bool(float, float)>& inside,
               const std::function<Rgba(float, float)>& colour) {
    RgbaImage image(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int covered = 0;
            for (int sy = 0; sy < 4; ++sy) {
                // Samples sit at quarter-pixel centres, 0.125, 0.375, 0.625 and 0.875, and each
                // true sample adds 1 to covered.
                for (int sx = 0; sx < 4; ++sx) covered += inside(x + (sx + 0.5f) / 4.0f, y + (sy + 0.5f) / 4.0f);
            }
            // colour is never called for pixels with no covered sample, and they are left as
            // constructed.
            if (covered == 0) continue;
            const Rgba c = colour(x + 0.5f, y + 0.5f);
            std::uint8_t* pixel = image.at(x, y);
            pixel[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255.0f));
            pixel[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255.0f));
            pixel[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255.0f));
            // Only alpha is scaled by coverage: a pixel with 8 of 16 samples inside and a = 1 gets
            // lround(127.5) = 128.
            pixel[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255.0f * covered / 16.0f));
        }
    }
    return image;
}

std::function<bool(float, float)> roundedRect(float width, float height, float radius) {
    return [=](float x, float y) {
        // dx is how far x lies beyond the inset corner centres, and 0 between them. Only points in
        // a corner square are tested against the radius.
        const float dx = std::max({radius - x, x - (width - radius), 0.0f});
        const float dy = std::max({radius - y, y - (height - radius), 0.0f});
        return dx * dx + dy * dy <= radius * radius;
    };
}

std::function<Rgba(float, float)> framed(float width, float height, float border, Rgba fill, Rgba edge) {
    return [=](float x, float y) {
        const bool onEdge = x < border || y < border || x > width - border || y > height - border;
        Rgba c = onEdge ? edge : fill;
        // Shade runs from 1 at the top to 0.75 at the bottom, while alpha is kept.
        const float shade = 1.0f - 0.25f * y / height;
        return Rgba{c.r * shade, c.g * shade, c.b * shade, c.a};
    };
}


} // namespace zor::art
