// What a saved file keeps besides its bytes, owner and mode: its access list
// and its users' extended attributes, handed from the old file to the new one
// that replaces it.
#pragma once

#include <filesystem>

namespace atomic_file {

// Gives the new file fd exactly the access list (POSIX ACL, the xattr
// "system.posix_acl_access") of the regular file at old (not followed when a
// link), or none where it has none (one the folder's default list gave the
// new file is removed), and all its "user.*" extended attributes. Other
// attributes ("security.*", "trusted.*") are the system's own and are not
// handed on.
//
// Called after the new file got the old owner and before it is set to the old
// mode: setting a list sets the mode's group bits, and the mode set after it
// sets the list's mask, which are the old ones either way.
//
// False with errno when the old file's list or attributes cannot be read (a
// "user.*" attribute of a file the user may not read) or the new file does
// not take them; the caller then writes the old file in place, which keeps
// all it has.
bool TakeAttributes(int fd, const std::filesystem::path& old);

}  // namespace atomic_file
