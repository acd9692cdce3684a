// The real tool as a process, for what only a process shows on Linux.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "base/exit_status.h"

namespace scenario {
namespace {

// The real tool, for what only a process shows: its standard output on a
// full disk, and input without end under a memory limit.
TEST(ScenarioToolProcessTest, OutputAndMemoryFailures) {
  const std::string tool = SCENARIO_TOOL_PATH;
  const std::string dump = tool + " dump --kind plan ";
  // AddressSanitizer reserves terabytes of address space up front: under
  // it no memory limit can be set, and the reads' own bound is shown alone.
  const std::string limit = SCENARIO_SANITIZED ? "" : "ulimit -v 500000; ";
  struct Case {
    std::string command;
    const char* err;
  } cases[] = {
      {tool + " --help 2>&1 >/dev/full",
       "Impossibile scrivere <stdout>: Spazio esaurito sul dispositivo (errore "
       "28)"},
      {tool + " --help --lang en 2>&1 >/dev/full",
       "cannot write <stdout>: No space left on device (errno 28)"},
      // A reader gone before the tool writes, where broken pipes are not
      // signals: told as a broken pipe.
      {"bash -c \"exec 3>&1; set -o pipefail; trap '' PIPE; { sleep 0.3; " +
           tool + " --help --lang en 2>&3; } | (exec <&-; sleep 1)\"",
       "cannot write <stdout>: Broken pipe (errno 32)"},
      {"(" + limit + dump + "/dev/zero) 2>&1 >/dev/null",
       "/dev/zero: non è un file (una pipe, un dispositivo o una cartella "
       "non si leggono)"},
      {"(" + limit + tool +
           " check /dev/zero /dev/zero --route-name R --train-number 1 "
           "--lang en) 2>&1 >/dev/null",
       "/dev/zero: not a file (a pipe, a device or a folder is not read)"},
  };
  for (const Case& c : cases) {
    const std::string& command = c.command;
    FILE* pipe = ::popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string err;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) err += buffer;
    const int status = ::pclose(pipe);
    EXPECT_EQ(WEXITSTATUS(status), kExitFailure) << c.command << "\n" << err;
    EXPECT_NE(err.find(c.err), std::string::npos) << c.command << "\n" << err;
  }
}

// A shell command's exit status and what it wrote to both streams.
struct Ran {
  int status = -1;
  std::string output;
};
Ran Shell(const std::string& command) {
  Ran ran;
  FILE* pipe = ::popen(("(" + command + ") 2>&1").c_str(), "r");
  if (pipe == nullptr) return ran;
  char buffer[4096];
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    ran.output.append(buffer, n);
  }
  const int status = ::pclose(pipe);
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

// A folder with a package of "P" train 1 and its texts, for the tool to
// work in; `$T` names the tool in the commands.
class ToolFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ =
        ::testing::TempDir() + "tool_folder." + std::to_string(::getpid());
    ASSERT_EQ(Run("rm -rf D && mkdir -p D && cd D && $T new P 1 --embedded && "
                  "$T compile P_linea.txt P_1-.txt -o pkg >/dev/null")
                  .status,
              0);
  }
  void TearDown() override { (void)Shell("rm -rf '" + folder_ + "'"); }

  // Runs `command` with D the test's folder, bounded in time: a tool that
  // waits for ever shows as status 124.
  Ran Run(std::string command) {
    for (size_t at; (at = command.find("$T")) != std::string::npos;) {
      command.replace(at, 2, std::string("timeout 10 ") + SCENARIO_TOOL_PATH);
    }
    for (size_t at; (at = command.find(" D")) != std::string::npos;) {
      command.replace(at + 1, 1, "'" + folder_ + "'");
    }
    return Shell(command);
  }
  std::string Bytes(const std::string& name) {
    return Run("cat D/" + name).output;
  }
  // Each command, run in D, refused with status 2 for "not a file".
  void ExpectNoFile(std::initializer_list<const char*> commands) {
    for (const char* command : commands) {
      const Ran ran = Run(std::string("cd D && ") + command + " --lang en");
      EXPECT_EQ(ran.status, kExitFailure) << command << "\n" << ran.output;
      EXPECT_NE(ran.output.find("not a file"), std::string::npos)
          << command << "\n"
          << ran.output;
    }
  }

  std::string folder_;
};

// A pipe or a device given as a text or a package file is refused at once,
// never waited on.
TEST_F(ToolFolderTest, WhatIsNoFileIsNotWaitedFor) {
  ASSERT_EQ(Run("cd D && mkfifo R_linea.txt R_1-.txt C.dat S.sim").status, 0);
  ExpectNoFile({"$T check R_linea.txt R_1-.txt",
                "$T compile R_linea.txt R_1-.txt", "$T dump C.dat",
                "$T decompile C.dat S.sim -o out",
                "$T plot R_linea.txt R_1-.txt -o p.svg",
                "$T report R_linea.txt R_1-.txt -o p.html"});
}

// Outputs are regular files or nothing: a pipe at any output's name, or a
// link to a device, is refused with status 2 and stays as it was; an
// OpenStreetMap file that is a pipe is refused, never waited on.
TEST_F(ToolFolderTest, NoOutputReplacesAPipeOrADevice) {
  ASSERT_EQ(Run("cd D && mkfifo f && ln -s /dev/null n && mkdir q && "
                "mkfifo q/P_1.dat && mkfifo m.osm.pbf m.osm m.osm.gz")
                .status,
            0);
  ExpectNoFile(
      {"$T plot P_linea.txt P_1-.txt -o f", "$T plot P_linea.txt P_1-.txt -o n",
       "$T report P_linea.txt P_1-.txt -o f",
       "$T run P_linea.txt P_1-.txt --write-times f",
       "$T run P_linea.txt P_1-.txt --write-times n",
       "$T compile P_linea.txt P_1-.txt -o q", "$T import-osm m.osm.pbf --list",
       "$T import-osm m.osm --list", "$T import-osm m.osm.gz --list"});
  EXPECT_EQ(Run("cd D && test -p f && test -L n && test -p q/P_1.dat && "
                "test ! -e q/P_1.sim && test -c /dev/null")
                .status,
            0);
}

// Names that would give two files one name are refused before anything is
// written; an output that is an input is refused and the input kept.
TEST_F(ToolFolderTest, NoFileTakesAnotherFilesName) {
  Ran ran =
      Run("cd D && $T compile P_linea.txt P_1-.txt --train-number linea "
          "-o x --lang en");
  EXPECT_EQ(ran.status, kExitFailure) << ran.output;
  EXPECT_NE(ran.output.find("P_linea.dat"), std::string::npos) << ran.output;
  EXPECT_NE(Run("ls D/x").status, 0);
  ASSERT_EQ(Run("cd D && cp P_1-.txt P_1_note.txt").status, 0);
  const std::string train = Bytes("P_1_note.txt");
  ran =
      Run("cd D && $T documents P_linea.txt P_1_note.txt --train-number 1 "
          "-o . --lang en");
  EXPECT_EQ(ran.status, kExitFailure) << ran.output;
  EXPECT_NE(ran.output.find("never writes over"), std::string::npos)
      << ran.output;
  EXPECT_EQ(Bytes("P_1_note.txt"), train);
  const std::string route = Bytes("P_linea.txt");
  const std::string cells = Bytes("pkg/P_1.dat");
  for (const char* command : {"$T plot P_linea.txt P_1-.txt -o ./P_linea.txt",
                              "$T report --from pkg -o pkg/../pkg/P_1.dat"}) {
    ran = Run(std::string("cd D && ") + command + " --lang en");
    EXPECT_EQ(ran.status, kExitFailure) << command << "\n" << ran.output;
    EXPECT_NE(ran.output.find("never writes over"), std::string::npos)
        << ran.output;
  }
  EXPECT_EQ(Bytes("P_linea.txt"), route);
  EXPECT_EQ(Bytes("pkg/P_1.dat"), cells);
}

// Without the plan, a plan file of another route does not stay beside the
// new package; the route's own plan does.
TEST_F(ToolFolderTest, NoPlanLeavesNoOtherRoutesPlan) {
  const std::string plan = Bytes("pkg/P_linea.dat");
  Ran ran = Run("cd D && $T compile P_linea.txt P_1-.txt --no-plan -o pkg");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Bytes("pkg/P_linea.dat"), plan);
  // Another route of the same name: a curve more.
  ASSERT_EQ(
      Run("cd D && sed -i 's/^\\[curve\\]\\r$/&\\ncurvad3, 1000, 200\\r/' "
          "P_linea.txt")
          .status,
      0);
  ran =
      Run("cd D && $T compile P_linea.txt P_1-.txt --no-plan -o pkg "
          "--format json");
  EXPECT_NE(ran.output.find("\"removed\": [\n    \"pkg/P_linea.dat\""),
            std::string::npos)
      << ran.output;
  EXPECT_NE(Run("ls D/pkg/P_linea.dat").status, 0);
}

// Texts written anew take no name that stands, a pipe's neither; of two
// runs at once, one writes and the other is refused.
TEST_F(ToolFolderTest, NewTextsReplaceNothing) {
  ASSERT_EQ(Run("cd D && mkdir f && mkfifo f/Q_linea.txt").status, 0);
  Ran ran = Run("cd D && $T new Q 1 -o f --lang en");
  EXPECT_EQ(ran.status, kExitFailure) << ran.output;
  EXPECT_NE(ran.output.find("exists already"), std::string::npos) << ran.output;
  EXPECT_EQ(Run("test -p D/f/Q_linea.txt && ! test -e D/f/Q_1-.txt").status, 0);
  ran =
      Run("cd D && for i in 1 2 3 4; do ($T decompile pkg -o twice "
          ">/dev/null 2>&1; echo $?) & done; wait");
  std::string statuses = ran.output;
  std::sort(statuses.begin(), statuses.end());
  EXPECT_EQ(statuses, "\n\n\n\n0222") << ran.output;
}

// Package files are known by their bytes, not by their names or their
// order: misnamed and shuffled, they decompile as the package does.
TEST_F(ToolFolderTest, DecompileKnowsFilesByTheirBytes) {
  ASSERT_EQ(Run("cd D && cp pkg/P_linea.dat a.sim && cp pkg/P_1.sim b.dat && "
                "cp pkg/P_1.dat c_linea.dat && $T decompile pkg -o whole")
                .status,
            0);
  const Ran ran = Run("cd D && $T decompile a.sim b.dat c_linea.dat -o parts");
  EXPECT_EQ(ran.status, 0) << ran.output;
  EXPECT_EQ(Run("cd D && cmp whole/P_linea.txt parts/P_linea.txt && "
                "cmp whole/P_1-.txt parts/P_1-.txt")
                .status,
            0);
}

}  // namespace
}  // namespace scenario
