// IniFile: reading, writing keys in place, keeping unwritten text, and saving by an atomic replace.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>

#if !defined(_WIN32)
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "netfile/netfile.h"
#include "netfile/replace_file.h"
#include "tests/netfile/temporary_files.h"

namespace {

TEST(IniFile, ReadsTheDefaultForAMissingFileSectionOrKey) {
  TemporaryDirectory directory;
  EXPECT_EQ(IniFile(directory.Path("missing.ini")).ReadString("S", "a", "default"), "default");

  const IniFile file("net.ini", "[S]\na=1\nempty=\n[T]\n");
  EXPECT_EQ(file.ReadString("S", "a", "default"), "1");
  EXPECT_EQ(file.ReadString("S", "empty", "default"), "");
  EXPECT_EQ(file.ReadString("S", "b", "default"), "default");
  EXPECT_EQ(file.ReadString("T", "a", "default"), "default");
  EXPECT_EQ(file.ReadString("U", "a", "default"), "default");
}

TEST(IniFile, ReadsFilesMadeOnWindows) {
  const IniFile file("net.ini",
                     "\xEF\xBB\xBF[ neuron network ]\r\n"
                     "  NAME = ZelkPing;1;0 \r\n"
                     "Type=\r\n"
                     "\tNetwork\t=\t5-3-10-1\r\n"
                     "; Network=comment\r\n");
  EXPECT_EQ(file.ReadString("NEURON NETWORK", "Name", ""), "ZelkPing;1;0");
  EXPECT_EQ(file.ReadString("NEURON NETWORK", "Type", "default"), "");
  EXPECT_EQ(file.ReadString("Neuron Network", "network", ""), "5-3-10-1");
}

TEST(IniFile, WritesKeysWhereTheyBelongAndKeepsEverythingElse) {
  struct Case {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
  } cases[] = {
      {"new file", "", "S", "a", "1", "[S]\na=1\n"},
      {"replaces in place", "[S]\na=1\nb=2\nc=3\n", "S", "b", "9", "[S]\na=1\nb=9\nc=3\n"},
      {"appends at the end of its section", "[S]\na=1\n; note\n\n[T]\na=1\n", "S", "b", "2",
       "[S]\na=1\n; note\nb=2\n\n[T]\na=1\n"},
      {"empty section", "[S]\n\n[T]\n", "S", "a", "1", "[S]\na=1\n\n[T]\n"},
      {"adds a missing section at the end", "; top\n[T]\nx=1\n", "S", "k", "v", "; top\n[T]\nx=1\n[S]\nk=v\n"},
      {"names match without regard to case", "[neuron network]\nNAME=old\n", "NEURON NETWORK", "Name", "new",
       "[neuron network]\nName=new\n"},
      {"blanks around names and =", "[ S ]\n  a = 1 \n", "S", "a", "2", "[ S ]\na=2\n"},
      {"CRLF kept for new lines", "[S]\r\na=1\r\n", "S", "b", "2", "[S]\r\na=1\r\nb=2\r\n"},
      {"byte-order mark kept", "\xEF\xBB\xBF[S]\r\na=1\r\n", "S", "a", "2", "\xEF\xBB\xBF[S]\r\na=2\r\n"},
      {"last line without a break", "[S]\na=1", "S", "b", "2", "[S]\na=1\nb=2\n"},
      {"a commented key is not the key", "[S]\n;a=1\n", "S", "a", "2", "[S]\n;a=1\na=2\n"},
      {"first of two equal sections", "[S]\na=1\n[s]\na=5\n", "S", "a", "2", "[S]\na=2\n[s]\na=5\n"},
      {"keys before any section belong to none", "a=1\n", "S", "a", "2", "a=1\n[S]\na=2\n"},
      {"value cut at a line break", "", "S", "a", "x\ny=1", "[S]\na=x\n"},
      {"a lone CR is no line break", "", "S", "a", "x\ry", "[S]\na=x\ry\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    IniFile file("net.ini", c.before);
    file.WriteString(c.section, c.key, c.value);
    EXPECT_EQ(file.Text(), c.after);
    EXPECT_EQ(IniFile("net.ini", file.Text()).ReadString(c.section, c.key, "default"),
              std::string(c.value).substr(0, std::string(c.value).find('\n')));
  }
}

TEST(IniFile, KeepsAnUnwrittenFileByteForByte) {
  const std::string text = "\xEF\xBB\xBF; made elsewhere\r\n[S]\nmixed=endings\r\n\n  [T]  \r\nlast=no break";
  IniFile file("net.ini", text);
  EXPECT_EQ(file.Text(), text);
  file.WriteString("T", "last", "no break");
  EXPECT_EQ(file.Text(), "\xEF\xBB\xBF; made elsewhere\r\n[S]\nmixed=endings\r\n\n  [T]  \r\nlast=no break");
}

TEST(IniFile, SavesAndReadsValuesOfAnyLength) {
  TemporaryDirectory directory;
  const std::string path = directory.Path("long.ini");
  std::string value;
  for (int i = 0; i < 20000; ++i) value += "0.123456789,";
  IniFile file(path);
  file.WriteString("S", "long", value);
  file.Save();
  EXPECT_EQ(IniFile(path).ReadString("S", "long", ""), value);
}

#if !defined(_WIN32)  // permission bits, symbolic links and inotify are Linux's
TEST(IniFile, SaveReplacesTheFileAndKeepsItsPermissionsAndLinks) {
  TemporaryDirectory directory;
  const std::string target = directory.Path("real.ini");
  const std::string link = directory.Path("link.ini");
  WriteFileText(target, "[S]\na=1\n");
  std::filesystem::permissions(target, std::filesystem::perms(0640));
  std::filesystem::create_symlink(target, link);

  IniFile file(link);
  file.WriteString("S", "a", "2");
  file.Save();

  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadFileText(target), "[S]\na=2\n");
  EXPECT_EQ(std::filesystem::status(target).permissions(), std::filesystem::perms(0640));
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"link.ini", "real.ini"}));
}

// Another user must not catch a private network's new content in the temporary file while it
// is written: an observer looks at the temporary file's permissions from its creation until the
// rename, over a content large enough to take a while to write.
TEST(ReplaceFile, APrivateFileStaysPrivateWhileItIsReplaced) {
  TemporaryDirectory directory;
  const std::string path = directory.Path("private.ini");
  WriteFileText(path, "[S]\na=1\n");
  std::filesystem::permissions(path, std::filesystem::perms(0600));
  const int watch = ::inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(::inotify_add_watch(watch, directory.Path("").c_str(), IN_CREATE), 0);

  // Every file created in the directory is the temporary one, until "end", which the test makes
  // when the replace is over, so that the observer always stops.
  mode_t widest = 0;
  std::thread observer([&] {
    alignas(inotify_event) char events[4096];
    for (;;) {
      const ssize_t length = ::read(watch, events, sizeof events);
      if (length <= 0) return;
      for (ssize_t offset = 0; offset < length;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + offset);
        offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        const std::string name = event->name;
        if (name == "end") return;
        struct stat status;
        while (::stat(directory.Path(name).c_str(), &status) == 0) widest |= status.st_mode & 0777;
      }
    }
  });
  const std::string content(16 << 20, 'x');
  EXPECT_NO_THROW(ReplaceFile(path, content));
  WriteFileText(directory.Path("end"), "");
  observer.join();
  ::close(watch);

  EXPECT_EQ(widest & 0077, 0u) << "the temporary file was readable by others: " << std::oct << widest;
  EXPECT_EQ(std::filesystem::status(path).permissions(), std::filesystem::perms(0600));
  EXPECT_EQ(ReadFileText(path).size(), content.size());
}
#endif

TEST(IniFile, SaveFailsWithTheFileNameAndLeavesNothingBehind) {
  TemporaryDirectory directory;
  WriteFileText(directory.Path("plain"), "not a directory");
  std::filesystem::create_directory(directory.Path("folder.ini"));
#if defined(_WIN32)
  const std::string device = "NUL";  // a device
#else
  const std::string device = directory.Path("pipe.ini");  // a FIFO, which reading must not wait for
  ASSERT_EQ(::mkfifo(device.c_str(), 0600), 0);
#endif
  const std::string cases[] = {
      directory.Path("plain/net.ini"),     // its directory is a regular file
      directory.Path("missing/net.ini"),   // its directory does not exist
      directory.Path("folder.ini"),        // a directory stands where the file would go
      device,                              // so does a device
      "",
  };
  for (const std::string& fileName : cases) {
    SCOPED_TRACE(fileName);
    IniFile file(fileName);
    EXPECT_EQ(file.ReadString("S", "a", "none"), "none");
    file.WriteString("S", "a", "1");
    try {
      file.Save();
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
      EXPECT_EQ(std::string(error.what()), "Unable to write to " + fileName);
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(directory.Path("folder.ini")));
#if defined(_WIN32)
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"folder.ini", "plain"}));
#else
  EXPECT_TRUE(std::filesystem::is_fifo(directory.Path("pipe.ini")));
  EXPECT_EQ(directory.Entries(), (std::set<std::string>{"folder.ini", "pipe.ini", "plain"}));
#endif
}

// A file of a million empty lines is small on disk but would take some 60 times its size in
// memory: beyond the line bound a file is not read, and not replaced either.
TEST(IniFile, AFileBeyondTheBoundsIsNeitherReadNorReplaced) {
  TemporaryDirectory directory;
  const std::string path = directory.Path("lines.ini");
  const std::string content = "[S]\na=1\n" + std::string(IniFile::MaxLines, '\n');
  WriteFileText(path, content);
  IniFile file(path);
  EXPECT_EQ(file.ReadString("S", "a", "none"), "none");
  file.WriteString("S", "a", "2");
  EXPECT_THROW(file.Save(), std::runtime_error);
  EXPECT_EQ(ReadFileText(path), content);
}

// On Windows a read-only file, which no user may write.
TEST(IniFile, SaveLeavesAFileTheUserMayNotWrite) {
#if !defined(_WIN32)
  // scripts/test_as_user.sh runs this as a user other than root, who may write any file.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write any file";
#endif
  TemporaryDirectory directory;
  const std::string path = directory.Path("locked.ini");
  WriteFileText(path, "[S]\na=1\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read);
  IniFile file(path);
  file.WriteString("S", "a", "2");
  EXPECT_THROW(file.Save(), std::runtime_error);
  EXPECT_EQ(ReadFileText(path), "[S]\na=1\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);  // so that it can be removed
}

}  // namespace
