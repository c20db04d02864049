// Where floating texts are drawn: whole inside the view and clear of the interface along its
// edges, clear of each other, of the key prompts and of the miner, near where they were
// born, and steady once placed, frame after frame as they float.

#include "game/presentation/FloatingTextPlacement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace zor::presentation {
namespace {

const fpRect View(0.0f, 0.0f, 640.0f, 360.0f);

fpRect drawn(const FloatingTextPlace& text) {
    return {text.box.x + text.drawnShift.x, text.box.y + text.drawnShift.y, text.box.w, text.box.h};
}

bool apart(const fpRect& a, const fpRect& b) {
    return a.right() <= b.x || b.right() <= a.x || a.bottom() <= b.y || b.bottom() <= a.y;
}

// Within a thousandth of a unit: the shifts add up in floats, and no pixel tells that apart.
bool inside(const fpRect& box, const fpRect& view) {
    constexpr float Rounding = 0.001f;
    return box.x >= view.x - Rounding && box.y >= view.y - Rounding && box.right() <= view.right() + Rounding &&
           box.bottom() <= view.bottom() + Rounding;
}

// Frames of texts floating up together ("+$4 Copper ore" after "+$4 Copper ore"), some
// born over key prompts above the miner and some at the view's top edge: every frame each
// is drawn whole in the view, over no other and no prompt, and no farther from where it was
// born than the row allows when it comes: a word said over the miner stands over his
// prompts, not cells away beside them.
TEST(FloatingTextPlacement, TextsFloatingTogetherNeverCoverEachOtherAPromptOrTheViewsEdge) {
    struct Row {
        const char* name;
        std::vector<fpRect> born;  // each text's box when it comes, one a frame
        std::vector<fpRect> prompts;
        float farthest = 640.0f;  // the most a text is drawn from where it is born
    };
    const Row rows[] = {
        {"pickups at one place", {{300, 200, 60, 10}, {300, 200, 60, 10}, {302, 199, 60, 10}}, {}},
        {"over a key prompt", {{310, 170, 60, 10}, {290, 175, 40, 10}}, {{300, 160, 40, 24}}},
        {"at the top edge", {{300, -6, 110, 10}, {300, 2, 60, 10}}, {}},
        {"at the right edge, under a prompt", {{600, 100, 60, 10}, {560, 96, 50, 10}}, {{560, 90, 60, 20}}},
        {"too wide for either side of a prompt", {{20, 30, 600, 10}}, {{160, 20, 20, 24}}},
        {"too wide beside a prompt with room above", {{20, 100, 600, 10}}, {{300, 95, 20, 24}}},
        // "Nothing cuts bedrock." born at the miner's head, under the lesson over him ("Dig
        // down: S / Down + Left click / J"), the miner under both.
        {"a word over the miner under his lesson", {{285, 140, 70, 14}}, {{195, 110, 250, 44}, {308, 165, 24, 36}}, 60},
        // The refusal of a second ladder in German, wider than the room beside the save
        // stone's cap, born under a stack of the miner's prompts under an older line.
        {"too wide for the sides of a stack of prompts under an older line",
         {{250, 60, 140, 14}, {20, 150, 600, 14}},
         {{300, 150, 40, 30}, {300, 118, 40, 30}, {300, 86, 40, 30}, {308, 190, 24, 36}},
         90},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::vector<FloatingTextPlace> texts(row.born.size());
        std::vector<FloatingTextPlace*> placed;
        for (std::size_t frame = 0; frame < 120; ++frame) {
            if (frame < row.born.size()) {
                texts[frame].box = row.born[frame];
                placed.push_back(&texts[frame]);
            }
            placeFloatingTexts(placed, row.prompts, View);
            for (std::size_t i = 0; i < placed.size(); ++i) {
                const fpRect box = drawn(*placed[i]);
                ASSERT_TRUE(inside(box, View)) << "text " << i << " at frame " << frame;
                for (const fpRect& prompt : row.prompts)
                    ASSERT_TRUE(apart(box, prompt)) << "text " << i << " over a prompt at frame " << frame;
                for (std::size_t j = 0; j < i; ++j)
                    ASSERT_TRUE(apart(box, drawn(*placed[j]))) << "texts " << j << " and " << i << " at frame " << frame;
                if (i == frame) {
                    ASSERT_LE(std::hypot(placed[i]->drawnShift.x, placed[i]->drawnShift.y), row.farthest)
                        << "text " << i << " drawn away from where it was born";
                }
            }
            // They float up a third of a pixel a frame, as a rising text does at 20 a second.
            for (FloatingTextPlace* text : placed) text->box.y -= 1.0f / 3.0f;
        }
    }
}

// A text moves only off what it would cover, by the least move: the first of two keeps its
// place, the second stands just over the prompt it was born under (nearer than beside it) and
// keeps that shift once the prompt has gone; the step into the view is for one frame, as the
// view moves on.
TEST(FloatingTextPlacement, AShiftIsKeptButTheStepIntoTheViewIsNot) {
    FloatingTextPlace first, second;
    first.box = {300, 200, 60, 10};
    second.box = {300, 145, 60, 10};
    std::vector<FloatingTextPlace*> texts = {&first, &second};
    placeFloatingTexts(texts, {{290, 140, 50, 30}}, View);
    EXPECT_EQ(first.drawnShift, fpVector2(0, 0));
    EXPECT_EQ(second.drawnShift, fpVector2(0, 140 - FloatingTextGap - 10 - 145)) << "up over the prompt";
    placeFloatingTexts(texts, {}, View);
    EXPECT_EQ(second.drawnShift, fpVector2(0, 140 - FloatingTextGap - 10 - 145)) << "kept without the prompt";

    FloatingTextPlace high;
    high.box = {100, -4, 60, 10};
    std::vector<FloatingTextPlace*> alone = {&high};
    placeFloatingTexts(alone, {}, View);
    EXPECT_EQ(high.drawnShift, fpVector2(0, 4));
    placeFloatingTexts(alone, {}, fpRect(0, -100, 640, 360));
    EXPECT_EQ(high.drawnShift, fpVector2(0, 0)) << "whole in the view that has moved up";
}

// A text is brought into the view sideways only while some of it shows: the sign over a
// door the miner has walked away from stays over the door, off the view, rather than riding
// the view's edge over the interface there. One risen over the top is held in.
TEST(FloatingTextPlacement, ATextWhosePlaceLeftTheViewSidewaysIsNotBroughtIn) {
    const struct {
        const char* where;
        fpRect box;
        fpVector2 drawnShift;
    } cases[] = {
        {"half out on the left", {-30, 100, 60, 10}, {30, 0}},
        {"wholly out on the left", {-200, 100, 60, 10}, {0, 0}},
        {"just out on the left", {-60, 100, 60, 10}, {0, 0}},
        {"wholly out above", {300, -40, 60, 10}, {0, 40}},
        {"wholly out on the right", {700, 100, 60, 10}, {0, 0}},
        {"half out below", {300, 355, 60, 10}, {0, -5}},
    };
    for (const auto& c : cases) {
        FloatingTextPlace text;
        text.box = c.box;
        std::vector<FloatingTextPlace*> texts = {&text};
        placeFloatingTexts(texts, {}, View);
        EXPECT_EQ(text.drawnShift, c.drawnShift) << c.where;
    }
}

// Texts are drawn below the status display, above the small inventory bar, or inside the
// letterbox's bars where these are taller, and two units in from the view's sides: a text
// born at a corner of the view, partly out of it, is drawn at that corner of what stays seen.
TEST(FloatingTextPlacement, TextsStayBelowTheStatusDisplayAboveTheBarAndOffTheViewsSides) {
    const struct {
        const char* what;
        fpVector2 topLeft;  // the view's, in the level
        float statusDisplay, inventoryBar, letterboxBar;
        float top, bottom;  // what stays seen, from the view's top and bottom edges
    } cases[] = {
        {"nothing covered", {0, 0}, 0, 0, 0, 0, 0},
        {"the status display and the bar", {0, 0}, 31, 24, 0, 31, 24},
        {"a view moved into the level", {800, 1200}, 31, 24, 0, 31, 24},
        {"the letterbox over both", {0, 0}, 31, 24, 40, 40, 40},
        {"the letterbox coming in", {0, 0}, 31, 24, 10, 31, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Camera camera;
        camera.viewSize = {640, 360};
        camera.setTopLeft(c.topLeft);
        camera.topInset = c.statusDisplay;
        camera.bottomInset = c.inventoryBar;
        FloatingTextPlace high, low;
        high.box = {c.topLeft.x - 10, c.topLeft.y - 4, 60, 10};
        low.box = {c.topLeft.x + 600, c.topLeft.y + 355, 60, 10};
        std::vector<FloatingTextPlace*> texts = {&high, &low};
        placeFloatingTexts(texts, {}, floatingTextArea(camera, c.letterboxBar));
        EXPECT_FLOAT_EQ(drawn(high).x, c.topLeft.x + FloatingTextGap);
        EXPECT_FLOAT_EQ(drawn(high).y, c.topLeft.y + c.top);
        EXPECT_FLOAT_EQ(drawn(low).right(), c.topLeft.x + 640 - FloatingTextGap);
        EXPECT_FLOAT_EQ(drawn(low).bottom(), c.topLeft.y + 360 - c.bottom);
    }
}

} // namespace
} // namespace zor::presentation
