// Whole-file writes that never leave half a file behind.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace atomic_file {

// What tells one state of a file from another without reading it: a file
// replaced by another gets a new inode, one changed in place a new size or
// modification time.
struct Stamp {
    uint64_t Device = 0;
    uint64_t Inode = 0;
    uint64_t Size = 0;
    int64_t ModifiedNs = 0;

    friend bool operator==(const Stamp&, const Stamp&) = default;
};

// The stamp of the file at path (following a link); nothing when there is no
// file there or it cannot be examined.
std::optional<Stamp> StampOf(const std::filesystem::path& path);
// The stamp of an open file.
std::optional<Stamp> StampOf(int fd);

// Writes the bytes to a new temporary file beside path, syncs it to the
// disk, renames it over path and syncs the folder, so path holds either its
// old content or all the new bytes. The temporary file gets a name of its
// own that no other file (nor a link) has, so nothing planted beside path is
// followed and two writers never share one. The file keeps the mode of the
// file it replaces; a new file gets the mode a plain create would give
// (0666 less the umask).
//
// False on any failure; the temporary file is then removed and path is
// untouched (unless only the folder sync failed: the new bytes are then in
// place, but may not survive a power loss). On success, `written` (when
// given) receives the stamp of the new file.
bool Write(const std::filesystem::path& path, std::string_view bytes, Stamp* written = nullptr);

}  // namespace atomic_file
