// Reading whole files that may be anything the user points at: a named
// pipe, a device, a folder or a file far larger than its kind can be.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>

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
    // As an error code: errno's for CannotOpen and ReadFailed, else the kind
    // (compares equal to the Error).
    std::error_code Code() const;
};

const std::error_category& Category();
inline std::error_code make_error_code(Error error) { return {static_cast<int>(error), Category()}; }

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

// The rest of an opened file into bytes, as Read below.
Result Read(File& file, uint64_t maxBytes, std::string& bytes);

// The whole file into bytes (emptied first, and left empty on failure). A
// file of more than maxBytes is refused without reading it all, also one
// that grows beyond it while it is read.
Result Read(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes);

}  // namespace file_read

template <>
struct std::is_error_code_enum<file_read::Error> : std::true_type {};
