#pragma once
// A plain-text input configuration file of the user folder, kept as its lines.
// Controls files hold "name = binding, binding, ..." entries; gamepad files hold one
// controller mapping per line.

#include <cstddef>
#include <string>
#include <vector>

namespace zor {

class ConfigFile {
public:
    // The largest user file read. The game's own are a few kilobytes; a huge one would cost
    // many times its size once split into lines, at every start.
    static constexpr std::size_t MaxUserFileSize = std::size_t(256) << 10;

    explicit ConfigFile(std::string path) : m_path(std::move(path)) {}

    const std::string& path() const { return m_path; }
    std::vector<std::string>& lines() { return m_lines; }
    const std::vector<std::string>& lines() const { return m_lines; }

    // Replaces the lines with those of the user file; true when at least one byte was read
    // (a missing or empty file counts as not read). One that is there but cannot be read (a
    // folder in its place, a failed read, more than MaxUserFileSize bytes, which is measured
    // before anything is read) counts as not read too: it is moved aside as ".corrupt-N",
    // with a warning.
    bool load();
    // Replaces the lines with those of a game data file, which must exist.
    void loadDefault(const std::string& gameDataName);
    // Writes the lines joined by "\r\n" (none after the last) to the user file; false when
    // it could not be written (the old file is left as it was).
    bool save() const;

    // The trimmed name and value of an entry line: false outside the lines, for a comment
    // (a line whose first character other than a blank is "#"), for a line that does not
    // split at "=" into exactly two parts, and for the "version" line.
    bool getEntry(std::size_t index, std::string& name, std::string& value) const;
    static bool isComment(const std::string& line);

private:
    std::string m_path;
    std::vector<std::string> m_lines;
};

} // namespace zor
