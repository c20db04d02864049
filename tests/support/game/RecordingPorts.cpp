/*
 * Ports for the game's visualizer, audiolizer, audio, user interface and script simulator that
 * write each call as text into one shared Recordings, together with step lengths, sounds, cues
 * and, when noteThreads is set, the calling thread. A call's text is its name followed by its
 * arguments separated by blanks, the form that PlayCover splits back into words. RecordingPorts
 * makes each port over its recordings and stores the interface and visualizer pointers there. The
 * visualizer can also prepare real frames through presentation::Visualizer.
 */
#include "tests/support/game/RecordingPorts.h"

#include "tests/support/game/ActingUserInterface.h"

#include "game/presentation/Visualizer.h"
#include "game/simulation/ports/StepSounds.h"

#include "Framework/system/surface/UpdateRecord.h"

#include <sstream>
#include <stdexcept>

namespace zor::test {

namespace {

// The call's name and its arguments, separated by blanks.
template <class... Arguments>
std::string callText(const char* name, const Arguments&... arguments) {
    // The fold writes each argument after a blank using its own operator<<. An empty string leaves
    // two blanks in a row, so callText("showBanner", "L", "", "item", 3.5f) gives "showBanner L
    // item 3.5".
    std::ostringstream text;
    text << name;
    ((text << ' ' << arguments), ...);
    return text.str();
}

} // namespace

// compare(0, prefix.size(), prefix) matches only calls that begin with the prefix; an empty prefix
// matches every call.
std::vector<std::string> Recordings::callsStartingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

RecordingVisualizer::RecordingVisualizer(Recordings& recordings, std::unique_ptr<presentation::Visualizer> frame,
                                         World* world)
    : m_recordings(recordings), m_frame(std::move(frame)), m_world(world) {}

RecordingVisualizer::~RecordingVisualizer() { m_recordings.calls.push_back("Visualizer.destroyed"); }

void RecordingVisualizer::createRenderResources() {
    m_recordings.calls.push_back("Visualizer.createRenderResources");
}

// Each object's hasBeenSeen flag is saved before the frame's update and restored after it, so
// preparing a frame does not change what the creatures' attacks read. Without a frame, only the
// call and its step are recorded.
void RecordingVisualizer::update(const UpdateRecord& record) {
    m_recordings.calls.push_back("Visualizer.update");
    m_recordings.visualizerSteps.push_back(record.stepLength);
    if (!m_frame) return;
    // The renderer's step marks what it draws as seen, which the creatures' attacks read: a
    // harness's game has always been played without those marks (its recorder stood for the
    // renderer), and the frame is prepared to be looked at, not to change that game.
    m_seen.clear();
    // m_world must be set whenever a frame is given; RecordingPorts always passes the world.
    for (const auto& [id, object] : m_world->gameObjects()) m_seen.emplace_back(object, object->hasBeenSeen);
    m_frame->update(record);
    for (const auto& [object, seen] : m_seen) object->hasBeenSeen = seen;
}

// The draw step builds the frame's draw list without GL; with no frame, it only records.
void RecordingVisualizer::render(const UpdateRecord& drawRecord) {
    m_recordings.calls.push_back("Visualizer.render");
    m_recordings.visualizerRenderSteps.push_back(drawRecord.stepLength);
    if (m_frame) m_frame->prepareFrame(drawRecord);
}

bool RecordingVisualizer::handleDebugInput(InputState&) {
    m_recordings.calls.push_back("Visualizer.handleDebugInput");
    // takesInput decides whether the input counts as handled.
    return takesInput;
}

void RecordingAudiolizer::update(const UpdateRecord& record) {
    m_recordings.calls.push_back("Audiolizer.update");
    m_recordings.audiolizerSteps.push_back(record.stepLength);
    // The step's sound requests and object sounds are appended in the order they come, after those
    // of earlier steps.
    StepSounds sounds = takeStepSounds(m_world);
    m_recordings.soundRequests.insert(m_recordings.soundRequests.end(), sounds.requests.begin(), sounds.requests.end());
    m_recordings.objectSounds.insert(m_recordings.objectSounds.end(), sounds.objectSounds.begin(),
                                     sounds.objectSounds.end());
}

void RecordingScriptSimulator::build() {
    m_recordings.calls.push_back("ScriptSimulator.build");
    // The call is recorded before a non-empty scriptBuildFailure is thrown, so a test can make a
    // script build fail and still see that it was tried.
    if (!m_recordings.scriptBuildFailure.empty()) throw std::runtime_error(m_recordings.scriptBuildFailure);
}

void RecordingScriptSimulator::update(float step) {
    m_recordings.calls.push_back("ScriptSimulator.update");
    m_recordings.scriptSteps.push_back(step);
}

void RecordingUserInterface::record(const std::string& call) {
    // The "UserInterface." prefix is what PlayCover's call constants match against.
    m_recordings.calls.push_back("UserInterface." + call);
    noteThread();
}

// The thread is paired with the last recorded call, so record must push the call before noting the
// thread.
void RecordingUserInterface::noteThread() {
    if (m_recordings.noteThreads)
        m_recordings.callThreads.emplace_back(m_recordings.calls.back(), std::this_thread::get_id());
}

void RecordingUserInterface::createRenderResources() { record("createRenderResources"); }

bool RecordingUserInterface::handleInput(InputState&) {
    record("handleInput");
    return takesInput;
}

void RecordingUserInterface::update(const UpdateRecord& record) {
    this->record("update");
    m_recordings.userInterfaceSteps.push_back(record.stepLength);
}

void RecordingUserInterface::draw() { record("draw"); }

void RecordingUserInterface::clearInventorySelection() {
    record("clearInventorySelection");
    slotSelected = false;
}

EventList<>& RecordingUserInterface::showGameOver(std::int32_t lostCash) {
    record(callText("showGameOver", lostCash));
    // The returned list is the interface's own member, valid for as long as the interface lives.
    return gameOverClosed;
}

void RecordingUserInterface::showBanner(const std::string& key, const std::string& headerTextId,
                                        const std::string& itemTextId, float seconds) {
    record(callText("showBanner", key, headerTextId, itemTextId, seconds));
}

void RecordingUserInterface::clearBanners() { record("clearBanners"); }

void RecordingUserInterface::showExpBanner() { record("showExpBanner"); }

void RecordingUserInterface::setExpBannerProgress(float experience, float levelProgress, std::int32_t levelNumber,
                                                  std::int32_t nextThreshold) {
    record(callText("setExpBannerProgress", experience, levelProgress, levelNumber, nextThreshold));
}

void RecordingUserInterface::setExpBannerMaxLevel() { record("setExpBannerMaxLevel"); }

void RecordingUserInterface::setHudHidden(bool hidden) {
    record(callText("setHudHidden", hidden ? 1 : 0));
    // Unlike the other interface calls here, this one also passes on to
    // NullUserInterface::setHudHidden after recording.
    NullUserInterface::setHudHidden(hidden);
}

void RecordingUserInterface::setExpBannerPulse(float pulse) { record(callText("setExpBannerPulse", pulse)); }

void RecordingUserInterface::hideExpBanner() { record("hideExpBanner"); }

void RecordingUserInterface::spawnScreenEffect(const std::string& effectName, std::int32_t viewport,
                                               const fpVector2& screenPosition) {
    record(callText("spawnScreenEffect", effectName, viewport, screenPosition));
}

void RecordingUserInterface::showSavedGameNotice() { record("showSavedGameNotice"); }
void RecordingUserInterface::showSaveProblem(const std::string& message) { record("showSaveProblem " + message); }
void RecordingUserInterface::showSaveLost() { record("showSaveLost"); }

void RecordingUserInterface::startConversation(const std::string& conversationName) {
    record(callText("startConversation", conversationName));
}

void RecordingUserInterface::openShop(const std::string& shopName) { record(callText("openShop", shopName)); }

void RecordingUserInterface::showIndicator(const std::string& name, const std::string& text) {
    record(callText("showIndicator", name, text));
}

void RecordingUserInterface::addMapTierDepth(float depthInTiles) { record(callText("addMapTierDepth", depthInTiles)); }

void RecordingUserInterface::setMapCellSystem(std::shared_ptr<CellSystem>) { record("setMapCellSystem"); }

void RecordingUserInterface::setMapToolInfo(std::int32_t weaponIndex, float value) {
    record(callText("setMapToolInfo", weaponIndex, value));
}

void RecordingUserInterface::setStatusBar(StatusBar bar, float value, float maximum) {
    record(callText("setStatusBar", std::int32_t(bar), value, maximum));
}

void RecordingUserInterface::flashStatusBar(StatusBar bar) { record(callText("flashStatusBar", std::int32_t(bar))); }

void RecordingUserInterface::setStatusBarGlow(StatusBar bar, std::int32_t mode, PackedColor color) {
    record(callText("setStatusBarGlow", std::int32_t(bar), mode, color.value));
}

void RecordingUserInterface::flashToolSlot() { record("flashToolSlot"); }

void RecordingUserInterface::showInventoryPanel(float seconds) { record(callText("showInventoryPanel", seconds)); }

// The handle is the cue's one-based place in cues, so the third cue started returns 3. The mix and
// pitch changes record that handle, so they can be matched to their cue.
std::uint32_t RecordingGameAudio::start(const CueStart& cue) {
    m_recordings.cues.push_back({cue.cue, cue.mix, cue.pitch, cue.position, cue.loop});
    // noteThread checks noteThreads itself; checking here also saves building the text.
    if (m_recordings.noteThreads) noteThread("GameAudio.playCue " + cue.cue);
    return std::uint32_t(m_recordings.cues.size());
}

void RecordingGameAudio::setVolumeAndPan(std::uint32_t handle, const ListenerMix& mix) {
    m_recordings.mixChanges.push_back({handle, mix});
    if (m_recordings.noteThreads) noteThread(callText("GameAudio.setVolumeAndPan", handle));
}

void RecordingGameAudio::setPitch(std::uint32_t handle, float factor) {
    m_recordings.pitchChanges.push_back({handle, factor});
    if (m_recordings.noteThreads) noteThread(callText("GameAudio.setPitch", handle));
}

// Music and stop calls go into calls, while cue starts and mix, pitch and attenuation changes go
// only into their own lists.
void RecordingGameAudio::playMusic(const std::string& track, float fade) {
    m_recordings.calls.push_back(callText("GameAudio.playMusic", track, fade));
    noteThread(m_recordings.calls.back());
}

void RecordingGameAudio::stop(std::uint32_t handle) {
    m_recordings.calls.push_back(callText("GameAudio.stop", handle));
    noteThread(m_recordings.calls.back());
}

void RecordingGameAudio::stopAllSounds() {
    m_recordings.calls.push_back("GameAudio.stopAllSounds");
    noteThread(m_recordings.calls.back());
}

void RecordingGameAudio::stopMusic(float fade) {
    m_recordings.calls.push_back(callText("GameAudio.stopMusic", fade));
    noteThread(m_recordings.calls.back());
}

void RecordingGameAudio::setMusicAttenuation(float factor) {
    m_recordings.musicAttenuations.push_back(factor);
    // The attenuation's thread is noted under text that does not appear in calls.
    noteThread(callText("GameAudio.setMusicAttenuation", factor));
}

void RecordingGameAudio::noteThread(const std::string& call) {
    if (m_recordings.noteThreads) m_recordings.callThreads.emplace_back(call, std::this_thread::get_id());
}

std::shared_ptr<GameAudio> RecordingPorts::makeGameAudio(World& world) const {
    return std::make_shared<RecordingGameAudio>(*recordings, world);
}

std::shared_ptr<UserInterface> RecordingPorts::makeUserInterface(IngameGraphics*, SystemComponents*,
                                                                World& world) const {
    // actingScreens chooses the ActingUserInterface, which also takes the world. The raw pointer
    // kept in the recordings does not own the interface; it is valid while the returned
    // shared_ptr's owners keep the interface alive.
    const std::shared_ptr<RecordingUserInterface> userInterface =
        actingScreens ? std::make_shared<ActingUserInterface>(*recordings, world)
                      : std::make_shared<RecordingUserInterface>(*recordings);
    recordings->userInterface = userInterface.get();
    return userInterface;
}

std::shared_ptr<VisualizerPort> RecordingPorts::makeVisualizer(SystemComponents* components, IngameGraphics*,
                                                               World& world) const {
    // No tile, decal or beam textures: the frame's list is what counts, not its pixels.
    auto visualizer = std::make_shared<RecordingVisualizer>(
        *recordings,
        preparesFrames ? std::make_unique<presentation::Visualizer>(components, presentation::VisualizerAssets{}, world)
                       : nullptr,
        &world);
    recordings->visualizer = visualizer.get();
    return visualizer;
}

std::shared_ptr<AudiolizerPort> RecordingPorts::makeAudiolizer(World& world, GameAudio&) const {
    return std::make_shared<RecordingAudiolizer>(*recordings, world);
}

// The components, simulator and world are not used; only the recordings are passed on.
std::unique_ptr<ScriptSimulator> RecordingPorts::makeScriptSimulator(SystemComponents*, Simulator&, World&) const {
    return std::make_unique<RecordingScriptSimulator>(*recordings);
}

} // namespace zor::test
