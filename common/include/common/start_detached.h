// Starting another program on its own: no shell, no arguments, not waited
// for, its path handed to the system as bytes.
#pragma once

#include <filesystem>

namespace process {

// Starts `program` detached (it is no child of the caller, so nothing is
// left to reap); true once the system has started it, false when it could
// not (missing, not executable, out of resources).
bool StartDetached(const std::filesystem::path& program);

}  // namespace process
