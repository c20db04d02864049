/*
 * Checks that XmlFile parses a file from the bundle folder, or bytes given in memory, into a
 * document whose root is its document element. It also checks that each failure throws
 * CheckReleaseError with a message naming the file as passed. The fixture creates a temporary
 * folder, points ZOR_USER_DIR at its "user" subfolder and initializes the file system on its
 * "bundle" subfolder, where writeGameFile puts content. m_folder is declared before m_user, so it
 * exists before the member initializer and the constructor body use its path.
 */
#include "Framework/core/xml/XmlFile.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "Framework/core/Errors.h"
#include "Framework/core/io/Files.h"
#include "tests/support/common/EncodedXml.h"
#include "tests/support/common/NestedXml.h"
#include "tests/support/common/TempFolder.h"

namespace zor {
namespace {

class XmlFileTest : public ::testing::Test {
protected:
    XmlFileTest() : m_user("ZOR_USER_DIR", (m_folder / "user").string()) {
        initFileSystem((m_folder / "bundle").string());
    }

    void writeGameFile(const std::string& name, const std::string& content) {
        m_folder.write("bundle/" + name, content);
    }

    // Copies the text without a terminating zero, so the parser has only the size passed beside
    // the buffer to know where the bytes end.
    static ByteArray bytesOf(const std::string& text) {
        ByteArray bytes(new std::uint8_t[text.size()]);
        std::memcpy(bytes.get(), text.data(), text.size());
        return bytes;
    }

    // Returns the message of a CheckReleaseError thrown while loading, or "no error" when loading
    // succeeds; other exception types escape and fail the test.
    static std::string errorOf(const std::string& name) {
        try {
            XmlFile file(name);
        } catch (const CheckReleaseError& error) {
            return error.what();
        }
        return "no error";
    }

    test::TempFolder m_folder;
    test::ScopedEnv m_user;
};

TEST_F(XmlFileTest, RootIsTheDocumentElementWhateverItsName) {
    writeGameFile("Levels/cave.xml", "<?xml version=\"1.0\"?>\n<!-- a note -->\n<Anything Depth=\"3\"><Row>x</Row></Anything>");
    XmlFile file("Levels/cave.xml");
    EXPECT_STREQ(file.root().name(), "Anything");
    EXPECT_EQ(file.root().attribute("Depth").as_int(), 3);
    EXPECT_STREQ(file.root().child("Row").child_value(), "x");
}

// Absent and empty files give the same read error, naming the relative path passed in, not the
// path inside the bundle folder.
TEST_F(XmlFileTest, MissingOrEmptyFileNamesTheFileAsPassed) {
    writeGameFile("Definitions/empty.xml", "");
    EXPECT_EQ(errorOf("Definitions/absent.xml"), "Could not read file Definitions/absent.xml");
    EXPECT_EQ(errorOf("Definitions/empty.xml"), "Could not read file Definitions/empty.xml");
}

// A file cut short or garbled must fail as a whole instead of yielding the part before
// the fault.
TEST_F(XmlFileTest, MalformedFileGivesTheParserReasonAndOffset) {
    struct Case {
        std::string content;
        const char* expected;
    };
    // Offsets count bytes from the start of the content: "plain text" fails at 9, its last byte,
    // and "<Root><Item/>" at 12, also its last byte, since the closing tag never comes. Excess
    // depth, a DOCTYPE, a byte-order mark and a zero byte are refused with the same message
    // prefix.
    const Case cases[] = {
        {"<Root><Item></Root>", "Could not parse file bad.xml: Start-end tags mismatch at offset 14"},
        {"<Root><Item/>", "Could not parse file bad.xml: Start-end tags mismatch at offset 12"},
        {"<Root Value=1/>", "Could not parse file bad.xml: Error parsing element attribute at offset 12"},
        {"<!-- only a comment -->", "Could not parse file bad.xml: No document element found at offset 22"},
        {"plain text", "Could not parse file bad.xml: No document element found at offset 9"},
        {test::nestedXml("Root", 100000),
         "Could not parse file bad.xml: element <a> is nested deeper than 100 elements at offset 303"},
        {"<!DOCTYPE Root><Root/>",
         "Could not parse file bad.xml: declaration <!DOCTYPE is not allowed (no file of the game holds one) at offset 0"},
        // Converted by a parser left to guess, these nested 100,000 deep behind a character
        // the check read as "<!--".
        {test::encodeText("<Root>" + test::commentOpeningIn(false) + test::nestedXml("R", 100000) + "</Root>",
                          test::ForeignEncodings[0]),
         "Could not parse file bad.xml: byte-order mark of UTF-16LE is not allowed (XML files are read as UTF-8) at "
         "offset 0"},
        {test::encodeText("<Root>" + test::commentOpeningIn(true) + test::nestedXml("R", 100000) + "</Root>",
                          test::ForeignEncodings[5]),
         "Could not parse file bad.xml: zero byte is not allowed (XML files are read as UTF-8) at offset 0"},
    };
    for (const Case& c : cases) {
        writeGameFile("bad.xml", c.content);
        EXPECT_EQ(errorOf("bad.xml"), c.expected) << c.content.substr(0, 40);
    }
}

TEST_F(XmlFileTest, ParsesBytesGivenInMemory) {
    const std::string text = "<Root><Name>ember</Name></Root>";
    XmlFile file("memory.xml", bytesOf(text), text.size());
    EXPECT_STREQ(file.root().child("Name").child_value(), "ember");

    // Only `size` bytes count, even when the buffer holds more.
    try {
        // Seventeen bytes end right after "ember", before "</Name>", so the mismatch is reported
        // at offset 16, the last byte kept.
        XmlFile broken("memory.xml", bytesOf(text), 17);
        ADD_FAILURE() << "a cut document was accepted";
    } catch (const CheckReleaseError& error) {
        EXPECT_EQ(std::string(error.what()), "Could not parse file memory.xml: Start-end tags mismatch at offset 16");
    }
}

} // namespace
} // namespace zor
