#pragma once
// The program from start to end, as the entry point runs it.

#include "Framework/core/Errors.h"

#include <exception>
#include <string>

namespace zor {

// Every text from outside the program (a path, DISPLAY, a library's error) in a line the
// program writes to standard error is escaped as the log escapes it (escapeWithinLine): a line
// feed in it forges no line of its own. A fatal error's own line breaks (the load error's
// advice) are the program's.

// The fatal error an exception that reached the top becomes: a MainError stays as it is,
// a std::runtime_error reads "Unexpected runtime error: " + its text, another
// std::exception "Unexpected exception: " + its text, anything else "Unknown exception.".
// With a debugger attached, an exception of an unknown type is rethrown instead, so the
// debugger stops at it.
MainError toMainError(std::exception_ptr error);

// The shutdown's warning when "settings.xml" could not be written, with the write's error.
std::string settingsNotSavedMessage(const std::string& error);
// What the program says when the display's connection broke.
std::string lostDisplayMessage(const std::string& display);

// The exit status of a program whose display went away while it ran.
inline constexpr int LostDisplayExitCode = 1;

// The choice of sound output, start-up, the command line, the input bindings, the main
// loop and the shutdown.
// Returns 0, or -1 after a fatal error: the services are stopped in the shutdown order (the
// settings are not saved), the window is closed and the error's text, its non-printable
// bytes escaped, is written to standard error and shown in an error message box, which a
// quit signal closes by ending the process with -1. When the display's connection breaks,
// the shutdown runs without the display (settings saved, services stopped) and the process
// ends with LostDisplayExitCode.
int runProgram(int argc, char** argv);

} // namespace zor
