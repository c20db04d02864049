#pragma once
// Every definition registry's records and the patch library in use as they are when the
// snapshot is taken, each record by the bytes of the record itself. `changes` names what a
// test changed since: a record added, dropped or put in another's place, a field of a record
// written in place (a number, a flag, a short name), another patch library. What a record
// holds elsewhere (the elements of its lists, long texts) is not compared: that would take a
// comparison of its own for each kind.
//
//     DefinitionSnapshot taken;
//     ... play ...
//     EXPECT_EQ(taken.changes(), "");

#include <functional>
#include <string>
#include <vector>

namespace zor::test {

class DefinitionSnapshot {
public:
    DefinitionSnapshot();

    // Empty when nothing changed; otherwise what did, one line for each kind.
    std::string changes() const;

    // One registry's comparison with its state at the snapshot.
    using KindCheck = std::function<std::string()>;

private:
    std::vector<KindCheck> m_kinds;
};

} // namespace zor::test
