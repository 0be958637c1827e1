// The platform layer's files on this system: file names with Czech letters reach the disk as
// themselves, a file is read whole or refused for the right reason, and what stands at a path
// decides whether it may be replaced. The replace itself is tested through the INI layer's Save
// (tests/netfile), and the stop requests in stop_test.cpp.
#include <filesystem>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/platform.h"
#include "tests/netfile/temporary_files.h"

namespace {

// A device in the file's place: readable for ever, never a file to replace.
#if defined(_WIN32)
const std::string Device = "NUL";
#else
const std::string Device = "/dev/null";
#endif

// A folder a user may well have, and a file in it; the names on disk are compared with paths the
// standard library makes from UTF-8 itself.
TEST(FileNames, CzechLettersReachTheDiskAsThemselves) {
  TemporaryDirectory directory;
  const std::string folder = directory.Path("sítě");
  const std::string file = directory.Path("sítě/učení.ini");
  ASSERT_TRUE(std::filesystem::create_directory(PathFromUtf8(folder)));
  ReplaceFile(file, "[S]\na=1\n");

  EXPECT_TRUE(std::filesystem::is_directory(PathFromUtf8(directory.Path("")) / std::filesystem::path(u8"sítě")));
  EXPECT_TRUE(std::filesystem::exists(PathFromUtf8(folder) / std::filesystem::path(u8"učení.ini")));
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"sítě"}));
  std::string content;
  EXPECT_EQ(ReadWholeFile(file, 100, content), FileRead::Read);
  EXPECT_EQ(content, "[S]\na=1\n");
  EXPECT_EQ(KindOfPath(file), PathKind::RegularFile);
  EXPECT_EQ(ReplaceProblem(file), "");
  EXPECT_EQ(ReadProblem(file), "");
  EXPECT_EQ(Utf8FromPath(PathFromUtf8(file)), file);
}

TEST(ReadWholeFile, ReadsAFileOrSaysWhyNot) {
  TemporaryDirectory directory;
  WriteFileText(directory.Path("ten.ini"), "0123456789");
  std::filesystem::create_directory(PathFromUtf8(directory.Path("folder")));
  struct Case {
    const char* name;
    std::string file;
    std::uint64_t maxSize;
    FileRead expected;
  };
  const Case cases[] = {
      {"a file of the largest size", directory.Path("ten.ini"), 10, FileRead::Read},
      {"a file larger than that", directory.Path("ten.ini"), 9, FileRead::TooLarge},
      {"no such file", directory.Path("none.ini"), 100, FileRead::Missing},
      {"no such folder on the way", directory.Path("none/net.ini"), 100, FileRead::Missing},
      {"a folder", directory.Path("folder"), 100, FileRead::Unreadable},
      {"a device", Device, 100, FileRead::Unreadable},
      {"a name holding a zero byte", directory.Path("ten.ini") + std::string(1, '\0'), 100, FileRead::Missing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content = "left over";
    EXPECT_EQ(ReadWholeFile(c.file, c.maxSize, content), c.expected);
    EXPECT_EQ(content, c.expected == FileRead::Read ? "0123456789" : "");
  }
}

// What stands at a path, and what the checks before a long run make of it.
TEST(Paths, WhatStandsThereDecidesWhetherItIsReadOrReplaced) {
  TemporaryDirectory directory;
  WriteFileText(directory.Path("net.ini"), "x");
  std::filesystem::create_directory(PathFromUtf8(directory.Path("folder")));
  EXPECT_EQ(KindOfPath(directory.Path("net.ini")), PathKind::RegularFile);
  EXPECT_EQ(KindOfPath(directory.Path("none.ini")), PathKind::Missing);
  EXPECT_EQ(KindOfPath(directory.Path("folder")), PathKind::Other);
  EXPECT_EQ(KindOfPath(Device), PathKind::Other);

  EXPECT_EQ(ReplaceProblem(directory.Path("net.ini")), "");
  EXPECT_EQ(ReplaceProblem(directory.Path("new.ini")), "");
  EXPECT_NE(ReplaceProblem(directory.Path("none/net.ini")), "");
  EXPECT_EQ(ReadProblem(directory.Path("net.ini")), "");
  EXPECT_NE(ReadProblem(directory.Path("none.ini")), "");
  EXPECT_EQ(ReadProblem(directory.Path("folder")), "not a regular file");
  EXPECT_EQ(ReadProblem(Device), "not a regular file");
  EXPECT_TRUE(MayCreateFilesIn(directory.Path("")));
  EXPECT_FALSE(MayCreateFilesIn(directory.Path("net.ini")));
  // The checks created and removed their temporary files.
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"folder", "net.ini"}));
}

// A bare file name is one in the working directory, replaced as any other.
TEST(ReplaceFile, ReplacesAFileNamedWithoutItsFolder) {
  TemporaryDirectory directory;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(PathFromUtf8(directory.Path("")));
  ReplaceFile("net.ini", "old");
  ReplaceFile("net.ini", "new");
  std::string content;
  const FileRead read = ReadWholeFile("net.ini", 100, content);
  std::filesystem::current_path(before);
  EXPECT_EQ(read, FileRead::Read);
  EXPECT_EQ(content, "new");
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"net.ini"}));
}

}  // namespace
