/*
 * Builds patch libraries for tests. XML texts are compiled with the patch compiler under the
 * fixture names, the result is copied into the buffer form the game's readers take, and then it is
 * read into tables or also published as the library in use. sectionsStart reads past the string
 * table to find where the record sections begin.
 */
#include "tests/support/world/PatchLibraryFixtures.h"

#include <cstring>

#include "Framework/core/io/ByteReader.h"
#include "Framework/core/io/StringTable.h"
#include "game/world/level/PatchLibrarySections.h"
#include "tools/patch_compiler/compiler/PatchCompiler.h"

namespace zor::test {

// The order sets each resource's index; the tests expect ore_20 to be resource 2.
GameDataNames fixtureNames() {
    GameDataNames names;
    names.resources = {"ore_00", "ore_20", "glimmer_shard"};
    names.materials = {"loam", "bedrock"};
    names.levels = {"town", "mine", "cave"};
    return names;
}

std::string compileLibrary(const std::vector<std::string>& sources, const GameDataNames& names) {
    std::vector<SourceFile> files;
    // Sources are named source0.xml, source1.xml and so on; compile errors quote these names.
    for (std::size_t i = 0; i < sources.size(); ++i) files.push_back({"source" + std::to_string(i) + ".xml", sources[i]});
    return compilePatchLibrary(files, names);
}

ByteArray byteArrayOf(const std::string& bytes) {
    // One byte more than the text is allocated and left uncopied, matching what file reads leave.
    ByteArray data(new std::uint8_t[bytes.size() + 1]);
    std::memcpy(data.get(), bytes.data(), bytes.size());
    return data;
}

std::size_t sectionsStart(const std::string& bytes) {
    // Reading starts past the 4-byte header, and reading the string table leaves the position
    // where the sections begin.
    ByteReader reader(byteArrayOf(bytes), bytes.size(), 4);
    StringTable().read(reader);
    return reader.position();
}

std::shared_ptr<PatchLibraryTables> readLibrary(const std::string& bytes, std::size_t resourceCount) {
    return readPatchLibraryTables(byteArrayOf(bytes), bytes.size(), resourceCount);
}

std::shared_ptr<const PatchLibraryTables> useCompiledLibrary(const std::vector<std::string>& sources,
                                                            const GameDataNames& names) {
    // The default resourceCount of 65535 lets every resource value through.
    std::shared_ptr<const PatchLibraryTables> tables = readLibrary(compileLibrary(sources, names));
    setPatchLibrary(tables);
    return tables;
}

} // namespace zor::test
