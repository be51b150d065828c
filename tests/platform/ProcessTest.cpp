#include <gtest/gtest.h>

#include <fcntl.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <thread>
#include <unistd.h>

#include "TempFolder.h"
#include "platform/Process.h"

using namespace vantoro;
namespace fs = std::filesystem;

namespace {

std::string Link(pid_t pid, const std::string& what) {
    std::error_code ec;
    return fs::read_symlink("/proc/" + std::to_string(pid) + "/" + what, ec).string();
}

std::vector<std::string> CommandLine(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    std::vector<std::string> args;
    std::string arg;
    while (std::getline(in, arg, '\0')) args.push_back(arg);
    return args;
}

bool Exists(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

// Waits (boundedly) for a short-lived child to finish on its own.
bool WaitForEnd(ProcessHandle h) {
    for (int i = 0; i < 1000 && ProcessRunning(h); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return !ProcessRunning(h);
}

}  // namespace

TEST(Process, PlayerRunsInItsFolderWithOneArgumentAndNoOutput) {
    test::TempFolder tmp;
    // A descriptor of ours that a careless start would hand on to the player.
    const std::string probe = (tmp.Path() / "ours-only").string();
    std::ofstream(probe) << "x";
    const int ours = ::open(probe.c_str(), O_RDONLY);  // deliberately without O_CLOEXEC
    ASSERT_GE(ours, 0);
    const ProcessHandle h = StartProcess("/bin/sleep", {"30"}, tmp.Path().string());
    ::close(ours);
    ASSERT_NE(h, 0);
    const auto pid = static_cast<pid_t>(h);
    EXPECT_TRUE(ProcessRunning(h));
    // exec has happened once /proc shows the new program's command line.
    for (int i = 0; i < 500 && CommandLine(pid) != std::vector<std::string>{"sleep", "30"}; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(CommandLine(pid), (std::vector<std::string>{"sleep", "30"}));
    EXPECT_EQ(Link(pid, "cwd"), fs::canonical(tmp.Path()).string());
    for (const char* fd : {"fd/0", "fd/1", "fd/2"}) EXPECT_EQ(Link(pid, fd), "/dev/null") << fd;
    // Nothing of ours leaks into the player (what the player opens itself while it starts,
    // such as locale files, is its own business).
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd"))
        EXPECT_NE(Link(pid, "fd/" + entry.path().filename().string()), fs::canonical(probe).string());

    EXPECT_TRUE(TerminateProcess(h, -9));
    EXPECT_FALSE(Exists(pid)) << "killed and reaped, not left as a zombie";
    EXPECT_FALSE(ProcessRunning(h));
    EXPECT_FALSE(TerminateProcess(h, -9)) << "a second end does nothing";
}

TEST(Process, ArgumentIsPassedAsOneWordWithoutAShell) {
    test::TempFolder tmp;
    const std::string music = "my song; touch injected $(id).mp3";
    const ProcessHandle h = StartProcess("/usr/bin/touch", {music}, tmp.Path().string());
    ASSERT_NE(h, 0);
    ASSERT_TRUE(WaitForEnd(h));
    std::vector<std::string> made;
    for (const auto& e : fs::directory_iterator(tmp.Path())) made.push_back(e.path().filename().string());
    EXPECT_EQ(made, std::vector<std::string>{music});
    EXPECT_FALSE(TerminateProcess(h, -9)) << "ended on its own: nothing left to end";
}

TEST(Process, EndingWithoutARunningChildOfOursDoesNothing) {
    EXPECT_FALSE(TerminateProcess(0, -9));
    EXPECT_FALSE(TerminateProcess(-1, -9));
    // Our own process, our parent and init are no children started here.
    EXPECT_FALSE(TerminateProcess(static_cast<ProcessHandle>(::getpid()), -9));
    EXPECT_FALSE(TerminateProcess(static_cast<ProcessHandle>(::getppid()), -9));
    EXPECT_FALSE(TerminateProcess(1, -9));
    EXPECT_FALSE(ProcessRunning(0));
}

TEST(Process, UnusableProgramOrFolderStartsNothing) {
    test::TempFolder tmp;
    EXPECT_EQ(StartProcess(tmp / "no-player", {"x.mp3"}, tmp.Path().string()), 0);
    EXPECT_EQ(StartProcess("", {"x.mp3"}, ""), 0);
    EXPECT_EQ(StartProcess("/bin/sleep", {"30"}, tmp / "no-folder"), 0);
    std::ofstream(tmp / "not-executable") << "#!/bin/sh\n";
    EXPECT_EQ(StartProcess(tmp / "not-executable", {}, ""), 0);
}
