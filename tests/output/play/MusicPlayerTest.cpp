#include <gtest/gtest.h>

#include "output/play/MusicPlayer.h"
#include "platform/Process.h"

namespace vantoro {
namespace {

TEST(MusicPlayerTest, EndMusicPlayerEndsTheRunningPlayerAndForgetsIt) {
    const ProcessHandle player = StartProcess("/bin/sleep", {"30"}, "/");
    ASSERT_NE(player, 0);
    MusicProcess = player;
    ASSERT_TRUE(ProcessRunning(player));

    EndMusicPlayer();
    EXPECT_EQ(MusicProcess, 0);
    EXPECT_FALSE(ProcessRunning(player));

    // Ending again, with none running or with the handle of the ended one, does nothing.
    EndMusicPlayer();
    EXPECT_EQ(MusicProcess, 0);
    MusicProcess = player;
    EndMusicPlayer();
    EXPECT_EQ(MusicProcess, 0);
}

}  // namespace
}  // namespace vantoro
