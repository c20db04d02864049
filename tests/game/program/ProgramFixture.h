#pragma once
// Starting the real program as a separate process on the sample data, each on a virtual X
// server of its own, and looking at what it shows and writes.

#include "Framework/core/commands/NamedPipe.h"
#include "Framework/platform/LocalSocket.h"
#include "tests/game/program/GameTrace.h"
#include "tests/game/program/PlayersHands.h"
#include "tests/support/common/TempFolder.h"
#include "tools/spriteset_writer/writer/PngWriter.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zor::test {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A virtual X server of one test's own. A game draws hundreds of frames a second into its
// window, which would slow every other test on a shared server.
class VirtualDisplay {
public:
    // On a free display number, or on the one named (":5"); its screen as Xvfb takes it
    // ("1920x1080x24").
    explicit VirtualDisplay(const std::string& wanted = std::string(), const std::string& screen = "1280x720x24") {
        int fds[2];
        if (pipe(fds) != 0) return;
        gameNiceness(); // the server runs at the test's raised priority
        m_pid = fork();
        if (m_pid == 0) {
            close(fds[0]);
            const int quiet = open("/dev/null", O_WRONLY);
            if (quiet >= 0) {
                dup2(quiet, STDOUT_FILENO);
                dup2(quiet, STDERR_FILENO);
            }
            // The server picks a free display number and writes it to the pipe when ready.
            const std::string fd = std::to_string(fds[1]);
            std::vector<const char*> arguments = {"Xvfb"};
            if (!wanted.empty()) arguments.push_back(wanted.c_str());
            for (const char* argument : {"-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp"})
                arguments.push_back(argument);
            arguments.push_back(nullptr);
            execvp("Xvfb", const_cast<char* const*>(arguments.data()));
            _exit(127);
        }
        close(fds[1]);
        std::string number;
        pollfd ready{fds[0], POLLIN, 0};
        char c = 0;
        while (poll(&ready, 1, 30000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) m_name = ":" + number;
    }
    ~VirtualDisplay() { stop(); }
    // Ends the server now, as a session that logs out or a dropped forwarding would.
    void stop() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
        m_pid = -1;
    }
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Empty when the server did not start.
    const std::string& name() const { return m_name; }

private:
    pid_t m_pid = -1;
    std::string m_name;
};

// The environment of a game: variables to set, and variables to remove (empty values).
using Environment = std::map<std::string, std::string>;

class GameProcess {
public:
    // Starts the game (or another program) in `folder` with the environment changed;
    // standard error goes to `errorFile`, standard output (the log) to `logFile` when one
    // is named.
    GameProcess(const fs::path& folder, const Environment& environment, const std::vector<std::string>& arguments,
                const fs::path& errorFile, const fs::path& logFile = fs::path(),
                const std::string& program = ZOR_PROGRAM_PATH) {
        std::vector<std::string> argv = {program};
        argv.insert(argv.end(), arguments.begin(), arguments.end());
        const std::vector<std::string> trace = traceSwitch();
        m_traced = std::search(arguments.begin(), arguments.end(), trace.begin(), trace.end()) != arguments.end();
        // Gone before the start, so nothing an earlier run wrote is taken for this one's.
        std::error_code ignored;
        fs::remove(errorFile, ignored);
        if (!logFile.empty()) fs::remove(logFile, ignored);
        const int niceness = gameNiceness();
        m_pid = fork();
        if (m_pid == 0) {
            setpriority(PRIO_PROCESS, 0, niceness);
            if (chdir(folder.c_str()) != 0) _exit(127);
            for (const auto& [name, value] : environment) {
                if (value.empty())
                    unsetenv(name.c_str());
                else
                    setenv(name.c_str(), value.c_str(), 1);
            }
            const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (fd < 0 || dup2(fd, STDERR_FILENO) < 0) _exit(127);
            if (!logFile.empty()) {
                const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                if (log < 0 || dup2(log, STDOUT_FILENO) < 0) _exit(127);
            }
            std::vector<char*> raw;
            for (std::string& a : argv) raw.push_back(a.data());
            raw.push_back(nullptr);
            execv(raw[0], raw.data());
            _exit(127);
        }
    }
    ~GameProcess() {
        if (m_pid > 0 && !m_finished) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }

    bool running() {
        if (m_finished) return false;
        const pid_t done = waitpid(m_pid, &m_status, WNOHANG);
        if (done == m_pid) m_finished = true;
        return !m_finished;
    }
    // Timeouts are guards against a process that hangs, given as on an idle machine: each
    // is stretched this many times over, as a machine loaded four times over its cores runs
    // a program several times slower. No test decides by one.
    static constexpr int LoadAllowance = 4;
    // Waits until `ready` holds or the process ends; false on a timeout (LoadAllowance).
    template <class Ready>
    bool waitUntil(Ready ready, std::chrono::seconds timeout) {
        const auto end = std::chrono::steady_clock::now() + timeout * LoadAllowance;
        while (std::chrono::steady_clock::now() < end) {
            if (ready() || !running()) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    // The exit status (0..255), or -1 when the process did not exit by itself in time
    // (LoadAllowance) or was ended by a signal.
    int exitCode(std::chrono::seconds timeout) {
        if (!waitUntil([] { return false; }, timeout)) return -1;
        return WIFEXITED(m_status) ? WEXITSTATUS(m_status) : -1;
    }
    void signal(int number) {
        if (!m_finished) kill(m_pid, number);
    }
    pid_t pid() const { return m_pid; }
    // Started with the step trace in its log (traceSwitch).
    bool traced() const { return m_traced; }

private:
    pid_t m_pid = -1;
    bool m_traced = false;
    int m_status = 0;
    bool m_finished = false;
};

inline std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A frame capture: 32-bit pixels, blue, green, red, alpha, rows bottom-up.
struct CapturedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

// Keeps a captured frame as a picture to look at.
// The text of a line in the game data's table of the language (empty when it has none).
inline std::string lineOf(const std::string& language, const std::string& id) {
    std::istringstream table(readText(fs::path("BundlePC") / "Language" / (language + ".csv")));
    for (std::string line; std::getline(table, line);) {
        if (line.compare(0, id.size() + 1, id + "\t") != 0) continue;
        const std::string text = line.substr(id.size() + 1);
        return text.substr(0, text.find('\t'));
    }
    return std::string();
}

inline void writeFramePng(const CapturedImage& frame, const fs::path& file) {
    spriteset::RgbaImage image(frame.width, frame.height);
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const std::uint8_t* in =
                &frame.pixels[(std::size_t(frame.height - 1 - y) * std::size_t(frame.width) + std::size_t(x)) * 4];
            std::uint8_t* out = image.at(x, y);
            out[0] = in[2], out[1] = in[1], out[2] = in[0], out[3] = 255;
        }
    spriteset::writePngFile(file.string(), image);
}

// The image when the file is complete, else nothing (the writer may still be at it).
inline std::optional<CapturedImage> readCapture(const fs::path& path) {
    const std::string bytes = readText(path);
    if (bytes.size() < 18) return std::nullopt;
    CapturedImage image;
    image.width = std::uint8_t(bytes[12]) | std::uint8_t(bytes[13]) << 8;
    image.height = std::uint8_t(bytes[14]) | std::uint8_t(bytes[15]) << 8;
    if (bytes.size() != 18 + std::size_t(image.width) * std::size_t(image.height) * 4) return std::nullopt;
    image.pixels.assign(bytes.begin() + 18, bytes.end());
    return image;
}

// A binary PPM ("P6", 8 bits a channel, rows top-down) as a frame capture is laid out;
// nothing when the file is not one or is cut short.
inline std::optional<CapturedImage> readPpm(const fs::path& path) {
    std::istringstream in(readText(path));
    std::string magic;
    int maximum = 0;
    CapturedImage image;
    in >> magic >> image.width >> image.height >> maximum;
    if (!in || magic != "P6" || maximum != 255 || image.width <= 0 || image.height <= 0) return std::nullopt;
    in.get();
    const std::size_t pixels = std::size_t(image.width) * std::size_t(image.height);
    std::string rgb(pixels * 3, '\0');
    if (!in.read(rgb.data(), std::streamsize(rgb.size()))) return std::nullopt;
    image.pixels.resize(pixels * 4);
    for (std::size_t y = 0; y < std::size_t(image.height); ++y)
        for (std::size_t x = 0; x < std::size_t(image.width); ++x) {
            const char* from = &rgb[(y * std::size_t(image.width) + x) * 3];
            std::uint8_t* to = &image.pixels[((std::size_t(image.height) - 1 - y) * std::size_t(image.width) + x) * 4];
            to[0] = std::uint8_t(from[2]), to[1] = std::uint8_t(from[1]), to[2] = std::uint8_t(from[0]), to[3] = 255;
        }
    return image;
}

// What the shell command writes to its standard output.
inline std::string commandOutput(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        for (std::size_t read; (read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, read);
        pclose(pipe);
    }
    return text;
}

inline std::vector<fs::path> filesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
    return files;
}

inline bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
// How often the text holds the part.
inline std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

// The processes whose environment holds the variable with the value: a game started with
// it and every process the game started in turn.
inline std::vector<pid_t> processesWith(const std::string& variable, const std::string& value) {
    const std::string entry = variable + "=" + value + std::string(1, '\0');
    std::vector<pid_t> found;
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        const std::string name = process.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (contains(readText(process.path() / "environ"), entry)) found.push_back(pid_t(std::stol(name)));
    }
    return found;
}

// Whether the condition holds within the time, a guard stretched as GameProcess's are.
template <class Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout * GameProcess::LoadAllowance;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(50ms);
    }
    return true;
}

// Whether every process with the variable's value has ended within the time.
inline bool noProcessLeft(const std::string& variable, const std::string& value, std::chrono::seconds timeout) {
    return eventually([&] { return processesWith(variable, value).empty(); }, timeout);
}

// What the sanitizers write when they find a fault.
inline bool hasSanitizerReport(const std::string& errors) {
    return contains(errors, "ERROR: AddressSanitizer") || contains(errors, "runtime error:") ||
           contains(errors, "ERROR: LeakSanitizer") || contains(errors, "WARNING: ThreadSanitizer");
}

class ProgramTest : public ::testing::Test {
protected:
    // The virtual X server's screen as Xvfb takes it.
    explicit ProgramTest(const std::string& screen = "1280x720x24") : display(std::string(), screen) {}
    void SetUp() override { ASSERT_FALSE(display.name().empty()) << "Xvfb did not start"; }

    // Where a test's game writes its standard error and its log.
    fs::path errors() const { return output / "stderr.txt"; }
    fs::path log() const { return output / "log.txt"; }
    std::string logText() const { return readText(log()); }
    // The log and the standard error, for a failure's message.
    std::string failureText() const { return logText() + readText(errors()); }
    // How often the log holds the line.
    std::size_t logged(const std::string& line) const { return occurrences(logText(), line); }
    // What the log's last line holding `line` writes after it (a prompt's keys); empty when
    // no line holds it.
    std::string loggedAfter(const std::string& line) const {
        const std::string text = logText();
        const std::size_t at = text.rfind(line);
        if (at == std::string::npos) return std::string();
        const std::size_t start = at + line.size();
        return text.substr(start, text.find('\n', start) - start);
    }
    // Ends the game as the desktop does and expects a clean exit: code 0, no error logged, no
    // sanitizer's report.
    void expectAnEndWithoutErrors(GameProcess& game) const {
        game.signal(SIGTERM);
        EXPECT_EQ(game.exitCode(60s), 0) << failureText();
        EXPECT_FALSE(contains(logText(), " Error: ")) << logText();
        EXPECT_FALSE(hasSanitizerReport(readText(errors()))) << readText(errors());
    }

    // Every game of the tests gets its own display, user folder and level-editor channel,
    // so games started side by side do not meet.
    Environment environment() const {
        return {{"DISPLAY", display.name()},
                {"ZOR_USER_DIR", user.path().string()},
                {"XDG_RUNTIME_DIR", runtime.path().string()},
                {"ALSOFT_DRIVERS", "null"},
                {"ZOR_NO_MESSAGEBOX", "1"}};
    }
    // A copy of the sample data's folder to break things in.
    fs::path copyOfBundle() const {
        fs::copy("BundlePC", work.path() / "BundlePC", fs::copy_options::recursive);
        return work.path();
    }

    // Sends command words to the game over its level-editor channel.
    void sendCommand(const std::vector<std::string>& words) const {
        test::ScopedEnv channelFolder("XDG_RUNTIME_DIR", runtime.path().string());
        std::string text;
        for (const std::string& word : words) text += "\"" + word + "\" ";
        std::string error;
        // The channel opens with the main loop, a moment after the log says the data is in;
        // ten seconds on an idle machine, stretched as the other guards are.
        for (int attempt = 0; attempt < 100 * GameProcess::LoadAllowance; ++attempt) {
            if (sendLocalMessage(kLevelEditorPipeName, text, &error)) return;
            std::this_thread::sleep_for(100ms);
        }
        FAIL() << "could not reach the game: " << error;
    }

    // Flips the debug switch over the level-editor channel and waits until the game has
    // taken it, as its log says; false when it never does.
    bool flipDebugSwitch(GameProcess& game, const std::string& category, const std::string& name) const {
        const std::string line = "Debug flag \"" + category + "\"/\"" + name + "\" ";
        const std::size_t before = logged(line);
        sendCommand({"-debug", category, name});
        const auto taken = [&] { return logged(line) > before; };
        const bool flipped = game.waitUntil(taken, 120s) && taken();
        EXPECT_TRUE(flipped) << "the game never took the debug switch " << category << "/" << name << "\n"
                             << failureText();
        return flipped;
    }
    // The same for drawing switches of "game debug" (switchFlips), one after another.
    bool flipDrawingSwitches(GameProcess& game, const std::vector<std::string>& names) const {
        for (const std::string& name : names)
            if (!flipDebugSwitch(game, "game debug", name)) return false;
        return true;
    }

    // Runs `take` while the game's time stands still (the debug switch system/still) and the
    // game draws on, so that the pictures it takes show one moment however long a busy
    // machine takes to take them; false, with nothing taken, when the game never took the
    // switch.
    template <class Take>
    bool whileTimeStandsStill(GameProcess& game, Take take) const {
        if (!flipDebugSwitch(game, "system", "still")) return false;
        take();
        return flipDebugSwitch(game, "system", "still");
    }

    // One moment of the game drawn twice while its time stands still: as it is, and a few
    // steps after the game took the drawing switch of "game debug" (flipped back after).
    // Both are kept as screenshots, `name` and `name`-switched; nothing when either was not
    // taken.
    struct FramePair {
        CapturedImage shown;
        CapturedImage switched;
    };
    std::optional<FramePair> stillFramesAcrossSwitch(GameProcess& game, const std::string& name,
                                                     const std::string& drawingSwitch) const {
        std::optional<CapturedImage> shown, switched;
        const bool still = whileTimeStandsStill(game, [&] {
            shown = keepFrame(game, name, 0ms);
            if (!shown || !flipDebugSwitch(game, "game debug", drawingSwitch)) return;
            waitSteps(game, 12);
            switched = keepFrame(game, name + "-switched", 0ms);
            if (!flipDebugSwitch(game, "game debug", drawingSwitch)) switched.reset();
        });
        if (!still || !shown || !switched) return std::nullopt;
        return FramePair{*shown, *switched};
    }

    // Empties the user folder: the next game starts as on a new machine, a new claim with
    // the intro.
    void emptyUserFolder() const {
        for (const fs::directory_entry& entry : fs::directory_iterator(user.path())) fs::remove_all(entry.path());
    }
    // The settings file's element that chooses the language.
    static std::string languageSetting(const std::string& language) {
        return "<Setting Key=\"Language.Custom\" Value=\"" + language + "\"/>";
    }

    // The game on the sample data in a window of 640 x 360 (small captured frames), its log
    // going to `log` with the step trace in it, with more arguments (a control run's switch)
    // and more of the settings file's elements (a language) when given.
    std::unique_ptr<GameProcess> startShownGame(const fs::path& errors, const fs::path& log,
                                                const std::vector<std::string>& more = {},
                                                const std::string& moreSettings = std::string()) const {
        user.write("settings.xml",
                   "<Settings><Setting Key=\"Screen.WindowSize\" Value=\"640;360\"/>" + moreSettings + "</Settings>");
        std::vector<std::string> arguments = traceSwitch();
        arguments.insert(arguments.end(), {"-set", "Screen.VSync", "0"});
        arguments.insert(arguments.end(), more.begin(), more.end());
        auto game = std::make_unique<GameProcess>(fs::current_path(), environment(), arguments, errors, log);
        EXPECT_GT(game->pid(), 0);
        return game;
    }

    // Whether the data got loaded and the first frame shown in time; the worker may finish
    // the data before the main thread has shown its first frame.
    static bool waitUntilShown(GameProcess& game, const fs::path& log) {
        const auto shown = [&] {
            const std::string text = readText(log);
            return contains(text, "Game data loaded in ") && contains(text, "First frame shown ");
        };
        return game.waitUntil(shown, 120s) && shown();
    }

    // Turns on the capture mode until one whole frame is written; nothing when the game ends
    // or no frame comes.
    std::optional<CapturedImage> captureFrame(GameProcess& game) const {
        for (const fs::path& file : filesIn(user / "Captures")) fs::remove(file);
        sendCommand({"-debug", "system", "capture"});
        std::optional<CapturedImage> frame;
        game.waitUntil(
            [&] {
                for (const fs::path& file : filesIn(user / "Captures"))
                    if (file.filename().string().rfind("left", 0) == 0 && (frame = readCapture(file))) return true;
                return false;
            },
            120s);
        sendCommand({"-debug", "system", "capture"});
        return frame;
    }
    // The game window's picture as the X server shows it, taken as a player's screenshot is
    // (ImageMagick's import): the game is told nothing and plays on meanwhile. Nothing when
    // no window or no picture came.
    std::optional<CapturedImage> screenshot() const {
        const std::string window = commandOutput("DISPLAY=" + display.name() +
                                                 " xdotool search --limit 1 --name '^Morrowdeep$' 2>/dev/null");
        if (window.empty() || window.find_first_not_of("0123456789\n") != std::string::npos) return std::nullopt;
        const fs::path picture = output.path() / "screenshot.ppm";
        std::error_code ignored;
        fs::remove(picture, ignored);
        const std::string command = "DISPLAY=" + display.name() + " import -silent -window " +
                                    window.substr(0, window.find('\n')) + " -depth 8 ppm:" + picture.string() +
                                    " >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return std::nullopt;
        return readPpm(picture);
    }
    // Keeps the picture shown once `settle` of the game's time has passed for the screen to
    // open (waitGameTime), taken from the X server (screenshot), as
    // "screenshots/<file>.png" beside the tests, for people to look at; nothing (a failure
    // naming the file) when no picture came.
    std::optional<CapturedImage> keepFrame(GameProcess& game, const std::string& file,
                                           std::chrono::milliseconds settle = 1500ms) const {
        waitGameTime(settle, &game);
        std::optional<CapturedImage> frame = game.running() ? screenshot() : std::nullopt;
        EXPECT_TRUE(frame) << file << "\n" << failureText();
        if (frame) keepPicture(*frame, file);
        return frame;
    }
    // Keeps a frame already taken as "screenshots/<file>.png".
    static void keepPicture(const CapturedImage& frame, const std::string& file) {
        const fs::path folder = fs::current_path() / "screenshots";
        fs::create_directories(folder);
        writeFramePng(frame, folder / (file + ".png"));
    }
    // The name after the number of the test's next kept frame: "07-shop".
    std::string numbered(const std::string& name) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d-", ++m_kept);
        return number + name;
    }

    // Types a key into the game's window, as a player would; false when no window took it.
    bool typeKey(const std::string& key) const {
        const std::string command = "DISPLAY=" + display.name() +
                                    " xdotool search --name '^Morrowdeep$' windowfocus key " + key +
                                    " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }
    // The same where the window must be there.
    void pressKey(const std::string& key) const { EXPECT_TRUE(typeKey(key)) << "no game window took " << key; }

    // Presses the key until the log holds one more of the line; false when it never does.
    bool pressUntilAnother(GameProcess& game, const std::string& key, const std::string& line) const {
        const std::size_t before = logged(line);
        const auto more = [&] { return logged(line) > before; };
        for (int attempt = 0; attempt < 30 && game.running() && !more(); ++attempt) {
            pressKey(key);
            waitUntilWithin(game, more, 2s);
        }
        return more();
    }

    // Runs xdotool on the game's window, focused first, with the arguments ("keydown Right");
    // false when no window took them.
    bool onGameWindow(const std::string& arguments) const {
        const std::string command = "DISPLAY=" + display.name() +
                                    " xdotool search --name '^Morrowdeep$' windowfocus " + arguments + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // The game's step trace (GameTrace.h) as the log holds it now: its last line, and the
    // miner's place in it; nothing before the first line or outside a level.
    std::optional<TraceLine> lastTrace() const { return lastTraceLine(logText()); }
    // The game's clock in seconds by its last trace line; 0 before the first.
    double gameClock() const {
        const std::optional<TraceLine> line = lastTrace();
        return line ? line->clock : 0.0;
    }
    std::optional<MinerPlace> minerPlace() const {
        const std::optional<TraceLine> line = lastTrace();
        return line ? line->miner : std::nullopt;
    }

    // Waits until a line of the step trace written from now on passes `done`, which sees each
    // line once, in order; false when the game ends or the guard passes first. The guard is
    // a last resort, on the wall clock, for a game that stopped, stretched as GameProcess's
    // are. Without `game`, only the guard ends a wait for a game that ended.
    template <class Done>
    bool waitForTrace(Done done, std::chrono::seconds guard, GameProcess* game = nullptr) const {
        std::size_t from = logText().size();
        bool found = false;
        const auto seen = [&] {
            const std::string text = logText();
            if (text.size() < from) from = 0;  // a new game's log
            const std::size_t whole = text.rfind('\n');
            if (found || whole == std::string::npos || whole < from) return found;
            for (const TraceLine& line : traceLines(text, from))
                if (done(line)) return found = true;
            from = whole + 1;
            return false;
        };
        if (game) return game->waitUntil(seen, guard) && seen();
        return eventually(seen, guard);
    }
    // The step trace's last line, or, for a traced game that has written none yet (on a busy
    // machine its first frames come many seconds after its first state), its first line,
    // waited for: the wall clock meanwhile is no measure of the game's time. Nothing for a
    // game without the trace.
    std::optional<TraceLine> traceNow(GameProcess* game, std::chrono::milliseconds time) const {
        if (!lastTrace() && game && game->traced())
            waitForTrace([](const TraceLine&) { return true; }, guardFor(time), game);
        return lastTrace();
    }
    // Waits until the game's clock has run on by the time, by the step trace. A game started
    // without the trace waits on the wall clock, as it always did.
    bool waitGameTime(std::chrono::milliseconds time, GameProcess* game = nullptr) const {
        const std::optional<TraceLine> now = traceNow(game, time);
        if (!now) {
            std::this_thread::sleep_for(time);
            return true;
        }
        const double until = now->clock + double(time.count()) / 1000.0;
        return waitForTrace([&](const TraceLine& line) { return line.clock >= until; }, guardFor(time), game);
    }
    // Waits until `ready` holds, for the game's time at most (waitGameTime); whether it holds.
    template <class Ready>
    bool waitUntilWithin(GameProcess& game, Ready ready, std::chrono::milliseconds time) const {
        const std::optional<TraceLine> now = traceNow(&game, time);
        if (!now) {
            game.waitUntil(ready, std::chrono::ceil<std::chrono::seconds>(time));
            return ready();
        }
        const double until = now->clock + double(time.count()) / 1000.0;
        waitForTrace([&](const TraceLine& line) { return line.clock >= until || ready(); }, guardFor(time), &game);
        return ready();
    }
    // Waits until the game has run the number of update steps more, whether its clock runs
    // or stands still.
    bool waitSteps(GameProcess& game, long long steps) const {
        const std::optional<TraceLine> now = lastTrace();
        const long long until = (now ? now->step : 0) + steps;
        return waitForTrace([&](const TraceLine& line) { return line.step >= until; }, guardFor(steps * 17ms), &game);
    }
    // After keys were sent to the game's window: waits until the game has taken them and its
    // clock has run on by the time (KeysTaken). Without the trace, on the wall clock.
    bool waitUntilTaken(std::chrono::milliseconds time, GameProcess* game = nullptr) const {
        if (!lastTrace() && !(game && game->traced())) {
            std::this_thread::sleep_for(time);
            return true;
        }
        return waitForTrace(KeysTaken(double(time.count()) / 1000.0), guardFor(time), game);
    }
    // The guard of a wait for the game's time, as on an idle machine (GameProcess's
    // LoadAllowance stretches it).
    static std::chrono::seconds guardFor(std::chrono::milliseconds time) {
        return 30s + std::chrono::duration_cast<std::chrono::seconds>(time * 2);
    }

    // Holds the keys (names separated by spaces) down until the miner's place passes
    // `reached` (a function of the MinerPlace); false, with the keys let go, when the game
    // ends or the guard passes first. The place is a tenth of a second late at most, and the
    // keys are let go a moment after: a goal leaves room for the way on.
    template <class Reached>
    bool holdKeysUntil(GameProcess& game, const std::string& keys, Reached reached, std::chrono::seconds guard = 120s) {
        return holdKeysUntilTrace(
            game, keys, [&](const TraceLine& line) { return line.miner && reached(*line.miner); }, guard);
    }
    // Holds the keys down until the miner has stood in one place for the game's `still`
    // time: against a wall, or at stone the pick only sparks on. False, with the keys let
    // go, when the game ends or the guard passes first.
    bool holdKeysUntilStill(GameProcess& game, const std::string& keys, std::chrono::milliseconds still = 1500ms,
                            std::chrono::seconds guard = 300s) {
        std::optional<MinerPlace> place;
        double since = 0.0;
        const auto stood = [&](const TraceLine& line) {
            if (!line.miner) return false;
            const MinerPlace& now = *line.miner;
            if (!place || place->x != now.x || place->y != now.y || place->level != now.level) {
                place = now;
                since = line.clock;
            }
            return line.clock - since >= double(still.count()) / 1000.0;
        };
        return holdKeysUntilTrace(game, keys, stood, guard);
    }
    // The same until a line of the trace passes `done` (waitForTrace).
    template <class Done>
    bool holdKeysUntilTrace(GameProcess& game, const std::string& keys, Done done, std::chrono::seconds guard) {
        if (!onGameWindow("keydown " + keys)) {
            ADD_FAILURE() << "no game window took " << keys;
            return false;
        }
        const bool reached = waitForTrace(done, guard, &game);
        onGameWindow("keyup " + keys);
        return reached;
    }

    // Clicks the left mouse button at the window position (pixels from its top left),
    // held until the game has taken the press (waitUntilTaken): it reads the pointer once a
    // step.
    void clickAt(int x, int y, GameProcess* game = nullptr) const {
        const std::string move = "mousemove --window %1 " + std::to_string(x) + " " + std::to_string(y);
        EXPECT_TRUE(onGameWindow(move + " mousedown 1")) << "no game window took a click at " << x << ", " << y;
        waitUntilTaken(0ms, game);
        onGameWindow(move + " mouseup 1");
    }

    // Presses the key until the log holds the text; false when it never does (pressUntil).
    bool pressUntilLogged(GameProcess& game, const std::string& key, const fs::path& log,
                          const std::string& text) const {
        return pressUntil(game, key, log, [&] { return contains(readText(log), text); });
    }
    // Presses the key until `done` holds; false when it never does. A press is repeated only
    // once the program has logged nothing but its trace for the patience, of the game's time:
    // a press it took may take long to show its screen (the logos' fade, a menu's outro, a
    // game built on a busy machine while the intro fades), and a second press would reach
    // that screen and go on past it (into the pause menu).
    template <class Done>
    bool pressUntil(GameProcess& game, const std::string& key, const fs::path& log, Done done,
                    std::chrono::seconds patience = 2s) const {
        for (int attempt = 0; attempt < 30 && game.running() && !done(); ++attempt) {
            pressKey(key);
            std::size_t lines = untracedLines(log);
            for (int quiet = 0; quiet < 10 && !done(); ++quiet) {
                waitUntilWithin(game, done, patience);
                if (untracedLines(log) == lines) break;
                lines = untracedLines(log);
            }
        }
        return done();
    }
    // The lines of the log other than the step trace's.
    static std::size_t untracedLines(const fs::path& log) {
        const std::string text = readText(log);
        return occurrences(text, "\n") - occurrences(text, "Trace Debug: ");
    }

    // Walks the front end as a player does, from the logos into the in-game state of a new
    // game: the logos skipped, "select profile" in the main menu, the first slot, the intro
    // skipped with the skip key (a slot that has seen it goes straight into the game). Each
    // screen is waited for by its line in the log, and no key is pressed after the last;
    // false, with the failure noted, when one never comes.
    bool walkIntoTheGame(GameProcess& game, const fs::path& log) const {
        const std::vector<std::pair<std::string, std::string>> walk = {
            {"Return", "Opened screen main menu"},
            {"Return", "Opened screen menu_save"},
            {"Return", "Started state In"},
            {"Escape", "Started state Ingame"},
        };
        for (const auto& [key, line] : walk) {
            if (pressUntilLogged(game, key, log, line)) continue;
            ADD_FAILURE() << "never logged \"" << line << "\":\n" << readText(log);
            return false;
        }
        return true;
    }
    // The same walk on into the town, once the game is built.
    bool playFromTheMenus(GameProcess& game, const fs::path& log) const {
        if (!walkIntoTheGame(game, log)) return false;
        const auto built = [&] { return contains(readText(log), "Game built and handed back"); };
        if (game.waitUntil(built, 120s) && built()) return true;
        ADD_FAILURE() << "the game was not built:\n" << readText(log);
        return false;
    }

    // Leaves the game the player's way: the pause menu's main-menu button, then yes. Escape
    // also skips a conversation that holds the pause button back, so the walk is repeated.
    bool quitThroughPauseMenu(GameProcess& game, const fs::path& log) const {
        const std::string text = "Game destroyed, back to the menus";
        const auto logged = [&] { return contains(readText(log), text); };
        for (int attempt = 0; attempt < 20 && game.running() && !logged(); ++attempt) {
            for (const char* key : {"Escape", "Up", "Return", "Left", "Return"}) {
                pressKey(key);
                waitGameTime(600ms, &game);
            }
            waitUntilWithin(game, logged, 3s);
        }
        return logged();
    }

    VirtualDisplay display;
    test::TempFolder user;
    test::TempFolder runtime;
    test::TempFolder work;
    test::TempFolder output;
    int m_kept = 0;
};



} // namespace zor::test
