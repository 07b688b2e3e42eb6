// Whole-file reads and safe whole-file writes for the builder's outputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/atomic_file.h"

namespace fenwoll {

// The file's bytes; nullopt when it cannot be read, is no regular file (a
// named pipe, a device) or is longer than maxBytes.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes);

// Writes the bytes with atomic_file::Write: path (or the file a link there
// names) holds either its old content or all the new bytes. The folder's
// lock is waited for until lockDeadline, which the writes of one conversion
// share. False on any failure (the temporary file is then removed).
bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     atomic_file::Deadline lockDeadline);

}  // namespace fenwoll
