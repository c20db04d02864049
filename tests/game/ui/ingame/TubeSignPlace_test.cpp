// The signs beside the town's vault tube float where a talk leaves them seen: Wenna strolls
// beside the tube, and a talk's box at the top of the screen (its plate, the speakers'
// portrait frames, its key prompt) covers none of a sign wherever the camera stands as the
// miner walks the square from the tube to the teleporter, in English and in German: the
// sign of the pass owned, and the one a press at the tube without the pass brings up.

#include "game/presentation/Visualizer.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/entity/WorldText.h"

#include "Framework/core/localization/LocalizationHandler.h"
#include "Framework/graphics/font/FontSet.h"
#include "Framework/graphics/texture/Texture.h"
#include "Framework/graphics/textureset/TextureSet.h"
#include "Framework/system/SystemComponents.h"

#include "tests/support/game/GameHarness.h"
#include "tests/support/game/InterfaceCover.h"
#include "tests/support/script/ScriptHarnessPorts.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zor {
namespace {

// The game's view in the viewport's units, as the program letterboxes it into any window.
const fpVector2 Viewport(640.0f, 360.0f);
// The walk's ends in the level: the tube's middle at the west wall, the teleporter at the
// east end.
constexpr float TubeEnd = 410.0f;
constexpr float TeleporterEnd = 1460.0f;

// The language tables and the fonts a harness of drawn frames goes without: the frames
// then place each floating text as the program's renderer does, by its words' size.
class Words {
public:
    Words(test::GameHarness& harness, const char* language) : m_harness(harness) {
        m_localization.init("Language");
        EXPECT_TRUE(m_localization.setLanguage(language));
        // The art is drawn at three pixels a layout unit, as the program reads it.
        textureScale = textureMapScale = 1.0f / 3.0f;
        auto fonts = std::make_shared<FontSet>();
        fonts->load("Fonts");
        harness.components()->fontSet = fonts;
    }
    ~Words() {
        m_harness.components()->fontSet.reset();
        Texture::purgeCache();
        textureScale = textureMapScale = 1.0f;
    }

private:
    test::GameHarness& m_harness;
    LocalizationHandler m_localization;
};

bool overlap(const fpRect& a, const fpRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(TubeSign, NoPartOfTheTalkBoxCoversTheSignWhereverTheMinerWalks) {
    const struct {
        const char* sign;
        bool pass;
    } signs[] = {{"town_tube_open", true}, {"town_tube_shut", false}};
    for (const auto& shown : signs)
        for (const char* language : {"en", "de"}) {
            SCOPED_TRACE(std::string(shown.sign) + " in " + language);
            test::HarnessOptions options(1, "shalebury");
            options.sampleData = true;
            options.ports = &withLevelScripts;
            options.gameMovement = true;
            options.gameContacts = true;
            options.drawnFrames = true;
            test::GameHarness harness(options);
            // Read from the game data the harness opens.
            const std::vector<fpRect>& talk = test::talkBoxCover(Viewport);
            ASSERT_GE(talk.size(), 3u) << "the plate and the two portrait frames";
            const Words words(harness, language);
            if (shown.pass) harness.world().progress.items.counts["enable_tube_deepvault"] = 1;
            ASSERT_TRUE(harness.runUntilSettled(600));
            int framesSeen = 0;
            int covered = 0;
            const auto look = [&] {
                const presentation::Visualizer& frame = *harness.frame();
                const fpRect view = frame.renderCamera().visibleRect;
                for (const auto& [id, drawn] : frame.worldTextDrawables()) {
                    if (drawn.entity->lineId != shown.sign || !drawn.mesh) continue;
                    const fpRect box = drawn.place.box;
                    const fpVector2 shift = drawn.place.drawnShift;
                    const fpRect seen((box.x + shift.x - view.x) * Viewport.x / view.w,
                                      (box.y + shift.y - view.y) * Viewport.y / view.h, box.w * Viewport.x / view.w,
                                      box.h * Viewport.y / view.h);
                    if (!overlap(seen, fpRect(0.0f, 0.0f, Viewport.x, Viewport.y))) continue;
                    ++framesSeen;
                    for (const fpRect& piece : talk) {
                        if (!overlap(seen, piece) || ++covered > 3) continue;
                        ADD_FAILURE() << "the sign at " << seen.x << "," << seen.y << " (" << seen.w << " x "
                                      << seen.h << ") under the talk box's piece at " << piece.x << "," << piece.y
                                      << " (" << piece.w << " x " << piece.h << "), the miner at "
                                      << harness.world().player()->getPosition().x;
                    }
                }
            };
            const auto walk = [&](const char* button, auto arrived) {
                harness.press(button);
                for (int step = 0; step < 60 * 60 && !arrived(harness.world().player()->getPosition().x); ++step) {
                    harness.runSteps(1);
                    look();
                }
                harness.release(button);
            };
            walk("move_left", [](float x) { return x < TubeEnd; });
            EXPECT_LT(harness.world().player()->getPosition().x, TubeEnd) << "the walk to the tube";
            if (!shown.pass) {
                // A press at the tube, where Wenna strolls by and a talk with her begins while
                // the answer floats; then the walk away.
                harness.press("activate");
                harness.runSteps(1);
                harness.release("activate");
                for (int step = 0; step < 60 * 3; ++step) {
                    harness.runSteps(1);
                    look();
                }
            }
            walk("move_right", [](float x) { return x > TeleporterEnd; });
            EXPECT_GT(harness.world().player()->getPosition().x, TeleporterEnd) << "the walk to the teleporter";
            EXPECT_GT(framesSeen, 60) << "the sign in the view for a second of the walk";
        }
}

} // namespace
} // namespace zor
