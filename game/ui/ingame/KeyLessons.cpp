#include "game/ui/ingame/KeyLessons.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/input/InputState.h"
#include "game/definitions/ActorDefinition.h"
#include "game/definitions/NameEnumerations.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/ui/ingame/DeathCostText.h"
#include "game/ui/ingame/InterfaceHelpers.h"
#include "game/world/PersistentTileMap.h"
#include "game/world/World.h"
#include "game/world/entity/ActorObject.h"
#include "game/world/progress/ItemCountMap.h"

namespace zor {
namespace {

constexpr const char* LadderTool = "ladder";
constexpr const char* Drill = "drill";
constexpr const char* DrillItem = "drill_1";
constexpr const char* Pick = "pickaxe";
constexpr const char* JumpPlate = "jump_plate";
constexpr const char* Teleporter = "teleporter";
constexpr const char* Arrival = "[start]";

// A creature that takes the miner for its enemy, alive and inside the view.
bool creatureInView(const World& world, const ActorObject& player) {
    const fpRect& view = world.camera.visibleRect;
    for (const auto& [id, actor] : world.actors()) {
        if (actor == &player || !actor->isAlive()) continue;
        const ActorDefinition& kind = actor->definition();
        // A boss is one only while its fight is on: one fallen lies in a quiet arena.
        if (kind.specialType == SpecialType::BossCore && !world.bossFightOn()) continue;
        if (kind.allyGroup != FactionMask::None && (kind.enemies & FactionMask::Player) != 0 &&
            view.contains(actor->getPosition()))
            return true;
    }
    return false;
}

// The feet's height of the level's arrival; NaN for a level without one.
float arrivalFeet(const Level& level) {
    const auto found = level.markers.find(Arrival);
    return found != level.markers.end() && !found->second.empty() ? found->second.front().y
                                                                  : std::numeric_limits<float>::quiet_NaN();
}

struct Situation {
    const World& world;
    const ActorObject& player;
    const InputState& input;
    std::int32_t learnt;
    bool creatureSeen;
    float walkSeconds;
    // Standing a cell or more above the lowest floor he was stranded on in this level.
    bool climbedFromStranded = false;

    // A tap may go down and up between two looks: pressed counts as held.
    bool held(const char* button) const { return input.isHeld(button) || input.wasPressed(button); }
    bool learntAlready(int lesson) const { return (learnt >> lesson & 1) != 0; }
    // Down in the mine or a cave, where digging starts.
    bool belowTown() const { return !world.level->atSurface; }
    bool onGround() const { return player.groundState != 0 && player.climbing == 0; }
    bool canBuild() const { return !world.level->disableBuilding && !world.level->isCave; }
    bool owns(const std::string& item) const { return hasItemAmount(item, world.progress.items, 1); }
    const std::string* toolName() const {
        const auto& tools = player.definition().tools;
        return player.toolIndex >= 0 && player.toolIndex < std::int32_t(tools.size())
                   ? &tools[std::size_t(player.toolIndex)].name
                   : nullptr;
    }
    bool ladderChosen() const {
        const std::string* name = toolName();
        return name && *name == LadderTool;
    }
    const ActorDefinition::Weapon* weapon() const {
        const auto& weapons = player.definition().weapons;
        return player.weaponIndex >= 0 && player.weaponIndex < std::int32_t(weapons.size())
                   ? &weapons[std::size_t(player.weaponIndex)]
                   : nullptr;
    }
    bool chosen(const char* weaponName) const { return weapon() && weapon()->name == weaponName; }
    bool drillChosen() const { return chosen(Drill); }
    // The chosen weapon's tank is too low for it to bite.
    bool dry() const { return weapon() && player.water < weapon()->minimumWater; }
    bool carriesSomething() const {
        const auto& slots = world.progress.inventory.slots;
        return std::any_of(slots.begin(), slots.end(), [](const InventorySlot& slot) { return slot.count > 0; });
    }
    // What takes a miner up without cutting rock.
    bool holdsAWayUp() const { return owns(LadderTool) || owns(JumpPlate) || owns(Teleporter); }
    bool deepBelowArrival() const {
        const float arrival = arrivalFeet(*world.level);
        return !std::isnan(arrival) && player.getPosition().y > arrival + KeyLessons::DeepBelowArrivalCells * TileSize;
    }
    // Below what a jump climbs back, in a mine, with no way up in his pack. A cave keeps
    // every drop shallow.
    bool stranded() const {
        return belowTown() && !world.level->isCave && onGround() && !holdsAWayUp() && deepBelowArrival();
    }
    bool canRun() const { return player.definition().enableRun; }
    bool solid(std::int32_t column, std::int32_t row) const {
        const PersistentTileMap* map = world.level->tileMap.get();
        return map && (map->get(column, row, TileBits::Solid) & TileBits::Solid) != 0;
    }
    // Standing at the lip of a gap two cells wide and deeper than a step, in the direction
    // faced, with a floor at his height beyond it: a standing jump clears one cell, a running
    // one two.
    bool facesTwoCellGap() const {
        const fpVector2 feet = player.getPosition();
        const auto column = std::int32_t(std::floor(feet.x / TileSize));
        const auto row = std::int32_t(std::floor((feet.y - 1.0f) / TileSize));  // the cell he stands in
        const std::int32_t ahead = player.facing.x < 0.0f ? -1 : 1;
        const auto at = [&](std::int32_t cells) { return column + cells * ahead; };
        const bool clearWay = !solid(at(1), row) && !solid(at(2), row) && !solid(at(3), row);
        const bool gap = !solid(at(1), row + 1) && !solid(at(2), row + 1) && !solid(at(1), row + 2) &&
                         !solid(at(2), row + 2);
        return solid(column, row + 1) && clearWay && gap && solid(at(3), row + 1);
    }
};

// Keeps the lowest floor a stranded miner stood on in the level (`floor`, for `level`) and
// tells the situation whether he has climbed a cell above it.
void noteStrandedFloor(Situation& situation, const Level*& level, float& floor) {
    const float feet = situation.player.getPosition().y;
    if (level != situation.world.level.get()) {
        level = situation.world.level.get();
        floor = -std::numeric_limits<float>::infinity();
    }
    if (situation.stranded()) floor = std::max(floor, feet);
    situation.climbedFromStranded = situation.onGround() && feet <= floor - TileSize;
}

// The bit of each lesson in the learnt setting; stored in the claims' files, so a new
// lesson takes the next bit.
enum LessonBit {
    DigDown, Jump, DigSideways, ChooseLadder, SetLadder, Climb, ChooseDrill, Inventory, Pause, Strike, ChoosePick,
    Stranded, Run, Walk
};

struct Lesson {
    LessonBit bit;
    KeyLessons::Prompt prompt;
    bool (*needed)(const Situation&);
    bool (*done)(const Situation&);
    // Learnt only by an answer to its own prompt: what it asks for may be so before it was
    // ever needed (the pick is in hand from the first step).
    bool answerOnly = false;
};

// The first one needed and not learnt is shown. The strike comes first, wherever the miner
// is, as a creature in view will bite; the others follow in the order a new miner meets
// them, and all but the climb want the miner standing, so that none comes up in the middle
// of a jump. A strike is learnt only with a creature in view: the same key digs.
const Lesson Lessons[] = {
    {Strike, {"attack", "lesson_strike"}, [](const Situation& s) { return s.creatureSeen; },
     [](const Situation& s) { return s.creatureSeen && s.held("attack"); }},
    // A new claim starts standing in the town, where the way to Crake is the first step.
    {Walk, {"move_left|move_right", "lesson_walk"}, [](const Situation& s) { return !s.belowTown() && s.onGround(); },
     [](const Situation& s) { return s.held("move_left") || s.held("move_right"); }},
    {DigDown, {"move_down+attack", "lesson_dig_down"}, [](const Situation& s) { return s.belowTown() && s.onGround(); },
     [](const Situation& s) { return s.held("move_down") && s.held("attack"); }},
    {Jump, {"jump", "lesson_jump"},
     [](const Situation& s) { return s.learntAlready(DigDown) && s.belowTown() && s.onGround(); },
     [](const Situation& s) { return s.held("jump"); }},
    {DigSideways, {"move_right+attack", "lesson_dig_sideways"},
     [](const Situation& s) { return s.learntAlready(Jump) && s.belowTown() && s.onGround(); },
     [](const Situation& s) { return s.held("attack") && (s.held("move_left") || s.held("move_right")); }},
    // Deep with no way up in his pack: the stair he can cut, or the give-up and what it costs
    // as its question will name it, over the key that opens the pause menu holding it.
    // It stands under his feet: over him it would cover the very cells it tells him to cut.
    // Learnt once he has climbed the stair it teaches, or another way up.
    {Stranded, {"pause", "lesson_stranded", true, true}, [](const Situation& s) { return s.stranded(); },
     [](const Situation& s) { return (s.stranded() && s.held("pause")) || s.climbedFromStranded; }},
    {ChooseLadder, {"cycle_tool", "lesson_choose_ladder"},
     [](const Situation& s) { return s.belowTown() && s.canBuild() && s.owns(LadderTool) && !s.ladderChosen(); },
     [](const Situation& s) { return s.ladderChosen(); }},
    {SetLadder, {"use_tool", "lesson_set_ladder"},
     [](const Situation& s) {
         return s.belowTown() && s.onGround() && s.canBuild() && s.owns(LadderTool) && s.ladderChosen();
     },
     [](const Situation& s) { return s.held("use_tool"); }},
    {Climb, {"move_up", "lesson_climb"},
     [](const Situation& s) { return s.player.ladderId != 0 || s.player.climbing != 0; },
     [](const Situation& s) { return s.player.climbing != 0 && s.held("move_up"); }},
    {ChooseDrill, {"weapon_2|cycle_weapon", "lesson_choose_drill"},
     [](const Situation& s) { return s.onGround() && s.owns(DrillItem) && !s.drillChosen(); },
     [](const Situation& s) { return s.drillChosen(); }},
    // A drill whose tank has run dry bites no more: the pick digs on without water.
    {ChoosePick, {"weapon_1|cycle_weapon", "lesson_choose_pick"},
     [](const Situation& s) { return s.onGround() && s.drillChosen() && s.dry(); },
     [](const Situation& s) { return s.chosen(Pick); }, true},
    {Inventory, {"inventory", "lesson_inventory"},
     [](const Situation& s) { return s.belowTown() && s.onGround() && s.carriesSomething(); },
     [](const Situation& s) { return s.held("inventory"); }},
    {Pause, {"pause", "lesson_pause"},
     [](const Situation& s) { return s.learntAlready(Inventory) && s.belowTown() && s.onGround(); },
     [](const Situation& s) { return s.held("pause"); }},
    {Run, {"run", "lesson_run"},
     [](const Situation& s) {
         return s.canRun() && s.onGround() && (s.walkSeconds >= KeyLessons::LongWalkSeconds || s.facesTwoCellGap());
     },
     [](const Situation& s) { return s.player.running && (s.held("move_left") || s.held("move_right")); }},
};
constexpr int LessonCount = int(std::size(Lessons));

// What a boss fight asks of the keys: the strike, the weapons and the moves. The others
// (digging, ladders, the pack, the pause) wait for the fight's end, as the fight's lessons
// stand under the miner's feet, where the pack's counters rise.
bool ofTheFight(LessonBit bit) {
    return bit == Strike || bit == Jump || bit == ChooseDrill || bit == ChoosePick || bit == Run;
}

// What the tool key sets with the tool chosen; all but the ladder's also name the key that
// changes the tool, for a miner who meant to set a ladder.
struct ToolPrompt {
    const char* tool;
    KeyLessons::Prompt prompt;
};
const ToolPrompt ToolPrompts[] = {
    {LadderTool, {"use_tool", "lesson_set_ladder"}},
    {"lamp", {"use_tool", "lesson_tool_lamp"}},
    {"jump_plate", {"use_tool", "lesson_tool_jump_plate"}},
    {"teleporter", {"use_tool", "lesson_tool_teleporter"}},
    {"dynamite", {"use_tool", "lesson_tool_dynamite"}},
};
const KeyLessons::Prompt UseTool{"use_tool", "lesson_use_tool"};

const KeyLessons::Prompt* toolPrompt(const Situation& s) {
    const std::string* name = s.toolName();
    for (const ToolPrompt& each : ToolPrompts)
        if (name && *name == each.tool) return &each.prompt;
    return &UseTool;
}

// What the attack key does with the weapon chosen, in that weapon's own work: the drill
// bores and the pick digs as much as it strikes; the others strike.
struct WeaponPrompt {
    const char* weapon;
    KeyLessons::Prompt prompt;
};
const WeaponPrompt WeaponPrompts[] = {
    {Pick, {"attack", "lesson_weapon_pick"}},
    {Drill, {"attack", "lesson_weapon_drill"}},
};
const KeyLessons::Prompt UseWeapon{"attack", "lesson_use_weapon"};

const KeyLessons::Prompt* weaponPrompt(const Situation& s) {
    for (const WeaponPrompt& each : WeaponPrompts)
        if (s.chosen(each.weapon)) return &each.prompt;
    return &UseWeapon;
}

std::int32_t learntLessons() { return SettingsHandler::instance().getInt(KeyLessons::LearntSetting); }

} // namespace

KeyLessons::KeyLessons(const World& world, const InputState& input) : m_world(&world), m_input(&input) {}

void KeyLessons::learn(std::int32_t& learnt, int bit) {
    learnt |= 1 << bit;
    SettingsHandler::instance().setValue(LearntSetting, SettingValue(learntLessons() | learnt));
    m_learnt = true;
}

const KeyLessons::Prompt* KeyLessons::lesson(float dt) {
    const ActorObject* player = m_world->player();
    if (!player || !m_world->level) return nullptr;
    // The step has used up the miner's wish to move by now: the keys tell it.
    const bool walking = player->groundState != 0 && player->climbing == 0 && !player->running &&
                         (m_input->isHeld("move_left") || m_input->isHeld("move_right")) &&
                         std::fabs(player->physicalObject.velocity.x) > 1.0f;
    m_walkSeconds = walking ? m_walkSeconds + dt : 0.0f;
    const bool creatureSeen = creatureInView(*m_world, *player);
    Situation situation{*m_world, *player, *m_input, learntLessons(), creatureSeen, m_walkSeconds};
    noteStrandedFloor(situation, m_strandedLevel, m_strandedFloor);
    // A key pressed is learnt wherever it was pressed: a jump lifts the miner off the ground
    // its lesson is shown on before the lesson could see the press.
    for (int i = 0; i < LessonCount; ++i) {
        const Lesson& each = Lessons[i];
        if (situation.learntAlready(each.bit) || (each.answerOnly && i != m_shownLesson)) continue;
        if (each.done(situation)) learn(situation.learnt, each.bit);
    }
    if (m_shownLesson >= 0 && !situation.learntAlready(Lessons[m_shownLesson].bit) &&
        m_shownSeconds >= MostShownSeconds)
        learn(situation.learnt, Lessons[m_shownLesson].bit);
    const bool fightOn = m_world->bossFightOn();
    const auto taughtHere = [&](const Lesson& each) { return !fightOn || ofTheFight(each.bit); };
    int chosen = -1;
    for (int i = 0; i < LessonCount && chosen < 0; ++i)
        if (!situation.learntAlready(Lessons[i].bit) && taughtHere(Lessons[i]) && Lessons[i].needed(situation))
            chosen = i;
    // The lesson shown stays a moment after it is no longer needed, so that a step or a hop
    // does not swap it for another and back; only an earlier one of the table takes over.
    if (m_shownLesson >= 0 && !situation.learntAlready(Lessons[m_shownLesson].bit)) {
        const Lesson& shown = Lessons[m_shownLesson];
        m_sinceNeeded = taughtHere(shown) && shown.needed(situation) ? 0.0f : m_sinceNeeded + dt;
        if (m_sinceNeeded < StaySeconds && (chosen < 0 || chosen > m_shownLesson)) chosen = m_shownLesson;
    }
    if (chosen != m_shownLesson) {
        m_shownLesson = chosen;
        m_shownSeconds = 0.0f;
        m_sinceNeeded = 0.0f;
    }
    return chosen >= 0 ? &Lessons[chosen].prompt : nullptr;
}

const KeyLessons::Prompt* KeyLessons::changePrompt(float dt) {
    const ActorObject* player = m_world->player();
    if (!player || !m_world->level) return nullptr;
    const Situation situation{*m_world, *player, *m_input, 0, false, 0.0f};
    // The first look at a miner (a new level, a new game) is no change. A press of the tool
    // key that sets no ladder shows again what it set and how to change that.
    const bool seen = m_toolIndex >= 0 || m_weaponIndex >= 0;
    const bool building = !m_world->level->disableBuilding;
    if (building && ((seen && player->toolIndex != m_toolIndex) ||
                     (m_input->wasPressed("use_tool") && !situation.ladderChosen()))) {
        m_change = toolPrompt(situation);
        m_changeLeft = ChangePromptSeconds;
    } else if (seen && player->weaponIndex != m_weaponIndex) {
        m_change = weaponPrompt(situation);
        m_changeLeft = ChangePromptSeconds;
    }
    m_toolIndex = player->toolIndex;
    m_weaponIndex = player->weaponIndex;
    m_changeLeft -= dt;
    return m_changeLeft > 0.0f ? m_change : nullptr;
}

const KeyLessons::Prompt* KeyLessons::update(float dt, bool inPlay) {
    const Prompt* change = changePrompt(dt);
    if (!inPlay) return nullptr;
    const Prompt* taught = lesson(dt);
    // What answers the player's own press comes first; the lesson waits for it.
    if (change) return change;
    if (taught) m_shownSeconds += dt;
    return taught;
}

bool KeyLessons::takeLearnt() { return std::exchange(m_learnt, false); }

std::string KeyLessons::label(const Prompt& prompt) const {
    if (!prompt.namesDeathCost) return localLine(prompt.lineId);
    return deathCostText(prompt.lineId, deathCost(m_world->progress, false));
}

} // namespace zor
