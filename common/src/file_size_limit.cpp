/*
 * Lets a writer test a length against the process's file size limit beforehand, and makes
 * exceeding it an EFBIG error instead of a fatal signal.
 */
#include "common/file_size_limit.h"

#include <sys/resource.h>

#include <cerrno>
#include <csignal>

namespace atomic_file {

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

bool WithinFileSizeLimit(uint64_t length) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY || length <= limit.rlim_cur)
        return true;
    errno = EFBIG;
    return false;
}

}  // namespace atomic_file
