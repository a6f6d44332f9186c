#pragma once

namespace Velto::Util {

// Opening a large document allocates its nodes in many small pieces. Where first touching a fresh
// page is slow (virtual machines), a heap backed by transparent huge pages loads a document about a
// third faster. The C library reads that setting only when a process starts, so this restarts the
// program once, under the same name and arguments, with the setting added to GLIBC_TUNABLES. It
// returns (and the program goes on as it is) when the setting is already there, when the kernel
// offers no huge pages, or when the restart fails. Call it first thing in main(), before threads.
void restartWithHugePageHeap(char **argv);

// The GLIBC_TUNABLES value with the huge-page heap switched on, or an empty text when `current`
// already decides it (either way): a user's own choice is kept.
const char *hugePageTunables(const char *current, char *buffer, unsigned long bufferSize);

} // namespace Velto::Util
