#pragma once
// Writes the game's state sections one after the other (StateSections, SteeringSections):
// begin opens a section and hands out its hash, the next begin (or the end) closes it.

#include "tests/support/game/StateHash.h"
#include "tests/support/game/StateSections.h"

#include <cstdint>
#include <initializer_list>
#include <vector>

namespace zor::test {

class SectionWriter {
public:
    SectionWriter(std::int32_t firstId, StateUse use, std::vector<StateSection>& sections)
        : m_firstId(firstId), m_use(use), m_sections(sections) {
        m_sections.clear();
    }
    ~SectionWriter() { close(); }
    SectionWriter(const SectionWriter&) = delete;
    SectionWriter& operator=(const SectionWriter&) = delete;

    StateHash& begin(const char* part, std::int32_t entityId = WorldPart) {
        close();
        m_open = {part, entityId, 0};
        m_hash = StateHash(sealing() ? StateHash::Mix::Words : StateHash::Mix::Bytes);
        m_isOpen = true;
        return m_hash;
    }
    // An id by its distance from the game's first; 0 (none) apart.
    std::uint64_t relative(std::int32_t id) const {
        return std::uint64_t(id == 0 ? -1 : std::int64_t(id) - m_firstId);
    }
    // The seal's sections besides the hash's are wanted.
    bool sealing() const { return m_use == StateUse::Seal; }

private:
    void close() {
        if (!m_isOpen) return;
        m_open.digest = m_hash.value();
        m_sections.push_back(m_open);
        m_isOpen = false;
    }

    std::int32_t m_firstId;
    StateUse m_use;
    std::vector<StateSection>& m_sections;
    StateSection m_open{};
    StateHash m_hash;
    bool m_isOpen = false;
};

inline void addFloats(StateHash& hash, std::initializer_list<float> values) {
    for (float value : values) hash.add(value);
}

inline void addFlags(StateHash& hash, std::initializer_list<bool> values) {
    std::uint64_t bits = 0;
    for (bool value : values) bits = bits << 1 | std::uint64_t(value);
    hash.add(bits);
}

} // namespace zor::test
