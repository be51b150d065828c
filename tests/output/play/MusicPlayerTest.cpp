#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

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

// A stand-in media player: a script that writes its arguments and its working folder to
// "args" in its own folder, then waits to be ended.
class MediaPlayerLaunchTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "vantoro-player-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
        player = folder + "player.sh";
        std::ofstream(player) << "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"[$a]\"; done; pwd; } > args.tmp\n"
                                 "mv args.tmp args\nexec sleep 30\n";
        ::chmod(player.c_str(), 0755);
    }
    void TearDown() override {
        EndMusicPlayer();
        std::filesystem::remove_all(folder);
    }
    std::string Recorded() {
        for (int i = 0; i < 5000 && !std::filesystem::exists(folder + "args"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        std::stringstream s;
        s << std::ifstream(folder + "args").rdbuf();
        return s.str();
    }
    std::string folder;
    std::string player;
};

TEST_F(MediaPlayerLaunchTest, TheMusicPathIsOneArgumentNeverAShellCommandLine) {
    const MediaPlayerChoice chosen = ChooseMediaPlayer(player, {});
    EXPECT_EQ(chosen.Program, player);
    EXPECT_EQ(chosen.Name, "player.sh");
    EXPECT_EQ(chosen.Folder, folder);
    const std::string music = "my song; touch " + folder + "pwned $(touch " + folder + "pwned2) 'q\"";
    MusicProcess = MediaPlayerLaunch(chosen, music);
    ASSERT_NE(MusicProcess, 0);
    std::string cwd = folder.substr(0, folder.size() - 1);
    EXPECT_EQ(Recorded(), "1\n[" + music + "]\n" + std::filesystem::canonical(cwd).string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(folder + "pwned"));
    EXPECT_FALSE(std::filesystem::exists(folder + "pwned2"));
    const ProcessHandle started = MusicProcess;
    EndMusicPlayer();
    EXPECT_FALSE(ProcessRunning(started));
}

TEST_F(MediaPlayerLaunchTest, NothingStartsWithoutAPlayerOrAMusicPath) {
    const MediaPlayerChoice registered{"/nowhere/wmplayer.exe", "wmplayer.exe", "/nowhere/"};
    // A configured path that names no file falls back to the registry's player.
    EXPECT_EQ(ChooseMediaPlayer(folder + "missing", registered).Name, "wmplayer.exe");
    EXPECT_EQ(ChooseMediaPlayer("", {}).Name, "");
    EXPECT_EQ(MediaPlayerLaunch(ChooseMediaPlayer(folder + "missing", {}), "song.mp3"), 0);
    EXPECT_EQ(MediaPlayerLaunch(ChooseMediaPlayer(player, {}), ""), 0);
    // A registered player that does not exist starts nothing either.
    EXPECT_EQ(MediaPlayerLaunch(registered, "song.mp3"), 0);
}

}  // namespace
}  // namespace vantoro
