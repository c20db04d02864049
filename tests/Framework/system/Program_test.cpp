#include "Framework/core/Errors.h"
#include "Framework/system/Program.h"
#include "Framework/system/StartUp.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace zor {
namespace {

template <class E>
std::string mainErrorText(const E& error) {
    try {
        throw error;
    } catch (...) {
        return toMainError(std::current_exception()).message;
    }
}

struct NotAnException {};

TEST(Program, ExceptionsBecomeMainErrors) {
    EXPECT_EQ(mainErrorText(MainError("OpenGL 2.1 support is missing")), "OpenGL 2.1 support is missing");
    EXPECT_EQ(mainErrorText(std::runtime_error("disk on fire")), "Unexpected runtime error: disk on fire");
    // Data errors are runtime errors.
    EXPECT_EQ(mainErrorText(CheckReleaseError("Could not read settings definition x")),
              "Unexpected runtime error: Could not read settings definition x");
    EXPECT_EQ(mainErrorText(std::logic_error("bad order")), "Unexpected exception: bad order");
    EXPECT_EQ(mainErrorText(std::bad_alloc()), std::string("Unexpected exception: ") + std::bad_alloc().what());
    EXPECT_EQ(mainErrorText(NotAnException()), "Unknown exception.");
    EXPECT_EQ(mainErrorText(42), "Unknown exception.");
}

// A path or DISPLAY holding a line feed printed a line of its own on standard error, which
// a reader takes for the program's. What the program writes there escapes every text from
// outside as the log does; the load error's own paragraph break is the program's.
TEST(Program, TextsFromOutsideAreEscapedInWhatGoesToStandardError) {
    const std::string forged = "/home/x\nWarning: FORGED \x1B[2J\xE2\x80\xAE";
    const std::string escaped = "/home/x\\x0AWarning: FORGED \\x1B[2J\\xE2\\x80\\xAE";
    std::string loadError;
    try {
        raiseLoadError("Could not read " + forged);
    } catch (const MainError& error) {
        loadError = error.message;
    }
    const std::pair<std::string, std::string> messages[] = {
        {mainErrorText(std::runtime_error("Could not open file: " + forged)),
         "Unexpected runtime error: Could not open file: " + escaped},
        {mainErrorText(std::logic_error(forged)), "Unexpected exception: " + escaped},
        {loadError, "Error while loading: Could not read " + escaped + "\n\nPlease verify game cache integrity."},
        {settingsNotSavedMessage(forged + "/settings.xml: Permission denied"),
         "Warning: the settings could not be saved: " + escaped + "/settings.xml: Permission denied"},
        {lostDisplayMessage(":0\nWarning: FORGED"),
         "The connection to the display :0\\x0AWarning: FORGED was lost; the game saves its settings and ends."},
    };
    for (const auto& [message, expected] : messages) EXPECT_EQ(message, expected);
}

} // namespace
} // namespace zor
