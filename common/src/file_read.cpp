/*
 * Opens regular files for reading and loads them whole into a string, up to a size limit given by
 * the caller. File owns the descriptor and closes it on destruction unless Release has handed it
 * over. Open checks the kind of file and records its size, and Read uses that size as an early
 * test and then counts the bytes that really arrive. Failures come back as a Result, which Code
 * turns into a standard error code.
 */
#include "common/file_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace file_read {

namespace {

class ReadCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "file_read"; }
    std::string message(int error) const override {
        switch (static_cast<Error>(error)) {
        case Error::None:
            return "no error";
        case Error::CannotOpen:
            return "cannot open the file";
        case Error::NotRegularFile:
            return "not a regular file";
        case Error::TooLarge:
            return "file too large";
        case Error::ReadFailed:
            return "read error";
        }
        return "unknown error";
    }
};

}  // namespace

const std::error_category& Category() {
    // Error categories compare by address, so every code must refer to this one object.
    static const ReadCategory category;
    return category;
}

std::error_code Result::Code() const {
    // The system's error number wins over Kind, so a failed open yields the errno value and not
    // the general CannotOpen.
    if (SystemError != 0) return {SystemError, std::generic_category()};
    if (Kind == Error::None) return {};
    return make_error_code(Kind);
}

File::~File() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left with -1, so its destructor doesn't close the descriptor now owned here.
File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)), size_(other.size_) {}

File& File::operator=(File&& other) noexcept {
    // Without this test a self-move would close the descriptor and then keep its number.
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        size_ = other.size_;
    }
    return *this;
}

int File::Release() { return std::exchange(fd_, -1); }

Result Open(const std::filesystem::path& path, File& file) {
    // Drops what the caller's File held before, so a failed open can't leave the earlier file in
    // place.
    file = File();
    // O_NONBLOCK: a named pipe without a writer would otherwise hold the open
    // forever, and some devices wait for a carrier. O_NOCTTY: a terminal
    // never becomes the program's.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return {Error::CannotOpen, errno};
    // Takes ownership at once: each early return below closes the descriptor. errno is copied into
    // the Result before that close runs.
    File opened;
    opened.fd_ = fd;
    struct stat st {};
    if (::fstat(fd, &st) != 0) return {Error::CannotOpen, errno};
    if (!S_ISREG(st.st_mode)) return {Error::NotRegularFile, 0};
    // O_NONBLOCK was needed only for the open itself; the other status flags are kept.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) return {Error::CannotOpen, errno};
    opened.size_ = static_cast<uint64_t>(st.st_size);
    file = std::move(opened);
    return {};
}

Result Read(const std::filesystem::path& path, uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    File file;
    if (Result opened = Open(path, file); !opened) return opened;
    return Read(file, maxBytes, bytes);
}

Result Read(File& file, uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    if (file.Size() > maxBytes) return {Error::TooLarge, 0};
    bytes.reserve(static_cast<size_t>(file.Size()));
    char chunk[65536];
    for (;;) {
        const ssize_t n = ::read(file.Descriptor(), chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because later calls may change errno.
            const int error = errno;
            bytes.clear();
            return {Error::ReadFailed, error};
        }
        if (n == 0) return {};
        // bytes.size() never exceeds maxBytes, so the subtraction can't wrap. With a limit of
        // 100000 and 65536 bytes read, a chunk of up to 34464 still fits.
        if (static_cast<uint64_t>(n) > maxBytes - bytes.size()) {  // grew while read
            bytes.clear();
            return {Error::TooLarge, 0};
        }
        bytes.append(chunk, static_cast<size_t>(n));
    }
}

}  // namespace file_read
