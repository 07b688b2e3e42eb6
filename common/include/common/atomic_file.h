// Whole-file writes that never leave half a file behind.
#pragma once

#include <filesystem>
#include <string_view>

namespace atomic_file {

// Writes the bytes to the temporary file `path` + tmpSuffix beside path,
// flushes it to disk and renames it over path, so path holds either its old
// content or all the new bytes. False on any failure; the temporary file is
// then removed.
bool Write(const std::filesystem::path& path, std::string_view bytes, std::string_view tmpSuffix = ".tmp");

}  // namespace atomic_file
