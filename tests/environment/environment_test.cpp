/*
 * Checks the environment helpers against real files, links and child processes, comparing the
 * bytes on disk as well as the returned values. The folder file is a 32-bit count followed by a
 * path; one run writes it into the SHOW folder and the next run's setup reads it back into the
 * work directory. Results also land in the global env::paths, so tests that depend on its earlier
 * content reset it first. TMPDIR, the dialogs and the current directory are replaced through
 * scoped objects, which must outlive the calls they serve.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "environment/systools.h"
#include "environment/tempfolder.h"
#include "platform/dialogs.h"
#include "platform/shell.h"
#include "support/memory_limit.h"
#include "support/temp_dir.h"

namespace {

// Builds the count byte by byte, lowest first, so the expected bytes do not depend on the
// machine's byte order. The cast to unsigned keeps the shifts well defined for negative input: 19
// gives 13 00 00 00 and -1 gives FF FF FF FF.
std::string Le32(std::int32_t n) {
  std::string s;
  auto u = static_cast<std::uint32_t>(n);
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((u >> (8 * i)) & 0xFF));
  return s;
}

TEST(FolderFile, RoundTripIsExactBytes) {
  testsupport::TempDir dir;
  env::WriteFolderFile(dir.path(), "averz.stm", "  /home/lehrer/Mathe\xE4 \r\n");
  // The count is in bytes and is taken after trimming: 18 ASCII characters plus the single byte E4
  // make 19. That byte must pass through without any conversion to UTF-8.
  EXPECT_EQ(dir.Read("averz.stm"), Le32(19) + "/home/lehrer/Mathe\xE4");
  EXPECT_EQ(env::ReadFolderFile(dir.path(), "averz.stm"), "/home/lehrer/Mathe\xE4");
  // Written anew: a shorter text leaves no tail of the old one.
  env::WriteFolderFile(dir.path(), "averz.stm", "/a");
  EXPECT_EQ(dir.Read("averz.stm"), Le32(2) + "/a");
}

TEST(FolderFile, DamagedFormsFail) {
  testsupport::TempDir dir;
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The two-byte case passes its length explicitly, because a plain literal would end at the zero
  // byte. In the last case count and body agree, so only the length limit can refuse it.
  const Case cases[] = {
      {"4 bytes announcing 10 characters", Le32(10)},
      {"fewer characters than announced", Le32(10) + "/tmp"},
      {"negative count", Le32(-1) + "/tmp"},
      {"shorter than the count itself", std::string("\x05\x00", 2)},
      // Taken at its word this count would cost 2 GB at every start.
      {"largest count with a short path", Le32(0x7FFFFFFF) + "/tmp"},
      {"a path longer than any folder's", Le32(env::kMaxFolderPath + 1) + std::string(env::kMaxFolderPath + 1, 'a')},
  };
  for (const Case& c : cases) {
    dir.Write("averz.stm", c.bytes);
    EXPECT_THROW(env::ReadFolderFile(dir.path(), "averz.stm"), env::FolderFileError) << c.what;
  }
  // A missing file raises the same exception type as a damaged one, so one handler covers both.
  EXPECT_THROW(env::ReadFolderFile(dir.path(), "missing.stm"), env::FolderFileError);
  EXPECT_THROW(env::WriteFolderFile(dir.Join("no/such"), "averz.stm", "/x"), env::FolderFileError);
  // Blanks and control characters around the path go.
  dir.Write("averz.stm", Le32(9) + " \t/data\r\n");
  // The count covers the untrimmed bytes: blank, tab, five characters, CR and LF make 9. Trimming
  // comes after the count has been applied.
  EXPECT_EQ(env::ReadFolderFile(dir.path(), "averz.stm"), "/data");
  // More bytes than announced: only the announced ones count.
  dir.Write("averz.stm", Le32(3) + "/abXYZ");
  EXPECT_EQ(env::ReadFolderFile(dir.path(), "averz.stm"), "/ab");
}

TEST(FolderFile, HugeCountCostsNoMemory) {
  // 2^31-1 announced, a few bytes there: refused before anything is
  // allocated, so a start on a small machine goes on.
  testsupport::TempDir dir;
  dir.Write("averz.stm", Le32(0x7FFFFFFF) + "/home");
  // The limit is 64 MiB, far below the announced 2 GB. Only FolderFileError counts as the expected
  // refusal; a std::bad_alloc would not be caught by this handler.
  const testsupport::LimitedRun run = testsupport::RunWithMemoryLimit(64 << 20, [&] {
    try {
      env::ReadFolderFile(dir.path(), "averz.stm");
    } catch (const env::FolderFileError&) {
      return true;
    }
    return false;
  });
  EXPECT_TRUE(run.exited && run.code == 0) << run.Describe();
}

TEST(StripTrailingBackslash, RemovesExactlyOne) {
  EXPECT_EQ(env::StripTrailingBackslash("/tmp/x/"), "/tmp/x");
  EXPECT_EQ(env::StripTrailingBackslash("/tmp/x//"), "/tmp/x/");
  EXPECT_EQ(env::StripTrailingBackslash("C:\\TEMP\\"), "C:\\TEMP");
  EXPECT_EQ(env::StripTrailingBackslash("/tmp/x"), "/tmp/x");
  EXPECT_EQ(env::StripTrailingBackslash(""), "");
}

TEST(TempFolder, TmpdirWithOrWithoutFinalSeparator) {
  testsupport::TempDir base;
  for (std::string name : {"t8short", "a-rather-long-temporary-folder-name-of-sixty-characters-xx"}) {
    std::filesystem::create_directories(base.Join(name));
    testsupport::ScopedTmpdir tmp(base.Join(name) + "/");
    std::string folder;
    env::GetTempFolder(folder);
    EXPECT_EQ(folder, base.Join(name));
    // The folder is delivered twice, through the reference parameter and in env::paths, and both
    // must agree.
    EXPECT_EQ(env::paths.TempFolder, folder);
  }
}

TEST(TempFolder, PrivateFolderWhenTmpdirIsNotAFolder) {
  testsupport::ScopedTmpdir tmp("/no/such/folder");
  std::string folder;
  env::GetTempFolder(folder);
  std::string expected = "/tmp/korvana-" + std::to_string(::getuid());
  ASSERT_EQ(folder, expected);
  struct stat st {};
  // lstat looks at the entry itself, so a link to a directory would not pass as the private
  // folder.
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  // The mask 077 covers the group and other bits: mode 0700 leaves 0, while 0755 would leave 055.
  EXPECT_EQ(st.st_mode & 077, 0u) << "others must not reach the private temp folder";
}

TEST(TempFolder, SetupCreatesShowFolderAndReadsWorkDir) {
  testsupport::TempDir temp;
  testsupport::ScopedTmpdir tmp(temp.path());
  platform::ScriptedDialogs d;
  platform::ScopedDialogs guard(d);
  env::paths = {};

  // First run: no folder file yet.
  env::SetupTempShowFolder();
  EXPECT_EQ(env::paths.TempDir, temp.path());
  EXPECT_TRUE(std::filesystem::is_directory(temp.Join("SHOW")));
  EXPECT_EQ(env::paths.WorkDir, "");
  EXPECT_TRUE(d.shown.empty());

  // The next run reads the start folder of this one.
  env::WriteFolderFile(temp.Join("SHOW"), "averz.stm", " /home/schule ");
  env::SetupTempShowFolder();
  EXPECT_EQ(env::paths.WorkDir, "/home/schule");

  // A damaged file leaves WorkDir as it was, without a message.
  temp.Write("SHOW/averz.stm", Le32(10));
  // The step before left "/home/schule" here; clearing it makes anything taken from the damaged
  // file visible.
  env::paths.WorkDir.clear();
  env::SetupTempShowFolder();
  EXPECT_EQ(env::paths.WorkDir, "");
  EXPECT_TRUE(d.shown.empty());
}

TEST(TempFolder, ShowFolderThatCannotBeCreatedIsReported) {
  testsupport::TempDir temp;
  temp.Write("SHOW", "a file in the way");
  testsupport::ScopedTmpdir tmp(temp.path());
  platform::ScriptedDialogs d;
  platform::ScopedDialogs guard(d);
  env::SetupTempShowFolder();
  EXPECT_EQ(d.Messages(), std::vector<std::string>{"Abbruch: Interner Fehler (1)"});
}

// A link standing as "SHOW" would let the show be unpacked, played and
// deleted in another folder: it gives way to a folder of its own.
TEST(TempFolder, ALinkAsShowFolderIsReplaced) {
  // Both kinds matter because an existence test that follows links calls a dangling one absent,
  // although its name still blocks creating a directory.
  for (bool dangling : {false, true}) {
    SCOPED_TRACE(dangling ? "dangling link" : "link to a folder");
    testsupport::TempDir temp, outside;
    // This is a well-formed folder file, so reading through the link would succeed and set WorkDir
    // to "/fremd".
    outside.Write("averz.stm", Le32(6) + "/fremd");
    outside.Write("brief.txt", "privat");
    std::filesystem::create_directory_symlink(dangling ? outside.Join("gone") : outside.path(), temp.Join("SHOW"));
    testsupport::ScopedTmpdir tmp(temp.path());
    platform::ScriptedDialogs d;
    platform::ScopedDialogs guard(d);
    env::paths = {};
    env::SetupTempShowFolder();
    EXPECT_TRUE(d.shown.empty());
    // is_directory follows links and would accept a link to a folder, hence the separate check for
    // a link.
    EXPECT_FALSE(std::filesystem::is_symlink(temp.Join("SHOW")));
    EXPECT_TRUE(std::filesystem::is_directory(temp.Join("SHOW")));
    EXPECT_EQ(env::paths.WorkDir, "") << "read through the link";
    env::WriteFolderFile(env::paths.TempShowFolder, "averz.stm", "/start");
    EXPECT_EQ(temp.Read("SHOW/averz.stm"), Le32(6) + "/start");
    EXPECT_EQ(outside.Read("averz.stm"), Le32(6) + "/fremd");
    EXPECT_EQ(outside.Read("brief.txt"), "privat");
    EXPECT_FALSE(outside.Exists("gone"));
  }
}

TEST(FolderFile, NeverWrittenThroughALink) {
  testsupport::TempDir dir, outside;
  outside.Write("ziel", "keep");
  std::filesystem::create_symlink(outside.Join("ziel"), dir.Join("averz.stm"));
  env::WriteFolderFile(dir.path(), "averz.stm", "/start");
  EXPECT_EQ(outside.Read("ziel"), "keep");
  EXPECT_EQ(env::ReadFolderFile(dir.path(), "averz.stm"), "/start");
  // Into a folder that is a link it is not written at all.
  std::filesystem::create_directory_symlink(outside.path(), dir.Join("SHOW"));
  // A link in place of the file is replaced, but a link in place of the folder is refused with an
  // exception.
  EXPECT_THROW(env::WriteFolderFile(dir.Join("SHOW"), "averz.stm", "/start"), env::FolderFileError);
  EXPECT_FALSE(outside.Exists("averz.stm"));
}

TEST(CleanFolder, KeepsWorteTxtAndSubfolders) {
  testsupport::TempDir dir;
  dir.Write("a.jpg", "1");
  dir.Write("worte.txt", "2");
  dir.Write("Worte.TXT", "3");
  dir.Write("sub/inner.txt", "4");
  env::CleanFolder(dir.path() + "/");
  EXPECT_FALSE(dir.Exists("a.jpg"));
  EXPECT_TRUE(dir.Exists("worte.txt"));
  EXPECT_FALSE(dir.Exists("Worte.TXT")) << "the exception compares letter case";
  EXPECT_TRUE(dir.Exists("sub/inner.txt"));
}

TEST(CleanFolder, RefusesEmptyAndRootPaths) {
  testsupport::TempDir dir;
  dir.Write("keep.txt", "1");
  // With the current directory set here, an empty path treated as relative would delete keep.txt.
  testsupport::ScopedCwd cwd(dir.path());
  env::CleanFolder("");
  env::CleanFolder("/");
  EXPECT_TRUE(dir.Exists("keep.txt"));
}

TEST(SystemVersion, NeverTheOldSystem) {
  std::string text = env::GetWindowsVersionText();
  // rfind with position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(text.rfind(" SystemId. = ", 0), 0u);
  EXPECT_NE(text.find(",  VersionsNr. = "), std::string::npos);
  EXPECT_EQ(text.back(), ' ');
  EXPECT_FALSE(env::IsWindowsVersion5());
  env::SelectMixerProgram();
  EXPECT_FALSE(env::paths.MixerProgram.empty());
}

TEST(SystemVersion, DesktopCalculatorsAreASetting) {
  const char* old = std::getenv("KORVANA_CALCULATOR");
  // Copied before setenv, which may invalidate the pointer from getenv; afterwards the pointer is
  // only tested for null.
  const std::string saved = old ? old : "";
  ::setenv("KORVANA_CALCULATOR", "/opt/rechner/bin/calc::kcalc:", 1);
  env::SelectCalculatorPrograms();
  // The list is split at colons and empty items are dropped, both between "::" and after the final
  // colon.
  EXPECT_EQ(env::paths.CalculatorPrograms, (std::vector<std::string>{"/opt/rechner/bin/calc", "kcalc"}));
  ::unsetenv("KORVANA_CALCULATOR");
  env::SelectCalculatorPrograms();
  EXPECT_GT(env::paths.CalculatorPrograms.size(), 1u);
  if (old) ::setenv("KORVANA_CALCULATOR", saved.c_str(), 1);
  env::paths = {};
}

TEST(KillProcessByName, EndsOnlyProcessesStartedHere) {
  EXPECT_FALSE(env::KillProcessByName("sleep")) << "nothing started yet";
  long long pid = platform::StartProgram("/bin/sleep", {"30"});
  ASSERT_GT(pid, 0);
  EXPECT_EQ(platform::RunningStartedProcesses(), 1);
  EXPECT_FALSE(env::KillProcessByName("calc.exe"));
  EXPECT_TRUE(env::KillProcessByName("SLEEP")) << "name compared without letter case";
  // The process ends asynchronously, so this polls up to 100 times at 10 ms, about one second.
  for (int i = 0; i < 100 && platform::RunningStartedProcesses() > 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(platform::RunningStartedProcesses(), 0);

  pid = platform::StartProgram("/bin/sleep", {"30"});
  ASSERT_GT(pid, 0);
  EXPECT_TRUE(env::KillProcessByName("/BIN/SLEEP")) << "whole path as the name";
}

TEST(HasAttributes, DirectoryAndUnreadable) {
  testsupport::TempDir dir;
  dir.Write("f.txt", "x");
  EXPECT_TRUE(env::HasAttributes(dir.path(), env::faDirectory));
  EXPECT_FALSE(env::HasAttributes(dir.Join("f.txt"), env::faDirectory));
  // A path that cannot be read reports the requested attributes as set, so true does not prove
  // that a directory exists.
  EXPECT_TRUE(env::HasAttributes(dir.Join("missing"), env::faDirectory | env::faReadOnly));
}

TEST(ShellExec, MissingFileFails) {
  EXPECT_LT(env::ShellExec("/no/such/file.pdf", "", "", 1), 32);
  EXPECT_LT(env::ShellExec("", "", "", 1), 32);
  std::string path;
  env::FindExecutableFor("/no/such/file.pdf", path, 2);
  // On failure the output holds a number as text, so a non-empty string does not mean that a
  // program was found.
  EXPECT_EQ(path, "2");
}

}  // namespace
