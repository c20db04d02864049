/*
 * Exercises a generic registry that keeps shared records in insertion order beside a name-to-index
 * map, and its two loaders. One loader hands each matching pugixml element to the record's read
 * method; the other hands it a property-tree subtree. The probe records keep their label unless
 * the text gives one, append tags and throw on request. That lets the tests see what a template
 * copy carried, what each step appended, and how reader failures are wrapped into nested
 * CheckReleaseError texts. Later cases go through files in a temporary game data folder and feed
 * hostile XML to both loaders.
 */
#include "game/definitions/DefinitionRegistry.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Framework/core/io/Files.h"
#include "game/definitions/DefinitionLoader.h"
#include "Framework/core/xml/XmlValues.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

namespace zor {
namespace {

// Minimal records for the two loader flavours: a kept-or-replaced value, an appended
// list, and a way to make the reader fail.
struct Probe {
    // Starts as "default", so a record whose text and template give no Label shows that it was
    // never set.
    std::string label = "default";
    std::vector<std::string> tags;

    // Reads on top of whatever the record already holds. The Label fallback is the current label
    // and tags are appended, so a record copied from a template keeps the template's label and
    // tags unless it adds its own.
    void read(const pugi::xml_node& element) {
        label = xmlChildString(element, "Label", label);
        for (const pugi::xml_node tag : element.children("Tag"))
            tags.push_back(tag.child_value());
        // A Fail child throws a standard exception carrying its text, which the loader turns into
        // the inner reason of its nested error message.
        if (const char* reason = xmlChildText(element, "Fail"))
            throw std::runtime_error(reason);
        // Throws an int, which is not a std::exception, so a test can check that the loader lets
        // such exceptions pass through unchanged.
        if (element.child("Throw"))
            throw 7;
    }
};

struct TreeProbe {
    std::string label = "default";

    // Property-tree counterpart of Probe::read, without tags. get falls back to the current label,
    // so a label copied from a template survives a definition that has no Label.
    void read(const boost::property_tree::ptree& definition) {
        label = definition.get<std::string>("Label", label);
        if (auto reason = definition.get_optional<std::string>("Fail"))
            throw std::runtime_error(*reason);
    }
};

using Probes = DefinitionRegistry<Probe>;
using TreeProbes = DefinitionRegistry<TreeProbe>;

// Returns the text of the CheckReleaseError the load throws, or "no error"; any other exception
// type propagates to the test. It is overloaded because the two registry types are distinct
// template instances.
std::string loadError(Probes& registry, const std::string& text) {
    try {
        registry.loadText("Definitions/probes.xml", text);
    } catch (const CheckReleaseError& error) {
        return error.what();
    }
    return "no error";
}

std::string loadError(TreeProbes& registry, const std::string& text) {
    try {
        registry.loadText("Definitions/probes.xml", text);
    } catch (const CheckReleaseError& error) {
        return error.what();
    }
    return "no error";
}

// Labels in registration order, taken from the definitions vector rather than the name map, so
// duplicates and empty names are included.
std::vector<std::string> labels(const Probes& registry) {
    std::vector<std::string> result;
    for (const auto& record : registry.definitions())
        result.push_back(record->label);
    return result;
}

// Adding a second record under "a" appends it to the vector but leaves the name pointing at the
// first. The vector ends with three records while the name map holds two entries.
TEST(DefinitionRegistry, LookupsByName) {
    Probes registry("Probes", "Probe", "Name");
    EXPECT_EQ(registry.find("a"), nullptr);
    EXPECT_FALSE(registry.contains("a"));
    EXPECT_FALSE(registry.contains(""));

    auto first = std::make_shared<Probe>();
    auto second = std::make_shared<Probe>();
    auto duplicate = std::make_shared<Probe>();
    registry.add("a", first);
    registry.add("b", second);
    registry.add("a", duplicate);

    // The name finds the first record; the vector keeps every record in order.
    EXPECT_EQ(registry.find("a"), first);
    EXPECT_EQ(&registry.get("a"), first.get());
    EXPECT_EQ(&registry.get("b"), second.get());
    ASSERT_EQ(registry.definitions().size(), 3u);
    EXPECT_EQ(registry.definitions()[2], duplicate);
    EXPECT_EQ(registry.nameIndex().size(), 2u);
    // The map stores positions in the definitions vector: "b" was added second, so its index is 1.
    EXPECT_EQ(registry.nameIndex().at("b"), 1);

    // Exact comparison: no case folding, no trimming.
    for (const char* absent : {"A", "a ", " a", "c", ""}) {
        EXPECT_EQ(registry.find(absent), nullptr) << '"' << absent << '"';
        EXPECT_FALSE(registry.contains(absent)) << '"' << absent << '"';
    }
}

// A name that data or code relies on and that is not there: an orderly error naming the
// kind and the name rather than a read through nothing.
TEST(DefinitionRegistry, MustFindLookupOfAnAbsentNameThrows) {
    Probes registry("Probes", "Probe", "Name");
    // Runs once on an empty registry and once after an unrelated "ladder" was added, so the error
    // text depends only on the missing name. It names the element kind "Probe", not the root
    // "Probes".
    for (int filled = 0; filled < 2; ++filled) {
        try {
            registry.get("lantern");
            ADD_FAILURE() << "no error";
        } catch (const CheckReleaseError& error) {
            EXPECT_EQ(std::string(error.what()), "Could not find Probe definition 'lantern'");
        }
        registry.add("ladder", std::make_shared<Probe>());
    }
}

// Trace: "early" names base before base exists, so it keeps the default label and has no tags.
// "base" becomes index 1, and "child" copies it to stone/t1. "grandchild" copies child, then sets
// moss and appends t2. "orphan" names an unknown template and still loads without error. Other is
// skipped. The second "base" resolves to the first and appends t4, and the nameless record is kept
// under "".
TEST(DefinitionLoader, TemplatesComeOnlyFromEarlierDefinitions) {
    Probes registry("Probes", "Probe", "Name");
    // This flavour does not check the root's name; it reads only the children named Probe.
    registry.loadText("Definitions/probes.xml", R"(<AnyRootName>
        <Probe><Name>early</Name><Template>base</Template></Probe>
        <Probe><Name>base</Name><Label>stone</Label><Tag>t1</Tag></Probe>
        <Probe><Name>child</Name><Template>base</Template></Probe>
        <Probe><Name>grandchild</Name><Template>child</Template><Label>moss</Label><Tag>t2</Tag></Probe>
        <Probe><Name>orphan</Name><Template>nowhere</Template><Tag>t3</Tag></Probe>
        <Other><Name>skipped</Name><Label>never</Label></Other>
        <Probe><Name>base</Name><Template>base</Template><Tag>t4</Tag></Probe>
        <Probe><Name></Name><Label>nameless</Label></Probe>
    </AnyRootName>)");

    EXPECT_EQ(labels(registry),
              (std::vector<std::string>{"default", "stone", "stone", "moss", "default", "stone", "nameless"}));
    const auto& all = registry.definitions();
    EXPECT_TRUE(all[0]->tags.empty());
    EXPECT_EQ(all[2]->tags, std::vector<std::string>{"t1"});
    EXPECT_EQ(all[3]->tags, (std::vector<std::string>{"t1", "t2"}));
    EXPECT_EQ(all[4]->tags, std::vector<std::string>{"t3"});
    // A definition naming itself finds the earlier one of that name; the name keeps
    // pointing at the first.
    EXPECT_EQ(all[5]->tags, (std::vector<std::string>{"t1", "t4"}));
    EXPECT_EQ(registry.find("base"), all[1]);
    // An empty name is a valid key and is found like any other.
    EXPECT_EQ(registry.find(""), all[6]);
    EXPECT_FALSE(registry.contains("skipped"));
    // A copy, not a share: the template is unchanged by its users.
    EXPECT_EQ(all[1]->tags, std::vector<std::string>{"t1"});
}

// A key starting with "@" reads the attribute of that name, while a plain key reads the child
// element's text, where CDATA is taken literally. An empty value in either form still registers
// under "".
TEST(DefinitionLoader, NameFromAttributeOrCharacterData) {
    Probes byAttribute("Probes", "Probe", "@Name");
    byAttribute.loadText("a.xml", R"(<R><Probe Name="lamp"><Label>x</Label></Probe><Probe Name=""/></R>)");
    EXPECT_EQ(byAttribute.get("lamp").label, "x");
    EXPECT_TRUE(byAttribute.contains(""));

    Probes byChild("Probes", "Probe", "Name");
    byChild.loadText("b.xml", R"(<R><Probe><Name><![CDATA[a<b]]></Name></Probe><Probe><Name/></Probe></R>)");
    EXPECT_TRUE(byChild.contains("a<b"));
    EXPECT_TRUE(byChild.contains(""));
}

// Registered counts what was added before the failure: the failing record is not added and later
// ones are never reached. Each case uses a fresh registry.
TEST(DefinitionLoader, ErrorTextsNest) {
    const struct {
        const char* xml;
        const char* expected;
        std::size_t registered;
    } cases[] = {
        {"<R><Probe><Name>a</Name></Probe><Probe><Name>b</Name><Fail>bad tier</Fail></Probe>"
         "<Probe><Name>c</Name></Probe></R>",
         "Could not load Probes from file 'Definitions/probes.xml', reason: Could not read Probe definition 'b' "
         "in file 'Definitions/probes.xml', reason: bad tier",
         1},
        {"<R><Probe><Name>a</Name></Probe><Other/><Probe><Name>b</Name></Probe><Probe><Label>c</Label></Probe>"
         "<Probe><Name>d</Name></Probe></R>",
         "Could not load Probes from file 'Definitions/probes.xml', reason: Definition 2 missing name", 2},
        {"<R><Probe><Name>a</Name></Probe><Probe><Name>b</Name></R>",
         "Could not load Probes from file 'Definitions/probes.xml', reason: Could not parse file "
         "Definitions/probes.xml: Start-end tags mismatch at offset 55",
         0},
        {"", "Could not load Probes from file 'Definitions/probes.xml', reason: Could not read file Definitions/probes.xml",
         0},
    };
    // In the second case Other is not counted, so the nameless record is the third Probe, numbered
    // 2 from zero, after a and b were registered. An empty text gives the same message as a
    // missing file.
    for (const auto& c : cases) {
        Probes registry("Probes", "Probe", "Name");
        EXPECT_EQ(loadError(registry, c.xml), c.expected) << c.xml;
        EXPECT_EQ(registry.definitions().size(), c.registered) << c.xml;
    }
}

// An int thrown by the reader is not wrapped in CheckReleaseError, so EXPECT_THROW sees it as an
// int.
TEST(DefinitionLoader, ForeignExceptionsPassThrough) {
    Probes registry("Probes", "Probe", "Name");
    EXPECT_THROW(registry.loadText("p.xml", "<R><Probe><Name>a</Name><Throw/></Probe></R>"), int);
}

// The tree flavour applies the same rule that templates come only from earlier definitions. It
// skips the comment, the root's attribute and the non-Probe child, and loads four records.
TEST(DefinitionLoader, PropertyTreeFlavour) {
    TreeProbes registry("Probes", "Probe", "Name");
    registry.loadText("Definitions/probes.xml", R"(<Probes Version="2">
        <!-- a comment between definitions -->
        <Probe><Name>early</Name><Template>base</Template></Probe>
        <Probe><Name>base</Name><Label>clay</Label></Probe>
        <Probe><Name>child</Name><Template>base</Template></Probe>
        <Other><Name>skipped</Name></Other>
        <Probe><Name>orphan</Name><Template>nowhere</Template></Probe>
    </Probes>)");
    ASSERT_EQ(registry.definitions().size(), 4u);
    EXPECT_EQ(registry.get("early").label, "default");
    EXPECT_EQ(registry.get("child").label, "clay");
    EXPECT_EQ(registry.get("orphan").label, "default");
    EXPECT_FALSE(registry.contains("skipped"));

    // "<xmlattr>.Name" is the property-tree path under which Boost's XML parser stores the Name
    // attribute.
    TreeProbes byAttribute("Groups", "Group", "<xmlattr>.Name");
    byAttribute.loadText("g.xml", R"(<Groups><Group Name="buildings"><Label>b</Label></Group></Groups>)");
    EXPECT_EQ(byAttribute.get("buildings").label, "b");
}

// Unlike the element flavour, this one requires the root to carry the registry's root name and
// every definition to have the key, and reports both with Boost's "No such node" text. A missing
// key stops the load after the records already added. Its empty-text message also differs from the
// element flavour's.
TEST(DefinitionLoader, PropertyTreeErrorTexts) {
    const std::string prefix = "Could not load Probes from file 'Definitions/probes.xml', reason: ";
    const struct {
        const char* xml;
        std::string expected;
        std::size_t registered;
    } cases[] = {
        {"<Other><Probe><Name>a</Name></Probe></Other>", prefix + "No such node (Probes)", 0},
        {"<Probes><Probe><Name>a</Name></Probe><Probe><Label>b</Label></Probe></Probes>",
         prefix + "No such node (Name)", 1},
        {"<Probes><Probe><Name>a</Name><Fail>no weapon</Fail></Probe></Probes>",
         prefix + "Could not read Probe definition 'a' in file 'Definitions/probes.xml', reason: no weapon", 0},
        {"", prefix + "Could not read definitions file Definitions/probes.xml", 0},
    };
    for (const auto& c : cases) {
        TreeProbes registry("Probes", "Probe", "Name");
        EXPECT_EQ(loadError(registry, c.xml), c.expected) << c.xml;
        EXPECT_EQ(registry.definitions().size(), c.registered) << c.xml;
    }
    // The parser's own text for malformed XML is not pinned; only the prefix and a non-empty
    // reason are checked.
    TreeProbes registry("Probes", "Probe", "Name");
    const std::string malformed = loadError(registry, "<Probes><Probe></Probes>");
    EXPECT_EQ(malformed.rfind(prefix, 0), 0u) << malformed;
    EXPECT_GT(malformed.size(), prefix.size());
}

class DefinitionFiles : public ::testing::Test {
protected:
    // m_folder is declared before m_user, so it exists when the user-folder path is built from it.
    // The environment variable is set for the fixture's lifetime, and the game data folder points
    // at the bundle subfolder.
    DefinitionFiles() : m_user("ZOR_USER_DIR", (m_folder / "user").string()) {
        initFileSystem((m_folder / "bundle").string());
    }

    test::TempFolder m_folder;
    test::ScopedEnv m_user;
};

// Neither file exists in the bundle, so each flavour reports its own missing-file text inside the
// common prefix.
TEST_F(DefinitionFiles, MissingFileTextsOfBothFlavours) {
    Probes probes("ActorDefinitions", "Actor", "Name");
    TreeProbes treeProbes("Characters", "Character", "Name");
    try {
        probes.loadFile("Definitions/actors.xml");
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load ActorDefinitions from file 'Definitions/actors.xml', "
                                             "reason: Could not read file Definitions/actors.xml");
    }
    try {
        treeProbes.loadFile("Definitions/characters.xml");
        ADD_FAILURE() << "no error";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not load Characters from file 'Definitions/characters.xml', "
                                             "reason: Could not read definitions file Definitions/characters.xml");
    }
}

// Files written under bundle/ are found by the game-relative names passed to loadFile.
TEST_F(DefinitionFiles, LoadsFromTheGameDataFolder) {
    m_folder.write("bundle/Definitions/probes.xml", "<R><Probe><Name>a</Name><Label>x</Label></Probe></R>");
    m_folder.write("bundle/Definitions/tree.xml", "<Probes><Probe><Name>b</Name><Label>y</Label></Probe></Probes>");
    Probes probes("Probes", "Probe", "Name");
    TreeProbes treeProbes("Probes", "Probe", "Name");
    probes.loadFile("Definitions/probes.xml");
    treeProbes.loadFile("Definitions/tree.xml");
    EXPECT_EQ(probes.get("a").label, "x");
    EXPECT_EQ(treeProbes.get("b").label, "y");
}

// Refused before any tree is built, by both flavours, from a file or from text.
TEST_F(DefinitionFiles, HostileDefinitionsAreAnErrorNamingTheFile) {
    const std::string prefix = "Could not load Probes from file 'Definitions/deep.xml', reason: ";
    // Each shape is tried four ways: from file and from text through each flavour. Every way must
    // throw a CheckReleaseError whose text starts with the file prefix and contains the shape's
    // reason.
    std::vector<test::HostileXml> shapes = test::hostileXml("Probes");
    // A million levels of nesting under a Probes root; the reason only has to contain "is nested
    // deeper than".
    shapes.push_back({"1,000,000 deep", test::nestedXml("Probes", 1000000), "is nested deeper than"});
    for (const test::HostileXml& shape : shapes) {
        SCOPED_TRACE(shape.what);
        const std::string& text = shape.text;
        // Rewritten for every shape, so both loadFile calls read the shape under test.
        m_folder.write("bundle/Definitions/deep.xml", text);
        Probes probes("Probes", "Probe", "Name");
        TreeProbes treeProbes("Probes", "Probe", "Name");
        const std::function<void()> loads[] = {
            [&] { probes.loadFile("Definitions/deep.xml"); },
            [&] { probes.loadText("Definitions/deep.xml", text); },
            [&] { treeProbes.loadFile("Definitions/deep.xml"); },
            [&] { treeProbes.loadText("Definitions/deep.xml", text); },
        };
        for (const auto& load : loads) {
            try {
                load();
                ADD_FAILURE() << "no error";
            } catch (const CheckReleaseError& error) {
                const std::string what = error.what();
                EXPECT_EQ(what.rfind(prefix, 0), 0u) << what;
                EXPECT_NE(what.find(shape.reason), std::string::npos) << what;
            }
        }
    }
}

} // namespace
} // namespace zor
