#pragma once
// Characters of the program's 8-bit text lines: a byte of 0x80 or above begins a two-byte
// character (lead byte and trail byte), every other byte is a character by itself. A lead
// byte that ends the text is a character of one byte.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vantoro {

// The byte length (1 or 2) of the character that begins at `position` (< text.size()).
inline size_t CharacterLength(std::string_view text, size_t position) {
    return static_cast<unsigned char>(text[position]) >= 0x80 && position + 1 < text.size() ? 2 : 1;
}

// The code of one character (one or two bytes): the byte itself, lead x 256 + trail, and for a
// lone lead byte lead x 256 (its missing trail byte taken as 0). 0 for an empty text.
inline uint32_t CharacterCode(std::string_view character) {
    if (character.empty()) return 0;
    const auto lead = static_cast<unsigned char>(character[0]);
    if (lead < 0x80) return lead;
    const uint32_t trail = character.size() > 1 ? static_cast<unsigned char>(character[1]) : 0;
    return static_cast<uint32_t>(lead) << 8 | trail;
}

// Calls `visit(character, byteOffset)` for every character of the text, left to right.
template <typename Visit>
void ForEachCharacter(std::string_view text, Visit&& visit) {
    for (size_t position = 0; position < text.size();) {
        const size_t length = CharacterLength(text, position);
        visit(text.substr(position, length), position);
        position += length;
    }
}

}  // namespace vantoro
