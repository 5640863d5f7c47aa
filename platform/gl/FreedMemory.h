#pragma once
// Gives the memory the C library's allocator holds free back to the system. A window resized
// through many sizes has the GL driver allocate and free storage of ever new sizes (a text's
// texture at each new pixel size, the scene's own target); glibc keeps what was freed in its
// heaps, where pieces of other sizes cannot reuse it, so resident memory climbs with every new
// size although nothing is leaked (malloc statistics show the bytes in use flat).

namespace gk {

// Returns whether anything could be done (glibc); elsewhere (Android's allocator, the browser)
// the allocator returns memory itself and this does nothing.
bool giveBackFreedMemory();

} // namespace gk
