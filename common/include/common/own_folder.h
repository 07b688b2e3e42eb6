// Where a program's own files are: the folder of its program file, as the
// system's bytes. A folder whose name is no valid UTF-8 stays exactly as it
// is, so every path built on it reaches the files a text conversion would
// lose.
#pragma once

#include <filesystem>

namespace own_folder {

// The folder of the file that `programLink` (a symbolic link such as
// /proc/self/exe) names; empty when the link cannot be read.
std::filesystem::path Of(const std::filesystem::path& programLink);

// The folder of the running program's file (from /proc/self/exe); empty,
// so that the program's files are looked for in the working folder, when
// the system does not tell it.
std::filesystem::path OfRunningProgram();

}  // namespace own_folder
