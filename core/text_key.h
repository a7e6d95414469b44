#pragma once
#include <cstdint>
#include <cstring>
#include <string>

namespace Velto {

// A text told again by its length and up to four words read in place: the same answer as
// comparing the texts, without a library call or a read of the kept copy, for names compared
// often (the siblings' names a creation checks). Texts of up to 32 bytes are told by the key alone; a
// longer one is compared with the kept text once the key matches.
class CTextKey {
public:
    CTextKey() = default;
    explicit CTextKey(const std::string& text) { Keep(text); }

    void Keep(const std::string& text) {
        size_ = text.size();
        Read(text, words_);
    }

    // `kept` is the text the key was made from, read only past 32 bytes.
    bool Matches(const std::string& text, const std::string& kept) const {
        if (text.size() != size_)
            return false;
        std::uint64_t words[4];
        Read(text, words);
        if (((words[0] ^ words_[0]) | (words[1] ^ words_[1]) | (words[2] ^ words_[2]) | (words[3] ^ words_[3])) != 0)
            return false;
        return size_ <= 32 || std::memcmp(text.data(), kept.data(), size_) == 0;
    }

private:
    // Windows that cover a text of up to 32 bytes: eight bytes at 0, 8, size - 16 and size - 8
    // from 16 bytes on, eight from each end from 8, four from each end from 4, and the first,
    // middle and last bytes below that.
    static void Read(const std::string& text, std::uint64_t (&words)[4]) {
        const char* data = text.data();
        const std::size_t size = text.size();
        words[0] = words[1] = words[2] = words[3] = 0;
        if (size >= 16) {
            std::memcpy(&words[0], data, 8);
            std::memcpy(&words[1], data + 8, 8);
            std::memcpy(&words[2], data + size - 16, 8);
            std::memcpy(&words[3], data + size - 8, 8);
        } else if (size >= 8) {
            std::memcpy(&words[0], data, 8);
            std::memcpy(&words[1], data + size - 8, 8);
        } else if (size >= 4) {
            std::uint32_t first, last;
            std::memcpy(&first, data, 4);
            std::memcpy(&last, data + size - 4, 4);
            words[0] = first;
            words[1] = last;
        } else if (size > 0) {
            words[0] = static_cast<unsigned char>(data[0]) |
                       (std::uint64_t{static_cast<unsigned char>(data[size / 2])} << 8) |
                       (std::uint64_t{static_cast<unsigned char>(data[size - 1])} << 16);
        }
    }

    std::size_t size_ = 0;
    std::uint64_t words_[4] = {};
};

} // namespace Velto
