/*
 * Builds the fixture levels from XML: a tile library and three patch sets sharing one room layout
 * are compiled once into shared tables, and `FixtureLevels` maps level names to short level
 * descriptions. A level is built on demand with `LevelBuilder`, from the compiled tables and the
 * resource and actor registries. `fixtureLevels` hands out one shared instance, created on first
 * use.
 */
#include "tests/support/game/FixtureLevels.h"

#include "tests/support/world/PatchLibraryFixtures.h"

#include "game/definitions/ResourceDefinition.h"
#include "game/definitions/ActorDefinition.h"
#include "game/world/level/LevelBuilder.h"
#include "game/world/level/PatchLibraryTables.h"

#include <stdexcept>

namespace zor::test {

namespace {

// The tile materials "loam" and "lichen_matter" must match the fixture materials and the names
// passed to the compiler below. The links make the mine the hub: town, deep and the sub-level cave
// each link only to it.
const char* const Tiles = R"(<PatchLibrary>
  <TileType Name="empty"/>
  <TileType Name="dirt" Material="loam" Solid="yes" Tier="1"/>
  <TileType Name="back"/>
  <TileType Name="bedrock" Material="loam" Solid="yes"/>
  <TileType Name="moss" Material="loam" Solid="yes" Tier="1" Regrows="yes"/>
  <TileType Name="lichen" Material="lichen_matter" Solid="yes" Tier="1" Regrows="yes"/>
  <TileType Name="rubble" Material="loam" Solid="yes" Tier="1" BreaksUnderPressure="yes"/>
  <TileSet Name="ground">dirt</TileSet>
  <Level Name="fixture_town"><Link Target="fixture_mine"/></Level>
  <Level Name="fixture_mine">
    <Link Target="fixture_town"/><Link Target="fixture_deep"/><Link Target="fixture_cave"/>
  </Level>
  <Level Name="fixture_deep"><Link Target="fixture_mine"/></Level>
  <Level Name="fixture_cave" SubLevel="yes"><Link Target="fixture_mine"/></Level>
</PatchLibrary>)";

// Twenty columns by ten rows, matching each patch's Width and Height. It has a bedrock border and
// a dirt floor, with moss, lichen and rubble tiles standing on the floor. "[start]" and "[side]"
// sit at the same height, with the side marker facing left.
const char* const Room = R"(
      <Layer Scale="1">
        BBBBBBBBBBBBBBBBBBBB
        B__________________B
        B__________________B
        B__________________B
        B__________________B
        B__________________B
        B__________________B
        B_____MMLL_____RR__B
        B##################B
        BBBBBBBBBBBBBBBBBBBB
      </Layer>
      <Marker Name="[start]" X="120" Y="320"/>
      <Marker Name="[side]" X="600" Y="320" FacesRight="no"/>)";

// The first piece is a std::string so that + can join the raw literals and the shared room. Only
// the town and mine patches have an exit, each to the next level's "[start]". Only the mine places
// entities: a settled crawler, an ore, a trigger rect and a point.
std::string patchSets() {
    return std::string(R"(<PatchLibrary>
  <Legend>
    <Tile Char="_" Type="empty"/>
    <Tile Char="#" Type="dirt"/>
    <Tile Char="B" Type="bedrock"/>
    <Tile Char="M" Type="moss"/>
    <Tile Char="L" Type="lichen"/>
    <Tile Char="R" Type="rubble"/>
  </Legend>
  <PatchSet Name="town_room">
    <Patch Name="plaza" Width="20" Height="10">)") +
           Room + R"(
      <Exit Name="to_mine" X="680" Y="320" HalfSize="40" TargetLevel="fixture_mine" TargetEntry="[start]"/>
    </Patch>
  </PatchSet>
  <PatchSet Name="mine_room">
    <Patch Name="shaft" Width="20" Height="10">)" +
           Room + R"(
      <Exit Name="to_deep" X="680" Y="320" HalfSize="40" TargetLevel="fixture_deep" TargetEntry="[start]"/>
      <Entity Id="1" Definition="crawler" X="460" Y="200" Settle="yes"/>
      <Entity Id="2" Definition="ore" X="300" Y="300"/>
      <Rect Id="3" Name="trigger_zone" X="40" Y="40" Width="80" Height="80"/>
      <Point Id="4" Name="lamp_spot" X="200" Y="100"/>
    </Patch>
  </PatchSet>
  <PatchSet Name="deep_room">
    <Patch Name="hall" Width="20" Height="10">)" +
           Room + R"(
    </Patch>
  </PatchSet>
</PatchLibrary>)";
}

// For example, roomLevel("deep_room", "") gives the fillers with zero spacing and the "ground"
// tile set, then one slice holding the patch set "deep_room".
std::string roomLevel(const std::string& patchSet, const std::string& flags) {
    return flags + "<Fillers><Spacing>0</Spacing><Foreground>ground</Foreground></Fillers>"
                   "<Slices><Slice><PatchSets>" +
           patchSet + "</PatchSets></Slice></Slices>";
}

std::shared_ptr<const PatchLibraryTables> compiledLibrary() {
    // Built once, on the first call; later changes to the resource registry are not seen by it.
    // The resources must therefore be loaded before the first level is built.
    static const std::shared_ptr<const PatchLibraryTables> library = [] {
        GameDataNames names;
        // Resource names go in the registry's order, and their count is passed to readLibrary with
        // them.
        for (const auto& resource : resourceRegistry().definitions()) names.resources.push_back(resource->name);
        names.materials = {"loam", "lichen_matter"};
        // Includes levels the tile library does not list ("fixture_reset", "deepvault",
        // "shalebury"), which the constructor also adds.
        names.levels = {"fixture_town", "fixture_mine", "fixture_deep", "fixture_cave", "fixture_reset", "deepvault",
                        "shalebury"};
        return std::shared_ptr<const PatchLibraryTables>(
            readLibrary(compileLibrary({Tiles, patchSets()}, names), names.resources.size()));
    }();
    return library;
}

} // namespace

FixtureLevels::FixtureLevels() {
    // "fixture_town" and "shalebury" share the town patch and the same surface flags. "deepvault"
    // and "fixture_cave" reuse the deep patch, and "fixture_reset" reuses the mine patch, each
    // under its own flags.
    addLevel("fixture_town", roomLevel("town_room", "<AtSurface>yes</AtSurface><SaveOnEnter>yes</SaveOnEnter>"));
    addLevel("shalebury", roomLevel("town_room", "<AtSurface>yes</AtSurface><SaveOnEnter>yes</SaveOnEnter>"));
    addLevel("fixture_mine", roomLevel("mine_room", "<SaveOnLeave>yes</SaveOnLeave><StartDepth>0</StartDepth>"));
    addLevel("fixture_deep", roomLevel("deep_room", "<StartDepth>20</StartDepth>"));
    addLevel("deepvault", roomLevel("deep_room", ""));
    addLevel("fixture_cave", roomLevel("deep_room", "<IsCave>yes</IsCave><ResetEntities>yes</ResetEntities>"));
    addLevel("fixture_reset", roomLevel("mine_room", "<ResetEarth>yes</ResetEarth>"));
}

void FixtureLevels::addLevel(const std::string& name, const std::string& body) {
    // A second call with the same name replaces the first description.
    m_descriptions[name] = "<Level><VeinTextures>vein</VeinTextures>" + body + "</Level>";
}

LevelBuildSources FixtureLevels::sources() const {
    return {compiledLibrary(), &resourceRegistry(), &actorRegistry()};
}

std::shared_ptr<Level> FixtureLevels::buildLevel(const std::string& name, std::shared_ptr<PersistentLevelInfo>& info,
                                                 Randomizer& seeds) const {
    const auto found = m_descriptions.find(name);
    // An unknown name fails with the description path it would have been read from.
    if (found == m_descriptions.end())
        throw std::runtime_error("Could not load level " + levelDescriptionPath(name) + ": no fixture level");
    return LevelBuilder(sources()).buildLevelFromText(name, found->second, info, seeds);
}

bool FixtureLevels::hasLevel(const std::string& name) const { return m_descriptions.count(name) != 0; }

std::shared_ptr<Level> FixtureLevels::buildSpecificPatchLevel(const std::string& patchSetName,
                                                              const std::string& patchName, Randomizer& seeds) const {
    // Builds straight from a named patch, e.g. ("mine_room", "shaft"), without any level
    // description.
    return LevelBuilder(sources()).buildSpecificPatchLevel(patchSetName, patchName, seeds);
}

const std::shared_ptr<FixtureLevels>& fixtureLevels() {
    // One instance for the whole test program, made on the first call and shared by every caller.
    static const std::shared_ptr<FixtureLevels> levels = std::make_shared<FixtureLevels>();
    return levels;
}

} // namespace zor::test
