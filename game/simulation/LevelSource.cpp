/*
 * Answers a level flow's requests by handing each one to a new LevelBuilder made for that call, so
 * a LevelSource keeps no state between calls. The virtual methods let another source give
 * different levels.
 */
#include "game/simulation/LevelSource.h"

#include "game/world/level/LevelBuilder.h"
#include "game/world/level/LevelDefinition.h"

#include "Framework/core/io/Files.h"

namespace zor {

std::shared_ptr<Level> LevelSource::buildLevel(const std::string& name, std::shared_ptr<PersistentLevelInfo>& info,
                                               Randomizer& seeds) const {
    return LevelBuilder().buildLevel(name, info, seeds);
}

bool LevelSource::hasLevel(const std::string& name) const {
    // isLevelName is checked first, so a name that fails it never reaches the file lookup.
    return isLevelName(name) && fileExists(levelDescriptionPath(name), FileLocation::GameData);
}

std::shared_ptr<Level> LevelSource::buildSpecificPatchLevel(const std::string& patchSetName,
                                                            const std::string& patchName, Randomizer& seeds) const {
    return LevelBuilder().buildSpecificPatchLevel(patchSetName, patchName, seeds);
}

} // namespace zor
