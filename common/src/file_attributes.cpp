#include "common/file_attributes.h"

#include <sys/xattr.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace atomic_file {
namespace {

constexpr char kAccessList[] = "system.posix_acl_access";
constexpr std::string_view kUserPrefix = "user.";

// A file system without extended attributes, or without access lists.
bool Unsupported(int error) { return error == ENOTSUP || error == EOPNOTSUPP; }

// Reads what `get` (a getxattr or listxattr of the old file) gives into out,
// again with a larger buffer while it grows between the two calls.
template <typename Get>
bool ReadGrowing(Get get, std::string& out) {
    for (;;) {
        const ssize_t size = get(nullptr, 0);
        if (size < 0) return false;
        out.resize(static_cast<size_t>(size));
        const ssize_t n = get(out.data(), out.size());
        if (n >= 0) {
            out.resize(static_cast<size_t>(n));
            return true;
        }
        if (errno != ERANGE) return false;
    }
}

bool ReadAttribute(const std::filesystem::path& path, const char* name, std::string& value) {
    return ReadGrowing([&](char* buffer, size_t size) { return ::lgetxattr(path.c_str(), name, buffer, size); }, value);
}

}  // namespace

bool TakeAttributes(int fd, const std::filesystem::path& old) {
    std::string list;
    if (ReadAttribute(old, kAccessList, list)) {
        if (::fsetxattr(fd, kAccessList, list.data(), list.size(), 0) != 0) return false;
    } else if (errno == ENODATA || Unsupported(errno)) {
        if (::fremovexattr(fd, kAccessList) != 0 && errno != ENODATA && !Unsupported(errno)) return false;
    } else {
        return false;
    }

    std::string names;
    if (!ReadGrowing([&](char* buffer, size_t size) { return ::llistxattr(old.c_str(), buffer, size); }, names))
        return Unsupported(errno);
    // The names, each ended by a NUL.
    for (size_t at = 0; at < names.size();) {
        const std::string name = names.c_str() + at;
        at += name.size() + 1;
        if (!name.starts_with(kUserPrefix)) continue;
        std::string value;
        if (!ReadAttribute(old, name.c_str(), value)) {
            if (errno == ENODATA) continue;  // removed since it was listed
            return false;
        }
        if (::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0) return false;
    }
    return true;
}

}  // namespace atomic_file
