#pragma once
// The serial download exchange with a controller: 8-byte commands, and replies judged by their
// first byte, which must repeat the code of the command just sent.
#include <array>
#include <cstdint>
#include <span>

namespace vantoro {

inline constexpr std::uint8_t kStartDownloadCode = 0xA0;
inline constexpr std::uint8_t kEraseCode = 0xA4;
inline constexpr std::size_t kDownloadCommandSize = 8;

// The command: the code, then seven zero bytes.
std::array<std::uint8_t, kDownloadCommandSize> DownloadCommand(std::uint8_t code);

enum class DownloadReply {
    None,   // nothing came
    Wrong,  // the first byte is not the command's code
    Right,
};

DownloadReply JudgeDownloadReply(std::span<const std::uint8_t> reply, std::uint8_t code);

}  // namespace vantoro
