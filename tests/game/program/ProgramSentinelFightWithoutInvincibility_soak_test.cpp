// The fight as a person plays it, who can die: a claim saved at the deep vault's landing (the
// pick sharpened and the drill bought, as the quests ask, no armour) walks into the sentinel's
// vault and, by keys alone and without the invincible switch, breaks the generators the
// sentinel calls, strikes the crawlers that come near, steps out of the lasers it sees, stands
// under the open orb and strikes up until it falls. A death is continued from the game-over
// box, which starts the miner again at the vault's door in the phase it had reached; the end
// scene must come within three tries. Everything the test knows of the fight it reads from the
// frames a reaction late, as a player does; the log says when a try began, when the game-over
// box came and when the end scene came. The keys are held and let go by what the frames show,
// never for a time. Its tries, deaths and time are printed; the frames of each death, each
// field's fall and the end are kept as "screenshots/sentinel-alone-<moment>.png".

#include "tests/game/program/PlayerFixture.h"
#include "tests/game/program/SentinelScene.h"
#include "tests/game/program/UserFiles.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace zor::test {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int MostTries = 3;
// Of the game's time: three phases of 3, 5 and 7 generators of six strikes, twelve strikes
// up at the orb in each and the crawlers between, at most three times over.
constexpr double LongestFight = 400.0;
// The orb hangs in the first view of the vault.
constexpr double OrbInSight = 20.0;
// The last guard on the wall clock, for a game that stopped: a busy machine may run the game
// several times slower.
constexpr auto LongestWait = std::chrono::seconds(int(LongestFight)) * GameProcess::LoadAllowance;
// The vault in units, as placed by the orb (over X 440): the walls stand inside X 40 and 840.
constexpr int OrbVaultX = 440;
constexpr int VaultLeftEnd = 80;
constexpr int VaultRightEnd = 800;
// The pick reaches 50 units ahead of the miner's middle and a generator stands 16 each side of
// its own; a walk stops this short of where it goes, as the miner runs on while the frame that
// shows him there comes.
constexpr int GeneratorReach = 40;
constexpr int GeneratorStandOff = 26;
constexpr int UnderTheOrb = 24;
// A crawler this near the helmet's middle is struck; a burning laser's column this near is
// stepped out of.
constexpr int CrawlerReach = 50;
constexpr int CrawlerComing = 100;
constexpr int LaserReach = 50;
// The band where crawlers walk, and the band over the miner's helmet and under the orb, where
// a laser that comes down near him shows and neither his red nor the eye's does; the least
// pixels of each.
constexpr FrameArea CrawlerBand{0, 250, 566, 30};
constexpr FrameArea OverTheHelmet{0, 234, 566, 12};
constexpr std::size_t CrawlerPixels = 25;
constexpr std::size_t LaserPixels = 6;
// Under the orb, down to the floor: a laser's line crosses it from the eye, some 150 pixels of
// it (the sighting line 2 wide, the burning one 14); a burst of red there is far smaller.
constexpr FrameArea BelowTheOrb{0, 150, 566, 130};
constexpr std::size_t BeamPixels = 120;
constexpr int OrbHalfWidth = 60;
constexpr int OrbBottom = 232;

// A crawler's mire green: green well over red and blue, in the lamp's light or out of it.
bool mireGreen(const std::uint8_t* p) { return p[1] >= 50 && p[1] >= p[2] + 25 && p[1] >= p[0] + 40; }
// A laser's red, brighter than anything else red in the vault.
bool laserRed(const std::uint8_t* p) { return p[2] >= 200 && p[1] <= 140 && p[0] <= 140; }

// The middles of what shows in the look, of at least `least` pixels.
template <class Look>
std::vector<int> middlesOf(const CapturedImage& frame, FrameArea area, Look look, std::size_t least) {
    std::vector<int> found;
    for (const Blob& b : blobs(frame, area, look))
        if (b.pixels >= least) found.push_back(b.middle);
    return found;
}

int nearestTo(const std::vector<int>& places, int at) {
    return *std::min_element(places.begin(), places.end(),
                             [&](int a, int b) { return std::abs(a - at) < std::abs(b - at); });
}

// The game's window as a player meets it, through a connection of the test's own to the X
// server: its picture read straight from the server, and keys pressed and let go through the
// server's test extension, as xdotool presses them. A program started for every look and
// every key takes up to a second on a busy machine, and keys that follow frames that old
// would play a slower player than the one the fight is made for.
class GameWindow {
public:
    explicit GameWindow(const std::string& display) : m_display(XOpenDisplay(display.c_str())) {
        if (!m_display) return;
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        m_window = find(DefaultRootWindow(m_display));
        if (m_window) {
            XWindowAttributes attributes;
            Window child = 0;
            XGetWindowAttributes(m_display, m_window, &attributes);
            XTranslateCoordinates(m_display, m_window, DefaultRootWindow(m_display), 0, 0, &m_area.x, &m_area.y, &child);
            m_area.width = attributes.width;
            m_area.height = attributes.height;
            XSetInputFocus(m_display, m_window, RevertToParent, CurrentTime);
        }
        // The extension's library comes with xdotool, whose presses the other program tests use.
        if ((m_extension = dlopen("libXtst.so.6", RTLD_NOW)))
            m_fakeKey = reinterpret_cast<FakeKey>(dlsym(m_extension, "XTestFakeKeyEvent"));
        XSync(m_display, False);
    }
    ~GameWindow() {
        if (m_display) XCloseDisplay(m_display);
        if (m_extension) dlclose(m_extension);
    }
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    bool ready() const { return m_window != 0 && m_fakeKey != nullptr && m_area.width > 0; }
    // The window's picture as a capture lays it out; nothing when it could not be read.
    std::optional<CapturedImage> frame() const {
        if (!ready()) return std::nullopt;
        XImage* shot = XGetImage(m_display, DefaultRootWindow(m_display), m_area.x, m_area.y, unsigned(m_area.width),
                                 unsigned(m_area.height), AllPlanes, ZPixmap);
        if (!shot) return std::nullopt;
        CapturedImage frame{m_area.width, m_area.height, {}};
        frame.pixels.resize(std::size_t(frame.width) * std::size_t(frame.height) * 4);
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const unsigned long p = XGetPixel(shot, x, y);
                std::uint8_t* to =
                    &frame.pixels[(std::size_t(frame.height - 1 - y) * std::size_t(frame.width) + std::size_t(x)) * 4];
                to[0] = std::uint8_t(p), to[1] = std::uint8_t(p >> 8), to[2] = std::uint8_t(p >> 16), to[3] = 255;
            }
        XDestroyImage(shot);
        return frame;
    }
    // The key by its X name ("Left", "j"), pressed or let go.
    void key(const std::string& name, bool down) const {
        if (!ready()) return;
        const KeyCode code = XKeysymToKeycode(m_display, XStringToKeysym(name.c_str()));
        m_fakeKey(m_display, code, down ? True : False, CurrentTime);
        // At the server once back, so that the game's time it is held is counted from then.
        XSync(m_display, False);
    }

private:
    using FakeKey = int (*)(Display*, unsigned int, Bool, unsigned long);
    Window find(Window under) const {
        char* name = nullptr;
        if (XFetchName(m_display, under, &name) && name) {
            const bool game = std::string(name) == "Morrowdeep";
            XFree(name);
            if (game) return under;
        }
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        Window found = 0;
        if (XQueryTree(m_display, under, &root, &parent, &children, &count))
            for (unsigned i = 0; i < count && !found; ++i) found = find(children[i]);
        if (children) XFree(children);
        return found;
    }

    Display* m_display;
    Window m_window = 0;
    FrameArea m_area;
    void* m_extension = nullptr;
    FakeKey m_fakeKey = nullptr;
};

class SentinelFightAlone : public PlayerTest {
protected:
    // Holds the key down, letting go of the one held before; "" lets go.
    void hold(const std::string& key) {
        if (key == m_held) return;
        if (!m_held.empty()) m_window->key(m_held, false);
        if (!key.empty()) m_window->key(key, true);
        m_held = key;
    }
    // A key pressed and let go as a finger taps it, with `with` held through it when given
    // (a direction turns the swing; a tap of a direction alone steps the miner a few pixels).
    void tap(const std::string& key, const std::string& with = std::string()) {
        hold(with);
        press(key);
        hold("");
    }
    // The key pressed and let go once the game has taken it (waitUntilTaken).
    void press(const std::string& key) {
        m_window->key(key, true);
        waitUntilTaken(0ms, m_game);
        m_window->key(key, false);
    }
    // Toward x from `at`: walked while far, stepped by taps when near, so that the miner does
    // not run past it in the time the next frame takes; true once there.
    bool approach(int x, int at, int near) {
        const int apart = x - at;
        if (std::abs(apart) <= near) {
            hold("");
            return true;
        }
        const std::string way = apart < 0 ? "Left" : "Right";
        if (std::abs(apart) < near + 30)
            tap(way);
        else
            hold(way);
        return false;
    }
    static void keep(const CapturedImage& frame, const std::string& moment) {
        keepPicture(frame, "sentinel-alone-" + moment);
    }

    std::unique_ptr<GameWindow> m_window;
    GameProcess* m_game = nullptr;
    std::string m_held;
};

// Where a laser seen in the frame comes down near the floor, over the miner's helmet: none
// while no laser's line shows below the orb.
std::optional<int> laserLanding(const CapturedImage& frame, int orbX) {
    std::size_t beam = 0;
    forEachPixel(frame, BelowTheOrb, [&](const std::uint8_t* p) {
        const std::size_t index = std::size_t(p - frame.pixels.data()) / 4;
        const int x = int(index % std::size_t(frame.width));
        const int y = frame.height - 1 - int(index / std::size_t(frame.width));
        if (laserRed(p) && (std::abs(x - orbX) > OrbHalfWidth || y > OrbBottom)) ++beam;
    });
    if (beam < BeamPixels) return std::nullopt;
    const std::vector<int> crossings = middlesOf(frame, OverTheHelmet, laserRed, LaserPixels);
    if (crossings.empty()) return std::nullopt;
    return crossings.front();
}

TEST_F(SentinelFightAlone, ThePlayersKeysWinTheFightWithoutInvincibilityWithinThreeTries) {
    PlayedClaim claim = claimAtTheVaultLanding();
    claim.items["drill_1"] = 1;
    writeClaim(user, claim);
    const std::unique_ptr<GameProcess> running = startShownGame(errors(), log());
    GameProcess& game = *running;
    ASSERT_TRUE(walkIntoTheVault(game)) << failureText();

    // The game's time in the vault, by its step trace.
    const double start = gameClock();
    const auto seconds = [&] { return gameClock() - start; };
    const auto wallStart = Clock::now();
    m_game = &game;
    const auto ended = [&] { return logged("Entered shalebury_end") > 0; };
    const auto tries = [&] { return int(logged("Entered sentinel_vault at [start]")); };
    m_window = std::make_unique<GameWindow>(display.name());
    ASSERT_TRUE(m_window->ready()) << "no game window, or no test extension, on the display";
    double debugKept = 0.0;
    std::size_t deathsSeen = 0;
    int fieldFalls = 0;
    bool open = false;
    std::optional<int> miner;
    int orbX = -1;
    int sweep = 1;
    std::ostringstream trace;
    std::optional<CapturedImage> last;
    while (!ended() && game.running() && seconds() < LongestFight &&
           Clock::now() - wallStart < LongestWait) {
        if (logged("Showed banner gameover ") > deathsSeen) {
            ++deathsSeen;
            hold("");
            if (last) keep(*last, "death-" + std::to_string(deathsSeen));
            trace << seconds() << " s: died\n";
            if (tries() >= MostTries) break;
            ASSERT_TRUE(pressUntilLoggedTimes(game, "Return", "Entered sentinel_vault at [start]", std::size_t(tries() + 1)))
                << failureText();
            miner.reset();
            open = false;
            continue;
        }
        const std::optional<CapturedImage> frame = m_window->frame();
        if (!frame) continue;
        last = frame;
        if (seconds() > debugKept + 4.0) debugKept = seconds(), keep(*frame, "debug-" + std::to_string(int(debugKept)));
        const Scene scene = read(*frame, miner);
        if (scene.miner) miner = scene.miner;
        if (scene.orb != Orb::Unseen) orbX = scene.orbX;
        if (orbX < 0) {
            ASSERT_LT(seconds(), OrbInSight) << "no frame of the vault showed the orb\n" << failureText();
            continue;
        }
        if (scene.orb == Orb::Open && !open) {
            ++fieldFalls;
            keep(*frame, "open-" + std::to_string(fieldFalls));
        }
        if (scene.orb != Orb::Unseen) open = scene.orb == Orb::Open;
        trace << seconds() << " s: orb " << nameOf(scene.orb) << " at " << scene.orbX << ", miner at "
              << scene.miner.value_or(-1) << ":";
        const auto note = [&](const std::string& what) { trace << " " << what << "\n"; };
        if (scene.orb == Orb::Fallen) {
            hold("");
            keep(*frame, "fallen");
            note("the orb has fallen");
            game.waitUntil(ended, 60s);
            break;
        }
        if (!miner) {
            tap("j");
            note("no miner seen");
            continue;
        }
        const int at = *miner;
        const auto inVault = [&](int x) { return x - orbX + OrbVaultX; };

        // A laser coming down near the miner: out of its line, to the side it is not on (the
        // other side by a wall).
        if (const std::optional<int> laser = laserLanding(*frame, scene.orbX);
            laser && std::abs(*laser - at) < LaserReach) {
            bool left = *laser > at;
            if (left && inVault(at) < VaultLeftEnd + 60) left = false;
            if (!left && inVault(at) > VaultRightEnd - 60) left = true;
            hold(left ? "Left" : "Right");
            note("out of a laser at " + std::to_string(*laser));
            continue;
        }
        std::vector<int> generators = scene.generators;
        generators.erase(std::remove_if(generators.begin(), generators.end(),
                                        [&](int g) { return inVault(g) < VaultLeftEnd || inVault(g) > VaultRightEnd; }),
                         generators.end());
        // A crawler in the pick's reach is struck; one near is stepped up to, as it stops a
        // cell short of the miner to bite, unless a generator stands between them.
        const std::vector<int> crawlers = middlesOf(*frame, CrawlerBand, mireGreen, CrawlerPixels);
        if (!crawlers.empty()) {
            const int crawler = nearestTo(crawlers, at);
            const int side = crawler < at ? -1 : 1;
            const bool walledOff = std::any_of(generators.begin(), generators.end(),
                                               [&](int g) { return (g - at) * (g - crawler) < 0; });
            if (std::abs(crawler - at) < CrawlerReach) {
                tap("j", side < 0 ? "Left" : "Right");
                note("struck a crawler at " + std::to_string(crawler));
                continue;
            }
            if (std::abs(crawler - at) < CrawlerComing && !walledOff) {
                approach(crawler - side * (CrawlerReach - 10), at, 6);
                note("to a crawler at " + std::to_string(crawler));
                continue;
            }
        }
        if (open) {
            if (!approach(scene.orbX, at, UnderTheOrb)) {
                note("to the orb");
                continue;
            }
            // Up held through the swing, which lands a moment after the press.
            hold("w");
            press("j");
            note("struck up");
            continue;
        }
        if (generators.empty()) {
            if (inVault(at) < VaultLeftEnd + 20) sweep = 1;
            if (inVault(at) > VaultRightEnd - 20) sweep = -1;
            hold(sweep < 0 ? "Left" : "Right");
            note("looking for generators");
            continue;
        }
        const int generator = nearestTo(generators, at);
        const int way = generator < at ? -1 : 1;
        sweep = way;
        if (!approach(generator - way * GeneratorStandOff, at, GeneratorReach - GeneratorStandOff)) {
            note("to the generator at " + std::to_string(generator));
            continue;
        }
        tap("j", way < 0 ? "Left" : "Right");
        note("struck the generator at " + std::to_string(generator));
    }
    hold("");
    const double took = seconds();
    if (last) keep(*last, "last");
    std::cout << "[ FIGHT    ] without invincibility: " << took << " s in the vault, " << tries() << " tr"
              << (tries() == 1 ? "y" : "ies") << ", " << deathsSeen << " death" << (deathsSeen == 1 ? "" : "s")
              << ", the field seen down " << fieldFalls << " times, "
              << (ended() ? "then the end scene" : "no end scene") << std::endl;
    ASSERT_GE(orbX, 0) << "no frame of the vault showed the orb\n" << trace.str();
    EXPECT_TRUE(ended()) << "no end scene after " << took << " s and " << tries() << " tries\n"
                         << trace.str() << failureText();
    EXPECT_LE(tries(), MostTries) << trace.str();
    if (ended()) keepFrame(game, "sentinel-alone-end", 3000ms);

    expectAnEndWithoutErrors(game);
}

} // namespace
} // namespace zor::test
