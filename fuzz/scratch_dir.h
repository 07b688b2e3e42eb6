// The scratch folder of one fuzzing run, for targets that write files.
#pragma once

#include <stdlib.h>  // mkdtemp

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace fuzz {

namespace detail {

inline std::filesystem::path& ScratchPath() {
    static std::filesystem::path dir;
    return dir;
}

inline void RemoveScratch() {
    std::error_code ec;
    std::filesystem::remove_all(ScratchPath(), ec);
}

}  // namespace detail

// Made on first use as <temporary folder>/<prefix>-XXXXXX and removed with
// everything in it when the process ends; a run that cannot make it aborts.
// (The path object is made before the removal is registered, so it is still
// there when the removal runs.)
inline const std::filesystem::path& ScratchDir(std::string_view prefix) {
    std::filesystem::path& dir = detail::ScratchPath();
    if (dir.empty()) {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        std::atexit(detail::RemoveScratch);
    }
    return dir;
}

}  // namespace fuzz
