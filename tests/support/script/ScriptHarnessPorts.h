#pragma once
// The level scripts of the game in a harness game, in place of the recording script port:
//
//     HarnessOptions options;
//     options.ports = test::withLevelScripts;

#include "game/script/LevelScriptPorts.h"

namespace zor::test {

using zor::withLevelScripts;

} // namespace zor::test
