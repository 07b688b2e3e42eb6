// Many short byte strings kept end to end in one block, each with a tag
// byte: what a preview holds for hours, a frame or a line of text, at about
// its own size plus 8 bytes. Appending is amortised constant time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace packed {

class PackedLines {
public:
    void Append(uint8_t tag, std::span<const uint8_t> bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        ends_.push_back(Entry{static_cast<uint64_t>(bytes_.size()), tag});
    }
    void Append(uint8_t tag, std::string_view text) {
        Append(tag, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
    }

    std::size_t size() const { return ends_.size(); }
    bool empty() const { return ends_.empty(); }
    uint8_t Tag(std::size_t i) const { return static_cast<uint8_t>(ends_[i].tag); }
    std::span<const uint8_t> Bytes(std::size_t i) const {
        const std::size_t begin = i == 0 ? 0 : static_cast<std::size_t>(ends_[i - 1].end);
        return std::span(bytes_.data() + begin, static_cast<std::size_t>(ends_[i].end) - begin);
    }
    std::string_view Text(std::size_t i) const {
        const auto b = Bytes(i);
        return {reinterpret_cast<const char*>(b.data()), b.size()};
    }

    // Empties the store and gives its memory back.
    void clear() {
        std::vector<uint8_t>().swap(bytes_);
        std::vector<Entry>().swap(ends_);
    }
    // A store of the first `n` entries.
    PackedLines Prefix(std::size_t n) const {
        PackedLines out;
        if (n == 0) return out;
        out.ends_.assign(ends_.begin(), ends_.begin() + static_cast<std::ptrdiff_t>(n));
        out.bytes_.assign(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(ends_[n - 1].end));
        return out;
    }

private:
    struct Entry {
        uint64_t end : 56;  // one past the entry's last byte
        uint64_t tag : 8;
    };
    static_assert(sizeof(Entry) == 8);
    std::vector<uint8_t> bytes_;
    std::vector<Entry> ends_;
};

}  // namespace packed
