/*
 * Reads one experience table from its property tree and provides the one registry of such tables.
 * read first splits "Exp" into levels, then writes each special unlock into the level at its
 * position, so unlocks can only address levels that exist by then. The registry is a
 * function-local static that loadAllDefinitions fills from its file.
 */
#include "game/definitions/ExperienceDefinition.h"

#include <stdexcept>

#include <boost/algorithm/string/classification.hpp>
#include <boost/algorithm/string/split.hpp>
#include <boost/algorithm/string/trim.hpp>
#include <boost/lexical_cast.hpp>

#include "game/definitions/DefinitionLoader.h"

namespace zor {

// Explicit instantiation of every registry member, including the loading defined in
// DefinitionLoader.h; the extern declaration in the header stops other files from instantiating it
// again.
template class DefinitionRegistry<ExperienceDefinition>;

void ExperienceDefinition::read(const boost::property_tree::ptree& definition) {
    std::vector<std::string> pieces;
    boost::split(pieces, definition.get<std::string>("Exp"), boost::is_any_of(","));
    // index counts only the pieces kept: "100,,250" gives index 0 with threshold 100 and index 1
    // with threshold 250.
    std::int32_t index = 0;
    for (const std::string& piece : pieces) {
        // Only truly empty pieces are skipped; a piece of blanks trims to "" and lexical_cast
        // throws.
        if (piece.empty())
            continue;
        ExperienceLevel level;
        level.index = index++;
        level.threshold = boost::lexical_cast<std::int32_t>(boost::trim_copy(piece));
        levels.push_back(std::move(level));
    }

    const auto unlocks = definition.get_child_optional("SpecialUnlocks");
    if (!unlocks)
        return;
    for (const auto& [key, unlock] : *unlocks) {
        // Property trees read from XML hold attributes under "<xmlattr>" and comments under
        // "<xmlcomment>"; those children are not unlocks.
        if (key.compare(0, 4, "<xml") == 0)
            continue;
        const auto position = unlock.get<std::int32_t>("Level");
        const auto name = unlock.get<std::string>("Name");
        const auto cameraTarget = unlock.get<fpVector2>("CameraTarget");
        const auto upgradeName = unlock.get<std::string>("UpgradeName");
        // All four keys are read before this check, so a missing key fails first. With 3 levels,
        // positions 0 to 2 pass and Level 3 throws.
        if (position < 0 || static_cast<std::size_t>(position) >= levels.size())
            throw std::runtime_error("Special unlock '" + name + "' names level " + std::to_string(position) +
                                     ", which the table does not have (it has " +
                                     std::to_string(levels.size()) + " levels, counted from 0)");
        ExperienceLevel& level = levels[static_cast<std::size_t>(position)];
        level.name = name;
        level.cameraTarget = cameraTarget;
        level.upgradeName = upgradeName;
    }
}

// Built on the first call; C++ makes that first construction thread-safe.
DefinitionRegistry<ExperienceDefinition>& experienceRegistry() {
    static DefinitionRegistry<ExperienceDefinition> registry("ExperienceDefinitions", "Levels", "Name");
    return registry;
}

std::shared_ptr<ExperienceDefinition> findExperienceDefinition(const std::string& name) {
    return experienceRegistry().find(name);
}

} // namespace zor
