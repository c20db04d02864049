// The world save file: what it holds in each version, the reader's refusals (each sending
// the load to the backup), the writer's limits (a refused save changes no file) and the
// entity records of visited levels.

#include "game/world/EntityRecords.h"
#include "game/world/SaveFile.h"
#include "game/world/TileWords.h"
#include "game/world/World.h"
#include "game/world/WorldSaveFiles.h"
#include "game/world/progress/RecordLimits.h"
#include "game/world/progress/SaveState.h"

#include "Framework/core/Errors.h"
#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/ByteWriter.h"
#include "Framework/core/io/Files.h"
#include "Framework/core/math/Randomizer.h"
#include "tests/game/world/progress/ProgressFixture.h"
#include "tests/support/common/LogCapture.h"
#include "tests/support/common/TempFolder.h"
#include "tests/support/game/FixtureDefinitions.h"
#include "tests/support/world/UnusedSaveNames.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zor {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Every test saves under this one name inside its own temporary user folder; the backup and the
// moved-aside copies the tests look for are this name plus ".backup", ".corrupt-1" and
// ".corrupt-2".
constexpr const char* SaveName = "savegame_0.dat";

// Copies just the first size() bytes of the writer's buffer, the count it reports as written, so
// encoded files can be compared byte for byte.
Bytes bytesOf(const ByteWriter& writer) {
    return Bytes(writer.data().get(), writer.data().get() + writer.size());
}

// The array is one byte longer than the content, so an empty vector still yields a real buffer.
// The copy is skipped when empty because an empty vector's data() may be null. The extra byte is
// never read, since every caller passes the vector's own size (or less) as the length.
ByteArray arrayOf(const Bytes& bytes) {
    ByteArray data(new std::uint8_t[bytes.size() + 1]);
    if (!bytes.empty()) std::memcpy(data.get(), bytes.data(), bytes.size());
    return data;
}

// The length is passed apart from the bytes so a caller can hand over a prefix of a whole file
// without copying it; the cut test feeds every length from 0 upward this way. The state is filled
// only when decoding succeeds.
bool decodes(const Bytes& bytes, std::size_t length, SaveState& state) {
    return SaveFile::decode(arrayOf(bytes), length, state);
}

// For the refusal checks that care only about the verdict; the decoded state is thrown away.
bool decodes(const Bytes& bytes) {
    SaveState state;
    return decodes(bytes, bytes.size(), state);
}

// Byte-for-byte conversion, embedded zeros kept, for the temp folder's text-based write.
std::string text(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Folds each byte in with XOR and then a multiply, so changing, dropping or reordering any byte
// changes the result. The fixed-bytes test uses it to pin a whole file with one number.
std::uint64_t fnv1a(const Bytes& bytes) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const std::uint8_t byte : bytes) hash = (hash ^ byte) * 1099511628211ull;
    return hash;
}

// A level record as a file of a given version holds it; words are written as given.
struct LevelSpec {
    // Written through the file's name table, so this name also becomes a table entry.
    std::string name = "fixture_mine";
    std::int32_t seedLow = 11, seedHigh = 22;
    // Present: one byte is written after the seeds, and the version test reads any value but 0 as
    // legacy. nullopt: the byte is left out altogether, as in a version 17 record.
    std::optional<std::uint8_t> legacyByte = std::uint8_t(0);  // none: a version 17 record
    // A width of 0 means the level has no map. build then writes no height, bits or words for it.
    std::uint16_t width = 0, height = 0;
    // Bits per tile in the packed words; 2 is what the writer uses. The reader takes other widths,
    // and 0 or 9 is refused.
    std::uint8_t bits = 2;
    // Written as given, with no check against width, height and bits, so a test can leave out a
    // word or give a wrong count.
    std::vector<std::uint32_t> words;
    fpVector2 position{40.0f, 80.0f};
    // Raw entity record bytes, preceded by their count as a u16.
    Bytes entities;
};

// A file put together field by field, so that each field can be made wrong.
struct FileSpec {
    // The default 19 is what a file built here reads as. SaveFile::encode itself writes 20 (see
    // the fixed-bytes test), and build appends no checksum after the body.
    std::uint16_t version = 19;
    PlayerProgress progress;
    std::vector<LevelSpec> levels;
    // Table strings renamed after the body is written: a name that no definition has.
    std::vector<std::pair<std::string, std::string>> renamed;
    // Zero bytes appended after the last level; even one makes the file refused.
    std::size_t trailing = 0;

    // Writes the body first and the header last, because names.indexOf adds each name to the table
    // as the body refers to it. The table is only complete once the body is done, and the header,
    // which holds the table, is then put in front of it.
    Bytes build() const {
        StringTableDynamic names;
        ByteWriter progressRecord(256);
        // The progress record's names go into the same table the level names use below.
        progress.write(progressRecord, names);
        Bytes body = bytesOf(progressRecord);
        // Below SecretsVersion the record's last two bytes are dropped. The version test relies on
        // this: version 19 reads secretsFound back as 3, and version 18 reads it as 0.
        if (version < PlayerProgress::SecretsVersion) body.resize(body.size() - 2);
        ByteWriter rest(256);
        // A default SaveState's checkpoint values, which the fresh-state test shows read back as
        // hit points -1, meaning none stored.
        SaveState().writeCheckpointValues(rest);
        rest.writeU16(std::uint16_t(levels.size()));
        for (const LevelSpec& level : levels) {
            // The name's table index, narrowed to 16 bits like every count in the file.
            rest.writeU16(std::uint16_t(names.indexOf(level.name)));
            rest.writeS32(level.seedLow);
            rest.writeS32(level.seedHigh);
            if (level.legacyByte) rest.writeU8(*level.legacyByte);
            rest.writeU16(level.width);
            // With no map, the reader must find the position floats right after the width.
            if (level.width != 0) {
                rest.writeU16(level.height);
                rest.writeU8(level.bits);
                for (const std::uint32_t word : level.words) rest.writeU32(word);
            }
            rest.writeFloat(level.position.x);
            rest.writeFloat(level.position.y);
            rest.writeU16(std::uint16_t(level.entities.size()));
            for (const std::uint8_t byte : level.entities) rest.writeU8(byte);
        }
        const Bytes tail = bytesOf(rest);
        body.insert(body.end(), tail.begin(), tail.end());

        ByteWriter file(256);
        file.writeU16(version);
        // A copy of the table. Renaming it after the body is written keeps every index in the body
        // pointing at the same slot, which now holds the new string.
        std::vector<std::string> strings = names.strings();
        for (const auto& [from, to] : renamed)
            for (std::string& name : strings)
                if (name == from) name = to;
        // The table count as a u16, then each string in index order.
        file.writeU16(std::uint16_t(strings.size()));
        for (const std::string& name : strings) file.writeString(name);
        Bytes bytes = bytesOf(file);
        // Header, then body, then the trailing padding: the order the reader expects.
        bytes.insert(bytes.end(), body.begin(), body.end());
        bytes.insert(bytes.end(), trailing, 0);
        return bytes;
    }
};

// A 5 x 4 grid: one word of 16 tiles and one of 4.
LevelSpec mappedLevel(const std::string& name) {
    // 5 x 4 is 20 tiles; at 16 tiles to a word that takes two words, and the second uses only its
    // low 8 bits for the last 4 tiles.
    LevelSpec level;
    level.name = name;
    level.width = 5;
    level.height = 4;
    level.words = {0xE4E4E4E4u, 0x000000E4u};
    return level;
}

class WorldSaveFileTest : public ::testing::Test {
protected:
    // Definitions are loaded anew for each test because items, quests and entities are looked up
    // by name when a save is read. The file system points at the sample data bundle.
    void SetUp() override {
        test::loadFixtureDefinitions();
        test::loadProgressDefinitions();
        initFileSystem("BundlePC");
    }

    // A state with a bit of everything, the same every time.
    static SaveState richState() {
        // Deterministic, with no randomness, so two calls encode to identical bytes; several tests
        // encode a second copy to learn which names are in use.
        SaveState state;
        PlayerProgress& progress = state.progress;
        progress.cash = 1234;
        progress.orbs = 56;
        progress.inventory.slots.push_back({"fixture_ore", 7});
        progress.items.counts["fixture_gem"] = 2;
        progress.conversations.nextVariants["fixture_talk"] = 1;
        progress.conversations.started.insert("keeper");
        // Looked up by name so the stored index matches whatever order the fixture quests are
        // defined in.
        progress.questIndex = questIndexByName("q_fixture_second");
        progress.experience = 900;
        progress.returnLevel = "fixture_mine";
        progress.returnPosition = {120.0f, 360.0f};
        progress.secretsFound = 3;
        state.hitPoints = 8.5f;
        state.water = 2.0f;
        state.lightTime = 60.0f;
        state.weaponIndex = 1;
        // -1 is kept as is by the round trip, not refused.
        state.toolIndex = -1;
        auto mine = std::make_shared<PersistentLevelInfo>();
        mine->seedLow = 0x1234567;
        mine->seedHigh = 42;
        // Every tile starts Solid, and two cells then differ, so a map read back with wrong
        // packing or a wrong row order would not compare equal.
        mine->tileMap = std::make_shared<PersistentTileMap>(5, 4, TileBits::Solid);
        *mine->tileMap->cell(2, 1) = TileBits::Seen;
        *mine->tileMap->cell(4, 3) = TileBits::Seen | TileBits::Solid;
        mine->playerPosition = {100.0f, 40.0f};
        // Raw record bytes, passed through unexamined here; the fixed-bytes test depends on them
        // staying unchanged.
        mine->entities = {1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        state.levels["fixture_mine"] = mine;
        auto cave = std::make_shared<PersistentLevelInfo>();
        // A legacy level with no tileMap: it is written without a map and comes back still legacy
        // and still without one.
        cave->legacy = true;
        state.levels["fixture_cave"] = cave;
        return state;
    }

    // The temp folder writes text, so bytes go through text() first.
    void writeUserFile(const std::string& name, const Bytes& bytes) const { user.write(name, text(bytes)); }
    Bytes readUserBytes(const std::string& name) const {
        const std::string contents = user.read(name);
        return Bytes(contents.begin(), contents.end());
    }
    // Checks the user folder directly rather than through the game's file layer.
    bool exists(const std::string& name) const { return std::filesystem::exists(user / name); }

    // Declared before userDir, so the folder exists and has a path when userDir's initializer
    // reads it. Each test gets an empty folder of its own.
    test::TempFolder user;
    // Makes the game's save code resolve SaveName inside the temp folder for the life of the
    // fixture.
    test::ScopedEnv userDir{"ZOR_USER_DIR", user.path().string()};
};

TEST_F(WorldSaveFileTest, AStateReadsBackAsItWasWrittenAndWritesTheSameBytesAgain) {
    SaveState written = richState();
    // encode also fills written.names with the names it used.
    const Bytes bytes = bytesOf(SaveFile::encode(written));
    SaveState read;
    ASSERT_TRUE(decodes(bytes, bytes.size(), read));
    const PlayerProgress& progress = read.progress;
    EXPECT_EQ(progress.cash, 1234);
    EXPECT_EQ(progress.orbs, 56);
    ASSERT_EQ(progress.inventory.slots.size(), 1u);
    EXPECT_EQ(progress.inventory.slots[0].itemName, "fixture_ore");
    EXPECT_EQ(progress.items.counts.at("fixture_gem"), 2);
    EXPECT_EQ(progress.conversations.nextVariants.at("fixture_talk"), 1);
    EXPECT_EQ(progress.conversations.started.count("keeper"), 1u);
    EXPECT_EQ(progress.questIndex, questIndexByName("q_fixture_second"));
    EXPECT_EQ(progress.experience, 900);
    EXPECT_EQ(progress.returnLevel, "fixture_mine");
    EXPECT_EQ(progress.returnPosition, fpVector2(120.0f, 360.0f));
    EXPECT_EQ(progress.secretsFound, 3);
    EXPECT_EQ(read.hitPoints, 8.5f);
    EXPECT_EQ(read.toolIndex, -1);
    ASSERT_EQ(read.levels.size(), 2u);
    const PersistentLevelInfo& mine = *read.levels.at("fixture_mine");
    EXPECT_EQ(mine.seedLow, 0x1234567);
    EXPECT_EQ(mine.seedHigh, 42);
    EXPECT_FALSE(mine.legacy);
    ASSERT_TRUE(mine.tileMap);
    // Compares whole tile arrays, so each cell's bits and position must survive packing.
    EXPECT_EQ(mine.tileMap->data(), written.levels.at("fixture_mine")->tileMap->data());
    EXPECT_EQ(mine.playerPosition, fpVector2(100.0f, 40.0f));
    EXPECT_EQ(mine.entities, written.levels.at("fixture_mine")->entities);
    const PersistentLevelInfo& cave = *read.levels.at("fixture_cave");
    EXPECT_TRUE(cave.legacy);
    EXPECT_FALSE(cave.tileMap);
    // Encoding what was read must reproduce the original bytes exactly. That rules out any field
    // read but not stored, and any order that depends on the read.
    EXPECT_EQ(bytesOf(SaveFile::encode(read)), bytes);
}

TEST_F(WorldSaveFileTest, TheBytesOfAFixedSmallSaveDoNotChange) {
    SaveState state = richState();
    const Bytes bytes = bytesOf(SaveFile::encode(state));
    // The first two bytes, low then high, hold version 20, the version encode writes.
    EXPECT_EQ(bytes[0], 20);
    EXPECT_EQ(bytes[1], 0);
    // Checked by hand once: the table of seven names and the empty name (the one the entity
    // record's index 0 named in the state's empty table), the progress, the checkpoint
    // values, "fixture_cave" without a map, then "fixture_mine" with the words 0x55559555,
    // 0xD5 and its record naming index 7, then the checksum.
    EXPECT_EQ(bytes.size(), 238u);
    // The hash is printed in hex on failure so the new value can be compared by eye.
    EXPECT_EQ(fnv1a(bytes), 0xa0af637e604c10efull) << std::hex << fnv1a(bytes);
}

// A table that only grew ended every continue once it was full: the first name a level
// added was one too many. Read or written, the table holds the names in use alone, in the
// order it held them, and the file reads and writes as before.
TEST_F(WorldSaveFileTest, TheTableHoldsOnlyTheNamesInUseSoAFullOneLeavesRoomOnceRead) {
    SaveState written = richState();
    // Encoding a copy yields the table the writer builds from names actually in use, in its order;
    // the test expects every read and write to settle on exactly this list.
    const std::vector<std::string> inUse = [&] {
        SaveState copy = richState();
        SaveFile::encode(copy);
        return copy.names.strings();
    }();
    // Two padded tables: one unused name more than needed, and one already at MaxEntries, where
    // any added name would have to fail unless the read drops the unused ones.
    for (const std::size_t tableSize : {inUse.size() + 1, std::size_t(StringTable::MaxEntries)}) {
        SCOPED_TRACE(tableSize);
        // A save of the same state whose table is padded with names that no record refers to, up
        // to tableSize entries.
        const Bytes full = test::saveWithUnusedNames(written, tableSize);
        SaveState read;
        ASSERT_TRUE(decodes(full, full.size(), read));
        EXPECT_EQ(read.names.strings(), inUse);
        EXPECT_EQ(read.progress.cash, 1234);
        EXPECT_EQ(read.levels.at("fixture_mine")->entities, written.levels.at("fixture_mine")->entities);
        // The unused names were dropped on read, so a name that play adds later still finds a free
        // slot.
        EXPECT_NO_THROW(recordNameIndex(read.names, "town_teleporter")) << "room for the names play adds";
        const Bytes again = bytesOf(SaveFile::encode(read));
        // Once read, the padded file re-encodes to the same bytes as the unpadded one.
        EXPECT_EQ(again, bytesOf(SaveFile::encode(written))) << "the names nothing uses are gone";
    }
    // A name that falls out of use is dropped at the next write.
    written.progress.returnLevel = "fixture_cave";
    SaveFile::encode(written);
    EXPECT_EQ(std::count(written.names.strings().begin(), written.names.strings().end(), "fixture_mine"), 1);
    // With no level and no progress field naming it, fixture_mine must vanish from the table at
    // this write.
    written.levels.erase("fixture_mine");
    SaveFile::encode(written);
    EXPECT_EQ(std::count(written.names.strings().begin(), written.names.strings().end(), "fixture_mine"), 0);
}

TEST_F(WorldSaveFileTest, AFullTableOfNamesInUseFailsNamingTheNewName) {
    // Conversations bring the names in use up to a full table, which the first write makes the
    // state's.
    SaveState full = richState();
    // How many names richState already uses; the conversations added below make up the rest of a
    // full table.
    const std::size_t richNames = [] {
        SaveState copy = richState();
        SaveFile::encode(copy);
        return copy.names.size();
    }();
    // Started conversations are stored by name, so each one adds a distinct table entry, up to
    // exactly MaxEntries in all.
    for (std::size_t i = richNames; i < StringTable::MaxEntries; ++i)
        full.progress.conversations.started.insert("talk_" + std::to_string(i));
    // The first encode turns those names into the state's own table, so the table is now full.
    SaveFile::encode(full);
    ASSERT_EQ(full.names.size(), StringTable::MaxEntries);

    // Names are collected from the progress first, then from the levels in the order of
    // their names, so a new name can come before or after the names the table holds.
    const struct {
        const char* newName;
        // The new name goes into state.levels when level is true, otherwise into the item counts.
        bool level;  // else an item
    } cases[] = {
        {"zz_level_after_the_others", true},
        {"aa_level_before_the_others", true},
        {"an_item_before_every_level", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.newName);
        // A copy per case, so every case starts from the same full table.
        SaveState state = full;
        if (c.level)
            state.levels[c.newName] = std::make_shared<PersistentLevelInfo>();
        else
            state.progress.items.counts[c.newName] = 1;
        // encode must throw, not drop a name or wrap an index. The message names the extra name
        // whether it sorts before or after the names already held.
        try {
            SaveFile::encode(state);
            ADD_FAILURE() << "encoded";
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "A save holds at most 65535 names; \"" + std::string(c.newName) + "\" is one more");
        }
    }
}

TEST_F(WorldSaveFileTest, AFreshStateIsWrittenWithoutCheckpointAndReadsSo) {
    SaveState fresh;
    const Bytes bytes = bytesOf(SaveFile::encode(fresh));
    SaveState read;
    // Set beforehand so the test can tell that decode overwrote it with -1 rather than leaving it
    // alone.
    read.hitPoints = 5.0f;
    ASSERT_TRUE(decodes(bytes, bytes.size(), read));
    EXPECT_EQ(read.hitPoints, -1.0f);
    EXPECT_TRUE(read.levels.empty());
    // Hit points are the 14 bytes before the level count, which the checksum follows.
    float hitPoints = 0.0f;
    // 20 bytes from the end is 14 bytes before the level count, plus the 2-byte count, plus the 4
    // bytes that follow it. A fresh state has no levels, so nothing comes between.
    std::memcpy(&hitPoints, bytes.data() + bytes.size() - 20, 4);
    EXPECT_EQ(hitPoints, -1.0f);
}

TEST_F(WorldSaveFileTest, OlderVersionsLoadWithTheirDefaults) {
    const struct {
        std::uint16_t version;
        std::optional<std::uint8_t> legacyByte;
        bool legacy;
        std::uint16_t secrets;
    } cases[] = {
        {19, std::uint8_t(0), false, 3},
        {19, std::uint8_t(7), true, 3},  // any byte but 0 is legacy
        {18, std::uint8_t(0), false, 0},
        {17, std::nullopt, true, 0},
    };
    // Each case builds the same two mapped levels in the given version, varying only the legacy
    // byte and whether the secrets field is present.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        FileSpec file;
        file.version = c.version;
        // Always written as 3. Versions below 19 drop the field in build, so those cases expect 0.
        file.progress.secretsFound = 3;
        file.levels = {mappedLevel("fixture_mine"), mappedLevel("fixture_cave")};
        // nullopt leaves the byte out, which is the version 17 layout, and such levels read as
        // legacy.
        for (LevelSpec& level : file.levels) level.legacyByte = c.legacyByte;
        SaveState read;
        const Bytes bytes = file.build();
        ASSERT_TRUE(decodes(bytes, bytes.size(), read));
        EXPECT_EQ(read.progress.secretsFound, c.secrets);
        ASSERT_EQ(read.levels.size(), 2u);
        for (const auto& [name, level] : read.levels) EXPECT_EQ(level->legacy, c.legacy) << name;
    }
}

TEST_F(WorldSaveFileTest, AQuestNoLongerDefinedLoadsAsTheFirst) {
    FileSpec file;
    file.progress.questIndex = questIndexByName("q_fixture_second");
    // The table string is renamed after the body is written, so the stored quest index now names a
    // quest that no definition has.
    file.renamed = {{"q_fixture_second", "q_fixture_gone"}};
    SaveState read;
    // A non-zero starting value shows that decode set questIndex to 0 and did not just leave it.
    read.progress.questIndex = 5;
    const Bytes bytes = file.build();
    ASSERT_TRUE(decodes(bytes, bytes.size(), read));
    EXPECT_EQ(read.progress.questIndex, 0);
}

// A valid-looking save (its checksum right) may hold any value in its amounts: each is
// brought into the range play can add to without overflowing, with one warning naming the
// file and every value changed; values in range are kept as they are.
TEST_F(WorldSaveFileTest, AmountsAndVitalValuesOutsideTheirRangesAreBroughtInWithAWarning) {
    constexpr std::int32_t Most = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t Least = std::numeric_limits<std::int32_t>::min();
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Each case stores a value, checks what comes back, and lists the notes the single warning
    // must carry, in order.
    struct Case {
        const char* what;
        std::function<void(SaveState&)> store;
        std::function<void(const SaveState&)> check;
        std::vector<std::string> notes;  // in the warning; none: no warning
    };
    // The part every amount note shares, between the stored value and the value taken.
    const std::string amountRange = " is outside -999999999 to 999999999 and is taken as ";
    const Case cases[] = {
        {"the largest cash", [](SaveState& s) { s.progress.cash = Most; },
         [](const SaveState& s) { EXPECT_EQ(s.progress.cash, MaxAmount); },
         {"cash 2147483647" + amountRange + "999999999"}},
        {"the deepest debt and orbs", [](SaveState& s) {
             s.progress.cash = Least;
             // Least + 1 is -2147483647, which gets a note of its own, so each field is checked on
             // its own.
             s.progress.orbs = Least + 1;
         },
         [](const SaveState& s) {
             EXPECT_EQ(s.progress.cash, -MaxAmount);
             EXPECT_EQ(s.progress.orbs, -MaxAmount);
         },
         {"cash -2147483648" + amountRange + "-999999999", "orbs -2147483647" + amountRange + "-999999999"}},
        {"experience stored as 2^32 - 1", [](SaveState& s) { s.progress.experience = -1; },
         [](const SaveState& s) { EXPECT_EQ(s.progress.experience, 0); },
         {"experience -1 is outside 0 to 999999999 and is taken as 0"}},
        {"experience beyond the range", [](SaveState& s) { s.progress.experience = MaxAmount + 1; },
         [](const SaveState& s) { EXPECT_EQ(s.progress.experience, MaxAmount); },
         {"experience 1000000000 is outside 0 to 999999999 and is taken as 999999999"}},
        {"hit points and light that are no numbers", [nan, inf](SaveState& s) {
             s.hitPoints = nan;
             s.lightTime = -inf;
         },
         [](const SaveState& s) {
             // -1 is the same value a fresh state has, so a NaN reads as if no checkpoint had been
             // stored.
             EXPECT_EQ(s.hitPoints, -1.0f) << "none stored: the player starts as defined";
             EXPECT_EQ(s.water, 2.0f);
             EXPECT_EQ(s.lightTime, 0.0f);
         },
         {"hit points nan is no finite number and is taken as -1",
          "light time -inf is no finite number and is taken as 0"}},
        {"endless water", [inf](SaveState& s) { s.water = inf; },
         [](const SaveState& s) { EXPECT_EQ(s.water, 0.0f); }, {"water inf is no finite number and is taken as 0"}},
        {"vital values finite but huge",
         [](SaveState& s) {
             s.hitPoints = 3e38f;
             s.water = -3e38f;
             s.lightTime = 1e6f;
         },
         [](const SaveState& s) {
             // Finite values beyond plus or minus 1e6 are clamped to the nearer bound. A value
             // exactly at the bound is kept with no note.
             EXPECT_EQ(s.hitPoints, 1e6f);
             EXPECT_EQ(s.water, -1e6f);
             EXPECT_EQ(s.lightTime, 1e6f) << "the bound itself is kept";
         },
         {"hit points 3.00000000549776e+38 is outside -1000000 to 1000000 and is taken as 1000000",
          "water -3.00000000549776e+38 is outside -1000000 to 1000000 and is taken as -1000000"}},
        {"the ends of the range themselves",
         [](SaveState& s) {
             s.progress.cash = MaxAmount;
             s.progress.orbs = -MaxAmount;
             s.progress.experience = 0;
         },
         [](const SaveState& s) {
             EXPECT_EQ(s.progress.cash, MaxAmount);
             EXPECT_EQ(s.progress.orbs, -MaxAmount);
             EXPECT_EQ(s.progress.experience, 0);
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveState written = richState();
        // The odd value goes in before the write, so the file carries a correct checksum and only
        // the reader's range checks can catch it.
        c.store(written);
        writeWorldSave(written, SaveName);
        // Started after the write, so only the read's warnings are captured.
        test::LogCapture log;
        SaveState read;
        // The file must still load as the main file; out-of-range values are corrected, not
        // refused.
        ASSERT_EQ(readWorldSave(read, SaveName).source, BackedUpLoad::Main);
        c.check(read);
        EXPECT_EQ(read.progress.inventory.slots.size(), 1u) << "the rest reads as it was";
        EXPECT_EQ(read.levels.size(), 2u);
        if (c.notes.empty()) {
            EXPECT_TRUE(log.warnings.empty()) << log.warnings.front();
            continue;
        }
        ASSERT_EQ(log.warnings.size(), 1u);
        // The expected warning is the file's full path, a colon, then the notes joined by "; ".
        std::string expected = (user / SaveName).string() + ":";
        for (std::size_t i = 0; i < c.notes.size(); ++i) expected += (i == 0 ? " " : "; ") + c.notes[i];
        EXPECT_NE(log.warnings[0].find(expected), std::string::npos) << log.warnings[0];
        // Written again, the file holds the values in range and reads without a word.
        writeWorldSave(read, SaveName);
        test::LogCapture again;
        SaveState reread;
        ASSERT_EQ(readWorldSave(reread, SaveName).source, BackedUpLoad::Main);
        EXPECT_TRUE(again.warnings.empty()) << again.warnings.front();
    }
}

TEST_F(WorldSaveFileTest, TilesPackSixteenToAWordFromBitZero) {
    const struct {
        std::int32_t width, height;
        std::size_t words;
    } cases[] = {{3, 3, 1}, {4, 4, 1}, {5, 4, 2}, {1, 1, 1}, {1024, 1024, 65536}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PersistentTileMap map(c.width, c.height);
        // Tile k gets k % 4 in its low two bits and every higher bit set. Packing at 2 bits must
        // drop the high bits, or the unpack check below fails.
        for (std::size_t k = 0; k < map.data().size(); ++k)
            *map.cell(std::int32_t(k % std::size_t(c.width)), std::int32_t(k / std::size_t(c.width))) =
                std::uint8_t((k % 4) | 0xFC);  // the high bits are not stored
        const std::vector<std::uint32_t> words = TileWords::pack(map);
        ASSERT_EQ(words.size(), c.words);
        // wordCount must agree with what pack produced, since the reader sizes its word array from
        // it.
        ASSERT_EQ(TileWords::wordCount(map.data().size(), TileWords::WrittenBits), c.words);
        std::uint32_t firstTiles = 0;  // tiles 0, 1, 2 at bits 0, 2, 4
        // Tile k's value is k, placed at bit 2k: 0, then 1 << 2, then 2 << 4, 0x24 in all for maps
        // of three or more tiles.
        for (std::uint32_t k = 0; k < 3 && k < map.data().size(); ++k) firstTiles |= k << (2 * k);
        EXPECT_EQ(words[0] & 0x3Fu, firstTiles);
        const std::size_t lastTiles = map.data().size() % 16;
        // Skipped when the tiles fill the last word, since shifting a 32-bit value by 32 is
        // undefined. For 9 tiles, bits 18 and up of the last word must be zero.
        if (lastTiles != 0) {
            EXPECT_EQ(words.back() >> (2 * lastTiles), 0u) << "unused high bits";
        }
        PersistentTileMap unpacked(c.width, c.height);
        TileWords::unpack(words, TileWords::WrittenBits, unpacked);
        // Only the two stored bits come back: k % 4, with the high bits gone.
        for (std::size_t k = 0; k < map.data().size(); ++k) ASSERT_EQ(unpacked.data()[k], k % 4) << k;
    }
}

TEST_F(WorldSaveFileTest, OtherTileWidthsAreRead) {
    // 3 bits: ten tiles to a word, counting 0 to 7 and again.
    FileSpec file;
    LevelSpec level;
    level.width = 4;
    level.height = 3;
    level.bits = 3;
    level.words = {0u, 0u};
    // Tile k goes into word k / 10 at bit 3 * (k % 10), holding k % 8. For example, tile 11 lands
    // in word 1 at bits 3 to 5 with the value 3.
    for (std::uint32_t k = 0; k < 12; ++k) level.words[k / 10] |= (k % 8) << (3 * (k % 10));
    file.levels = {level};
    SaveState read;
    const Bytes bytes = file.build();
    ASSERT_TRUE(decodes(bytes, bytes.size(), read));
    const PersistentTileMap& map = *read.levels.at("fixture_mine")->tileMap;
    for (std::size_t k = 0; k < 12; ++k) EXPECT_EQ(map.data()[k], k % 8) << k;
}

// Each refused main file is moved aside and the backup is loaded instead.
TEST_F(WorldSaveFileTest, RefusedFilesFallBackToTheBackup) {
    FileSpec good;
    good.progress.cash = 77;
    good.levels = {mappedLevel("fixture_mine")};
    // The backup holds cash 77; every main file below holds cash 1, so the cash read back shows
    // which file was loaded.
    const Bytes backup = good.build();
    const auto with = [&good](auto change) {
        FileSpec file = good;
        file.progress.cash = 1;
        change(file);
        return file.build();
    };
    // Just enough words for 1025 tiles at 2 bits: 1025 / 16 rounds up to 65. The width is then the
    // only fault in that case.
    std::vector<std::uint32_t> wideWords(TileWords::wordCount(1025, 2), 0u);
    const Bytes whole = with([](FileSpec&) {});
    const struct {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"15 bytes", Bytes(whole.begin(), whole.begin() + 15)},
        {"version 16", with([](FileSpec& f) { f.version = 16; })},
        {"version 21", with([](FileSpec& f) { f.version = 21; })},
        {"one trailing byte", with([](FileSpec& f) { f.trailing = 1; })},
        {"duplicate names", with([](FileSpec& f) { f.levels.push_back(f.levels[0]); })},
        {"513 levels",
         with([](FileSpec& f) {
             f.levels.clear();
             for (int i = 0; i < 513; ++i) {
                 f.levels.emplace_back();
                 f.levels.back().name = "level_" + std::to_string(i);
             }
         })},
        {"width 1025",
         with([&wideWords](FileSpec& f) {
             f.levels[0].width = 1025;
             f.levels[0].height = 1;
             f.levels[0].words = wideWords;
         })},
        {"height 0", with([](FileSpec& f) { f.levels[0].height = 0; })},
        {"bits 0", with([](FileSpec& f) { f.levels[0].bits = 0; })},
        {"bits 9", with([](FileSpec& f) { f.levels[0].bits = 9; })},
        {"too few tile words", with([](FileSpec& f) { f.levels[0].words.pop_back(); })},
        {"a position that is not a number",
         with([](FileSpec& f) { f.levels[0].position.x = std::numeric_limits<float>::quiet_NaN(); })},
        {"empty", Bytes()},
        {"only white space", Bytes(20, std::uint8_t('\n'))},
    };
    // The warning of the file moved aside says why; a few reasons in full.
    const std::map<std::string, std::string> reasons = {
        {"15 bytes", "it is too short for a world save (15 bytes)"},
        {"version 21", "its version 21 is none from "},
        {"one trailing byte", "its records do not read"},
        {"empty", "it is empty)"},
        {"only white space", "it is empty but for white space)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::LogCapture log;
        // The bytes themselves must be refused by decode, so the fall-back below cannot come from
        // some other fault.
        ASSERT_FALSE(decodes(c.bytes));
        writeUserFile(SaveName, c.bytes);
        writeUserFile(std::string(SaveName) + ".backup", backup);
        SaveState state;
        const BackedUpLoad load = readWorldSave(state, SaveName);
        // Exactly one warning per refused file, naming the file, the reason and where it was
        // moved.
        ASSERT_EQ(log.warnings.size(), 1u);
        const std::string& warning = log.warnings[0];
        const std::string refused = (user / SaveName).string() + " cannot be read (";
        EXPECT_NE(warning.find(refused), std::string::npos) << warning;
        // The parentheses must hold a reason, not nothing.
        EXPECT_EQ(warning.find(refused + ")"), std::string::npos) << "a reason: " << warning;
        EXPECT_NE(warning.find("; it was moved aside as " + std::string(SaveName) + ".corrupt-1"), std::string::npos);
        if (reasons.count(c.what)) {
            EXPECT_NE(warning.find(refused + reasons.at(c.what)), std::string::npos) << warning;
        }
        EXPECT_EQ(load.source, BackedUpLoad::Backup);
        EXPECT_EQ(state.progress.cash, 77);
        // The refused file is moved aside byte for byte, so it can still be inspected.
        EXPECT_EQ(readUserBytes(std::string(SaveName) + ".corrupt-1"), c.bytes);
        EXPECT_FALSE(exists(SaveName));
        // Removed so the next case's copy is again named .corrupt-1.
        std::filesystem::remove(user / (std::string(SaveName) + ".corrupt-1"));
    }
}

TEST_F(WorldSaveFileTest, AZeroedBlockIsRefusedByTheChecksumAndNeverRotatedOverTheBackup) {
    SaveState rich = richState();
    // Two writes of the same state, so the second turns the first into the backup and both files
    // hold the same bytes.
    writeWorldSave(rich, SaveName);
    const Bytes good = readUserBytes(SaveName);
    writeWorldSave(rich, SaveName);
    // A block of the mine's record zeroed: every count still adds up, only the checksum tells.
    Bytes damaged = good;
    // Twenty bytes zeroed just before the last twenty. Every count still agrees, so only the
    // checksum can refuse the file.
    std::fill(damaged.end() - 40, damaged.end() - 20, std::uint8_t(0));
    ASSERT_NE(damaged, good);
    EXPECT_FALSE(decodes(damaged));
    Bytes flipped = good;
    // A single bit flipped in the middle must be refused too.
    flipped[flipped.size() / 2] ^= 0x10;
    EXPECT_FALSE(decodes(flipped));

    // Captures the warnings that moving the damaged file aside logs.
    test::LogCapture log;
    // A save over a damaged main file must not rotate it into the backup: the good backup stays,
    // and the damaged bytes go to .corrupt-1.
    writeUserFile(SaveName, damaged);
    SaveState next;
    writeWorldSave(next, SaveName);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".backup"), good);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".corrupt-1"), damaged);

    // The main file is damaged again, so the load must fall back to the good backup from the first
    // write, with cash 1234.
    writeUserFile(SaveName, damaged);
    SaveState loaded;
    EXPECT_EQ(readWorldSave(loaded, SaveName).source, BackedUpLoad::Backup);
    EXPECT_EQ(loaded.progress.cash, 1234);
}

TEST_F(WorldSaveFileTest, ASaveCutAnywhereIsRefusedAndChangesNothing) {
    SaveState written = richState();
    const Bytes bytes = bytesOf(SaveFile::encode(written));
    // Every prefix, from empty to one byte short, must be refused.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        SaveState state;
        // Set beforehand so the test can tell whether a failed decode wrote anything into the
        // state.
        state.progress.cash = -5;
        ASSERT_FALSE(decodes(bytes, length, state)) << length;
        // A refused decode leaves the state exactly as it was, with no partly read progress and no
        // levels.
        ASSERT_EQ(state.progress.cash, -5) << length;
        ASSERT_TRUE(state.levels.empty()) << length;
    }
}

TEST_F(WorldSaveFileTest, AMissingFileIsNoFaultAndBothBadAreMovedAside) {
    SaveState state;
    state.progress.cash = 9;
    // No main file and no backup is a new game: the source is None and nothing counts as lost.
    BackedUpLoad load = readWorldSave(state, SaveName);
    EXPECT_EQ(load.source, BackedUpLoad::None);
    EXPECT_FALSE(load.lost());

    test::LogCapture log;
    writeUserFile(SaveName, {1, 2, 3});
    writeUserFile(std::string(SaveName) + ".backup", {4, 5, 6});
    // Both files unreadable: the load reports lost and leaves the state as it was. Each file is
    // moved aside under its own name plus .corrupt-1.
    load = readWorldSave(state, SaveName);
    EXPECT_TRUE(load.lost());
    EXPECT_EQ(state.progress.cash, 9);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".corrupt-1"), (Bytes{1, 2, 3}));
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".backup.corrupt-1"), (Bytes{4, 5, 6}));

    // The fresh game saves twice: the files moved aside stay as they are.
    SaveState fresh;
    // The first save finds no main file to rotate. The second turns the first into the backup, and
    // the moved-aside files are left alone both times.
    writeWorldSave(fresh, SaveName);
    fresh.progress.cash = 10;
    writeWorldSave(fresh, SaveName);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".corrupt-1"), (Bytes{1, 2, 3}));
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".backup.corrupt-1"), (Bytes{4, 5, 6}));
    ASSERT_EQ(readWorldSave(state, SaveName).source, BackedUpLoad::Main);
    EXPECT_EQ(state.progress.cash, 10);
    // The backup now holds the first save and must decode on its own.
    ASSERT_TRUE(decodes(readUserBytes(std::string(SaveName) + ".backup")));
}

TEST_F(WorldSaveFileTest, ADamagedPresentFileIsMovedAsideInsteadOfBecomingTheBackup) {
    SaveState old = richState();
    // Written twice so that a good backup exists before the main file is damaged.
    writeWorldSave(old, SaveName);
    const Bytes good = readUserBytes(SaveName);
    writeWorldSave(old, SaveName);
    // Three bytes that are refused as a world save.
    writeUserFile(SaveName, {19, 0, 0xFF});
    test::LogCapture log;
    SaveState next;
    // Saving over the damaged file moves it to .corrupt-1 and keeps the good backup, rather than
    // turning the damaged file into the backup.
    writeWorldSave(next, SaveName);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".backup"), good);
    EXPECT_EQ(readUserBytes(std::string(SaveName) + ".corrupt-1"), (Bytes{19, 0, 0xFF}));
}

// A folder where the save or its backup goes is never read, and no save could replace it:
// it is moved aside with the reason, the load takes the backup, and the next save lands.
TEST_F(WorldSaveFileTest, AFolderInPlaceOfTheSaveIsMovedAsideAndTheNextSaveLands) {
    const std::string backup = std::string(SaveName) + ".backup";
    SaveState good = richState();
    const Bytes goodBytes = bytesOf(SaveFile::encode(good));
    const struct {
        const char* what;
        bool folderAsSave;
        bool folderAsBackup;
        BackedUpLoad::Source loaded;
    } cases[] = {
        {"a folder as the save", true, false, BackedUpLoad::Backup},
        {"a folder as the backup, none as the save", false, true, BackedUpLoad::None},
        {"folders as both", true, true, BackedUpLoad::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty user folder, so the .corrupt numbering starts over.
        std::filesystem::remove_all(user.path());
        std::filesystem::create_directories(user.path());
        // Writing a file inside the save's path makes that path a folder.
        if (c.folderAsSave) user.write(std::string(SaveName) + "/inside", "a folder where the file goes");
        if (c.folderAsBackup)
            user.write(backup + "/inside", "a folder where the backup goes");
        else
            writeUserFile(backup, goodBytes);
        test::LogCapture log;
        SaveState state;
        const BackedUpLoad load = readWorldSave(state, SaveName);
        EXPECT_EQ(load.source, c.loaded);
        // A folder in place of a file counts like a file that did not read, so the load is lost
        // only when nothing at all was loaded.
        EXPECT_EQ(load.lost(), c.loaded == BackedUpLoad::None) << "a folder counts as a file that did not read";
        // 1234 is richState's cash, taken from the backup; 0 is what a state with nothing loaded
        // holds.
        EXPECT_EQ(state.progress.cash, c.loaded == BackedUpLoad::Backup ? 1234 : 0);
        const std::pair<bool, std::string> folders[] = {{c.folderAsSave, SaveName}, {c.folderAsBackup, backup}};
        for (const auto& [folder, name] : folders) {
            if (!folder) continue;
            // The folder is moved whole, contents included, to its name plus .corrupt-1.
            EXPECT_TRUE(std::filesystem::is_regular_file(user / (name + ".corrupt-1") / "inside")) << name;
            // The name is copied into the lambda by an init-capture, since C++17 lambdas cannot
            // capture a structured binding directly.
            EXPECT_TRUE(std::any_of(log.warnings.begin(), log.warnings.end(), [&, name = name](const std::string& w) {
                return w.find((user / name).string() + " is a folder, not a file; it was moved aside as " + name +
                              ".corrupt-1") != std::string::npos;
            })) << ::testing::PrintToString(log.warnings);
        }

        // A folder that comes back before the next save is moved aside again.
        user.write(std::string(SaveName) + "/inside", "a folder made during play");
        SaveState next;
        next.progress.cash = 5;
        EXPECT_NO_THROW(writeWorldSave(next, SaveName));
        // The suffix is .corrupt-2 when the folder moved aside at load time already took
        // .corrupt-1, and .corrupt-1 otherwise.
        EXPECT_EQ(user.read(std::string(SaveName) + (c.folderAsSave ? ".corrupt-2" : ".corrupt-1") + "/inside"),
                  "a folder made during play");
        // The new save must have landed as a regular file that loads as the main.
        ASSERT_EQ(readWorldSave(state, SaveName).source, BackedUpLoad::Main);
        EXPECT_EQ(state.progress.cash, 5);
    }
}

TEST_F(WorldSaveFileTest, ASaveBeyondALimitOfTheFormatFailsAndChangesNoFile) {
    const struct {
        const char* what;
        void (*change)(SaveState&);
        const char* reason;
    } cases[] = {
        {"513 levels",
         [](SaveState& s) {
             // 513 levels, one past the 512 that the limits test writes and reads.
             for (int i = 0; i < 513; ++i) s.levels["level_" + std::to_string(i)] = std::make_shared<PersistentLevelInfo>();
         },
         "512"},
        {"an entity record of 65536 bytes",
         [](SaveState& s) { s.levels.at("fixture_mine")->entities.assign(65536, 0); }, "65536"},
        {"a map 1025 wide",
         [](SaveState& s) { s.levels.at("fixture_mine")->tileMap = std::make_shared<PersistentTileMap>(1025, 1); },
         "1025"},
        {"a map 1025 high",
         [](SaveState& s) { s.levels.at("fixture_mine")->tileMap = std::make_shared<PersistentTileMap>(2, 1025); },
         "1025"},
        {"a level name of 65536 bytes",
         [](SaveState& s) { s.levels[std::string(65536, 'n')] = std::make_shared<PersistentLevelInfo>(); }, "65536"},
        {"65536 item counts",
         [](SaveState& s) {
             // 65536 item counts, one more than a u16 count can hold.
             for (int i = 0; i < 65536; ++i) s.progress.items.counts["item_" + std::to_string(i)] = 1;
         },
         "item counts"},
    };
    SaveState old = richState();
    // Written twice with different cash, so the main file and the backup exist and differ, and a
    // stray rotation would show.
    writeWorldSave(old, SaveName);
    old.progress.cash = 1;
    writeWorldSave(old, SaveName);
    const Bytes main = readUserBytes(SaveName);
    const Bytes backup = readUserBytes(std::string(SaveName) + ".backup");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaveState state = richState();
        c.change(state);
        try {
            // Must throw before touching either file.
            writeWorldSave(state, SaveName);
            ADD_FAILURE() << "saved";
        } catch (const CheckReleaseError& error) {
            const std::string text = error.what();
            // The message starts with this fixed text at position 0.
            EXPECT_EQ(text.rfind("Failed to write savegame!", 0), 0u) << text;
            // The log line says which file and why.
            EXPECT_NE(text.find((user / SaveName).string()), std::string::npos) << text;
            EXPECT_NE(text.find(c.reason), std::string::npos) << text;
        }
        // Neither file changed: a refused save writes, rotates and moves nothing.
        EXPECT_EQ(readUserBytes(SaveName), main);
        EXPECT_EQ(readUserBytes(std::string(SaveName) + ".backup"), backup);
    }
    std::size_t files = 0;
    // Only the main file and the backup remain, so no partly written file was left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(user.path())) files += entry.is_regular_file();
    EXPECT_EQ(files, 2u);
}

TEST_F(WorldSaveFileTest, TheLimitsThemselvesAreWrittenAndRead) {
    SaveState state;
    // Exactly 512 levels: the most the format takes.
    for (int i = 0; i < 512; ++i) state.levels["level_" + std::to_string(i)] = std::make_shared<PersistentLevelInfo>();
    auto& edge = state.levels.at("level_0");
    // 1024 x 1024 is the largest map: 65536 words at 2 bits.
    edge->tileMap = std::make_shared<PersistentTileMap>(1024, 1024, TileBits::Solid | TileBits::Seen);
    // 65535 bytes, the largest entity record a u16 length can state.
    edge->entities.assign(65535, 0);
    writeWorldSave(state, SaveName);
    SaveState read;
    ASSERT_EQ(readWorldSave(read, SaveName).source, BackedUpLoad::Main);
    EXPECT_EQ(read.levels.size(), 512u);
    EXPECT_EQ(read.levels.at("level_0")->tileMap->data(), edge->tileMap->data());
    EXPECT_EQ(read.levels.at("level_0")->entities.size(), 65535u);
}

TEST_F(WorldSaveFileTest, DiscardingKeepsTheCurrentLevelAndDeletesBothFiles) {
    SaveState state = richState();
    writeWorldSave(state, SaveName);
    // Written twice so that a backup exists as well, and the test can check that both go.
    writeWorldSave(state, SaveName);
    Randomizer random = Randomizer::fromSeed(3);
    World world(random);
    // The rich state moves into the world; the local state is left with the world's previous one.
    world.saveState.swap(state);
    auto level = std::make_shared<Level>();
    level->name = "fixture_cave";
    // The world's current level is fixture_cave, the one level that must survive the discard.
    world.level = level;
    discardSaveKeepCurrentLevel(world, 0);
    ASSERT_EQ(world.saveState.levels.size(), 1u);
    // The kept level's information is carried over unchanged, legacy flag included.
    EXPECT_TRUE(world.saveState.levels.at("fixture_cave")->legacy);
    EXPECT_FALSE(exists(SaveName));
    EXPECT_FALSE(exists(std::string(SaveName) + ".backup"));
}

// Each test gets its own seeded world and a single name table that every record call writes into,
// so the indices of one test's records all refer to it.
class EntityRecordTest : public WorldSaveFileTest {
protected:
    Randomizer random = Randomizer::fromSeed(5);
    World world{random};
    StringTableDynamic names;

    // Writes the entities' record and adds their names to the fixture's table.
    Bytes record(const std::vector<Entity*>& entities) {
        Bytes bytes;
        writeEntities(entities, bytes, names);
        return bytes;
    }

    // Reads objects until the record ends or a fault stops it. overflow reports a read that
    // stopped early, and every object already built stays in the list. The caller owns the
    // returned objects and frees them with release.
    std::vector<GameObject*> read(const Bytes& bytes, const StringTable& table, bool& overflow) {
        ByteReader reader(arrayOf(bytes), bytes.size());
        std::vector<GameObject*> out;
        readEntities(reader, table, random, out);
        overflow = reader.overflow();
        return out;
    }

    static void release(std::vector<GameObject*>& objects) {
        for (GameObject* object : objects) delete object;
        objects.clear();
    }
};

TEST_F(EntityRecordTest, ActorsAndResourcesComeBackInOrder) {
    std::vector<Entity*> entities = {world.spawnActor("stone_guard", {80, 120}, {1, 0}),
                                     world.spawnResource("gem", {200, 40}, -1.0f),
                                     world.spawnProjectile("spores", {10, 10}, 0)};
    // A projectile is left out, so its name never reaches the table.
    const Bytes bytes = record(entities);
    ASSERT_GE(bytes.size(), 2u);
    // The first byte is the count of entities kept: two of the three.
    EXPECT_EQ(bytes[0], 2) << "the projectile has no place in the record";
    // Starts true so the test can tell that read cleared it.
    bool overflow = true;
    std::vector<GameObject*> objects = read(bytes, names, overflow);
    EXPECT_FALSE(overflow);
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->kind(), GameObjectKind::Actor);
    EXPECT_EQ(objects[0]->gameObjectDefinition().name, "stone_guard");
    EXPECT_EQ(objects[0]->getPosition(), fpVector2(80, 120));
    EXPECT_EQ(objects[1]->kind(), GameObjectKind::Resource);
    EXPECT_EQ(objects[1]->gameObjectDefinition().name, "gem");
    EXPECT_EQ(objects[1]->getPosition(), fpVector2(200, 40));
    release(objects);
}

TEST_F(EntityRecordTest, AFaultKeepsTheEntitiesBeforeIt) {
    ActorObject* guard = world.spawnActor("stone_guard", {80, 120}, {1, 0});
    // The length of a record holding only the guard. In the two-entity record the count is the
    // same size, so the gem's part starts at this offset.
    const std::size_t second = record({guard}).size();
    const Bytes bytes = record({guard, world.spawnResource("gem", {200, 40}, -1.0f)});
    const struct {
        const char* what;
        std::function<void(Bytes&, std::vector<std::string>&)> change;
    } cases[] = {
        {"a definition no longer registered",
         [](Bytes&, std::vector<std::string>& strings) {
             // Renames the gem's table entry to a name that no definition has.
             for (std::string& name : strings)
                 if (name == "gem") name = "gem_gone";
         }},
        {"type code 1", [second](Bytes& b, std::vector<std::string>&) { b[second] = 1; }},
        {"kind 2", [second](Bytes& b, std::vector<std::string>&) { b[second + 1] = 2; }},
        {"cut short", [](Bytes& b, std::vector<std::string>&) { b.pop_back(); }},
        {"a name index beyond the table", [second](Bytes& b, std::vector<std::string>&) { b[second + 3] = 0x7F; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes changed = bytes;
        // A copy of the table's strings, so only the first case renames anything.
        std::vector<std::string> strings = names.strings();
        c.change(changed, strings);
        // Read as it is and with its table rebuilt, the record stops at the same fault.
        const StringTable table = test::tableOf(strings);
        StringTableDynamic rebuilt;
        // The record's indices are rewritten into a new table. They keep their width, so the size
        // is unchanged even when the record is faulty.
        const Bytes remapped = remapEntityNames(changed, table, rebuilt);
        EXPECT_EQ(remapped.size(), changed.size());
        // Read once with its own table and once remapped: both must keep the guard, stop at the
        // gem and report overflow.
        for (const auto& [record, recordNames] : {std::pair<const Bytes&, const StringTable&>(changed, table),
                                                  std::pair<const Bytes&, const StringTable&>(remapped, rebuilt)}) {
            bool overflow = false;
            std::vector<GameObject*> objects = read(record, recordNames, overflow);
            EXPECT_TRUE(overflow);
            ASSERT_EQ(objects.size(), 1u);
            EXPECT_EQ(objects[0]->gameObjectDefinition().name, "stone_guard");
            release(objects);
        }
    }
}

// Rebuilding a save's table rewrites every record's name indices, byte for byte otherwise:
// each kind of object and facing reads back as the same object from the other table.
TEST_F(EntityRecordTest, ARecordRemappedToAnotherTableReadsAsTheSameObjects) {
    // A thousand unused names come first, so the record's indices start at 1000 and the rebuilt
    // table's differ from them in every case.
    for (int i = 0; i < 1000; ++i) names.indexOf("unused_" + std::to_string(i));
    ResourceObject* gem = world.spawnResource("gem", {200, 40}, 12.5f);
    // An empty slot in the middle, with an empty name and count 0, must survive the remapping as
    // well.
    gem->contents.slots = {{"fixture_ore", 3}, {"", 0}, {"fixture_gem", 1}};
    const Bytes bytes = record({world.spawnActor("stone_guard", {80, 120}, {-1, 0}), gem,
                                world.spawnActor("turner", {30, 60}, {0.6f, 0.8f}),
                                world.spawnActor("sentry", {10, 20}, {1, 0})});
    StringTableDynamic rebuilt;
    const Bytes remapped = remapEntityNames(bytes, names, rebuilt);
    EXPECT_EQ(remapped.size(), bytes.size());
    // The rebuilt table holds only names the record uses, in the order it first meets them, the
    // empty slot's name included.
    EXPECT_EQ(rebuilt.strings(),
              (std::vector<std::string>{"stone_guard", "gem", "fixture_ore", "", "fixture_gem", "turner", "sentry"}));

    bool overflow = true;
    std::vector<GameObject*> before = read(bytes, names, overflow);
    EXPECT_FALSE(overflow);
    std::vector<GameObject*> after = read(remapped, rebuilt, overflow);
    EXPECT_FALSE(overflow);
    ASSERT_EQ(after.size(), 4u);
    // Written again with tables of their own, both lists give the same bytes and names.
    StringTableDynamic beforeNames;
    StringTableDynamic afterNames;
    Bytes beforeAgain;
    Bytes afterAgain;
    // Both lists are written again with fresh tables of their own. Equal bytes and tables mean the
    // two reads built the same objects in the same order.
    writeEntities(std::vector<Entity*>(before.begin(), before.end()), beforeAgain, beforeNames);
    writeEntities(std::vector<Entity*>(after.begin(), after.end()), afterAgain, afterNames);
    EXPECT_EQ(afterAgain, beforeAgain);
    EXPECT_EQ(afterNames.strings(), beforeNames.strings());
    // read hands ownership of the objects to the caller.
    release(before);
    release(after);
}

} // namespace
} // namespace zor
