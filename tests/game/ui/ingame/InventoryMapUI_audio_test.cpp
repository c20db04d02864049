// The inventory bar's cues on the real audio service (null output): which cue a selection
// plays when it opens, and when a money change closes it again at once.

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "Framework/audio/AudioHandler.h"
#include "Framework/core/events/SystemEvents.h"
#include "tests/game/ui/ingame/InventoryBarFixture.h"

#include <gtest/gtest.h>

namespace zor {
namespace {

class InventoryBarSound : public test::InventoryBar {
protected:
    InventoryBarSound() {
        setenv("ALSOFT_DRIVERS", "null", 0);
        if (!SystemEvents::exists()) events = std::make_unique<SystemEvents>();
        audio = std::make_unique<AudioHandler>();
        audio->init();
    }
    ~InventoryBarSound() override {
        audio.reset();
        events.reset();
    }

    // The cue of the sound started last, or "" when none started since the mark.
    std::string cueSince(double mark) const {
        const AudioSource* latest = nullptr;
        for (const AudioSource& source : audio->sources())
            if (source.cue >= 0 && source.startTime > mark && (!latest || source.startTime >= latest->startTime))
                latest = &source;
        return latest ? audio->soundList().cues[std::size_t(latest->cue)].name : std::string();
    }
    double now() const {
        double latest = -1.0;
        for (const AudioSource& source : audio->sources()) latest = std::max(latest, source.startTime);
        return latest;
    }

    std::unique_ptr<SystemEvents> events;
    std::unique_ptr<AudioHandler> audio;
};

TEST_F(InventoryBarSound, ASelectionThatAMoneyChangeClosesAtOncePlaysTheCancelCue) {
    struct Case {
        const char* name;
        std::int32_t cashChange;
        std::int32_t orbsChange;
        const char* cue;
        std::int32_t selected;
    };
    const Case cases[] = {
        {"money unchanged", 0, 0, "menu_select", 1},
        {"cash changed", 25, 0, "menu_cancel", -1},
        {"orbs changed", 0, 2, "menu_cancel", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        screen->clearSelection();
        step();
        world.progress.cash += c.cashChange;
        world.progress.orbs += c.orbsChange;
        const double mark = now();
        screen->selectSlot(1);
        EXPECT_EQ(screen->selectedSlot(), c.selected);
        EXPECT_EQ(cueSince(mark), c.cue);
    }
}

} // namespace
} // namespace zor
