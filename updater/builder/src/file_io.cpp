#include "builder/file_io.h"

#include "common/atomic_file.h"

#include <fstream>
#include <system_error>

namespace fenwoll {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& path, uint64_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    const uint64_t size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (static_cast<uint64_t>(in.gcount()) != size || in.get() != std::char_traits<char>::eof()) {
        return std::nullopt;  // the file changed while it was read
    }
    return bytes;
}

bool WriteFileAtomic(const std::filesystem::path& path, std::span<const uint8_t> bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return atomic_file::Write(path, text);
}

}  // namespace fenwoll
