/*
 * Finds the folder a program lies in by reading the link to it once; a link that cannot be read
 * gives an empty path.
 */
#include "common/own_folder.h"

#include <system_error>

namespace own_folder {

std::filesystem::path Of(const std::filesystem::path& programLink) {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink(programLink, error);
    if (error) return {};
    return program.parent_path();
}

std::filesystem::path OfRunningProgram() { return Of("/proc/self/exe"); }

}  // namespace own_folder
