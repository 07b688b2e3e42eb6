// Files a loader must refuse without hanging or running out of memory: a
// named pipe nobody writes, a link to an endless device, a file larger than
// the loader's limit (sparse: it takes no disk) and a folder.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace hostile {

enum class Kind { Fifo, LinkToDevZero, Oversized, Folder };

inline constexpr Kind kAll[] = {Kind::Fifo, Kind::LinkToDevZero, Kind::Oversized, Kind::Folder};

// A name for the case, usable as a file name.
inline const char* Name(Kind kind) {
    switch (kind) {
    case Kind::Fifo:
        return "fifo";
    case Kind::LinkToDevZero:
        return "link-to-dev-zero";
    case Kind::Oversized:
        return "oversized";
    case Kind::Folder:
        return "folder";
    }
    return "?";
}

// Puts the file at path (which must not exist); an oversized file has
// `size` bytes, all zero.
inline void Make(Kind kind, const std::filesystem::path& path, uint64_t size) {
    bool ok = true;
    switch (kind) {
    case Kind::Fifo:
        ok = ::mkfifo(path.c_str(), 0600) == 0;
        break;
    case Kind::LinkToDevZero:
        std::filesystem::create_symlink("/dev/zero", path);
        break;
    case Kind::Oversized:
        std::ofstream(path, std::ios::binary).put('x');
        ok = ::truncate(path.c_str(), static_cast<off_t>(size)) == 0;
        break;
    case Kind::Folder:
        std::filesystem::create_directory(path);
        break;
    }
    if (!ok) throw std::runtime_error("cannot make a " + std::string(Name(kind)) + " at " + path.string());
}

}  // namespace hostile
