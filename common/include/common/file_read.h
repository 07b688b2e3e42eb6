// Reading whole files that may be anything the user points at: a named
// pipe, a device, a folder or a file far larger than its kind can be.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace file_read {

enum class Error {
    None,
    CannotOpen,      // no such file, no permission, ... (SystemError tells)
    NotRegularFile,  // a named pipe, a device, a socket or a folder
    TooLarge,        // more bytes than the caller's limit
    ReadFailed,      // an I/O error while reading (SystemError tells)
};

struct Result {
    Error Kind = Error::None;
    int SystemError = 0;  // the errno behind CannotOpen and ReadFailed, else 0

    explicit operator bool() const { return Kind == Error::None; }
};

// An open regular file, closed when the object goes.
class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    int Descriptor() const { return fd_; }
    uint64_t Size() const { return size_; }  // as the file was opened
    // Hands the descriptor to the caller, who then closes it.
    int Release();

private:
    friend Result Open(const std::filesystem::path& path, File& file);
    int fd_ = -1;
    uint64_t size_ = 0;
};

// Opens path (following links) for reading without waiting for a writer
// of a named pipe or a device, and keeps it open only when it is a regular
// file (judged on the opened file, not on the name). The descriptor
// blocks as usual once it is open.
Result Open(const std::filesystem::path& path, File& file);

// The whole file into bytes (emptied first, and left empty on failure). A
// file of more than maxBytes is refused without reading it all, also one
// that grows beyond it while it is read.
Result Read(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes);

}  // namespace file_read
