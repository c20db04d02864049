#pragma once
// The game's step trace as a program test reads it from the log: the program started with
// the debug switch "system"/"trace" logs every sixth update step its number, the game's
// clock and, while a game runs, the miner's place. Tests wait by it for the game to get
// somewhere, or for the game's own time to pass, instead of for a time on the wall clock,
// which a busy machine stretches while the game covers less ground.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace zor::test {

// The program's arguments that switch the trace on.
inline std::vector<std::string> traceSwitch() { return {"-debug", "system", "trace"}; }

// Where the miner stands, in the level's units (his feet).
struct MinerPlace {
    std::string level;
    int x = 0;
    int y = 0;
    std::string footing;  // "on the ground", "on a ladder" or "in the air"

    bool onTheGround() const { return footing == "on the ground"; }
};

// The update steps from one line of the trace to the next: the finest the trace tells the
// game's time, a tenth of a second. No frame of the game runs more steps than this (a frame
// counts 0.1 s at most), so two lines are never written by one frame.
constexpr long long StepsPerTraceLine = 6;

// One line of the trace.
struct TraceLine {
    long long step = 0;
    double clock = 0.0;  // seconds of the game's time
    std::optional<MinerPlace> miner;  // only while a game runs and shows its level
};

// The line of the trace that starts at `at` in the log, nothing when it is not one.
inline std::optional<TraceLine> traceLineAt(const std::string& log, std::size_t at) {
    const std::size_t end = log.find('\n', at);
    if (end == std::string::npos) return std::nullopt;  // still being written
    const std::string line = log.substr(at, end - at);
    TraceLine trace;
    int read = 0;
    if (std::sscanf(line.c_str(), "Step %lld at %lf s%n", &trace.step, &trace.clock, &read) != 2) return std::nullopt;
    const std::string minerMark = ": miner at ";
    if (line.compare(std::size_t(read), minerMark.size(), minerMark) != 0) return trace;
    MinerPlace place;
    int placeEnd = 0;
    if (std::sscanf(line.c_str() + read + minerMark.size(), "(%d, %d) in %n", &place.x, &place.y, &placeEnd) != 2 ||
        placeEnd == 0)
        return trace;
    const std::string rest = line.substr(std::size_t(read) + minerMark.size() + std::size_t(placeEnd));
    const std::size_t comma = rest.find(", ");
    if (comma == std::string::npos) return trace;
    place.level = rest.substr(0, comma);
    // What the trace tells after the footing (the fight, in the vault) follows a semicolon.
    const std::size_t told = rest.find("; ", comma);
    place.footing = rest.substr(comma + 2, told == std::string::npos ? std::string::npos : told - comma - 2);
    trace.miner = place;
    return trace;
}

// Every whole line of the trace in the log from the character `from` on, in order.
inline std::vector<TraceLine> traceLines(const std::string& log, std::size_t from = 0) {
    static const std::string mark = "Trace Debug: ";
    std::vector<TraceLine> lines;
    for (std::size_t at = log.find(mark, from); at != std::string::npos; at = log.find(mark, at + 1))
        if (const std::optional<TraceLine> line = traceLineAt(log, at + mark.size())) lines.push_back(*line);
    return lines;
}

// The last whole line of the trace in the log, nothing when there is none yet.
inline std::optional<TraceLine> lastTraceLine(const std::string& log) {
    static const std::string mark = "Trace Debug: ";
    for (std::size_t at = log.rfind(mark); at != std::string::npos; at = at == 0 ? std::string::npos : log.rfind(mark, at - 1))
        if (const std::optional<TraceLine> line = traceLineAt(log, at + mark.size())) return line;
    return std::nullopt;
}

// The trace's test that the game has taken keys sent to its window before the first line it
// is shown, and its clock has run on by `seconds` from that line, as near as the trace tells.
// The game reads keys once a frame, and a busy machine's frame runs up to a line's steps
// (StepsPerTraceLine): the first line may come from the frame that was under way when the
// keys came, the next one only from a later frame, which took them. A key let go sooner
// could reach the game in the frame its press does, and be seen as never held.
struct KeysTaken {
    explicit KeysTaken(double after = 0.0) : seconds(after) {}
    double seconds;
    std::optional<TraceLine> first;
    bool operator()(const TraceLine& line) {
        if (!first) first = line;
        return line.step >= first->step + StepsPerTraceLine && line.clock >= first->clock + seconds;
    }
};

inline std::string describe(const std::optional<MinerPlace>& place) {
    if (!place) return "nowhere in a level";
    return "at (" + std::to_string(place->x) + ", " + std::to_string(place->y) + ") in " + place->level + ", " +
           place->footing;
}

} // namespace zor::test
