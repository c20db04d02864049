#include "tests/support/game/RecordingRules.h"

#include "game/definitions/QuestDefinition.h"
#include "game/simulation/GameObjectSimulator.h"
#include "game/simulation/SaveSlotPersistence.h"
#include "game/simulation/Simulator.h"
#include "game/simulation/contacts/ContactRules.h"
#include "game/simulation/digging/TileHitRules.h"
#include "game/simulation/movement/ActorMovement.h"
#include "game/simulation/movement/ObjectPhysics.h"
#include "game/simulation/quest/TrackedQuests.h"
#include "game/simulation/rules/ObjectLife.h"
#include "game/simulation/rules/PlayRules.h"
#include "game/world/World.h"

#include "Framework/core/Errors.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

namespace zor::test {

namespace {

std::string nameOf(const GameObject& object) {
    return object.gameObjectDefinition().name;
}

// Base class of the recorders. With quiet set, the call text is still built by the caller but then
// dropped, so timing runs keep the list empty.
class Recorder {
public:
    // Shared ownership keeps the recordings alive as long as any rule made from them.
    explicit Recorder(std::shared_ptr<RuleRecordings> recordings) : m_recordings(std::move(recordings)) {}

protected:
    void record(std::string call) const {
        if (!m_recordings->quiet) m_recordings->calls.push_back(std::move(call));
    }
    RuleRecordings& recordings() const { return *m_recordings; }

private:
    std::shared_ptr<RuleRecordings> m_recordings;
};

// Nobody moves by themselves: the player stands where it is put, its input reaches
// nothing, and every other actor only runs its behaviour machine.
class StandingActors final : public ActorSteps {
public:
    void updatePlayer(GameObjectSimulator&, float) override {}
    bool handlePlayerInput(GameObjectSimulator&, InputState&) override { return false; }
    void finishPlayerInput(GameObjectSimulator&) override {}
    // The player is skipped, so it stays where the test put it. Any other actor ticks its
    // behaviour machine, and when tickActor answers true the actor is passed to forceUpdate.
    void updateActor(GameObjectSimulator& objects, ActorObject& actor, ObjectStepContext&) override {
        if (&actor == objects.world().player()) return;
        if (objects.enemySimulator().tickActor(actor, objects.updateRecord())) objects.forceUpdate(actor);
    }
};

// Objects stay where the spawners and the level flow placed them, the camera where the
// level flow centred it.
class StandingObjects final : public ObjectPhysicsSteps {
public:
    // The empty bodies mean no physics step, no sensing and no camera move.
    void stepObjectPhysics(GameObjectSimulator&, GameObject&, ObjectStepContext&) override {}
    void updateActorSenses(GameObjectSimulator&, ActorObject&, ObjectStepContext&) override {}
    void updateCamera(GameObjectSimulator&, float) override {}
};

// Records first and then forwards, so the list shows entries in call order, and a call is listed
// even if the inner step throws.
class RecordingActorSteps final : public ActorSteps, Recorder {
public:
    RecordingActorSteps(std::shared_ptr<RuleRecordings> recordings, std::unique_ptr<ActorSteps> inner)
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
    RecordingPhysicsSteps(std::shared_ptr<RuleRecordings> recordings, std::unique_ptr<ObjectPhysicsSteps> inner)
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
    // Every contact is recorded, but handleContact runs only with gameContacts set; otherwise a
    // contact has no effect.
    void onContact(GameObjectSimulator& objects, PhysicalCollision& contact) override {
        record("HitRules.onContact");
        if (recordings().gameContacts) handleContact(objects, contact);
    }
    void detonateProjectile(GameObjectSimulator& objects, Projectile& projectile) override {
        record("HitRules.detonateProjectile " + nameOf(projectile));
        // The test's callback runs before the projectile is detonated or removed, so it still sees
        // the projectile. Without playHitRules the projectile is simply removed from the world,
        // with no blast.
        if (recordings().onDetonation) recordings().onDetonation(projectile);
        if (recordings().playHitRules)
            m_played.detonateProjectile(objects, projectile);
        else
            objects.world().removeEntity(&projectile);
    }
    bool digCell(GameObjectSimulator& objects, std::int32_t column, std::int32_t row, const DamageData& damage,
                 const fpVector2& origin) override {
        record("HitRules.digCell " + std::to_string(column) + " " + std::to_string(row));
        // Without playHitRules the answer is the test's digCellDone, which defaults to false.
        if (recordings().playHitRules) return m_played.digCell(objects, column, row, damage, origin);
        return recordings().digCellDone;
    }
    // A positive hardnessTierDepth wins over playHitRules. For example, 2.5 and tier 3 give 7.5
    // tiles. With neither set the answer is infinity, a depth no finite depth reaches.
    float depthOfHardnessTier(GameObjectSimulator& objects, std::int32_t tier) override {
        const float step = recordings().hardnessTierDepth;
        if (step > 0.0f) return float(tier) * step;
        if (recordings().playHitRules) return m_played.depthOfHardnessTier(objects, tier);
        return std::numeric_limits<float>::infinity();
    }

private:
    // Constructed with every recorder, and used only while playHitRules is set.
    TileHitRules m_played;
};

class RecordingLifeRules final : public ObjectLifeRules, Recorder {
public:
    using Recorder::Recorder;
    void killActor(GameObjectSimulator& objects, ActorObject& actor) override {
        record("ObjectLifeRules.killActor " + nameOf(actor) + (actor.dying ? " dying" : ""));
        if (recordings().playLifeRules)
            m_played.killActor(objects, actor);
        else if (&actor == objects.world().player())
            actor.hitPoints = 0.0f;
        else
            objects.world().removeEntity(&actor);
    }
    void updateResource(GameObjectSimulator& objects, ResourceObject& resource, float step) override {
        record("ObjectLifeRules.updateResource " + nameOf(resource));
        // Without playLifeRules a resource is only recorded and left unchanged.
        if (recordings().playLifeRules) m_played.updateResource(objects, resource, step);
    }
    void updateBeams(GameObjectSimulator& objects, GameObject& object, float step) override {
        record("ObjectLifeRules.updateBeams " + nameOf(object));
        // Without playLifeRules beams are only recorded and left unchanged.
        if (recordings().playLifeRules) m_played.updateBeams(objects, object, step);
    }

private:
    ObjectLife m_played;
};

// Each hook only records. sellInventory is not recorded, and saleRunning always answers false.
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
    void sellInventory(Simulator&) override {}
    bool saleRunning() const override { return false; }
    void updateSale(Simulator&, float) override { record("GameRules.updateSale"); }
    void applyPlayerUpgrades(Simulator&, ActorObject&) override { record("GameRules.applyPlayerUpgrades"); }
    // The capacity the inventory has.
    std::int32_t pouchCapacity(Simulator& simulator) override {
        record("GameRules.pouchCapacity");
        return simulator.world().progress.inventory.capacity;
    }
};

class RecordingQuestTracking final : public QuestTracking, Recorder {
public:
    using Recorder::Recorder;
    void update(Simulator&, float) override { record("QuestTracking.update"); }
    // Only the progress's quest index moves.
    void startQuest(Simulator& simulator, std::int32_t index) override {
        record("QuestTracking.startQuest " + std::to_string(index));
        // No quest definition is consulted, so any index is stored as given.
        simulator.world().progress.questIndex = index;
    }
    void talkTo(Simulator&, const std::string& npcName) override { record("QuestTracking.talkTo " + npcName); }
    void advanceQuest(Simulator& simulator) override {
        record("QuestTracking.advanceQuest");
        std::int32_t& index = simulator.world().progress.questIndex;
        // Stops at the last definition. With 5 definitions, index 3 becomes 4, and index 4 stays
        // 4.
        if (index < std::int32_t(questRegistry().definitions().size()) - 1) ++index;
    }
    void finishQuests(Simulator&) override { record("QuestTracking.finishQuests"); }
};

class RecordingPersistence final : public WorldPersistence, Recorder {
public:
    using Recorder::Recorder;
    // Both the call and its thread are noted before any failure, so a throwing save still shows in
    // both lists. With writeFailure set, save returns normally and only queues the message for
    // takeWriteFailures. With saveFiles the save slot writes. Otherwise the save is just counted
    // as written.
    void save(World& world, const GameSession* session) override {
        record("WorldPersistence.save");
        noteThread("WorldPersistence.save");
        if (!recordings().saveFailure.empty()) throw CheckReleaseError(recordings().saveFailure);
        if (!recordings().writeFailure.empty())
            recordings().writeFailures.push_back(recordings().writeFailure);
        else if (recordings().saveFiles)
            m_files.save(world, session);
        else
            ++m_writtenSaves;
    }
    void saveSession(const GameSession* session) override {
        record("WorldPersistence.saveSession");
        noteThread("WorldPersistence.saveSession");
        if (recordings().saveFiles) m_files.saveSession(session);
    }
    void keepProfileSetting(const GameSession* session, const std::string& key) override {
        record("WorldPersistence.keepProfileSetting " + key);
        noteThread("WorldPersistence.keepProfileSetting");
        if (recordings().saveFiles) m_files.keepProfileSetting(session, key);
    }
    // Returns the slot's failures first, then the test's. The exchange empties the test's list, so
    // each failure is handed out once.
    std::vector<std::string> takeWriteFailures() override {
        std::vector<std::string> failures = m_files.takeWriteFailures();
        for (std::string& failure : std::exchange(recordings().writeFailures, {})) failures.push_back(failure);
        return failures;
    }
    // A save that kept no files counts as written, unless the test made it fail.
    std::size_t takeWrittenSaves() override { return m_files.takeWrittenSaves() + std::exchange(m_writtenSaves, 0); }
    LoadResult loadSave(World& world, const GameSession* session) override {
        record("WorldPersistence.loadSave");
        noteThread("WorldPersistence.loadSave");
        // Without saveFiles the world is left untouched, and the answer is the test's loadResult,
        // which defaults to Skipped.
        return recordings().saveFiles ? m_files.loadSave(world, session) : recordings().loadResult;
    }
    void writeEntities(const std::vector<Entity*>& entities, std::vector<std::uint8_t>& record,
                       StringTableDynamic& names) override {
        // The parameter named record hides the member function, hence this->record. Without
        // saveFiles the byte record comes back empty.
        this->record("WorldPersistence.writeEntities " + std::to_string(entities.size()));
        noteThread("WorldPersistence.writeEntities");
        if (recordings().saveFiles)
            m_files.writeEntities(entities, record, names);
        else
            record.clear();
    }
    void readEntities(World& world, const std::vector<std::uint8_t>& record, const StringTable& names,
                      std::vector<GameObject*>& out) override {
        this->record("WorldPersistence.readEntities");
        noteThread("WorldPersistence.readEntities");
        // Stored objects are appended after anything the slot read, and the list is cleared so
        // they are handed over once. The readFailure throw comes after the hand-over, so out
        // already holds them when the game sees the error.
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
    std::size_t m_writtenSaves = 0;
};

} // namespace

// Counts exact whole texts only, so "HitRules.digCell" does not count "HitRules.digCell 3 4".
std::size_t RuleRecordings::count(const std::string& call) const {
    return std::size_t(std::count(calls.begin(), calls.end(), call));
}

// compare on the first prefix.size() characters is nonzero for a call shorter than the prefix, so
// such a call is skipped. An empty prefix matches every call.
std::vector<std::string> RuleRecordings::startingWith(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls)
        if (call.compare(0, prefix.size(), prefix) == 0) found.push_back(call);
    return found;
}

SimulationRules RecordingRules::make() const {
    SimulationRules rules;
    // gameRules swaps the game rules and the quest tracking together. The game's own PlayRules and
    // TrackedQuests are not wrapped, so their calls leave no record.
    if (gameRules) {
        rules.gameRules = std::make_unique<PlayRules>();
        rules.quests = std::make_unique<TrackedQuests>();
    } else {
        rules.gameRules = std::make_unique<RecordingGameRules>(recordings);
        rules.quests = std::make_unique<RecordingQuestTracking>(recordings);
    }
    // Persistence is always the recorder. Whether it writes real files depends on saveFiles at
    // each call.
    rules.persistence = std::make_unique<RecordingPersistence>(recordings);
    std::unique_ptr<ActorSteps> actors;
    std::unique_ptr<ObjectPhysicsSteps> objects;
    // Read only here, so setting gameMovement after make() does not change rules already built.
    if (recordings->gameMovement) {
        actors = std::make_unique<ActorMovement>();
        objects = std::make_unique<ObjectPhysics>();
    } else {
        actors = std::make_unique<StandingActors>();
        objects = std::make_unique<StandingObjects>();
    }
    // The recorders take ownership of the chosen inner steps and forward every call to them.
    rules.objects.actorSteps = std::make_unique<RecordingActorSteps>(recordings, std::move(actors));
    rules.objects.physicsSteps = std::make_unique<RecordingPhysicsSteps>(recordings, std::move(objects));
    // The hit and life recorders own their game counterparts themselves, and they choose per call.
    rules.objects.hitRules = std::make_unique<RecordingHitRules>(recordings);
    rules.objects.lifeRules = std::make_unique<RecordingLifeRules>(recordings);
    return rules;
}

} // namespace zor::test
