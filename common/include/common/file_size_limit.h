// The process's file-size limit (RLIMIT_FSIZE, the shell's `ulimit -f`).
#pragma once

#include <cstdint>

namespace atomic_file {

// A write past the limit raises SIGXFSZ, which ends the process. Each
// program ignores it from the start of its main(): such a write then fails
// with EFBIG and the save reports it, as it does a full disk.
void IgnoreFileSizeSignal();

// Whether a file of length bytes stays within the limit; false with EFBIG
// when it would not, so that a write in place can fail before its first byte.
bool WithinFileSizeLimit(uint64_t length);

}  // namespace atomic_file
