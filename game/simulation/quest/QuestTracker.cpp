#include "game/simulation/quest/QuestTracker.h"

#include "game/definitions/ActorDefinition.h"
#include "game/definitions/ConversationDefinition.h"
#include "game/definitions/QuestDefinition.h"
#include "game/definitions/ResourceDefinition.h"
#include "game/simulation/ports/UserInterface.h"
#include "game/simulation/quest/QuestGoalAmount.h"
#include "game/simulation/quest/QuestLine.h"
#include "game/world/World.h"
#include "game/world/entity/Destination.h"
#include "game/world/entity/ExitObject.h"
#include "game/world/entity/ShapeObject.h"
#include "game/world/level/PatchLibraryTables.h"

#include <algorithm>
#include <cassert>

namespace zor {

namespace {

constexpr float BannerSeconds = 2.0f;
constexpr float NewDestinationDelay = 1.0f;
constexpr float MarkerRevealTime = 0.3f;
// How much nearer (pixels) another lump of a marked resource must lie before the marker
// leaves its lump for it: four cells, more than the lumps of one lift's walls lie apart.
constexpr float ResourceMarkerKeep = 4.0f * TileSize;

std::vector<std::shared_ptr<const QuestDefinition>> registeredQuests() {
    const auto& quests = questRegistry().definitions();
    return {quests.begin(), quests.end()};
}

// Games built from level files alone have no library: no links, so no exits to point at.
// The library lives as long as the caller's argument.
const LevelLinkTable& levelLinksOf(const std::shared_ptr<const PatchLibraryTables>& library) {
    static const LevelLinkTable none;
    return library ? library->levelLinks : none;
}

} // namespace

QuestTracker::QuestTracker(World& world, UserInterface& userInterface)
    : QuestTracker(world, userInterface, registeredQuests(), levelLinksOf(patchLibrary())) {}

QuestTracker::QuestTracker(World& world, UserInterface& userInterface,
                           std::vector<std::shared_ptr<const QuestDefinition>> quests, const LevelLinkTable& links)
    : m_world(world),
      m_userInterface(userInterface),
      m_quests(std::move(quests)),
      m_levels(links),
      m_nextRequested(declareDebugToggle(DebugToggle("questNext", DebugToggle::OneShot, "game"))),
      m_previousRequested(declareDebugToggle(DebugToggle("questPrev", DebugToggle::OneShot, "game"))) {}

void QuestTracker::update(float step, bool saleRunning) {
    serveDebugCommands();
    if (m_quests.empty() || saleRunning) return;
    // The quest the play starts in is news too, even when its goal is met at once.
    if (m_shownIndex < 0 && m_entered.empty()) m_entered.push_back(currentIndex());
    completeTalk();
    followGoal(step);
    announceNewQuests();
    updateMarker(step);
}

void QuestTracker::talkTo(const std::string& npcName) {
    const std::shared_ptr<ActorDefinition> npc = findActorDefinitionPtr(npcName);
    if (!npc) return;
    ConversationProgress& conversations = m_world.progress.conversations;
    const std::string& first = npc->firstConversation;
    if (!first.empty() && !hasItem(npcName, conversations) && hasConversation(first)) {
        conversations.started.insert(npcName);
        m_userInterface.startConversation(first);
        return;
    }
    const std::string* offered = offeredConversation(npcName);
    if (!offered) return;
    const QuestDefinition& quest = currentQuest();
    if (quest.goalType == QuestGoalType::TalkTo && quest.goalValue == npcName) m_talkedTo = npcName;
    m_userInterface.startConversation(*offered);
}

void QuestTracker::advanceQuest() {
    if (m_quests.empty()) return;
    const auto last = std::int32_t(m_quests.size()) - 1;
    std::int32_t index = currentIndex();
    // A money goal is reached out of sight of anything the player did just then (a sale, a
    // pickup), so the line says so before it names the next one.
    if (index == m_shownIndex && index < last && questGoalAmount(currentQuest(), m_world.progress) &&
        isGoalMet(currentQuest()))
        m_reachedGoal = index;
    while (index < last) {
        enterQuest(++index);
        if (!isGoalMet(*m_quests[std::size_t(index)])) break;
    }
}

void QuestTracker::previousQuest() {
    if (m_quests.empty()) return;
    const std::int32_t index = currentIndex();
    if (index <= 0) return;
    setQuest(index - 1);
}

void QuestTracker::setQuest(std::int32_t index) {
    if (m_quests.empty()) return;
    // A jump: the quests entered before it are no longer the way the line went.
    m_entered.clear();
    m_reachedGoal = -1;
    enterQuest(index);
    if (isGoalMet(currentQuest())) advanceQuest();
}

void QuestTracker::finishQuests() {
    if (m_quests.empty()) return;
    m_entered.clear();
    m_reachedGoal = -1;
    enterQuest(std::int32_t(m_quests.size()) - 1);
}

bool QuestTracker::isGoalMet(const QuestDefinition& quest) const {
    const PlayerProgress& progress = m_world.progress;
    if (const std::optional<QuestGoalAmount> amount = questGoalAmount(quest, progress)) return amount->met();
    switch (quest.goalType) {
    case QuestGoalType::ReachLevel: return m_world.level && m_world.level->name == quest.goalValue;
    case QuestGoalType::HaveUpgrade: return hasItemAmount(quest.goalValue, progress.items, 1);
    default: return false;
    }
}

std::int32_t QuestTracker::currentIndex() {
    assert(!m_quests.empty());
    std::int32_t& index = m_world.progress.questIndex;
    index = std::clamp(index, 0, std::int32_t(m_quests.size()) - 1);
    return index;
}

bool QuestTracker::prerequisiteHolds() {
    const std::int32_t index = currentIndex();
    return index == 0 || !m_quests[std::size_t(index)]->requiresPrerequisite ||
           isGoalMet(*m_quests[std::size_t(index) - 1]);
}

void QuestTracker::enterQuest(std::int32_t index) {
    m_world.progress.questIndex = index;
    m_holdTime = 0.0f;
    m_entered.push_back(currentIndex());
}

void QuestTracker::serveDebugCommands() {
    if (m_nextRequested.exchange(false)) advanceQuest();
    if (m_previousRequested.exchange(false)) previousQuest();
}

void QuestTracker::completeTalk() {
    if (m_talkedTo.empty() || m_userInterface.conversationOpen() || m_userInterface.shopOpen()) return;
    const QuestDefinition& quest = currentQuest();
    if (quest.goalType == QuestGoalType::TalkTo && quest.goalValue == m_talkedTo) advanceQuest();
    m_talkedTo.clear();
}

void QuestTracker::followGoal(float step) {
    const QuestDefinition& quest = currentQuest();
    if (isGoalMet(quest)) {
        m_holdTime += step;
        if (quest.goalTime <= m_holdTime) advanceQuest();
    } else if (prerequisiteHolds()) {
        m_holdTime = 0.0f;
    } else {
        previousQuest();
    }
}

void QuestTracker::announceNewQuests() {
    // Over a talk or a shop the banners would wait unseen, and the cue would come without them.
    if (m_userInterface.conversationOpen() || m_userInterface.shopOpen()) return;
    const std::int32_t index = currentIndex();
    const std::string* line = &questLineId(currentQuest(), m_world.progress);
    // The goal shown asks for something else now (the sales it asked for first are made).
    const bool lineChanged = index == m_shownIndex && line != m_shownLine;
    if (m_entered.empty() && index == m_shownIndex && !lineChanged) return;
    // Moved another way (a save read, a start): where the line stands now is the news.
    if (m_entered.empty() || m_entered.back() != index) m_entered.assign(1, index);
    bool shown = false;
    if (m_reachedGoal >= 0) {
        const QuestDefinition& reached = *m_quests[std::size_t(m_reachedGoal)];
        const std::string& reachedLine = questLineId(reached, m_world.progress);
        if (!reachedLine.empty()) {
            m_userInterface.showBanner("banner_quest", reachedLine, DoneLine, BannerSeconds);
            shown = true;
        }
        m_reachedGoal = -1;
    }
    std::int32_t previous = lineChanged ? -1 : m_shownIndex;
    for (const std::int32_t entered : m_entered) {
        if (entered == previous) continue;
        previous = entered;
        const std::string& enteredLine = questLineId(*m_quests[std::size_t(entered)], m_world.progress);
        if (enteredLine.empty()) continue;
        m_userInterface.showBanner("banner_quest", enteredLine, entered == index ? "" : DoneLine, BannerSeconds);
        shown = true;
    }
    m_entered.clear();
    m_shownLine = line;
    if (shown) requestSound("show_banner");
    if (index == m_shownIndex) return;
    m_newDestinationDelay = NewDestinationDelay;
    m_shownIndex = index;
    // The old marker is no longer refreshed and goes by itself.
    m_marker.forget();
}

void QuestTracker::updateMarker(float step) {
    const QuestDefinition& quest = currentQuest();
    if (quest.markerLevel.empty() || !m_world.level) return;
    const Level& level = *m_world.level;
    std::optional<fpVector2> target;
    // A marker gone (a level left, a quest changed) looks for its cell afresh.
    if (!m_marker.placed()) m_markedCell = -1;
    if (level.name == quest.markerLevel) {
        target = targetInMarkerLevel(quest);
        if (!target) return;
    } else {
        // Inside a cave of the target level the player knows the way back.
        if (quest.markerDisabledInSubCaves && level.isCave && m_levels.rootLevel(level.name) == quest.markerLevel)
            return;
        // Exits do not move, and a level change removes the marker, so one search per
        // marker is enough.
        if (!m_marker.placed()) {
            target = nearestExitTowards(quest.markerLevel);
            if (!target) return;
        }
    }
    if (Destination* marker = placeMarker(target)) revealAfterDelay(*marker, step);
}

std::optional<fpVector2> QuestTracker::targetInMarkerLevel(const QuestDefinition& quest) {
    switch (quest.markerKind) {
    case QuestMarkerKind::Npc:
        for (const auto& [id, object] : m_world.gameObjects()) {
            if (object->kind() != GameObjectKind::Actor || !object->visible) continue;
            if (static_cast<const ActorObject*>(object)->definition().name == quest.markerTarget)
                return object->center();
        }
        return std::nullopt;
    case QuestMarkerKind::Shape:
        for (const auto& [id, shape] : m_world.shapeObjects()) {
            if (shape->name != quest.markerTarget) continue;
            // A rectangle lies where its body does (its own position is the level's origin);
            // a point is its position.
            if (shape->physicalObject.bodies().empty()) return shape->getPosition();
            const fpRect bounds = shape->physicalObject.getBounds();
            return fpVector2(bounds.x + bounds.w / 2.0f, bounds.y + bounds.h / 2.0f);
        }
        return std::nullopt;
    case QuestMarkerKind::Resource: return resourceToMark(quest);
    default: return std::nullopt;
    }
}

std::optional<fpVector2> QuestTracker::resourceToMark(const QuestDefinition& quest) {
    if (m_markedResourceQuest != currentIndex()) {
        m_markedResourceQuest = currentIndex();
        const auto& resources = resourceRegistry();
        m_markedResource = resources.contains(quest.markerTarget) ? resources.indexOf(quest.markerTarget) + 1 : 0;
        m_markedCell = -1;
    }
    const Level& level = *m_world.level;
    const auto holds = [&](std::int32_t cell) {
        const auto found = level.cellRecords.find(cell);
        return found != level.cellRecords.end() && found->second.resourceIndex == m_markedResource;
    };
    const std::int32_t width = level.layers.empty() ? level.width : level.mainLayer().width;
    if (m_markedResource < 1 || width < 1) return std::nullopt;
    const auto middleOf = [&](std::int32_t cell) {
        return fpVector2((float(cell % width) + 0.5f) * TileSize, (float(cell / width) + 0.5f) * TileSize);
    };
    const ActorObject* player = m_world.player();
    const fpVector2 from = player ? player->center() : fpVector2();
    const auto distanceTo = [&](std::int32_t cell) { return (middleOf(cell) - from).length(); };
    std::int32_t nearest = -1;
    float nearestDistance = 0.0f;
    // The records are unordered: of cells as near, the first in the level's rows.
    for (const auto& [cell, record] : level.cellRecords) {
        if (record.resourceIndex != m_markedResource) continue;
        const float distance = distanceTo(cell);
        if (nearest < 0 || distance < nearestDistance || (distance == nearestDistance && cell < nearest)) {
            nearest = cell;
            nearestDistance = distance;
        }
    }
    if (m_markedCell < 0 || !holds(m_markedCell) || nearestDistance + ResourceMarkerKeep < distanceTo(m_markedCell))
        m_markedCell = nearest;
    if (m_markedCell < 0) return std::nullopt;
    return middleOf(m_markedCell);
}

std::optional<fpVector2> QuestTracker::nearestExitTowards(const std::string& level) {
    const ItemCountMap& items = m_world.progress.items;
    const ExitObject* nearest = nullptr;
    std::int32_t nearestDistance = 0;
    for (const auto& [id, exit] : m_world.exits()) {
        if (!exit->alive()) continue;
        const PatchExit& link = *exit->link;
        if (!link.requiredItem.empty() && !hasItemAmount(link.requiredItem, items, 1)) continue;
        const std::int32_t distance = m_levels.distance(link.targetLevel, level, items);
        if (distance < 0) continue;
        if (!nearest || distance < nearestDistance) {
            nearest = exit;
            nearestDistance = distance;
        }
    }
    if (!nearest) return std::nullopt;
    return nearest->getPosition();
}

Destination* QuestTracker::placeMarker(const std::optional<fpVector2>& target) {
    if (m_marker.placed()) return m_marker.keep(m_world, target);
    assert(target);
    Destination& marker = m_marker.place(m_world, *target);
    marker.secondTime = KeptDestination::KeepAliveTime;
    return &marker;
}

void QuestTracker::revealAfterDelay(Destination& marker, float step) {
    if (m_newDestinationDelay <= 0.0f) return;
    marker.shown = false;
    m_newDestinationDelay -= step;
    if (m_newDestinationDelay > 0.0f) return;
    marker.shown = true;
    marker.secondTime = MarkerRevealTime;
    marker.value = MarkerRevealTime;
    requestSound("new_destination");
}

const std::string* QuestTracker::offeredConversation(const std::string& npcName) {
    if (m_quests.empty()) return nullptr;
    for (std::int32_t index = currentIndex(); index >= 0; --index) {
        const auto& conversations = m_quests[std::size_t(index)]->conversations;
        const auto offered = conversations.find(npcName);
        if (offered != conversations.end() && hasConversation(offered->second)) return &offered->second;
    }
    return nullptr;
}

void QuestTracker::requestSound(const char* cue) {
    const ActorObject* player = m_world.player();
    m_world.soundRequests.push_back(SoundRequest{cue, player ? player->getPosition() : fpVector2(), 1.0f});
}

} // namespace zor
