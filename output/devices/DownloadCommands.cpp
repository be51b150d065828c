/*
 * Builds command blocks that carry their code in the first byte, and judges replies by that byte
 * alone.
 */
#include "output/devices/DownloadCommands.h"

namespace vantoro {

std::array<std::uint8_t, kDownloadCommandSize> DownloadCommand(std::uint8_t code) {
    // The empty braces zero the bytes after the code.
    std::array<std::uint8_t, kDownloadCommandSize> command{};
    command[0] = code;
    return command;
}

DownloadReply JudgeDownloadReply(std::span<const std::uint8_t> reply, std::uint8_t code) {
    if (reply.empty()) return DownloadReply::None;
    return reply[0] == code ? DownloadReply::Right : DownloadReply::Wrong;
}

}  // namespace vantoro
