// How often writing numbered drawings waits for the disk: once for the whole batch, not once
// per drawing (a flush per file makes 10,000 drawings take many seconds). This test program
// counts the flush calls it makes by standing in for them and passing each on to the C library.
#include <gtest/gtest.h>

#include <atomic>
#include <dlfcn.h>
#include <filesystem>
#include <unistd.h>

#include "converters/Conversions.h"
#include "platform/FileIO.h"

namespace {

std::atomic<int> fileFlushes{0};       // fsync and fdatasync
std::atomic<int> fileSystemFlushes{0};  // syncfs and sync

template <typename F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {
int fsync(int fd) {
    ++fileFlushes;
    static const auto next = Next<int (*)(int)>("fsync");
    return next(fd);
}
int fdatasync(int fd) {
    ++fileFlushes;
    static const auto next = Next<int (*)(int)>("fdatasync");
    return next(fd);
}
int syncfs(int fd) noexcept {
    ++fileSystemFlushes;
    static const auto next = Next<int (*)(int)>("syncfs");
    return next(fd);
}
void sync() noexcept {
    ++fileSystemFlushes;
    static const auto next = Next<void (*)()>("sync");
    next();
}
}

namespace vantoro {
namespace {

namespace fs = std::filesystem;

TEST(WriteNumberedDrawings, FlushesOnceForTheWholeBatch) {
    std::string pattern = (fs::temp_directory_path() / "vantoro-flush-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    TFrameList frames(40);
    for (size_t k = 0; k < frames.size(); ++k) {
        TPointRecord p;
        p.X = static_cast<int32_t>(k);
        frames[k].push_back({p});
    }
    std::vector<std::string> written;
    fileFlushes = 0;
    fileSystemFlushes = 0;
    WriteNumberedDrawings(frames, folder, "f_Frames_", written);
    EXPECT_EQ(written.size(), frames.size());
    EXPECT_EQ(fileFlushes.load(), 0);
    EXPECT_EQ(fileSystemFlushes.load(), 1);

    // A single file still gets its own flush.
    fileFlushes = 0;
    fileSystemFlushes = 0;
    WriteFileAtomic(folder + "/one.ddr", "x");
    EXPECT_EQ(fileFlushes.load() + fileSystemFlushes.load(), 1);
    fs::remove_all(folder);
}

}  // namespace
}  // namespace vantoro
