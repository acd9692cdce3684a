#include "base/file_system.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "base/disk_operations.h"
#include "base/platform.h"
#include "base/temporary_folder_for_test.h"

namespace scenario {
namespace {

namespace fs = std::filesystem;

class DiskFileSystemTest : public ::testing::Test {
 protected:
  std::string Path(const std::string& name) { return folder_ / name; }
  // Names in the folder, to show that nothing temporary is left behind.
  std::vector<std::string> Listing() {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TemporaryFolder folder_{"disk_file_system_test"};
  DiskFileSystem disk_;
};

TEST_F(DiskFileSystemTest, ReplaceReadRemove) {
  const std::string path = Path("a.dat");
  EXPECT_FALSE(disk_.Exists(path));
  ASSERT_TRUE(disk_.Replace(path, std::string(1000, 'x')).ok());
  ASSERT_TRUE(disk_.Replace(path, std::string("a\0b", 3)).ok());
  std::string contents;
  ASSERT_TRUE(disk_.Read(path, &contents).ok());
  EXPECT_EQ(contents, std::string("a\0b", 3));
  EXPECT_EQ(Listing(), std::vector<std::string>{"a.dat"});
  ASSERT_TRUE(disk_.Remove(path).ok());
  EXPECT_FALSE(disk_.Exists(path));
}

TEST_F(DiskFileSystemTest, AFolderIsNoFile) {
  fs::create_directory(Path("d"));
  EXPECT_FALSE(disk_.Exists(Path("d")));
  Status status = disk_.Replace(Path("d"), "x");
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(status.path(), Path("d"));
  EXPECT_EQ(Listing(), std::vector<std::string>{"d"});
}

TEST_F(DiskFileSystemTest, FailuresNameTheFileAndTheirCause) {
  Status status = disk_.Replace(Path("missing/a.txt"), "x");
  EXPECT_EQ(status.kind(), Status::Kind::kFile);
  EXPECT_EQ(status.number(), ENOENT);
  EXPECT_EQ(status.path(), Path("missing/a.txt"));
  EXPECT_EQ(status.operation(), Status::Operation::kWrite);
  EXPECT_EQ(disk_.Remove(Path("none")).operation(), Status::Operation::kDelete);
  std::string contents;
  EXPECT_EQ(disk_.Read(Path("none"), &contents).operation(),
            Status::Operation::kRead);
}

TEST_F(DiskFileSystemTest, ReadingIsBounded) {
  std::string contents;
  // A device, a pipe, a folder: none is a file, and none is waited for.
  Status status =
      disk_.Read(kWindowsFileNames ? "NUL" : "/dev/zero", &contents);
  EXPECT_EQ(status.kind(), Status::Kind::kNotAFile);
  EXPECT_TRUE(contents.empty());
  EXPECT_EQ(disk_.Read(folder_.path().string(), &contents).kind(),
            kWindowsFileNames ? Status::Kind::kFile : Status::Kind::kNotAFile);
  ASSERT_TRUE(disk_.Replace(Path("big"), std::string(100, 'x')).ok());
  EXPECT_EQ(disk_.Read(Path("big"), &contents, 99).number(), EFBIG);
  EXPECT_TRUE(disk_.Read(Path("big"), &contents, 100).ok());
}

// A file written in pieces out of order, each at its place, reads back
// whole and at any place; a device is read as it comes, within the limit.
TEST_F(DiskFileSystemTest, PiecesGoToTheirPlacesAndReadBackAtAny) {
  const std::string path = Path("plan.dat");
  ASSERT_TRUE(disk_
                  .ReplaceAll({{path,
                                {},
                                [](const PlacedSink& sink) {
                                  sink(6, "world");
                                  sink(0, "hello ");
                                }}})
                  .ok());
  std::unique_ptr<RandomAccessFile> file;
  ASSERT_TRUE(disk_.Open(path, &file).ok());
  EXPECT_EQ(file->size(), 11u);
  char bytes[8];
  size_t got = 0;
  ASSERT_TRUE(file->ReadAt(6, bytes, sizeof bytes, &got).ok());
  EXPECT_EQ(std::string(bytes, got), "world");
  ASSERT_TRUE(file->ReadAt(11, bytes, sizeof bytes, &got).ok());
  EXPECT_EQ(got, 0u);
  EXPECT_EQ(disk_.Open(path, &file, 10).number(), EFBIG);
  EXPECT_EQ(Listing(), std::vector<std::string>{"plan.dat"});
}

TEST_F(DiskFileSystemTest, SeveralFilesAreReplacedAsOne) {
  ASSERT_TRUE(disk_.Replace(Path("a"), "old a").ok());
  fs::create_directory(Path("b"));  // in the way of the second file
  const std::string new_a = "new a", new_b = "new b";
  Status status = disk_.ReplaceAll({{Path("a"), new_a}, {Path("b"), new_b}});
  EXPECT_EQ(status.path(), Path("b"));
  std::string a;
  ASSERT_TRUE(disk_.Read(Path("a"), &a).ok());
  EXPECT_EQ(a, "old a");
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b"}));
}

// A long name leaves no room for a suffix: temporary names do not depend
// on the target's.
TEST_F(DiskFileSystemTest, TheLongestNameCanBeReplaced) {
  const std::string longest(255, 'n');
  EXPECT_TRUE(disk_.Replace(Path(longest), "x").ok());
  EXPECT_EQ(Listing(), std::vector<std::string>{longest});
}

// Temporary names of runs that ended are cleared, whatever process has
// their number now; a running one's is left to it.
TEST_F(DiskFileSystemTest, LockingTheFolderRemovesWhatAKilledRunLeft) {
  const std::string me = std::to_string(::getpid());
  const std::string start = std::to_string(disk::ProcessStart(::getpid()));
  // A process that cannot be (past Linux's largest number, and odd, which
  // Windows never gives); this test's own number from another start; this
  // test's own run; a name of the user's that only looks like one.
  const std::string gone = ".scenario-4194305-7-0badf00d-0.tmp";
  const std::string reused = ".scenario-" + me + "-1-0badf00d-0.tmp";
  const std::string live = ".scenario-" + me + "-" + start + "-0badf00d-9.tmp";
  const std::string users = ".scenario-notes.tmp";
  for (const std::string& name : {gone, reused, live, users}) {
    std::ofstream(Path(name)) << "half";
  }
  std::unique_ptr<FolderLock> lock;
  ASSERT_TRUE(disk_.LockFolder(folder_.path().string(), &lock).ok());
  lock.reset();  // and the lock leaves nothing either
  EXPECT_EQ(Listing(), (std::vector<std::string>{live, users}));
}

// Outputs are regular files or nothing: a device or a pipe at a target's
// name is refused before anything is written, and stays.
TEST_F(DiskFileSystemTest, NoDeviceOrPipeIsReplaced) {
  if (kWindowsFileNames) {
    EXPECT_EQ(disk_.Replace("NUL", "x").kind(), Status::Kind::kNotAFile);
    return;
  }
  ASSERT_EQ(std::system(("mkfifo '" + Path("pipe") + "'").c_str()), 0);
  fs::create_symlink("/dev/null", Path("null"));
  for (const char* name : {"pipe", "null"}) {
    Status status = disk_.ReplaceAll({{Path("a"), "a"}, {Path(name), "x"}});
    EXPECT_EQ(status.kind(), Status::Kind::kNotAFile) << name;
    EXPECT_EQ(status.path(), Path(name));
  }
  EXPECT_EQ(disk_.Replace("/dev/null", "x").kind(), Status::Kind::kNotAFile);
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  EXPECT_TRUE(fs::is_fifo(Path("pipe")));
  EXPECT_EQ(Listing(), (std::vector<std::string>{"null", "pipe"}));
}

// What stands where a file goes leaves every old file as it was: a folder
// anywhere, and on Windows also a file marked read-only.
TEST_F(DiskFileSystemTest, WhatStandsInTheWayKeepsTheOldFiles) {
  ASSERT_TRUE(disk_.Replace(Path("a"), "old a").ok());
  ASSERT_TRUE(disk_.Replace(Path("b"), "old b").ok());
  fs::permissions(Path("b"), fs::perms::owner_read);
  Status status =
      disk_.ReplaceAll({{Path("a"), "new a"}, {Path("b"), "new b"}});
  fs::permissions(Path("b"), fs::perms::owner_all);
  std::string a, b;
  ASSERT_TRUE(disk_.Read(Path("a"), &a).ok());
  ASSERT_TRUE(disk_.Read(Path("b"), &b).ok());
  if (kWindowsFileNames) {
    EXPECT_EQ(status.number(), EACCES);
    EXPECT_EQ(status.path(), Path("b"));
    EXPECT_EQ(a + b, "old aold b");
  } else {
    // Replacing is the folder's business, not the file's.
    EXPECT_TRUE(status.ok());
    EXPECT_EQ(a + b, "new anew b");
  }
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a", "b"}));
}

// A package as a test leaves it: every file's contents by name, hidden
// names apart (a test's own process cannot end to have them cleared).
std::map<std::string, std::string> Package(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".scenario-") && !name.ends_with(".journal")) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[name] = std::string(std::istreambuf_iterator<char>(in), {});
  }
  return files;
}

class ReplacementTest : public DiskFileSystemTest {
 protected:
  void SetUp() override {
    for (const auto& [name, contents] : kOld) {
      ASSERT_TRUE(disk_.Replace(Path(name), contents).ok());
    }
  }
  void TearDown() override { SetReplacementStepForTest({}); }

  // A new bank and cells, new notes, and the plan removed: every kind of
  // change at once.
  Status ReplaceWithNew() {
    return disk_.ReplaceAll(
        {{Path("r.sim"), "new sim"},
         {Path("r.dat"), "new dat"},
         {Path("r_note.txt"), "new notes"},
         {.path = Path("r_linea.dat"), .change = FileChange::kRemove}});
  }

  const std::map<std::string, std::string> kOld = {
      {"r_linea.dat", "old plan"}, {"r.sim", "old sim"}, {"r.dat", "old dat"}};
  const std::map<std::string, std::string> kNew = {
      {"r.sim", "new sim"}, {"r.dat", "new dat"}, {"r_note.txt", "new notes"}};
};

// Stopped before any step, between any two, or after the last, the folder
// holds the old package or, once the next run has locked it, the new one
// whole; never a part of each.
TEST_F(ReplacementTest, AKilledRunLeavesTheOldPackageOrTheNew) {
  for (int killed_at = 0;; ++killed_at) {
    SetUp();
    SetReplacementStepForTest(
        [&](int step) { return step == killed_at ? kKilledHere : 0; });
    const bool finished = ReplaceWithNew().ok();
    SetReplacementStepForTest({});
    std::unique_ptr<FolderLock> lock;
    ASSERT_TRUE(disk_.LockFolder(folder_.path().string(), &lock).ok());
    lock.reset();
    EXPECT_EQ(Package(folder_.path()), finished ? kNew : kOld)
        << "killed at step " << killed_at;
    if (finished) break;
    ASSERT_LT(killed_at, 20);
    for (const auto& [name, contents] : kNew) fs::remove(Path(name));
  }
}

// A journal is undone only where its files are still as it wrote them:
// a text its author edited after the kill, and a file of the user's that a
// journal names, stay.
TEST_F(ReplacementTest, TheUndoingTouchesOnlyWhatTheRunWrote) {
  // Two new texts, the run killed between their renames: the first stands.
  SetReplacementStepForTest(
      [](int step) { return step == 2 ? kKilledHere : 0; });
  ASSERT_FALSE(disk_
                   .ReplaceAll({{.path = Path("t_linea.txt"),
                                 .contents = "new route",
                                 .change = FileChange::kCreate},
                                {.path = Path("t_1-.txt"),
                                 .contents = "new train",
                                 .change = FileChange::kCreate}})
                   .ok());
  SetReplacementStepForTest({});
  ASSERT_TRUE(fs::exists(Path("t_linea.txt")));
  std::ofstream(Path("t_linea.txt"), std::ios::app) << " and the author's";
  // A journal as another run would have left it, naming a file of the
  // user's as new where none stood.
  std::ofstream(Path(".scenario-4194305-7-0badf00d-0.journal"),
                std::ios::binary)
      << "scenario journal 2\n005:r.sim0:0:1;2;3;4;1;2;3;4;\n";
  std::unique_ptr<FolderLock> lock;
  ASSERT_TRUE(disk_.LockFolder(folder_.path().string(), &lock).ok());
  lock.reset();
  std::map<std::string, std::string> expected = kOld;
  expected["t_linea.txt"] = "new route and the author's";
  EXPECT_EQ(Package(folder_.path()), expected);
}

// A step the system refuses, wherever it comes, leaves the old package and
// nothing of the program's own.
TEST_F(ReplacementTest, ARefusedStepLeavesTheOldPackage) {
  for (int refused_at = 0;; ++refused_at) {
    SetReplacementStepForTest(
        [&](int step) { return step == refused_at ? EPERM : 0; });
    const Status status = ReplaceWithNew();
    SetReplacementStepForTest({});
    if (status.ok()) break;
    EXPECT_EQ(status.number(), EPERM);
    EXPECT_EQ(Package(folder_.path()), kOld) << "refused at " << refused_at;
    EXPECT_EQ(Listing().size(), kOld.size()) << "refused at " << refused_at;
    ASSERT_LT(refused_at, 20);
  }
}

// The real thing: a cells file its owner made immutable refuses to be
// replaced after the bank already was.
TEST_F(ReplacementTest, AnImmutableFileKeepsTheWholeOldPackage) {
  const std::string cells = Path("r.dat");
  if (kWindowsFileNames ||
      std::system(("chattr +i '" + cells + "' 2>/dev/null").c_str()) != 0) {
    GTEST_SKIP() << "no immutable files here";
  }
  const Status status = ReplaceWithNew();
  EXPECT_EQ(std::system(("chattr -i '" + cells + "'").c_str()), 0);
  EXPECT_EQ(status.number(), EPERM);
  EXPECT_EQ(status.path(), cells);
  EXPECT_EQ(Package(folder_.path()), kOld);
  EXPECT_EQ(Listing().size(), kOld.size());
}

// A new text takes no name that stands, even one that appears after the
// check, and never a pipe's or a folder's.
TEST_F(DiskFileSystemTest, ANewFileReplacesNothing) {
  const std::string text = Path("a_linea.txt");
  SetReplacementStepForTest([&](int) {
    std::ofstream(text) << "the author's";
    return 0;
  });
  Status status = disk_.ReplaceAll(
      {{.path = text, .contents = "new", .change = FileChange::kCreate}});
  SetReplacementStepForTest({});
  EXPECT_EQ(status.number(), EEXIST);
  std::string kept;
  ASSERT_TRUE(disk_.Read(text, &kept).ok());
  EXPECT_EQ(kept, "the author's");
  fs::create_directory(Path("d"));
  status = disk_.ReplaceAll(
      {{.path = Path("n"), .contents = "n", .change = FileChange::kCreate},
       {.path = Path("d"), .contents = "d", .change = FileChange::kCreate}});
  EXPECT_FALSE(status.ok());
  EXPECT_EQ(Listing(), (std::vector<std::string>{"a_linea.txt", "d"}));
}

TEST_F(DiskFileSystemTest, OneFileByAnyOfItsNames) {
  ASSERT_TRUE(disk_.Replace(Path("a"), "x").ok());
  ASSERT_TRUE(disk_.Replace(Path("b"), "x").ok());
  const std::string dotted =
      (folder_.path() / "." / "a").string();  // spelt otherwise
  EXPECT_TRUE(disk_.SameFile(Path("a"), dotted));
  EXPECT_FALSE(disk_.SameFile(Path("a"), Path("b")));
  EXPECT_FALSE(disk_.SameFile(Path("a"), Path("none")));
}

}  // namespace
}  // namespace scenario
