/*
 * Hands out each of the game's seams as a recorder that appends one text per call to the shared
 * SeamRecordings call list. Each recorder then either passes the call on to the game's own seam
 * from SeamFactory, when a flag asks, or falls back to the seam base class's own behaviour. Each
 * make method builds a fresh recorder around the same recordings, so calls from every seam land in
 * one ordered list. gameMovement and gameRules are read when a seam is made, while the hit, life
 * and persistence recorders read their flags on each call.
 */
#include "tests/support/game/RecordingSeams.h"

#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/contacts/ContactRules.h"
#include "game/simulation/SaveSlotPersistence.h"
#include "game/world/World.h"

#include "Framework/core/Errors.h"

#include <algorithm>
#include <stdexcept>

namespace zor::test {

namespace {

// The definition's name is what the recorded call texts carry.
std::string nameOf(const GameObject& object) {
    return object.gameObjectDefinition().name;
}

// Base class of the recorders. With quiet set, the text built by the caller is dropped, so the
// call list stays empty while steps are timed.
class Recorder {
public:
    explicit Recorder(std::shared_ptr<SeamRecordings> recordings) : m_recordings(std::move(recordings)) {}

protected:
    void record(std::string call) const {
        if (!m_recordings->quiet) m_recordings->calls.push_back(std::move(call));
    }
    SeamRecordings& recordings() const { return *m_recordings; }

private:
    std::shared_ptr<SeamRecordings> m_recordings;
};

// Records first and then forwards, so the list shows entries in call order even if the inner step
// throws.
class RecordingActorSteps final : public ActorSteps, Recorder {
public:
    RecordingActorSteps(std::shared_ptr<SeamRecordings> recordings, std::unique_ptr<ActorSteps> inner)
        : Recorder(std::move(recordings)), m_inner(std::move(inner)) {}
    void updatePlayer(GameObjectSimulator& objects, float step) override {
        record("ActorSteps.updatePlayer");
        m_inner->updatePlayer(objects, step);
    }
    bool handlePlayerInput(GameObjectSimulator& objects, InputState& input) override {
        record("ActorSteps.handlePlayerInput");
        return m_inner->handlePlayerInput(objects, input);
    }
    void finishPlayerInput(GameObjectSimulator& objects) override {
        record("ActorSteps.finishPlayerInput");
        m_inner->finishPlayerInput(objects);
    }
    void updateActor(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) override {
        record("ActorSteps.updateActor " + nameOf(actor));
        m_inner->updateActor(objects, actor, context);
    }

private:
    std::unique_ptr<ActorSteps> m_inner;
};

class RecordingPhysicsSteps final : public ObjectPhysicsSteps, Recorder {
public:
    RecordingPhysicsSteps(std::shared_ptr<SeamRecordings> recordings, std::unique_ptr<ObjectPhysicsSteps> inner)
        : Recorder(std::move(recordings)), m_inner(std::move(inner)) {}
    void stepObjectPhysics(GameObjectSimulator& objects, GameObject& object, ObjectStepContext& context) override {
        record("ObjectPhysicsSteps.stepObjectPhysics " + nameOf(object));
        m_inner->stepObjectPhysics(objects, object, context);
    }
    void updateActorSenses(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext& context) override {
        record("ObjectPhysicsSteps.updateActorSenses " + nameOf(actor));
        m_inner->updateActorSenses(objects, actor, context);
    }
    void updateCamera(GameObjectSimulator& objects, float step) override {
        record("ObjectPhysicsSteps.updateCamera");
        m_inner->updateCamera(objects, step);
    }

private:
    std::unique_ptr<ObjectPhysicsSteps> m_inner;
};

class RecordingHitRules final : public HitRules, Recorder {
public:
    using Recorder::Recorder;
    void onContact(GameObjectSimulator& objects, PhysicalCollision& contact) override {
        record("HitRules.onContact");
        // Every contact is recorded, but handleContact runs only with gameContacts set.
        if (recordings().gameContacts) handleContact(objects, contact);
    }
    void detonateProjectile(GameObjectSimulator& objects, Projectile& projectile) override {
        record("HitRules.detonateProjectile " + nameOf(projectile));
        // The test's callback runs before the projectile is detonated, so it still sees the
        // projectile. Without playHitRules, the HitRules base decides what detonation does.
        if (recordings().onDetonation) recordings().onDetonation(projectile);
        if (recordings().playHitRules)
            m_played->detonateProjectile(objects, projectile);
        else
            HitRules::detonateProjectile(objects, projectile);
    }
    bool digCell(GameObjectSimulator& objects, std::int32_t column, std::int32_t row, const DamageData& damage,
                 const fpVector2& origin) override {
        record("HitRules.digCell " + std::to_string(column) + " " + std::to_string(row));
        // Without playHitRules the answer is the test's digCellDone, which defaults to false.
        if (recordings().playHitRules) return m_played->digCell(objects, column, row, damage, origin);
        return recordings().digCellDone;
    }
    // A positive hardnessTierDepth wins over playHitRules. For example, 2.5 and tier 3 give 7.5
    // tiles. With neither set, the HitRules base answers.
    float depthOfHardnessTier(GameObjectSimulator& objects, std::int32_t tier) override {
        const float step = recordings().hardnessTierDepth;
        if (step > 0.0f) return float(tier) * step;
        if (recordings().playHitRules) return m_played->depthOfHardnessTier(objects, tier);
        return HitRules::depthOfHardnessTier(objects, tier);
    }

private:
    // A temporary SeamFactory makes the game's hit rules with every recorder, whether or not
    // playHitRules is ever set.
    std::unique_ptr<HitRules> m_played = SeamFactory().makeHitRules();
};

class RecordingLifeRules final : public ObjectLifeRules, Recorder {
public:
    using Recorder::Recorder;
    void killActor(GameObjectSimulator& objects, ActorObject& actor) override {
        // The " dying" suffix shows the actor's mark at the time of the call. Without
        // playLifeRules, the ObjectLifeRules base handles the kill.
        record("ObjectLifeRules.killActor " + nameOf(actor) + (actor.dying ? " dying" : ""));
        if (recordings().playLifeRules)
            m_played->killActor(objects, actor);
        else
            ObjectLifeRules::killActor(objects, actor);
    }
    void updateResource(GameObjectSimulator& objects, ResourceObject& resource, float step) override {
        record("ObjectLifeRules.updateResource " + nameOf(resource));
        // Without playLifeRules a resource is only recorded.
        if (recordings().playLifeRules) m_played->updateResource(objects, resource, step);
    }
    void updateBeams(GameObjectSimulator& objects, GameObject& object, float step) override {
        record("ObjectLifeRules.updateBeams " + nameOf(object));
        // Without playLifeRules beams are only recorded.
        if (recordings().playLifeRules) m_played->updateBeams(objects, object, step);
    }

private:
    // Made the same way as m_played in the hit recorder, and used only while playLifeRules is set.
    std::unique_ptr<ObjectLifeRules> m_played = SeamFactory().makeObjectLifeRules();
};

// Each hook only records. Selling and sale state are not overridden here, so the GameRules base
// keeps them.
class RecordingGameRules final : public GameRules, Recorder {
public:
    using Recorder::Recorder;
    void onItemGained(Simulator&, const std::string& name) override { record("GameRules.onItemGained " + name); }
    void onDiscardRequested(Simulator&, std::int32_t slot) override {
        record("GameRules.onDiscardRequested " + std::to_string(slot));
    }
    void onConversationEnded(Simulator&, const ConversationDefinition*) override {
        record("GameRules.onConversationEnded");
    }
    void onSecretFound(Simulator&) override { record("GameRules.onSecretFound"); }
    void serveDebugCommands(Simulator&) override { record("GameRules.serveDebugCommands"); }
    void updateSale(Simulator&, float) override { record("GameRules.updateSale"); }
    void applyPlayerUpgrades(Simulator&, ActorObject&) override { record("GameRules.applyPlayerUpgrades"); }
    std::int32_t pouchCapacity(Simulator& simulator) override {
        record("GameRules.pouchCapacity");
        // Records, then lets the GameRules base compute the capacity.
        return GameRules::pouchCapacity(simulator);
    }
};

class RecordingQuestTracking final : public QuestTracking, Recorder {
public:
    using Recorder::Recorder;
    void update(Simulator&, float) override { record("QuestTracking.update"); }
    void startQuest(Simulator& simulator, std::int32_t index) override {
        record("QuestTracking.startQuest " + std::to_string(index));
        // Records, then lets the QuestTracking base move the quest.
        QuestTracking::startQuest(simulator, index);
    }
    void talkTo(Simulator&, const std::string& npcName) override { record("QuestTracking.talkTo " + npcName); }
    void advanceQuest(Simulator& simulator) override {
        record("QuestTracking.advanceQuest");
        QuestTracking::advanceQuest(simulator);
    }
    void finishQuests(Simulator&) override { record("QuestTracking.finishQuests"); }
};

class RecordingPersistence final : public WorldPersistence, Recorder {
public:
    using Recorder::Recorder;
    // A throwing save is still noted in both lists. There is no writeFailure queue or written-save
    // count here. Without saveFiles the save does nothing beyond being recorded.
    void save(World& world, const GameSession* session) override {
        record("WorldPersistence.save");
        noteThread("WorldPersistence.save");
        if (!recordings().saveFailure.empty()) throw CheckReleaseError(recordings().saveFailure);
        if (recordings().saveFiles) m_files.save(world, session);
    }
    void saveSession(const GameSession* session) override {
        record("WorldPersistence.saveSession");
        noteThread("WorldPersistence.saveSession");
        if (recordings().saveFiles) m_files.saveSession(session);
    }
    // Returns the slot's failures first, then the test's. The exchange empties the test's list, so
    // each failure is handed out once.
    std::vector<std::string> takeWriteFailures() override {
        std::vector<std::string> failures = m_files.takeWriteFailures();
        for (std::string& failure : std::exchange(recordings().writeFailures, {})) failures.push_back(failure);
        return failures;
    }
    LoadResult loadSave(World& world, const GameSession* session) override {
        record("WorldPersistence.loadSave");
        noteThread("WorldPersistence.loadSave");
        // Without saveFiles the world is left untouched, and the answer is the test's loadResult.
        return recordings().saveFiles ? m_files.loadSave(world, session) : recordings().loadResult;
    }
    void writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                       StringTableDynamic& names) override {
        // The parameter named record hides the member function, hence this->record. Without
        // saveFiles the WorldPersistence base writes the record.
        this->record("WorldPersistence.writeEntities " + std::to_string(entities.size()));
        noteThread("WorldPersistence.writeEntities");
        if (recordings().saveFiles)
            m_files.writeEntities(entities, record, names);
        else
            WorldPersistence::writeEntities(entities, record, names);
    }
    void readEntities(World& world, const std::vector<std::uint8_t>& record, const StringTable& names,
                      std::vector<GameObject*>& out) override {
        this->record("WorldPersistence.readEntities");
        noteThread("WorldPersistence.readEntities");
        // Stored objects are appended after anything the slot read, then cleared so they are
        // handed over once. The readFailure throw comes after the hand-over, so out already holds
        // them.
        if (recordings().saveFiles) m_files.readEntities(world, record, names, out);
        std::vector<GameObject*>& stored = recordings().storedObjects;
        out.insert(out.end(), stored.begin(), stored.end());
        stored.clear();
        if (recordings().readFailure) throw std::runtime_error("the record is cut short");
    }

private:
    // Appended even while quiet is set, because quiet only silences the call list.
    void noteThread(const char* call) const {
        recordings().persistenceThreads.emplace_back(call, std::this_thread::get_id());
    }

    // Always constructed, and used only while saveFiles is set.
    SaveSlotPersistence m_files;
};

} // namespace

// Counts exact whole texts only, with no prefix matching.
std::size_t SeamRecordings::count(const std::string& call) const {
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

// A call shorter than the prefix compares nonzero and is skipped. An empty prefix matches every
// call.
std::vector<std::string> SeamRecordings::startingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

std::unique_ptr<ActorSteps> RecordingSeams::makeActorSteps() const {
    // gameMovement is read each time this maker runs. Without it, the plain ActorSteps base is
    // wrapped.
    auto inner = recordings->gameMovement ? SeamFactory::makeActorSteps() : std::make_unique<ActorSteps>();
    return std::make_unique<RecordingActorSteps>(recordings, std::move(inner));
}
std::unique_ptr<ObjectPhysicsSteps> RecordingSeams::makeObjectPhysicsSteps() const {
    // Read the same way. Without gameMovement, the plain ObjectPhysicsSteps base is wrapped.
    auto inner =
        recordings->gameMovement ? SeamFactory::makeObjectPhysicsSteps() : std::make_unique<ObjectPhysicsSteps>();
    return std::make_unique<RecordingPhysicsSteps>(recordings, std::move(inner));
}
std::unique_ptr<HitRules> RecordingSeams::makeHitRules() const { return std::make_unique<RecordingHitRules>(recordings); }
std::unique_ptr<ObjectLifeRules> RecordingSeams::makeObjectLifeRules() const {
    return std::make_unique<RecordingLifeRules>(recordings);
}
std::unique_ptr<GameRules> RecordingSeams::makeGameRules() const {
    // The game's own rules are returned unwrapped, so with gameRules set their calls leave no
    // record.
    if (gameRules) return SeamFactory::makeGameRules();
    return std::make_unique<RecordingGameRules>(recordings);
}
std::unique_ptr<QuestTracking> RecordingSeams::makeQuestTracking() const {
    // Follows the same gameRules flag as makeGameRules, so rules and quest tracking switch
    // together.
    if (gameRules) return SeamFactory::makeQuestTracking();
    return std::make_unique<RecordingQuestTracking>(recordings);
}
// Persistence is always the recorder. Real files are written only while saveFiles is set.
std::unique_ptr<WorldPersistence> RecordingSeams::makeWorldPersistence() const {
    return std::make_unique<RecordingPersistence>(recordings);
}

} // namespace zor::test
