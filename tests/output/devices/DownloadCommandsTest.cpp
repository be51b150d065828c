/*
 * Checks that a download command is its code followed by seven zero bytes, and that a reply is
 * judged by comparing its first byte with the code sent.
 */
#include <gtest/gtest.h>

#include <vector>

#include "output/devices/DownloadCommands.h"

using namespace vantoro;

TEST(DownloadCommands, CommandsAndReplies) {
    EXPECT_EQ(DownloadCommand(kStartDownloadCode), (std::array<std::uint8_t, 8>{0xA0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(DownloadCommand(kEraseCode), (std::array<std::uint8_t, 8>{0xA4, 0, 0, 0, 0, 0, 0, 0}));
    struct Case {
        std::vector<std::uint8_t> reply;
        std::uint8_t code;
        DownloadReply verdict;
    };
    // An empty reply gets its own verdict, None, so silence can be told from a wrong answer.
    const Case cases[] = {
        {{}, 0xA0, DownloadReply::None},
        {{0xA0}, 0xA0, DownloadReply::Right},
        {{0xA0, 0x55, 0x13}, 0xA0, DownloadReply::Right},  // judged by its first byte alone
        {{0xA4}, 0xA0, DownloadReply::Wrong},
        {{0x00, 0xA4}, 0xA4, DownloadReply::Wrong},
    };
    for (const Case& c : cases) EXPECT_EQ(JudgeDownloadReply(c.reply, c.code), c.verdict);
}
