#pragma once
// A file with nothing in it, or nothing but white space, is told as empty. Its readers
// would otherwise name the first thing they miss in it ("its document element is no
// Session", "too short for a world save"), which sends the player looking for damage
// where a write was cut off before its first byte.

#include <string_view>

namespace zor {

// "it is empty" for no bytes, "it is empty but for white space" for bytes that are all
// blanks, tabs, line feeds and carriage returns; null for anything else.
const char* emptyFileReason(std::string_view bytes);

} // namespace zor
