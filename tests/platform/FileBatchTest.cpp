// Many files written as one batch: no target changes before the batch is committed, each is
// whole afterwards, and whatever is not committed leaves no trace.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileMask.h"
#include "TempFolder.h"

namespace vantoro {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Entries(const test::TempFolder& tmp) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(tmp.Path())) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

mode_t ModeOf(const std::string& path) {
    struct stat st{};
    return ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST(AtomicFileBatch, TargetsChangeOnlyAtCommitAndEachWhole) {
    test::TempFolder tmp;
    WriteFileAtomic(tmp / "a.ddr", "old a");
    ASSERT_EQ(::chmod((tmp / "a.ddr").c_str(), 0640), 0);
    AtomicFileBatch batch;
    batch.Add(tmp / "a.ddr", "new a");
    batch.Add(tmp / "b.ddr", std::string("new\0b", 5));
    EXPECT_EQ(batch.Pending(), 2u);
    // Nothing is replaced yet, and no listing shows the files in flight.
    EXPECT_EQ(ReadWholeFile(tmp / "a.ddr"), "old a");
    EXPECT_FALSE(fs::exists(tmp / "b.ddr"));
    EXPECT_EQ(ListFolderFiles(tmp.Path().string(), ""), (std::vector<std::string>{"a.ddr"}));

    std::vector<std::string> committed;
    batch.Commit([&](const std::string& path) { committed.push_back(fs::path(path).filename()); });
    EXPECT_EQ(committed, (std::vector<std::string>{"a.ddr", "b.ddr"}));
    EXPECT_EQ(ReadWholeFile(tmp / "a.ddr"), "new a");
    EXPECT_EQ(ReadWholeFile(tmp / "b.ddr"), std::string("new\0b", 5));
    EXPECT_EQ(ModeOf(tmp / "a.ddr"), 0640u);  // the replaced file's permissions
    EXPECT_EQ(Entries(tmp), (std::vector<std::string>{"a.ddr", "b.ddr"}));
    EXPECT_EQ(batch.Pending(), 0u);
}

TEST(AtomicFileBatch, WhatIsNotCommittedLeavesNoTrace) {
    test::TempFolder tmp;
    WriteFileAtomic(tmp / "a.ddr", "old a");
    {
        AtomicFileBatch dropped;
        dropped.Add(tmp / "a.ddr", "new a");
        dropped.Add(tmp / "b.ddr", "new b");
    }
    AtomicFileBatch discarded;
    discarded.Add(tmp / "c.ddr", "new c");
    discarded.Discard();
    discarded.Commit();  // nothing left to commit
    EXPECT_EQ(ReadWholeFile(tmp / "a.ddr"), "old a");
    EXPECT_EQ(Entries(tmp), (std::vector<std::string>{"a.ddr"}));
}

TEST(AtomicFileBatch, FailuresKeepWhatCameBeforeAndTouchNothingAfter) {
    test::TempFolder tmp;
    AtomicFileBatch batch;
    batch.Add(tmp / "1.ddr", "one");
    // A file that cannot be written fails at once; the batch keeps the files before it.
    EXPECT_THROW(batch.Add(tmp / "missing/x.ddr", "x"), FileWriteError);
    EXPECT_EQ(batch.Pending(), 1u);
    // A target that cannot be replaced (a folder) fails at its rename: the files before it are
    // in place, those after it are not written.
    fs::create_directory(tmp / "2.ddr");
    WriteFileAtomic(tmp / "3.ddr", "old three");
    batch.Add(tmp / "2.ddr", "two");
    batch.Add(tmp / "3.ddr", "three");
    std::vector<std::string> committed;
    EXPECT_THROW(batch.Commit([&](const std::string& path) { committed.push_back(fs::path(path).filename()); }),
                 FileWriteError);
    EXPECT_EQ(committed, (std::vector<std::string>{"1.ddr"}));
    EXPECT_EQ(ReadWholeFile(tmp / "1.ddr"), "one");
    EXPECT_TRUE(fs::is_directory(tmp / "2.ddr"));
    EXPECT_EQ(ReadWholeFile(tmp / "3.ddr"), "old three");
    EXPECT_EQ(Entries(tmp), (std::vector<std::string>{"1.ddr", "2.ddr", "3.ddr"}));
    EXPECT_EQ(batch.Pending(), 0u);
}

}  // namespace
}  // namespace vantoro
