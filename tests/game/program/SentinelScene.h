#pragma once
// What a frame of the sentinel's vault shows, read from its pixels as a player reads the
// screen: the orb, whether it is shielded, open or fallen, and where it hangs; the miner's
// helmet; the standing generators' coils. For the program tests that play the fight by keys.

#include "tests/game/program/FrameMeasures.h"
#include "tests/game/program/ProgramFixture.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace zor::test {

// In the window of 640 x 360, one pixel a unit, the orb's body fills the band over the generators
// (its feet some 50 pixels over the floor) and its fallen heap the band's lower part; the
// generators' copper coils and the miner's helmet show in the band over the floor, whose right end
// the minimap's panel covers.
constexpr FrameArea OrbBand{0, 110, 640, 122};
constexpr FrameArea OrbTop{0, 110, 640, 70};
constexpr FrameArea HeapBand{0, 196, 640, 36};
constexpr FrameArea FloorBand{0, 236, 640, 42};
constexpr FrameArea UncoveredFloor{0, 236, 566, 42};
// The least pixels, and the columns, of a look that make the orb's body (some 90 wide and 3,000
// pixels in the band, 1,000 in its top; the bursts of the last phase's hits widen it), its fallen
// heap (60 wide, 900 pixels), and a generator's coils (some 120 pixels; the pick shows 30). The
// banner that tells of the fall is as amber, and far wider.
constexpr std::size_t OrbPixels = 600;
constexpr int OrbColumns = 40;
constexpr int WidestOrb = 200;
constexpr std::size_t HeapPixels = 500;
constexpr std::size_t BodyOverTheHeap = 200;
constexpr std::size_t CoilPixels = 60;
// Pixels as stored: blue, green, red. The later phases tint the orb red (its shield's blue turns
// dark purple), so its looks are told by how blue outweighs green, or green blue, not by brightness.
// The shielded orb: bluer than green, as the vault's grey stone is not.
inline bool shielded(const std::uint8_t* p) { return p[0] >= 40 && p[0] >= p[1] + 12; }
// The open orb's amber: red over green over blue.
inline bool amber(const std::uint8_t* p) { return p[2] >= 70 && p[1] >= p[0] + 15 && p[2] >= p[1] + 20; }
// The fallen orb's dark red stone (some 36, 18, 20 in the dark vault): red well over green, blue no
// less than green; the dark wall is grey (28, 26, 26).
inline bool fallenStone(const std::uint8_t* p) {
    return p[2] >= 30 && p[2] <= 130 && p[2] >= p[1] + 12 && p[0] + 2 >= p[1] && p[0] + 10 <= p[2];
}
// The coils' copper, dim away from the miner's lamp and bright orange in its light; once the lamp
// is dark, a dull brown (some 100, 66, 26) in the vault's own light.
inline bool copper(const std::uint8_t* p) {
    const bool lit = p[2] >= 130 && p[2] - p[0] >= 90 && p[1] - p[0] >= 35 && p[2] - p[1] >= 25 && p[1] <= 230;
    const bool dark = p[2] >= 85 && p[2] <= 118 && p[1] >= 55 && p[1] <= 80 && p[0] <= 40 && p[2] - p[1] >= 25;
    return lit || dark;
}
// The helmet's bright yellow, greener than the generators' coils in the lamp's light.
inline bool helmetYellow(const std::uint8_t* p) { return p[2] >= 230 && p[1] >= 235 && p[0] <= 110; }
// The helmet once the lamp is dark or flickers (some 142, 99, 19): as orange as a lit coil, so it
// is looked for only in a frame without the lit helmet.
inline bool unlitHelmet(const std::uint8_t* p) {
    return p[2] >= 120 && p[2] <= 175 && p[1] >= 85 && p[1] <= 130 && p[0] <= 62 && p[2] - p[1] >= 15;
}

// A run of neighbouring columns (gaps of up to four) where a look shows.
struct Blob {
    int middle = 0;
    int width = 0;
    std::size_t pixels = 0;
};

template <class Look>
std::vector<Blob> blobs(const CapturedImage& frame, FrameArea area, Look look) {
    std::vector<std::size_t> counts(std::size_t(frame.width), 0);
    const std::uint8_t* const first = frame.pixels.data();
    forEachPixel(frame, area, [&](const std::uint8_t* p) {
        if (look(p)) ++counts[std::size_t(p - first) / 4 % std::size_t(frame.width)];
    });
    std::vector<Blob> found;
    std::size_t sum = 0, weighted = 0;
    int start = -1, end = -1;
    for (int x = 0; x <= int(counts.size()); ++x) {
        const std::size_t c = x < int(counts.size()) ? counts[std::size_t(x)] : 0;
        if (c > 0) {
            if (start < 0) start = x;
            end = x, sum += c, weighted += c * std::size_t(x);
            continue;
        }
        if (start >= 0 && x - end <= 4 && x < int(counts.size())) continue;
        if (start >= 0) found.push_back({int(weighted / sum), end - start + 1, sum});
        sum = weighted = 0, start = end = -1;
    }
    return found;
}

// The one blob of orb size, if there is one.
inline std::optional<Blob> orbSized(const std::vector<Blob>& found, std::size_t least) {
    std::optional<Blob> orb;
    for (const Blob& b : found) {
        if (b.pixels < least || b.width < OrbColumns || b.width > WidestOrb) continue;
        if (orb) return std::nullopt;
        orb = b;
    }
    return orb;
}

enum class Orb { Unseen, Shielded, Open, Fallen };
inline const char* nameOf(Orb orb) {
    switch (orb) {
    case Orb::Shielded:
        return "shielded";
    case Orb::Open:
        return "open";
    case Orb::Fallen:
        return "fallen";
    case Orb::Unseen:
        break;
    }
    return "unseen";
}

// What a frame shows of the fight, the places in frame pixels.
struct Scene {
    Orb orb = Orb::Unseen;
    int orbX = 0;
    std::optional<int> miner;  // the helmet's middle
    std::vector<int> generators;
};

inline Scene read(const CapturedImage& frame, std::optional<int> lastMiner) {
    Scene scene;
    if (const std::optional<Blob> body = orbSized(blobs(frame, OrbBand, shielded), OrbPixels)) {
        scene.orb = Orb::Shielded, scene.orbX = body->middle;
    } else if (const std::optional<Blob> open = orbSized(blobs(frame, OrbBand, amber), OrbPixels)) {
        scene.orb = Orb::Open, scene.orbX = open->middle;
    } else if (const std::optional<Blob> heap = orbSized(blobs(frame, HeapBand, fallenStone), HeapPixels)) {
        // The heap lies low: above it the band where the body stood shows none of the orb.
        const auto nearHeap = [&](const Blob& b) { return std::abs(b.middle - heap->middle) < 50; };
        const std::vector<Blob> above = blobs(frame, OrbTop, fallenStone);
        if (std::none_of(above.begin(), above.end(),
                         [&](const Blob& b) { return nearHeap(b) && b.pixels >= BodyOverTheHeap; }))
            scene.orb = Orb::Fallen, scene.orbX = heap->middle;
    }
    const auto helmetsOf = [&](auto look) {
        std::vector<Blob> found = blobs(frame, FloorBand, look);
        found.erase(std::remove_if(found.begin(), found.end(), [](const Blob& b) { return b.pixels < 6; }),
                    found.end());
        return found;
    };
    std::vector<Blob> helmets = helmetsOf(helmetYellow);
    if (helmets.empty()) helmets = helmetsOf(unlitHelmet);
    if (!helmets.empty()) {
        // A struck generator glows as yellow: the helmet is the one nearest the miner's last place.
        const int near = lastMiner.value_or(helmets.front().middle);
        scene.miner = std::min_element(helmets.begin(), helmets.end(), [&](const Blob& a, const Blob& b) {
                          return std::abs(a.middle - near) < std::abs(b.middle - near);
                      })->middle;
    }
    for (const Blob& b : blobs(frame, UncoveredFloor, copper))
        if (b.pixels >= CoilPixels) scene.generators.push_back(b.middle);
    return scene;
}

} // namespace zor::test
