#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

/// Bytes from hexadecimal digits, two a byte.
inline std::string FromHex(const std::string& digits) {
    std::string bytes;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16)));
    return bytes;
}

inline std::string ToHex(const std::string& bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : bytes) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

/// Words, least significant first, from hexadecimal text written most significant digit first (8 digits a
/// word).
inline std::vector<uint32_t> Words(const std::string& digits) {
    std::vector<uint32_t> words;
    for (size_t end = digits.size(); end >= 8; end -= 8)
        words.push_back(static_cast<uint32_t>(std::stoul(digits.substr(end - 8, 8), nullptr, 16)));
    return words;
}

} // namespace testsupport
