#pragma once
// Large blocks back to the system when they are freed. glibc serves blocks from 128 KiB up
// from their own mappings, but after freeing one it raises that limit to the freed size: the
// decoded images of a loading screen, files read whole and the GL driver's texture storage
// then settle in the heap, whose pages stay resident after the images are uploaded and the
// files parsed. A fixed limit keeps every such block in its own mapping, gone when freed.

namespace zor {

// Process-wide, before threads start. False where the allocator takes no such setting.
bool releaseLargeBlocksWhenFreed();

} // namespace zor
