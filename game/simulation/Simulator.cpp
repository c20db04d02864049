// The Simulator's life and step: construction with its World listeners, the step, the
// camera fit, the surface refilling lamp and tank, death and the continue, saving.

#include "game/simulation/Simulator.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/GameSession.h"
#include "game/simulation/LevelSource.h"
#include "game/simulation/SimulationRules.h"
#include "game/simulation/WorldPersistence.h"
#include "game/simulation/audio/GameAudio.h"
#include "game/simulation/ports/GamePorts.h"
#include "game/simulation/ports/ScriptSimulator.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/quest/QuestTracking.h"
#include "game/simulation/rules/DeathCost.h"
#include "game/simulation/rules/GameRules.h"
#include "game/world/SharedConstants.h"
#include "game/world/World.h"
#include "game/world/level/Level.h"
#include "game/world/physics/PhysicsSystem.h"

#include "Framework/core/log/LogHandler.h"
#include "Framework/core/settings/SettingsHandler.h"
#include "Framework/graphics/screen/Screen.h"
#include "Framework/store/AchievementStore.h"
#include "Framework/system/SystemComponents.h"
#include "Framework/system/surface/UpdateRecord.h"

#include <algorithm>

namespace zor {

namespace {

constexpr const char* LogSource = "Simulator";
// The tint of the game-over slow-down: dark red at a halt, faint red at full speed.
constexpr PackedColor HaltedTint{0xA0000020};
constexpr PackedColor FullSpeedTint{0x100000FF};
// The shake record of no shake.
constexpr std::int32_t NoShakeCurve = 10;
// The surface fills a lamp, and a tank, in 4 seconds; the lamp counts as refilling below 90 %.
constexpr float SurfaceRefillPerSecond = 0.25f;
constexpr float LampRefillingBelow = 0.9f;
constexpr float SecondsPerMinute = 60.0f;

} // namespace

Simulator::Simulator(World& world, UserInterface& userInterface, SystemComponents* components, GameAudio& audio,
                     const GamePorts& ports, SimulationRules rules, std::shared_ptr<const LevelSource> levels)
    : m_world(world),
      m_userInterface(userInterface),
      m_components(components),
      m_audio(audio),
      m_levels(levels ? std::move(levels) : std::make_shared<LevelSource>()),
      m_rules(std::move(rules.gameRules)),
      m_quests(std::move(rules.quests)),
      m_persistence(std::move(rules.persistence)) {
    m_scriptSimulator = ports.makeScriptSimulator(components, *this, world);
    m_gameObjects = std::make_unique<GameObjectSimulator>(*this, world, userInterface, std::move(rules.objects));
    connectWorld();
    m_gameObjects->readSettings();
}

std::vector<std::type_index> Simulator::ruleTypes() const {
    std::vector<std::type_index> types = {typeid(*m_rules), typeid(*m_quests), typeid(*m_persistence)};
    for (const std::type_index& type : m_gameObjects->ruleTypes()) types.push_back(type);
    return types;
}

Simulator::~Simulator() {
    m_connections.clear();
}

void Simulator::connectWorld() {
    GameObjectSimulator* objects = m_gameObjects.get();
    m_connections.push_back(m_world.entityAdded.connect(objects, &GameObjectSimulator::onEntityAdded));
    m_connections.push_back(m_world.entityRemoved.connect(objects, &GameObjectSimulator::onEntityRemoved));
    // Connected after the object simulation's own listener, so it runs first: the physics
    // and the player are there before the object queues are emptied.
    m_connections.push_back(m_world.levelStarted.connect(this, &Simulator::onLevelStarted));
    m_connections.push_back(m_world.itemGained.connect(
        this, [](Simulator* simulator, const std::string& name) { simulator->m_rules->onItemGained(*simulator, name); }));
    m_connections.push_back(m_world.discardRequested.connect(this, [](Simulator* simulator, std::int32_t slot) {
        simulator->m_rules->onDiscardRequested(*simulator, slot);
    }));
    m_connections.push_back(
        m_world.conversationEnded.connect(this, [](Simulator* simulator, const ConversationDefinition* conversation) {
            simulator->m_rules->onConversationEnded(*simulator, conversation);
        }));
    m_connections.push_back(m_world.suicideRequested.connect(this, &Simulator::onSuicide));
    m_connections.push_back(m_world.saveRequested.connect(this, &Simulator::saveGame));
    m_connections.push_back(m_world.quitRequested.connect(this, &Simulator::onQuitRequested));
    m_connections.push_back(m_world.learntSettingChanged.connect(this, &Simulator::keepLearntSetting));
    // On the main thread, unlike the destructor, which runs on the worker.
    m_leavingGame = m_world.leavingGame.connect(
        this, [](Simulator* simulator) { simulator->m_audio.setMusicAttenuation(1.0f); });
}

GameSession* Simulator::session() const {
    return m_components ? m_components->gameSession.get() : nullptr;
}

std::string Simulator::takeStartLevel() {
    SettingsHandler& settings = SettingsHandler::instance();
    const std::string level = settings.takeString("Debug.SetLevel");
    return level.empty() ? settings.getString("Profile.RespawnLevel") : level;
}

void Simulator::setStartEntry() {
    const bool setLevel = !SettingsHandler::instance().getString("Debug.SetLevel").empty();
    const std::string level = takeStartLevel();
    requestLevel(playableStartLevel(level, !setLevel), StartEntry, fpVector2());
}

void Simulator::requestLevel(const std::string& levelName, const std::string& entryName, const fpVector2& position) {
    m_requestedLevel = levelName;
    m_requestedEntry = entryName;
    m_requestedPosition = position;
}

bool Simulator::levelExists(const std::string& levelName) const {
    return m_levels->hasLevel(levelName);
}

void Simulator::update(const UpdateRecord& record) {
    const float step = record.stepLength;
    fitCameraToViewport();
    m_world.camera.bottomInset = m_userInterface.coveredViewBottom();
    m_world.camera.topInset = m_userInterface.coveredViewTop();
    m_rules->serveDebugCommands(*this);
    refillAtSurface(step);
    if (m_gameOver) slowDownAfterGameOver(step);
    m_gameObjects->update(record);
    reportFinishedWrites();
    if (!m_gameOver && !levelChangePending()) {
        m_scriptSimulator->update(step);
        m_quests->update(*this, step);
        m_gameObjects->finishPlayerInput();
    }
    showStatus();
    m_rules->updateSale(*this, step);
    m_world.processRemovals();
    if (!m_gameOver) addToSlotTotals(step);
}

void Simulator::fitCameraToViewport() {
    const std::vector<Screen::Viewport>& viewports = Screen::viewports();
    if (viewports.empty()) return;
    const fpVector2 size(viewports.front().virtualWidth, viewports.front().virtualHeight);
    if (size == m_lastViewportSize) return;
    m_lastViewportSize = size;
    Camera& camera = m_world.camera;
    camera.viewSize = size;
    camera.update();
    const fpVector2 focus = m_world.player() ? m_world.player()->getPosition() : fpVector2();
    camera.setTopLeft(focus - size / 2.0f);
}

// The tank fills as the lamp does: a miner who spent the drill's water, or a death's, takes
// the town's water with its light.
void Simulator::refillAtSurface(float step) {
    ActorObject* player = m_world.player();
    if (!player || !m_world.level || !m_world.level->atSurface) return;
    const ActorDefinition& definition = player->definition();
    const float tank = definition.waterCapacity;
    player->water = std::clamp(player->water + SurfaceRefillPerSecond * tank * step, 0.0f, tank);
    if (!definition.autoRefillLight) return;
    const float capacity = definition.lightTime;
    player->lightTime = std::clamp(player->lightTime + SurfaceRefillPerSecond * capacity * step, 0.0f, capacity);
    if (player->lightTime < LampRefillingBelow * capacity)
        player->lampRefilling = true;
    else if (player->lightTime >= capacity)
        player->lampRefilling = false;
}

void Simulator::showStatus() {
    const ActorObject* player = m_world.player();
    if (!player) return;
    const ActorDefinition& definition = player->definition();
    m_userInterface.setStatusBar(StatusBar::Health, player->hitPoints, definition.hitPoints);
    m_userInterface.setStatusBar(StatusBar::Water, player->water, definition.waterCapacity);
    m_userInterface.setStatusBar(StatusBar::Light, player->lightTime / SecondsPerMinute,
                                 definition.lightTime / SecondsPerMinute);
    const float tileReduction = player->hasWeapon() ? float(player->currentWeapon().attackDamage.tileReduction) : 0.0f;
    m_userInterface.setMapToolInfo(player->weaponIndex, tileReduction);
}

void Simulator::addToSlotTotals(float step) {
    GameSession* slots = session();
    if (!slots) return;
    GameSession::ProfileSlot& slot = slots->currentSlot();
    // Held at the bound the session file's reader keeps, which warns of a time past it.
    slot.timePlayed = std::min(slot.timePlayed + double(step), GameSession::MaxTimePlayed);
    std::int32_t depth = 0;
    if (m_world.getPlayerDepth(depth)) slot.maxDepth = std::max(slot.maxDepth, depth);
}

void Simulator::showGameOver(std::int32_t lostCash) {
    if (m_gameOver) return;
    m_gameOver = true;
    m_gameOverClosed = m_userInterface.showGameOver(lostCash).connect(this, &Simulator::continueAfterGameOver);
    m_world.gameOver.fireNoArgs();
}

void Simulator::slowDownAfterGameOver(float step) {
    m_gameOverTime += step;
    m_timeScale = std::clamp(1.0f - 0.5f * m_gameOverTime, 0.0f, 1.0f);
    m_world.tintColor = lerpColor(HaltedTint, FullSpeedTint, m_timeScale);
}

void Simulator::continueAfterGameOver() {
    m_gameOverTime = 0.0f;
    m_timeScale = 1.0f;
    m_gameOver = false;
    m_world.tintColor = World::DefaultTintColor;
    m_world.ambientColor = PackedColor(0xFFFFFFFF);
    m_world.shake = CameraShake{0.0f, 0.0f, 0.0f, NoShakeCurve};
    m_audio.stopAllSounds();
    m_audio.setMusicAttenuation(1.0f);
    m_userInterface.clearBanners();
    m_userInterface.setHudHidden(false);
    if (caveTriedAgain(m_world))
        requestLevel(m_world.level->name, StartEntry, fpVector2());
    else
        setStartEntry();
}

void Simulator::onSuicide() {
    ActorObject* player = m_world.player();
    if (!player) return;
    player->lastDamageType = DamageType::Suicide;
    player->hitPoints = 0.0f;
    m_world.progress.lastDeathCause = "suicide";
}

void Simulator::saveGame() {
    if (m_world.demo) return;
    m_savedAtStep = m_world.stepCounter;
    saveAchievementProgress();
    takeCheckpoint();
    saveWorld(std::string());
}

void Simulator::onQuitRequested() {
    // A talk in the town moves the story on without a save of its own (the report to Crake):
    // the claim went on from the save of a purchase made before it, with the purchase but
    // without the step.
    // A save made for this very step (the dawn's, which ends the game) is not made twice.
    if (m_world.level && m_world.level->atSurface && !m_gameOver && m_savedAtStep != m_world.stepCounter) saveGame();
}

void Simulator::saveWorld(const std::string& occasion) {
    // A failed save costs the notice, not the game: the old files stay, the next save tries again.
    try {
        m_persistence->save(m_world, session());
    } catch (const std::exception& error) {
        reportSaveProblem(error.what(), occasion);
        return;
    }
    reportFinishedWrites();
}

void Simulator::keepLearntSetting(const std::string& key) {
    if (m_world.demo) return;
    m_persistence->keepProfileSetting(session(), key);
}

void Simulator::reportFinishedWrites() {
    const std::vector<std::string> failures = m_persistence->takeWriteFailures();
    const std::size_t written = m_persistence->takeWrittenSaves();
    for (const std::string& cause : failures) reportSaveProblem(cause);
    // "Saved" over a problem's notice would say both; the problem is what the player must read.
    if (written > 0 && failures.empty()) m_userInterface.showSavedGameNotice();
}

void Simulator::reportSaveProblem(const std::string& cause, const std::string& occasion) {
    LogHandler::log(LogHandler::Error, LogSource, "The game could not be saved" + occasion + ": " + cause);
    m_userInterface.showSaveProblem(cause);
}

void Simulator::drawDebug() {
    if (PhysicsSystem* physics = m_gameObjects->physics()) physics->debugDraw(m_world.camera.visibleRect);
}

void Simulator::onSecretFound() {
    m_rules->onSecretFound(*this);
}

} // namespace zor
