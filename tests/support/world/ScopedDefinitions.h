#pragma once
// The game data a test program shares, set aside while the object lives and put back when
// it goes: every definition registry, the compiled machines, the patch library in use and
// whether the load-all job counts as done. Within, a test loads a data set of its own (the
// fixture definitions or the sample data) or adds records under names of its own, and no
// later test finds them:
//
//     test::ScopedDefinitions definitions(test::ScopedDefinitions::Empty);
//     loadAllDefinitions();  // the sample data, even if the program holds the fixture's
//
// Main thread, with no load running on a worker.

#include <memory>

namespace zor::test {

class ScopedDefinitions {
public:
    enum Start {
        Empty,     // no records, no machines, an empty patch library, nothing loaded
        AsTheyAre  // the program's records, to add to
    };

    explicit ScopedDefinitions(Start start);
    ~ScopedDefinitions();
    ScopedDefinitions(const ScopedDefinitions&) = delete;
    ScopedDefinitions& operator=(const ScopedDefinitions&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace zor::test
