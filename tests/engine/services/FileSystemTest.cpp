#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/services/FileSystem.h"

using namespace Engine;

namespace {

Bytes B(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// The same contract on both file systems; `root` is where each test may write.
struct FsCase {
    const char* name;
    std::unique_ptr<IFileSystem> (*make)();
};

class FileSystemContract : public testing::TestWithParam<FsCase> {
protected:
    void SetUp() override {
        fs = GetParam().make();
        if (dynamic_cast<DiskFileSystem*>(fs.get())) {
            root = (std::filesystem::temp_directory_path() /
                    ("spellrail-fs-" + std::to_string(::getpid()) + "-" +
                     testing::UnitTest::GetInstance()->current_test_info()->name()))
                       .string();
            std::filesystem::remove_all(root);
            std::filesystem::create_directories(root);
        } else {
            root = "mem";
            fs->CreateDirectories(root);
        }
    }
    void TearDown() override {
        if (dynamic_cast<DiskFileSystem*>(fs.get())) std::filesystem::remove_all(root);
    }
    std::string P(const std::string& rel) const { return root + "/" + rel; }

    std::unique_ptr<IFileSystem> fs;
    std::string root;
};

TEST_P(FileSystemContract, WriteReadExistsRemove) {
    EXPECT_FALSE(fs->Exists(P("a.bin")));
    fs->WriteAll(P("a.bin"), B("hello"));
    EXPECT_TRUE(fs->Exists(P("a.bin")));
    EXPECT_EQ(fs->ReadAll(P("a.bin")), B("hello"));
    fs->WriteAll(P("a.bin"), B("hi"));  // truncates
    EXPECT_EQ(fs->ReadAll(P("a.bin")), B("hi"));
    fs->WriteAll(P("empty"), {});
    EXPECT_TRUE(fs->ReadAll(P("empty")).empty());
    EXPECT_TRUE(fs->Remove(P("a.bin")));
    EXPECT_FALSE(fs->Remove(P("a.bin")));
    EXPECT_THROW(fs->ReadAll(P("a.bin")), FileError);
}

TEST_P(FileSystemContract, DirectoriesMustExistBeforeFilesGoIn) {
    EXPECT_THROW(fs->WriteAll(P("Data/PlayerData.dat"), B("x")), FileError);
    fs->CreateDirectories(P("Data/deep/er"));
    fs->CreateDirectories(P("Data"));  // already there
    EXPECT_TRUE(fs->Exists(P("Data/deep")));
    fs->WriteAll(P("Data/PlayerData.dat"), B("x"));
    EXPECT_THROW(fs->ReadAll(P("Data")), FileError);
    EXPECT_THROW(fs->Remove(P("Data")), FileError);  // not empty
    EXPECT_THROW(fs->CreateDirectories(P("Data/PlayerData.dat")), FileError);
}

TEST_P(FileSystemContract, RenameReplacesTheTarget) {
    fs->WriteAll(P("new"), B("new"));
    fs->WriteAll(P("old"), B("old"));
    fs->Rename(P("new"), P("old"));
    EXPECT_FALSE(fs->Exists(P("new")));
    EXPECT_EQ(fs->ReadAll(P("old")), B("new"));
    EXPECT_THROW(fs->Rename(P("missing"), P("old")), FileError);
}

TEST_P(FileSystemContract, ReplaceAllSwapsContentAndLeavesNoTemporary) {
    fs->ReplaceAll(P("save"), B("first"));
    EXPECT_EQ(fs->ReadAll(P("save")), B("first"));
    fs->ReplaceAll(P("save"), B("second, longer"));
    EXPECT_EQ(fs->ReadAll(P("save")), B("second, longer"));
    EXPECT_FALSE(fs->Exists(IFileSystem::TempPathFor(P("save"))));
    EXPECT_THROW(fs->ReplaceAll(P("nodir/save"), B("x")), FileError);
    EXPECT_FALSE(fs->Exists(IFileSystem::TempPathFor(P("nodir/save"))));
}

// The temporary file cannot be made (its name is taken by a directory): the old file stays.
TEST_P(FileSystemContract, ReplaceAllThatCannotStageKeepsTheOldFile) {
    fs->WriteAll(P("save"), B("old"));
    fs->CreateDirectories(IFileSystem::TempPathFor(P("save")));
    EXPECT_THROW(fs->ReplaceAll(P("save"), B("new")), FileError);
    EXPECT_EQ(fs->ReadAll(P("save")), B("old"));
}

// The rename fails (the target is a directory): the staged temporary file is removed again.
TEST_P(FileSystemContract, ReplaceAllThatCannotRenameRemovesItsTemporary) {
    fs->CreateDirectories(P("save/inside"));
    EXPECT_THROW(fs->ReplaceAll(P("save"), B("new")), FileError);
    EXPECT_FALSE(fs->Exists(IFileSystem::TempPathFor(P("save"))));
    EXPECT_TRUE(fs->Exists(P("save/inside")));
}

INSTANTIATE_TEST_SUITE_P(
    Both, FileSystemContract,
    testing::Values(FsCase{"Disk", [] { return std::unique_ptr<IFileSystem>(new DiskFileSystem); }},
                    FsCase{"Memory", [] { return std::unique_ptr<IFileSystem>(new MemoryFileSystem); }}),
    [](const testing::TestParamInfo<FsCase>& info) { return std::string(info.param.name); });

// ---- failure injection ---------------------------------------------------------------------

// Steps one ReplaceAll of `data` takes on a fresh copy of the fixture.
int StepsOfReplace(bool withOldFile, const Bytes& data) {
    MemoryFileSystem fs;
    fs.CreateDirectories("Data");
    if (withOldFile) fs.ReplaceAll("Data/save", B("old"));
    int before = fs.StepCount();
    fs.ReplaceAll("Data/save", data);
    return fs.StepCount() - before;
}

TEST(MemoryFileSystem, ReplaceAllLeavesOldOrNewWhateverStepFails) {
    const Bytes next = B("new complete content");
    for (bool withOld : {true, false}) {
        const int steps = StepsOfReplace(withOld, next);
        ASSERT_GE(steps, 4);  // create, write, flush, rename
        for (auto kind : {MemoryFileSystem::FailureKind::Error, MemoryFileSystem::FailureKind::Crash}) {
            for (int k = 1; k <= steps; ++k) {
                SCOPED_TRACE(testing::Message() << "old file " << withOld << ", step " << k << ", crash "
                                                << (kind == MemoryFileSystem::FailureKind::Crash));
                MemoryFileSystem fs;
                fs.CreateDirectories("Data");
                if (withOld) fs.ReplaceAll("Data/save", B("old"));  // flushed, as a real old save is
                fs.FailAtStep(k, kind);
                EXPECT_THROW(fs.ReplaceAll("Data/save", next), FileError);
                fs.Recover();
                // Every step fails before the rename lands, so the old state is what remains.
                if (withOld) {
                    EXPECT_EQ(fs.ReadAll("Data/save"), B("old"));
                } else {
                    EXPECT_FALSE(fs.Exists("Data/save"));
                }
                if (kind == MemoryFileSystem::FailureKind::Error) {
                    EXPECT_FALSE(fs.Exists("Data/save.tmp"));
                }
                // A later replace still works, stale temporary file or not.
                fs.ReplaceAll("Data/save", next);
                EXPECT_EQ(fs.ReadAll("Data/save"), next);
                EXPECT_EQ(fs.Files(), std::vector<std::string>{"Data/save"});
            }
        }
    }
}

// A power cut right after the replace keeps the new file: its data was flushed before the rename.
TEST(MemoryFileSystem, ReplacedFileSurvivesALaterCrash) {
    MemoryFileSystem fs;
    fs.CreateDirectories("Data");
    fs.ReplaceAll("Data/save", B("new"));
    fs.FailAtStep(1, MemoryFileSystem::FailureKind::Crash);
    EXPECT_THROW(fs.WriteAll("Data/other", B("zzz")), FileError);
    EXPECT_THROW(fs.WriteAll("Data/more", B("zzz")), FileError);  // the device stays gone
    fs.Recover();
    EXPECT_EQ(fs.ReadAll("Data/save"), B("new"));
    EXPECT_FALSE(fs.Exists("Data/more"));
}

// The plain write is not safe, which is why the save uses ReplaceAll: the model shows the loss.
TEST(MemoryFileSystem, PlainWriteCanLoseTheOldContent) {
    MemoryFileSystem fs;
    fs.WriteAll("save", B("old content"));
    fs.FailAtStep(2);  // the write after the truncation
    EXPECT_THROW(fs.WriteAll("save", B("new content!")), FileError);
    EXPECT_EQ(fs.ReadAll("save"), B("new co"));

    fs.WriteAll("save", B("unflushed"));
    fs.FailAtStep(1, MemoryFileSystem::FailureKind::Crash);
    EXPECT_THROW(fs.CreateDirectories("elsewhere"), FileError);
    fs.Recover();
    EXPECT_TRUE(fs.ReadAll("save").empty());
}

TEST(FileSystemService, InstalledFileSystemIsCurrentUntilRemoved) {
    MemoryFileSystem mem;
    FileSystem::Install(&mem);
    FileSystem::Current().WriteAll("x", B("1"));
    EXPECT_TRUE(mem.Exists("x"));
    FileSystem::Install(nullptr);
    EXPECT_NE(dynamic_cast<DiskFileSystem*>(&FileSystem::Current()), nullptr);
}

}  // namespace
