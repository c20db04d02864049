#pragma once
// Measures of captured frames that tell whether something is drawn: how uniform a part of a
// frame is, how much of it changed, and whether a subject (a banner, a line of text) shows
// there in its own colours where a frame without it does not.

#include "tests/game/program/ProgramFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {

// A part of a frame, in pixels from its top left.
struct FrameArea {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Calls `visit(pixel)` for each pixel of the area (the whole frame when the area is empty),
// the pixel as stored: blue, green, red. Gives the number of pixels visited.
template <class Visit>
std::size_t forEachPixel(const CapturedImage& frame, FrameArea area, Visit visit) {
    if (area.width <= 0 || area.height <= 0) area = {0, 0, frame.width, frame.height};
    const int left = std::max(area.x, 0), right = std::min(area.x + area.width, frame.width);
    const int top = std::max(area.y, 0), bottom = std::min(area.y + area.height, frame.height);
    std::size_t pixels = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x, ++pixels)
            // Rows are stored bottom-up.
            visit(&frame.pixels[(std::size_t(frame.height - 1 - y) * std::size_t(frame.width) + std::size_t(x)) * 4]);
    return pixels;
}

// The share of pixels (0..1) of the commonest colour in the area (the whole frame when the
// area is empty): a blank frame, or a blank part of one, is nearly all one colour.
inline double commonestColourShare(const CapturedImage& frame, FrameArea area = {}) {
    std::map<std::uint32_t, std::size_t> counts;
    std::size_t most = 0;
    const std::size_t pixels = forEachPixel(frame, area, [&](const std::uint8_t* p) {
        most = std::max(most, ++counts[std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16]);
    });
    return pixels == 0 ? 1.0 : double(most) / double(pixels);
}

// The share of pixels (0..1) of the area (the whole frame when it is empty) that differ
// between two frames of one size, by more than the tolerance on some channel: a tolerance
// leaves out a slow fade or tint of the whole frame.
inline double changedShare(const CapturedImage& a, const CapturedImage& b, FrameArea area = {}, int tolerance = 0) {
    if (a.width != b.width || a.height != b.height) return 1.0;
    std::size_t changed = 0;
    const std::uint8_t* const start = a.pixels.data();
    const std::size_t pixels = forEachPixel(a, area, [&](const std::uint8_t* p) {
        const std::uint8_t* q = b.pixels.data() + (p - start);
        changed += std::abs(p[0] - q[0]) > tolerance || std::abs(p[1] - q[1]) > tolerance ||
                   std::abs(p[2] - q[2]) > tolerance;
    });
    return pixels == 0 ? 0.0 : double(changed) / double(pixels);
}

// How a subject drawn over the play looks: the colours it is drawn in (its panel, its
// text), each matched within the tolerance on every channel, and the least share of the
// subject's place each covers where the subject is drawn.
struct SubjectLook {
    struct Colour {
        int red = 0;
        int green = 0;
        int blue = 0;
        double least = 0.0;
    };
    std::vector<Colour> colours;
    int tolerance = 12;
};

// The share of the area's pixels (0..1) in the colour.
inline double colourShare(const CapturedImage& frame, FrameArea area, const SubjectLook::Colour& colour,
                          int tolerance) {
    std::size_t matching = 0;
    const std::size_t pixels = forEachPixel(frame, area, [&](const std::uint8_t* p) {
        matching += std::abs(p[2] - colour.red) <= tolerance && std::abs(p[1] - colour.green) <= tolerance &&
                    std::abs(p[0] - colour.blue) <= tolerance;
    });
    return pixels == 0 ? 0.0 : double(matching) / double(pixels);
}

// What speaks against the subject being drawn in the area of `shown`, empty when nothing
// does. `absent` is the same view where the subject is known not to be. Each of the
// subject's colours covers at least its share of the area in `shown` and at most a third of
// that in `absent`, and at least the largest of those shares of the area's pixels differ
// between the two: neither the view behind the subject nor a subject drawn elsewhere, in
// other colours or without its text passes.
inline std::string subjectMissing(const CapturedImage& shown, const CapturedImage& absent, FrameArea area,
                                  const SubjectLook& look) {
    std::ostringstream missing;
    double largest = 0.0;
    for (const SubjectLook::Colour& colour : look.colours) {
        largest = std::max(largest, colour.least);
        const double inShown = colourShare(shown, area, colour, look.tolerance);
        const double inAbsent = colourShare(absent, area, colour, look.tolerance);
        const std::string name = "(" + std::to_string(colour.red) + ", " + std::to_string(colour.green) + ", " +
                                 std::to_string(colour.blue) + ")";
        if (inShown < colour.least)
            missing << name << " covers " << inShown << " of its place, less than " << colour.least << "; ";
        if (inAbsent * 3.0 > inShown) missing << name << " covers " << inAbsent << " of its place without it; ";
    }
    const double changed = changedShare(shown, absent, area);
    if (changed < largest) missing << "only " << changed << " of its place differs from the frame without it; ";
    return missing.str();
}

// A pixel's colour as the frame stores it (blue, green, red).
struct PixelColour {
    int red = 0;
    int green = 0;
    int blue = 0;
};
inline PixelColour colourOf(const std::uint8_t* p) { return {p[2], p[1], p[0]}; }

// The pixel of a row as the frame stores it (bottom-up), as stored: blue, green, red.
inline const std::uint8_t* storedPixel(const CapturedImage& frame, int x, int row) {
    return &frame.pixels[(std::size_t(row) * std::size_t(frame.width) + std::size_t(x)) * 4];
}

// The key caps' dark face, as the key frame's centre texture draws it: one flat colour.
inline bool keyFace(const std::uint8_t* p) {
    return std::abs(p[2] - 77) <= 3 && std::abs(p[1] - 71) <= 3 && std::abs(p[0] - 66) <= 3;
}

// The share of the area's pixels (0..1) whose colour passes the test.
template <class Test>
double shareWhere(const CapturedImage& frame, FrameArea area, Test test) {
    std::size_t passing = 0;
    const std::size_t pixels = forEachPixel(frame, area, [&](const std::uint8_t* p) { passing += test(colourOf(p)); });
    return pixels == 0 ? 0.0 : double(passing) / double(pixels);
}

// Colours of a level's own cells (its main layer) that neither the backdrops nor the layers
// behind the cells have, as the tile art draws them. Earth: the saturated warm brown of dirt
// and its rims, blue at most half of red and green at most 0.7 of it; the mine's wall
// backdrop has blue at 0.76 of red, the dug earth behind the cells 0.65, the town's evening
// sky is bluish or pale.
inline bool earthColour(PixelColour c) {
    return c.red > 40 && c.green >= c.blue && c.blue * 100 <= 50 * c.red && c.green * 100 <= 70 * c.red;
}
// Stone: the blue-grey of shale and bedrock, blue a little over red and green alike; the
// dawn's sky is a deeper blue, its hills red over blue, the cave wall behind the cells warm.
inline bool stoneColour(PixelColour c) {
    return c.red >= 16 && c.blue >= c.red + 3 && c.blue - c.red <= 24 && std::abs(c.red - c.green) <= 8;
}

// What speaks against a frame of the mine or the town showing the level's cells, empty when
// nothing does: the earth of the cells covers at least a fortieth of the frame. Measured
// once: 0.05 to 0.25 of the views of the mine and the town, at most 0.011 with the main
// layer, or every tile layer, left out of the drawing (the HUD, the doors and the
// townsfolk).
inline std::string cellsMissing(const CapturedImage& frame) {
    const double earth = shareWhere(frame, {}, earthColour);
    if (earth >= 0.025) return "";
    return "the earth of the level's cells covers only " + std::to_string(earth) + " of the frame, less than 0.025; ";
}

// A run of a test that judges a subject by its picture: the program as it is ("Drawn"), or a
// control run ("Hidden") started with the debug switch (of "game debug") that leaves the
// subject's drawing out, in which the same check must find it missing: a check that passes
// there proves nothing.
// The program's arguments, as the level-editor channel's command, that flip the drawing
// switches of "game debug".
inline std::vector<std::string> switchFlips(const std::vector<std::string>& switches) {
    std::vector<std::string> words;
    for (const std::string& name : switches) words.insert(words.end(), {"-debug", "game debug", name});
    return words;
}

struct PictureRun {
    std::string name;
    std::vector<std::string> arguments;  // the program's extra arguments
    bool subjectDrawn;
};
inline std::ostream& operator<<(std::ostream& out, const PictureRun& run) { return out << run.name; }
inline std::vector<PictureRun> drawnAndHidden(const std::string& hidingSwitch) {
    return {{"Drawn", {}, true}, {"Hidden", switchFlips({hidingSwitch}), false}};
}
// The same, and the subject drawn in German besides.
inline std::vector<PictureRun> drawnHiddenAndInGerman(const std::string& hidingSwitch) {
    std::vector<PictureRun> runs = drawnAndHidden(hidingSwitch);
    runs.push_back({"DrawnInGerman", {}, true});
    return runs;
}
inline std::string pictureRunName(const ::testing::TestParamInfo<PictureRun>& info) { return info.param.name; }

// The check's finding as the run wants it: nothing missing where the subject is drawn,
// something where it is left out.
inline void expectFinding(const PictureRun& run, const std::string& missing, const std::string& subject) {
    if (run.subjectDrawn) {
        EXPECT_EQ(missing, "") << subject << " is not seen";
        return;
    }
    EXPECT_NE(missing, "") << subject << " is seen where its drawing is left out";
    // What the control run's check found, for the test's log.
    std::cout << "[ CONTROL  ] " << subject << " found missing: " << missing << std::endl;
}

} // namespace zor::test
