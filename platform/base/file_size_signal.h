// A write past the process's file-size limit (RLIMIT_FSIZE, as `ulimit -f` sets it) raises
// SIGXFSZ, whose default action ends the program at once with all it holds in memory. Ignored,
// the write fails with EFBIG instead, and the writer reports it as it reports a full disk.
#pragma once

namespace ko {

// Ignores SIGXFSZ for the whole process. Called first thing at the start, before any thread
// runs; the programs the process starts inherit it.
void IgnoreFileSizeSignal();

}  // namespace ko
