/*
 * Passes the builder's reads and writes to the shared file helpers. A failed read returns nullopt,
 * so it stays distinct from an empty file.
 */
#include "builder/file_io.h"

#include "common/atomic_file.h"
#include "common/file_read.h"

namespace fenwoll {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes) {
    std::string bytes;
    if (!file_read::Read(path, maxBytes, bytes)) return std::nullopt;
    return bytes;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes,
                     atomic_file::Deadline lockDeadline) {
    // The view carries the length, so zero bytes pass through.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return atomic_file::Write(path, text, nullptr, lockDeadline);
}

}  // namespace fenwoll
